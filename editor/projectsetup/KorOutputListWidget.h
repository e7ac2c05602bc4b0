#ifndef KorOutputListWidgetH
#define KorOutputListWidgetH

#include <QWidget>

class KorConstructionGraphicsView;

/*! The list of outputs shown in the "Output Files" dock. */
class KorOutputListWidget : public QWidget {
	Q_OBJECT
public:
	KorOutputListWidget(QWidget * parent, KorConstructionGraphicsView * constructionView);

	/*! Shows or hides the assignment table below the list. */
	void setAssignmentWindowVisible(bool visible);
	/*! True while the assignment table is shown. */
	bool isAssignmentWindowVisible() const { return m_assignmentWindowVisible; }

private:
	KorConstructionGraphicsView *	m_constructionView;
	bool							m_assignmentWindowVisible = true;
};

#endif // KorOutputListWidgetH
