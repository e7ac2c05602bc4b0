#include "KorQuantityTableView.h"

#include <algorithm>

#include <QHeaderView>

#include "KorQuantityTableModel.h"
#include "QuantitySorter.h"

KorQuantityTableView::KorQuantityTableView(QWidget * parent) :
	QTableView(parent)
{
	setSortingEnabled(true);
	setAlternatingRowColors(true);
	setSelectionMode(QAbstractItemView::SingleSelection);
	setSelectionBehavior(QAbstractItemView::SelectRows);
	verticalHeader()->setVisible(false);
	verticalHeader()->setDefaultSectionSize(verticalHeader()->minimumSectionSize());
	horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
	horizontalHeader()->setStretchLastSection(true);
}


void setupQuantityTableView(QTableView * view) {
	KorQuantityTableModel * model = new KorQuantityTableModel(view);
	QuantitySorter * sorter = new QuantitySorter(view);
	sorter->setSourceModel(model);
	view->setModel(sorter);
	QHeaderView * header = view->horizontalHeader();
	for (int col : { int(KorQuantityTableModel::ColType), int(KorQuantityTableModel::ColName),
					 int(KorQuantityTableModel::ColUnit) })
		header->setSectionResizeMode(col, QHeaderView::ResizeToContents);
	// the colour swatch is a square of one row's height
	const int swatchWidth = view->verticalHeader()->minimumSectionSize();
	header->setMinimumSectionSize(std::min(header->minimumSectionSize(), swatchWidth));
	header->setSectionResizeMode(KorQuantityTableModel::ColColor, QHeaderView::Fixed);
	header->resizeSection(KorQuantityTableModel::ColColor, swatchWidth);
	view->sortByColumn(KorQuantityTableModel::ColType, Qt::AscendingOrder);
}
