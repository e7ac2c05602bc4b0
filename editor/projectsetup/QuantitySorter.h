#ifndef QuantitySorterH
#define QuantitySorterH

#include <QSortFilterProxyModel>

/*! Sorting proxy of the quantity table: sorts the view, never the quantity list itself.
	Rows are grouped by usage (optionally) and by type, whatever column is sorted; the sorted
	column's texts only order the rows within a group.
*/
class QuantitySorter : public QSortFilterProxyModel {
	Q_OBJECT
public:
	/*! A sorter with frequently used quantities first. */
	explicit QuantitySorter(QObject * parent);

	/*! Switches the usage grouping and sorts again by the new rule. */
	void setFrequentlyUsedFirst(bool frequentlyUsedFirst);
	bool frequentlyUsedFirst() const { return m_frequentlyUsedFirst; }

protected:
	/*! Usage (with the flag), then type, then the compared cells' texts (case-sensitive). */
	bool lessThan(const QModelIndex & left, const QModelIndex & right) const override;

private:
	bool	m_frequentlyUsedFirst = true;
};

#endif // QuantitySorterH
