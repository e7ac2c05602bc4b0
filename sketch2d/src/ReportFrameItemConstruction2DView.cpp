/*
 * Places a construction sketch in a report by rendering a non-interactive scene into the frame
 * reserved for it. The constructor fixes the frame size and prepares scene and collection; draw()
 * then picks the part of the scene with content and fits it into the frame without distortion. The
 * item owns the scene, which refers to the collection member and has to be deleted before it.
 */
#include <PLANO/ReportFrameItemConstruction2DView.h>

#include <algorithm>

#include <QPainter>

#include <PLANO/GraphicsScene2D.h>
#include <PLANO/Sketch2DData.h>

namespace PLANO {

ReportFrameItemConstruction2DView::ReportFrameItemConstruction2DView(const Sketch2DData & data, QPaintDevice * device,
		double width, double spaceAfter, double spaceBefore, bool splitAfter) :
	Panelo::ReportFrameItemBase(device, width, spaceAfter, spaceBefore, splitAfter),
	m_collection(data.m_setup, false)
{
	m_scene = new GraphicsScene2D(device, &m_collection, false, nullptr);
	// The factor is limited to 0.5 up to MAX_REPORT_SCALE_FACTOR and stretches the height alone.
	// Without a sketch height, half the width is used: width 600 and factor 0.2 give 300 * 0.5 =
	// 150.
	const double factor = std::min(data.m_settings.m_reportScaleFactor > 0.5 ? data.m_settings.m_reportScaleFactor : 0.5,
		ConstructionViewSettings::MAX_REPORT_SCALE_FACTOR);
	const double height = data.m_sketchHeight > 0 ? data.m_sketchHeight : width * 0.5;
	m_currentRect = QRectF(0, 0, static_cast<int>(width), static_cast<int>(height * factor));
	m_collection.setMarkedAreas(data.m_markedAreas);
	m_scene->prepareForDevice(m_currentRect.toRect(), device, &m_collection, data);
}


ReportFrameItemConstruction2DView::~ReportFrameItemConstruction2DView() {
	// the scene refers to the collection: it goes first
	delete m_scene;
}


void ReportFrameItemConstruction2DView::appendDocumentElements(std::vector<Panelo::ReportDocumentElement> & elements) {
	Panelo::ReportDocumentElement e;
	e.kind = Panelo::ReportDocumentElement::ConstructionSketchImage;
	e.itemType = "ReportFrameItemConstruction2DView";
	e.caption = "Construction sketch.";
	renderToPng(e.pngData);
	elements.push_back(e);
}


// Returns the largest part of the target with the source's aspect ratio. A relatively wide source
// keeps the full width and stays at the top; any other keeps the full height and is centred
// sideways. For a target of 400 x 200, a 100 x 100 source gives 200 x 200 shifted right by 100, a
// 400 x 100 source gives 400 x 100. An empty source or target leaves the target as it is.
QRectF ReportFrameItemConstruction2DView::drawingRect(const QRectF & target, const QRectF & source) {
	QRectF d = target;
	if (source.isValid() && !source.isEmpty() && target.width() > 0 && target.height() > 0) {
		const double a = source.width() / source.height();
		if (a > target.width() / target.height()) {
			d.setHeight(target.width() / a);
		}
		else {
			d.setWidth(target.height() * a);
			d.moveLeft(target.left() + (target.width() - target.height() * a) / 2);
		}
	}
	return d;
}


void ReportFrameItemConstruction2DView::draw(QPainter * painter, const QPointF & position) {
	const QRectF target(position.x(), position.y(), m_currentRect.width(), m_currentRect.height());
	QRectF source = m_scene->itemsBoundingRect();
	// Falls back from the items to the chains and then to the whole scene rectangle, so that a
	// sketch without drawable items still has a source area.
	if (!source.isValid() || source.isNull())
		source = m_scene->chainsBoundingRect();
	if (!source.isValid() || source.isNull())
		source = m_scene->sceneRect();
	// One unit of margin keeps lines on the outer border from being cut in half.
	source.adjust(-1, -1, 1, 1);
	// The aspect ratio can be ignored because drawingRect() has already matched it.
	m_scene->render(painter, drawingRect(target, source), source, Qt::IgnoreAspectRatio);
}

} // namespace PLANO
