#ifndef KorLogFileDialogH
#define KorLogFileDialogH

#include <QDialog>

namespace Ui {
	class KorLogFileDialog;
}

class QPushButton;

/*! Shows a log file; in error mode (after a failed project load) it also offers to open the
	project file in the text editor and to reload the project. */
class KorLogFileDialog : public QDialog {
	Q_OBJECT
public:
	explicit KorLogFileDialog(QWidget * parent = nullptr);
	~KorLogFileDialog() override;

	void setLogFile(const QString & logFilePath, const QString & projectFilePath, bool errorMode);

private slots:
	void onOpenFileClicked(bool);
	void onReloadprojectClicked(bool);

private:
	Ui::KorLogFileDialog *	m_ui;
	QPushButton *			m_pushButtonOpenFileInTextEditor;
	QPushButton *			m_pushButtonReloadProject;
	QString					m_logFilePath;
	QString					m_projectFilePath;
};

#endif // KorLogFileDialogH
