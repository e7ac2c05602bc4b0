/*
 * Fills column 0 of a table with the names of the project's output grids and turns the tool bar
 * actions into undo commands. The table stores nothing of its own: a row number is the index into
 * m_outputs.m_grids. Adding, duplicating and editing work on a local OutputGrid that the interval
 * editor changes; only an accepted one is handed to an undo command. Rows are rebuilt only from
 * onModified, so the handler's modified signal is what brings a change back into view.
 */
#include "KorOutputGridListWidget.h"
#include "ui_KorOutputGridListWidget.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <QEvent>
#include <QSignalBlocker>
#include <QStyle>

#include <KORVINA/Assignment.h>
#include <KORVINA/OutputFile.h>
#include <KORVINA/OutputGrid.h>
#include <KORVINA/Project.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include "KorDockListUtils.h"
#include "KorGuiUtils.h"
#include "KorOutputEditDialog.h"
#include "KorProjectHandler.h"
#include "KorScheduleEditDialog.h"
#include "KorUndoAddListItem.h"
#include "KorUndoModifyOutputGrid.h"
#include "KorUndoRemoveOutputGrid.h"
#include "UniqueName.h"

using KORVINA::OutputGrid;

namespace {

// Needs an existing project handler; the pointer is used without a test.
KORVINA::Project & project() {
	return KorProjectHandler::instance()->project();
}

} // namespace


KorOutputGridListWidget::KorOutputGridListWidget(QWidget * parent) :
	QWidget(parent),
	m_ui(new Ui::KorOutputGridListWidget)
{
	// Must run first: it creates the widgets used below and connects the slots named
	// on_object_signal. That link is by name, so renaming such a slot or its form object breaks it
	// without a compile error.
	m_ui->setupUi(this);
	KorGuiUtils::setTableRowHeight(m_ui->tableWidget, false);
	if (m_ui->actionHelp->icon().availableSizes().isEmpty())	// the picture is not installed
		m_ui->actionHelp->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
	KorOutputEditDialog::updateOutputsHelp(m_ui->actionHelp);
	// Limits the shortcut to the time the focus is in a widget that holds the action or in one of
	// its children. Adding the action to the table makes the table such a widget.
	m_ui->actionRemove->setShortcutContext(Qt::WidgetWithChildrenShortcut);
	m_ui->tableWidget->addAction(m_ui->actionRemove);

	connect(m_ui->tableWidget, &QTableWidget::currentCellChanged, this, &KorOutputGridListWidget::onTableCurrentCellChanged);
	// Without a handler at this point the list stays empty, because onModified is the only caller
	// of updateTable.
	if (KorProjectHandler::instance() != nullptr)
		connect(KorProjectHandler::instance(), &KorProjectHandler::modified, this, &KorOutputGridListWidget::onModified);
	setRowActionsEnabled(false);
}


KorOutputGridListWidget::~KorOutputGridListWidget() {
	// The form is a plain object without a Qt parent. The widgets it points to, and the interval
	// editor, are children of this widget and go with it.
	delete m_ui;
}


void KorOutputGridListWidget::onModified(int modificationType, void * data) {
	if (!KorProjectHandler::instance()->isValid()) {
		// Emptying the table could emit currentCellChanged; with signals blocked, the row actions
		// have to be disabled by hand.
		const QSignalBlocker block(m_ui->tableWidget);
		m_ui->tableWidget->setRowCount(0);
		setRowActionsEnabled(false);
		return;
	}
	// The pointer value itself is the number, not an address to follow. It is compared with an
	// assignment type for definition changes and with a list identifier for list items.
	const std::intptr_t list = reinterpret_cast<std::intptr_t>(data);
	switch (modificationType) {
		case KorProjectHandler::AllModified:
			break;
		case KorProjectHandler::DefinitionAdded:
		case KorProjectHandler::DefinitionModified:
		case KorProjectHandler::DefinitionRemoved:
			// outputs decide which grids are used
			if (list != KORVINA::Assignment::AT_Output)
				return;
			break;
		case KorProjectHandler::ListItemAdded:
		case KorProjectHandler::ListItemModified:
		case KorProjectHandler::ListItemRemoved:
			if (list != KorProjectHandler::OutputGridList)
				return;
			break;
		default:
			return;
	}
	updateTable();
}


void KorOutputGridListWidget::updateTable() {
	const KORVINA::Project & p = project();
	// Outputs refer to grids by name, so a grid counts as used when its exact name occurs here.
	std::set<std::string> used;
	for (const KORVINA::OutputFile & of : p.m_outputs.m_outputFiles)
		used.insert(of.m_gridName);

	QTableWidget * table = m_ui->tableWidget;
	// Read before the rows change. If a removal shrinks the list from 3 grids to 2, an old row 2
	// no longer exists; the return value of restoreCurrentRow therefore decides whether the row
	// actions are enabled.
	const int row = table->currentRow();
	const QSignalBlocker block(table);
	table->clearContents();
	const int count = static_cast<int>(p.m_outputs.m_grids.size());
	table->setRowCount(count);
	for (int i = 0; i < count; ++i) {
		const OutputGrid & grid = p.m_outputs.m_grids[static_cast<std::size_t>(i)];
		QTableWidgetItem * item = new QTableWidgetItem(QString::fromStdString(grid.m_name));
		// Without the editable flag a name cannot be typed over in the cell, which would bypass
		// the undo commands.
		item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
		if (used.count(grid.m_name) == 0)
			KorDockListUtils::markUnused(item, font());
		table->setItem(i, 0, item);
	}
	setRowActionsEnabled(KorDockListUtils::restoreCurrentRow(table, row, 0));
}


void KorOutputGridListWidget::setRowActionsEnabled(bool enabled) {
	m_ui->actionRemove->setEnabled(enabled);
	m_ui->actionEdit->setEnabled(enabled);
	m_ui->actionDuplicate->setEnabled(enabled);
}


// Qt passes -1 when the table has no current cell.
void KorOutputGridListWidget::onTableCurrentCellChanged(int currentRow, int, int, int) {
	setRowActionsEnabled(currentRow != -1);
}


unsigned int KorOutputGridListWidget::currentIndex(const char * location) const {
	const int row = m_ui->tableWidget->currentRow();
	// With 3 grids, rows 0 to 2 pass; -1 (no current row) and 3 throw.
	if (row < 0 || static_cast<std::size_t>(row) >= project().m_outputs.m_grids.size())
		throw ZEK::Exception(ZEK::MessageFormatter("Output grid index %1 out of range.").arg(row), location);
	return static_cast<unsigned int>(row);
}


KorScheduleEditDialog * KorOutputGridListWidget::editor() {
	if (m_scheduleEditDialog == nullptr)
		m_scheduleEditDialog = new KorScheduleEditDialog(this);
	return m_scheduleEditDialog;
}


// Finds the new grid only once the add command has appended it and the table has been rebuilt, so
// it is called after the push.
void KorOutputGridListWidget::selectLastRow() {
	KorDockListUtils::selectLastRow(m_ui->tableWidget, 0);
}


void KorOutputGridListWidget::on_actionAdd_triggered() {
	KorScheduleEditDialog * dlg = editor();
	const std::vector<OutputGrid> & grids = project().m_outputs.m_grids;
	OutputGrid grid;
	// The names to avoid are passed as a begin and end pointer; for an empty list both are equal.
	grid.m_name = KORVINA::uniqueName(tr("New output grid").toStdString(), grids.data(), grids.data() + grids.size());
	// The index -1 stands for a grid that is not in the list; when the dialog is cancelled the
	// local grid is simply dropped.
	if (!dlg->editOutputGrid(grid, -1))
		return;
	KorUndoCommandBase::push(new KorUndoAddListItem(tr("New output grid added"), grid));
	selectLastRow();
}


void KorOutputGridListWidget::on_actionDuplicate_triggered() {
	const unsigned int index = currentIndex("[KorOutputGridListWidget::on_actionDuplicate_triggered]");
	KorScheduleEditDialog * dlg = editor();
	const std::vector<OutputGrid> & grids = project().m_outputs.m_grids;
	// A copy, because the dialog changes it. Its name is already taken by the source grid, hence
	// the call of uniqueName.
	OutputGrid grid = grids[index];
	grid.m_name = KORVINA::uniqueName(grid.m_name, grids.data(), grids.data() + grids.size());
	if (!dlg->editOutputGrid(grid, -1))
		return;
	KorUndoCommandBase::push(new KorUndoAddListItem(tr("New output grid added"), grid));
	selectLastRow();
}


void KorOutputGridListWidget::on_actionEdit_triggered() {
	const unsigned int index = currentIndex("[KorOutputGridListWidget::on_actionEdit_triggered]");
	KorScheduleEditDialog * dlg = editor();
	OutputGrid grid = project().m_outputs.m_grids[index];
	// Here the real index is passed, since the grid already has a place in the list.
	if (!dlg->editOutputGrid(grid, static_cast<int>(index)))
		return;
	KorUndoModifyOutputGrid::createUndoAction(index, grid);
}


void KorOutputGridListWidget::on_actionRemove_triggered() {
	// Needs a current row; setRowActionsEnabled keeps the action disabled while there is none.
	KorUndoRemoveOutputGrid::createUndoAction(static_cast<unsigned int>(m_ui->tableWidget->currentRow()));
}


void KorOutputGridListWidget::on_tableWidget_cellDoubleClicked(int, int) {
	// Calls the slot directly, past the enabled state of the action; currentIndex still checks the
	// row.
	on_actionEdit_triggered();
}


void KorOutputGridListWidget::showEvent(QShowEvent * event) {
	KorOutputEditDialog::updateOutputsHelp(m_ui->actionHelp);
	QWidget::showEvent(event);
}


void KorOutputGridListWidget::changeEvent(QEvent * event) {
	// Qt sends this event when the window gains or loses activation, so a changed preference shows
	// up on return.
	if (event->type() == QEvent::ActivationChange)
		KorOutputEditDialog::updateOutputsHelp(m_ui->actionHelp);
	QWidget::changeEvent(event);
}


void KorOutputGridListWidget::on_actionHelp_triggered() {
	KorOutputEditDialog::openOutputsHelp();
}
