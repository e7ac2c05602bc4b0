#ifndef SolverUI_InfoDialogH
#define SolverUI_InfoDialogH

#include <QDialog>

class QDialogButtonBox;
class QPlainTextEdit;
class QVBoxLayout;

/*! The text dialog of the graphical solver for help, version and argument errors: a read-only
	text in a fixed-width font above an OK button. */
class InfoDialog : public QDialog {
	Q_OBJECT
public:
	explicit InfoDialog(QWidget * parent = nullptr);
	~InfoDialog() override;

	QVBoxLayout *		verticalLayout;
	QPlainTextEdit *	plainTextEdit;
	QDialogButtonBox *	buttonBox;

private slots:
	void on_buttonBox_accepted();
};

#endif // SolverUI_InfoDialogH
