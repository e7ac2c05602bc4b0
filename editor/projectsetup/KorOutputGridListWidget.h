#ifndef KorOutputGridListWidgetH
#define KorOutputGridListWidgetH

#include <QWidget>

namespace Ui {
	class KorOutputGridListWidget;
}

class KorScheduleEditDialog;

/*! The list of output grids shown in the "Output Grids" dock. Grids are added, duplicated,
	edited (in the interval editor) and removed through undo commands; grids that no output
	uses are shown in grey italics.
*/
class QEvent;
class QShowEvent;

class KorOutputGridListWidget : public QWidget {
	Q_OBJECT
public:
	explicit KorOutputGridListWidget(QWidget * parent);
	~KorOutputGridListWidget() override;

	/*! The form (tool bar and grid table). */
	Ui::KorOutputGridListWidget * ui() const { return m_ui; }

protected:
	/*! The help entry follows the address set in the preferences (edited while the window is
		inactive). */
	void showEvent(QShowEvent * event) override;
	void changeEvent(QEvent * event) override;

private slots:
	/*! Rebuilds the list when outputs or output grids changed. */
	void onModified(int modificationType, void * data);
	void onTableCurrentCellChanged(int currentRow, int currentColumn, int previousRow, int previousColumn);
	void on_actionAdd_triggered();
	void on_actionRemove_triggered();
	void on_actionEdit_triggered();
	void on_actionDuplicate_triggered();
	void on_tableWidget_cellDoubleClicked(int row, int column);
	void on_actionHelp_triggered();

private:
	/*! Rebuilds all rows from the project, keeping the current row by number. */
	void updateTable();
	void setRowActionsEnabled(bool enabled);
	/*! The current row as an index of the grid list; throws ZEK::Exception when it is none. */
	unsigned int currentIndex(const char * location) const;
	/*! Creates the interval editor on first use. */
	KorScheduleEditDialog * editor();
	void selectLastRow();

	Ui::KorOutputGridListWidget *	m_ui;
	/*! Created on first use. */
	KorScheduleEditDialog *			m_scheduleEditDialog = nullptr;
};

#endif // KorOutputGridListWidgetH
