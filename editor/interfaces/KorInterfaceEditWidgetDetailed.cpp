/*
 * Lists the project's boundary conditions in a table, marks those used by the edited interface and
 * opens a dialog to change one of them. updateTable() creates the rows in project order, so a row
 * number is also an index into the project list, and the handlers rely on that. Check marks live
 * only in the table until storeInterface() collects them, whereas an edited condition goes to the
 * project at once. A rename therefore needs the marks saved, the table rebuilt and the marks
 * restored. Code that changes items blocks the table's signals to keep the itemChanged handler
 * out.
 */
#include "KorInterfaceEditWidgetDetailed.h"
#include "ui_KorInterfaceEditWidgetDetailed.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <QHeaderView>

#include <ZEK/Exception.h>
#include <KORVINA/BoundaryCond.h>
#include <KORVINA/Interface.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/Project.h>

#include "core/KeywordListQt.h"
#include "core/KorProjectHandler.h"
#include "core/KorUndoModifyBoundaryCond.h"
#include "climate/KorBoundaryConditionEditDialog.h"

namespace {

/*! Role of the condition's index in the project list. */
const int ROLE_INDEX = Qt::UserRole;
/*! Role of the names of the project interfaces that use the condition, each ending in a line break. */
const int ROLE_USED_BY = Qt::UserRole + 1;

/*! The translated description of an enumerator; empty for a value without keyword. */
QString enumDescription(const char * category, int value) {
	try {
		return KeywordListQt::description(category, value);
	}
	catch (ZEK::Exception &) {
		return QString();
	}
}

/*! "description [keyword]" of an enumerator; empty parts for a value without keyword. */
QString enumText(const char * category, int value) {
	// The keyword is looked up apart from the description, so one can still appear when the other
	// has none; with neither the result is " [] ".
	QString keyword;
	try {
		keyword = QString::fromUtf8(KORVINA::KeywordList::Keyword(category, value));
	}
	catch (ZEK::Exception &) {}
	return QString("%1 [%2]").arg(enumDescription(category, value), keyword);
}

// Interfaces refer to conditions by exact name, not by index.
bool references(const KORVINA::Interface & iface, const std::string & bcName) {
	return std::find(iface.m_bcReferences.begin(), iface.m_bcReferences.end(), bcName) != iface.m_bcReferences.end();
}

const std::vector<KORVINA::BoundaryCond> & projectBoundaryConditions() {
	return KorProjectHandler::instance()->project().m_conditions.m_boundaryConditions;
}

} // namespace


KorInterfaceEditWidgetDetailed::KorInterfaceEditWidgetDetailed(QWidget * parent) :
	KorInterfaceEditWidgetBase(parent),
	m_ui(new Ui::KorInterfaceEditWidgetDetailed)
{
	// setupUi() connects the on_<object>_<signal> slots by name, so renaming such a slot or its
	// widget breaks the connection.
	m_ui->setupUi(this);
	QHeaderView * header = m_ui->tableWidgetBoundaryConditions->horizontalHeader();
	header->setSectionResizeMode(0, QHeaderView::Stretch);
	header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
	m_ui->pushButtonEditBC->setEnabled(false);
}


KorInterfaceEditWidgetDetailed::~KorInterfaceEditWidgetDetailed() {
	delete m_ui;
}


// The pointer is used again after a rename in the edit handler, so the interface must outlive the
// use of this page.
void KorInterfaceEditWidgetDetailed::populateUi(const KORVINA::Interface & iface) {
	m_interface = &iface;
	updateTable(iface);
}


void KorInterfaceEditWidgetDetailed::storeInterface(KORVINA::Interface & iface) {
	const QTableWidget * table = m_ui->tableWidgetBoundaryConditions;
	for (int row = 0; row < table->rowCount(); ++row) {
		const QTableWidgetItem * item = table->item(row, 0);
		// Existing references are not cleared here. The caller has to pass an interface with an
		// empty list, otherwise old entries remain and a name can occur twice.
		if (item != nullptr && item->checkState() != Qt::Unchecked)
			iface.m_bcReferences.push_back(item->text().trimmed().toStdString());
	}
}


bool KorInterfaceEditWidgetDetailed::checkInput() {
	return true;
}


void KorInterfaceEditWidgetDetailed::updateTable(const KORVINA::Interface & iface) {
	QTableWidget * table = m_ui->tableWidgetBoundaryConditions;
	const KORVINA::Project & project = KorProjectHandler::instance()->project();
	const std::vector<KORVINA::BoundaryCond> & bcs = project.m_conditions.m_boundaryConditions;

	// Without the block, each item set below would trigger the itemChanged handler, which selects
	// rows and shows details while the table is half built.
	table->blockSignals(true);
	table->clearContents();
	table->setRowCount(static_cast<int>(bcs.size()));
	table->verticalHeader()->setDefaultSectionSize(table->verticalHeader()->minimumSectionSize());

	for (std::size_t i = 0; i < bcs.size(); ++i) {
		const KORVINA::BoundaryCond & bc = bcs[i];
		QString usedBy;
		bool used = false;
		bool checked = false;
		for (const KORVINA::Interface & other : project.m_conditions.m_interfaces) {
			if (references(other, bc.m_name)) {
				// Only interfaces stored in the project are listed as users; the line break is the
				// separator that showConditionInfo() splits at.
				usedBy += QString::fromStdString(other.m_name) + "\n";
				used = true;
				if (other.m_name == iface.m_name)
					checked = true;
			}
		}
		// the edited interface's own references count too: a new or converted interface is not
		// in the project yet, and it may share a condition with every stored interface
		if (references(iface, bc.m_name)) {
			used = true;
			checked = true;
		}

		const int row = static_cast<int>(i);
		QTableWidgetItem * item = new QTableWidgetItem(QString::fromStdString(bc.m_name));
		item->setData(ROLE_INDEX, row);
		item->setData(ROLE_USED_BY, usedBy);
		// The item is not editable, because its text serves as the condition's name in
		// storeInterface() and when check marks are restored.
		item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
		item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
		// Conditions that neither the project's interfaces nor the edited one use appear in grey
		// italics.
		if (!used) {
			QFont f = item->font();
			f.setItalic(true);
			item->setFont(f);
			item->setForeground(QColor(128, 128, 128));
		}
		table->setItem(row, 0, item);

		QTableWidgetItem * typeItem = new QTableWidgetItem(enumDescription("BoundaryCond::condition_t", bc.m_type));
		typeItem->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
		table->setItem(row, 1, typeItem);
	}

	table->blockSignals(false);
	// Button and details belonged to a row of the previous table, so both are reset until a row is
	// chosen again.
	m_ui->pushButtonEditBC->setEnabled(false);
	m_ui->textBrowser->clear();
}


void KorInterfaceEditWidgetDetailed::showConditionInfo(int row) {
	const QTableWidgetItem * item = m_ui->tableWidgetBoundaryConditions->item(row, 0);
	if (item == nullptr)
		return;
	const std::vector<KORVINA::BoundaryCond> & bcs = projectBoundaryConditions();
	const int index = item->data(ROLE_INDEX).toInt();
	// The index was saved when the table was built, and the project list may have become shorter
	// since.
	if (index < 0 || index >= static_cast<int>(bcs.size()))
		return;
	const KORVINA::BoundaryCond & bc = bcs[static_cast<std::size_t>(index)];

	QString users;
	// "Wall\nRoof\n" splits into "Wall", "Roof" and an empty last part, which the loop skips.
	const QStringList names = item->data(ROLE_USED_BY).toString().split('\n');
	for (const QString & name : names) {
		if (!name.isEmpty())
			users += "<li>" + name.toHtmlEscaped() + "</li>";
	}
	// Names are escaped because a "<" in them would be read as markup. Passing all texts to one
	// arg() call keeps a "%2" inside a name from being taken for a placeholder.
	const QString html = QString("<html><body><p>Name: <b>%1</b><br>Type: <b>%2</b><br>Kind: <b>%3</b></p>"
		"<p>Used by:<ul>%4</ul></p></body></html>")
		.arg(QString::fromStdString(bc.m_name).toHtmlEscaped(),
			 enumText("BoundaryCond::condition_t", bc.m_type).toHtmlEscaped(),
			 enumText("BoundaryCond::kind_t", bc.m_kind).toHtmlEscaped(),
			 users);
	m_ui->textBrowser->setHtml(html);
}


void KorInterfaceEditWidgetDetailed::on_tableWidgetBoundaryConditions_currentCellChanged(int currentRow,
	int /*currentColumn*/, int /*previousRow*/, int /*previousColumn*/)
{
	// The row is -1 when the table has no current cell.
	if (currentRow < 0)
		return;
	m_ui->pushButtonEditBC->setEnabled(true);
	showConditionInfo(currentRow);
}


void KorInterfaceEditWidgetDetailed::on_tableWidgetBoundaryConditions_itemChanged(QTableWidgetItem * item) {
	QTableWidget * table = m_ui->tableWidgetBoundaryConditions;
	const int row = item->row();
	// The row whose check box changed is selected with signals blocked, so the currentCellChanged
	// handler does not run as well; its two steps follow here directly.
	table->blockSignals(true);
	table->selectRow(row);
	table->blockSignals(false);
	m_ui->pushButtonEditBC->setEnabled(true);
	showConditionInfo(row);
}


void KorInterfaceEditWidgetDetailed::on_tableWidgetBoundaryConditions_cellDoubleClicked(int /*row*/, int /*column*/) {
	// The first click of the double click has already made the row current, which is where the
	// edit handler takes it from.
	on_pushButtonEditBC_clicked();
}


void KorInterfaceEditWidgetDetailed::on_pushButtonEditBC_clicked() {
	QTableWidget * table = m_ui->tableWidgetBoundaryConditions;
	const int row = table->currentRow();
	const std::vector<KORVINA::BoundaryCond> & bcs = projectBoundaryConditions();
	if (row < 0 || row >= static_cast<int>(bcs.size()))
		return;

	// The dialog is a child of this widget, so Qt deletes it together with the page.
	if (m_bcEditDialog == nullptr)
		m_bcEditDialog = new KorBoundaryConditionEditDialog(this);

	// The dialog works on a copy. If it is rejected, the copy is dropped and the project stays
	// unchanged.
	KORVINA::BoundaryCond bc = bcs[static_cast<std::size_t>(row)];
	const std::string oldName = bc.m_name;
	const Qt::CheckState currentState = table->item(row, 0)->checkState();
	// Marks are saved by name because the rebuild recalculates them from the interfaces and would
	// lose those not stored yet.
	std::map<QString, Qt::CheckState> states;
	for (int r = 0; r < table->rowCount(); ++r) {
		const QTableWidgetItem * item = table->item(r, 0);
		if (item != nullptr)
			states[item->text()] = item->checkState();
	}

	if (!m_bcEditDialog->edit(bc, row))
		return;
	KorUndoModifyBoundaryCond::createUndoAction(static_cast<unsigned int>(row), bc);
	if (bc.m_name == oldName)
		return;

	// the edited interface still holds the old name: rebuild and carry the check marks over
	const KORVINA::Interface fallback;
	// An empty interface without references stands in if populateUi() has not been called.
	updateTable(m_interface != nullptr ? *m_interface : fallback);
	const QString newName = QString::fromStdString(bc.m_name);
	table->blockSignals(true);
	// The renamed row is missing from the saved marks under its new name, so it gets its state
	// from currentState. If a checked "A" becomes "C" beside an unchecked "B", this loop checks
	// "C" and the next one restores "B".
	for (int r = 0; r < table->rowCount(); ++r) {
		QTableWidgetItem * item = table->item(r, 0);
		if (item != nullptr && item->text() == newName) {
			table->selectRow(r);
			item->setCheckState(currentState == Qt::Checked ? Qt::Checked : Qt::Unchecked);
			break;
		}
	}
	for (int r = 0; r < table->rowCount(); ++r) {
		QTableWidgetItem * item = table->item(r, 0);
		if (item == nullptr)
			continue;
		const auto it = states.find(item->text());
		if (it != states.end())
			item->setCheckState(it->second);
	}
	table->blockSignals(false);
}
