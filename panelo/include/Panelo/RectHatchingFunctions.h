#ifndef Panelo_RectHatchingFunctionsH
#define Panelo_RectHatchingFunctionsH

class QPainter;
class QRectF;

namespace Panelo {

/*! Hatch patterns drawn into a rectangle with the painter's current pen. The value is the line
	spacing (the loop count per shorter side for the insulation hatch); loop counts are truncated,
	a count of 0 or less draws nothing. */

/*! Horizontal lines s apart, the first s below the top edge. */
void drawHorizontalHatch(QPainter * painter, const QRectF & rect, double s);
/*! Vertical lines s apart, the first s right of the left edge. */
void drawVerticalHatch(QPainter * painter, const QRectF & rect, double s);
/*! Lines from upper left to lower right, s apart; the first cuts the upper right corner. */
void drawDiagonalHatchFalling(QPainter * painter, const QRectF & rect, double s);
/*! Lines from lower left to upper right, s apart; the first cuts the upper left corner. */
void drawDiagonalHatchRising(QPainter * painter, const QRectF & rect, double s);
/*! Insulation symbol: a chain of loops along the longer side, at least three per length of the shorter side. */
void drawInsulationHatch(QPainter * painter, const QRectF & rect, double s);

} // namespace Panelo

#endif // Panelo_RectHatchingFunctionsH
