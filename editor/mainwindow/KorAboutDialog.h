#ifndef KorAboutDialogH
#define KorAboutDialogH

#include <QDialog>

/*! The about box: the product picture in a window titled with the program version. */
class KorAboutDialog : public QDialog {
	Q_OBJECT
public:
	explicit KorAboutDialog(QWidget * parent);
};

#endif // KorAboutDialogH
