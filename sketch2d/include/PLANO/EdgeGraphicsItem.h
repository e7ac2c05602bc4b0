#ifndef PLANO_EdgeGraphicsItemH
#define PLANO_EdgeGraphicsItemH

#include <QGraphicsLineItem>
#include <QPen>

#include <PLANO/Edge.h>

namespace PLANO {

/*! One edge of the construction: boundary, contact, interface between materials or open side. */
class EdgeGraphicsItem : public QGraphicsLineItem {
public:
	enum { Type = QGraphicsItem::UserType + 2 };

	explicit EdgeGraphicsItem(const Edge & edge, QGraphicsItem * parent = nullptr);

	QRectF boundingRect() const override;
	void paint(QPainter * painter, const QStyleOptionGraphicsItem * option, QWidget * widget) override;
	int type() const override { return Type; }

	void setGreyed(bool greyed) { m_greyed = greyed; }
	bool greyed() const { return m_greyed; }
	const Edge & edge() const { return m_edge; }

	/*! The cosmetic pen for the current selection and greyed state. */
	QPen paintPen() const;

protected:
	void hoverEnterEvent(QGraphicsSceneHoverEvent * event) override;
	void hoverLeaveEvent(QGraphicsSceneHoverEvent * event) override;
	void mousePressEvent(QGraphicsSceneMouseEvent * event) override;

private:
	Edge	m_edge;
	bool	m_greyed = false;
};

} // namespace PLANO

#endif // PLANO_EdgeGraphicsItemH
