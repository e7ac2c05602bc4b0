/*
 * Lists either the climate conditions or the boundary conditions of the project, as fixed by a
 * constructor flag, and lets the user add, duplicate, edit and remove them. The project is the
 * only data source: table rows match list indices, and updateTable() rebuilds them when the
 * project handler reports a relevant change. Actions work on a local copy in an edit dialog and
 * hand accepted results to undo commands instead of writing to the project directly. Names
 * referenced elsewhere in the project are collected to mark the entries in use.
 */
#include "KorCCBCListWidget.h"
#include "ui_KorCCBCListWidget.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <QHeaderView>
#include <QSignalBlocker>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>
#include <KORVINA/FieldCond.h>
#include <KORVINA/Interface.h>
#include <KORVINA/Project.h>

#include "KorBoundaryConditionEditDialog.h"
#include "KorClimateConditionEditDialog.h"
#include "KorDockListUtils.h"
#include "KorGuiUtils.h"
#include "KorProjectHandler.h"
#include "KorUndoAddListItem.h"
#include "KorUndoModifyBoundaryCond.h"
#include "KorUndoModifyClimateCond.h"
#include "KorUndoRemoveBoundaryCond.h"
#include "KorUndoRemoveClimateCond.h"
#include "UniqueName.h"

using KORVINA::BoundaryCond;
using KORVINA::ClimateCond;

namespace {

// Fetched anew at each use instead of being kept. updateTable() asks isValid() before it reads the
// project.
KORVINA::Project & project() {
	return KorProjectHandler::instance()->project();
}

/*! The swatch colour of a boundary condition type. */
QColor swatchColor(int type) {
	// Short and long wave radiation share one colour, and an unlisted type is shown in white, the
	// colour also used for climate conditions.
	switch (type) {
		case BoundaryCond::BT_HeatConduction:		return QColor(Qt::red);
		case BoundaryCond::BT_VaporDiffusion:		return QColor("lightskyblue");
		case BoundaryCond::BT_WindDrivenRain:		return QColor("royalblue");
		case BoundaryCond::BT_ShortWaveRadiation:	return QColor(Qt::yellow);
		case BoundaryCond::BT_LongWaveRadiation:	return QColor(Qt::yellow);
		case BoundaryCond::BT_WaterContact:			return QColor(Qt::darkBlue);
		case BoundaryCond::BT_AirConvection:		return QColor("aliceblue");
		case BoundaryCond::BT_VOCDiffusion:			return QColor("lime");
		case BoundaryCond::BT_SolutionContact:		return QColor("orchid");
		default:									return QColor(Qt::white);
	}
}

/*! A selectable, enabled and not editable cell. */
QTableWidgetItem * readOnlyItem(const QString & text) {
	QTableWidgetItem * item = new QTableWidgetItem(text);
	// setFlags() replaces the default flags of the item, which is what removes editing.
	item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
	return item;
}

/*! The copy of conditions[index] renamed by the unique-name rule against the list. */
template <typename T>
T duplicateOf(const std::vector<T> & conditions, unsigned int index) {
	// The index is not checked here; callers take it from currentIndex(). The original is part of
	// the range searched, so its own name counts as taken and the copy has to get another one.
	T copy = conditions[index];
	copy.m_name = KORVINA::uniqueName(copy.m_name, conditions.data(), conditions.data() + conditions.size());
	return copy;
}

} // namespace


KorCCBCListWidget::KorCCBCListWidget(QWidget * parent, bool climateConditions) :
	QWidget(parent),
	m_ui(new Ui::KorCCBCListWidget),
	m_climateConditions(climateConditions)
{
	// setupUi() also connects the slots named after an object and its signal, such as
	// on_actionAdd_triggered(). Renaming an action in the form or a slot here breaks that link
	// without a compile error.
	m_ui->setupUi(this);
	layout()->setContentsMargins(0, 0, 0, 0);
	m_ui->tableWidget->setColumnCount(2);
	// the swatch column is narrower than the style's smallest section
	m_ui->tableWidget->horizontalHeader()->setMinimumSectionSize(25);
	m_ui->tableWidget->setColumnWidth(0, 25);
	KorGuiUtils::setTableRowHeight(m_ui->tableWidget, false);
	m_ui->tableWidget->setMinimumHeight(50);
	connect(m_ui->tableWidget, &QTableWidget::currentCellChanged, this, &KorCCBCListWidget::onTableCurrentCellChanged);
	// Limits the shortcut to the time when the table or a child of it has the focus. With a
	// window-wide context, a second list of this class in the same window would make the key
	// ambiguous.
	m_ui->actionRemove->setShortcutContext(Qt::WidgetWithChildrenShortcut);
	m_ui->tableWidget->addAction(m_ui->actionRemove);
	connect(KorProjectHandler::instance(), &KorProjectHandler::modified, this, &KorCCBCListWidget::onModified);
	// No row is current yet, and the row actions need one.
	setRowActionsEnabled(false);
}


KorCCBCListWidget::~KorCCBCListWidget() {
	delete m_ui;
}


void KorCCBCListWidget::onModified(int modificationType, void * data) {
	// For list item changes the pointer carries a list id as a number. It is compared only and
	// must not be dereferenced.
	const std::intptr_t list = reinterpret_cast<std::intptr_t>(data);
	switch (modificationType) {
		case KorProjectHandler::DefinitionAdded:
		case KorProjectHandler::DefinitionModified:
		case KorProjectHandler::DefinitionRemoved:
		case KorProjectHandler::AllModified:
			break;
		case KorProjectHandler::ListItemAdded:
		case KorProjectHandler::ListItemModified:
		// Example: a changed boundary condition refreshes the climate list as well, since its
		// references decide which climate entries are marked as used. In boundary condition mode
		// no list is filtered out.
		case KorProjectHandler::ListItemRemoved:
			// climate conditions are used by boundary conditions only: schedules and output grids do not matter
			if (m_climateConditions && list != KorProjectHandler::ClimateConditionList
				&& list != KorProjectHandler::BoundaryConditionList)
			{
				return;
			}
			break;
		default:
			return;
	}
	updateTable();
}


// Rebuilds all rows and keeps the current row where possible. The row number is read first,
// because clearing and resizing the table can change it.
void KorCCBCListWidget::updateTable() {
	QTableWidget * table = m_ui->tableWidget;
	const int row = table->currentRow();
	{
		// Suppresses currentCellChanged during the rebuild, so onTableCurrentCellChanged() does
		// not run and the row actions have to be set explicitly on both ways out of this block.
		const QSignalBlocker block(table);
		table->clearContents();
		if (!KorProjectHandler::instance()->isValid()) {
			table->setRowCount(0);
			setRowActionsEnabled(false);
			return;
		}
		const KORVINA::Project & p = project();
		const int count = static_cast<int>(conditionCount());
		// The row count has to be set before the cells, as setItem() needs an existing row. The
		// table then owns the items.
		table->setRowCount(count);
		for (int i = 0; i < count; ++i) {
			QTableWidgetItem * swatch = readOnlyItem(QString());
			QString name;
			if (m_climateConditions) {
				swatch->setBackground(QBrush(Qt::white));
				name = QString::fromStdString(p.m_conditions.m_climateConditions[static_cast<size_t>(i)].m_name);
			}
			else {
				const BoundaryCond & bc = p.m_conditions.m_boundaryConditions[static_cast<size_t>(i)];
				swatch->setBackground(QBrush(swatchColor(bc.m_type)));
				name = QString::fromStdString(bc.m_name);
			}
			table->setItem(i, 0, swatch);
			table->setItem(i, 1, readOnlyItem(name));
		}
		// The result of restoring the row decides whether the row actions are available, for
		// instance not when the list has become empty.
		setRowActionsEnabled(KorDockListUtils::restoreCurrentRow(table, row, 1));
	}
	updateUseMarks();
}


// Collects the referenced names in a set, so a name used several times counts once. Climate
// conditions are referenced by boundary and field conditions, boundary conditions by interfaces.
// The match is by name, against the texts in column 1.
void KorCCBCListWidget::updateUseMarks() {
	const KORVINA::Project & p = project();
	std::set<std::string> used;
	if (m_climateConditions) {
		for (const BoundaryCond & bc : p.m_conditions.m_boundaryConditions)
			used.insert(std::begin(bc.m_ccReferences), std::end(bc.m_ccReferences));
		for (const KORVINA::FieldCond & fc : p.m_conditions.m_fieldConditions)
			used.insert(std::begin(fc.m_ccReferences), std::end(fc.m_ccReferences));
	}
	else {
		for (const KORVINA::Interface & iface : p.m_conditions.m_interfaces)
			used.insert(iface.m_bcReferences.begin(), iface.m_bcReferences.end());
	}
	used.erase(std::string());	// an empty reference names nothing
	KorDockListUtils::updateUseMarks(m_ui->tableWidget, 1, used, font());
}


void KorCCBCListWidget::setRowActionsEnabled(bool enabled) {
	m_ui->actionRemove->setEnabled(enabled);
	m_ui->actionEdit->setEnabled(enabled);
	m_ui->actionDuplicate->setEnabled(enabled);
}


void KorCCBCListWidget::onTableCurrentCellChanged(int currentRow, int, int, int) {
	// Qt passes -1 when no cell is current.
	setRowActionsEnabled(currentRow != -1);
}


unsigned int KorCCBCListWidget::conditionCount() const {
	const KORVINA::Project & p = project();
	return static_cast<unsigned int>(m_climateConditions ? p.m_conditions.m_climateConditions.size()
		: p.m_conditions.m_boundaryConditions.size());
}


unsigned int KorCCBCListWidget::currentIndex(const char * location) const {
	const int row = m_ui->tableWidget->currentRow();
	// One comparison covers both ends, as -1 turns into the largest unsigned value. With 3
	// conditions, row 2 passes while 3 and -1 throw; the message still shows the signed row.
	if (static_cast<unsigned int>(row) >= conditionCount()) {
		throw ZEK::Exception(ZEK::MessageFormatter(m_climateConditions ? "Climate condition index %1 out of range."
			: "Boundary condition index %1 out of range.").arg(row), location);
	}
	return static_cast<unsigned int>(row);
}


// Picks the new entry only if the table already holds it in its last row, so it is called after
// the undo command has been pushed.
void KorCCBCListWidget::selectLastRow() {
	KorDockListUtils::selectLastRow(m_ui->tableWidget, 1);
}


void KorCCBCListWidget::on_actionAdd_triggered() {
	if (m_climateConditions) {
		// The dialog is created on first use and reused afterwards by add, duplicate and edit.
		// This widget is its parent and deletes it.
		if (m_ccEditDialog == nullptr)
			m_ccEditDialog = new KorClimateConditionEditDialog(this);
		const std::vector<ClimateCond> & list = project().m_conditions.m_climateConditions;
		ClimateCond cc;
		cc.m_name = KORVINA::uniqueName(tr("New climate data").toStdString(), list.data(), list.data() + list.size());
		// The index -1 stands for an entry that is not in the list yet. On cancel the local object
		// is dropped and the project stays as it was.
		if (!m_ccEditDialog->edit(cc, -1))
			return;
		KorUndoCommandBase::push(new KorUndoAddListItem(tr("Created climate condition '%1'")
			.arg(QString::fromStdString(cc.m_name)), cc));
	}
	else {
		if (m_bcEditDialog == nullptr)
			m_bcEditDialog = new KorBoundaryConditionEditDialog(this);
		const std::vector<BoundaryCond> & list = project().m_conditions.m_boundaryConditions;
		BoundaryCond bc;
		bc.m_name = KORVINA::uniqueName(tr("New boundary condition").toStdString(), list.data(), list.data() + list.size());
		if (!m_bcEditDialog->edit(bc, -1))
			return;
		KorUndoCommandBase::push(new KorUndoAddListItem(tr("Created boundary condition '%1'")
			.arg(QString::fromStdString(bc.m_name)), bc));
	}
	selectLastRow();
}


void KorCCBCListWidget::on_actionDuplicate_triggered() {
	const unsigned int index = currentIndex("[KorCCBCListWidget::on_actionDuplicate_triggered]");
	if (m_climateConditions) {
		if (m_ccEditDialog == nullptr)
			m_ccEditDialog = new KorClimateConditionEditDialog(this);
		// The copy gets its new name before the dialog opens, so the user sees it and can still
		// change it. From here on it is handled like a new entry.
		ClimateCond cc = duplicateOf(project().m_conditions.m_climateConditions, index);
		if (!m_ccEditDialog->edit(cc, -1))
			return;
		KorUndoCommandBase::push(new KorUndoAddListItem(tr("Created climate condition '%1'")
			.arg(QString::fromStdString(cc.m_name)), cc));
	}
	else {
		if (m_bcEditDialog == nullptr)
			m_bcEditDialog = new KorBoundaryConditionEditDialog(this);
		BoundaryCond bc = duplicateOf(project().m_conditions.m_boundaryConditions, index);
		if (!m_bcEditDialog->edit(bc, -1))
			return;
		KorUndoCommandBase::push(new KorUndoAddListItem(tr("Created boundary condition '%1'")
			.arg(QString::fromStdString(bc.m_name)), bc));
	}
	selectLastRow();
}


void KorCCBCListWidget::on_actionEdit_triggered() {
	const unsigned int index = currentIndex("[KorCCBCListWidget::on_actionEdit_triggered]");
	if (m_climateConditions) {
		if (m_ccEditDialog == nullptr)
			m_ccEditDialog = new KorClimateConditionEditDialog(this);
		// The dialog works on a copy, so a cancelled edit leaves the project unchanged. The real
		// index is passed along, unlike the -1 for new entries.
		ClimateCond cc = project().m_conditions.m_climateConditions[index];
		if (m_ccEditDialog->edit(cc, static_cast<int>(index)))
			KorUndoModifyClimateCond::createUndoAction(index, cc);
	}
	else {
		if (m_bcEditDialog == nullptr)
			m_bcEditDialog = new KorBoundaryConditionEditDialog(this);
		BoundaryCond bc = project().m_conditions.m_boundaryConditions[index];
		if (m_bcEditDialog->edit(bc, static_cast<int>(index)))
			KorUndoModifyBoundaryCond::createUndoAction(index, bc);
	}
}


void KorCCBCListWidget::on_actionRemove_triggered() {
	// Relies on a current row: the action is disabled without one, and the row is passed on
	// without the range check of currentIndex().
	const unsigned int row = static_cast<unsigned int>(m_ui->tableWidget->currentRow());
	if (m_climateConditions)
		KorUndoRemoveClimateCond::createUndoAction(row);
	else
		KorUndoRemoveBoundaryCond::createUndoAction(row);
}


void KorCCBCListWidget::on_tableWidget_cellDoubleClicked(int, int) {
	// Called directly, so the enabled state of the action is not consulted; currentIndex() still
	// checks the row, which the click has made current.
	on_actionEdit_triggered();
}
