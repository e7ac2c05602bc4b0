/*
 * Lists the project's initial, field or contact conditions, one kind per widget as fixed by
 * m_assignmentType, and assigns them to the cells selected in the construction view. Row number
 * and index in the project's list are the same, and the dialogs, commands and checks all build on
 * that. Edits run on a copy in a dialog and reach the project as undo commands; the project
 * handler's modified signal then leads through onModified() back to updateTable(). The assign
 * actions depend on both the current row and the view's selection, so a change of either leads to
 * updateAssignActions().
 */
#include "KorConditionListWidget.h"
#include "ui_KorConditionListWidget.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include <QHeaderView>
#include <QSignalBlocker>
#include <QSizePolicy>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include <KORVINA/Assignment.h>
#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ContactCond.h>
#include <KORVINA/FieldCond.h>
#include <KORVINA/InitialCond.h>
#include <KORVINA/Project.h>

#include "KorAppInterface.h"
#include "KorConstructionGraphicsView.h"
#include "KorContactConditionEditDialog.h"
#include "KorDockListUtils.h"
#include "KorFieldConditionEditDialog.h"
#include "KorGuiUtils.h"
#include "KorInitialConditionEditDialog.h"
#include "KorProjectHandler.h"
#include "KorUndoAddContactCond.h"
#include "KorUndoAddFieldCond.h"
#include "KorUndoAddInitialCond.h"
#include "KorUndoAssignments.h"
#include "KorUndoModifyContactCond.h"
#include "KorUndoModifyFieldCond.h"
#include "KorUndoModifyInitialCond.h"
#include "KorUndoRemoveDefinition.h"
#include "UniqueName.h"

using KORVINA::Assignment;
using KORVINA::ContactCond;
using KORVINA::FieldCond;
using KORVINA::InitialCond;

namespace {

// The handler is not checked for null here; onModified() asks isValid() before it lets anything
// read the project.
KORVINA::Project & project() {
	return KorProjectHandler::instance()->project();
}

// Some types share a colour, for example energy source, heat exchanger and volume absorption, so
// the swatch alone does not identify the type. The tool tip set in updateTable() tells them apart.
// An unknown type gives white.
QColor fieldCondColor(int type) {
	switch (type) {
		case FieldCond::FT_EnergySource:		return QColor("#e00000");
		case FieldCond::FT_WaterSource:			return QColor("#0000d5");
		case FieldCond::FT_LongWaveRadiation:	return QColor("#8c0098");
		case FieldCond::FT_AirChange:			return QColor("#1ac2f3");
		case FieldCond::FT_ConvectiveSource:	return QColor("#5e8deb");
		case FieldCond::FT_GroundWaterFlow:		return QColor("#df8e2d");
		case FieldCond::FT_VOCSource:			return QColor("#442222");
		case FieldCond::FT_RainSource:			return QColor("#7fff00");
		case FieldCond::FT_HeatExchanger:		return QColor("#e00000");
		case FieldCond::FT_WaterConvection:		return QColor("#0000d5");
		case FieldCond::FT_VolumeAbsorption:	return QColor("#e00000");
		default:								return QColor(Qt::white);
	}
}

// Types that describe the same quantity in other units share a case: four moisture types give one
// blue and three salt or solution types one grey.
QColor initialCondColor(int type) {
	switch (type) {
		case InitialCond::IT_Temperature:			return QColor("#e00000");
		case InitialCond::IT_MoistureContent:
		case InitialCond::IT_MoistureMass:
		case InitialCond::IT_MoistureMassByMass:
		case InitialCond::IT_CapillaryPressure:		return QColor("#0000d5");
		case InitialCond::IT_RelativeHumidity:		return QColor("#5e8deb");
		case InitialCond::IT_VOCMass:				return QColor("#442222");
		case InitialCond::IT_SolutionMass:
		case InitialCond::IT_SolutionContent:
		case InitialCond::IT_SaltMass:				return QColor("#aaaaaa");
		default:									return QColor(Qt::white);
	}
}

/*! Tool tips of the field-condition types, in the order of FieldCond::condition_t. */
const char * const FIELD_COND_TOOLTIPS[FieldCond::NUM_FT] = {
	QT_TRANSLATE_NOOP("KorConditionListWidget", "Simple energy source"),
	QT_TRANSLATE_NOOP("KorConditionListWidget", "Moisture source"),
	QT_TRANSLATE_NOOP("KorConditionListWidget", "Longwave radiation source"),
	QT_TRANSLATE_NOOP("KorConditionListWidget", "Air change source"),
	QT_TRANSLATE_NOOP("KorConditionListWidget", "Convective leakage source"),
	QT_TRANSLATE_NOOP("KorConditionListWidget", "Water flow source"),
	QT_TRANSLATE_NOOP("KorConditionListWidget", "Simple VOC source"),
	QT_TRANSLATE_NOOP("KorConditionListWidget", "Rain penetration source"),
	QT_TRANSLATE_NOOP("KorConditionListWidget", "Heat exchanger source"),
	QT_TRANSLATE_NOOP("KorConditionListWidget", "Water convection source"),
	QT_TRANSLATE_NOOP("KorConditionListWidget", "Volume radiation absorption")
};

/*! A cell that is neither editable nor (with selectable false) selectable. */
QTableWidgetItem * readOnlyItem(const QString & text, bool selectable) {
	QTableWidgetItem * item = new QTableWidgetItem(text);
	item->setFlags(selectable ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::ItemIsEnabled);
	return item;
}

/*! Runs the dialog on the condition at index in the project's list (-1: not in it). */
template <typename T, typename Dialog>
bool runDialog(Dialog & dialog, T & cond, int index, bool /*copyOfStored*/) {
	return dialog.edit(cond, index);
}

/*! The field-condition dialog judges a copy of a stored condition (a duplicate) as the stored one. */
bool runDialog(KorFieldConditionEditDialog & dialog, FieldCond & cond, int index, bool copyOfStored) {
	// As a non-template this overload wins over the template above for field conditions. It has to
	// be declared before editAndPush(), or the template would be chosen there without any error
	// and the copy flag would be lost.
	return dialog.edit(cond, index, copyOfStored);
}

/*! Runs the dialog (created on first use with parent) on a copy of the condition (a new one for
	EM_Add) and pushes the add or modify command when the user accepts. */
template <typename T, typename Dialog, typename AddCommand, typename ModifyCommand>
bool editAndPush(Dialog *& dialog, QWidget * parent, const std::vector<T> & list, int mode, unsigned int index,
	const QString & newName, const QString & addedText)
{
	// The pointer comes in by reference, so the dialog created here stays in the widget's member
	// and is used again at the next call.
	if (dialog == nullptr)
		dialog = new Dialog(parent);
	T cond;
	// -1 stands for a condition that is not in the list yet. It holds for new ones and duplicates,
	// and below it also decides between the add and the modify command.
	int editIndex = -1;
	// runEditDialog() passes its EditMode as a plain int, so EM_Add and EM_Duplicate must keep the
	// values 0 and 1; any other value edits in place.
	switch (mode) {
		case 0:	// add
			// The list is passed as a begin and end pointer, which also works for an empty list.
			// Names have to be unique because assignments refer to a condition by its name.
			cond.m_name = KORVINA::uniqueName(newName.toStdString(), list.data(), list.data() + list.size());
			break;
		case 1:	// duplicate
			cond = list[index];
			// The copy starts with the name of its original, which is in the list, so it needs a
			// new one before the dialog shows it.
			cond.m_name = KORVINA::uniqueName(cond.m_name, list.data(), list.data() + list.size());
			break;
		default:	// edit
			cond = list[index];
			editIndex = static_cast<int>(index);
	}
	// The dialog worked on a copy, so after a cancel there is nothing to restore and no command on
	// the undo stack.
	if (!runDialog(*dialog, cond, editIndex, mode == 1))
		return false;
	if (editIndex == -1)
		KorUndoCommandBase::push(new AddCommand(addedText, cond));
	else
		ModifyCommand::createUndoAction(index, cond);
	return true;
}

} // namespace


KorConditionListWidget::KorConditionListWidget(QWidget * parent, int assignmentType,
	KorConstructionGraphicsView * constructionView) :
	QWidget(parent),
	m_ui(new Ui::KorConditionListWidget),
	m_assignmentType(assignmentType),
	m_constructionView(constructionView)
{
	// Has to come first: it creates the widgets used below and connects the on_<object>_<signal>
	// slots by name.
	m_ui->setupUi(this);
	m_ui->verticalLayout_2->setContentsMargins(0, 0, 0, 0);
	m_ui->verticalLayout->setSpacing(0);
	m_ui->splitter->setCollapsible(0, false);

	QTableWidget * table = m_ui->tableWidget;
	table->setColumnCount(2);
	// the swatch column is narrower than the style's smallest section
	table->horizontalHeader()->setMinimumSectionSize(25);
	table->setColumnWidth(0, 25);

	QWidget * spacer = new QWidget(m_ui->toolBar);
	spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
	// The stretching spacer in front of the toggle action pushes that action to the far end of the
	// toolbar.
	m_ui->toolBar->insertWidget(m_ui->actionToggleAssignmentWindow, spacer);

	KorGuiUtils::setTableRowHeight(table, false);
	table->setMinimumHeight(50);
	m_ui->assignmentsWidget->setAssignmentType(m_assignmentType);

	// Contact conditions sit on a side of the selection and get four side actions; the other kinds
	// fill the cells and need only one.
	const bool contact = m_assignmentType == Assignment::AT_ContactCondition;
	m_ui->actionAssign->setVisible(!contact);
	m_ui->actionAssignLeft->setVisible(contact);
	m_ui->actionAssignRight->setVisible(contact);
	m_ui->actionAssignTop->setVisible(contact);
	m_ui->actionAssignBottom->setVisible(contact);

	connect(table, &QTableWidget::currentCellChanged, this, &KorConditionListWidget::onTableCurrentCellChanged);
	// The widget also works without a construction view; the list can be edited then, but
	// updateAssignActions() leaves all assign actions disabled.
	if (m_constructionView != nullptr) {
		connect(m_constructionView, &KorConstructionGraphicsView::selectionChanged, this, &KorConditionListWidget::onSelectionChanged);
		connect(m_constructionView, &KorConstructionGraphicsView::selectionCleared, this, &KorConditionListWidget::onSelectionCleared);
	}
	for (QAction * a : { m_ui->actionAssign, m_ui->actionAssignLeft, m_ui->actionAssignRight,
		m_ui->actionAssignBottom, m_ui->actionAssignTop })
	{
		// All five actions share one slot, which finds out from sender() which side is meant.
		connect(a, &QAction::triggered, this, &KorConditionListWidget::onAssignTriggered);
	}
	m_ui->actionRemove->setShortcutContext(Qt::WidgetWithChildrenShortcut);
	// Lets the shortcut work while the table has the focus. The assignments table below has a
	// remove action of its own.
	table->addAction(m_ui->actionRemove);
	if (KorProjectHandler::instance() != nullptr)
		connect(KorProjectHandler::instance(), &KorProjectHandler::modified, this, &KorConditionListWidget::onModified);

	// No rows exist before the first modified signal, so the actions start disabled.
	setRowActionsEnabled(false);
	updateAssignActions();
}


KorConditionListWidget::~KorConditionListWidget() {
	delete m_ui;
}


void KorConditionListWidget::setAssignmentWindowVisible(bool visible) {
	KorDockListUtils::setAssignmentWindowVisible(m_ui->splitter, m_ui->actionToggleAssignmentWindow, height(), visible);
}


void KorConditionListWidget::on_actionToggleAssignmentWindow_triggered() {
	// A checkable action has already switched when triggered arrives, so isChecked() is the wanted
	// state and not the previous one.
	setAssignmentWindowVisible(m_ui->actionToggleAssignmentWindow->isChecked());
}


void KorConditionListWidget::onModified(int modificationType, void * data) {
	if (!KorProjectHandler::instance()->isValid()) {
		// no project (closed): nothing to show
		const QSignalBlocker block(m_ui->tableWidget);
		// With signals blocked, losing the current row does not run onTableCurrentCellChanged(),
		// so the actions are disabled by hand in the next lines.
		m_ui->tableWidget->setRowCount(0);
		setRowActionsEnabled(false);
		updateAssignActions();
		return;
	}
	// Runs for every modification, before the filter below, because the small table keeps indexes
	// into the project's assignment list and any stale one would point to the wrong entry.
	m_ui->assignmentsWidget->updateTable();
	// The pointer carries a plain number and must never be dereferenced. For the Definition cases
	// it is an assignment type, for the ListItem cases the number of a list.
	const std::intptr_t type = reinterpret_cast<std::intptr_t>(data);
	switch (modificationType) {
		case KorProjectHandler::AssignmentsModified:
		case KorProjectHandler::AllModified:
			break;
		case KorProjectHandler::DefinitionAdded:
		case KorProjectHandler::DefinitionModified:
		case KorProjectHandler::DefinitionRemoved:
			// A change to another kind of condition leaves this list alone: a field condition
			// added does not rebuild the list of initial conditions.
			if (type != m_assignmentType)
				return;
			break;
		case KorProjectHandler::ListItemAdded:
		case KorProjectHandler::ListItemModified:
		case KorProjectHandler::ListItemRemoved:
			// boundary conditions name contact conditions: their use marks follow
			if (m_assignmentType == Assignment::AT_ContactCondition && type == KorProjectHandler::BoundaryConditionList)
				updateUseMarks();
			return;
		default:
			return;
	}
	updateTable();
	// updateTable() restored the current row with signals blocked. After a removal that row may
	// hold another condition, so the slot is called directly to highlight the assignments of the
	// one now current.
	if (modificationType == KorProjectHandler::DefinitionRemoved && m_ui->tableWidget->currentRow() != -1)
		onTableCurrentCellChanged(m_ui->tableWidget->currentRow(), m_ui->tableWidget->currentColumn(), -1, -1);
}


void KorConditionListWidget::updateTable() {
	QTableWidget * table = m_ui->tableWidget;
	// Remembered before the table is cleared, so that restoreCurrentRow() can go back to it at the
	// end.
	const int row = table->currentRow();
	{
		const QSignalBlocker block(table);
		table->clearContents();
		const KORVINA::Project & p = project();
		const int count = static_cast<int>(conditionCount());
		table->setRowCount(count);
		// Rows are filled in list order and must stay so: sorting the table would make
		// currentIndex() and the remove action address the wrong condition.
		for (int i = 0; i < count; ++i) {
			const size_t k = static_cast<size_t>(i);
			QColor swatch(Qt::white);
			QString name;
			QString toolTip;
			switch (m_assignmentType) {
				case Assignment::AT_InitialCondition: {
					const InitialCond & ic = p.m_conditions.m_initialConditions[k];
					swatch = initialCondColor(ic.m_type);
					name = QString::fromStdString(ic.m_name);
				} break;
				case Assignment::AT_FieldCondition: {
					const FieldCond & fc = p.m_conditions.m_fieldConditions[k];
					swatch = fieldCondColor(fc.m_type);
					name = QString::fromStdString(fc.m_name);
					// The type indexes the tool tip array, so a value outside 0 to NUM_FT - 1 must
					// not get there; such a condition just has no tip.
					if (fc.m_type >= 0 && fc.m_type < FieldCond::NUM_FT)
						toolTip = tr(FIELD_COND_TOOLTIPS[fc.m_type]);
				} break;
				// Any type other than the two above is treated as a contact condition, here and in
				// the other switches of this class.
				default:
					name = QString::fromStdString(p.m_conditions.m_contactConditions[k].m_name);
			}
			QTableWidgetItem * swatchItem = readOnlyItem(QString(), false);
			swatchItem->setBackground(QBrush(swatch));
			table->setItem(i, 0, swatchItem);
			QTableWidgetItem * nameItem = readOnlyItem(name, true);
			nameItem->setToolTip(toolTip);
			table->setItem(i, 1, nameItem);
		}
		// Still within the signal block, so restoring the row does not highlight its assignments
		// each time the table is refilled. The result tells whether there is a row for the actions
		// to work on.
		setRowActionsEnabled(KorDockListUtils::restoreCurrentRow(table, row, 1));
	}
	// The rectangle is ignored. The call only updates the assign actions, as the refill may have
	// gained or lost the current row.
	onSelectionChanged(QRect());
	// Comes last because the marks are set on the items, and those were just created anew.
	updateUseMarks();
}


// Collects the names in use and marks the rows by name. A contact condition counts as used through
// an assignment of its own or through a boundary condition that names it, so one without any
// assignment can still be marked.
void KorConditionListWidget::updateUseMarks() {
	const KORVINA::Project & p = project();
	std::set<std::string> used;
	for (const Assignment & a : p.m_assignments.m_assignments)
		if (a.m_type == m_assignmentType)
			used.insert(a.m_reference);
	if (m_assignmentType == Assignment::AT_ContactCondition)
		for (const KORVINA::BoundaryCond & bc : p.m_conditions.m_boundaryConditions)
			if (!bc.m_contactConditionName.empty())	// an empty name refers to nothing
				used.insert(bc.m_contactConditionName);
	KorDockListUtils::updateUseMarks(m_ui->tableWidget, 1, used, font());
}


void KorConditionListWidget::setRowActionsEnabled(bool enabled) {
	m_ui->actionRemove->setEnabled(enabled);
	m_ui->actionEdit->setEnabled(enabled);
	m_ui->actionDuplicate->setEnabled(enabled);
}


void KorConditionListWidget::updateAssignActions() {
	// This order, left, right, bottom, top, has to match that of selectionSides(), since both are
	// read with the same index. For sides {4, 0, 4, 0} only left and bottom become enabled.
	QAction * const sideActions[] = { m_ui->actionAssignLeft, m_ui->actionAssignRight,
		m_ui->actionAssignBottom, m_ui->actionAssignTop };
	// Everything is switched off first, so each early return below leaves no assign action enabled
	// from an earlier selection.
	m_ui->actionAssign->setEnabled(false);
	for (QAction * a : sideActions)
		a->setEnabled(false);
	if (m_ui->tableWidget->currentRow() == -1 || m_constructionView == nullptr)
		return;
	const std::vector<unsigned int> & sides = m_constructionView->selectionSides();
	// Without a selection, or with a side list that does not have exactly four entries, the loop
	// below must not run, since it reads sides[0] to sides[3].
	if (m_constructionView->selectionRect().left == KorConstructionGraphicsView::NONE || sides.size() != 4)
		return;
	m_ui->actionAssign->setEnabled(true);
	// a side between occupied cells all along is an inner contact face
	for (unsigned int i = 0; i < 4; ++i)
		sideActions[i]->setEnabled(sides[i] == 4);
}


// The argument is not used; the current selection is asked from the view itself, which lets
// updateTable() call this with an empty rectangle.
void KorConditionListWidget::onSelectionChanged(QRect) {
	updateAssignActions();
}


void KorConditionListWidget::onSelectionCleared() {
	updateAssignActions();
}


void KorConditionListWidget::onTableCurrentCellChanged(int currentRow, int, int, int) {
	if (currentRow == -1) {
		setRowActionsEnabled(false);
		return;
	}
	setRowActionsEnabled(true);
	const QTableWidgetItem * item = m_ui->tableWidget->item(currentRow, 1);
	// Assignments are found by type and name, not by index. A missing item gives an empty name
	// instead of a null access.
	KorDockListUtils::highlightAssignments(m_assignmentType, item != nullptr ? item->text().toStdString() : std::string());
	updateAssignActions();
}


// Clicking the row that is already current emits no currentCellChanged, so this call highlights
// its assignments again.
void KorConditionListWidget::on_tableWidget_clicked(const QModelIndex &) {
	const QTableWidget * table = m_ui->tableWidget;
	onTableCurrentCellChanged(table->currentRow(), table->currentColumn(), -1, -1);
}


void KorConditionListWidget::on_tableWidget_cellDoubleClicked(int, int) {
	on_actionEdit_triggered();
}


unsigned int KorConditionListWidget::conditionCount() const {
	const KORVINA::Project & p = project();
	switch (m_assignmentType) {
		case Assignment::AT_InitialCondition:	return static_cast<unsigned int>(p.m_conditions.m_initialConditions.size());
		case Assignment::AT_FieldCondition:		return static_cast<unsigned int>(p.m_conditions.m_fieldConditions.size());
		default:								return static_cast<unsigned int>(p.m_conditions.m_contactConditions.size());
	}
}


unsigned int KorConditionListWidget::currentIndex(const char * location) const {
	const int row = m_ui->tableWidget->currentRow();
	// Without a current row, -1 becomes the largest unsigned value and fails the same test as a
	// row beyond the list, so both cases throw. The message still shows the signed value, -1.
	if (static_cast<unsigned int>(row) >= conditionCount()) {
		const char * text = m_assignmentType == Assignment::AT_InitialCondition ? "Initial condition index %1 out of range."
			: m_assignmentType == Assignment::AT_FieldCondition ? "Field condition index %1 out of range."
			: "Contact condition index %1 out of range.";
		throw ZEK::Exception(ZEK::MessageFormatter(text).arg(row), location);
	}
	return static_cast<unsigned int>(row);
}


// Picks the dialog, list and commands that belong to the assignment type; the work itself is in
// editAndPush(). Each kind keeps its dialog in a member of its own. The index is ignored for
// EM_Add, and false means that the user cancelled.
bool KorConditionListWidget::runEditDialog(EditMode mode, unsigned int index) {
	const KORVINA::Conditions & c = project().m_conditions;
	switch (m_assignmentType) {
		case Assignment::AT_InitialCondition:
			return editAndPush<InitialCond, KorInitialConditionEditDialog, KorUndoAddInitialCond, KorUndoModifyInitialCond>(
				m_initialCondEditDialog, this, c.m_initialConditions, mode, index,
				tr("New initial condition"), tr("New initial condition added"));
		case Assignment::AT_FieldCondition:
			return editAndPush<FieldCond, KorFieldConditionEditDialog, KorUndoAddFieldCond, KorUndoModifyFieldCond>(
				m_fieldCondEditDialog, this, c.m_fieldConditions, mode, index,
				tr("New field condition"), tr("New field condition added"));
		default:
			return editAndPush<ContactCond, KorContactConditionEditDialog, KorUndoAddContactCond, KorUndoModifyContactCond>(
				m_contactCondEditDialog, this, c.m_contactConditions, mode, index,
				tr("New contact condition"), tr("New contact condition added"));
	}
}


void KorConditionListWidget::selectLastRow() {
	KorDockListUtils::selectLastRow(m_ui->tableWidget, 1);
}


void KorConditionListWidget::on_actionAdd_triggered() {
	// the contact-condition editor offers the foils of the material database
	if (m_assignmentType == Assignment::AT_ContactCondition && KorAppInterface::instance() != nullptr
		&& !KorAppInterface::instance()->waitForMaterialDBThread())
	{
		// A false result of the wait ends the action before a dialog opens, and the list stays
		// unchanged.
		return;
	}
	// Selecting the last row counts on the new condition standing at the end of the list, and on
	// onModified() having refilled the table by the time the push returns.
	if (runEditDialog(EM_Add, 0))
		selectLastRow();
}


void KorConditionListWidget::on_actionDuplicate_triggered() {
	// Throws when no valid row is current, so the dialog never gets an index outside the list. The
	// text passed in names this method in the exception.
	const unsigned int index = currentIndex("[KorConditionListWidget::on_actionDuplicate_triggered]");
	if (runEditDialog(EM_Duplicate, index))
		selectLastRow();
}


void KorConditionListWidget::on_actionEdit_triggered() {
	const unsigned int index = currentIndex("[KorConditionListWidget::on_actionEdit_triggered]");
	runEditDialog(EM_Edit, index);
}


void KorConditionListWidget::on_actionRemove_triggered() {
	KorUndoRemoveDefinition::createRemoveDefinitionAction(m_assignmentType,
		static_cast<unsigned int>(m_ui->tableWidget->currentRow()));
}


void KorConditionListWidget::onAssignTriggered() {
	if (m_constructionView == nullptr)
		return;
	// Taken as a copy, because pushing the command makes the view clear its selection and the
	// rectangle is needed again at the end.
	const ZEK::rectangle<unsigned int> rect = m_constructionView->selectionRect();
	if (rect.left == KorConstructionGraphicsView::NONE)
		return;
	// never read a condition outside the project list
	const int row = m_ui->tableWidget->currentRow();
	// The row is tested for -1 before the cast. Unlike currentIndex(), this slot returns quietly
	// instead of throwing.
	if (row < 0 || static_cast<unsigned int>(row) >= conditionCount())
		return;
	const QTableWidgetItem * item = m_ui->tableWidget->item(row, 1);
	if (item == nullptr)
		return;
	// The text is copied out of the item, since the push below refills the table and the item
	// pointer must not be used afterwards.
	const QString name = item->text();

	Assignment a;
	a.m_type = static_cast<Assignment::type_t>(m_assignmentType);
	a.m_reference = name.toStdString();
	// sender() is only set while a signal is being delivered, so this slot has to be reached
	// through one of the assign actions and not by a direct call.
	a.m_location = KorDockListUtils::sideLocation(sender(), m_ui->actionAssignLeft, m_ui->actionAssignRight,
		m_ui->actionAssignBottom, m_ui->actionAssignTop, Assignment::AL_Element);
	KorDockListUtils::setSelectionRange(a, rect);

	std::vector<Assignment> assignments = project().m_assignments.m_assignments;
	// The new assignment goes to the end of the list, so it also becomes the last row of the
	// assignments table below.
	assignments.push_back(a);
	QString text;
	// The placeholder stays in the translated text and the name is filled in when the command is
	// created, so one translation serves all names.
	switch (m_assignmentType) {
		case Assignment::AT_InitialCondition:	text = tr("Assigned initial condition '%1'"); break;
		case Assignment::AT_FieldCondition:		text = tr("Assigned source/sink (field condition) '%1'"); break;
		default:								text = tr("Assigned resistance (contact condition) '%1'");
	}
	KorUndoCommandBase::push(new KorUndoAssignments(text.arg(name), assignments));
	// the view's rebuild cleared the selection: put it back
	m_constructionView->selectCells(rect);
}
