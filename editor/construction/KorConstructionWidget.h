#ifndef KorConstructionWidgetH
#define KorConstructionWidgetH

#include <QWidget>

class KorConstructionGraphicsView;

/*! The construction editor (view 1 of the main window). */
class KorConstructionWidget : public QWidget {
	Q_OBJECT
public:
	explicit KorConstructionWidget(QWidget * parent);

	/*! The view of the construction grid; the list docks use it to highlight assignments. */
	KorConstructionGraphicsView * constructionView() const { return m_graphicsView; }
	/*! Stores the state of the view toggles in the settings. */
	void storeViewSettings();

private:
	KorConstructionGraphicsView *	m_graphicsView;
};

#endif // KorConstructionWidgetH
