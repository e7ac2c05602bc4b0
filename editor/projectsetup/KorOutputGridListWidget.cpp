#include "KorOutputGridListWidget.h"

KorOutputGridListWidget::KorOutputGridListWidget(QWidget * parent) :
	QWidget(parent)
{
}
