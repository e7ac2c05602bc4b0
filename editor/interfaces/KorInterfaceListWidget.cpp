/*
 * Fills a two-column table with the project's interfaces and turns toolbar actions into undo
 * commands. Edits run on copies of an interface or of the assignment list, and the copy is handed
 * to a command. The project handler's modified signal leads back to onModified(), which filters by
 * kind of change and has updateTable() refill the rows in project order, so a row number doubles
 * as an interface index. The assign actions depend on two states, the current row and the
 * selection in the construction view, and are worked out again when either changes.
 */
#include "KorInterfaceListWidget.h"
#include "ui_KorInterfaceListWidget.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include <QHeaderView>
#include <QIcon>
#include <QPainter>
#include <QSignalBlocker>
#include <QSizePolicy>
#include <QStyle>

#include <KORVINA/Assignment.h>
#include <KORVINA/BoundaryCond.h>
#include <KORVINA/Interface.h>
#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include "KorAppInterface.h"
#include "KorConstructionGraphicsView.h"
#include "KorDockListUtils.h"
#include "KorGuiUtils.h"
#include "KorInterfaceEditDialog.h"
#include "KorInterfaceItemDelegate.h"
#include "KorProjectHandler.h"
#include "KorUndoAddInterface.h"
#include "KorUndoAssignments.h"
#include "KorUndoModifyInterface.h"
#include "KorUndoRemoveInterface.h"
#include "UniqueName.h"

using KORVINA::Assignment;
using KORVINA::BoundaryCond;
using KORVINA::Interface;

namespace {

// Dereferences the handler without a check, so callers must know that a handler exists. The
// constructor and onModified() test for it themselves.
KORVINA::Project & project() {
	return KorProjectHandler::instance()->project();
}

// A bar starts at slot times this width: slot 3 covers the pixels 18 to 23.
const int MARKER_BAR_WIDTH = 6;

/*! Slot and colour of a boundary-condition process in the marker; slot -1 is not drawn. */
struct ProcessMark {
	int				slot;
	const char *	color;
};

// The slot is fixed per process, not counted up, so a process stands at the same place in all rows
// and rows can be compared by eye. A process that is absent leaves a gap.
ProcessMark processMark(int conditionType) {
	switch (conditionType) {
		case BoundaryCond::BT_HeatConduction:		return { 0, "#e00000" };
		case BoundaryCond::BT_VaporDiffusion:		return { 1, "#5e8deb" };
		case BoundaryCond::BT_WindDrivenRain:		return { 4, "#3bd700" };
		case BoundaryCond::BT_ShortWaveRadiation:	return { 2, "#ffee00" };
		case BoundaryCond::BT_LongWaveRadiation:	return { 3, "#8c0098" };
		case BoundaryCond::BT_WaterContact:			return { 5, "#0000d5" };
		case BoundaryCond::BT_AirConvection:		return { 6, "#aecccc" };
		case BoundaryCond::BT_SolutionContact:		return { 7, "#aaaaaa" };
		default:									return { -1, "#442222" };
	}
}

} // namespace


KorInterfaceListWidget::KorInterfaceListWidget(QWidget * parent, KorConstructionGraphicsView * constructionView) :
	QWidget(parent),
	m_ui(new Ui::KorInterfaceListWidget),
	m_constructionView(constructionView)
{
	m_ui->setupUi(this);
	m_ui->verticalLayout_2->setContentsMargins(0, 0, 0, 0);
	m_ui->verticalLayout->setSpacing(0);
	m_ui->splitter->setCollapsible(0, false);
	QTableWidget * table = m_ui->tableWidget;
	table->setColumnCount(2);
	table->horizontalHeader()->setMinimumSectionSize(25);
	table->setColumnWidth(0, 36);
	// The view does not take ownership of a delegate, so the widget is given as its parent. Column
	// 0 needs it for markers that fill the whole row height.
	table->setItemDelegateForColumn(0, new KorInterfaceItemDelegate(this));
	QWidget * spacer = new QWidget(m_ui->toolBar);
	spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
	// The expanding spacer goes in front of the toggle action and pushes it to the far end of the
	// tool bar.
	m_ui->toolBar->insertWidget(m_ui->actionToggleAssignmentWindow, spacer);
	KorGuiUtils::setTableRowHeight(table, false);
	table->setMinimumHeight(30);
	m_ui->assignmentsWidget->setAssignmentType(Assignment::AT_Interface);
	// Must be read before the first updateAssignActions() call, which writes this text back to the
	// action.
	m_assignLeftToolTip = m_ui->actionAssignLeft->toolTip();

	connect(table, &QTableWidget::currentCellChanged, this, &KorInterfaceListWidget::onTableCurrentCellChanged);
	// The view may be null. The list then still works, but updateAssignActions() keeps the four
	// assign actions disabled.
	if (m_constructionView != nullptr) {
		connect(m_constructionView, &KorConstructionGraphicsView::selectionChanged, this, &KorInterfaceListWidget::onSelectionChanged);
		connect(m_constructionView, &KorConstructionGraphicsView::selectionCleared, this, &KorInterfaceListWidget::onSelectionCleared);
	}
	for (QAction * a : { m_ui->actionAssignLeft, m_ui->actionAssignRight, m_ui->actionAssignBottom, m_ui->actionAssignTop })
		connect(a, &QAction::triggered, this, &KorInterfaceListWidget::onAssignTriggered);
	// With this context the shortcut needs the focus in a widget that holds the action, or in a
	// child of it. That is why the action is also added to the table.
	m_ui->actionRemove->setShortcutContext(Qt::WidgetWithChildrenShortcut);
	table->addAction(m_ui->actionRemove);
	if (KorProjectHandler::instance() != nullptr)
		connect(KorProjectHandler::instance(), &KorProjectHandler::modified, this, &KorInterfaceListWidget::onModified);
	// No row is current yet. updateAssignActions() returns on that before it reads the project, so
	// the constructor needs no open project.
	setRowActionsEnabled(false);
	updateAssignActions();
}


KorInterfaceListWidget::~KorInterfaceListWidget() {
	// The form object is not a QObject and has no parent, so it is deleted by hand.
	delete m_ui;
}


void KorInterfaceListWidget::setAssignmentWindowVisible(bool visible) {
	KorDockListUtils::setAssignmentWindowVisible(m_ui->splitter, m_ui->actionToggleAssignmentWindow, height(), visible);
}


bool KorInterfaceListWidget::isAssignmentWindowVisible() const {
	return m_ui->actionToggleAssignmentWindow->isChecked();
}


// A checkable action has already switched its state when it emits triggered, so isChecked() gives
// the wanted visibility.
void KorInterfaceListWidget::on_actionToggleAssignmentWindow_triggered() {
	setAssignmentWindowVisible(m_ui->actionToggleAssignmentWindow->isChecked());
}


// Works in two steps: first collect the process types according to the interface type, then paint
// one bar for each type that has a slot.
QPixmap KorInterfaceListWidget::markerPixmap(const KORVINA::Interface & iface, const KORVINA::Project & project,
	int width, int height, QString & errorText)
{
	errorText.clear();
	std::vector<int> processes;
	switch (iface.m_type) {
		case Interface::IT_EngineeringIndoor:
		case Interface::IT_GroundContact:
			processes = { BoundaryCond::BT_HeatConduction, BoundaryCond::BT_VaporDiffusion };
			break;
		case Interface::IT_EngineeringOutdoor:
			// With user data the flags decide: heat conduction and rain alone give bars in slots 0
			// and 4. Other outdoor climate types get heat and vapour without a look at the flags.
			if (iface.m_climateTypeOutdoor == Interface::CTO_OutdoorUserData) {
				const std::pair<Interface::flag_t, int> flags[] = {
					{ Interface::IF_UseHeatCond, BoundaryCond::BT_HeatConduction },
					{ Interface::IF_UseVapDiff, BoundaryCond::BT_VaporDiffusion },
					{ Interface::IF_UseShortWaveRadiation, BoundaryCond::BT_ShortWaveRadiation },
					{ Interface::IF_UseLongWaveRadiation, BoundaryCond::BT_LongWaveRadiation },
					{ Interface::IF_UseStandardRain, BoundaryCond::BT_WindDrivenRain }
				};
				for (const auto & f : flags)
					if (iface.flagOn(f.first))
						processes.push_back(f.second);
			}
			else {
				processes = { BoundaryCond::BT_HeatConduction, BoundaryCond::BT_VaporDiffusion };
			}
			break;
		case Interface::IT_Detailed:
			for (const std::string & reference : iface.m_bcReferences) {
				const std::vector<BoundaryCond> & bcs = project.m_conditions.m_boundaryConditions;
				const auto bc = std::find_if(bcs.begin(), bcs.end(),
					[&reference](const BoundaryCond & b) { return b.m_name == reference; });
				if (bc == bcs.end()) {
					errorText = tr("Cannot find boundary condition '%1' referenced from interface.")
						.arg(QString::fromStdString(reference));
					// One missing condition drops the whole marker, even if other references were
					// found. updateTable() recognises the null pixmap and shows a warning sign
					// with this text.
					return QPixmap();
				}
				processes.push_back(bc->m_type);
			}
			break;
		// Other types collect nothing and get a fully transparent pixmap. It is not null, so no
		// warning appears.
		default:
			break;
	}

	QPixmap pixmap(width, height);
	// Alpha 0 lets the cell background show between the bars.
	pixmap.fill(QColor(255, 255, 255, 0));
	QPainter painter(&pixmap);
	painter.setPen(Qt::NoPen);
	for (int process : processes) {
		const ProcessMark mark = processMark(process);
		if (mark.slot < 0)
			continue;
		painter.setBrush(QColor(mark.color));
		// Two conditions of the same type paint the same rectangle, so a duplicate shows as one
		// bar.
		painter.drawRect(mark.slot * MARKER_BAR_WIDTH, 0, MARKER_BAR_WIDTH, height);
	}
	return pixmap;
}


void KorInterfaceListWidget::onModified(int modificationType, void * data) {
	if (KorProjectHandler::instance() == nullptr || !KorProjectHandler::instance()->isValid()) {
		// Blocking the signals keeps currentCellChanged from running the row handler while the
		// project is not valid. The two calls below then set the actions directly.
		const QSignalBlocker block(m_ui->tableWidget);
		m_ui->tableWidget->setRowCount(0);
		setRowActionsEnabled(false);
		updateAssignActions();
		return;
	}
	// Done before the filter below, since the assignment table is refreshed on kinds of change
	// that leave the interface list alone.
	m_ui->assignmentsWidget->updateTable();
	// The pointer carries a number, not an address: the assignment type for definition changes,
	// the list id for list item changes. It must not be dereferenced.
	const std::intptr_t list = reinterpret_cast<std::intptr_t>(data);
	switch (modificationType) {
		case KorProjectHandler::AssignmentsModified:
		case KorProjectHandler::AllModified:
			break;
		case KorProjectHandler::DefinitionAdded:
		case KorProjectHandler::DefinitionModified:
		case KorProjectHandler::DefinitionRemoved:
			if (list != Assignment::AT_Interface)
				return;
			break;
		// renamed or removed boundary conditions change the markers of detailed interfaces
		case KorProjectHandler::ListItemModified:
		case KorProjectHandler::ListItemRemoved:
			if (list != KorProjectHandler::BoundaryConditionList)
				return;
			break;
		default:
			return;
	}
	updateTable();
	// updateTable() blocks the table's signals, and after a removal the current row may show a
	// different interface. The handler is therefore called directly to highlight that one's
	// assignments.
	if (modificationType == KorProjectHandler::DefinitionRemoved && m_ui->tableWidget->currentRow() != -1)
		onTableCurrentCellChanged(m_ui->tableWidget->currentRow(), m_ui->tableWidget->currentColumn(), -1, -1);
}


void KorInterfaceListWidget::updateTable() {
	QTableWidget * table = m_ui->tableWidget;
	// Read before the refill, because a smaller row count can change the current row.
	const int row = table->currentRow();
	{
		// Without the block, a change of current row during the refill would run the handler on a
		// half-filled table.
		const QSignalBlocker block(table);
		table->clearContents();
		const KORVINA::Project & p = project();
		const int count = static_cast<int>(p.m_conditions.m_interfaces.size());
		table->setRowCount(count);
		// The marker is as wide as the column is now; widening the column later shows no more of
		// it until the next refill.
		const int markerWidth = table->columnWidth(0);
		const int markerHeight = table->verticalHeader()->defaultSectionSize();
		for (int i = 0; i < count; ++i) {
			const Interface & iface = p.m_conditions.m_interfaces[static_cast<std::size_t>(i)];
			QString errorText;
			const QPixmap marker = markerPixmap(iface, p, markerWidth, markerHeight, errorText);
			QTableWidgetItem * markerItem = new QTableWidgetItem;
			// Not selectable, so that selecting happens through the name in column 1.
			markerItem->setFlags(Qt::ItemIsEnabled);
			markerItem->setToolTip(errorText);
			if (marker.isNull()) {
				// the style's warning sign where the program's own picture is not built in
				QIcon warning(":/gfx/symbols/warning_24x24/Warning_on_red_24x24.png");
				// A QIcon made from a file name need not be null when the file is missing, so the
				// test asks for an actual pixmap.
				if (warning.pixmap(16, 16).isNull())
					warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
				// Stored as an icon, not a pixmap, so that the column's delegate leaves it to the
				// ordinary painting and does not stretch it to the row height.
				markerItem->setData(Qt::DecorationRole, warning);
			}
			else
				markerItem->setData(Qt::DecorationRole, marker);
			table->setItem(i, 0, markerItem);
			QTableWidgetItem * nameItem = new QTableWidgetItem(QString::fromStdString(iface.m_name));
			nameItem->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
			table->setItem(i, 1, nameItem);
		}
		// Sets the row actions here because the blocked currentCellChanged cannot do it.
		setRowActionsEnabled(KorDockListUtils::restoreCurrentRow(table, row, 1));
	}
	updateUseMarks();
	updateAssignActions();
}


void KorInterfaceListWidget::updateUseMarks() {
	// Assignments refer to interfaces by name, so names are compared. The set folds several
	// assignments of one interface into one entry.
	std::set<std::string> used;
	for (const Assignment & a : project().m_assignments.m_assignments)
		if (a.m_type == Assignment::AT_Interface)
			used.insert(a.m_reference);
	KorDockListUtils::updateUseMarks(m_ui->tableWidget, 1, used, font());
}


void KorInterfaceListWidget::setRowActionsEnabled(bool enabled) {
	m_ui->actionRemove->setEnabled(enabled);
	m_ui->actionEdit->setEnabled(enabled);
	m_ui->actionDuplicate->setEnabled(enabled);
}


void KorInterfaceListWidget::updateAssignActions() {
	// Paired by index with selectionSides() below, so the order left, right, bottom, top must
	// match on both sides.
	QAction * const sideActions[] = { m_ui->actionAssignLeft, m_ui->actionAssignRight,
		m_ui->actionAssignBottom, m_ui->actionAssignTop };
	// Everything is switched off and the tool tip reset first, so each early return leaves a
	// consistent disabled state.
	for (QAction * a : sideActions)
		a->setEnabled(false);
	m_ui->actionAssignLeft->setToolTip(m_assignLeftToolTip);
	if (m_ui->tableWidget->currentRow() == -1 || m_constructionView == nullptr)
		return;
	const std::vector<unsigned int> & sides = m_constructionView->selectionSides();
	// NONE in left means that nothing is selected. The size test guards the access to sides[0] to
	// sides[3] below.
	if (m_constructionView->selectionRect().left == KorConstructionGraphicsView::NONE || sides.size() != 4)
		return;
	// only a side that is a construction surface all along
	for (unsigned int i = 0; i < 4; ++i)
		sideActions[i]->setEnabled(sides[i] == 2);
	// the left side of the first column is the rotation axis of a rotation symmetric geometry
	Assignment left;
	// A trial assignment that only serves the axis test; it is not added to the project.
	left.m_type = Assignment::AT_Interface;
	left.m_location = Assignment::AL_Left;
	KorDockListUtils::setSelectionRange(left, m_constructionView->selectionRect());
	if (KorDockListUtils::isInterfaceOnRotationAxis(left, project().m_disc)) {
		m_ui->actionAssignLeft->setEnabled(false);
		m_ui->actionAssignLeft->setToolTip(KorDockListUtils::rotationAxisInterfaceReason());
	}
}


void KorInterfaceListWidget::onSelectionChanged(QRect) {
	updateAssignActions();
}


void KorInterfaceListWidget::onSelectionCleared() {
	updateAssignActions();
}


// Also called directly by onModified() and on_tableWidget_clicked(). Only the current row matters,
// so those callers pass -1 for the previous cell.
void KorInterfaceListWidget::onTableCurrentCellChanged(int currentRow, int, int, int) {
	if (currentRow == -1) {
		setRowActionsEnabled(false);
		updateAssignActions();
		return;
	}
	setRowActionsEnabled(true);
	const QTableWidgetItem * item = m_ui->tableWidget->item(currentRow, 1);
	KorDockListUtils::highlightAssignments(Assignment::AT_Interface,
		item != nullptr ? item->text().toStdString() : std::string());
	updateAssignActions();
}


void KorInterfaceListWidget::on_tableWidget_clicked(const QModelIndex &) {
	const QTableWidget * table = m_ui->tableWidget;
	// Clicking the row that is already current emits no currentCellChanged. This call highlights
	// its assignments again, for example after the selection in the view was changed.
	onTableCurrentCellChanged(table->currentRow(), table->currentColumn(), -1, -1);
}


void KorInterfaceListWidget::on_tableWidget_cellDoubleClicked(int, int) {
	on_actionEdit_triggered();
}


unsigned int KorInterfaceListWidget::currentIndex(const char * location) const {
	const int row = m_ui->tableWidget->currentRow();
	// Checked against the project, not the table's row count, because the result indexes the
	// project's vector.
	if (row < 0 || static_cast<std::size_t>(row) >= project().m_conditions.m_interfaces.size())
		throw ZEK::Exception(ZEK::MessageFormatter("Interface condition index %1 out of range.").arg(row), location);
	return static_cast<unsigned int>(row);
}


KorInterfaceEditDialog * KorInterfaceListWidget::editDialog() {
	if (m_editDialog == nullptr)
		m_editDialog = new KorInterfaceEditDialog(this);
	return m_editDialog;
}


void KorInterfaceListWidget::addEdited(KORVINA::Interface & iface, bool copyOfStored) {
	// Index -1 stands for an interface that is not in the project yet. On cancel the local copy is
	// dropped and no command is pushed.
	if (!editDialog()->edit(iface, -1, copyOfStored))
		return;
	KorUndoCommandBase::push(new KorUndoAddInterface(tr("New interface added"), iface));
	// Comes after the push, since the new interface has no row before the command has run.
	KorDockListUtils::selectLastRow(m_ui->tableWidget, 1);
}


void KorInterfaceListWidget::on_actionAdd_triggered() {
	const std::vector<Interface> & interfaces = project().m_conditions.m_interfaces;
	Interface iface;
	// The names are passed as a pointer range; in a project without interfaces both ends are equal
	// and the range is empty.
	iface.m_name = KORVINA::uniqueName(tr("New interface").toStdString(), interfaces.data(),
		interfaces.data() + interfaces.size());
	addEdited(iface, false);
}


void KorInterfaceListWidget::on_actionDuplicate_triggered() {
	const unsigned int index = currentIndex("[KorInterfaceListWidget::on_actionDuplicate_triggered]");
	const std::vector<Interface> & interfaces = project().m_conditions.m_interfaces;
	// A copy, not a reference: the name changed next must not touch the stored interface.
	Interface iface = interfaces[index];
	iface.m_name = KORVINA::uniqueName(iface.m_name, interfaces.data(), interfaces.data() + interfaces.size());
	// judged and kept as the stored one: what the user leaves as shown stays exactly as it is
	addEdited(iface, true);
}


void KorInterfaceListWidget::on_actionEdit_triggered() {
	const unsigned int index = currentIndex("[KorInterfaceListWidget::on_actionEdit_triggered]");
	// The dialog works on a copy, so cancelling leaves the project as it was and accepting changes
	// it through the undo command alone.
	Interface iface = project().m_conditions.m_interfaces[index];
	if (editDialog()->edit(iface, static_cast<int>(index)))
		KorUndoModifyInterface::createUndoAction(index, iface);
}


void KorInterfaceListWidget::on_actionRemove_triggered() {
	// The row can serve as the interface index because updateTable() fills the rows in project
	// order.
	KorUndoRemoveInterface::createRemoveDefinitionAction(static_cast<unsigned int>(m_ui->tableWidget->currentRow()));
}


// Serves all four assign actions; sender() tells which side was triggered.
void KorInterfaceListWidget::onAssignTriggered() {
	if (m_constructionView == nullptr)
		return;
	// Held by value, because the selection is needed again at the end, when the view has already
	// lost it.
	const ZEK::rectangle<unsigned int> rect = m_constructionView->selectionRect();
	if (rect.left == KorConstructionGraphicsView::NONE)
		return;
	const int row = m_ui->tableWidget->currentRow();
	if (row < 0 || static_cast<std::size_t>(row) >= project().m_conditions.m_interfaces.size())
		return;
	const QString name = QString::fromStdString(project().m_conditions.m_interfaces[static_cast<std::size_t>(row)].m_name);
	Assignment a;
	a.m_type = Assignment::AT_Interface;
	a.m_reference = name.toStdString();
	// interfaces lie on one side of the selection only
	a.m_location = KorDockListUtils::sideLocation(sender(), m_ui->actionAssignLeft, m_ui->actionAssignRight,
		m_ui->actionAssignBottom, m_ui->actionAssignTop, Assignment::AL_Element);
	// AL_Element is the fallback passed in above, so it means that the sender was none of the four
	// actions.
	if (a.m_location == Assignment::AL_Element)
		return;
	KorDockListUtils::setSelectionRange(a, rect);
	// Tests the side actually chosen, in addition to the disabled left action, and tells the user
	// the reason instead of assigning.
	if (KorDockListUtils::isInterfaceOnRotationAxis(a, project().m_disc)) {
		Panelo::Dialogs::critical(this, tr("Assign interface"), KorDockListUtils::rotationAxisInterfaceReason());
		return;
	}
	// The command takes the complete new list, so the addition is made on a copy and the project's
	// own list stays untouched until the push.
	std::vector<Assignment> assignments = project().m_assignments.m_assignments;
	assignments.push_back(a);
	KorUndoCommandBase::push(new KorUndoAssignments(tr("Assigned surface/boundary '%1'").arg(name), assignments));
	// the view's rebuild cleared the selection: put it back
	m_constructionView->selectCells(rect);
}
