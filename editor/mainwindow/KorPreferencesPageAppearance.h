#ifndef KorPreferencesPageAppearanceH
#define KorPreferencesPageAppearanceH

#include <QWidget>

namespace Ui {
	class KorPreferencesPageAppearance;
}

/*! Preferences page "Appearance": font size, the construction view's selection and highlight
	colours, the write-complete-project flag and the basic length unit.
	The length unit applies at once; everything else when the dialog is accepted. */
class KorPreferencesPageAppearance : public QWidget {
	Q_OBJECT
public:
	explicit KorPreferencesPageAppearance(QWidget * parent);
	~KorPreferencesPageAppearance() override;

	/*! Fills the controls from the settings. */
	void updateUi();
	/*! Writes the controls into the settings; always true. */
	bool storeConfig();

	/*! The form (for tests). */
	Ui::KorPreferencesPageAppearance * ui() const { return m_ui; }

private slots:
	void on_pushButtonAutoDetectFontSize_clicked();
	void on_comboBoxLengthUnit_currentIndexChanged(const QString & unitName);

private:
	/*! Selects the settings' basic length unit without applying it again. */
	void showBasicLengthUnit();

	Ui::KorPreferencesPageAppearance *	m_ui;
};

#endif // KorPreferencesPageAppearanceH
