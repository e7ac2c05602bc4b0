#include "KorScheduleListWidget.h"

KorScheduleListWidget::KorScheduleListWidget(QWidget * parent) :
	QWidget(parent)
{
}
