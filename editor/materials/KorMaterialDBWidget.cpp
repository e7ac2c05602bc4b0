#include "KorMaterialDBWidget.h"

KorMaterialDBWidget::KorMaterialDBWidget() :
	QDialog(nullptr)
{
}
