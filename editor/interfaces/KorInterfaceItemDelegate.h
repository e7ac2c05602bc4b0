#ifndef KorInterfaceItemDelegateH
#define KorInterfaceItemDelegateH

#include <QItemDelegate>

/*! Paints a cell's decoration pixmap (a colour marker) over the whole cell height; cells without
	a pixmap are painted the ordinary way. Used by the interface list, the climate tree and the
	material database table. */
class KorInterfaceItemDelegate : public QItemDelegate {
	Q_OBJECT
public:
	explicit KorInterfaceItemDelegate(QObject * parent);

	void paint(QPainter * painter, const QStyleOptionViewItem & option,
			   const QModelIndex & index) const override;
};

#endif // KorInterfaceItemDelegateH
