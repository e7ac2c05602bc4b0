#ifndef KorConditionListWidgetH
#define KorConditionListWidgetH

#include <string>

#include <QWidget>

namespace Ui {
	class KorConditionListWidget;
}

class KorConstructionGraphicsView;
class KorContactConditionEditDialog;
class KorFieldConditionEditDialog;
class KorInitialConditionEditDialog;

/*! The dock list of initial (assignment type 2), field (type 3) or contact conditions (type 4)
	with the table of their assignments below it. Conditions are added, duplicated, edited and
	removed through undo commands; the assign actions turn the cell selection of the construction
	view into an assignment of the current condition (contact conditions to one side of the
	selection). Selecting a condition highlights its assignments; conditions that nothing refers
	to are shown in grey italics.
*/
class KorConditionListWidget : public QWidget {
	Q_OBJECT
public:
	KorConditionListWidget(QWidget * parent, int assignmentType, KorConstructionGraphicsView * constructionView);
	~KorConditionListWidget() override;

	/*! Shows (0.6 : 0.4 of the height) or collapses the assignment table below the list. */
	void setAssignmentWindowVisible(bool visible);

	/*! The form (tool bar, condition table, assignment table). */
	Ui::KorConditionListWidget * ui() const { return m_ui; }

private slots:
	/*! Rebuilds the assignment table always and the list when the modification concerns it. */
	void onModified(int modificationType, void * data);
	/*! Re-evaluates the assign actions. */
	void onSelectionChanged(QRect selRect);
	void onSelectionCleared();
	/*! Row actions, highlight of the current condition's assignments and assign actions. */
	void onTableCurrentCellChanged(int currentRow, int currentColumn, int previousRow, int previousColumn);
	void on_tableWidget_clicked(const QModelIndex & index);
	void on_tableWidget_cellDoubleClicked(int row, int column);

	void on_actionAdd_triggered();
	void on_actionDuplicate_triggered();
	void on_actionEdit_triggered();
	void on_actionRemove_triggered();
	/*! Assigns the current condition to the selection (or one side of it, by the sending action). */
	void onAssignTriggered();
	void on_actionToggleAssignmentWindow_triggered();

private:
	/*! Rebuilds all rows from the project, keeping the current row by number. */
	void updateTable();
	/*! Shows the names of used conditions upright in black, the others in grey italics. */
	void updateUseMarks();
	/*! Enables the assign actions that fit the current row and the view's selection. */
	void updateAssignActions();
	void setRowActionsEnabled(bool enabled);
	/*! The number of conditions in the project list of the type. */
	unsigned int conditionCount() const;
	/*! The current row as an index of the project list; throws ZEK::Exception when it is none. */
	unsigned int currentIndex(const char * location) const;
	/*! What the edit dialog is opened for. */
	enum EditMode {
		EM_Add,			// a new condition, added on acceptance
		EM_Duplicate,	// a renamed copy of condition index, added on acceptance
		EM_Edit			// a copy of condition index, replacing it on acceptance
	};
	/*! Runs the type's edit dialog (created on first use); true when a command was pushed. */
	bool runEditDialog(EditMode mode, unsigned int index);
	void selectLastRow();

	Ui::KorConditionListWidget *		m_ui;
	/*! KORVINA::Assignment::type_t of the list: 2, 3 or 4. */
	int									m_assignmentType;
	/*! Not owned; may be nullptr (no assignment is possible then). */
	KorConstructionGraphicsView *		m_constructionView;
	KorInitialConditionEditDialog *		m_initialCondEditDialog = nullptr;
	KorFieldConditionEditDialog *		m_fieldCondEditDialog = nullptr;
	KorContactConditionEditDialog *		m_contactCondEditDialog = nullptr;
};

#endif // KorConditionListWidgetH
