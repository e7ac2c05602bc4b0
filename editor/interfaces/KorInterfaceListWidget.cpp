#include "KorInterfaceListWidget.h"

KorInterfaceListWidget::KorInterfaceListWidget(QWidget * parent, KorConstructionGraphicsView * constructionView) :
	QWidget(parent),
	m_constructionView(constructionView)
{
}


void KorInterfaceListWidget::setAssignmentWindowVisible(bool visible) {
	m_assignmentWindowVisible = visible;
}
