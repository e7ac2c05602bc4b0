/*
 * Chooses a font weight per row while painting and leaves the drawing itself to QItemDelegate.
 */
#include "KorBoldFaceItemDelegate.h"

KorBoldFaceItemDelegate::KorBoldFaceItemDelegate(QObject * parent) :
	QItemDelegate(parent)
{
}


void KorBoldFaceItemDelegate::paint(QPainter * painter, const QStyleOptionViewItem & option,
	const QModelIndex & index) const
{
	const QString firstColumn = index.sibling(index.row(), 0).data(Qt::DisplayRole).toString();
	// While m_boldText is empty, rows without first-column text match.
	if (firstColumn == m_boldText) {
		// option is const, so the weight is set on a copy.
		QStyleOptionViewItem boldOption(option);
		boldOption.font.setWeight(QFont::Bold);
		QItemDelegate::paint(painter, boldOption, index);
	}
	else {
		QItemDelegate::paint(painter, option, index);
	}
}
