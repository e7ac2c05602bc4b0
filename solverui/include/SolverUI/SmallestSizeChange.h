#ifndef SolverUI_SmallestSizeChangeH
#define SolverUI_SmallestSizeChangeH

#include <QLayout>
#include <QWidget>

/*! Tells the widget and every widget it stands in, up to its window, that its smallest size has
	changed: their layouts and the items that stand for them cache the smallest sizes of their
	parts, also before the window is first shown, when Qt does not tell them itself. */
inline void smallestSizeChanged(QWidget * widget) {
	for (QWidget * w = widget; w != nullptr; w = w->isWindow() ? nullptr : w->parentWidget()) {
		w->updateGeometry();
		if (w->layout() != nullptr)
			w->layout()->invalidate();
	}
}

#endif // SolverUI_SmallestSizeChangeH
