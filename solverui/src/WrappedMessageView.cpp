#include "SolverUI/WrappedMessageView.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QScrollBar>
#include <QTextDocument>

#include "SolverUI/SmallestSizeChange.h"

WrappedMessageView::WrappedMessageView(QWidget * parent) :
	QTextEdit(parent)
{
	setReadOnly(true);
	setUndoRedoEnabled(false);
	setAcceptRichText(false);
	setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
	setFrameShape(QFrame::NoFrame);
	setLineWrapMode(QTextEdit::WidgetWidth);
	setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
	setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
	// drawn on the page as a label is
	viewport()->setAutoFillBackground(false);
	setAutoFillBackground(false);
	document()->setDocumentMargin(0);
	setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
	fitHeight();
}


void WrappedMessageView::setMessage(const QString & text) {
	setPlainText(text);
	fitHeight();
}


void WrappedMessageView::setMaximumLines(int lines) {
	m_maximumLines = std::max(SMALLEST_LINES, std::min(lines, MAXIMUM_LINES));
	fitHeight();
}


QSize WrappedMessageView::sizeHint() const {
	return QSize(fontMetrics().averageCharWidth() * 20, height());
}


QSize WrappedMessageView::minimumSizeHint() const {
	return QSize(fontMetrics().averageCharWidth() * 10, height());
}


void WrappedMessageView::resizeEvent(QResizeEvent * event) {
	QTextEdit::resizeEvent(event);
	fitHeight();
}


void WrappedMessageView::fitHeight() {
	// the document is laid out for the viewport's width: a scroll bar shown takes from it, also where
	// it came with a resize the text edit took for one of the same width (its lines would run under it)
	if (document()->pageSize().width() != viewport()->width())
		document()->setPageSize(QSizeF(viewport()->width(), -1));
	const int lineHeight = fontMetrics().lineSpacing();
	const int textHeight = std::max(lineHeight, static_cast<int>(std::ceil(document()->size().height())));
	// (the frame, and the margins a style sheet gives the viewport)
	const QMargins margins = contentsMargins() + viewportMargins();
	const int wanted = std::min(textHeight, m_maximumLines * lineHeight) + 2 * frameWidth() + margins.top()
		+ margins.bottom() + 2;
	// (a scroll bar only for a text longer than the lines shown: one that fits shows none)
	setVerticalScrollBarPolicy(textHeight <= m_maximumLines * lineHeight ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
	if (wanted != height()) {
		setFixedHeight(wanted);
		smallestSizeChanged(this);
	}
}
