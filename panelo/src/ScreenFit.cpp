#include "Panelo/ScreenFit.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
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

/*! The available area of the screen the window is on (or will be shown on); empty without screen. */
QRect availableArea(QWidget * window) {
	QScreen * screen = window->windowHandle() != nullptr ? window->windowHandle()->screen() : nullptr;
	if (screen == nullptr && window->parentWidget() != nullptr && window->parentWidget()->window()->windowHandle() != nullptr)
		screen = window->parentWidget()->window()->windowHandle()->screen();
	if (screen == nullptr)
		screen = QGuiApplication::screenAt(window->geometry().center());
	if (screen == nullptr)
		screen = QGuiApplication::primaryScreen();
	return screen != nullptr ? screen->availableGeometry() : QRect();
}

/*! True when the item holds a push button or a button box (and so belongs to a button row). */
bool holdsButtons(QLayoutItem * item) {
	if (QWidget * w = item->widget())
		return qobject_cast<QDialogButtonBox *>(w) != nullptr || qobject_cast<QPushButton *>(w) != nullptr
			|| !w->findChildren<QDialogButtonBox *>().isEmpty();
	if (QLayout * l = item->layout()) {
		for (int i = 0; i < l->count(); ++i)
			if (holdsButtons(l->itemAt(i)))
				return true;
	}
	return false;
}

const char * const WRAPPED_PROPERTY = "Panelo_screenFitWrapped";

/*! Holds a shown message box, whose text is wrapped to the box's own limits (they know neither
	the frame of the window nor the screen the box is on, and on a screen of 1024 pixels the box
	takes its whole width), to the available area of its screen: a wider box is narrowed, a taller
	one widened so that its text takes fewer lines; its text is wrapped to the new width and its
	height fitted to it, about the same centre. */
void fitMessageBox(QMessageBox * box) {
	const QRect available = availableArea(box);
	QLayout * layout = box->layout();
	if (available.isEmpty() || layout == nullptr)
		return;
	const QSize frame = box->frameGeometry().size() - box->geometry().size();
	const QSize room = available.size() - frame;
	if (box->width() <= room.width() && box->height() <= room.height())
		return;
	const auto heightFor = [layout](int width) {
		return layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalMinimumSize().height();
	};
	int width = std::min(box->width(), room.width());
	if (heightFor(width) > room.height()) {
		// the narrowest width (up to the screen's) at which the text's lines fit the screen's height
		int low = width;
		int high = room.width();
		if (heightFor(high) <= room.height()) {
			while (high - low > 1) {
				const int middle = (low + high) / 2;
				if (heightFor(middle) <= room.height())
					high = middle;
				else
					low = middle;
			}
		}
		width = high;
	}
	const int height = heightFor(width);
	const QPoint centre = box->frameGeometry().center();
	box->setFixedSize(width, height);
	box->move(centre.x() - (width + frame.width()) / 2, centre.y() - (height + frame.height()) / 2);
}

/*! Fits each window as it is shown. */
class ScreenFitFilter : public QObject {
public:
	explicit ScreenFitFilter(QObject * parent) : QObject(parent) {}

	bool eventFilter(QObject * watched, QEvent * event) override {
		if ((event->type() != QEvent::Show && event->type() != QEvent::ShowToParent) || !watched->isWidgetType())
			return false;
		QWidget * w = static_cast<QWidget *>(watched);
		if (!w->isWindow())
			return false;
		const Qt::WindowType type = w->windowType();
		if (type != Qt::Window && type != Qt::Dialog && type != Qt::Sheet)
			return false;
		// A message box wraps its text and takes its size and place in its own show event, after
		// this one: it is measured once it is shown (its text unwrapped would ask for a box as
		// wide as its longest line, and its content would be moved into a scroll area).
		QMessageBox * box = qobject_cast<QMessageBox *>(w);
		if ((box != nullptr) != (event->type() == QEvent::ShowToParent))
			return false;
		if (box != nullptr)
			fitMessageBox(box);
		else
			scrollContentToFit(w);
		fitToScreen(w);
		// a dialog places itself after its show event (centred on its parent): held once more then
		QPointer<QWidget> guard(w);
		QTimer::singleShot(0, w, [guard]() {
			if (guard != nullptr && guard->isVisible())
				fitToScreen(guard);
		});
		return false;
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
	if (QDockWidget * dock = qobject_cast<QDockWidget *>(parent)) {
		if (dock->widget() != widget) {
			delete area;
			return nullptr;
		}
		dock->setWidget(area);
	}
	else if (QSplitter * splitter = qobject_cast<QSplitter *>(parent)) {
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
	const QRect available = availableArea(window);
	if (available.isEmpty())
		return;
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



bool scrollContentToFit(QWidget * window) {
	// dialogs only: a main window and an assistant arrange their parts themselves
	if (qobject_cast<QDialog *>(window) == nullptr || window->inherits("QWizard") || window->layout() == nullptr
		|| window->property(WRAPPED_PROPERTY).toBool())
	{
		return false;
	}
	const QRect available = availableArea(window);
	if (available.isEmpty())
		return false;
	const QSize frame = window->frameGeometry().size() - window->geometry().size();
	const QSize room = available.size() - frame;
	// a fixed smallest size beyond the screen gives way to it
	if (window->minimumWidth() > room.width() || window->minimumHeight() > room.height())
		window->setMinimumSize(window->minimumSize().boundedTo(room));
	const QSize minimum = window->minimumSizeHint();
	if (minimum.width() <= room.width() && minimum.height() <= room.height())
		return false;
	window->setProperty(WRAPPED_PROPERTY, true);

	// the bottom row of buttons (OK, Cancel, Close and the like) stays below the scroll area
	QLayout * layout = window->layout();
	const QMargins margins = layout->contentsMargins();
	std::vector<QLayoutItem *> buttonRow;
	if (QGridLayout * grid = qobject_cast<QGridLayout *>(layout)) {
		const int lastRow = grid->rowCount() - 1;
		bool buttons = false;
		for (int i = 0; i < grid->count(); ++i) {
			int row, column, rowSpan, columnSpan;
			grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
			if (row == lastRow && rowSpan == 1 && holdsButtons(grid->itemAt(i)))
				buttons = true;
		}
		if (buttons) {
			for (int i = grid->count() - 1; i >= 0; --i) {
				int row, column, rowSpan, columnSpan;
				grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
				if (row == lastRow && rowSpan == 1)
					buttonRow.insert(buttonRow.begin(), grid->takeAt(i));
			}
		}
	}
	else if (layout->count() > 1 && holdsButtons(layout->itemAt(layout->count() - 1))) {
		buttonRow.push_back(layout->takeAt(layout->count() - 1));
	}

	QScrollArea * area = wrapInScrollArea(window);
	if (area == nullptr)
		return false;
	QBoxLayout * outer = qobject_cast<QBoxLayout *>(window->layout());
	if (outer != nullptr && !buttonRow.empty()) {
		QHBoxLayout * row = new QHBoxLayout;
		row->setContentsMargins(margins.left(), 0, margins.right(), margins.bottom());
		outer->addLayout(row);
		for (QLayoutItem * item : buttonRow) {
			if (QLayout * l = item->layout()) {
				l->setParent(nullptr);
				row->addLayout(l);
			}
			else if (QWidget * w = item->widget()) {
				row->addWidget(w);
				delete item;
			}
			else {
				row->addItem(item);
			}
		}
	}
	return true;
}


void installScreenFit(QCoreApplication * application) {
	const QString name = QStringLiteral("Panelo_ScreenFitFilter");
	if (application == nullptr || application->findChild<QObject *>(name, Qt::FindDirectChildrenOnly) != nullptr)
		return;
	ScreenFitFilter * filter = new ScreenFitFilter(application);
	filter->setObjectName(name);
	application->installEventFilter(filter);
}

} // namespace Panelo
