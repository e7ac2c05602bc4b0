/*
 * Shows rectangles in a table whose data lives in m_rows; the widget is only a view that
 * updateTable() refills. An edited cell goes through onCellChanged(), which either stores the new
 * size in m_rows and emits rowsChanged(), or puts the old text back. Table row and m_rows index
 * are the same number throughout, also in selectedRowChanged(). m_updating separates changes made
 * by the program from those typed by the user.
 */
#include "KorInput2DConstructionMaterialsDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <Panelo/Dialogs.h>
#include <Panelo/NumberLocale.h>

#include "KorInput2DConstructionDialog.h"
#include "KorInput2DHelperLineFile.h"

namespace {

// The order must match the header labels in the constructor. NUM_C is the column count and stays
// last.
enum Column { C_Material, C_Width, C_Height, C_X, C_Y, NUM_C };

QString number3(double v) {
	return QString::number(v, 'f', 3);
}

} // namespace


KorInput2DConstructionMaterialsDialog::KorInput2DConstructionMaterialsDialog(KorInput2DConstructionDialog * parent) :
	QDialog(parent)
{
	setObjectName("KorInput2DConstructionMaterialsDialog");
	setWindowTitle(tr("Material Rectangles"));
	QVBoxLayout * layout = new QVBoxLayout(this);
	layout->setObjectName("verticalLayout");
	m_table = new QTableWidget(0, NUM_C, this);
	m_table->setObjectName("tableWidget");
	m_table->setHorizontalHeaderLabels(QStringList() << tr("Material") << tr("Width [m]") << tr("Height [m]")
		<< tr("X [m]") << tr("Y [m]"));
	m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
		| QAbstractItemView::EditKeyPressed);
	m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
	// With single selection of whole rows, currentRow() is enough to identify the rectangle to
	// remove or announce.
	m_table->setSelectionMode(QAbstractItemView::SingleSelection);
	m_table->horizontalHeader()->setSectionResizeMode(C_Material, QHeaderView::Stretch);
	for (int c = C_Width; c < NUM_C; ++c)
		m_table->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
	layout->addWidget(m_table);

	QWidget * buttons = new QWidget(this);
	buttons->setObjectName("widgetButtons");
	QHBoxLayout * buttonLayout = new QHBoxLayout(buttons);
	buttonLayout->setObjectName("horizontalLayout");
	QPushButton * remove = new QPushButton(tr("Remove Selected"), buttons);
	remove->setObjectName("pushButtonRemoveSelected");
	buttonLayout->addWidget(remove);
	buttonLayout->addStretch(1);
	layout->addWidget(buttons);
	QDialogButtonBox * box = new QDialogButtonBox(QDialogButtonBox::Close, this);
	box->setObjectName("buttonBox");
	layout->addWidget(box);

	// itemChanged is also emitted when the program sets items or texts, hence the test of
	// m_updating. The selection signal below has no such test and may go out during a refill.
	connect(m_table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem * item) {
		if (!m_updating)
			onCellChanged(item->row(), item->column());
	});
	connect(m_table, &QTableWidget::itemSelectionChanged, this, [this]() {
		emit selectedRowChanged(m_table->currentRow());
	});
	connect(remove, &QPushButton::clicked, this, &KorInput2DConstructionMaterialsDialog::onRemoveSelected);
	connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
}


// Selecting a row here can emit selectedRowChanged() before the call returns, so a caller
// connected to it must be ready for that.
void KorInput2DConstructionMaterialsDialog::setRectangles(const std::vector<RectangleRow> & rows, int selectedRow) {
	m_rows = rows;
	updateTable();
	if (selectedRow >= 0 && selectedRow < static_cast<int>(m_rows.size()))
		m_table->selectRow(selectedRow);
}


void KorInput2DConstructionMaterialsDialog::updateTable() {
	m_updating = true;
	// The row count comes first because setItem() needs an existing row. The table takes ownership
	// of the new items and deletes those they replace.
	m_table->setRowCount(static_cast<int>(m_rows.size()));
	for (int r = 0; r < static_cast<int>(m_rows.size()); ++r) {
		const RectangleRow & row = m_rows[r];
		m_table->setItem(r, C_Material, new QTableWidgetItem(row.material));
		// Sizes are shown with three decimals while m_rows keeps the full value: 0.12345 appears
		// as 0.123.
		m_table->setItem(r, C_Width, new QTableWidgetItem(number3(row.width)));
		m_table->setItem(r, C_Height, new QTableWidgetItem(number3(row.height)));
		m_table->setItem(r, C_X, new QTableWidgetItem(number3(row.x)));
		m_table->setItem(r, C_Y, new QTableWidgetItem(number3(row.y)));
	}
	m_updating = false;
}


void KorInput2DConstructionMaterialsDialog::onCellChanged(int row, int column) {
	if (row < 0 || row >= static_cast<int>(m_rows.size()) || (column != C_Width && column != C_Height))
		return;
	QTableWidgetItem * item = m_table->item(row, column);
	if (item == nullptr)
		return;
	// Refers to the stored size itself: it supplies the old value for a rejected input and
	// receives the new one otherwise.
	double & target = column == C_Width ? m_rows[row].width : m_rows[row].height;
	const QString text = item->text().trimmed();
	bool ok = false;
	const double v = Panelo::localeToDouble(Panelo::numberLocale(), text, ok);
	// sizes beyond any construction (1e308 and the like) would overflow the grid built from them
	if (!ok || !(v > 0) || v > KorInput2DHelperLineFile::MAX_POSITION) {
		// Restoring the text emits itemChanged again; the flag keeps that from re-entering this
		// method. The typed text was copied before, so the message can still quote it.
		m_updating = true;
		item->setText(number3(target));
		m_updating = false;
		// Format 'f' without decimals writes the limit as 1000000, where the default format would
		// give 1e+06.
		Panelo::Dialogs::critical(this, tr("Material Rectangles"),
			(column == C_Width ? tr("'%1' is not a valid width.") : tr("'%1' is not a valid height.")).arg(text)
			+ "\n" + tr("Enter a size larger than 0 m and at most %1 m.").arg(KorInput2DHelperLineFile::MAX_POSITION, 0, 'f', 0));
		return;
	}
	// Must not be used after the signal: a receiver that calls setRectangles() replaces m_rows and
	// leaves the reference dangling.
	target = v;
	emit rowsChanged();
}


// Removes the current row and selects its successor, or the new last row if there is none. Of
// three rows, removing row 1 selects row 1 again, now the former row 2; removing row 2 selects row
// 1.
void KorInput2DConstructionMaterialsDialog::onRemoveSelected() {
	const int row = m_table->currentRow();
	if (row < 0 || row >= static_cast<int>(m_rows.size()))
		return;
	m_rows.erase(m_rows.begin() + row);
	updateTable();
	if (row < static_cast<int>(m_rows.size()))
		m_table->selectRow(row);
	else if (!m_rows.empty())
		m_table->selectRow(static_cast<int>(m_rows.size()) - 1);
	emit rowsChanged();
	// Sent explicitly because the row number can stay the same although another rectangle has
	// moved there. After the last rectangle is gone the value is -1.
	emit selectedRowChanged(m_table->currentRow());
}
