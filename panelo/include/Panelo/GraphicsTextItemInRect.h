#ifndef Panelo_GraphicsTextItemInRectH
#define Panelo_GraphicsTextItemInRectH

#include <QColor>
#include <QGraphicsTextItem>
#include <QPen>

namespace Panelo {

/*! A text item drawn over a framed, filled box that extends by the margin beyond its bounding
	rectangle (labels that lie over the layers). The bounding rectangle is not enlarged. */
class GraphicsTextItemInRect : public QGraphicsTextItem {
public:
	explicit GraphicsTextItemInRect(const QString & text, QGraphicsItem * parent = nullptr);

	void paint(QPainter * painter, const QStyleOptionGraphicsItem * option, QWidget * widget = nullptr) override;

	/*! The box drawn behind the text: the bounding rectangle enlarged by the margin. */
	QRectF boxRect() const;

	QColor	m_backgroundColor = Qt::white;
	QPen	m_framePen;
	double	m_margin = 2.0;
};

} // namespace Panelo

#endif // Panelo_GraphicsTextItemInRectH
