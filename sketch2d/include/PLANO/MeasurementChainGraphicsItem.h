#ifndef PLANO_MeasurementChainGraphicsItemH
#define PLANO_MeasurementChainGraphicsItemH

#include <vector>

#include <QGraphicsLineItem>

#include <PLANO/Grid2D.h>
#include <PLANO/MeasurementChainData.h>

namespace PLANO {

/*! A dimension line beside the construction: ticks at every border of its elements and the
	lengths between them. Horizontal chains lie below the construction, vertical ones to its left,
	each further chain of one orientation a step further out.
	Line width, font size and unit are one set shared by all chain items.
*/
class MeasurementChainGraphicsItem : public QGraphicsLineItem {
public:
	enum { Type = QGraphicsItem::UserType + 3 };

	/*! index: 1-based number among the chains of the same orientation; labelScale at least 0.1. */
	MeasurementChainGraphicsItem(const MeasurementChainData & chain, const Grid2D & grid, double scale,
								 bool interactive, int index, double labelScale);

	QRectF boundingRect() const override;
	QPainterPath shape() const override;
	void paint(QPainter * painter, const QStyleOptionGraphicsItem * option, QWidget * widget) override;
	int type() const override { return Type; }

	/*! Number among the chains of its orientation; relayouts. */
	void setChainIndex(int index);
	/*! Free space between neighbouring chains; relayouts. */
	void setChainSpace(int space);

	static void setChainLineWidth(int width);
	static void setChainFontSize(int fontSize);
	/*! "mm", "cm"; every other text counts as metres. */
	static void setChainUnit(const QString & unit);
	static int chainLineWidth();
	static int chainFontSize();
	static QString chainUnit();

	const MeasurementChainData & chain() const { return m_chain; }
	/*! Tick positions in scene units and in mm, ascending. */
	const std::vector<double> & scenePositions() const { return m_scenePositions; }
	const std::vector<double> & mmPositions() const { return m_mmPositions; }
	int offset() const { return m_offset; }

	/*! Label text of a length in mm in the shared unit: rounded to 0.01 (mm, cm) or 0.001 (m),
		without trailing zeros, never "-0". */
	static QString formatChainLength(double lengthMM);

protected:
	void hoverEnterEvent(QGraphicsSceneHoverEvent * event) override;
	void hoverLeaveEvent(QGraphicsSceneHoverEvent * event) override;
	void mousePressEvent(QGraphicsSceneMouseEvent * event) override;
	void mouseMoveEvent(QGraphicsSceneMouseEvent * event) override;

private:
	/*! Recomputes ticks, line and position. */
	void updateLayout();
	bool isVertical() const { return m_chain.m_orientation == 2; }
	/*! Appends a position in mm to both lists. */
	void addPosition(double mm);

	Grid2D					m_grid;
	MeasurementChainData	m_chain;
	std::vector<double>		m_scenePositions;
	std::vector<double>		m_mmPositions;
	double					m_scale;
	bool					m_interactive;
	double					m_labelScale;
	int						m_verticalIndex = 0;
	int						m_horizontalIndex = 0;
	int						m_space = 15;
	int						m_offset;
	int						m_xPos = 0;
	int						m_yPos = 0;
	double					m_tickHalfLength;
};

} // namespace PLANO

#endif // PLANO_MeasurementChainGraphicsItemH
