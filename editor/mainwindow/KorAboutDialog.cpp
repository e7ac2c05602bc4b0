#include "KorAboutDialog.h"

KorAboutDialog::KorAboutDialog(QWidget * parent) :
	QDialog(parent)
{
	setObjectName("KorAboutDialog");
}
