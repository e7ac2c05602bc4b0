#include "KorSimulationView.h"
#include "ui_KorSimulationView.h"

#include "KorSimulationStartWidget.h"

KorSimulationView::KorSimulationView(QWidget * parent) :
	QWidget(parent),
	m_ui(new Ui::KorSimulationView)
{
	m_ui->setupUi(this);
	m_ui->tabWidget->setCurrentIndex(0);
	// extra width goes to the option pages, the start widget keeps its own
	m_ui->splitter->setStretchFactor(0, 1);
	m_ui->splitter->setStretchFactor(1, 0);
	m_ui->splitter->setCollapsible(1, false);
}


KorSimulationView::~KorSimulationView() {
	delete m_ui;
}


KorSimulationStartWidget * KorSimulationView::startWidget() const {
	return m_ui->widgetStart;
}
