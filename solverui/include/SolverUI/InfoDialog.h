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

	/*! Gives the dialog its size, 1024 x 768 pixels, held to the available area of the screen (less
		room for the window frame), puts it in that area, and gives the text the largest size up to
		9 points (down to 7) at which its lines of up to 80 columns fit the width unbroken: the
		columns of the help stay in line. Call after the text is set. */
	void placeIn(const QRect & available);

	QVBoxLayout *		verticalLayout;
	QPlainTextEdit *	plainTextEdit;
	QDialogButtonBox *	buttonBox;

private slots:
	void on_buttonBox_accepted();
};

#endif // SolverUI_InfoDialogH
