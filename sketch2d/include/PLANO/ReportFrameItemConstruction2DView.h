#ifndef PLANO_ReportFrameItemConstruction2DViewH
#define PLANO_ReportFrameItemConstruction2DViewH

#include <vector>

#include <Panelo/ReportFrameItemBase.h>

#include <PLANO/DataCollection2D.h>

namespace PLANO {

class GraphicsScene2D;
struct Sketch2DData;

/*! A 2D construction sketch on a report page: its own data collection and scene, drawn scaled
	into the item's rectangle with the construction's aspect ratio.
*/
class ReportFrameItemConstruction2DView : public Panelo::ReportFrameItemBase {
public:
	/*! Height: the sketch height (or half the width when none is given) times the report scale
		factor (at least 0.5). Throws std::runtime_error for an interface without direction. */
	ReportFrameItemConstruction2DView(const Sketch2DData & data, QPaintDevice * device, double width,
									  double spaceAfter, double spaceBefore, bool splitAfter);
	~ReportFrameItemConstruction2DView() override;

	/*! One image element with caption "Construction sketch.". */
	void appendDocumentElements(std::vector<Panelo::ReportDocumentElement> & elements) override;
	/*! Renders the scene into the item's rectangle at position, top-aligned or centred. */
	void draw(QPainter * painter, const QPointF & position) override;
	/*! The rectangle is fixed at construction. */
	void setCurrentRect() override {}

	/*! The rectangle the sketch takes within the target (aspect ratio of the source kept). */
	static QRectF drawingRect(const QRectF & target, const QRectF & source);
	const GraphicsScene2D * scene() const { return m_scene; }

private:
	DataCollection2D	m_collection;
	GraphicsScene2D *	m_scene = nullptr;
};

} // namespace PLANO

#endif // PLANO_ReportFrameItemConstruction2DViewH
