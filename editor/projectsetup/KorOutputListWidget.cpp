/*
 * Lists the project's outputs with a colour swatch for the quantity and assigns the current output
 * to the cells selected in the construction view. Two signal sources drive it: the project
 * handler's modified signal rebuilds the rows, and the view's selection signals re-evaluate the
 * assign actions. These actions depend on both the current row and the selection, so the paths
 * meet in onSelectionCleared, which reads both afresh. A row number is the index into
 * m_outputs.m_outputFiles. Outputs are edited as copies, and the project is changed through undo
 * commands.
 */
#include "KorOutputListWidget.h"
#include "ui_KorOutputListWidget.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <QFile>
#include <QHeaderView>
#include <QEvent>
#include <QSignalBlocker>
#include <QSizePolicy>
#include <QStyle>

#include <KORVINA/Assignment.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/OutputFile.h>
#include <KORVINA/Project.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/QuantityManager.h>

#include "KorAppInterface.h"
#include "KorConstructionGraphicsView.h"
#include "KorCoordinateAssignmentSelectionDialog.h"
#include "KorDockListUtils.h"
#include "KorGuiUtils.h"
#include "KorOutputEditDialog.h"
#include "KorProjectHandler.h"
#include "KorUndoAddOutput.h"
#include "KorUndoAssignments.h"
#include "KorUndoModifyOutput.h"
#include "KorUndoRemoveDefinition.h"
#include "UniqueName.h"

using KORVINA::Assignment;
using KORVINA::OutputFile;

namespace {

const char * const WARNING_ICON = ":/gfx/symbols/warning_24x24/Warning_on_red_24x24.png";

KORVINA::Project & project() {
	return KorProjectHandler::instance()->project();
}

/*! The keyword of a type index, "---" for no valid index. */
QString typeKeyword(const char * enumeration, int index) {
	// Keeps values outside 0 to 4 away from the keyword lookup: 4 is looked up, -1 and 5 give the
	// dashes.
	if (index < 0 || index > 4)
		return QStringLiteral("---");
	return QString::fromUtf8(KORVINA::KeywordList::Keyword(enumeration, index));
}

/*! The icon of the resource, or the style's icon when the resource is missing. */
QIcon iconOrStandard(const QWidget * widget, const QString & resource, QStyle::StandardPixmap standard) {
	// A path starting with ":/" names a resource built into the program, and QFile::exists can
	// test those too.
	if (QFile::exists(resource))
		return QIcon(resource);
	return widget->style()->standardIcon(standard);
}

} // namespace


KorOutputListWidget::KorOutputListWidget(QWidget * parent, KorConstructionGraphicsView * constructionView) :
	QWidget(parent),
	m_ui(new Ui::KorOutputListWidget),
	m_constructionView(constructionView)
{
	m_ui->setupUi(this);
	// The first pane cannot be dragged down to nothing; only the other side of the splitter can be
	// folded away.
	m_ui->splitter->setCollapsible(0, false);

	QTableWidget * table = m_ui->tableWidget;
	table->setColumnCount(2);
	// the swatch column is narrower than the style's smallest section
	table->horizontalHeader()->setMinimumSectionSize(18);
	table->setColumnWidth(0, 18);
	KorGuiUtils::setTableRowHeight(table, false);

	// The expanding spacer takes the free width of the tool bar and so pushes the toggle action,
	// and what follows it, to the far end.
	QWidget * spacer = new QWidget(m_ui->toolBar);
	spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
	m_ui->toolBar->insertWidget(m_ui->actionToggleAssignmentWindow, spacer);
	if (m_ui->actionHelp->icon().availableSizes().isEmpty())	// the picture is not installed
		m_ui->actionHelp->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
	KorOutputEditDialog::updateOutputsHelp(m_ui->actionHelp);

	m_ui->assignmentsWidget->setAssignmentType(Assignment::AT_Output);

	connect(table, &QTableWidget::currentCellChanged, this, &KorOutputListWidget::onTableCurrentCellChanged);
	// The view is optional. Without it the list can still be edited, but onSelectionCleared leaves
	// the assign actions disabled.
	if (m_constructionView != nullptr) {
		connect(m_constructionView, &KorConstructionGraphicsView::selectionChanged, this, &KorOutputListWidget::onSelectionChanged);
		connect(m_constructionView, &KorConstructionGraphicsView::selectionCleared, this, &KorOutputListWidget::onSelectionCleared);
	}
	for (QAction * a : { m_ui->actionAssign, m_ui->actionAssignLeft, m_ui->actionAssignRight,
		m_ui->actionAssignBottom, m_ui->actionAssignTop })
	{
		// All five actions share one slot, which tells them apart by sender(). It therefore has to
		// be reached through these connections and not by a plain call.
		connect(a, &QAction::triggered, this, &KorOutputListWidget::onAssignTriggered);
	}
	m_ui->actionRemove->setShortcutContext(Qt::WidgetWithChildrenShortcut);
	table->addAction(m_ui->actionRemove);
	if (KorProjectHandler::instance() != nullptr)
		connect(KorProjectHandler::instance(), &KorProjectHandler::modified, this, &KorOutputListWidget::onModified);

	setRowActionsEnabled(false);
	// No row is current yet, so this call just switches all assign actions off.
	onSelectionCleared();
}


KorOutputListWidget::~KorOutputListWidget() {
	delete m_ui;
}


void KorOutputListWidget::setAssignmentWindowVisible(bool visible) {
	KorDockListUtils::setAssignmentWindowVisible(m_ui->splitter, m_ui->actionToggleAssignmentWindow, height(), visible);
}


// The checked state of the toggle action is the only record read here, so it has to stay in step
// with the splitter.
bool KorOutputListWidget::isAssignmentWindowVisible() const {
	return m_ui->actionToggleAssignmentWindow->isChecked();
}


void KorOutputListWidget::on_actionToggleAssignmentWindow_triggered() {
	// Qt flips a checkable action before it emits triggered, so isChecked() is already the state
	// the user asked for.
	setAssignmentWindowVisible(m_ui->actionToggleAssignmentWindow->isChecked());
}


QString KorOutputListWidget::outputToolTip(const OutputFile & output) {
	QString tip = "<html><body><table>";
	// Quantity and grid names are free text inside HTML; unescaped, a "<" in a name would be read
	// as the start of a tag.
	tip += tr("<tr><td>Quantity:</td><td><i>%1</i></td></tr>").arg(QString::fromStdString(output.m_quantity).toHtmlEscaped());
	tip += tr("<tr><td>Output grid:</td><td><i>%1</i></td></tr>").arg(QString::fromStdString(output.m_gridName).toHtmlEscaped());
	tip += tr("<tr><td>Spatial integration:&nbsp;</td><td><i>%1</i></td></tr>")
		.arg(typeKeyword("OutputFile::space_type_t", output.m_spaceType));
	tip += tr("<tr><td>Time integration:</td><td><i>%1</i></td></tr>")
		.arg(typeKeyword("OutputFile::time_type_t", output.m_timeType));
	tip += "</table></body></html>";
	return tip;
}


void KorOutputListWidget::onModified(int modificationType, void * data) {
	if (!KorProjectHandler::instance()->isValid()) {
		// no project (closed): nothing to show
		const QSignalBlocker block(m_ui->tableWidget);
		m_ui->tableWidget->setRowCount(0);
		setRowActionsEnabled(false);
		// With the table emptied there is no current row, so this disables the assign actions too.
		onSelectionCleared();
		return;
	}
	// Done for every modification of a valid project, before the filter below returns for kinds
	// that leave the output table alone.
	m_ui->assignmentsWidget->updateTable();
	// The number is stored in the pointer value itself; it is an assignment type or a list
	// identifier, depending on the modification type.
	const std::intptr_t list = reinterpret_cast<std::intptr_t>(data);
	switch (modificationType) {
		// Assignments decide which outputs are marked as used, so a change there also needs the
		// rebuild.
		case KorProjectHandler::AssignmentsModified:
		case KorProjectHandler::AllModified:
			break;
		case KorProjectHandler::DefinitionAdded:
		case KorProjectHandler::DefinitionModified:
		case KorProjectHandler::DefinitionRemoved:
			if (list != Assignment::AT_Output)
				return;
			break;
		case KorProjectHandler::ListItemAdded:
		case KorProjectHandler::ListItemModified:
		case KorProjectHandler::ListItemRemoved:
			// renaming or removing a grid changes the grid names that the tooltips show
			if (list != KorProjectHandler::OutputGridList)
				return;
			break;
		default:
			return;
	}
	updateTable();
	// A removal can leave the row number unchanged while another output moves into it: of A, B and
	// C, removing B puts C into row 1. The rebuild blocks the table's signals, so the highlighting
	// for the new output is started by hand.
	if (modificationType == KorProjectHandler::DefinitionRemoved && m_ui->tableWidget->currentRow() != -1)
		onTableCurrentCellChanged(m_ui->tableWidget->currentRow(), m_ui->tableWidget->currentColumn(), -1, -1);
}


void KorOutputListWidget::updateTable() {
	QTableWidget * table = m_ui->tableWidget;
	const int row = table->currentRow();
	{
		// Clearing and refilling would emit currentCellChanged for half-built rows. The slot's
		// work is made up for below: the row actions from the result of restoreCurrentRow, the
		// assign actions by onSelectionCleared.
		const QSignalBlocker block(table);
		table->clearContents();
		const std::vector<OutputFile> & outputs = project().m_outputs.m_outputFiles;
		const int count = static_cast<int>(outputs.size());
		table->setRowCount(count);
		for (int i = 0; i < count; ++i) {
			const OutputFile & of = outputs[static_cast<std::size_t>(i)];
			QTableWidgetItem * swatch = new QTableWidgetItem;
			// Not selectable, so the selection rests on the name in column 1; that is also the
			// column given to restoreCurrentRow and selectLastRow.
			swatch->setFlags(Qt::ItemIsEnabled);
			const ZEK::Quantity * q = KorOutputEditDialog::findQuantity(of.m_quantity);
			if (q != nullptr) {
				// Only red, green and blue are taken over, which makes the swatch opaque:
				// 0x80FF0000 becomes plain red (255, 0, 0).
				const QRgb argb = q->m_color.toARGB();
				swatch->setBackground(QBrush(QColor(qRed(argb), qGreen(argb), qBlue(argb))));
			}
			else {
				// An output whose quantity is not in the settings' list stays in the table, so
				// that it can still be edited or removed.
				swatch->setIcon(iconOrStandard(this, WARNING_ICON, QStyle::SP_MessageBoxWarning));
				swatch->setToolTip(tr("Invalid/unknown quantity."));
			}
			table->setItem(i, 0, swatch);
			QTableWidgetItem * name = new QTableWidgetItem(QString::fromStdString(of.m_name));
			name->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
			name->setToolTip(outputToolTip(of));
			table->setItem(i, 1, name);
		}
		setRowActionsEnabled(KorDockListUtils::restoreCurrentRow(table, row, 1));
	}
	// Has to follow the fill, since the marks are set on the name items of column 1.
	updateUseMarks();
	onSelectionCleared();
}


void KorOutputListWidget::updateUseMarks() {
	// Assignments refer to outputs by name. The type is checked as well, because an assignment of
	// another type may carry the same reference text.
	std::set<std::string> used;
	for (const Assignment & a : project().m_assignments.m_assignments)
		if (a.m_type == Assignment::AT_Output)
			used.insert(a.m_reference);
	KorDockListUtils::updateUseMarks(m_ui->tableWidget, 1, used, font());
}


void KorOutputListWidget::setRowActionsEnabled(bool enabled) {
	m_ui->actionRemove->setEnabled(enabled);
	m_ui->actionEdit->setEnabled(enabled);
	m_ui->actionDuplicate->setEnabled(enabled);
}


void KorOutputListWidget::onTableCurrentCellChanged(int currentRow, int, int, int) {
	if (currentRow == -1) {
		setRowActionsEnabled(false);
		return;
	}
	setRowActionsEnabled(true);
	// A cell can be without an item; an empty name is then passed on.
	const QTableWidgetItem * item = m_ui->tableWidget->item(currentRow, 1);
	KorDockListUtils::highlightAssignments(Assignment::AT_Output,
		item != nullptr ? item->text().toStdString() : std::string());
	// Another output may have another kind of quantity, which changes the assignments it allows.
	onSelectionCleared();
}


// Clicking the row that is already current emits no currentCellChanged. Calling the slot from here
// brings the highlighting back in that case; for a newly chosen row it merely runs again.
void KorOutputListWidget::on_tableWidget_clicked(const QModelIndex &) {
	const QTableWidget * table = m_ui->tableWidget;
	onTableCurrentCellChanged(table->currentRow(), table->currentColumn(), -1, -1);
}


void KorOutputListWidget::on_tableWidget_cellDoubleClicked(int, int) {
	on_actionEdit_triggered();
}


// The rectangle is ignored because onSelectionCleared asks the view for the selection itself.
void KorOutputListWidget::onSelectionChanged(QRect) {
	onSelectionCleared();
}


// Serves every change of row, selection or project, not just a cleared selection. It starts with
// all five actions disabled and enables them at the end, so each early return leaves them off.
void KorOutputListWidget::onSelectionCleared() {
	// The order left, right, bottom, top must match the entries of selectionSides(), since both
	// are read with the same index below.
	QAction * const sideActions[] = { m_ui->actionAssignLeft, m_ui->actionAssignRight,
		m_ui->actionAssignBottom, m_ui->actionAssignTop };
	m_ui->actionAssign->setEnabled(false);
	for (QAction * a : sideActions)
		a->setEnabled(false);
	const int row = m_ui->tableWidget->currentRow();
	if (row == -1 || m_constructionView == nullptr || KorProjectHandler::instance() == nullptr
		|| !KorProjectHandler::instance()->isValid())
		return;
	const std::vector<unsigned int> & sides = m_constructionView->selectionSides();
	// NONE as the left edge marks an empty selection. The size is tested because the loop below
	// reads entries 0 to 3.
	if (m_constructionView->selectionRect().left == KorConstructionGraphicsView::NONE || sides.size() != 4)
		return;
	const std::vector<OutputFile> & outputs = project().m_outputs.m_outputFiles;
	if (static_cast<std::size_t>(row) >= outputs.size())
		return;

	const OutputFile & of = outputs[static_cast<std::size_t>(row)];
	bool elements = false;
	bool sidesAllowed = false;
	const ZEK::Quantity * q = KorOutputEditDialog::findQuantity(of.m_quantity);
	// The kind of an unknown quantity cannot be told, so the error is reported and neither
	// elements nor sides are ruled out.
	if (q == nullptr) {
		ZEK::postFormattedMessage(ZEK::MessageFormatter("Quantity '%1' is not recognized.").arg(of.m_quantity),
			ZEK::MessageType::Error, "[KorOutputListWidget::onSelectionCleared]", -1);
		elements = sidesAllowed = true;
	}
	else {
		// States and sources belong to elements, boundary fluxes to sides, and fluxes to either;
		// any other type allows no assignment.
		switch (q->m_type) {
			case ZEK::Quantity::STATE:
			case ZEK::Quantity::SOURCE:	elements = true; break;
			case ZEK::Quantity::FLUX:	elements = sidesAllowed = true; break;
			case ZEK::Quantity::BCFLUX:	sidesAllowed = true; break;
			default:					break;
		}
	}
	m_ui->actionAssign->setEnabled(elements);
	// Each side is judged by itself: a value of 2 or 7 enables its action, 1 or 8 leaves it
	// disabled.
	if (sidesAllowed) {
		// at least one cell along the side holds an element, no empty cell along it borders one
		for (unsigned int i = 0; i < 4; ++i)
			sideActions[i]->setEnabled(sides[i] >= 2 && sides[i] <= 7);
	}
}


unsigned int KorOutputListWidget::currentIndex(const char * location) const {
	const int row = m_ui->tableWidget->currentRow();
	// With 2 outputs, rows 0 and 1 pass; -1 and 2 throw, with the caller's name as location.
	if (row < 0 || static_cast<std::size_t>(row) >= project().m_outputs.m_outputFiles.size())
		throw ZEK::Exception(ZEK::MessageFormatter("Output index %1 out of range.").arg(row), location);
	return static_cast<unsigned int>(row);
}


// One dialog is created on first use and reused; edit() loads it anew for each call. On false the
// callers drop their copy, so a cancelled dialog leaves the project's output list as it was.
bool KorOutputListWidget::runEditDialog(OutputFile & output, int index) {
	if (m_outputEditDialog == nullptr)
		m_outputEditDialog = new KorOutputEditDialog(this);
	return m_outputEditDialog->edit(output, index);
}


void KorOutputListWidget::selectLastRow() {
	KorDockListUtils::selectLastRow(m_ui->tableWidget, 1);
}


void KorOutputListWidget::on_actionAdd_triggered() {
	const std::vector<OutputFile> & outputs = project().m_outputs.m_outputFiles;
	OutputFile of;
	// The proposed name is made unique before the dialog opens; the existing outputs are passed as
	// a pointer range, empty when there are none.
	of.m_name = KORVINA::uniqueName(tr("New output").toStdString(), outputs.data(), outputs.data() + outputs.size());
	if (!runEditDialog(of, -1))
		return;
	// The output list is not read through the reference after this point, as adding to a vector
	// may move its elements.
	KorUndoCommandBase::push(new KorUndoAddOutput(tr("New output added"), of));
	selectLastRow();
}


void KorOutputListWidget::on_actionDuplicate_triggered() {
	const unsigned int index = currentIndex("[KorOutputListWidget::on_actionDuplicate_triggered]");
	const std::vector<OutputFile> & outputs = project().m_outputs.m_outputFiles;
	// The duplicate keeps all settings of its source except the name, and opens with index -1
	// because it is not in the list yet.
	OutputFile of = outputs[index];
	of.m_name = KORVINA::uniqueName(of.m_name, outputs.data(), outputs.data() + outputs.size());
	if (!runEditDialog(of, -1))
		return;
	KorUndoCommandBase::push(new KorUndoAddOutput(tr("New output added"), of));
	selectLastRow();
}


void KorOutputListWidget::on_actionEdit_triggered() {
	const unsigned int index = currentIndex("[KorOutputListWidget::on_actionEdit_triggered]");
	// A copy again: the dialog writes into it, and the undo command receives it together with the
	// index of the output it replaces.
	OutputFile of = project().m_outputs.m_outputFiles[index];
	if (!runEditDialog(of, static_cast<int>(index)))
		return;
	KorUndoModifyOutput::createUndoAction(index, of);
}


void KorOutputListWidget::on_actionRemove_triggered() {
	// The command covers several kinds of definitions, so the type goes along with the index. It
	// needs a current row, without which the action is disabled.
	KorUndoRemoveDefinition::createRemoveDefinitionAction(Assignment::AT_Output,
		static_cast<unsigned int>(m_ui->tableWidget->currentRow()));
}


void KorOutputListWidget::onAssignTriggered() {
	if (m_constructionView == nullptr)
		return;
	const int row = m_ui->tableWidget->currentRow();
	const std::vector<OutputFile> & outputs = project().m_outputs.m_outputFiles;
	if (row < 0 || static_cast<std::size_t>(row) >= outputs.size())
		return;
	// Held as a copy, because the view loses its own selection during the push and the rectangle
	// is needed once more at the end.
	const ZEK::rectangle<unsigned int> rect = m_constructionView->selectionRect();
	if (rect.left == KorConstructionGraphicsView::NONE)
		return;
	const OutputFile & of = outputs[static_cast<std::size_t>(row)];

	Assignment a;
	a.m_type = Assignment::AT_Output;
	// The link is the output's name, the same text that updateUseMarks collects.
	a.m_reference = of.m_name;
	const QString text = tr("Assigned output file '%1'").arg(QString::fromStdString(of.m_name));
	// Compares the sender with the four side actions; the plain assign action is none of them and
	// stands for the elements themselves.
	a.m_location = KorDockListUtils::sideLocation(sender(), m_ui->actionAssignLeft, m_ui->actionAssignRight,
		m_ui->actionAssignBottom, m_ui->actionAssignTop, Assignment::AL_Element);
	KorDockListUtils::setSelectionRange(a, rect);
	// A selection with left = right = 3 and bottom = top = 1 is one element and opens the dialog;
	// with right = 4 it is a range and is assigned directly. Cancelling returns before the push,
	// so nothing is assigned.
	if (a.m_location == Assignment::AL_Element && rect.left == rect.right && rect.bottom == rect.top) {
		// one element: it may also become a point inside it
		if (m_coordinateDialog == nullptr)
			m_coordinateDialog = new KorCoordinateAssignmentSelectionDialog(this);
		if (!m_coordinateDialog->edit(rect.left, rect.bottom, a))
			return;
	}

	// The command takes the complete new list, not just the added entry, so the current list is
	// copied and extended.
	std::vector<Assignment> assignments = project().m_assignments.m_assignments;
	assignments.push_back(a);
	KorUndoCommandBase::push(new KorUndoAssignments(text, assignments));
	// the view's rebuild cleared the selection: put it back
	m_constructionView->selectCells(rect);
}


void KorOutputListWidget::showEvent(QShowEvent * event) {
	// Refreshed on each show, as the address in the preferences may have changed while the list
	// was hidden.
	KorOutputEditDialog::updateOutputsHelp(m_ui->actionHelp);
	QWidget::showEvent(event);
}


void KorOutputListWidget::changeEvent(QEvent * event) {
	if (event->type() == QEvent::ActivationChange)
		KorOutputEditDialog::updateOutputsHelp(m_ui->actionHelp);
	QWidget::changeEvent(event);
}


void KorOutputListWidget::on_actionHelp_triggered() {
	KorOutputEditDialog::openOutputsHelp();
}
