/*
 * Shows the project's material references as a table whose row i is entry i of the project's list,
 * and turns its actions into undo commands. The slots read the project and push a command without
 * filling rows themselves; the handler's modified signal leads to onModified, which rebuilds the
 * table. References and assignments are tied together by the display name alone, so highlighting,
 * the grey names and replacing all compare that text. Which actions are enabled depends on the
 * current row and, for assigning, also on the cells selected in the construction view.
 */
#include "KorMaterialListWidget.h"
#include "ui_KorMaterialListWidget.h"

#include <algorithm>

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <KORVINA/Assignment.h>
#include <KORVINA/Assignments.h>
#include <KORVINA/MaterialReference.h>
#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include "KorAppInterface.h"
#include "KorConstructionGraphicsView.h"
#include "KorGuiUtils.h"
#include "KorMaterialReferenceEditDialog.h"
#include "KorMaterialTableExport.h"
#include "KorProjectHandler.h"
#include "KorUndoAddMaterial.h"
#include "KorUndoAssignments.h"
#include "KorUndoModifyMaterial.h"
#include "KorUndoRemoveMaterial.h"
#include "UniqueName.h"

namespace {

/*! Grey of the names of references that no assignment uses. */
const QColor UNUSED_NAME_COLOR(128, 128, 128, 255);

/*! A name as the unique-name search expects it. */
struct NamedItem {
	std::string	m_name;
};

const KORVINA::Project & openProject() {
	return KorProjectHandler::instance()->project();
}

bool projectOpen() {
	return KorProjectHandler::instance() != nullptr && KorProjectHandler::instance()->isValid();
}

QString simplifyToolTip() {
	return KorMaterialListWidget::tr("Simplifies overlapping material assignments for 1D and 2D projects while keeping the editable grid.");
}

/*! Sets up a table of colour swatches and names (list and replace dialog look alike). */
void setupReferenceTable(QTableWidget * table) {
	table->setColumnCount(2);
	table->setColumnWidth(0, 18);
	table->horizontalHeader()->setVisible(false);
	table->verticalHeader()->setVisible(false);
	table->horizontalHeader()->setStretchLastSection(true);
	table->setSelectionMode(QAbstractItemView::SingleSelection);
	table->setSelectionBehavior(QAbstractItemView::SelectRows);
	KorGuiUtils::setTableRowHeight(table, false);
}

} // namespace


// The construction view may be null; then no selection is followed and assigning stays disabled.
// setupUi also connects the on_... slots by object name, so renaming a slot or an action cuts the
// connection without a compile error.
KorMaterialListWidget::KorMaterialListWidget(QWidget * parent, KorConstructionGraphicsView * constructionView) :
	QWidget(parent),
	m_ui(new Ui::KorMaterialListWidget),
	m_constructionView(constructionView),
	m_referenceEditDialog(nullptr)
{
	m_ui->setupUi(this);
	layout()->setContentsMargins(0, 0, 0, 0);
	m_ui->splitter->setCollapsible(0, false);

	m_ui->tableWidget->setColumnCount(2);
	m_ui->tableWidget->setColumnWidth(0, 18);

	// the toggle sits at the right end of the tool bar
	QWidget * spacer = new QWidget(m_ui->toolBar);
	spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
	m_ui->toolBar->insertWidget(m_ui->actionToggleAssignmentWindow, spacer);

	KorGuiUtils::setTableRowHeight(m_ui->tableWidget, false);
	m_ui->assignmentsWidget->setAssignmentType(KORVINA::Assignment::AT_Material);

	connect(m_ui->tableWidget, &QTableWidget::currentCellChanged,
		this, &KorMaterialListWidget::onMaterialTableCurrentCellChanged);
	if (m_constructionView != nullptr) {
		connect(m_constructionView, &KorConstructionGraphicsView::selectionChanged,
			this, &KorMaterialListWidget::onSelectionChanged);
		connect(m_constructionView, &KorConstructionGraphicsView::selectionCleared,
			this, &KorMaterialListWidget::onSelectionCleared);
	}
	// Without a handler at this moment the list is not connected and does not follow later
	// changes.
	if (KorProjectHandler::instance() != nullptr)
		connect(KorProjectHandler::instance(), &KorProjectHandler::modified, this, &KorMaterialListWidget::onModified);

	// Delete removes the current reference while the table has the focus
	m_ui->actionRemove->setShortcutContext(Qt::WidgetWithChildrenShortcut);
	m_ui->tableWidget->addAction(m_ui->actionRemove);

	m_ui->actionSimplifyAssignments->setToolTip(simplifyToolTip());

	m_referenceEditDialog = new KorMaterialReferenceEditDialog(this);

	setRowActionsEnabled(false);
	m_ui->actionAssign->setEnabled(false);
	if (projectOpen())
		onModified(KorProjectHandler::AllModified, nullptr);
}


KorMaterialListWidget::~KorMaterialListWidget() {
	// The reference dialog is a child of this widget and deleted by Qt; the form object is no
	// QObject and needs the explicit delete.
	delete m_ui;
}


// The splitter sizes are the state itself: isAssignmentWindowVisible reads them back, and the
// action only mirrors them. Its signals are blocked, so that setting the check mark does not
// report a toggle.
void KorMaterialListWidget::setAssignmentWindowVisible(bool visible) {
	setSplitterSizes(visible);
	const QSignalBlocker block(m_ui->actionToggleAssignmentWindow);
	m_ui->actionToggleAssignmentWindow->setChecked(visible);
}


bool KorMaterialListWidget::isAssignmentWindowVisible() const {
	return m_ui->splitter->sizes().value(1) != 0;
}


QString KorMaterialListWidget::uniqueIDName(const QString & proposedName,
	const std::vector<KORVINA::MaterialReference> & references)
{
	// The search takes a pointer range of items with an m_name, so the display names are copied
	// into such items. Without references the range is empty.
	std::vector<NamedItem> names;
	for (const KORVINA::MaterialReference & ref : references)
		names.push_back(NamedItem{ ref.m_displayName });
	const NamedItem * begin = names.data();
	return QString::fromStdString(KORVINA::uniqueName(proposedName.toStdString(), begin, begin + names.size()));
}


// Places two new items in a row that must exist already; the table takes ownership and deletes the
// items they replace. The swatch is not selectable and the name not editable, so a name changes
// only through the dialog. The tool tip is the path as stored, placeholders included.
void KorMaterialListWidget::fillRow(QTableWidget * table, int row, const KORVINA::MaterialReference & reference) {
	QTableWidgetItem * swatch = new QTableWidgetItem;
	// the swatch is drawn opaque
	swatch->setBackground(QColor::fromRgb(QColor::fromRgba(reference.m_color.toARGB()).rgb()));
	swatch->setFlags(Qt::ItemIsEnabled);
	table->setItem(row, 0, swatch);
	QTableWidgetItem * name = new QTableWidgetItem(QString::fromStdString(reference.m_displayName));
	name->setToolTip(QString::fromStdString(reference.m_filename.str()));
	name->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
	table->setItem(row, 1, name);
}


// The assignment table is refreshed for each kind of change while a project is open, the reference
// list only for the five kinds named below.
void KorMaterialListWidget::onModified(int modificationType, void * /*data*/) {
	// the assignment table reads the open project
	if (projectOpen())
		m_ui->assignmentsWidget->updateTable();
	switch (modificationType) {
		case KorProjectHandler::AssignmentsModified:
		case KorProjectHandler::MaterialAdded:
		case KorProjectHandler::MaterialModified:
		case KorProjectHandler::MaterialRemoved:
		case KorProjectHandler::AllModified:
			break;
		default:
			return;
	}

	QTableWidget * table = m_ui->tableWidget;
	// Read before the contents go, because lowering the row count can move the current row.
	const int currentRow = table->currentRow();
	{
		// Blocked so that the rebuild does not run the current-row slot, and with it the
		// highlighting, while rows are being filled. The row actions are therefore switched by
		// hand in both branches. The blocker ends with this scope.
		const QSignalBlocker block(table);
		table->clearContents();
		if (!projectOpen()) {
			table->setRowCount(0);
			setRowActionsEnabled(false);
			updateAssignAction();
			return;
		}
		const std::vector<KORVINA::MaterialReference> & refs = openProject().m_materials.m_materials;
		table->setRowCount(static_cast<int>(refs.size()));
		for (std::size_t i = 0; i < refs.size(); ++i)
			fillRow(table, static_cast<int>(i), refs[i]);
		// Keeps the position, not the material: with the last of five rows current (4) and one
		// removed, min(4, 3) selects row 3. With no row current before, or no reference left,
		// nothing is selected.
		if (currentRow != -1 && table->rowCount() > 0) {
			table->setCurrentCell(std::min(currentRow, table->rowCount() - 1), 1);
			setRowActionsEnabled(true);
		}
		else {
			table->setCurrentCell(-1, -1);
			setRowActionsEnabled(false);
		}
	}

	// names of references without assignment are drawn italic and grey
	const KORVINA::Project & project = openProject();
	const std::vector<KORVINA::Assignment> & assignments = project.m_assignments.m_assignments;
	for (int row = 0; row < table->rowCount(); ++row) {
		const std::string & name = project.m_materials.m_materials[static_cast<std::size_t>(row)].m_displayName;
		const bool used = std::any_of(assignments.begin(), assignments.end(), [&name](const KORVINA::Assignment & a) {
			return a.m_type == KORVINA::Assignment::AT_Material && a.m_reference == name;
		});
		QTableWidgetItem * item = table->item(row, 1);
		QFont font = item->font();
		font.setItalic(!used);
		item->setFont(font);
		item->setForeground(used ? QColor(Qt::black) : UNUSED_NAME_COLOR);
	}

	// after a removal the highlight follows the row that is now current
	if (modificationType == KorProjectHandler::MaterialRemoved && table->currentRow() != -1)
		onMaterialTableCurrentCellChanged(table->currentRow(), 1, -1, -1);
	updateAssignAction();

	const bool simplifiable = notThreeDimensional();
	m_ui->actionSimplifyAssignments->setEnabled(simplifiable);
	m_ui->actionSimplifyAssignments->setToolTip(simplifiable ? simplifyToolTip()
		: tr("Disabled for 3D projects. The material editor works on the original 1D/2D assignment grid only."));
}


void KorMaterialListWidget::onSelectionChanged(QRect) {
	updateAssignAction();
}


void KorMaterialListWidget::onSelectionCleared() {
	updateAssignAction();
}


// The database thread has to finish before its dialog opens; without the application interface, or
// when the wait reports false, nothing happens.
void KorMaterialListWidget::on_actionImportMaterial_triggered() {
	KorAppInterface * app = KorAppInterface::instance();
	if (app == nullptr || !app->waitForMaterialDBThread())
		return;
	// adding the chosen material is the database dialog's business
	QDialog * dbDialog = app->materialDBWidget();
	if (dbDialog != nullptr)
		Panelo::Dialogs::exec(*dbDialog);
}


// Called by the table's signal and, after a removal, directly by onModified. A row of -1 means no
// current cell. Otherwise the material assignments that carry the row's name are collected and
// handed over for highlighting; for an unused reference that list is empty.
void KorMaterialListWidget::onMaterialTableCurrentCellChanged(int currentRow, int, int, int) {
	if (currentRow == -1) {
		setRowActionsEnabled(false);
		updateAssignAction();
		return;
	}
	setRowActionsEnabled(true);
	const QTableWidgetItem * item = m_ui->tableWidget->item(currentRow, 1);
	if (item != nullptr && projectOpen() && KorAppInterface::instance() != nullptr) {
		const std::string name = item->text().toStdString();
		std::vector<KORVINA::Assignment> highlighted;
		for (const KORVINA::Assignment & a : openProject().m_assignments.m_assignments)
			if (a.m_type == KORVINA::Assignment::AT_Material && a.m_reference == name)
				highlighted.push_back(a);
		KorAppInterface::instance()->highlightAssignments(highlighted);
	}
	updateAssignAction();
}


void KorMaterialListWidget::on_actionAdd_triggered() {
	if (!projectOpen())
		return;
	KORVINA::MaterialReference reference;
	reference.m_displayName = uniqueIDName(tr("New material reference"), openProject().m_materials.m_materials).toStdString();
	addReference(reference);
}


void KorMaterialListWidget::on_actionRemove_triggered() {
	const unsigned int index = checkedCurrentRow("[KorMaterialListWidget::on_actionRemove_triggered]");
	KorUndoRemoveMaterial::createUndoAction(index);
}


// Edits a copy, so cancelling leaves the project as it was and accepting changes it only through
// the undo command.
void KorMaterialListWidget::on_actionEdit_triggered() {
	const unsigned int index = checkedCurrentRow("[KorMaterialListWidget::on_actionEdit_triggered]");
	KORVINA::MaterialReference reference = openProject().m_materials.m_materials[index];
	if (m_referenceEditDialog->edit(reference, static_cast<int>(index)))
		KorUndoModifyMaterial::createUndoAction(index, reference);
}


// The copy keeps colour and file path; only the name is changed, as it is the key by which
// assignments find a reference.
void KorMaterialListWidget::on_actionDuplicate_triggered() {
	const unsigned int index = checkedCurrentRow("[KorMaterialListWidget::on_actionDuplicate_triggered]");
	const std::vector<KORVINA::MaterialReference> & refs = openProject().m_materials.m_materials;
	KORVINA::MaterialReference copy = refs[index];
	copy.m_displayName = uniqueIDName(QString::fromStdString(copy.m_displayName), refs).toStdString();
	addReference(copy);
}


void KorMaterialListWidget::on_actionAssign_triggered() {
	const int row = m_ui->tableWidget->currentRow();
	if (!projectOpen() || m_constructionView == nullptr || row < 0
		|| row >= static_cast<int>(openProject().m_materials.m_materials.size())
		|| m_constructionView->selectionSides().empty())
	{
		return;
	}
	const ZEK::rectangle<unsigned int> rect = m_constructionView->selectionRect();
	const std::string name = openProject().m_materials.m_materials[static_cast<std::size_t>(row)].m_displayName;
	KORVINA::Assignment assignment;
	assignment.m_type = KORVINA::Assignment::AT_Material;
	assignment.m_reference = name;
	// Orders the corners, so the rectangle may run in either direction: left 5 and right 2 give 2
	// to 5. The third coordinate from 0 to 0 puts the assignment on the first layer.
	assignment.m_range.set(std::min(rect.left, rect.right), std::min(rect.bottom, rect.top), 0,
		std::max(rect.left, rect.right), std::max(rect.bottom, rect.top), 0);
	// later assignments cover earlier ones where they overlap
	std::vector<KORVINA::Assignment> assignments = openProject().m_assignments.m_assignments;
	assignments.push_back(assignment);
	KorUndoCommandBase::push(new KorUndoAssignments(tr("Assigning material '%1'").arg(QString::fromStdString(name)),
		assignments));
	// the rebuild after the command cleared the selection
	m_constructionView->selectCells(rect);
}


void KorMaterialListWidget::on_tableWidget_cellDoubleClicked(int, int) {
	on_actionEdit_triggered();
}


// Moves the material assignments of the current reference to another one chosen in a modal dialog.
// The index check guarantees at least one reference, so a size of 1 means that there is nothing to
// choose.
void KorMaterialListWidget::on_actionReplaceMaterial_triggered() {
	const unsigned int index = checkedCurrentRow("[KorMaterialListWidget::on_actionReplaceMaterial_triggered]");
	const std::vector<KORVINA::MaterialReference> & refs = openProject().m_materials.m_materials;
	if (refs.size() == 1) {
		Panelo::Dialogs::critical(this, tr("Select material"), tr("First import another material into the material list!"));
		return;
	}
	const std::string oldName = refs[index].m_displayName;

	QDialog dialog;
	dialog.setWindowTitle(tr("Select material"));
	QVBoxLayout * layout = new QVBoxLayout(&dialog);
	QTableWidget * table = new QTableWidget(&dialog);
	table->setObjectName("tableWidgetMaterials");
	setupReferenceTable(table);
	for (const KORVINA::MaterialReference & ref : refs) {
		// The old reference is left out, so table rows and project indexes differ here and the
		// choice is read back as a name.
		if (ref.m_displayName == oldName)
			continue;
		const int row = table->rowCount();
		table->setRowCount(row + 1);
		fillRow(table, row, ref);
	}
	layout->addWidget(table);
	QDialogButtonBox * buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
	layout->addWidget(buttons);
	connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
	connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
	// OK needs a material to replace with
	QPushButton * ok = buttons->button(QDialogButtonBox::Ok);
	connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, &dialog, [table, ok]() {
		ok->setEnabled(!table->selectionModel()->selectedRows().isEmpty());
	});
	// Switched off first and then left to the selection signal: selecting row 0 turns it on, and
	// with an empty table it stays off. The connection must therefore be made before selectRow.
	ok->setEnabled(false);
	if (table->rowCount() > 0)
		table->selectRow(0);

	if (Panelo::Dialogs::exec(dialog) != QDialog::Accepted)
		return;
	const QModelIndexList selected = table->selectionModel()->selectedRows(1);
	if (selected.isEmpty())
		return;
	const QString newName = table->item(selected.front().row(), 1)->text().trimmed();

	// the references stay; only the assignments change (also when none uses the old one)
	std::vector<KORVINA::Assignment> assignments = openProject().m_assignments.m_assignments;
	for (KORVINA::Assignment & a : assignments)
		if (a.m_type == KORVINA::Assignment::AT_Material && a.m_reference == oldName)
			a.m_reference = newName.toStdString();
	KorUndoCommandBase::push(new KorUndoAssignments(tr("Assigned material '%1' instead of '%2'")
		.arg(newName, QString::fromStdString(oldName)), assignments));
}


void KorMaterialListWidget::on_actionToggleAssignmentWindow_triggered() {
	setAssignmentWindowVisible(m_ui->actionToggleAssignmentWindow->isChecked());
}


void KorMaterialListWidget::on_actionExportMaterialListToClipboard_triggered() {
	KorMaterialTableExport::copyProjectTableToClipboard(this, '\t');
}


void KorMaterialListWidget::on_actionSimplifyAssignments_triggered() {
	// The project is tested apart, because notThreeDimensional() is also true without one.
	if (!projectOpen() || !notThreeDimensional())
		return;
	const std::vector<KORVINA::Assignment> & current = openProject().m_assignments.m_assignments;
	const std::vector<KORVINA::Assignment> simplified = KORVINA::Assignments::simplifiedMaterialAssignments(current);
	// An unchanged result pushes no command, as that would be an undo step without effect. The
	// sizes are compared first, because the three-iterator std::equal reads as many elements from
	// current as simplified has.
	if (simplified.size() == current.size() && std::equal(simplified.begin(), simplified.end(), current.begin()))
		return;
	KorUndoCommandBase::push(new KorUndoAssignments(tr("Simplified material assignments"), simplified));
}


// Guards the slots that index the project's list. The sign is tested before the cast, as -1 would
// become a huge unsigned number; without a project the count is 0 and any row throws. The location
// names the calling slot in the exception.
unsigned int KorMaterialListWidget::checkedCurrentRow(const char * location) const {
	const int row = m_ui->tableWidget->currentRow();
	const std::size_t count = projectOpen() ? openProject().m_materials.m_materials.size() : 0;
	if (row < 0 || static_cast<std::size_t>(row) >= count)
		throw ZEK::Exception(ZEK::MessageFormatter("Material reference index %1 out of range.").arg(row), location);
	return static_cast<unsigned int>(row);
}


void KorMaterialListWidget::setRowActionsEnabled(bool enabled) {
	m_ui->actionDuplicate->setEnabled(enabled);
	m_ui->actionRemove->setEnabled(enabled);
	m_ui->actionEdit->setEnabled(enabled);
	m_ui->actionReplaceMaterial->setEnabled(enabled);
}


void KorMaterialListWidget::updateAssignAction() {
	m_ui->actionAssign->setEnabled(m_ui->tableWidget->currentRow() != -1 && m_constructionView != nullptr
		&& !m_constructionView->selectionSides().empty());
}


// Works from the widget's current height: 500 gives 300 for the list and 200 for the assignments.
// A size of 0 collapses the second part, which isAssignmentWindowVisible reads as hidden.
void KorMaterialListWidget::setSplitterSizes(bool assignmentsVisible) {
	const int h = height();
	if (assignmentsVisible)
		m_ui->splitter->setSizes(QList<int>() << static_cast<int>(0.6 * h) << static_cast<int>(0.4 * h));
	else
		m_ui->splitter->setSizes(QList<int>() << h << 0);
}


// The index -1 says that the reference is not in the project's list yet. Selecting the last row
// relies on the command having rebuilt the list by then with the new reference at its end; the
// move also enables the row actions.
void KorMaterialListWidget::addReference(KORVINA::MaterialReference & reference) {
	if (!m_referenceEditDialog->edit(reference, -1))
		return;
	KorUndoAddMaterial::createUndoAction(reference);
	m_ui->tableWidget->setCurrentCell(m_ui->tableWidget->rowCount() - 1, 1);
}


// A direction with at most one step counts as flat, and one flat direction is enough: 20, 10 and 1
// steps give true, 20, 10 and 4 give false.
bool KorMaterialListWidget::notThreeDimensional() {
	if (!projectOpen())
		return true;
	const KORVINA::Disc & disc = openProject().m_disc;
	return disc.XSteps.m_data.size() <= 1 || disc.YSteps.m_data.size() <= 1 || disc.ZSteps.m_data.size() <= 1;
}
