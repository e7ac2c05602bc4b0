#ifndef KorInterfaceListWidgetH
#define KorInterfaceListWidgetH

#include <QWidget>

class KorConstructionGraphicsView;

/*! The list of interfaces shown in the "Surfaces/Boundaries" dock. */
class KorInterfaceListWidget : public QWidget {
	Q_OBJECT
public:
	KorInterfaceListWidget(QWidget * parent, KorConstructionGraphicsView * constructionView);

	/*! Shows or hides the assignment table below the list. */
	void setAssignmentWindowVisible(bool visible);
	/*! True while the assignment table is shown. */
	bool isAssignmentWindowVisible() const { return m_assignmentWindowVisible; }

private:
	KorConstructionGraphicsView *	m_constructionView;
	bool							m_assignmentWindowVisible = true;
};

#endif // KorInterfaceListWidgetH
