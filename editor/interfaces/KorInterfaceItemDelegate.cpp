#include "KorInterfaceItemDelegate.h"

#include <algorithm>

#include <QPainter>
#include <QPixmap>

KorInterfaceItemDelegate::KorInterfaceItemDelegate(QObject * parent) :
	QItemDelegate(parent)
{
}


void KorInterfaceItemDelegate::paint(QPainter * painter, const QStyleOptionViewItem & option,
									 const QModelIndex & index) const
{
	// a pixmap or image is a marker; anything else (an icon such as the warning sign, a colour)
	// converts to no pixmap and is drawn by the base delegate
	const QPixmap pixmap = index.data(Qt::DecorationRole).value<QPixmap>();
	if (pixmap.isNull()) {
		QItemDelegate::paint(painter, option, index);
		return;
	}
	const QRect & cell = option.rect;
	const QRect target(cell.topLeft(), QSize(std::min(pixmap.width(), cell.width()), cell.height()));
	painter->drawPixmap(target, pixmap);
}
