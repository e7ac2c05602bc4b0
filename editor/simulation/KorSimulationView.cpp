#include "KorSimulationView.h"
#include "ui_KorSimulationView.h"

#include <algorithm>

#include <QScrollArea>
#include <QShowEvent>

#include <Panelo/ScreenFit.h>

#include "KorSimulationStartWidget.h"

KorSimulationView::KorSimulationView(QWidget * parent) :
	QWidget(parent),
	m_ui(new Ui::KorSimulationView)
{
	m_ui->setupUi(this);
	m_ui->tabWidget->setCurrentIndex(0);
	// the option pages scroll, so that on a small screen the view shrinks to it and the start
	// widget keeps the width its texts need
	for (QWidget * page : { static_cast<QWidget *>(m_ui->widgetModelOptions),
							static_cast<QWidget *>(m_ui->widgetSolverOptions),
							static_cast<QWidget *>(m_ui->widgetPerformanceOptions) })
		Panelo::scrollAreaAround(page);
	// extra width goes to the option pages, the start widget keeps its own
	m_ui->splitter->setStretchFactor(0, 1);
	m_ui->splitter->setStretchFactor(1, 0);
	m_ui->splitter->setCollapsible(0, false);
	m_ui->splitter->setCollapsible(1, false);
	// a field of the options in red refuses the command line and the start
	m_ui->widgetStart->watchOptionFields(this);
}


void KorSimulationView::showEvent(QShowEvent * event) {
	QWidget::showEvent(event);
	if (m_splitterDivided)
		return;
	m_splitterDivided = true;
	// the start widget gets the width of its texts, the option pages the rest
	const int width = m_ui->splitter->width();
	const int start = std::min(m_ui->widgetStart->sizeHint().width(), width / 2);
	m_ui->splitter->setSizes({ width - start, start });
}


KorSimulationView::~KorSimulationView() {
	delete m_ui;
}


KorSimulationStartWidget * KorSimulationView::startWidget() const {
	return m_ui->widgetStart;
}
