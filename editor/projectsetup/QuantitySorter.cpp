/*
 * Compares two source rows by usage, type and text; the first two come from the type column's
 * extra roles, whichever column is sorted.
 */
#include "QuantitySorter.h"

#include "KorQuantityTableModel.h"

QuantitySorter::QuantitySorter(QObject * parent) :
	QSortFilterProxyModel(parent)
{
}


void QuantitySorter::setFrequentlyUsedFirst(bool frequentlyUsedFirst) {
	// Views lose their selection in the reset, also when the flag keeps its value.
	beginResetModel();
	m_frequentlyUsedFirst = frequentlyUsedFirst;
	endResetModel();
	// the reset dropped the mapping; sort again by the column the view last asked for
	invalidate();
}


bool QuantitySorter::lessThan(const QModelIndex & left, const QModelIndex & right) const {
	const QAbstractItemModel * source = sourceModel();
	const QModelIndex leftType = source->index(left.row(), KorQuantityTableModel::ColType);
	const QModelIndex rightType = source->index(right.row(), KorQuantityTableModel::ColType);
	if (m_frequentlyUsedFirst) {
		const bool leftUsed = leftType.data(KorQuantityTableModel::UsageCountRole).toInt() != 0;
		const bool rightUsed = rightType.data(KorQuantityTableModel::UsageCountRole).toInt() != 0;
		// A used row ranks as the greater one, so a descending sort puts it first; counts of 1 and
		// 9 rank equal.
		if (leftUsed != rightUsed)
			return !leftUsed;
	}
	const int leftTypeNumber = leftType.data(KorQuantityTableModel::TypeRole).toInt();
	const int rightTypeNumber = rightType.data(KorQuantityTableModel::TypeRole).toInt();
	if (leftTypeNumber != rightTypeNumber)
		return leftTypeNumber < rightTypeNumber;
	// In the colour column both texts are empty, so neither row is less.
	return QString::compare(left.data().toString(), right.data().toString(), Qt::CaseSensitive) < 0;
}
