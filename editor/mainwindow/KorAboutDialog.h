#ifndef KorAboutDialogH
#define KorAboutDialogH

#include <QDialog>

class QLabel;

namespace Ui {
	class KorAboutDialog;
}

/*! The about box: the product picture with the program's name and version below it, in a window
	titled with the program version. It has no buttons; the window's close button or Escape closes
	it. It is as wide as the picture and cannot be resized. */
class KorAboutDialog : public QDialog {
	Q_OBJECT
public:
	explicit KorAboutDialog(QWidget * parent);
	~KorAboutDialog() override;

	/*! The form (for tests). */
	Ui::KorAboutDialog * ui() const { return m_ui; }
	/*! The name, version and purpose of the program below the picture. */
	QLabel * programLabel() const { return m_labelProgram; }

private:
	Ui::KorAboutDialog *	m_ui;
	QLabel *				m_labelProgram = nullptr;
};

#endif // KorAboutDialogH
