#include "KorDiscDialog.h"

// Placeholder until the grid generation dialog is built: it runs no dialog and changes nothing.

KorDiscDialog::KorDiscDialog(QWidget * parent) :
	QDialog(parent, Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
{
}

KorDiscDialog::~KorDiscDialog() = default;

int KorDiscDialog::execDiscretization(bool, int, const KORVINA::Range & range) {
	m_workingRange = range;
	return QDialog::Rejected;
}
