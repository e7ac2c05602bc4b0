#ifndef WTXGUI_ClimateItemDelegateH
#define WTXGUI_ClimateItemDelegateH

#include <QItemDelegate>

#include "WTXGUI/ClimateGuiSettings.h"

namespace WTXGUI {

/*! Paints a station's quantity markers (a five-bit decoration) as a strip of coloured bars in
	the quantity colours of the settings. */
class ClimateItemDelegate : public QItemDelegate {
	Q_OBJECT
public:
	explicit ClimateItemDelegate(const ClimateGuiSettings & settings, QObject * parent = nullptr);

	void paint(QPainter * painter, const QStyleOptionViewItem & option, const QModelIndex & index) const override;

	/*! The strip for the bits at the given height (36 pixels wide, 6 per bar); null for a height below 1. */
	QPixmap strip(const QBitArray & bits, int height) const;

private:
	ClimateGuiSettings	m_settings;
};

} // namespace WTXGUI

#endif // WTXGUI_ClimateItemDelegateH
