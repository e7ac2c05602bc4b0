#include "KorSimulationStartWidget.h"

KorSimulationStartWidget::KorSimulationStartWidget(QWidget * parent) :
	QWidget(parent)
{
}


void KorSimulationStartWidget::on_pushButtonStart_clicked() {
}
