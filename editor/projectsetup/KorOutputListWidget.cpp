#include "KorOutputListWidget.h"

KorOutputListWidget::KorOutputListWidget(QWidget * parent, KorConstructionGraphicsView * constructionView) :
	QWidget(parent),
	m_constructionView(constructionView)
{
}


void KorOutputListWidget::setAssignmentWindowVisible(bool visible) {
	m_assignmentWindowVisible = visible;
}
