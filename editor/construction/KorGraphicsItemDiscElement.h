#ifndef KorGraphicsItemDiscElementH
#define KorGraphicsItemDiscElementH

#include <QGraphicsRectItem>
#include <QObject>

/*! One element cell of the construction view: filled with its material colour, overlaid with the
	selection colour while selected. A left click defers the cell's own selection to the event
	loop, so that the view's rubber band starts from the cell.
*/
class KorGraphicsItemDiscElement : public QObject, public QGraphicsRectItem {
	Q_OBJECT
public:
	KorGraphicsItemDiscElement(int column, int row, const QRectF & rect, QGraphicsItem * parent = nullptr);

	/*! A solid brush of the colour. */
	void setColor(const QColor & color);

	int column() const { return m_column; }
	int row() const { return m_row; }

	void paint(QPainter * painter, const QStyleOptionGraphicsItem * option, QWidget * widget) override;

public slots:
	/*! Unblocks the scene's signals and selects the cell. */
	void selectRightAfterEvent();
	/*! Unblocks the scene's signals and grows the view's selection to include the cell. */
	void shiftSelectRightAfterEvent();

protected:
	void mousePressEvent(QGraphicsSceneMouseEvent * event) override;

private:
	int		m_column;
	int		m_row;
};

#endif // KorGraphicsItemDiscElementH
