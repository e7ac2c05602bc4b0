#ifndef KorPreferencesPageToolsH
#define KorPreferencesPageToolsH

#include <QWidget>

namespace Ui {
	class KorPreferencesPageTools;
}

class QLabel;
class QPushButton;

/*! Preferences page "External tools": the post-processing program, text editor, 7-Zip and the
	climate editor. Opening the page looks for the post-processing programs and the climate
	editor in the installation directory, then on PATH; detection changes no setting. */
class KorPreferencesPageTools : public QWidget {
	Q_OBJECT
public:
	explicit KorPreferencesPageTools(QWidget * parent);
	~KorPreferencesPageTools() override;

	/*! Fills the fields from the settings and shows the programs found. */
	void updateUi();
	/*! Writes the four fields into the settings; always true. */
	bool storeConfig();

	/*! The form (for tests). */
	Ui::KorPreferencesPageTools * ui() const { return m_ui; }

	/*! The program found as installDir/relativePath (anything of that name counts), else the
		executable pathName on PATH; empty when there is neither. */
	static QString detectProgram(const QString & installDir, const QString & relativePath,
		const QString & pathName);

private slots:
	void on_pushButtonSelectPP1_clicked();
	void on_pushButtonSelectPP2_clicked();

private:
	/*! Shows a detected path, or "(not detected)" in italics with the button disabled. */
	static void showDetected(const QString & path, QLabel * label, QPushButton * button);
	/*! Takes the detected path of the label as post-processing program at once. */
	void selectPostProcessing(const QLabel * label);

	Ui::KorPreferencesPageTools *	m_ui;
};

#endif // KorPreferencesPageToolsH
