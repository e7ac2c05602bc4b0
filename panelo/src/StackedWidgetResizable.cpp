/*
 * Sizes a stack by its current page instead of its largest one: the size hints are those of the
 * shown page, and each page change has them asked for again.
 */
#include "Panelo/StackedWidgetResizable.h"

namespace Panelo {

StackedWidgetResizable::StackedWidgetResizable(QWidget * parent) :
	QStackedWidget(parent)
{
	connect(this, &QStackedWidget::currentChanged, this, &StackedWidgetResizable::onCurrentChanged);
}

void StackedWidgetResizable::addWidget(QWidget * page) {
	// Ignored lets a page shrink below its own hint while another page sets the size.
	page->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
	QStackedWidget::addWidget(page);
}

QSize StackedWidgetResizable::sizeHint() const {
	if (currentWidget() == nullptr)
		return QFrame::sizeHint();
	return currentWidget()->sizeHint();
}

QSize StackedWidgetResizable::minimumSizeHint() const {
	if (currentWidget() == nullptr)
		return QFrame::sizeHint();
	return currentWidget()->minimumSizeHint();
}

void StackedWidgetResizable::onCurrentChanged(int /*index*/) {
	updateGeometry();
	if (parentWidget() != nullptr)
		parentWidget()->updateGeometry();
}

} // namespace Panelo
