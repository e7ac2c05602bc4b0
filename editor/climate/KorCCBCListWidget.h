#ifndef KorCCBCListWidgetH
#define KorCCBCListWidgetH

#include <QWidget>

namespace Ui {
	class KorCCBCListWidget;
}

class KorBoundaryConditionEditDialog;
class KorClimateConditionEditDialog;

/*! The dock list of the project's climate conditions (flag true) or boundary conditions (flag
	false): a colour swatch and the name per condition, conditions that nothing refers to in grey
	italics. Conditions are created, duplicated, edited and removed through undo commands; the
	table is rebuilt from the project on every modification that concerns it.
*/
class KorCCBCListWidget : public QWidget {
	Q_OBJECT
public:
	KorCCBCListWidget(QWidget * parent, bool climateConditions);
	~KorCCBCListWidget() override;

private slots:
	/*! Rebuilds the table when the modification concerns this list or the users of its conditions. */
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
	/*! Shows the names of used conditions upright in black, the others in grey italics. */
	void updateUseMarks();
	/*! Enables or disables Edit, Duplicate and Remove. */
	void setRowActionsEnabled(bool enabled);
	/*! The current row as an index of the project list; throws ZEK::Exception when there is none. */
	unsigned int currentIndex(const char * location) const;
	/*! The number of conditions in the project list. */
	unsigned int conditionCount() const;
	/*! Makes the last row current. */
	void selectLastRow();

	Ui::KorCCBCListWidget *				m_ui;
	/*! True for the climate-condition list, false for the boundary-condition list. */
	bool								m_climateConditions;
	/*! Created on first use (climate list only). */
	KorClimateConditionEditDialog *		m_ccEditDialog = nullptr;
	/*! Created on first use (boundary list only). */
	KorBoundaryConditionEditDialog *	m_bcEditDialog = nullptr;
};

#endif // KorCCBCListWidgetH
