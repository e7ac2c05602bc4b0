#include "Panelo/ScreenFit.h"

#include <algorithm>

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>
#include <QWindow>

namespace Panelo {

namespace {

/*! A scroll area whose size hint is its content's (a plain one caps it at a few dozen lines). */
class ContentSizedScrollArea : public QScrollArea {
public:
	explicit ContentSizedScrollArea(QWidget * parent) : QScrollArea(parent) {}

	QSize sizeHint() const override {
		const int frame = 2 * frameWidth();
		if (widget() == nullptr)
			return QScrollArea::sizeHint();
		// room for a vertical scroll bar, so that a lower area does not need a horizontal one too
		const int bar = verticalScrollBar()->sizeHint().width();
		return widget()->sizeHint() + QSize(frame + bar, frame);
	}

	QSize minimumSizeHint() const override {
		// as narrow as a third of the content (with its scroll bar), as low as a few lines
		const QSize content = widget() != nullptr ? widget()->minimumSizeHint() : QSize();
		const int lines = 6 * fontMetrics().height();
		const int bar = verticalScrollBar()->sizeHint().width();
		return QSize(std::max(content.width() / 3, 8 * fontMetrics().height()) + bar, std::min(content.height(), lines));
	}
};

} // namespace


QScrollArea * wrapInScrollArea(QWidget * widget) {
	QLayout * layout = widget != nullptr ? widget->layout() : nullptr;
	if (layout == nullptr)
		return nullptr;
	QWidget * content = new QWidget;
	content->setObjectName(widget->objectName() + "_scrollContent");
	// setLayout() takes the layout from its widget and moves the widgets it holds along
	content->setLayout(layout);
	ContentSizedScrollArea * area = new ContentSizedScrollArea(widget);
	area->setObjectName(widget->objectName() + "_scrollArea");
	area->setFrameShape(QFrame::NoFrame);
	area->setWidgetResizable(true);
	area->setWidget(content);
	content->setAutoFillBackground(false);
	area->viewport()->setAutoFillBackground(false);
	QVBoxLayout * outer = new QVBoxLayout(widget);
	outer->setContentsMargins(0, 0, 0, 0);
	outer->addWidget(area);
	return area;
}


QScrollArea * scrollAreaAround(QWidget * widget) {
	QWidget * parent = widget != nullptr ? widget->parentWidget() : nullptr;
	if (parent == nullptr)
		return nullptr;
	ContentSizedScrollArea * area = new ContentSizedScrollArea(nullptr);
	area->setObjectName(widget->objectName() + "_scrollArea");
	area->setFrameShape(QFrame::NoFrame);
	area->setWidgetResizable(true);
	if (QSplitter * splitter = qobject_cast<QSplitter *>(parent)) {
		const int index = splitter->indexOf(widget);
		const bool collapsible = index >= 0 && splitter->isCollapsible(index);
		splitter->insertWidget(index, area);
		splitter->setCollapsible(index, collapsible);
	}
	else {
		QLayoutItem * replaced = parent->layout() != nullptr ? parent->layout()->replaceWidget(widget, area) : nullptr;
		if (replaced == nullptr) {
			delete area;
			return nullptr;
		}
		delete replaced;
	}
	area->setWidget(widget);
	return area;
}


void fitToScreen(QWidget * window) {
	if (window == nullptr)
		return;
	QScreen * screen = window->windowHandle() != nullptr ? window->windowHandle()->screen() : nullptr;
	if (screen == nullptr)
		screen = QGuiApplication::screenAt(window->geometry().center());
	if (screen == nullptr)
		screen = QGuiApplication::primaryScreen();
	if (screen == nullptr)
		return;
	const QRect available = screen->availableGeometry();
	// the frame a window manager adds (none without one)
	const QSize frame = window->frameGeometry().size() - window->geometry().size();
	const QSize room = available.size() - frame;
	const QSize size = window->size().boundedTo(room).expandedTo(window->minimumSize());
	if (size != window->size())
		window->resize(size);
	const QRect g = window->frameGeometry();
	const int x = std::max(available.left(), std::min(g.x(), available.right() + 1 - g.width()));
	const int y = std::max(available.top(), std::min(g.y(), available.bottom() + 1 - g.height()));
	if (x != g.x() || y != g.y())
		window->move(x, y);
}

} // namespace Panelo
