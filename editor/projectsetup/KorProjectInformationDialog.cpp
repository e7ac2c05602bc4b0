#include "KorProjectInformationDialog.h"

KorProjectInformationDialog::KorProjectInformationDialog(QWidget * parent) :
	QDialog(parent)
{
	setObjectName("KorProjectInformationDialog");
}
