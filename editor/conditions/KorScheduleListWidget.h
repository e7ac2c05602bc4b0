#ifndef KorScheduleListWidgetH
#define KorScheduleListWidgetH

#include <QWidget>

namespace Ui {
	class KorScheduleListWidget;
}

class KorScheduleEditDialog;

/*! The list of schedules shown in the "Schedules" dock. Schedules are added, duplicated, edited
	and removed through undo commands; the table is rebuilt from the project whenever schedules
	or their users (boundary and field conditions) change. Schedules that no boundary or field
	condition names are shown in grey italics.
*/
class KorScheduleListWidget : public QWidget {
	Q_OBJECT
public:
	explicit KorScheduleListWidget(QWidget * parent);
	~KorScheduleListWidget() override;

private slots:
	/*! Rebuilds the table when the modification concerns schedules or their users. */
	void onModified(int modificationType, void * data);
	/*! Edit, Duplicate and Remove are enabled exactly while a row is current. */
	void onTableCurrentCellChanged(int currentRow, int currentColumn, int previousRow, int previousColumn);

	void on_actionAdd_triggered();
	void on_actionDuplicate_triggered();
	void on_actionEdit_triggered();
	void on_actionRemove_triggered();
	void on_tableWidget_cellDoubleClicked(int row, int column);

private:
	/*! Rebuilds all rows from the project, keeping the current row by number. */
	void updateTable();
	void setRowActionsEnabled(bool enabled);
	/*! The current row as an index of the schedule list; throws ZEK::Exception when it is none. */
	unsigned int currentIndex(const char * location) const;
	/*! The edit dialog, created on first use. */
	KorScheduleEditDialog * editDialog();
	void selectLastRow();

	Ui::KorScheduleListWidget *		m_ui;
	KorScheduleEditDialog *			m_scheduleEditDialog = nullptr;
};

#endif // KorScheduleListWidgetH
