#include "KorRemoteSolverSubmitWidget.h"

KorRemoteSolverSubmitWidget::KorRemoteSolverSubmitWidget(QWidget * parent) :
	QWidget(parent)
{
}
