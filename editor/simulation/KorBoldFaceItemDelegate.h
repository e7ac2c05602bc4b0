#ifndef KorBoldFaceItemDelegateH
#define KorBoldFaceItemDelegateH

#include <QItemDelegate>

/*! Paints every cell of the row whose first column reads m_boldText in bold. */
class KorBoldFaceItemDelegate : public QItemDelegate {
	Q_OBJECT
public:
	explicit KorBoldFaceItemDelegate(QObject * parent);

	void paint(QPainter * painter, const QStyleOptionViewItem & option, const QModelIndex & index) const override;

	/*! The first-column text of the bold row. */
	QString	m_boldText;
};

#endif // KorBoldFaceItemDelegateH
