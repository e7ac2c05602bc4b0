#include "KorCCBCListWidget.h"

KorCCBCListWidget::KorCCBCListWidget(QWidget * parent, bool climateConditions) :
	QWidget(parent)
{
	Q_UNUSED(climateConditions)
}
