#ifndef PLANO_MaterialAssignmentGraphicsItemH
#define PLANO_MaterialAssignmentGraphicsItemH

#include <QGraphicsRectItem>

#include <PLANO/MaterialAssignment.h>

namespace PLANO {

/*! The rectangle of one material assignment in the sketch. */
class MaterialAssignmentGraphicsItem : public QGraphicsRectItem {
public:
	enum { Type = QGraphicsItem::UserType + 1 };

	explicit MaterialAssignmentGraphicsItem(const MaterialAssignment & assignment, QGraphicsItem * parent = nullptr);

	QRectF boundingRect() const override;
	void paint(QPainter * painter, const QStyleOptionGraphicsItem * option, QWidget * widget) override;
	int type() const override { return Type; }

	/*! Drawn in grey (partly visible materials). */
	void setGreyed(bool greyed) { m_greyed = greyed; }
	bool greyed() const { return m_greyed; }
	const MaterialAssignment & assignment() const { return m_assignment; }

	/*! The fill colour for the current selection and greyed state. */
	QColor paintColor() const;

protected:
	void hoverEnterEvent(QGraphicsSceneHoverEvent * event) override;
	void hoverLeaveEvent(QGraphicsSceneHoverEvent * event) override;
	void mousePressEvent(QGraphicsSceneMouseEvent * event) override;

private:
	MaterialAssignment	m_assignment;
	bool				m_greyed = false;
};

} // namespace PLANO

#endif // PLANO_MaterialAssignmentGraphicsItemH
