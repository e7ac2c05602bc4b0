#include "KorAssignmentsTableWidget.h"

KorAssignmentsTableWidget::KorAssignmentsTableWidget(QWidget * parent) :
	QWidget(parent)
{
}
