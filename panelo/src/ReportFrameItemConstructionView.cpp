/*
 * Shows a construction sketch as a report item by wrapping a graphics scene. The constructor picks
 * the horizontal or vertical scene and fills it once; afterwards draw() merely renders it. The
 * document export passes through the same draw() by way of renderToPng().
 */
#include <Panelo/ReportFrameItemConstructionView.h>

#include <Panelo/ConstructionGraphicsSceneHorizontal.h>
#include <Panelo/ConstructionGraphicsSceneVertical.h>

#include <QPainter>

namespace Panelo {

ReportFrameItemConstructionView::ReportFrameItemConstructionView(const ConstructionViewData & data,
	QPaintDevice * paintDevice, double width, bool horizontal, double spaceAfter, double spaceBefore, bool splitAfter) :
	ReportFrameItemBase(paintDevice, width, spaceAfter, spaceBefore, splitAfter)
{
	if (horizontal)
		m_scene.reset(new ConstructionGraphicsSceneHorizontal(false, paintDevice, nullptr));
	else
		m_scene.reset(new ConstructionGraphicsSceneVertical(false, paintDevice, nullptr));
	// Without a given height the sketch is half as high as wide: width 600 gives 300.
	const double height = data.height > 0 ? data.height : width * 0.5;
	m_currentRect = QRect(0, 0, static_cast<int>(width), static_cast<int>(height));
	for (const ConstructionMark & mark : data.marks)
		m_scene->addMark(mark);
	if (data.markedArea.isDrawn())
		m_scene->setMarkedArea(data.markedArea);
	m_scene->setBackgroundColor(data.backgroundColor);
	// The scene is set up with the item's own rectangle, the same size that draw() uses for its
	// target.
	m_scene->setup(m_currentRect.toRect(), paintDevice, data.scale,
				   data.layers, data.text1, data.text2, data.flags);
}

ReportFrameItemConstructionView::~ReportFrameItemConstructionView() = default;

void ReportFrameItemConstructionView::appendDocumentElements(std::vector<ReportDocumentElement> & elements) {
	ReportDocumentElement element;
	element.kind = ReportDocumentElement::ConstructionSketchImage;
	element.itemType = "ReportFrameItemConstructionView";
	element.caption = "Construction sketch.";
	renderToPng(element.pngData);
	elements.push_back(element);
}

void ReportFrameItemConstructionView::draw(QPainter * painter, const QPointF & position) {
	const QRect target(static_cast<int>(position.x()), static_cast<int>(position.y()),
					   static_cast<int>(m_currentRect.width()), static_cast<int>(m_currentRect.height()));
	// An empty source rectangle makes Qt render the whole scene, scaled into the target without
	// distortion.
	m_scene->render(painter, target, QRectF(), Qt::KeepAspectRatio);
}

} // namespace Panelo
