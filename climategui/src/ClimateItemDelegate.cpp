/*
 * Paints a bit array found as item decoration as a strip of coloured blocks; items with another
 * decoration or none are drawn by the base class.
 */
#include "WTXGUI/ClimateItemDelegate.h"

#include <algorithm>

#include <QBitArray>
#include <QPainter>
#include <QPixmap>

namespace WTXGUI {

ClimateItemDelegate::ClimateItemDelegate(const ClimateGuiSettings & settings, QObject * parent) :
	QItemDelegate(parent),
	m_settings(settings)
{
}

QPixmap ClimateItemDelegate::strip(const QBitArray & bits, int height) const {
	if (height < 1)
		return QPixmap();
	// Each set bit i fills the 6 pixels from 6 * i, so bit 2 covers 12 to 17. Clear bits stay
	// transparent.
	QPixmap pm(36, height);
	pm.fill(QColor(255, 255, 255, 0));
	QPainter p(&pm);
	p.setPen(Qt::NoPen);
	for (int i = 0; i < 5 && i < bits.size(); ++i)
		if (bits.testBit(i))
			p.fillRect(QRect(6 * i, 0, 6, height), m_settings.m_quantityColors[static_cast<size_t>(i)]);
	return pm;
}

void ClimateItemDelegate::paint(QPainter * painter, const QStyleOptionViewItem & option, const QModelIndex & index) const {
	const QVariant deco = index.data(Qt::DecorationRole);
	if (!deco.isValid() || deco.type() != QVariant::BitArray) {
		QItemDelegate::paint(painter, option, index);
		return;
	}
	// A row less than 3 pixels high leaves no height for a strip, which sends it to the base
	// class.
	const QPixmap pm = strip(deco.toBitArray(), option.rect.height() - 2);
	if (pm.isNull()) {
		QItemDelegate::paint(painter, option, index);
		return;
	}
	const QRect target(option.rect.topLeft(), QSize(std::min(pm.width(), option.rect.width()), option.rect.height()));
	painter->drawPixmap(target, pm);
}

} // namespace WTXGUI
