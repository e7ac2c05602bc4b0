#ifndef Panelo_GraphicsRectItemWithHatchH
#define Panelo_GraphicsRectItemWithHatchH

#include <QGraphicsRectItem>
#include <QPen>

namespace Panelo {

/*! A filled rectangle (a material layer or a marked area) with one of seven hatch patterns.

	Hatch types: 0 none, 1 horizontal, 2 vertical, 3 falling diagonal, 4 rising diagonal,
	5 both diagonals, 6 horizontal and vertical, 7 insulation loops; other values draw no hatch.
	A selected item shows a wide black frame instead of Qt's dashed selection frame.
*/
class GraphicsRectItemWithHatch : public QGraphicsRectItem {
public:
	enum HatchType {
		NoHatch = 0,
		HorizontalHatch = 1,
		VerticalHatch = 2,
		DiagonalFallingHatch = 3,
		DiagonalRisingHatch = 4,
		DiagonalCrossHatch = 5,
		CrossHatch = 6,
		InsulationHatch = 7
	};

	GraphicsRectItemWithHatch(int hatchType, double hatchDistance);

	/*! Replaces the hatch pen and schedules a repaint. */
	void setHatchPen(const QPen & pen);

	int hatchType() const { return m_hatchType; }
	double hatchDistance() const { return m_hatchDistance; }
	const QPen & hatchPen() const { return m_hatchPen; }

	void paint(QPainter * painter, const QStyleOptionGraphicsItem * option, QWidget * widget = nullptr) override;

	/*! Draws the pattern of a hatch type into a rectangle with the painter's pen. */
	static void drawHatch(QPainter * painter, const QRectF & rect, int hatchType, double hatchDistance);

private:
	int		m_hatchType;
	/*! Line spacing for types 1 to 6; loops per shorter side for type 7. */
	double	m_hatchDistance;
	QPen	m_hatchPen;
};

} // namespace Panelo

#endif // Panelo_GraphicsRectItemWithHatchH
