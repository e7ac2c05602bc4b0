#ifndef KorBoundaryConditionEditDialogH
#define KorBoundaryConditionEditDialogH

#include <map>
#include <utility>
#include <vector>

#include <QDialog>
#include <QString>

namespace KORVINA {
	class BoundaryCond;
}

namespace Ui {
	class KorBoundaryConditionEditDialog;
}

class KorBoundaryConditionAbstractWidget;
class KorScheduleEditDialog;

/*! The modal editor of one boundary condition: name, type, kind, optional schedule and the page
	of the chosen type and kind. It changes only the record handed to edit(); the caller pushes
	the undo command. Schedules created or edited from here are pushed at once with their own
	undo commands and so stay in the project when the dialog is cancelled.
*/
class KorBoundaryConditionEditDialog : public QDialog {
	Q_OBJECT
public:
	explicit KorBoundaryConditionEditDialog(QWidget * parent);
	~KorBoundaryConditionEditDialog() override;

	/*! Shows the record and runs the dialog. On acceptance the record is replaced by the edited
		one and true is returned; otherwise the record stays unchanged.
		\param index Position of the record in the project's list, -1 for one not in the list.
	*/
	bool edit(KORVINA::BoundaryCond & bc, int index);

	/*! The page of a type and kind: the page of the special pair when there is one, else the
		type's page. */
	KorBoundaryConditionAbstractWidget * widgetFor(int type, int kind) const;

	/*! Refills the schedule combo box with the project's schedules and selects the one of that
		name (the "no schedule" entry when there is none). */
	void updateScheduleComboBox(const QString & name);

public slots:
	/*! Checks name, page and schedule; closes the dialog only when all pass. */
	void accept() override;

private slots:
	void on_comboBoxType_currentIndexChanged(int index);
	void on_comboBoxKind_currentIndexChanged(int index);
	void on_comboBoxSchedule_editTextChanged(const QString & arg1);
	void on_pushButtonEditSchedule_clicked();

protected:
	/*! Holds the dialog to the screen; its kind page scrolls where the screen is too small. */
	void showEvent(QShowEvent * event) override;

private:
	/*! The kind selected by the kind combo box (0 while none is selected). */
	int currentKind() const;
	/*! Makes the page of the type and kind current and prepares it for the kind. */
	void showPage(int type, int kind);
	/*! The text of the first schedule entry. */
	static QString noScheduleText();

	Ui::KorBoundaryConditionEditDialog *		m_ui;
	/*! The record of the running edit() (not owned). */
	KORVINA::BoundaryCond *						m_bc = nullptr;
	/*! Position of the record in the project's list; -1 for a record not in the project. */
	int											m_index = -1;
	/*! Type and kind of the record handed to edit() (NUM_BT / NUM_BK for a new one); the kind
		combo box offers that kind for that type even where the type does not list it. */
	int											m_storedType = -1;
	int											m_storedKind = -1;
	/*! The kind selected when a type is chosen: the last one chosen for it. */
	std::map<int, int>							m_defaultKinds;
	/*! The page of each type, indexed by type. */
	std::vector<KorBoundaryConditionAbstractWidget *>	m_kindWidgets;
	/*! The pages that replace a type's page for one kind, by (type, kind). */
	std::map<std::pair<int, int>, KorBoundaryConditionAbstractWidget *>	m_specialKindWidgets;
	/*! Created on first use. */
	KorScheduleEditDialog *						m_scheduleEditDialog = nullptr;
};

#endif // KorBoundaryConditionEditDialogH
