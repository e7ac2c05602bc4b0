#include "KorSimulationView.h"
#include "ui_KorSimulationView.h"

#include "KorSimulationStartWidget.h"

KorSimulationView::KorSimulationView(QWidget * parent) :
	QWidget(parent),
	m_ui(new Ui::KorSimulationView)
{
	m_ui->setupUi(this);
	m_ui->tabWidget->setCurrentIndex(0);
}


KorSimulationView::~KorSimulationView() {
	delete m_ui;
}


KorSimulationStartWidget * KorSimulationView::startWidget() const {
	return m_ui->widgetStart;
}
