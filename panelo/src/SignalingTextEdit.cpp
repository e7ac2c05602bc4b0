/*
 * Adds to a text edit the signal that editing ended, sent on focus loss.
 */
#include "Panelo/SignalingTextEdit.h"

namespace Panelo {

SignalingTextEdit::SignalingTextEdit(QWidget * parent) :
	QTextEdit(parent)
{
}

void SignalingTextEdit::focusOutEvent(QFocusEvent * event) {
	QTextEdit::focusOutEvent(event);
	emit editingFinished();
}

} // namespace Panelo
