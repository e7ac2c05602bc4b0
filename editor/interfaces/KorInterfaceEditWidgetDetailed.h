#ifndef KorInterfaceEditWidgetDetailedH
#define KorInterfaceEditWidgetDetailedH

#include "KorInterfaceEditWidgetBase.h"

class QTableWidgetItem;
class KorBoundaryConditionEditDialog;

namespace Ui {
	class KorInterfaceEditWidgetDetailed;
}

/*! Page of detailed interfaces: selects the project's boundary conditions that the interface
	uses (one checkable row per condition, in project order) and lets the user edit one of them.
	Edits of a boundary condition reach the project at once through their undo command.
*/
class KorInterfaceEditWidgetDetailed : public KorInterfaceEditWidgetBase {
	Q_OBJECT
public:
	explicit KorInterfaceEditWidgetDetailed(QWidget * parent = nullptr);
	~KorInterfaceEditWidgetDetailed() override;

	/*! Remembers the interface and rebuilds the table for it. */
	void populateUi(const KORVINA::Interface & iface) override;
	/*! Appends the names of all checked rows, in row order, to the BC references. */
	void storeInterface(KORVINA::Interface & iface) override;
	/*! Always true. */
	bool checkInput() override;

	/*! Rebuilds the table from the project's boundary conditions; a condition is checked when
		the edited interface uses it. */
	void updateTable(const KORVINA::Interface & iface);

private slots:
	void on_pushButtonEditBC_clicked();
	void on_tableWidgetBoundaryConditions_cellDoubleClicked(int row, int column);
	void on_tableWidgetBoundaryConditions_currentCellChanged(int currentRow, int currentColumn,
		int previousRow, int previousColumn);
	void on_tableWidgetBoundaryConditions_itemChanged(QTableWidgetItem * item);

private:
	/*! Shows name, type, kind and users of the condition in that row in the text browser. */
	void showConditionInfo(int row);

	Ui::KorInterfaceEditWidgetDetailed *	m_ui;
	/*! The interface last given to populateUi() (not owned). */
	const KORVINA::Interface *				m_interface = nullptr;
	/*! Created on first use, then reused. */
	KorBoundaryConditionEditDialog *		m_bcEditDialog = nullptr;
};

#endif // KorInterfaceEditWidgetDetailedH
