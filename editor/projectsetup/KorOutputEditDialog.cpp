#include "KorOutputEditDialog.h"
#include "ui_KorOutputEditDialog.h"

#include <algorithm>

#include <QAction>
#include <QCompleter>
#include <QPushButton>
#include <QSignalBlocker>

#include <KORVINA/FileNameCheck.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/OutputFile.h>
#include <KORVINA/OutputGrid.h>
#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>
#include <Panelo/ParameterEdit.h>
#include <ZEK/Exception.h>
#include <ZEK/QuantityManager.h>
#include <ZEK/UnitList.h>

#include "KeywordListQt.h"
#include "KorGuiUtils.h"
#include "KorIDName.h"
#include "KorOutputQuantitySelectionDialog.h"
#include "KorProjectHandler.h"
#include "KorScheduleEditDialog.h"
#include "KorSettings.h"
#include "KorUndoAddListItem.h"
#include "KorUndoModifyOutputGrid.h"
#include "KorWebPage.h"
#include "UniqueName.h"

QString KorOutputEditDialog::m_placeholderText;

namespace {

/*! True when the unit has an integral over space alone (or over time alone). */
bool hasIntegral(const ZEK::Unit & unit, bool space, bool time) {
	try {
		ZEK::UnitList::instance().integralQuantity(unit, space, time);
		return true;
	}
	catch (std::exception &) {
		return false;
	}
}

/*! Item data of a stored unit that the quantity with the chosen space and time types does not
	have: it is shown as stored, and OK asks for a listed one. */
const int UNFIT_UNIT = -1;

/*! Role of the flag on a stored space or time type that the quantity does not offer: it is
	shown as stored, and OK asks for a listed one. */
const int UNOFFERED_TYPE = Qt::UserRole + 1;

/*! Selects the type item with the value; a stored value of the enumeration that the box does not
	list is added, flagged as not offered, instead of showing the first item. */
void selectStoredType(QComboBox * combo, const char * enumeration, int value) {
	if (combo->count() > 0 && combo->findData(value) == -1 && value >= 0 && value < 5) {
		combo->addItem(QString("%1 [%2]").arg(KeywordListQt::description(enumeration, value),
			QString::fromUtf8(KORVINA::KeywordList::Keyword(enumeration, value))), value);
		combo->setItemData(combo->count() - 1, true, UNOFFERED_TYPE);
	}
	const int index = combo->findData(value);
	combo->setCurrentIndex(index == -1 ? 0 : index);
}

/*! True when the box shows a stored type the quantity does not offer. */
bool unofferedTypeShown(const QComboBox * combo) {
	return combo->currentIndex() != -1 && combo->currentData(UNOFFERED_TYPE).toBool();
}

/*! Data of the current item as integer; 0 for an empty box. */
int currentData(const QComboBox * combo) {
	return combo->currentIndex() == -1 ? 0 : combo->currentData().toInt();
}

/*! Fills a type box with the five keywords of the enumeration; without the integral item
	when withIntegral is false. */
void fillTypeBox(QComboBox * combo, const char * enumeration, bool withIntegral) {
	combo->clear();
	for (int i = 0; i < 5; ++i)
		combo->addItem(QString("%1 [%2]").arg(KeywordListQt::description(enumeration, i),
			QString::fromUtf8(KORVINA::KeywordList::Keyword(enumeration, i))), i);
	if (!withIntegral)
		combo->removeItem(2);
}

KORVINA::Project & project() {
	return KorProjectHandler::instance()->project();
}

} // namespace


KorOutputEditDialog::KorOutputEditDialog(QWidget * parent) :
	QDialog(parent),
	m_ui(new Ui::KorOutputEditDialog)
{
	m_ui->setupUi(this);
	m_placeholderText = tr("<select or create new...>");
	// grid names differ by case: leaving the field must not turn "hourly" into the grid "Hourly"
	// (the box takes the item its completer matches as the current one)
	if (m_ui->comboBoxGrid->completer() != nullptr)
		m_ui->comboBoxGrid->completer()->setCaseSensitivity(Qt::CaseSensitive);
	// a unit the user picks is the user's: switching a type away and back brings it back with its
	// units; picking the unit the edited output showed, which comes back anyway, or clicking the
	// unit shown (only looking at the box) is no pick and leaves an earlier pick as it was
	connect(m_ui->comboBoxUnit, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int) {
		m_unitIndexChanged = true;
	});
	connect(m_ui->comboBoxUnit, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
		if (!m_unitIndexChanged)
			return;
		m_unitIndexChanged = false;
		const int data = m_ui->comboBoxUnit->itemData(index).toInt();
		const bool storedComesBack = m_index >= 0 && static_cast<unsigned int>(data) == m_storedUnitId;
		m_chosenUnitId = data == UNFIT_UNIT || data <= 0 || storedComesBack ? 0u : static_cast<unsigned int>(data);
	});
	updateOutputsHelp(m_ui->buttonBox->button(QDialogButtonBox::Help));
}


KorOutputEditDialog::~KorOutputEditDialog() {
	delete m_ui;
}


bool KorOutputEditDialog::edit(KORVINA::OutputFile & output, int index) {
	m_output = &output;
	m_storedUnitId = 0;
	m_chosenUnitId = 0;
	m_unitIndexChanged = false;
	m_shownSpaceType = m_shownTimeType = -1;
	m_filledForQuantity.clear();
	m_index = index;
	// only a new output, with neither quantity nor types, starts with the temperature; a stored one
	// without quantity shows none, and OK asks for one (the solver refuses an output without it)
	const bool newOutput = index < 0 && output.m_quantity.empty()
		&& output.m_spaceType == KORVINA::OutputFile::NUM_OST && output.m_timeType == KORVINA::OutputFile::NUM_OTT;
	m_storedQuantity = newOutput ? QString() : QString::fromStdString(output.m_quantity).trimmed();
	m_ui->lineEditFilename->setText(QString::fromStdString(output.m_name));
	updateGridComboBox(QString::fromStdString(output.m_gridName));
	// a stored grid name that names no grid is shown as stored (OK refuses it by its name), not
	// replaced by the placeholder
	if (m_ui->comboBoxGrid->currentIndex() == 0 && !output.m_gridName.empty())
		m_ui->comboBoxGrid->setEditText(QString::fromStdString(output.m_gridName));
	{
		const QSignalBlocker block(m_ui->lineEditQuantity);
		m_ui->lineEditQuantity->setText(newOutput ? QString("Temperature") : QString::fromStdString(output.m_quantity));
	}
	on_lineEditQuantity_editingFinished();
	showStoredTypes();
	on_comboBoxTimeType_currentIndexChanged(m_ui->comboBoxTimeType->currentIndex());

	const ZEK::Quantity * q = findQuantity(m_ui->lineEditQuantity->text().trimmed().toStdString());
	if (q != nullptr) {
		unsigned int unitId = q->m_defaultUnit.id();
		if (!output.m_unit.empty()) {
			try {
				unitId = ZEK::Unit(output.m_unit).id();
			}
			catch (std::exception &) {
				unitId = 0;
			}
		}
		m_storedUnitId = unitId;
		showStoredUnit();
	}
	m_shownSpaceType = currentData(m_ui->comboBoxSpaceType);
	m_shownTimeType = currentData(m_ui->comboBoxTimeType);

	// a stored output without unit shows the quantity's default unit; left as it is, none is added
	const QString shownUnit = output.m_unit.empty() ? m_ui->comboBoxUnit->currentText() : QString();
	const std::string shownQuantity = m_ui->lineEditQuantity->text().trimmed().toStdString();
	const int shownSpaceType = currentData(m_ui->comboBoxSpaceType);
	const int shownTimeType = currentData(m_ui->comboBoxTimeType);

	const bool accepted = Panelo::Dialogs::exec(*this) == QDialog::Accepted;
	m_output = nullptr;
	m_storedUnitId = 0;
	m_storedQuantity.clear();
	if (!accepted)
		return false;
	const bool unitUntouched = !newOutput && output.m_unit.empty() && m_ui->comboBoxUnit->currentText() == shownUnit
		&& m_ui->lineEditQuantity->text().trimmed().toStdString() == shownQuantity
		&& currentData(m_ui->comboBoxSpaceType) == shownSpaceType && currentData(m_ui->comboBoxTimeType) == shownTimeType;
	// a name left as it was stays as stored, blanks around it included (the project reader keeps them)
	if (m_ui->lineEditFilename->text() != QString::fromStdString(output.m_name))
		output.m_name = KorIDName::fromTyped(m_ui->lineEditFilename->text()).toStdString();
	output.m_quantity = m_ui->lineEditQuantity->text().trimmed().toStdString();
	output.m_spaceType = static_cast<KORVINA::OutputFile::space_type_t>(currentData(m_ui->comboBoxSpaceType));
	output.m_timeType = static_cast<KORVINA::OutputFile::time_type_t>(currentData(m_ui->comboBoxTimeType));
	// the name of the grid that accept() found (the project reader reads grid names trimmed)
	output.m_gridName = KorGuiUtils::trimmedAsRead(m_ui->comboBoxGrid->currentText()).toStdString();
	if (!unitUntouched)
		output.m_unit = m_ui->comboBoxUnit->currentText().toStdString();
	return true;
}


bool KorOutputEditDialog::atStoredQuantity() const {
	return m_output != nullptr && !m_storedQuantity.isNull() && m_ui->lineEditQuantity->text().trimmed() == m_storedQuantity;
}


bool KorOutputEditDialog::atStoredTypes() const {
	return atStoredQuantity() && currentData(m_ui->comboBoxSpaceType) == m_shownSpaceType
		&& currentData(m_ui->comboBoxTimeType) == m_shownTimeType;
}


void KorOutputEditDialog::showStoredTypes() {
	const QSignalBlocker blockSpace(m_ui->comboBoxSpaceType);
	const QSignalBlocker blockTime(m_ui->comboBoxTimeType);
	// a stored type the quantity does not offer is shown as stored, not replaced by the first one
	selectStoredType(m_ui->comboBoxSpaceType, "OutputFile::space_type_t", m_output->m_spaceType);
	selectStoredType(m_ui->comboBoxTimeType, "OutputFile::time_type_t", m_output->m_timeType);
}


void KorOutputEditDialog::showStoredUnit() {
	QComboBox * unitBox = m_ui->comboBoxUnit;
	const QSignalBlocker block(unitBox);
	// the unfit unit of an output edited before is no item of this one
	for (int i = unitBox->count() - 1; i >= 0; --i)
		if (unitBox->itemData(i).toInt() == UNFIT_UNIT)
			unitBox->removeItem(i);
	selectItemByData(unitBox, static_cast<int>(m_storedUnitId));
	// a known unit that does not fit is shown as stored, not replaced by the first listed one
	if (!m_output->m_unit.empty() && m_storedUnitId != 0 && unitBox->findData(static_cast<int>(m_storedUnitId)) == -1) {
		unitBox->addItem(QString::fromStdString(m_output->m_unit), UNFIT_UNIT);
		unitBox->setCurrentIndex(unitBox->count() - 1);
	}
}


void KorOutputEditDialog::selectItemByData(QComboBox * combo, int value) {
	for (int i = 0; i < combo->count(); ++i) {
		if (combo->itemData(i).toInt() == value) {
			combo->setCurrentIndex(i);
			return;
		}
	}
	combo->setCurrentIndex(0);
}


void KorOutputEditDialog::updateGridComboBox(const QString & gridName) {
	QComboBox * combo = m_ui->comboBoxGrid;
	const QSignalBlocker block(combo);
	combo->clear();
	combo->addItem(m_placeholderText);
	for (const KORVINA::OutputGrid & grid : project().m_outputs.m_grids)
		combo->addItem(QString::fromStdString(grid.m_name));
	const int index = combo->findText(gridName, Qt::MatchExactly | Qt::MatchCaseSensitive);
	combo->setCurrentIndex(index == -1 ? 0 : index);
	updateGridButtonText(combo->currentText());
}


void KorOutputEditDialog::updateGridButtonText(const QString & gridText) {
	m_ui->pushButtonCreateGrid->setText(KorGuiUtils::trimmedAsRead(gridText) == m_placeholderText ? tr("Create new...") : tr("Edit..."));
}


void KorOutputEditDialog::on_comboBoxGrid_editTextChanged(const QString & text) {
	updateGridButtonText(text);
}


void KorOutputEditDialog::on_lineEditQuantity_editingFinished() {
	const QString quantity = m_ui->lineEditQuantity->text().trimmed();
	// a field left as it was changes nothing (a stored type or unit stays shown as stored)
	if (!m_filledForQuantity.isNull() && quantity == m_filledForQuantity)
		return;
	m_filledForQuantity = quantity;
	const ZEK::Quantity * q = findQuantity(quantity.toStdString());
	if (q == nullptr) {
		// nothing can be chosen until a listed quantity is: no unit of an earlier quantity stays
		m_quantityUnit = ZEK::Unit();
		m_rememberedUnit = ZEK::Unit();
		for (QComboBox * combo : { m_ui->comboBoxSpaceType, m_ui->comboBoxTimeType, m_ui->comboBoxUnit }) {
			const QSignalBlocker block(combo);
			combo->clear();
		}
		return;
	}
	m_quantityUnit = q->m_defaultUnit;
	const bool spaceIntegral = hasIntegral(m_quantityUnit, true, false);
	const bool timeIntegral = hasIntegral(m_quantityUnit, false, true);

	const QSignalBlocker blockSpace(m_ui->comboBoxSpaceType);
	const QSignalBlocker blockTime(m_ui->comboBoxTimeType);
	const int spaceType = currentData(m_ui->comboBoxSpaceType);
	const int timeType = currentData(m_ui->comboBoxTimeType);
	fillTypeBox(m_ui->comboBoxSpaceType, "OutputFile::space_type_t", spaceIntegral);
	fillTypeBox(m_ui->comboBoxTimeType, "OutputFile::time_type_t", timeIntegral);
	selectItemByData(m_ui->comboBoxSpaceType, spaceType);
	selectItemByData(m_ui->comboBoxTimeType, timeType);
	// back at the quantity of the output being edited: its types, and with them its unit, again
	if (atStoredQuantity())
		showStoredTypes();
	on_comboBoxTimeType_currentIndexChanged(m_ui->comboBoxTimeType->currentIndex());
}


void KorOutputEditDialog::on_comboBoxSpaceType_currentIndexChanged(int) {
	on_comboBoxTimeType_currentIndexChanged(m_ui->comboBoxTimeType->currentIndex());
}


void KorOutputEditDialog::on_comboBoxTimeType_currentIndexChanged(int) {
	QComboBox * unitBox = m_ui->comboBoxUnit;
	const QSignalBlocker block(unitBox);
	const bool spaceIntegral = currentData(m_ui->comboBoxSpaceType) == KORVINA::OutputFile::OST_INTEGRAL;
	const bool timeIntegral = currentData(m_ui->comboBoxTimeType) == KORVINA::OutputFile::OTT_INTEGRAL;
	ZEK::Unit unit;
	try {
		unit = ZEK::UnitList::instance().integralQuantity(m_quantityUnit, spaceIntegral, timeIntegral);
	}
	catch (std::exception &) {
		unitBox->clear();
		m_rememberedUnit = ZEK::Unit();
		return;
	}
	if (unit.baseId() != m_rememberedUnit.baseId()) {
		unitBox->clear();
		Panelo::populateUnitComboBox(unitBox, unit);
		unitBox->setCurrentIndex(0);
		m_rememberedUnit = unit;
		m_unitIndexChanged = false;
		// back at the units of the output being edited: the unit it showed first (a new output and
		// a copy start from the first unit of a box filled anew)
		if (m_output != nullptr && m_index >= 0 && m_storedUnitId != 0 && !atStoredTypes()
			&& ZEK::Unit(m_storedUnitId).baseId() == unit.baseId())
			selectItemByData(unitBox, static_cast<int>(m_storedUnitId));
	}
	// the unit the user picked, where its units are offered again (also on a new output, a copy, or
	// an output whose stored quantity or unit is unknown); else, back at the quantity and types of
	// the output being edited (by whichever box came back last), the unit it showed, fitting or not
	if (m_chosenUnitId != 0 && unitBox->findData(static_cast<int>(m_chosenUnitId)) != -1)
		selectItemByData(unitBox, static_cast<int>(m_chosenUnitId));
	else if (m_index >= 0 && m_storedUnitId != 0 && atStoredTypes())
		showStoredUnit();
}


void KorOutputEditDialog::on_pushButtonCreateGrid_clicked() {
	if (m_scheduleEditDialog == nullptr)
		m_scheduleEditDialog = new KorScheduleEditDialog(this);
	const QString text = KorGuiUtils::trimmedAsRead(m_ui->comboBoxGrid->currentText());
	const std::vector<KORVINA::OutputGrid> & grids = project().m_outputs.m_grids;
	const bool placeholder = text == m_placeholderText;
	int index = -1;
	if (!placeholder) {
		const std::string name = text.toStdString();
		for (std::size_t i = 0; i < grids.size() && index == -1; ++i)
			if (grids[i].m_name == name)
				index = static_cast<int>(i);
	}
	if (index == -1) {
		KORVINA::OutputGrid grid;
		grid.m_name = placeholder ? KORVINA::uniqueName(tr("New output grid").toStdString(), grids.data(),
			grids.data() + grids.size()) : text.toStdString();
		if (!m_scheduleEditDialog->editOutputGrid(grid, -1))
			return;
		const QString name = QString::fromStdString(grid.m_name);
		KorUndoCommandBase::push(new KorUndoAddListItem(tr("Created output grid '%1'").arg(name), grid));
		updateGridComboBox(name);
	}
	else {
		KORVINA::OutputGrid grid = grids[static_cast<std::size_t>(index)];
		if (!m_scheduleEditDialog->editOutputGrid(grid, index))
			return;
		KorUndoModifyOutputGrid::createUndoAction(static_cast<unsigned int>(index), grid);
		updateGridComboBox(QString::fromStdString(grid.m_name));
	}
}


void KorOutputEditDialog::on_toolButtonBrowseQuantity_clicked() {
	if (m_quantityPicker == nullptr)
		m_quantityPicker = new KorOutputQuantitySelectionDialog(this);
	m_quantityPicker->setQuantity(m_ui->lineEditQuantity->text().trimmed());
	if (Panelo::Dialogs::exec(*m_quantityPicker) != QDialog::Accepted)
		return;
	const QString quantity = m_quantityPicker->selectedQuantity();
	// nothing picked: keep the quantity
	if (quantity.isEmpty())
		return;
	m_ui->lineEditQuantity->setText(quantity);
	on_lineEditQuantity_editingFinished();
}


namespace {

/*! Enables the help entry of the output definitions when its page has an address. */
template <typename T>
void updateHelpEntry(T * entry) {
	const bool set = KorWebPage::hasAddress(KorSettings::URLHelper_Outputs);
	entry->setEnabled(set);
	entry->setToolTip(set ? KorSettings::instance()->url(KorSettings::URLHelper_Outputs)
		: KorWebPage::noAddressText(KorSettings::URLHelper_Outputs));
}

} // namespace


void KorOutputEditDialog::updateOutputsHelp(QAction * action) {
	updateHelpEntry(action);
}


void KorOutputEditDialog::updateOutputsHelp(QAbstractButton * button) {
	updateHelpEntry(button);
}


void KorOutputEditDialog::openOutputsHelp() {
	const KorSettings * settings = KorSettings::instance();
	if (settings == nullptr)
		return;
	if (!settings->url(KorSettings::URLHelper_Outputs).isEmpty())
		KorWebPage::open(nullptr, KorSettings::URLHelper_Outputs);
}


const ZEK::Quantity * KorOutputEditDialog::findQuantity(const std::string & name) {
	const KorSettings * settings = KorSettings::instance();
	if (settings == nullptr)
		return nullptr;
	try {
		return &settings->m_quantityManager.firstQuantityWithName(name);
	}
	catch (ZEK::Exception &) {
		return nullptr;
	}
}


void KorOutputEditDialog::on_buttonBox_helpRequested() {
	openOutputsHelp();
}


void KorOutputEditDialog::accept() {
	// a name left as stored is written back as stored, blanks around it included, and is told apart
	// from the others as it is (the project reader and the solver do so); a typed one is trimmed
	const bool nameAsStored = m_output != nullptr
		&& m_ui->lineEditFilename->text() == QString::fromStdString(m_output->m_name);
	const QString name = KorIDName::fromTyped(m_ui->lineEditFilename->text());
	const QString keptName = nameAsStored ? m_ui->lineEditFilename->text() : name;
	// the name becomes the result file's name: it must be usable as one
	std::string reason;
	if (name.isEmpty()) {
		Panelo::Dialogs::critical(this, tr("Input error"), tr("Please enter a valid and unique filename!"));
		return;
	}
	if (!KORVINA::isSafeOutputFileName(name.toStdString(), &reason)) {
		Panelo::Dialogs::critical(this, tr("Input error"), tr("The ID name '%1' cannot be used as a file name: %2. "
			"Please select a different ID name!").arg(name, QString::fromStdString(reason)));
		return;
	}
	const auto taken = [this, nameAsStored, &keptName](const QString & trimmed) {
		const std::vector<KORVINA::OutputFile> & outputs = project().m_outputs.m_outputFiles;
		if (!nameAsStored)
			return KorIDName::isTaken(trimmed, outputs, m_index);
		const std::string stored = keptName.toStdString();
		for (std::size_t i = 0; i < outputs.size(); ++i)
			if (static_cast<int>(i) != m_index && outputs[i].m_name == stored)
				return true;
		return false;
	};
	if (!KorIDName::accept(this, m_ui->lineEditFilename, taken))
		return;
	// "Flux.k6o" beside "Flux" writes the same result file: the project reader refuses both
	{
		const KORVINA::Outputs & outputs = project().m_outputs;
		std::vector<std::string> names;
		for (std::size_t i = 0; i < outputs.m_outputFiles.size(); ++i)
			if (static_cast<int>(i) != m_index)
				names.push_back(outputs.m_outputFiles[i].m_name);
		names.push_back(keptName.toStdString());
		const std::string clash = KORVINA::resultFileClash(names,
			!outputs.m_binaryFormat.name.empty() && outputs.m_binaryFormat.state);
		if (!clash.empty()) {
			Panelo::Dialogs::critical(this, tr("Input error"), QString::fromStdString(clash));
			return;
		}
	}
	// the grid is the text in the field: a typed or stored name is checked as it stands, whichever
	// item was current before
	const QString gridText = KorGuiUtils::trimmedAsRead(m_ui->comboBoxGrid->currentText());
	if (gridText.isEmpty() || gridText == m_placeholderText) {
		Panelo::Dialogs::critical(this, tr("Missing input"), tr("Please select an output grid!"));
		m_ui->comboBoxGrid->setFocus();
		return;
	}
	// a typed grid name must name a grid of the project: the solver refuses an output on any other
	{
		const std::string gridName = gridText.toStdString();
		const std::vector<KORVINA::OutputGrid> & grids = project().m_outputs.m_grids;
		if (std::none_of(grids.begin(), grids.end(), [&](const KORVINA::OutputGrid & g) { return g.m_name == gridName; })) {
			Panelo::Dialogs::critical(this, tr("Input error"), tr("The output grid '%1' does not exist. "
				"Please select an output grid or create it with 'Create new...'!").arg(gridText));
			m_ui->comboBoxGrid->setFocus();
			return;
		}
	}
	// the solver refuses an output without a quantity of its list
	const QString quantity = m_ui->lineEditQuantity->text().trimmed();
	if (quantity.isEmpty()) {
		Panelo::Dialogs::critical(this, tr("Missing input"), tr("Please select a quantity with the browse button!"));
		m_ui->lineEditQuantity->setFocus();
		return;
	}
	if (findQuantity(quantity.toStdString()) == nullptr) {
		Panelo::Dialogs::critical(this, tr("Input error"),
			tr("The quantity '%1' is unknown. Please select a quantity with the browse button!").arg(quantity));
		m_ui->lineEditQuantity->setFocus();
		return;
	}
	for (QComboBox * typeBox : { m_ui->comboBoxSpaceType, m_ui->comboBoxTimeType }) {
		if (!unofferedTypeShown(typeBox))
			continue;
		const QString keyword = QString::fromUtf8(KORVINA::KeywordList::Keyword(typeBox == m_ui->comboBoxSpaceType
			? "OutputFile::space_type_t" : "OutputFile::time_type_t", currentData(typeBox)));
		Panelo::Dialogs::critical(this, tr("Input error"), (typeBox == m_ui->comboBoxSpaceType
			? tr("The space integration method '%1' is not offered for this quantity. Please choose one of the listed methods.")
			: tr("The time integration method '%1' is not offered for this quantity. Please choose one of the listed methods."))
			.arg(keyword));
		typeBox->setFocus();
		return;
	}
	if (m_ui->comboBoxUnit->currentIndex() != -1 && m_ui->comboBoxUnit->currentData().toInt() == UNFIT_UNIT) {
		Panelo::Dialogs::critical(this, tr("Input error"),
			tr("The unit '%1' does not fit the quantity with this space and time integration method. "
			   "Please choose one of the listed units.").arg(m_ui->comboBoxUnit->currentText()));
		m_ui->comboBoxUnit->setFocus();
		return;
	}
	if (m_ui->comboBoxUnit->currentIndex() == -1) {
		Panelo::Dialogs::critical(this, tr("Input error"),
			tr("This combination of space and time integration method is not valid for this quantity."));
		m_ui->comboBoxUnit->setFocus();
		return;
	}
	QDialog::accept();
}
