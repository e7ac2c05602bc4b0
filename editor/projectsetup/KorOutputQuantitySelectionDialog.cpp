/*
 * Lets the user pick one quantity from a table and hands back its ID name. The caller runs
 * setQuantity first, which builds the model and preselects a row, then shows the dialog, then
 * reads selectedQuantity, which has the side effect of counting the pick in KorSettings. Filling
 * the table and toggling the check box both set the order on the same sorter and then go through
 * selectQuantityRow, because a row number is only good for the order it was found in.
 */
#include "KorOutputQuantitySelectionDialog.h"
#include "ui_KorOutputQuantitySelectionDialog.h"

#include <QPushButton>

#include <ZEK/Exception.h>
#include <ZEK/QuantityManager.h>

#include "KorOutputEditDialog.h"
#include "KorQuantityTableModel.h"
#include "KorQuantityTableView.h"
#include "KorSettings.h"
#include "QuantitySorter.h"

KorOutputQuantitySelectionDialog::KorOutputQuantitySelectionDialog(QWidget * parent) :
	QDialog(parent),
	m_ui(new Ui::KorOutputQuantitySelectionDialog)
{
	m_ui->setupUi(this);
	KorOutputEditDialog::updateOutputsHelp(m_ui->buttonBox->button(QDialogButtonBox::Help));
}


KorOutputQuantitySelectionDialog::~KorOutputQuantitySelectionDialog() {
	delete m_ui;
}


KorQuantityTableView * KorOutputQuantitySelectionDialog::tableView() const {
	return m_ui->tableView;
}


void KorOutputQuantitySelectionDialog::setQuantity(const QString & quantityName) {
	m_ui->tableView->createQuantityModel();
	// The model is rebuilt on each use while the check box keeps its state, so the order is
	// applied again here, before selectQuantityRow looks for the row.
	m_ui->tableView->quantitySorter()->setFrequentlyUsedFirst(m_ui->checkBoxShowFrequentlyUsedQuantities->isChecked());
	selectQuantityRow(quantityName);
}


void KorOutputQuantitySelectionDialog::selectQuantityRow(const QString & quantityName) {
	const QAbstractItemModel * model = m_ui->tableView->model();
	if (model == nullptr || model->rowCount() == 0)
		return;
	// Row 0 stays the choice when the settings are missing, the lookup throws or no shown row
	// matches.
	int row = 0;
	const KorSettings * settings = KorSettings::instance();
	try {
		if (settings == nullptr)
			throw ZEK::Exception("No quantity list.", "[KorOutputQuantitySelectionDialog::selectQuantityRow]");
		const ZEK::Quantity & q = settings->m_quantityManager.firstQuantityWithName(quantityName.toStdString());
		for (int r = 0; r < model->rowCount(); ++r) {
			// Type and name must both match, so a row with the same name but another type is
			// passed over.
			if (model->index(r, KorQuantityTableModel::ColType).data(KorQuantityTableModel::TypeRole).toInt() == q.m_type
				&& model->index(r, KorQuantityTableModel::ColName).data().toString() == quantityName)
			{
				row = r;
				break;
			}
		}
	}
	catch (ZEK::Exception &) {
		// not in the list: the top row
	}
	m_ui->tableView->selectRow(row);
	m_ui->tableView->scrollTo(model->index(row, KorQuantityTableModel::ColName));
}


QString KorOutputQuantitySelectionDialog::selectedName() const {
	const QItemSelectionModel * selection = m_ui->tableView->selectionModel();
	if (selection == nullptr)
		return QString();
	// A selected row yields one index per selected cell; only the cell in the name column carries
	// the ID name.
	for (const QModelIndex & index : selection->selectedIndexes())
		if (index.column() == KorQuantityTableModel::ColName)
			return index.data().toString();
	return QString();
}


QString KorOutputQuantitySelectionDialog::selectedQuantity() {
	const QString name = selectedName();
	if (name.isEmpty())
		return name;
	KorSettings * settings = KorSettings::instance();
	// The index operator creates a count of 0 for a name not seen before, so its first pick stores
	// 1 and a second call would store 2.
	if (settings != nullptr)
		settings->m_frequentlyUsedQuantities[name] += 1;
	return name;
}


void KorOutputQuantitySelectionDialog::on_tableView_doubleClicked(const QModelIndex & index) {
	if (index.isValid())
		accept();
}


void KorOutputQuantitySelectionDialog::on_checkBoxShowFrequentlyUsedQuantities_toggled(bool checked) {
	QuantitySorter * sorter = m_ui->tableView->quantitySorter();
	// Without a sorter nothing is lost: setQuantity reads the check box itself once it has built
	// the model.
	if (sorter == nullptr)
		return;
	// the re-sort drops the selection: keep the chosen quantity selected
	const QString name = selectedName();
	sorter->setFrequentlyUsedFirst(checked);
	if (!name.isEmpty())
		selectQuantityRow(name);
}


void KorOutputQuantitySelectionDialog::on_buttonBox_helpRequested() {
	KorOutputEditDialog::openOutputsHelp();
}
