/*
 * Keeps the list of material references chosen for a new project and shows it as a table with a
 * status text per row. Table row i shows entry i of m_materialReferences, and the leading entries
 * belong to the import seed rows in the same order, so a row index serves both vectors. Materials
 * come in by signal while the database dialog runs; m_replaceIndex, set before it opens, decides
 * whether a pick replaces a seed row or is appended. Whether a reference can be used is decided by
 * comparing its file name with a placeholder path built from the database entries.
 */
#include "KorNewProjectWPMaterials.h"
#include "ui_KorNewProjectWPMaterials.h"

#include <algorithm>

#include <QColor>
#include <QDir>
#include <QHeaderView>
#include <QPixmap>
#include <QTableWidgetItem>

#include <Panelo/Dialogs.h>
#include <ZEK/Path.h>

#include "KorAppInterface.h"
#include "KorGuiUtils.h"
#include "KorMaterialDBEntry.h"
#include "KorMaterialDBWidget.h"
#include "KorSettings.h"

namespace {

/*! Status background of a seed row whose material cannot be used. */
const QColor UNUSABLE_COLOR(255, 230, 230);
/*! Status background of a seed row whose material can be used. */
const QColor USABLE_COLOR(230, 255, 230);

/*! The settings' database lists; empty lists without settings. */
const std::vector<KorMaterialDBEntry> & databaseList(int directoryType) {
	// Static because the function returns a reference, which must outlive the call.
	static const std::vector<KorMaterialDBEntry> none;
	const KorSettings * settings = KorSettings::instance();
	if (settings == nullptr)
		return none;
	// A directory type other than MaterialDatabase selects the user list. The result refers to the
	// settings' own vector, so it is valid just as long as that list is left unchanged.
	return directoryType == KorSettings::MaterialDatabase ? settings->m_dbMaterials : settings->m_userDbMaterials;
}

/*! Kinds of the source id of a seed material. */
enum SourceIdKind {
	SIK_NoId,
	SIK_NotFound,
	SIK_NotHygrothermal,
	SIK_Hygrothermal
};

// Looks through the standard and then the user database. A hygrothermal hit ends the search, while
// another hit is just remembered, because the same id may turn up again: id 12, not hygrothermal
// in the standard list but valid in the user list, gives SIK_Hygrothermal.
SourceIdKind sourceIdKind(int id) {
	if (id == 0)
		return SIK_NoId;
	bool found = false;
	for (int dirType : { KorSettings::MaterialDatabase, KorSettings::UserMaterialDatabase }) {
		for (const KorMaterialDBEntry & entry : databaseList(dirType)) {
			if (entry.material().m_ID != id)
				continue;
			if (entry.m_hygrothermalValid)
				return SIK_Hygrothermal;
			found = true;
		}
	}
	return found ? SIK_NotHygrothermal : SIK_NotFound;
}

} // namespace


KorNewProjectWPMaterials::KorNewProjectWPMaterials(QWidget * parent) :
	QWizardPage(parent),
	m_ui(new Ui::KorNewProjectWPMaterials)
{
	// Besides creating the widgets, setupUi() connects the on_<object>_<signal> slots by name.
	// Renaming a widget or such a slot silently cuts that connection.
	m_ui->setupUi(this);
	setPixmap(QWizard::WatermarkPixmap,
			  QPixmap(":/gfx/Korvina_Logo_headline/Korvina_Logo_headline_background_128x600_rotated.png"));
	setTitle(tr("Material setup"));
	setSubTitle(tr("Please add all the materials you want to use in this project. If a material is not in "
				   "the database add a similar one and change the properties later."));

	QTableWidget * table = m_ui->tableWidgetMaterials;
	// The column numbers are fixed here for the whole class: 0 colour, 1 name, 2 status.
	// updateTable() and the double-click slot rely on them.
	table->setColumnCount(3);
	table->setHorizontalHeaderLabels(QStringList() << tr("Color") << tr("Material") << tr("Status"));
	table->horizontalHeader()->setVisible(false);
	table->verticalHeader()->setVisible(false);
	table->setCornerButtonEnabled(false);
	table->horizontalHeader()->setHighlightSections(false);
	table->verticalHeader()->setHighlightSections(false);
	table->setColumnWidth(0, 18);
	table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
	table->horizontalHeader()->setStretchLastSection(true);
	KorGuiUtils::setTableRowHeight(table, false);

	m_ui->pushButtonRemoveMaterial->setToolTip(tr("Removes the selected material. Materials of the imported "
		"construction can only be replaced."));
	m_ui->labelExplanation->setText(
		tr("One can add all materials necessary for the current project. ")
		+ tr("If a material is not included in the database add a similar material and change it later. ")
		+ tr("If a material was added by mistake, it can also be removed later."));
}


KorNewProjectWPMaterials::~KorNewProjectWPMaterials() {
	delete m_ui;
}


// Checks the seed rows against the databases; rows appended behind them are not tested. Without a
// seed the loop does not run and a single material completes the page.
bool KorNewProjectWPMaterials::isComplete() const {
	for (unsigned int i = 0; i < m_seedRows.size(); ++i) {
		if (i >= m_materialReferences.size() || !isUsableMaterial(m_materialReferences[i]))
			return false;
	}
	return !m_materialReferences.empty();
}


// Discards the present list, added materials included. Both vectors grow in step, which gives a
// seed row and its reference the same index. The proposed name is stored apart because the
// reference may be replaced later, and statusText() and materialNameMap() still need the original
// name.
void KorNewProjectWPMaterials::setFromSeed(const std::vector<KorWizardSeedMaterial> & seedMaterials) {
	m_materialReferences.clear();
	m_seedRows.clear();
	for (const KorWizardSeedMaterial & seed : seedMaterials) {
		m_seedRows.push_back(SeedRow{ seed, seed.m_reference.m_displayName });
		m_materialReferences.push_back(seed.m_reference);
	}
	updateTable();
	emit completeChanged();
}


void KorNewProjectWPMaterials::storeMaterials(std::vector<KORVINA::MaterialReference> & materials) const {
	// Given the page's own list, clear() below would wipe the source before it is read.
	if (&materials == &m_materialReferences)
		return;
	// seed rows replaced by the same material appear once: the layers refer to materials by name
	materials.clear();
	for (const KORVINA::MaterialReference & m : m_materialReferences) {
		// The first entry of a name wins, with its colour and file, and the order of the rows is
		// kept.
		const bool known = std::any_of(materials.begin(), materials.end(),
			[&m](const KORVINA::MaterialReference & other) { return other.m_displayName == m.m_displayName; });
		if (!known)
			materials.push_back(m);
	}
}


// Lets layers that use a proposed name find the chosen material: a row proposed as "Brick A" and
// replaced by "Brick B" gives "Brick A" -> "Brick B", an untouched row maps to itself. Appended
// rows have no entry, and of two equal proposed names the later row wins.
std::map<std::string, std::string> KorNewProjectWPMaterials::materialNameMap() const {
	std::map<std::string, std::string> nameMap;
	const std::size_t n = std::min(m_seedRows.size(), m_materialReferences.size());
	for (std::size_t i = 0; i < n; ++i)
		nameMap[m_seedRows[i].m_proposedName] = m_materialReferences[i].m_displayName;
	return nameMap;
}


void KorNewProjectWPMaterials::materialAdded(const KORVINA::MaterialReference & materialRef) {
	if (m_replaceIndex >= 0 && m_replaceIndex < static_cast<int>(m_materialReferences.size())) {
		// only the first material picked in one run replaces the row, every further one is added
		const int row = m_replaceIndex;
		// No check for duplicates here: several seed rows may take the same material, and
		// storeMaterials() merges them by name.
		m_materialReferences[static_cast<std::size_t>(row)] = materialRef;
		m_ui->labelStatus->clear();
		updateTable();
		m_ui->tableWidgetMaterials->selectRow(row);
		emit completeChanged();
		m_replaceIndex = -1;
		return;
	}
	// the solver refuses two materials of one name: a material in the list is not added again
	const int existing = rowOfMaterial(materialRef);
	if (existing >= 0) {
		m_ui->labelStatus->setText(tr("Material '%1' is already in the list and was not added again.")
			.arg(QString::fromStdString(materialRef.m_displayName)));
		m_ui->tableWidgetMaterials->selectRow(existing);
		return;
	}
	m_ui->labelStatus->clear();
	// The row count before the insertion is the index of the new row: with 3 rows the material
	// lands in row 3. The row exists in the table after updateTable(), so it is selected after
	// that call.
	const int row = m_ui->tableWidgetMaterials->rowCount();
	m_materialReferences.push_back(materialRef);
	updateTable();
	m_ui->tableWidgetMaterials->selectRow(row);
	emit completeChanged();
}


void KorNewProjectWPMaterials::removeMaterial(int row) {
	if (!isRemovableRow(row))
		return;
	// Copied before the erase, since the status text below still needs the name.
	const QString name = QString::fromStdString(m_materialReferences[static_cast<std::size_t>(row)].m_displayName);
	m_materialReferences.erase(m_materialReferences.begin() + row);
	updateTable();
	const int rows = static_cast<int>(m_materialReferences.size());
	// Selects the row that moved up into the gap, or the new last row: removing row 4 of 5 selects
	// min(4, 3) = 3.
	if (rows > 0)
		m_ui->tableWidgetMaterials->selectRow(std::min(row, rows - 1));
	// Called directly so that the button is also right when the current cell keeps its index and
	// the table sends no change signal.
	updateRemoveButton();
	m_ui->labelStatus->setText(tr("Material '%1' was removed.").arg(name));
	emit completeChanged();
}


void KorNewProjectWPMaterials::on_pushButtonRemoveMaterial_clicked() {
	// Without a current cell this passes -1, which removeMaterial() ignores.
	removeMaterial(m_ui->tableWidgetMaterials->currentRow());
}


void KorNewProjectWPMaterials::on_tableWidgetMaterials_currentCellChanged(int, int, int, int) {
	updateRemoveButton();
}


bool KorNewProjectWPMaterials::isRemovableRow(int row) const {
	// the rows of an import seed stand for the source materials and can only be replaced
	return row >= static_cast<int>(m_seedRows.size()) && row < static_cast<int>(m_materialReferences.size());
}


void KorNewProjectWPMaterials::updateRemoveButton() {
	m_ui->pushButtonRemoveMaterial->setEnabled(isRemovableRow(m_ui->tableWidgetMaterials->currentRow()));
}


int KorNewProjectWPMaterials::rowOfMaterial(const KORVINA::MaterialReference & materialRef) const {
	for (std::size_t i = 0; i < m_materialReferences.size(); ++i) {
		const KORVINA::MaterialReference & m = m_materialReferences[i];
		// Empty file names are left out, otherwise two references without a file would count as
		// the same material.
		const bool sameFile = !materialRef.m_filename.str().empty() && m.m_filename.str() == materialRef.m_filename.str();
		if (m.m_displayName == materialRef.m_displayName || sameFile)
			return static_cast<int>(i);
	}
	return -1;
}


void KorNewProjectWPMaterials::on_pushButtonOpenMaterialDB_clicked() {
	KorAppInterface * app = KorAppInterface::instance();
	if (app == nullptr || !app->waitForMaterialDBThread())
		return;
	// The current row decides the purpose of the dialog: on a seed row the first pick replaces it,
	// on another row or none (-1) picks are appended.
	openMaterialDB(m_ui->tableWidgetMaterials->currentRow());
}


// A double click in the colour column edits the colour, one in another column opens the database
// for that row.
void KorNewProjectWPMaterials::on_tableWidgetMaterials_cellDoubleClicked(int row, int column) {
	if (row < 0 || row >= static_cast<int>(m_materialReferences.size()))
		return;
	if (column != 0) {
		openMaterialDB(row);
		return;
	}
	QTableWidgetItem * item = m_ui->tableWidgetMaterials->item(row, 0);
	if (item == nullptr)
		return;
	KORVINA::MaterialReference & materialRef = m_materialReferences[static_cast<std::size_t>(row)];
	const QColor color = Panelo::Dialogs::getColor(QColor::fromRgba(materialRef.m_color.toARGB()), this,
												   tr("Select material color"), QColorDialog::ColorDialogOptions());
	if (!color.isValid())
		return;
	// Updating this one cell is enough; usability does not depend on the colour, so neither a
	// table rebuild nor completeChanged() is needed.
	item->setBackground(color);
	materialRef.m_color = ZEK::Color::fromARGB(color.rgba());
}


void KorNewProjectWPMaterials::openMaterialDB(int row) {
	KorAppInterface * app = KorAppInterface::instance();
	KorMaterialDBWidget * dbWidget = app != nullptr ? qobject_cast<KorMaterialDBWidget *>(app->materialDBWidget()) : nullptr;
	if (dbWidget == nullptr)
		return;
	if (row >= 0 && row < static_cast<int>(m_seedRows.size())) {
		m_replaceIndex = row;
		const KorWizardSeedMaterial & seed = m_seedRows[static_cast<std::size_t>(row)].m_seed;
		KorMaterialDBWidget::SearchPreset preset;
		preset.m_name = seed.m_name;
		preset.m_density = seed.m_rho;
		preset.m_lambda = seed.m_lambda;
		preset.m_mew = seed.m_mu;
		// the seed holds moisture contents in kg/m3, the search takes m3/m3
		preset.m_theta80 = seed.m_w_80 / 1000;
		// Converted like the 80 % value above: 250 kg/m3 becomes 0.25 m3/m3.
		preset.m_thetaEff = seed.m_w_sat / 1000;
		preset.m_aw = seed.m_m_Aw;
		dbWidget->presetSearch(preset, true);
	}
	else {
		m_replaceIndex = -1;
		dbWidget->resetFilters();
	}
	// Connected just for this run, because the dialog widget belongs to the application and
	// outlives the call. A connection left in place would deliver a pick twice after the next
	// opening.
	const QMetaObject::Connection connection =
		connect(dbWidget, &KorMaterialDBWidget::materialAddedFromDB, this, &KorNewProjectWPMaterials::materialAdded);
	Panelo::Dialogs::exec(*dbWidget);
	disconnect(connection);
	// Also needed when the dialog closes without a pick; otherwise a later call of the public slot
	// materialAdded() would overwrite the seed row.
	m_replaceIndex = -1;
}


// Rebuilds the rows from the list. setItem() hands the new item to the table, which deletes the
// one it replaces, so item pointers must not be kept across this call.
void KorNewProjectWPMaterials::updateTable() {
	QTableWidget * table = m_ui->tableWidgetMaterials;
	table->setRowCount(static_cast<int>(m_materialReferences.size()));
	for (unsigned int i = 0; i < m_materialReferences.size(); ++i) {
		const KORVINA::MaterialReference & materialRef = m_materialReferences[i];
		const int row = static_cast<int>(i);

		QTableWidgetItem * colorItem = new QTableWidgetItem;
		// Not selectable, so the selection highlight does not cover the colour; enabled, so that
		// the cell still reacts to a double click.
		colorItem->setFlags(Qt::ItemIsEnabled);
		colorItem->setBackground(QColor::fromRgba(materialRef.m_color.toARGB()));
		table->setItem(row, 0, colorItem);

		QTableWidgetItem * nameItem = new QTableWidgetItem(QString::fromStdString(materialRef.m_displayName));
		nameItem->setToolTip(QString::fromStdString(materialRef.m_filename.str()));
		// Leaving out Qt::ItemIsEditable keeps a double click from starting a text edit instead of
		// opening the database.
		nameItem->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
		table->setItem(row, 1, nameItem);

		QTableWidgetItem * statusItem = new QTableWidgetItem(statusText(i));
		statusItem->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
		if (i < m_seedRows.size())
			statusItem->setBackground(isUsableMaterial(materialRef) ? USABLE_COLOR : UNUSABLE_COLOR);
		table->setItem(row, 2, statusItem);
	}
}


QString KorNewProjectWPMaterials::statusText(unsigned int row) const {
	const bool haveReference = row < m_materialReferences.size();
	const bool usable = haveReference && isUsableMaterial(m_materialReferences[row]);
	if (row >= m_seedRows.size())
		return usable ? tr("Additional material") : tr("Invalid selection");

	const SeedRow & seedRow = m_seedRows[row];
	const SourceIdKind kind = sourceIdKind(static_cast<int>(seedRow.m_seed.m_sourceId));
	if (usable) {
		const bool changed = m_materialReferences[row].m_displayName != seedRow.m_proposedName;
		// "Matched by id" needs both the proposed name unchanged and a hygrothermal entry for the
		// source id. A usable proposal without such an id gets the text below.
		if (!changed && kind == SIK_Hygrothermal)
			return tr("Matched by id");
		return tr("Replacement selected");
	}
	switch (kind) {
		case SIK_NoId:				return tr("No source material id");
		case SIK_NotFound:			return tr("Id not found in material database");
		case SIK_NotHygrothermal:	return tr("Id found, but material is not hygrothermal");
		// The id is fine but the reference itself is not usable, so the general request after the
		// switch applies.
		case SIK_Hygrothermal:		break;
	}
	return tr("Select hygrothermal material");
}


// Searches the user database just when the standard one has no entry for the file, then lets the
// flag of the entry found decide.
bool KorNewProjectWPMaterials::isUsableMaterial(const KORVINA::MaterialReference & materialRef) const {
	const KorMaterialDBEntry * entry =
		findDatabaseEntry(databaseList(KorSettings::MaterialDatabase), KorSettings::MaterialDatabase, materialRef);
	if (entry == nullptr)
		entry = findDatabaseEntry(databaseList(KorSettings::UserMaterialDatabase), KorSettings::UserMaterialDatabase, materialRef);
	return entry != nullptr && entry->m_hygrothermalValid;
}


const KorMaterialDBEntry * KorNewProjectWPMaterials::findDatabaseEntry(const std::vector<KorMaterialDBEntry> & entries,
																		int directoryType,
																		const KORVINA::MaterialReference & materialRef)
{
	const std::string path = materialRef.m_filename.str();
	// databasePlaceholderPath() returns an empty string on failure, so an empty path would match
	// such an entry.
	if (path.empty())
		return nullptr;
	for (const KorMaterialDBEntry & entry : entries)
		if (databasePlaceholderPath(entry, directoryType) == path)
			return &entry;
	return nullptr;
}


// Builds the text by which a project refers to a database file. With the base /db/mat, the file
// /db/mat/a/b becomes the placeholder followed by /a/b, while /db/x gives ../x and thus an empty
// result.
std::string KorNewProjectWPMaterials::databasePlaceholderPath(const KorMaterialDBEntry & entry, int directoryType) {
	try {
		const KorSettings * settings = KorSettings::instance();
		if (settings == nullptr)
			return std::string();
		const QString baseDir = settings->directory(directoryType);
		if (baseDir.isEmpty())
			return std::string();
		const ZEK::Path base(QDir(baseDir).absolutePath().toStdString());
		const ZEK::Path file = entry.material().m_filename;
		std::string errmsg;
		if (!file.isValid() || !file.canCreateRelativePath(base, errmsg))
			return std::string();
		const ZEK::Path relative = file.relativePath(base);
		const std::string relText = relative.str();
		// a file outside the database directory has no placeholder path
		if (relText.empty() || relText == ".." || relText.compare(0, 3, "../") == 0 || relText[0] == '/')
			return std::string();
		const ZEK::Path placeholder(std::string("${") + KorSettings::PLACEHOLDER_NAMES[directoryType] + "}");
		return (placeholder / relative).str();
	}
	catch (...) {
		// An entry whose path cannot be handled just matches nothing, and no exception leaves
		// through isComplete() or a Qt slot.
		return std::string();
	}
}
