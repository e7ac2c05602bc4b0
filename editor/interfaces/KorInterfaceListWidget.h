#ifndef KorInterfaceListWidgetH
#define KorInterfaceListWidgetH

#include <QPixmap>
#include <QWidget>

namespace KORVINA {
	class Interface;
	class Project;
}

namespace Ui {
	class KorInterfaceListWidget;
}

class QModelIndex;
class KorConstructionGraphicsView;
class KorInterfaceEditDialog;

/*! The list of interfaces shown in the "Surfaces/Boundaries" dock: one row per project
	interface with a marker of its exchange processes, and the actions add, edit, duplicate,
	remove and assign to one side of the construction selection. Every change is an undo
	command; the list rebuilds itself from the project when it is told of a modification.
*/
class KorInterfaceListWidget : public QWidget {
	Q_OBJECT
public:
	KorInterfaceListWidget(QWidget * parent, KorConstructionGraphicsView * constructionView);
	~KorInterfaceListWidget() override;

	/*! Shows or hides the assignment table below the list. */
	void setAssignmentWindowVisible(bool visible);
	/*! True while the assignment table is shown. */
	bool isAssignmentWindowVisible() const;

	/*! The marker of the interface's exchange processes (width x height, one 6 px bar per
		process); a null pixmap and the reason in errorText when a boundary condition named by a
		detailed interface is missing from the project. */
	static QPixmap markerPixmap(const KORVINA::Interface & iface, const KORVINA::Project & project, int width,
		int height, QString & errorText);

public slots:
	void onModified(int modificationType, void * data);
	void onSelectionChanged(QRect selection);
	void onSelectionCleared();
	void onTableCurrentCellChanged(int currentRow, int currentColumn, int previousRow, int previousColumn);

private slots:
	void on_actionAdd_triggered();
	void on_actionRemove_triggered();
	void on_actionEdit_triggered();
	void on_actionDuplicate_triggered();
	void onAssignTriggered();
	void on_tableWidget_cellDoubleClicked(int row, int column);
	void on_tableWidget_clicked(const QModelIndex & index);
	void on_actionToggleAssignmentWindow_triggered();

private:
	/*! Refills both columns from the project and reselects the remembered row. */
	void updateTable();
	/*! Grey italics for interfaces that no assignment names. */
	void updateUseMarks();
	void setRowActionsEnabled(bool enabled);
	void updateAssignActions();
	/*! The current row as a valid interface index; throws a ZEK::Exception otherwise. */
	unsigned int currentIndex(const char * location) const;
	/*! Runs the edit dialog on the new interface and adds it on OK; a copy of a stored one is
		judged and kept as that one. */
	void addEdited(KORVINA::Interface & iface, bool copyOfStored);
	KorInterfaceEditDialog * editDialog();

	Ui::KorInterfaceListWidget *	m_ui;
	/*! The construction view whose selection the assign actions use (not owned). */
	KorConstructionGraphicsView *	m_constructionView;
	/*! The form's tool tip of "Assign left", shown again where the side may be assigned. */
	QString							m_assignLeftToolTip;
	/*! Created on first use. */
	KorInterfaceEditDialog *		m_editDialog = nullptr;
};

#endif // KorInterfaceListWidgetH
