#include "KorConstantsWidget.h"

KorConstantsWidget::KorConstantsWidget(QWidget * parent) :
	QDialog(parent)
{
	setObjectName("KorConstantsWidget");
}
