#include "QuantitySorter.h"

QuantitySorter::QuantitySorter(QObject * parent) :
	QSortFilterProxyModel(parent)
{
	setSortCaseSensitivity(Qt::CaseInsensitive);
}
