#ifndef PLANO_AreaAssignmentGraphicsItemH
#define PLANO_AreaAssignmentGraphicsItemH

#include <QGraphicsRectItem>

#include <PLANO/AreaStyle.h>

namespace PLANO {

/*! The rectangle of one initial-condition, field-condition or output area (or a marked area). */
class AreaAssignmentGraphicsItem : public QGraphicsRectItem {
public:
	enum { Type = QGraphicsItem::UserType + 4 };

	/*! kind is the assignment type (2 initial condition, 3 field condition, 5 output, 6 marked). */
	AreaAssignmentGraphicsItem(const QString & name, int kind, QGraphicsItem * parent = nullptr);

	void paint(QPainter * painter, const QStyleOptionGraphicsItem * option, QWidget * widget) override;
	int type() const override { return Type; }

	/*! Takes over colour, alpha, brush and visibility; an invisible style hides the item. */
	void applyAreaStyle(const AreaStyle & style);
	AreaStyle areaStyle() const { return m_style; }
	void setGreyed(bool greyed) { m_greyed = greyed; }
	bool greyed() const { return m_greyed; }
	const QString & name() const { return m_name; }
	int kind() const { return m_kind; }

	/*! The fill colour for the current selection and greyed state. */
	QColor paintColor() const;
	/*! The 7 x 7 device pixel marker around the centre of a rectangle that is less than 4 device
		pixels wide or high under the transform (both scale factors > 0 and below 10); else a null
		rectangle. */
	static QRectF markerRect(const QRectF & rect, const QTransform & transform);
	/*! Fills and hatches the rectangle (brush style not 0) or draws its outline (brush style 0). */
	static void drawStyledRect(QPainter * painter, const QRectF & rect, const QColor & color, int brushStyle);

protected:
	void hoverEnterEvent(QGraphicsSceneHoverEvent * event) override;
	void hoverLeaveEvent(QGraphicsSceneHoverEvent * event) override;
	void mousePressEvent(QGraphicsSceneMouseEvent * event) override;

private:
	QString		m_name;
	int			m_kind;
	AreaStyle	m_style;
	bool		m_greyed = false;
};

} // namespace PLANO

#endif // PLANO_AreaAssignmentGraphicsItemH
