/*
 * Narrows and orders the rows of the material table for a view. Each setter stores one criterion
 * inside a model reset, and the view's next request runs filterAcceptsRow(), where a row must pass
 * all active criteria, and then lessThan() for the order. Entries are looked up by source row
 * directly in the settings lists through static functions of KorMaterialDBTableModel, so the
 * source must be that model with its row numbering unchanged.
 */
#include "KorMaterialDBProxyModel.h"

#include <QBrush>
#include <QColor>
#include <QRegExp>

#include "KorMaterialDBEntry.h"

KorMaterialDBProxyModel::KorMaterialDBProxyModel(QObject * parent) :
	QSortFilterProxyModel(parent)
{
	// Every column starts out visible, since filterAcceptsColumn() accepts only the numbers held
	// in this set.
	for (int c = 0; c < KorMaterialDBTableModel::NUM_Columns; ++c)
		m_visibleColumns.insert(c);
	m_referenceValues.fill(-1);
}


void KorMaterialDBProxyModel::setCategoryIndex(int comboIndex) {
	// The reset makes views fetch all rows again under the new criterion; it also invalidates
	// persistent indexes, so a selection does not survive a setter call.
	beginResetModel();
	// Combo index 5 selects category 4, for example. Category IDs must stay below ALL_CATEGORIES
	// (14), or choosing one would switch the filter off.
	m_category = comboIndex == 0 ? ALL_CATEGORIES : comboIndex - 1;
	endResetModel();
}


void KorMaterialDBProxyModel::setNameFilter(const QString & nameFilter) {
	beginResetModel();
	m_nameFilter = nameFilter;
	endResetModel();
}


void KorMaterialDBProxyModel::setShowDeprecated(bool showDeprecated) {
	beginResetModel();
	m_showDeprecated = showDeprecated;
	endResetModel();
}


void KorMaterialDBProxyModel::setCapabilityMask(int mask) {
	beginResetModel();
	m_capabilityMask = mask;
	endResetModel();
}


void KorMaterialDBProxyModel::setSimulationType(int simulationType) {
	beginResetModel();
	m_simulationType = simulationType;
	endResetModel();
}


void KorMaterialDBProxyModel::setSimilarity(const KorMaterialDBTableModel::ReferenceValues & referenceValues,
											double threshold)
{
	beginResetModel();
	m_referenceValues = referenceValues;
	m_similarityThreshold = threshold;
	m_similarityFlags = KorMaterialDBTableModel::similarityFlags(referenceValues);
	endResetModel();
}


QVariant KorMaterialDBProxyModel::data(const QModelIndex & index, int role) const {
	if (role == Qt::BackgroundRole && index.isValid()) {
		// The user check needs the source row, while the two shades follow the proxy row, so the
		// stripes still alternate after sorting and filtering.
		const QModelIndex source = mapToSource(index);
		// user materials keep their yellow rows, also during a similarity search
		if (source.isValid() && KorMaterialDBTableModel::isUserRow(source.row()))
			return QBrush(QColor(index.row() % 2 == 1 ? "#ffe49d" : "#fff4b8"));
	}
	return QSortFilterProxyModel::data(index, role);
}


bool KorMaterialDBProxyModel::acceptsCategory(int sourceRow) const {
	const QModelIndex category = sourceModel()->index(sourceRow, KorMaterialDBTableModel::Col_Category);
	const int first = category.data(Qt::UserRole).toInt();
	const int second = category.data(Qt::UserRole + 1).toInt();
	const int third = category.data(Qt::UserRole + 2).toInt();
	if (first == m_category)
		return true;
	// 0 marks an unused second or third slot. Without this check and the one on the third,
	// category 0 would match every material with an empty slot.
	if (second == 0)
		return false;
	if (second == m_category)
		return true;
	return third != 0 && third == m_category;
}


bool KorMaterialDBProxyModel::acceptsName(int sourceRow) const {
	const QString name = sourceModel()->index(sourceRow, KorMaterialDBTableModel::Col_Name).data().toString();
	const QString producer = sourceModel()->index(sourceRow, KorMaterialDBTableModel::Col_Producer).data().toString();
	const QStringList words = m_nameFilter.split(' ', Qt::SkipEmptyParts);
	// every typed word must be found, each in the name or in the producer
	for (const QString & word : words) {
		// Wildcard patterns are searched for and not matched exactly, so a part of the name is
		// enough.
		const QRegExp pattern(word, Qt::CaseInsensitive, QRegExp::Wildcard);
		if (pattern.indexIn(name) == -1 && pattern.indexIn(producer) == -1)
			return false;
	}
	return !words.isEmpty();
}


// With the filter "lime plaster", the name "Lime Plaster" gives 0, "Lime plaster fine" 1, "Old
// lime plaster" 2 and "Lime cement plaster" 3.
int KorMaterialDBProxyModel::nameMatchRank(int sourceRow) const {
	const QString phrase = m_nameFilter.simplified();
	const QString name = sourceModel()->index(sourceRow, KorMaterialDBTableModel::Col_Name).data().toString().simplified();
	if (name.compare(phrase, Qt::CaseInsensitive) == 0)
		return 0;
	if (name.startsWith(phrase, Qt::CaseInsensitive))
		return 1;
	if (name.contains(phrase, Qt::CaseInsensitive))
		return 2;
	return 3;
}


bool KorMaterialDBProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex & sourceParent) const {
	if (sourceParent.isValid() || sourceModel() == nullptr)
		return false;
	if (m_category != ALL_CATEGORIES && !acceptsCategory(sourceRow))
		return false;
	if (!m_nameFilter.isEmpty() && !acceptsName(sourceRow))
		return false;
	const KorMaterialDBEntry & entry = KorMaterialDBTableModel::entry(sourceRow);
	if (!m_showDeprecated && KorMaterialDBTableModel::isDeprecated(entry))
		return false;
	if (m_simulationType == 1 && !entry.m_hygrothermalValid)
		return false;
	if (similarityActive() &&
		KorMaterialDBTableModel::deviation(entry, m_referenceValues, m_similarityFlags) > m_similarityThreshold)
		return false;
	return true;
}


bool KorMaterialDBProxyModel::filterAcceptsColumn(int sourceColumn, const QModelIndex &) const {
	return m_visibleColumns.count(sourceColumn) != 0;
}


bool KorMaterialDBProxyModel::lessThan(const QModelIndex & left, const QModelIndex & right) const {
	// The larger deviation counts as less, so a descending sort puts the closest materials on top.
	if (similarityActive()) {
		return KorMaterialDBTableModel::deviation(KorMaterialDBTableModel::entry(left.row()), m_referenceValues, m_similarityFlags)
			 > KorMaterialDBTableModel::deviation(KorMaterialDBTableModel::entry(right.row()), m_referenceValues, m_similarityFlags);
	}
	if (!m_nameFilter.simplified().isEmpty()) {
		// the best matches of the typed name first, whichever way the column is sorted
		const int leftRank = nameMatchRank(left.row());
		const int rightRank = nameMatchRank(right.row());
		// Qt swaps the arguments for a descending sort; comparing with sortOrder() cancels that.
		// Ranks 0 and 2 give true when ascending and false when descending, and rank 0 comes first
		// in both.
		if (leftRank != rightRank)
			return (leftRank < rightRank) == (sortOrder() == Qt::AscendingOrder);
	}
	switch (left.column()) {
		case KorMaterialDBTableModel::Col_Name:
		case KorMaterialDBTableModel::Col_Category:
		case KorMaterialDBTableModel::Col_Producer:
			return QSortFilterProxyModel::lessThan(left, right);
		default:
			// Numbers are compared by their raw values, as display texts would put "10.0" before
			// "9.0". A parameter that is not set converts to 0 and sorts with the zeros.
			return left.data(Qt::UserRole).toDouble() < right.data(Qt::UserRole).toDouble();
	}
}
