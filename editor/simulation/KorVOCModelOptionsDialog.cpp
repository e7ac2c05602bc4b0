/*
 * Lets the user choose a VOC database, one species from it and a parameter set for the project's
 * materials. edit() copies the settings into working members, fills the species table and writes
 * the members back only when the dialog is accepted. A change of the current species sets m_vocId
 * and rebuilds the mapping table; a changed mapping cell is first collected into
 * m_materialMapping, then the table is rebuilt from it. Both tables are filled with their signals
 * blocked, because those signals drive the same slots.
 */
#include "KorVOCModelOptionsDialog.h"
#include "ui_KorVOCModelOptionsDialog.h"

#include <algorithm>
#include <set>

#include <QFileInfo>
#include <QHeaderView>

#include <EMIX/PollutantModule.h>
#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>
#include <ZEK/Exception.h>

#include "KorBoldFaceItemDelegate.h"
#include "KorGuiUtils.h"
#include "KorModelDatabaseReference.h"
#include "KorProjectHandler.h"
#include "KorVOCMaterialMappingDelegate.h"

namespace {

/*! Temperature in K at which the diffusion coefficient in air is shown. */
const double REFERENCE_TEMPERATURE = 296.15;
/*! The stored value of a mapping cell (empty: VOC-tight). */
const int MAPPING_VALUE_ROLE = Qt::UserRole;

QTableWidgetItem * readOnlyItem(const QString & text, Qt::ItemFlags flags, bool rightAligned = false) {
	QTableWidgetItem * item = new QTableWidgetItem(text);
	item->setFlags(flags);
	if (rightAligned)
		item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
	return item;
}

// Six significant digits in the default locale: 0.0000123456789 becomes 1.23457e-05 where the
// decimal sign is a point.
QString number(double value) {
	return QString("%L1").arg(value, 0, 'g', 6);
}

} // namespace


KorVOCModelOptionsDialog::KorVOCModelOptionsDialog(QWidget * parent) :
	QDialog(parent),
	m_ui(new Ui::KorVOCModelOptionsDialog),
	m_pollutantModule(new EMIX::PollutantModule)
{
	// Must come first: it creates the widgets used below and connects the on_<object>_<signal>
	// slots by name.
	m_ui->setupUi(this);
	m_reference.reset(new KorModelDatabaseReference({ this, m_ui->databaseFilePath, m_ui->labelFileNameReference,
		m_ui->radioButtonRelativeFilePathProjectDir, m_ui->radioButtonRelativeFilePathInstallDir,
		m_ui->radioButtonAbsoluteFilePath }, tr("VOC/Pollutant data bases (*.vdb);;All files (*.*)"), "DB_Pollutants"));
	// File names and exception messages may contain characters such as '<', which a label would
	// otherwise be free to interpret as rich text.
	m_ui->labelFileNameReference->setTextFormat(Qt::PlainText);
	m_ui->labelInfo->setTextFormat(Qt::PlainText);

	m_boldFaceDelegate = new KorBoldFaceItemDelegate(this);
	// The delegate keeps the bare pointer. Reading another database refills this same module
	// object, so the pointer stays valid.
	m_mappingDelegate = new KorVOCMaterialMappingDelegate(this, m_pollutantModule.get());
	m_ui->tableWidgetVOCSpecies->setItemDelegate(m_boldFaceDelegate);
	m_ui->tableWidgetMaterialMapping->setItemDelegate(m_mappingDelegate);

	QHeaderView * speciesHeader = m_ui->tableWidgetVOCSpecies->horizontalHeader();
	speciesHeader->setMinimumSectionSize(50);
	speciesHeader->setSectionResizeMode(0, QHeaderView::Interactive);
	speciesHeader->setSectionResizeMode(1, QHeaderView::Interactive);
	for (int column = 2; column < 6; ++column)
		speciesHeader->setSectionResizeMode(column, QHeaderView::ResizeToContents);
	// the resizable sections start no narrower than their titles
	for (int column = 0; column < 2 && column < speciesHeader->count(); ++column)
		speciesHeader->resizeSection(column, std::max(speciesHeader->sectionSize(column), speciesHeader->sectionSizeHint(column)));
	m_ui->tableWidgetVOCSpecies->verticalHeader()->setVisible(false);
	m_ui->tableWidgetMaterialMapping->verticalHeader()->setVisible(false);
	// every title readable: the sections are as wide as their titles (or contents), the last takes the rest
	m_ui->tableWidgetMaterialMapping->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
	m_ui->tableWidgetMaterialMapping->horizontalHeader()->setStretchLastSection(true);

	// Connected by hand because the slot's name does not follow the automatic pattern.
	connect(m_ui->tableWidgetMaterialMapping, &QTableWidget::cellChanged, this, &KorVOCModelOptionsDialog::onTableCellChanged);
	// The project directory button is connected by its slot's name; the other two buttons share
	// that slot and need explicit connections.
	connect(m_ui->radioButtonRelativeFilePathInstallDir, &QRadioButton::toggled,
		this, &KorVOCModelOptionsDialog::on_radioButtonRelativeFilePathProjectDir_toggled);
	connect(m_ui->radioButtonAbsoluteFilePath, &QRadioButton::toggled,
		this, &KorVOCModelOptionsDialog::on_radioButtonRelativeFilePathProjectDir_toggled);

	KorGuiUtils::setTableRowHeight(m_ui->tableWidgetVOCSpecies, false);
	KorGuiUtils::setTableRowHeight(m_ui->tableWidgetMaterialMapping, false);
	// The limit includes the header: with a default section size of 20 pixels the table gets at
	// most 80, so fewer than four materials show before it scrolls.
	m_ui->tableWidgetMaterialMapping->setMaximumHeight(
		4 * m_ui->tableWidgetMaterialMapping->verticalHeader()->defaultSectionSize());
}


KorVOCModelOptionsDialog::~KorVOCModelOptionsDialog() {
	// Frees only the form structure; the widgets are children of the dialog and go with it.
	delete m_ui;
}


int KorVOCModelOptionsDialog::edit(KORVINA::ModelSettingsVOC & settings) {
	m_reference->show(settings.m_vocDatabase);
	// The ID and the mapping must be set before the species table is filled: filling looks for
	// m_vocId, and selecting that row builds the mapping table from m_materialMapping.
	m_vocId = QString::fromStdString(settings.m_vocID);
	m_boldFaceDelegate->m_boldText = m_vocId;
	m_materialMapping = settings.m_materialMapping;
	on_pushButtonUpdateSpeciesTables_clicked();

	const int result = Panelo::Dialogs::exec(*this);
	if (result == QDialog::Accepted) {
		settings.m_vocDatabase = m_reference->reference();
		settings.m_vocID = m_vocId.toStdString();
		// Merges the rows shown into the working mapping before it is copied; entries for names
		// without a row are kept.
		collectMaterialMapping();
		settings.m_materialMapping = m_materialMapping;
	}
	return result;
}


// Also called by edit() for the first fill. When the database cannot be read, it returns early
// with m_vocId and m_materialMapping untouched, so accepting the dialog then still keeps the
// stored VOC.
void KorVOCModelOptionsDialog::on_pushButtonUpdateSpeciesTables_clicked() {
	QTableWidget * table = m_ui->tableWidgetVOCSpecies;
	// Blocked so that removing the rows cannot reach the slot that writes m_vocId.
	table->blockSignals(true);
	table->setRowCount(0);
	table->blockSignals(false);
	m_boldFaceDelegate->m_boldText.clear();
	m_mappingDelegate->m_vocId.clear();

	QPalette red = m_ui->labelMatMappingInfo->palette();
	red.setColor(QPalette::WindowText, QColor("#800000"));
	m_ui->labelMatMappingInfo->setPalette(red);
	m_ui->labelMatMappingInfo->setText(tr("Please select a VOC in the species table to update the mapping table!"));

	const QString fileName = m_ui->databaseFilePath->filename();
	const QFileInfo file(fileName);
	if (fileName.isEmpty() || !file.exists() || file.isDir()) {
		showError(tr("Invalid file path or data base file not accessible."));
		return;
	}
	try {
		m_pollutantModule->readDatabase(ZEK::Path(fileName.toStdString()));
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
		showError(tr("Error reading data base. Original error message:\n%1").arg(QString::fromStdString(ex.what())));
		return;
	}

	// An item pointer, not a row number: switching sorting back on may move the rows, but the item
	// stays the same.
	QTableWidgetItem * remembered = nullptr;
	const Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
	table->blockSignals(true);
	const bool sorting = table->isSortingEnabled();
	// With sorting active, setting an ID could move its row at once and the remaining columns
	// would land in another one.
	table->setSortingEnabled(false);	// rows are filled in place
	table->setRowCount(static_cast<int>(m_pollutantModule->m_vocData.size()));
	for (std::size_t i = 0; i < m_pollutantModule->m_vocData.size(); ++i) {
		const EMIX::VocData & voc = m_pollutantModule->m_vocData[i];
		const int row = static_cast<int>(i);
		QTableWidgetItem * idItem = readOnlyItem(QString::fromStdString(voc.m_id), flags);
		// The index into m_vocData travels with the item, since the row number no longer matches
		// it after sorting; updateMaterialMappingTable() reads it back.
		idItem->setData(Qt::UserRole, row);
		table->setItem(row, 0, idItem);
		table->setItem(row, 1, readOnlyItem(QString::fromStdString(voc.m_description), flags));
		table->setItem(row, 2, readOnlyItem(QString::fromStdString(voc.m_formula), flags));
		table->setItem(row, 3, readOnlyItem(QString("%L1").arg(voc.m_molarMass, 0, 'f', 4), flags, true));
		table->setItem(row, 4, readOnlyItem(QString("%L1").arg(voc.m_liquidDensity, 0, 'g', 4), flags, true));
		// A molar mass of 0.1 is shown as 83.1. A zero gives the text for infinity, as this is a
		// floating point division.
		table->setItem(row, 5, readOnlyItem(QString("%L1").arg(8.314472 / voc.m_molarMass, 0, 'f', 1), flags, true));
		if (idItem->text() == m_vocId)
			remembered = idItem;
	}
	table->setSortingEnabled(sorting);
	table->blockSignals(false);
	// A tenth more than the contents need, rounded down: 55 pixels become 60.
	for (int column = 0; column < 2; ++column) {
		table->resizeColumnToContents(column);
		table->setColumnWidth(column, static_cast<int>(table->columnWidth(column) * 1.1));
	}

	// A material has an entry for each VOC it is mapped for, so distinct IDs are counted: two
	// materials with three VOCs each are six entries but count as 2.
	std::set<std::string> materials;
	for (const EMIX::VocMatData & entry : m_pollutantModule->m_vocMatData)
		materials.insert(entry.m_materialId);
	// The default palette takes back the dark red of an earlier showError().
	m_ui->labelInfo->setPalette(QPalette());
	m_ui->labelInfo->setText(tr("Database contains %1 VOCs and %2 materials.")
		.arg(m_pollutantModule->m_vocData.size()).arg(materials.size()));

	// Has to follow the unblocking above: the signal sent here selects the VOC and fills the
	// mapping table. If the stored ID is not in the database nothing is selected, and m_vocId
	// keeps it.
	if (remembered != nullptr)
		table->setCurrentItem(remembered);
}


// The argument is ignored because toggled comes from the button switched off as well as from the
// one switched on.
void KorVOCModelOptionsDialog::on_radioButtonRelativeFilePathProjectDir_toggled(bool) {
	m_reference->updateReferenceLabel();
}


// The database is not read here: the tables keep their contents until the update button is
// clicked, while the info text about the previous file is removed.
void KorVOCModelOptionsDialog::on_databaseFilePath_editingFinished() {
	m_reference->updateReferenceLabel();
	m_ui->labelInfo->clear();
}


void KorVOCModelOptionsDialog::on_pushButtonImportDataFile_clicked() {
	if (m_reference->importDatabase())
		m_ui->labelInfo->clear();
}


void KorVOCModelOptionsDialog::on_pushButtonEditTexteditor_clicked() {
	m_reference->editInTextEditor();
}


void KorVOCModelOptionsDialog::on_tableWidgetVOCSpecies_currentItemChanged(QTableWidgetItem * current,
	QTableWidgetItem * /*previous*/)
{
	// No current item, for instance in an emptied table, does not mean that the choice is
	// withdrawn, so m_vocId stays.
	if (current == nullptr)
		return;
	// Any column may have been clicked; the ID is in the first.
	const QTableWidgetItem * idItem = m_ui->tableWidgetVOCSpecies->item(current->row(), 0);
	if (idItem == nullptr)
		return;
	m_vocId = idItem->text();
	m_boldFaceDelegate->m_boldText = m_vocId;
	m_mappingDelegate->m_vocId = m_vocId;
	// The bold text is no model data, so the view would not know that the formerly bold row needs
	// repainting.
	m_ui->tableWidgetVOCSpecies->viewport()->update();
	updateMaterialMappingTable();
}


// The order matters: the rebuild reads m_materialMapping and would discard a choice not collected
// yet.
void KorVOCModelOptionsDialog::onTableCellChanged() {
	collectMaterialMapping();
	updateMaterialMappingTable();
}


void KorVOCModelOptionsDialog::showError(const QString & text) {
	QPalette palette = m_ui->labelInfo->palette();
	palette.setColor(QPalette::WindowText, QColor("#800000"));
	m_ui->labelInfo->setPalette(palette);
	m_ui->labelInfo->setText(text);
}


void KorVOCModelOptionsDialog::collectMaterialMapping() {
	// only the rows shown change the mapping: while the database cannot be read (or lacks the
	// chosen VOC) the table is empty and the stored mapping stays as it is
	const QTableWidget * table = m_ui->tableWidgetMaterialMapping;
	for (int row = 0; row < table->rowCount(); ++row) {
		const QTableWidgetItem * name = table->item(row, 0);
		const QTableWidgetItem * mapping = table->item(row, 1);
		if (name == nullptr || mapping == nullptr)
			continue;
		// Choosing air for a material "Brick" stores "Air" under "Brick", whatever the translated
		// label says; choosing VOC-tight gives an empty value and removes the key.
		const QString value = mapping->data(MAPPING_VALUE_ROLE).toString();
		if (value.isEmpty())	// VOC-tight materials have no entry
			m_materialMapping.erase(name->text().toStdString());
		else
			m_materialMapping[name->text().toStdString()] = value.toStdString();
	}
}


void KorVOCModelOptionsDialog::updateMaterialMappingTable() {
	const QTableWidgetItem * current = m_ui->tableWidgetVOCSpecies->currentItem();
	if (current == nullptr)
		return;
	const QTableWidgetItem * idItem = m_ui->tableWidgetVOCSpecies->item(current->row(), 0);
	if (idItem == nullptr)
		return;
	// Checked against the size below, because the index was stored when the table was filled and
	// the module's list may have changed since.
	const std::size_t vocIndex = idItem->data(Qt::UserRole).toUInt();
	if (vocIndex >= m_pollutantModule->m_vocData.size())
		return;
	const EMIX::VocData & voc = m_pollutantModule->m_vocData[vocIndex];

	QTableWidget * table = m_ui->tableWidgetMaterialMapping;
	// setItem() emits cellChanged, which would collect a half-filled table and start this rebuild
	// again from within.
	table->blockSignals(true);
	table->setRowCount(0);
	const std::vector<KORVINA::MaterialReference> & materials = KorProjectHandler::instance()->project().m_materials.m_materials;
	const QString unknown("???");
	const QString none("---");
	for (const KORVINA::MaterialReference & material : materials) {
		const int row = table->rowCount();
		table->setRowCount(row + 1);
		const QString name = QString::fromStdString(material.m_displayName);
		table->setItem(row, 0, readOnlyItem(name, Qt::ItemIsEnabled));

		const auto it = m_materialMapping.find(material.m_displayName);
		const QString value = it == m_materialMapping.end() ? QString() : QString::fromStdString(it->second);
		QString label = value;
		QString km = unknown;
		QString dm = unknown;
		if (value.isEmpty()) {
			label = KorVOCMaterialMappingDelegate::vocTightLabel();
			km = none;
			dm = none;
		}
		else if (value == "Air") {
			label = KorVOCMaterialMappingDelegate::airLabel();
			km = none;
			dm = number(voc.Dair(REFERENCE_TEMPERATURE));
		}
		else {
			for (const EMIX::VocMatData & entry : m_pollutantModule->m_vocMatData) {
				if (entry.m_vocId != voc.m_id || QString::fromStdString(entry.m_materialId) != value)
					continue;
				km = number(entry.m_partitionCoefficient);
				if (entry.m_DM != EMIX::UNSET_VALUE)
					dm = number(entry.m_DM);
				break;
			}
		}
		// The only editable column, so the mapping delegate opens its combo box nowhere else.
		QTableWidgetItem * mappingItem = readOnlyItem(label,
			Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
		mappingItem->setData(MAPPING_VALUE_ROLE, value);
		table->setItem(row, 1, mappingItem);
		table->setItem(row, 2, readOnlyItem(km, Qt::ItemIsEnabled));
		table->setItem(row, 3, readOnlyItem(dm, Qt::ItemIsEnabled));
	}
	table->resizeColumnsToContents();
	table->blockSignals(false);
	m_ui->labelMatMappingInfo->setPalette(QPalette());
	m_ui->labelMatMappingInfo->setText(tr("Select a material parameter set in second column to match the material "
		"referenced in the project!"));
}
