#ifndef KorMaterialListWidgetH
#define KorMaterialListWidgetH

#include <QWidget>

class KorConstructionGraphicsView;

/*! The list of the project's materials shown in the "Materials" dock. */
class KorMaterialListWidget : public QWidget {
	Q_OBJECT
public:
	KorMaterialListWidget(QWidget * parent, KorConstructionGraphicsView * constructionView);

	/*! Shows or hides the assignment table below the list. */
	void setAssignmentWindowVisible(bool visible);
	/*! True while the assignment table is shown. */
	bool isAssignmentWindowVisible() const { return m_assignmentWindowVisible; }

private:
	KorConstructionGraphicsView *	m_constructionView;
	bool							m_assignmentWindowVisible = true;
};

#endif // KorMaterialListWidgetH
