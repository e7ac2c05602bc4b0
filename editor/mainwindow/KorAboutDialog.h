#ifndef KorAboutDialogH
#define KorAboutDialogH

#include <QDialog>

namespace Ui {
	class KorAboutDialog;
}

/*! The about box: the product picture in a window titled with the program version. It has no
	buttons; the window's close button or Escape closes it. Its size is the picture's. */
class KorAboutDialog : public QDialog {
	Q_OBJECT
public:
	explicit KorAboutDialog(QWidget * parent);
	~KorAboutDialog() override;

	/*! The form (for tests). */
	Ui::KorAboutDialog * ui() const { return m_ui; }

private:
	Ui::KorAboutDialog *	m_ui;
};

#endif // KorAboutDialogH
