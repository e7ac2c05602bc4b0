#ifndef KorOutputEditDialogH
#define KorOutputEditDialogH

#include <string>

#include <QDialog>
#include <QString>

#include <ZEK/Unit.h>

namespace KORVINA {
	class OutputFile;
}

namespace Ui {
	class KorOutputEditDialog;
}

namespace ZEK {
	class Quantity;
}

class QAbstractButton;
class QAction;
class QComboBox;
class KorOutputQuantitySelectionDialog;
class KorScheduleEditDialog;

/*! Edits one output: result file name, quantity, integration in space and time, output unit and
	output grid. Only the integrations that the quantity's unit allows are offered, and only the
	units that fit the chosen combination. Output grids created or edited from here become undo
	commands at once; the output itself is only written back into the caller's copy.
*/
class KorOutputEditDialog : public QDialog {
	Q_OBJECT
public:
	explicit KorOutputEditDialog(QWidget * parent);
	~KorOutputEditDialog() override;

	/*! Loads the output, runs the dialog and on acceptance writes the form back into it.
		index is the output's position in the project's output list, -1 for a new or copied one.
		Returns true when accepted; the output is untouched otherwise. */
	bool edit(KORVINA::OutputFile & output, int index);

	/*! Refills the grid box: the placeholder, then the project's output grids; selects the item
		of that name (case-sensitive), else the placeholder. */
	void updateGridComboBox(const QString & gridName);
	/*! Selects the first item whose data (an integer) equals the value; item 0 when none does. */
	static void selectItemByData(QComboBox * combo, int value);

	/*! Opens the help page of the output definitions. */
	static void openOutputsHelp();
	/*! As the main window's help entries: enabled with the address as tool tip when the help
		page of the output definitions has an address, else disabled with a tool tip naming the
		preference that sets it. */
	static void updateOutputsHelp(QAction * action);
	static void updateOutputsHelp(QAbstractButton * button);
	/*! The quantity of that ID name in the settings' list, nullptr when there is none. */
	static const ZEK::Quantity * findQuantity(const std::string & name);

	/*! The form, for the owner's inspection. */
	Ui::KorOutputEditDialog * ui() const { return m_ui; }
	/*! The quantity picker; nullptr before its first use. */
	KorOutputQuantitySelectionDialog * quantityPicker() const { return m_quantityPicker; }

public slots:
	/*! Checks the input (name, grid, unit) and closes only when it is complete. */
	void accept() override;

private slots:
	void on_lineEditQuantity_editingFinished();
	void on_comboBoxSpaceType_currentIndexChanged(int index);
	void on_comboBoxTimeType_currentIndexChanged(int index);
	void on_comboBoxGrid_editTextChanged(const QString & text);
	void on_pushButtonCreateGrid_clicked();
	void on_toolButtonBrowseQuantity_clicked();
	void on_buttonBox_helpRequested();

private:
	/*! "Create new..." for the placeholder text, "Edit..." otherwise. */
	void updateGridButtonText(const QString & gridText);
	/*! True when the quantity field shows the quantity the output being edited was opened with. */
	bool atStoredQuantity() const;
	/*! True when, besides, the type boxes show the types it was opened with. */
	bool atStoredTypes() const;
	/*! Selects the stored space and time types; one the quantity does not offer is shown as stored. */
	void showStoredTypes();
	/*! Selects the stored unit in the unit box; a known unit that does not fit is shown as stored. */
	void showStoredUnit();

	Ui::KorOutputEditDialog *				m_ui;
	/*! The output being edited (the caller's copy), while edit() runs. */
	KORVINA::OutputFile *					m_output = nullptr;
	/*! Its position in the project's output list; -1 when it is not in the list. */
	int										m_index = -1;
	/*! The default unit of the quantity. */
	ZEK::Unit								m_quantityUnit;
	/*! The unit the output being edited showed when the dialog opened (0 for none). */
	unsigned int							m_storedUnitId = 0;
	/*! The unit the user picked in the unit box while edit() runs; 0 for none (or the one shown first). */
	unsigned int							m_chosenUnitId = 0;
	/*! Set when the unit box's current item changes, cleared when an activation is taken: an
		activation without a change is a click on the unit shown. */
	bool									m_unitIndexChanged = false;
	/*! The quantity of the output being edited, trimmed; null for a new output, which has none. */
	QString									m_storedQuantity;
	/*! The data of the space and time items shown when the dialog opened; -1 while it opens. */
	int										m_shownSpaceType = -1;
	int										m_shownTimeType = -1;
	/*! The quantity the type and unit boxes were filled for: leaving its field unchanged keeps them. */
	QString									m_filledForQuantity;
	/*! The unit for which the unit box was last filled. */
	ZEK::Unit								m_rememberedUnit;
	/*! Created on first use. */
	KorScheduleEditDialog *					m_scheduleEditDialog = nullptr;
	/*! Created on first use. */
	KorOutputQuantitySelectionDialog *		m_quantityPicker = nullptr;

	/*! First item of the grid box: no grid chosen. */
	static QString							m_placeholderText;
};

#endif // KorOutputEditDialogH
