#include "KorClimateDataPreviewWidget.h"

#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <GRAFO/Chart.h>
#include <GRAFO/LineSeriesContentModel.h>

KorClimateDataPreviewWidget::KorClimateDataPreviewWidget(QWidget * parent) :
	QWidget(parent),
	m_chartModel(new GRAFO::LineSeriesContentModel(this)),
	m_chart(new GRAFO::Chart(this)),
	m_messageBrowser(new QTextBrowser(this)),
	m_reloadButton(new QPushButton(tr("Reload data from data file"), this))
{
}

void KorClimateDataPreviewWidget::setClimateData(const KORVINA::ClimateCond & cc) { m_cc = cc; }
void KorClimateDataPreviewWidget::showMessage(const QString & msg) { m_messageBrowser->setText(msg); }
void KorClimateDataPreviewWidget::onUpdateClicked(bool) {}
bool KorClimateDataPreviewWidget::readTabulatedData() { return false; }
void KorClimateDataPreviewWidget::drawCurve() {}
