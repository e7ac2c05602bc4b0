/*
 * Builds a dialog that shows climate data in a table and copies the whole table on a button click.
 * The constructor lays out the widgets and ties the view to one model that lives as long as the
 * dialog. Before the dialog runs, showClimateData hands that model a loader, fits the columns and
 * puts the city into the title.
 */
#include "WTXGUI/ClimateTableViewDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSpacerItem>
#include <QToolButton>

#include <Panelo/Dialogs.h>
#include <WTX/ClimateDataLoader.h>

#include "WTXGUI/ClimateDataTableModel.h"
#include "WTXGUI/ZoomingTableView.h"

namespace WTXGUI {

ClimateTableViewDialog::ClimateTableViewDialog(QWidget * parent) :
	QDialog(parent),
	m_model(new ClimateDataTableModel(this))
{
	setObjectName("WTXGUI__ClimateTableViewDialog");
	resize(1094, 767);
	setWindowTitle(tr("Table of climate data"));

	QGridLayout * grid = new QGridLayout(this);
	QWidget * top = new QWidget(this);
	top->setObjectName("widget");
	top->setMinimumHeight(50);
	QHBoxLayout * hl = new QHBoxLayout(top);
	hl->setObjectName("horizontalLayout");
	m_ui.toolButtonCopyToClipboard = new QToolButton(top);
	m_ui.toolButtonCopyToClipboard->setObjectName("toolButtonCopyToClipboard");
	m_ui.toolButtonCopyToClipboard->setMinimumSize(30, 30);
	m_ui.toolButtonCopyToClipboard->setIcon(QIcon(":/gfx/editcopy.png"));
	m_ui.toolButtonCopyToClipboard->setIconSize(QSize(24, 24));
	m_ui.toolButtonCopyToClipboard->setText("...");
	m_ui.toolButtonCopyToClipboard->setToolTip(tr("Copy values to clipboard"));
	hl->addWidget(m_ui.toolButtonCopyToClipboard);
	hl->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
	grid->addWidget(top, 0, 0, 1, 2);

	m_ui.tableViewClimateData = new ZoomingTableView(this);
	m_ui.tableViewClimateData->setObjectName("tableViewClimateData");
	m_ui.tableViewClimateData->setAlternatingRowColors(true);
	m_ui.tableViewClimateData->setSelectionMode(QAbstractItemView::ContiguousSelection);
	m_ui.tableViewClimateData->verticalHeader()->setVisible(false);
	grid->addWidget(m_ui.tableViewClimateData, 1, 0, 1, 2);

	// The expanding spacer takes the spare width of the last row and keeps the button box at the
	// right edge.
	grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 0);
	m_ui.buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok, this);
	m_ui.buttonBox->setObjectName("buttonBox");
	grid->addWidget(m_ui.buttonBox, 2, 1);
	connect(m_ui.buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);

	m_ui.tableViewClimateData->setModel(m_model);
	// Links on_toolButtonCopyToClipboard_clicked to its button by object name, so this must run
	// after the button exists and is named. Renaming only one of the two breaks the link without a
	// compile error.
	QMetaObject::connectSlotsByName(this);
}

// Both objects are also children of the dialog. Deleting them here takes them off its child list,
// so the QObject destructor does not delete them again.
ClimateTableViewDialog::~ClimateTableViewDialog() {
	// the view goes before its model
	delete m_ui.tableViewClimateData;
	delete m_model;
}

int ClimateTableViewDialog::showClimateData(WTX::ClimateDataLoader & loader) {
	m_model->setClimateData(&loader);
	// Widths are measured from the cell contents, so the model needs its data first.
	m_ui.tableViewClimateData->resizeColumnsToContents();
	setWindowTitle(tr("Climate table view %1").arg(QString::fromStdString(loader.m_city)));
	return Panelo::Dialogs::exec(*this);
}

void ClimateTableViewDialog::on_toolButtonCopyToClipboard_clicked() {
	// Copying works on the selection, so everything is selected first, which replaces what the
	// user had marked.
	m_ui.tableViewClimateData->selectAll();
	m_ui.tableViewClimateData->copySelection(true);
}

} // namespace WTXGUI
