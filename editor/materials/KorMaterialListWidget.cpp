#include "KorMaterialListWidget.h"

KorMaterialListWidget::KorMaterialListWidget(QWidget * parent, KorConstructionGraphicsView * constructionView) :
	QWidget(parent),
	m_constructionView(constructionView)
{
}


void KorMaterialListWidget::setAssignmentWindowVisible(bool visible) {
	m_assignmentWindowVisible = visible;
}
