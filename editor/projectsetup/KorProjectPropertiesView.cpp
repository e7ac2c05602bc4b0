#include "KorProjectPropertiesView.h"

KorProjectPropertiesView::KorProjectPropertiesView(QWidget * parent) :
	QWidget(parent)
{
}
