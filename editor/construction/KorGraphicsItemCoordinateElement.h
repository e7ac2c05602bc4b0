#ifndef KorGraphicsItemCoordinateElementH
#define KorGraphicsItemCoordinateElementH

#include <QGraphicsRectItem>

/*! The round marker of a coordinate assignment: red, or blue when highlighted. */
class KorGraphicsItemCoordinateElement : public QGraphicsRectItem {
public:
	/*! Centre in scene units; z value 160 when highlighted, else 50. */
	KorGraphicsItemCoordinateElement(double x, double y, bool highlighted, QGraphicsItem * parent = nullptr);

	/*! Sets the marker's diameter to 1.4 x size scene units. */
	void setSize(double size);
	double size() const { return m_size; }
	bool highlighted() const { return m_highlighted; }
	QPointF centre() const { return QPointF(m_x, m_y); }

	void paint(QPainter * painter, const QStyleOptionGraphicsItem * option, QWidget * widget) override;

private:
	bool	m_highlighted;
	double	m_x;
	double	m_y;
	double	m_size = 5;
};

#endif // KorGraphicsItemCoordinateElementH
