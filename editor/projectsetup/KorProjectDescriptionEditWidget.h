#ifndef KorProjectDescriptionEditWidgetH
#define KorProjectDescriptionEditWidgetH

#include <QWidget>

namespace Ui {
	class KorProjectDescriptionEditWidget;
}

/*! Edits the project description (the comment of the project information) as rich text; a
	finished edit that changed the text becomes an undo command. */
class KorProjectDescriptionEditWidget : public QWidget {
	Q_OBJECT
public:
	explicit KorProjectDescriptionEditWidget(QWidget * parent = nullptr);
	~KorProjectDescriptionEditWidget() override;

	/*! Reloads the description from the open project, except while this widget pushes its own
		command. */
	void updateFromProject();

public slots:
	/*! Pushes a "Project description modified" command when the text differs from the project's. */
	void onEditingFinished();

private:
	Ui::KorProjectDescriptionEditWidget *	m_ui;
	/*! True while this widget pushes its own command. */
	bool									m_pushing = false;
};

#endif // KorProjectDescriptionEditWidgetH
