/*
 * Holds what the horizontal and vertical drawings of a layered construction share: fonts, pens,
 * text and hatch items, and the rebuild sequence. setup() compares its input with the previous
 * call and, if a redraw is due, empties the scene, lets the derived class turn layer widths into
 * pixel boundaries and then calls its draw steps. These steps communicate through m_boundaries,
 * m_nearEdge, m_farEdge and m_pixelsPerMeter, so their order matters. Marks and background colour
 * are set beforehand and take effect with the next setup().
 */
#include <Panelo/ConstructionGraphicsSceneBase.h>

#include <Panelo/GraphicsRectItemWithHatch.h>
#include <Panelo/GraphicsTextItemInRect.h>
#include <Panelo/TextFrame.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QGraphicsTextItem>
#include <QPalette>
#include <QStyle>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace Panelo {

ConstructionGraphicsSceneBase::ConstructionGraphicsSceneBase(bool onScreen, QPaintDevice * device, QObject * parent) :
	QGraphicsScene(parent),
	m_onScreen(onScreen),
	m_device(device)
{
	Q_ASSERT(m_device);
	const QFont appFont = QApplication::font();
	m_font8 = appFont;
	m_font8.setPointSize(8);
	m_font6 = appFont;
	m_font6.setPointSize(6);
	m_font10 = appFont;
	m_font10.setPointSize(10);
	m_font8Small = appFont;
	m_font8Small.setPointSize(8);
	// On screen texts use 8 points and m_smallFont 10; on paper it is 6 and 8, so m_smallFont is
	// the larger one in both modes.
	m_textFont = m_onScreen ? m_font8 : m_font6;
	m_smallFont = m_onScreen ? m_font10 : m_font8Small;
	m_tick = static_cast<int>(std::max(3.0, 0.8 * m_scale));
	const QColor windowColor = QApplication::style()->standardPalette().color(QPalette::Window);
	updatePens(windowColor);
	updateUnitLabel(windowColor);
}

ConstructionGraphicsSceneBase::~ConstructionGraphicsSceneBase() = default;

void ConstructionGraphicsSceneBase::addMark(const ConstructionMark & mark) {
	m_marks.append(mark);
	// Makes the next setup() rebuild even if frame, layers and flags are the same. Neither clear()
	// nor setup() empties the list, so a mark is drawn again with each rebuild.
	m_changed = true;
}

void ConstructionGraphicsSceneBase::setMarkedArea(const ConstructionMarkedArea & area) {
	m_markedArea = area;
}

void ConstructionGraphicsSceneBase::setBackgroundColor(const QColor & color) {
	if (color == m_backgroundColor)
		return;
	m_backgroundColor = color;
	m_changed = true;
}

void ConstructionGraphicsSceneBase::clear() {
	QGraphicsScene::clear();
	// The base call has deleted all items, this label included. The pointer is reset and a new
	// label made at once, because drawDimensions() uses it without a check.
	m_unitLabel = nullptr;
	updatePens(m_backgroundColor);
	updateUnitLabel(m_backgroundColor);
	m_layers.clear();
	// Without this, a setup() with the same layers would take the emptied scene for up to date and
	// draw nothing.
	m_givenLayers.clear();
}

// Compares with the layers as the caller last passed them. Vectors that still share their data are
// equal without a look at the elements; otherwise widths may differ by 1e-4, a tenth of a
// millimetre as widths are in metres, and the other compared fields must match exactly.
bool ConstructionGraphicsSceneBase::sameLayers(const QVector<ConstructionLayer> & layers) const {
	if (layers.isSharedWith(m_givenLayers))
		return true;
	if (layers.size() != m_givenLayers.size())
		return false;
	for (int i = 0; i < layers.size(); ++i) {
		const ConstructionLayer & a = layers[i];
		const ConstructionLayer & b = m_givenLayers[i];
		if (std::fabs(a.m_width - b.m_width) > 1e-4 || a.m_name != b.m_name || a.m_color != b.m_color
			|| a.m_materialIndex != b.m_materialIndex || a.m_hatchingType != b.m_hatchingType)
			return false;
	}
	return true;
}

void ConstructionGraphicsSceneBase::setup(const QRect & frame, QPaintDevice * device, double scale,
										  const QVector<ConstructionLayer> & layers, const QString & firstText,
										  const QString & secondText, int flags)
{
	// Has to be taken before the three members are overwritten. The bits are packed as 1, 2 and 4
	// to be comparable with flags & 7 below.
	const int previousFlags = (m_showDimensions ? 1 : 0) + 2 * (m_showNames ? 1 : 0) + 4 * (m_showSideTexts ? 1 : 0);
	m_showDimensions = (flags & ShowDimensions) != 0;
	m_showNames = (flags & ShowNames) != 0;
	m_showSideTexts = (flags & ShowSideTexts) != 0;

	Q_ASSERT(device);
	m_device = device;
	m_scale = scale;
	m_tick = static_cast<int>(std::max(3.0, 0.8 * scale));

	const QRectF newFrame(frame);
	const bool sameFrame = qFuzzyCompare(newFrame.x(), m_frame.x()) && qFuzzyCompare(newFrame.y(), m_frame.y())
		&& qFuzzyCompare(newFrame.width(), m_frame.width()) && qFuzzyCompare(newFrame.height(), m_frame.height());
	if (sameFrame && sameLayers(layers) && (flags & 7) == previousFlags && !m_changed) {
		m_firstText = firstText;
		m_secondText = secondText;
		return;
	}

	m_firstText = firstText;
	m_secondText = secondText;
	m_changed = false;
	m_textFont = m_onScreen ? m_font8 : m_font6;
	m_smallFont = m_onScreen ? m_font10 : m_font8Small;
	{
		TextFrame measure;
		measure.setDefaultFont(m_textFont);
		measure.setText("T");
		// The height of one line on the current device, from which a derived class can size its
		// margins.
		m_lineHeight = measure.frameRect(m_device, 0).height();
	}

	QGraphicsScene::clear();
	m_unitLabel = nullptr;
	updatePens(m_backgroundColor);
	updateUnitLabel(m_backgroundColor);
	m_layers = layers;
	// Kept apart from m_layers because calculatePositions() may reorder that list; comparing
	// against a reversed list would force needless rebuilds.
	m_givenLayers = layers;
	m_frame = newFrame;

	m_totalWidth = 0;
	bool valid = !m_layers.isEmpty();
	for (const ConstructionLayer & layer : m_layers) {
		// Written as a negated comparison so that NaN is rejected along with zero and negative
		// widths. A valid list thus has a positive total, by which calculatePositions() divides.
		if (!(layer.m_width > 0))
			valid = false;
		m_totalWidth += layer.m_width;
	}
	m_boundaries.clear();
	// The scene then holds nothing but the hidden unit label, and m_boundaries stays empty.
	if (!valid)
		return;

	// Positions come first, as everything else reads them. The dimensions precede the layers
	// because drawDimensions() pulls m_farEdge in to make room for itself, and layers, marks and
	// marked area extend to that edge.
	calculatePositions();
	if (m_showDimensions)
		drawDimensions();
	drawLayers();
	drawMarks();
	drawMarkedArea();
	setSceneRect(m_frame);
	emit changed(QList<QRectF>() << m_frame);
}

// Converts metres to the chosen unit and drops the decimal when the value is less than 0.1 above a
// whole number: in centimetres 0.2405 gives 24.05 and prints "24", while 0.115 prints "11.5".
QString ConstructionGraphicsSceneBase::formatWidth(double width) const {
	double v = width;
	switch (m_lengthUnit) {
		case Millimetre:	v = 1000 * width; break;
		case Centimetre:	v = 100 * width; break;
		default:			break;
	}
	if (std::fabs(v - std::floor(v)) < 0.1)
		return QString("%1").arg(std::floor(v + 0.5), 0, 'f', 0);
	return QString("%1").arg(v, 0, 'f', 1);
}

QColor ConstructionGraphicsSceneBase::contrastColor(const QColor & reference, const QColor & candidate) {
	const double L = 0.2126 * std::pow(reference.redF(), 2.2) + 0.7152 * std::pow(reference.greenF(), 2.2)
					 + 0.0722 * std::pow(reference.blueF(), 2.2);
	return L > 0.5 ? candidate : QColor(Qt::white);
}

void ConstructionGraphicsSceneBase::updatePens(const QColor & reference) {
	m_pens.dimension = QPen(contrastColor(reference, m_onScreen ? QColor(Qt::gray) : QColor(Qt::black)));
	m_pens.dimension.setWidthF(std::max(1.0, 0.2 * m_scale));
	m_pens.frame = QPen(contrastColor(reference, Qt::black));
	m_pens.frame.setWidth(m_onScreen ? 2 : static_cast<int>(0.8 * m_scale));
	m_pens.dashed = QPen(contrastColor(reference, Qt::darkGray));
	m_pens.dashed.setWidthF(m_onScreen ? 1.0 : 0.2 * m_scale);
	m_pens.dashed.setStyle(Qt::DashLine);
	m_pens.hatch = QPen(contrastColor(reference, m_onScreen ? QColor(Qt::white) : QColor(Qt::black)));
	m_pens.hatch.setWidthF(std::max(1.0, 0.1 * m_scale));
}

// Creates a new label without removing an old one, so the scene must have been emptied before. The
// label stays hidden until drawDimensions() places it.
void ConstructionGraphicsSceneBase::updateUnitLabel(const QColor & reference) {
	const char * unit = m_lengthUnit == Millimetre ? "mm" : (m_lengthUnit == Centimetre ? "cm" : "m");
	const QString text = QApplication::translate("Panelo::ConstructionGraphicsSceneBase", "Layer widths in [%1]")
						 .arg(QString::fromLatin1(unit));
	m_unitLabel = addTextItem(text, m_smallFont);
	m_unitLabel->setVisible(false);
	m_unitLabel->setDefaultTextColor(contrastColor(reference, Qt::black));
}

// Creates one text per layer, at the layer's index, and leaves the placing to the caller. A text
// fits if its width leaves a tick free on either side: 60 pixels between two faces with a tick of
// 3 allow 54. One misfit makes the whole row crowded.
ConstructionGraphicsSceneBase::DimensionTexts ConstructionGraphicsSceneBase::addDimensionTexts(double rotation) {
	DimensionTexts texts;
	for (int i = 0; i < m_layers.size(); ++i) {
		QGraphicsTextItem * item = addTextItem(formatWidth(m_layers[i].m_width), m_textFont);
		if (rotation != 0)
			item->setRotation(rotation);
		// boundingRect() is in item coordinates and ignores the rotation, so its width is the
		// extent along the layer axis in both orientations.
		const bool fit = item->boundingRect().width()
						 <= static_cast<int>(m_boundaries[i + 1] - m_boundaries[i] - 2 * m_tick);
		texts.crowded = texts.crowded || !fit;
		texts.items.push_back(item);
		texts.fits.push_back(fit);
		texts.height = std::max(texts.height, item->boundingRect().height());
	}
	return texts;
}

QGraphicsTextItem * ConstructionGraphicsSceneBase::addTextItem(const QString & text, const QFont & font) {
	QGraphicsTextItem * item = addText(QString());
	// Text is laid out with the metrics of the target device; otherwise the sizes measured for
	// placing it would be those of the screen even when printing.
	item->document()->documentLayout()->setPaintDevice(m_device);
	item->setFont(font);
	item->setPlainText(text);
	item->setDefaultTextColor(contrastColor(m_backgroundColor, Qt::black));
	return item;
}

GraphicsTextItemInRect * ConstructionGraphicsSceneBase::addBoxedTextItem(const QString & text, const QFont & font) {
	GraphicsTextItemInRect * item = new GraphicsTextItemInRect(QString());
	item->document()->documentLayout()->setPaintDevice(m_device);
	item->setFont(font);
	item->setPlainText(text);
	item->m_backgroundColor = Qt::white;
	item->m_framePen = QPen(QBrush(Qt::black), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
	item->setDefaultTextColor(Qt::black);
	addItem(item);
	return item;
}

GraphicsRectItemWithHatch * ConstructionGraphicsSceneBase::addHatchedRect(const QRectF & rect, int hatchType,
	double hatchDistance, const QPen & hatchPen, const QPen & pen, const QBrush & brush)
{
	GraphicsRectItemWithHatch * item = new GraphicsRectItemWithHatch(hatchType, hatchDistance);
	item->setRect(rect);
	item->setHatchPen(hatchPen);
	item->setPen(pen);
	if (brush != QBrush())
		item->setBrush(brush);
	addItem(item);
	return item;
}

GraphicsRectItemWithHatch * ConstructionGraphicsSceneBase::addLayerRect(const QRectF & rect, int layerIndex,
																		int callerIndex, double hatchDistance)
{
	const ConstructionLayer & layer = m_layers[layerIndex];
	const double distance = layer.m_hatchingType == GraphicsRectItemWithHatch::InsulationHatch ? 0.0 : hatchDistance;
	GraphicsRectItemWithHatch * item = addHatchedRect(rect, layer.m_hatchingType, distance, m_pens.hatch,
													  QPen(layer.m_color), QBrush(layer.m_color));
	item->setFlag(QGraphicsItem::ItemIsSelectable, true);
	// Lets a selected item be traced back to the caller's list, whose order can differ from that
	// of m_layers.
	item->setData(0, static_cast<unsigned int>(callerIndex));
	return item;
}

// On paper the lines keep at least 1.5 mm between them, whatever the resolution: at 300 dpi that
// is 1.5 * 300 / 25.4, about 17.7 device pixels.
double ConstructionGraphicsSceneBase::layerHatchDistance(double screenDistance) const {
	if (m_onScreen)
		return screenDistance;
	const double millimetresPerInch = 25.4;
	const double paperDistance = 1.5 * m_device->logicalDpiX() / millimetresPerInch;
	return std::max(screenDistance, paperDistance);
}

void ConstructionGraphicsSceneBase::addMarkedAreaRect(const QRectF & rect, int extent) {
	QPen areaPen = m_markedArea.m_pen;
	areaPen.setWidthF(areaPen.widthF() * m_scale);
	// Changes the shared pen, which is acceptable because the marked area is drawn last and
	// updatePens() restores the colour before the next rebuild.
	m_pens.hatch.setColor(Qt::gray);
	// A twentieth of the extent, but no less than three line widths: with a pen of width 1, an
	// extent of 200 gives 10 and one of 40 gives 3 instead of 2.
	const double distance = std::max(extent / 20, static_cast<int>(3 * m_pens.hatch.widthF()));
	addHatchedRect(rect, GraphicsRectItemWithHatch::DiagonalCrossHatch, distance, m_pens.hatch, areaPen,
				   m_markedArea.m_brush);
}

} // namespace Panelo
