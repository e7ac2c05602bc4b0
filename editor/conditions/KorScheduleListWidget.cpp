/*
 * Shows the names of the project's schedules in a one-column table and turns the row actions into
 * undo commands. The project handler's modified signal runs through onModified to updateTable,
 * which rebuilds the rows in list order, so a row number is also an index into the schedule list.
 * Add, Duplicate and Edit work on a separate Schedule that the dialog fills; the project receives
 * it through an undo command once the dialog is accepted. The row actions must follow the current
 * row, even where the table's signals are blocked.
 */
#include "KorScheduleListWidget.h"
#include "ui_KorScheduleListWidget.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <QHeaderView>
#include <QSignalBlocker>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include <KORVINA/Assignment.h>
#include <KORVINA/BoundaryCond.h>
#include <KORVINA/FieldCond.h>
#include <KORVINA/Project.h>
#include <KORVINA/Schedule.h>

#include "KorDockListUtils.h"
#include "KorGuiUtils.h"
#include "KorProjectHandler.h"
#include "KorScheduleEditDialog.h"
#include "KorUndoAddListItem.h"
#include "KorUndoModifySchedule.h"
#include "KorUndoRemoveSchedule.h"
#include "UniqueName.h"

using KORVINA::Schedule;

namespace {

KORVINA::Project & project() {
	return KorProjectHandler::instance()->project();
}

const std::vector<Schedule> & schedules() {
	return project().m_conditions.m_schedules;
}

} // namespace


KorScheduleListWidget::KorScheduleListWidget(QWidget * parent) :
	QWidget(parent),
	m_ui(new Ui::KorScheduleListWidget)
{
	m_ui->setupUi(this);
	layout()->setContentsMargins(0, 0, 0, 0);
	m_ui->tableWidget->setColumnCount(1);
	m_ui->tableWidget->horizontalHeader()->setStretchLastSection(true);
	m_ui->tableWidget->setMinimumHeight(30);
	KorGuiUtils::setTableRowHeight(m_ui->tableWidget, false);
	// Together with adding the action to the table, this context limits the shortcut to times when
	// the table or a child of it has the focus.
	m_ui->actionRemove->setShortcutContext(Qt::WidgetWithChildrenShortcut);
	m_ui->tableWidget->addAction(m_ui->actionRemove);
	connect(m_ui->tableWidget, &QTableWidget::currentCellChanged, this, &KorScheduleListWidget::onTableCurrentCellChanged);
	connect(KorProjectHandler::instance(), &KorProjectHandler::modified, this, &KorScheduleListWidget::onModified);
	setRowActionsEnabled(false);
}


KorScheduleListWidget::~KorScheduleListWidget() {
	delete m_ui;
}


void KorScheduleListWidget::onModified(int modificationType, void * data) {
	// The pointer's value is itself a number, not an address, so it is converted and not
	// dereferenced. Its meaning depends on modificationType: an assignment type for definitions, a
	// list number for list items.
	const std::intptr_t list = reinterpret_cast<std::intptr_t>(data);
	switch (modificationType) {
		case KorProjectHandler::DefinitionModified:
		case KorProjectHandler::DefinitionRemoved:
			if (list != KORVINA::Assignment::AT_FieldCondition && list != KORVINA::Assignment::AT_ContactCondition)
				return;
			break;
		case KorProjectHandler::ListItemAdded:
		case KorProjectHandler::ListItemModified:
		case KorProjectHandler::ListItemRemoved:
			if (list != KorProjectHandler::BoundaryConditionList && list != KorProjectHandler::ScheduleList)
				return;
			break;
		case KorProjectHandler::AllModified:
			break;
		default:
			return;
	}
	updateTable();
}


void KorScheduleListWidget::updateTable() {
	QTableWidget * table = m_ui->tableWidget;
	const int row = table->currentRow();
	// Changing the row count can move the current cell and emit currentCellChanged halfway through
	// the rebuild. With the signals blocked, both ways out of this method have to set the row
	// actions themselves.
	const QSignalBlocker block(table);
	table->clearContents();
	if (!KorProjectHandler::instance()->isValid()) {
		table->setRowCount(0);
		setRowActionsEnabled(false);
		return;
	}
	const KORVINA::Project & p = project();
	// Collecting the names first leaves one lookup per row. If the conditions name "Day" twice and
	// nothing names "Night", the set holds "Day" once and the row "Night" is marked.
	std::set<std::string> used;
	for (const KORVINA::BoundaryCond & bc : p.m_conditions.m_boundaryConditions)
		used.insert(bc.m_scheduleName);
	for (const KORVINA::FieldCond & fc : p.m_conditions.m_fieldConditions)
		used.insert(fc.m_scheduleName);
	used.erase(std::string());	// an empty reference names no schedule

	const int count = static_cast<int>(p.m_conditions.m_schedules.size());
	table->setRowCount(count);
	for (int i = 0; i < count; ++i) {
		const std::string & name = p.m_conditions.m_schedules[static_cast<size_t>(i)].m_name;
		QTableWidgetItem * item = new QTableWidgetItem(QString::fromStdString(name));
		// Without ItemIsEditable a double click opens no cell editor and is free to start the
		// dialog.
		item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
		if (used.count(name) == 0)
			KorDockListUtils::markUnused(item, font());
		table->setItem(i, 0, item);
	}
	setRowActionsEnabled(KorDockListUtils::restoreCurrentRow(table, row, 0));
}


void KorScheduleListWidget::setRowActionsEnabled(bool enabled) {
	m_ui->actionRemove->setEnabled(enabled);
	m_ui->actionEdit->setEnabled(enabled);
	m_ui->actionDuplicate->setEnabled(enabled);
}


void KorScheduleListWidget::onTableCurrentCellChanged(int currentRow, int, int, int) {
	setRowActionsEnabled(currentRow != -1);
}


unsigned int KorScheduleListWidget::currentIndex(const char * location) const {
	const int row = m_ui->tableWidget->currentRow();
	// The cast turns the -1 of "no current row" into the largest unsigned value, so one comparison
	// refuses both a missing row and a row past the end.
	if (static_cast<unsigned int>(row) >= schedules().size())
		throw ZEK::Exception(ZEK::MessageFormatter("Index %1 out of range.").arg(row), location);
	return static_cast<unsigned int>(row);
}


KorScheduleEditDialog * KorScheduleListWidget::editDialog() {
	if (m_scheduleEditDialog == nullptr)
		m_scheduleEditDialog = new KorScheduleEditDialog(this);
	return m_scheduleEditDialog;
}


void KorScheduleListWidget::selectLastRow() {
	KorDockListUtils::selectLastRow(m_ui->tableWidget, 0);
}


void KorScheduleListWidget::on_actionAdd_triggered() {
	KorScheduleEditDialog * dlg = editDialog();
	const std::vector<Schedule> & list = schedules();
	Schedule s;
	s.m_name = KORVINA::uniqueName(tr("New schedule").toStdString(), list.data(), list.data() + list.size());
	if (!dlg->editSchedule(s, -1))
		return;
	KorUndoCommandBase::push(new KorUndoAddListItem(tr("New schedule added"), s));
	// Comes after the push, because the new row exists only once the table has been rebuilt from
	// the changed project.
	selectLastRow();
}


void KorScheduleListWidget::on_actionDuplicate_triggered() {
	const unsigned int index = currentIndex("[KorScheduleListWidget::on_actionDuplicate_triggered]");
	KorScheduleEditDialog * dlg = editDialog();
	const std::vector<Schedule> & list = schedules();
	Schedule s = list[index];
	// The source is still in the list, so its own name counts as taken and the copy gets a
	// different one.
	s.m_name = KORVINA::uniqueName(s.m_name, list.data(), list.data() + list.size());
	if (!dlg->editSchedule(s, -1))
		return;
	KorUndoCommandBase::push(new KorUndoAddListItem(tr("New schedule added"), s));
	selectLastRow();
}


void KorScheduleListWidget::on_actionEdit_triggered() {
	const unsigned int index = currentIndex("[KorScheduleListWidget::on_actionEdit_triggered]");
	KorScheduleEditDialog * dlg = editDialog();
	// A copy is needed because the dialog writes into the record it is given, and adds a default
	// interval to an empty schedule even when cancelled.
	Schedule s = schedules()[index];
	if (dlg->editSchedule(s, static_cast<int>(index)))
		KorUndoModifySchedule::createUndoAction(index, s);
}


void KorScheduleListWidget::on_actionRemove_triggered() {
	KorUndoRemoveSchedule::createUndoAction(static_cast<unsigned int>(m_ui->tableWidget->currentRow()));
}


void KorScheduleListWidget::on_tableWidget_cellDoubleClicked(int, int) {
	on_actionEdit_triggered();
}
