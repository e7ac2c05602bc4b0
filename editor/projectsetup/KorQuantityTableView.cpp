/*
 * Shows the quantity list in a table whose look is set in the constructor and whose data chain is
 * built later by createQuantityModel(): the view reads the sorter, the sorter reads the model. The
 * call can be repeated; it then swaps in a fresh chain and sorts again.
 */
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


void KorQuantityTableView::createQuantityModel() {
	// Held until setModel() has moved the view to the new pair; both are nullptr at the first
	// call, where delete does nothing.
	KorQuantityTableModel * oldModel = m_model;
	QuantitySorter * oldSorter = m_sorter;

	m_model = new KorQuantityTableModel(this);
	m_sorter = new QuantitySorter(this);
	m_sorter->setSourceModel(m_model);
	setModel(m_sorter);
	// the view does not release what it replaced (its old selection model goes with the sorter)
	delete oldSorter;
	delete oldModel;

	// Column modes need existing sections, so this follows setModel().
	QHeaderView * header = horizontalHeader();
	for (int col : { int(KorQuantityTableModel::ColType), int(KorQuantityTableModel::ColName),
					 int(KorQuantityTableModel::ColUnit) })
		header->setSectionResizeMode(col, QHeaderView::ResizeToContents);
	// the colour swatch is as wide as the smallest row is high
	const int swatchWidth = verticalHeader()->minimumSectionSize();
	// Lowers the header's minimum but never raises it: 30 with a swatch of 20 becomes 20, while 15
	// stays 15.
	header->setMinimumSectionSize(std::min(header->minimumSectionSize(), swatchWidth));
	header->setSectionResizeMode(KorQuantityTableModel::ColColor, QHeaderView::Fixed);
	header->resizeSection(KorQuantityTableModel::ColColor, swatchWidth);
	sortByColumn(KorQuantityTableModel::ColType, header->sortIndicatorOrder());
}


void setupQuantityTableView(KorQuantityTableView * view) {
	view->createQuantityModel();
}
