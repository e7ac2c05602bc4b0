#include "KorConstructionWidget.h"

#include "KorConstructionGraphicsView.h"

KorConstructionWidget::KorConstructionWidget(QWidget * parent) :
	QWidget(parent),
	m_graphicsView(new KorConstructionGraphicsView(this))
{
	m_graphicsView->hide();
}


void KorConstructionWidget::storeViewSettings() {
}
