#ifndef QuantitySorterH
#define QuantitySorterH

#include <QSortFilterProxyModel>

/*! Sorting proxy of the quantity table: sorts the view, never the quantity list itself.
	Texts compare case-insensitively, so that a column sorts the way a reader expects. */
class QuantitySorter : public QSortFilterProxyModel {
	Q_OBJECT
public:
	explicit QuantitySorter(QObject * parent);
};

#endif // QuantitySorterH
