#include "KorSimulationView.h"

#include "KorSimulationStartWidget.h"

KorSimulationView::KorSimulationView(QWidget * parent) :
	QWidget(parent),
	m_startWidget(new KorSimulationStartWidget(this))
{
	m_startWidget->hide();
}
