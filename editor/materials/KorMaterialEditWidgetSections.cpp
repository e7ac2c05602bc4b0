// Function sections of the material editor: the selectors of the function types and what they
// show in the function-table editors.
#include "KorMaterialEditWidget.h"

#include <QComboBox>
#include <QRadioButton>

#include "KorMaterialEditWidgetForm.h"

namespace {

// Values of this class's MaterialFunctionType tie the two halves of a section together: they are
// the item data of a selector and the argument of the editor's setFunction().
typedef KorMaterialChartTableWidget Chart;

struct Entry {
	const char *				m_text;
	Chart::MaterialFunctionType	m_type;
};

// Stores each type as an int in the item data, the form in which applySelection() searches for it
// and onSelectorChanged() reads it back. Items are appended without clearing the combo box, so a
// second call would list every entry twice.
void fill(QComboBox * combo, std::initializer_list<Entry> entries) {
	// Adding the first item to an empty combo box makes it current and emits currentIndexChanged.
	// Without the blocker the slot would call setFunction() on the editor while the list is still
	// being filled.
	const QSignalBlocker blocker(combo);
	// QT_TR_NOOP only marks the texts of the callers for extraction; the translation is looked up
	// here, so the entries keep the language that is active during the fill.
	for (const Entry & e : entries)
		combo->addItem(KorMaterialEditWidget::tr(e.m_text), static_cast<int>(e.m_type));
}

} // namespace


// Has to run before the select...Model() methods, because applySelection() finds nothing in an
// empty selector and returns. Each list starts with NoModel, which is therefore the current entry
// after filling an empty combo box.
void KorMaterialEditWidget::fillFunctionTypeSelectors() {
	fill(m_ui->comboBoxThermalTransportType, {
		{ QT_TR_NOOP("No transport"), Chart::NoModel },
		{ QT_TR_NOOP("Moisture-dependent: linear"), Chart::LambdaThetalLinear },
		{ QT_TR_NOOP("Moisture-dependent spline"), Chart::LambdaThetal },
		{ QT_TR_NOOP("Temperature-dependent spline"), Chart::LambdaT } });
	fill(m_ui->comboBoxMoistureStorageType, {
		{ QT_TR_NOOP("No moisture storage"), Chart::NoModel },
		{ QT_TR_NOOP("Moisture retention spline"), Chart::ThetalPc },
		{ QT_TR_NOOP("Sorption isotherm"), Chart::ThetalRH } });
	fill(m_ui->comboBoxVaporTransportType, {
		{ QT_TR_NOOP("No vapor transport"), Chart::NoModel },
		{ QT_TR_NOOP("Kv moisture-dependent spline"), Chart::KvThetal },
		{ QT_TR_NOOP("µ relative humidity dependent spline"), Chart::MewRH },
		{ QT_TR_NOOP("Kv moisture-dependent: linear"), Chart::KvThetalStandard } });
	fill(m_ui->comboBoxLiquidTransportType, {
		{ QT_TR_NOOP("No liquid transport"), Chart::NoModel },
		{ QT_TR_NOOP("Liquid conductivity moisture-dependent spline"), Chart::KlThetal },
		{ QT_TR_NOOP("Liquid diffusivity moisture-dependent spline"), Chart::DlThetal } });
	fill(m_ui->comboBoxAirTransportType, {
		{ QT_TR_NOOP("No air transport"), Chart::NoModel },
		{ QT_TR_NOOP("Moisture dependent linear model"), Chart::KgThetalLinear },
		{ QT_TR_NOOP("Moisture dependent spline"), Chart::KgThetal } });
	fill(m_ui->comboBoxIceCalculationType, {
		{ QT_TR_NOOP("No ice calculation"), Chart::NoModel },
		{ QT_TR_NOOP("Default ice calculation"), Chart::MwuTInternal },
		{ QT_TR_NOOP("Given mwu(T) function"), Chart::MwuTSpline } });
}


void KorMaterialEditWidget::applySelection(QComboBox * selector, KorMaterialChartTableWidget * editor,
	KorMaterialChartTableWidget::MaterialFunctionType type)
{
	const int entry = selector->findData(static_cast<int>(type));
	// A type without an entry, such as InvalidType, leaves both the selector and the editor as
	// they were.
	if (entry < 0)
		return;
	selector->setCurrentIndex(entry);
	// the slot runs only when the entry changed; the editor shows the type in any case
	onSelectorChanged(selector, editor, entry);
}


// Common path of the selector slots and of applySelection(). The editor decides: if it accepts the
// type the selector stays as it is, otherwise the selector goes back to what the editor reports.
void KorMaterialEditWidget::onSelectorChanged(QComboBox * selector, KorMaterialChartTableWidget * editor, int index) {
	// Qt reports index -1 when a combo box has no current entry, and then there is no item data to
	// read.
	if (index < 0)
		return;
	const Chart::MaterialFunctionType type = static_cast<Chart::MaterialFunctionType>(selector->itemData(index).toInt());
	if (editor->setFunction(&m_material, type))
		return;
	// Going back to the former entry would emit currentIndexChanged again and re-enter this method
	// through the slot, hence the blocker. If the editor's type has no entry, findData() gives -1
	// and the selector shows no selection.
	const QSignalBlocker blocker(selector);
	selector->setCurrentIndex(selector->findData(static_cast<int>(editor->functionType())));
}


void KorMaterialEditWidget::selectThermalTransportModel() {
	Chart::MaterialFunctionType type = Chart::NoModel;
	try {
		PORA::ThermalTransport & thermal = m_material.m_thermalTransport[0];
		// The model type is read only after the preparation has succeeded. A ZEK::Exception skips
		// the switch and the section is shown as NoModel; exceptions of other types are passed on
		// to the caller.
		thermal.prepareCalculation(m_material, 0);
		switch (thermal.m_modelType) {
			case PORA::ThermalTransport::MT_THETAL:		type = Chart::LambdaThetal; break;
			case PORA::ThermalTransport::MT_T:			type = Chart::LambdaT; break;
			// both functions: the entry that comes first in the selector
			case PORA::ThermalTransport::MT_THETAL_T:	type = Chart::LambdaThetal; break;
			case PORA::ThermalTransport::MT_STANDARD:	type = Chart::LambdaThetalLinear; break;
			// Any other model type selects NoModel, unlike in the moisture storage and air
			// sections, where it becomes InvalidType.
			default:									type = Chart::NoModel; break;
		}
	}
	catch (ZEK::Exception &) {
		type = Chart::NoModel;
	}
	applySelection(m_ui->comboBoxThermalTransportType, m_ui->widgetThermalTransport, type);
}


void KorMaterialEditWidget::selectMoistureStorageModel() {
	Chart::MaterialFunctionType type = Chart::NoModel;
	try {
		PORA::MoistureStorage & storage = m_material.m_moistureStorage;
		storage.prepareCalculation(m_material, true);
		switch (storage.m_functionType) {
			case PORA::MoistureStorage::MRC:				type = Chart::ThetalPc; break;
			case PORA::MoistureStorage::SORPTION_ISOTHERM:	type = Chart::ThetalRH; break;
			case PORA::MoistureStorage::NONE:				type = Chart::NoModel; break;
			// InvalidType is not among the entries of this selector, so applySelection() returns
			// early instead of presenting an unknown function type as "No moisture storage".
			default:										type = Chart::InvalidType; break;
		}
	}
	catch (ZEK::Exception &) {
		type = Chart::NoModel;
	}
	applySelection(m_ui->comboBoxMoistureStorageType, m_ui->widgetMoistureStorage, type);
}


void KorMaterialEditWidget::selectAirTransportModel() {
	Chart::MaterialFunctionType type = Chart::NoModel;
	try {
		PORA::AirTransport & air = m_material.m_airTransport[0];
		// Same order as for thermal transport: prepare element 0, then read its model type, with
		// NoModel as the result of a ZEK::Exception.
		air.prepareCalculation(m_material, 0);
		switch (air.m_modelType) {
			case PORA::AirTransport::MT_SPLINE:		type = Chart::KgThetal; break;
			case PORA::AirTransport::MT_STANDARD:	type = Chart::KgThetalLinear; break;
			case PORA::AirTransport::MT_NONE:		type = Chart::NoModel; break;
			default:								type = Chart::InvalidType; break;
		}
	}
	catch (ZEK::Exception &) {
		type = Chart::NoModel;
	}
	applySelection(m_ui->comboBoxAirTransportType, m_ui->widgetAirTransport, type);
}


void KorMaterialEditWidget::selectIceModel() {
	Chart::MaterialFunctionType type = Chart::NoModel;
	try {
		m_material.m_moistureStorage.prepareCalculation(m_material, true);
		// The choice depends on the mwu(T) spline alone: empty gives the default calculation,
		// filled gives the given function. NoModel is reached here only through an exception.
		type = m_material.m_moistureStorage.m_functions[PORA::MoistureStorage::F_mwu_T].empty()
			? Chart::MwuTInternal : Chart::MwuTSpline;
	}
	catch (ZEK::Exception &) {
		type = Chart::NoModel;
	}
	applySelection(m_ui->comboBoxIceCalculationType, m_ui->widgetIceCalculation, type);
}


// This slot and the five below follow Qt's on_<object>_<signal> naming, by which
// connectSlotsByName() finds them. Renaming a combo box in the form without its slot breaks that
// connection.
void KorMaterialEditWidget::on_comboBoxThermalTransportType_currentIndexChanged(int index) {
	onSelectorChanged(m_ui->comboBoxThermalTransportType, m_ui->widgetThermalTransport, index);
}


void KorMaterialEditWidget::on_comboBoxMoistureStorageType_currentIndexChanged(int index) {
	onSelectorChanged(m_ui->comboBoxMoistureStorageType, m_ui->widgetMoistureStorage, index);
}


void KorMaterialEditWidget::on_comboBoxVaporTransportType_currentIndexChanged(int index) {
	onSelectorChanged(m_ui->comboBoxVaporTransportType, m_ui->widgetVaporTransport, index);
}


void KorMaterialEditWidget::on_comboBoxLiquidTransportType_currentIndexChanged(int index) {
	onSelectorChanged(m_ui->comboBoxLiquidTransportType, m_ui->widgetLiquidTransport, index);
}


void KorMaterialEditWidget::on_comboBoxAirTransportType_currentIndexChanged(int index) {
	onSelectorChanged(m_ui->comboBoxAirTransportType, m_ui->widgetAirTransport, index);
}


void KorMaterialEditWidget::on_comboBoxIceCalculationType_currentIndexChanged(int index) {
	onSelectorChanged(m_ui->comboBoxIceCalculationType, m_ui->widgetIceCalculation, index);
}


// toggled is emitted in both directions, so this one slot both hides the editor with NoModel and
// brings it back with the U(T) function. Qt does not emit it when the button already has the
// requested state.
void KorMaterialEditWidget::on_radioButtonThermalStorageNoModel_toggled(bool checked) {
	m_ui->widgetThermalStorage->setVisible(!checked);
	m_ui->widgetThermalStorage->setFunction(&m_material, checked ? Chart::NoModel : Chart::UT);
}
