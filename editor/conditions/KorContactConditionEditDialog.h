#ifndef KorContactConditionEditDialogH
#define KorContactConditionEditDialogH

#include <vector>

#include <QDialog>
#include <QMap>
#include <QString>

#include <KORVINA/ContactCond.h>

namespace Ui {
	class KorContactConditionEditDialog;
}

namespace GRAFO {
	class LineSeriesContentModel;
}

namespace PORA {
	class Material;
}

namespace Panelo {
	class ValidatingLineEdit;
}

/*! Edits one contact condition: resistances between materials, a constant or an adaptive foil
	from the material database (with the sd-value chart of the adaptive foil), the exchange at an
	air-material boundary or the VOC mass transfer coefficient. The dialog only changes the record
	handed in; the caller pushes the undo command.
*/
class KorContactConditionEditDialog : public QDialog {
	Q_OBJECT
public:
	explicit KorContactConditionEditDialog(QWidget * parent);
	~KorContactConditionEditDialog() override;

	/*! Fills the dialog from the condition and runs it. On acceptance the condition takes what the
		user edited, all else stays as read (a condition given another type is built anew from the
		page), and true is returned; otherwise it stays untouched. index is the position of the
		condition in the project's contact-condition list (-1 when it is not in the project); that
		entry is skipped in the duplicate-name check. */
	bool edit(KORVINA::ContactCond & contactCond, int index);

public slots:
	/*! Checks the name, the adaptive foil and the numeric fields of the current type; closes the
		dialog only when all pass. */
	void accept() override;

private slots:
	void on_comboBoxType_currentIndexChanged(int index);
	void on_comboBoxKind_currentIndexChanged(int index);
	void on_comboBox_FoilName_currentIndexChanged(int index);
	void on_comboBox_FoilNameAdaptive_currentIndexChanged(int index);
	void on_checkBoxHeatFlow_clicked(bool checked);
	void on_checkBoxVaporDiffusion_clicked(bool checked);
	void on_checkBoxLiquidWater_clicked(bool checked);
	void on_checkBoxAir_clicked(bool checked);

private:
	/*! The kind selected for the current type; NUM_CK for types without kinds. */
	KORVINA::ContactCond::kind_t currentKind() const;
	/*! The foil material selected for type and kind; nullptr when there is none. */
	const PORA::Material * selectedFoil(KORVINA::ContactCond::condition_t type,
										KORVINA::ContactCond::kind_t kind) const;
	/*! Refills the kind combo box with the kinds allowed for the type. */
	void updateKindComboBox(int type);
	/*! Shows the page of the type and fills it from the edited condition. */
	void showTypePage(int type);
	void updateAirMaterialBoundaryPage();
	void updateFoilPage();
	void updateFoilAdaptivePage();
	void updateResistancesPage();
	/*! Refills both foil combo boxes from the settings' foil lists. */
	void fillFoilComboBoxes();
	/*! Writes what the page of the current type shows into the condition (name, type and kind set):
		the condition is still the one handed to edit() when its type is kept (all the page does not
		show or the user did not edit stays as read), else a new one; original is the condition as
		it was handed to edit(). */
	void storeInput(const KORVINA::ContactCond & original, KORVINA::ContactCond & contactCond) const;
	/*! Checks the enabled, writable numeric fields of the current page in tab order. */
	bool checkNumericFields();
	/*! Shows the foil's sd-value: the value typed in or the condition's own for "User-defined" and for
		a foil of the list without an sd-value (empty when the condition holds none), read-only the
		list's value for a foil of the list (the condition's own when it holds one for that foil). */
	void updateFoilSDValue();
	/*! Shows the text typed into the field since edit() began; false when nothing was typed. */
	bool showTypedText(Panelo::ValidatingLineEdit * edit);
	/*! Shows the text typed into the field, else parameter para of the edited condition (see
		showParameter()). */
	void showStoredValue(Panelo::ValidatingLineEdit * edit, KORVINA::ContactCond::para_t para);
	/*! Shows parameter para of the edited condition in the field and remembers the text shown for
		it; a condition of the current type without the parameter shows an empty field (OK asks for
		a value), a new condition or one of another type shows 0. */
	void showParameter(Panelo::ValidatingLineEdit * edit, KORVINA::ContactCond::para_t para);
	/*! Shows a value that does not come from the edited condition (a preset, a foil's value). */
	void showOtherValue(Panelo::ValidatingLineEdit * edit, double value);
	/*! Sets parameter para of the condition from the field in unit; a field that still shows the
		text it was given for the stored parameter keeps that parameter as it was read (its exact
		value and its unit). */
	void storeField(const Panelo::ValidatingLineEdit * edit, KORVINA::ContactCond::para_t para, const char * unit,
		const KORVINA::ContactCond & original, KORVINA::ContactCond & contactCond) const;

	Ui::KorContactConditionEditDialog *						m_ui;
	/*! The condition being edited (not owned, valid only during edit()). */
	KORVINA::ContactCond *									m_contactCond = nullptr;
	/*! Position of the edited condition in the project list; -1 when it is not in the project. */
	int														m_index = -1;
	/*! The allowed kinds, one list per type. */
	std::vector<std::vector<KORVINA::ContactCond::kind_t> >	m_allowedKinds;
	/*! Field -> the text it was given for the edited condition's stored parameter. */
	QMap<const Panelo::ValidatingLineEdit *, QString>		m_storedTexts;
	/*! Field -> the text typed into it since edit() began; it stays while the dialog is open. */
	QMap<const Panelo::ValidatingLineEdit *, QString>		m_typedTexts;
	/*! The entry of the adaptive-foil box that stands for the edited condition's own foil (charted and
		stored with the curves and parameters the condition holds); -1 when there is none. */
	int														m_ownFoilIndex = -1;
	/*! The model of the adaptive-foil chart (child of the dialog). */
	GRAFO::LineSeriesContentModel *							m_chartModel = nullptr;
};

#endif // KorContactConditionEditDialogH
