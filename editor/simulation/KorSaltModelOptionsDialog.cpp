/*
 * Edits the salt database reference and the species of the salt model settings in a form. The
 * species line, names separated by blanks, is the shared state: reading the database ticks the
 * rows whose names it holds, and a tick in either table rebuilds it from both tables. edit() fills
 * the form, runs it and copies reference and line back on acceptance. Table signals are blocked
 * while rows are built, since the rebuild would otherwise run on half-filled tables.
 */
#include "KorSaltModelOptionsDialog.h"
#include "ui_KorSaltModelOptionsDialog.h"

#include <exception>

#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>

#include <Panelo/Dialogs.h>

#include <HALITE/SaltLibrary.h>
#include <HALITE/Species.h>

#include "KorModelDatabaseReference.h"

namespace {

/*! The species names of the text (separated by blanks). */
QStringList speciesList(const QString & speciesIDs) {
	// Skipping empty parts ignores doubled blanks and gives an empty list for an empty text.
	return speciesIDs.split(' ', Qt::SkipEmptyParts);
}

/*! A checkable item of a species, checked when its name is listed. */
QTableWidgetItem * speciesItem(const QString & name, const QStringList & selected) {
	QTableWidgetItem * item = new QTableWidgetItem(name);
	// Not editable, because the cell text is the species name that goes back into the species line
	// and into the library lookup.
	item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
	item->setCheckState(selected.contains(name) ? Qt::Checked : Qt::Unchecked);
	return item;
}

} // namespace


KorSaltModelOptionsDialog::KorSaltModelOptionsDialog(QWidget * parent) :
	QDialog(parent),
	m_ui(new Ui::KorSaltModelOptionsDialog),
	m_saltLibrary(new HALITE::SaltLibrary)
{
	m_ui->setupUi(this);
	m_reference.reset(new KorModelDatabaseReference({ this, m_ui->databaseFilePath, m_ui->labelFileNameReference,
		m_ui->radioButtonRelativeFilePathProjectDir, m_ui->radioButtonRelativeFilePathInstallDir,
		m_ui->radioButtonAbsoluteFilePath }, tr("Salt data bases (*.sdb);;All files (*.*)"), "DB_salt"));
	// A label detects rich text by default; a file name or a reader's error message that looks
	// like markup would then not be shown literally.
	m_ui->labelFileNameReference->setTextFormat(Qt::PlainText);
	m_ui->labelInfo->setTextFormat(Qt::PlainText);

	const int rowHeight = QFontMetrics(font()).lineSpacing() + 3;
	for (QTableWidget * table : { m_ui->tableWidgetDissolvedSpecies, m_ui->tableWidgetCrystallineSpecies }) {
		table->verticalHeader()->setVisible(false);
		table->verticalHeader()->setDefaultSectionSize(rowHeight);
		table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
	}
	m_ui->tableWidgetDissolvedSpecies->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
	m_ui->tableWidgetDissolvedSpecies->horizontalHeader()->setMinimumSectionSize(50);

	// setupUi() connects these slots by name to one widget each; the other two radio buttons and
	// the crystalline table share them and need connections of their own.
	connect(m_ui->radioButtonRelativeFilePathInstallDir, &QRadioButton::toggled,
		this, &KorSaltModelOptionsDialog::on_radioButtonRelativeFilePathProjectDir_toggled);
	connect(m_ui->radioButtonAbsoluteFilePath, &QRadioButton::toggled,
		this, &KorSaltModelOptionsDialog::on_radioButtonRelativeFilePathProjectDir_toggled);
	connect(m_ui->tableWidgetCrystallineSpecies, &QTableWidget::itemChanged,
		this, &KorSaltModelOptionsDialog::on_tableWidgetDissolvedSpecies_itemChanged);
}


KorSaltModelOptionsDialog::~KorSaltModelOptionsDialog() {
	// Frees the struct of pointers; the widgets are the dialog's children and go later, after
	// m_reference, which was given some of them.
	delete m_ui;
}


int KorSaltModelOptionsDialog::edit(KORVINA::ModelSettingsSalt & settings) {
	m_reference->show(settings.m_saltDatabase);
	const QString speciesIDs = QString::fromStdString(settings.m_saltSpeciesIDs);
	m_ui->lineEditSpeciesIDs->setText(speciesIDs);
	// Takes the ticks from the species line, so the line has to be filled before this call.
	on_pushButtonUpdateSpeciesTables_clicked();
	m_ui->lineEditSpeciesIDs->setText(speciesIDs);

	const int result = Panelo::Dialogs::exec(*this);
	if (result == QDialog::Accepted) {
		settings.m_saltDatabase = m_reference->reference();
		// The line is stored, not the ticks: names the database does not hold stay in it until a
		// tick rebuilds it from the tables.
		settings.m_saltSpeciesIDs = m_ui->lineEditSpeciesIDs->text().trimmed().toStdString();
	}
	return result;
}


void KorSaltModelOptionsDialog::on_pushButtonUpdateSpeciesTables_clicked() {
	// Emptied before the checks below, so a wrong path or a read error leaves no rows of the
	// database read before.
	for (QTableWidget * table : { m_ui->tableWidgetDissolvedSpecies, m_ui->tableWidgetCrystallineSpecies }) {
		table->blockSignals(true);
		table->setRowCount(0);
		table->blockSignals(false);
	}
	const QString fileName = m_ui->databaseFilePath->filename();
	const QFileInfo file(fileName);
	if (fileName.isEmpty() || !file.exists() || file.isDir()) {
		showError(tr("Invalid file path or data base file not accessible."));
		return;
	}
	std::string errmsg;
	bool ok = false;
	// A reader that throws a standard exception ends in the same message as one that returns
	// false, since ok is still false then.
	try {
		ok = m_saltLibrary->readDatabase(fileName.toStdString(), errmsg);
	}
	catch (std::exception & ex) {
		errmsg = ex.what();
	}
	if (!ok) {
		showError(tr("Error reading data base. Original error message:\n%1").arg(QString::fromStdString(errmsg)));
		return;
	}

	int ions = 0;
	int solutions = 0;
	int salts = 0;
	const QStringList selected = speciesList(m_ui->lineEditSpeciesIDs->text());
	QTableWidget * table = m_ui->tableWidgetDissolvedSpecies;
	table->blockSignals(true);
	for (const HALITE::Species & species : m_saltLibrary->m_species) {
		if (species.m_type == HALITE::Species::SALT)
			++salts;
		if (species.m_type != HALITE::Species::ION && species.m_type != HALITE::Species::SOLUTION)
			continue;
		const bool ion = species.m_type == HALITE::Species::ION;
		if (ion)
			++ions;
		else
			++solutions;
		const int row = table->rowCount();
		table->setRowCount(row + 1);
		table->setItem(row, 0, speciesItem(QString::fromStdString(species.m_name), selected));
		QTableWidgetItem * type = new QTableWidgetItem(ion ? tr("Ion") : tr("Solution"));
		type->setFlags(Qt::ItemIsEnabled);
		table->setItem(row, 1, type);
	}
	table->blockSignals(false);

	// Takes back the dark red of an earlier showError().
	m_ui->labelInfo->setPalette(QPalette());
	m_ui->labelInfo->setText(tr("Salt database contains %1 ions, %2 solutions, and %3 salts.")
		.arg(ions).arg(solutions).arg(salts));
	updateCrystallineSpeciesTable();
}


void KorSaltModelOptionsDialog::on_radioButtonRelativeFilePathProjectDir_toggled(bool) {
	m_reference->updateReferenceLabel();
}


void KorSaltModelOptionsDialog::on_databaseFilePath_editingFinished() {
	m_reference->updateReferenceLabel();
	// The message or counts shown belong to the former path; the tables keep their rows until the
	// next update.
	m_ui->labelInfo->clear();
}


// Runs for both tables and rebuilds the whole line, whichever item changed: A and B ticked among
// the dissolved species and C among the salts give "A B C".
void KorSaltModelOptionsDialog::on_tableWidgetDissolvedSpecies_itemChanged(QTableWidgetItem *) {
	QString speciesIDs;
	int ions = 0;
	int solutions = 0;
	const QTableWidget * dissolved = m_ui->tableWidgetDissolvedSpecies;
	for (int row = 0; row < dissolved->rowCount(); ++row) {
		const QTableWidgetItem * item = dissolved->item(row, 0);
		if (item == nullptr || item->checkState() != Qt::Checked)
			continue;
		speciesIDs += item->text() + " ";
		// The type is looked up by name in the library, as the type column holds translated text.
		// An unknown name stays in the line but is not counted.
		const int index = m_saltLibrary->speciesIndex(item->text().trimmed().toStdString());
		if (index < 0)
			continue;
		if (m_saltLibrary->m_species[static_cast<std::size_t>(index)].m_type == HALITE::Species::ION)
			++ions;
		else if (m_saltLibrary->m_species[static_cast<std::size_t>(index)].m_type == HALITE::Species::SOLUTION)
			++solutions;
	}
	const QTableWidget * crystalline = m_ui->tableWidgetCrystallineSpecies;
	for (int row = 0; row < crystalline->rowCount(); ++row) {
		const QTableWidgetItem * item = crystalline->item(row, 0);
		if (item != nullptr && item->checkState() == Qt::Checked)
			speciesIDs += item->text() + " ";
	}
	m_ui->lineEditSpeciesIDs->setText(speciesIDs.trimmed());

	// Ticked salts do not count here. One ion with one solution gives the first message, two
	// solutions the second, two ions none.
	if (ions > 0 && solutions > 0)
		showError(tr("You can either select ions or a single solution for the single-salt model, but not both."));
	else if (solutions > 1)
		showError(tr("You can only select a single salt solution when using the single-salt model."));
	else
		m_ui->labelInfo->clear();
}


void KorSaltModelOptionsDialog::on_pushButtonImportDataFile_clicked() {
	if (m_reference->importDatabase())
		m_ui->labelInfo->clear();
}


void KorSaltModelOptionsDialog::on_pushButtonEditTexteditor_clicked() {
	m_reference->editInTextEditor();
}


void KorSaltModelOptionsDialog::showError(const QString & text) {
	QPalette palette = m_ui->labelInfo->palette();
	palette.setColor(QPalette::WindowText, QColor("#800000"));
	m_ui->labelInfo->setPalette(palette);
	m_ui->labelInfo->setText(text);
}


// Appends its rows, so the caller must have emptied the table before.
void KorSaltModelOptionsDialog::updateCrystallineSpeciesTable() {
	const QStringList selected = speciesList(m_ui->lineEditSpeciesIDs->text());
	QTableWidget * table = m_ui->tableWidgetCrystallineSpecies;
	table->blockSignals(true);
	for (const HALITE::Species & species : m_saltLibrary->m_species) {
		if (species.m_type != HALITE::Species::SALT)
			continue;
		const int row = table->rowCount();
		table->setRowCount(row + 1);
		table->setItem(row, 0, speciesItem(QString::fromStdString(species.m_name), selected));
	}
	table->blockSignals(false);
}
