#ifndef KorConditionListWidgetH
#define KorConditionListWidgetH

#include <QWidget>

namespace Ui {
	class KorConditionListWidget;
}

class KorConstructionGraphicsView;

/*! The dock list of contact (type 4), initial (type 2) or field (type 3) conditions with the
	table of their assignments below it. */
class KorConditionListWidget : public QWidget {
	Q_OBJECT
public:
	KorConditionListWidget(QWidget * parent, int definitionType, KorConstructionGraphicsView * constructionView);
	~KorConditionListWidget() override;

	/*! Shows or hides the assignment table below the list. */
	void setAssignmentWindowVisible(bool visible);

	/*! The form (tool bar, condition table, assignment table). */
	Ui::KorConditionListWidget * ui() const { return m_ui; }

private slots:
	void on_actionRemove_triggered();

private:
	Ui::KorConditionListWidget *	m_ui;
	int								m_definitionType;
	KorConstructionGraphicsView *	m_constructionView;
};

#endif // KorConditionListWidgetH
