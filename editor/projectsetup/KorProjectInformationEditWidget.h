#ifndef KorProjectInformationEditWidgetH
#define KorProjectInformationEditWidgetH

#include <QWidget>

namespace Ui {
	class KorProjectInformationEditWidget;
}

/*! Edits the project information (name, location, construction ID, user, company and
	description). Every finished line edit and every change of the description becomes an undo
	command at once. */
class KorProjectInformationEditWidget : public QWidget {
	Q_OBJECT
public:
	explicit KorProjectInformationEditWidget(QWidget * parent = nullptr);
	~KorProjectInformationEditWidget() override;

	/*! Fills the inputs from the open project (without commands) and connects them. */
	void updateFromProject();

public slots:
	/*! Pushes a "Project information modified" command with the texts of all inputs. */
	void onEditingFinished();

private:
	Ui::KorProjectInformationEditWidget *	m_ui;
};

#endif // KorProjectInformationEditWidgetH
