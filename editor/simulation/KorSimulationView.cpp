#include "KorSimulationView.h"

KorSimulationView::KorSimulationView(QWidget * parent) :
	QWidget(parent)
{
}
