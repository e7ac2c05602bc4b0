#include "KorInput2DConstructionDialog.h"

KorInput2DConstructionDialog::KorInput2DConstructionDialog(QWidget * parent) :
	QDialog(parent)
{
	setObjectName("KorInput2DConstructionDialog");
}
