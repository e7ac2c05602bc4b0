#ifndef Panelo_ConstructionGraphicsSceneBaseH
#define Panelo_ConstructionGraphicsSceneBaseH

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QGraphicsScene>
#include <QPen>
#include <QRectF>
#include <QString>
#include <QVector>

#include <vector>

#include <Panelo/ConstructionLayer.h>
#include <Panelo/ConstructionMark.h>
#include <Panelo/ConstructionMarkedArea.h>

class QGraphicsTextItem;
class QPaintDevice;

namespace Panelo {

class GraphicsRectItemWithHatch;
class GraphicsTextItemInRect;

/*! Drawing of a one-dimensional construction in scene items: coloured, hatched layer rectangles,
	layer names, a dimension chain, side texts, marks with boxed labels and a marked area.

	The base holds the data and the common operations; the subclasses decide the geometry. All
	drawing happens in setup(); an unchanged setup redraws nothing.
*/
class ConstructionGraphicsSceneBase : public QGraphicsScene {
	Q_OBJECT
public:
	/*! Bits of the flags of setup(). */
	enum Flags {
		ShowDimensions = 0x1,
		ShowNames = 0x2,
		ShowSideTexts = 0x4
	};

	/*! Length unit of the width texts. */
	enum LengthUnit {
		Millimetre = 0,
		Centimetre = 1,
		Metre = 2
	};

	ConstructionGraphicsSceneBase(bool onScreen, QPaintDevice * device, QObject * parent);
	~ConstructionGraphicsSceneBase() override;

	/*! Stores frame, device, scale, layers, side texts and flags and redraws unless nothing changed. */
	void setup(const QRect & frame, QPaintDevice * device, double scale, const QVector<ConstructionLayer> & layers,
			   const QString & firstText, const QString & secondText, int flags);

	/*! Appends a mark; the next setup redraws. */
	void addMark(const ConstructionMark & mark);
	/*! Stores the marked area, drawn for 0 <= from < to. */
	void setMarkedArea(const ConstructionMarkedArea & area);
	/*! A new colour makes the next setup redraw. */
	void setBackgroundColor(const QColor & color);
	const QColor & backgroundColor() const { return m_backgroundColor; }

	/*! Width in metres as text in the length unit: whole numbers without decimals, else one decimal. */
	QString formatWidth(double width) const;
	/*! The candidate when the reference colour is light, else white. */
	static QColor contrastColor(const QColor & reference, const QColor & candidate);

	/*! Positions of the layer faces along the construction (pixels). */
	const std::vector<double> & boundaries() const { return m_boundaries; }
	const QVector<ConstructionLayer> & layers() const { return m_layers; }
	double pixelsPerMetre() const { return m_pixelsPerMeter; }
	double lineHeight() const { return m_lineHeight; }
	int sideMargin() const { return m_sideMargin; }
	/*! Edges of the layer band across the construction. */
	int nearEdge() const { return m_nearEdge; }
	int farEdge() const { return m_farEdge; }
	QGraphicsTextItem * unitLabel() const { return m_unitLabel; }

public slots:
	/*! Removes all items and the layers; marks stay. */
	void clear();

protected:
	/*! Drawing steps in the order in which setup() runs them. */
	virtual void calculatePositions() = 0;
	virtual void drawDimensions() = 0;
	virtual void drawLayers() = 0;
	virtual void drawMarks() = 0;
	virtual void drawMarkedArea() = 0;

	/*! A text item laid out on the device with the font and the contrast text colour. */
	QGraphicsTextItem * addTextItem(const QString & text, const QFont & font);
	/*! A boxed text item: white box, black frame of width 2, black text. */
	GraphicsTextItemInRect * addBoxedTextItem(const QString & text, const QFont & font);
	/*! A hatched rectangle added to the scene. */
	GraphicsRectItemWithHatch * addHatchedRect(const QRectF & rect, int hatchType, double hatchDistance,
											   const QPen & hatchPen, const QPen & pen, const QBrush & brush);
	/*! A selectable rectangle of the layer at layerIndex, carrying the caller's index of the layer
		in item data 0; hatch lines spaced by the given distance (the insulation hatch keeps its three
		loops per shorter side). */
	GraphicsRectItemWithHatch * addLayerRect(const QRectF & rect, int layerIndex, int callerIndex,
											 double hatchDistance);
	/*! Hatch line spacing of layers on the device: the given on-screen spacing, in print at least
		about 1.5 mm on the paper, so that fine printers do not hatch layers almost solid. */
	double layerHatchDistance(double screenDistance) const;
	/*! The marked area's rectangle with its cross hatch. */
	void addMarkedAreaRect(const QRectF & rect, int extent);

	/*! The width texts of the dimension chain, one per layer. */
	struct DimensionTexts {
		std::vector<QGraphicsTextItem *>	items;
		/*! The text fits between the ticks of its layer. */
		std::vector<bool>					fits;
		/*! At least one text does not fit. */
		bool								crowded = false;
		/*! Largest text height. */
		double								height = 0;
	};
	/*! Adds the width text of every layer in the text font (rotated by the given angle) and
		measures it against the space between the layer's boundaries. */
	DimensionTexts addDimensionTexts(double rotation);

	struct Pens {
		QPen	dimension;
		QPen	frame;
		QPen	dashed;
		QPen	hatch;
	};

	QVector<ConstructionLayer>		m_layers;
	QVector<ConstructionMark>		m_marks;
	ConstructionMarkedArea			m_markedArea;
	QFont							m_textFont;
	QFont							m_smallFont;
	QFont							m_font8;
	QFont							m_font6;
	QFont							m_font10;
	QFont							m_font8Small;
	QRectF							m_frame;
	std::vector<double>				m_boundaries;
	int								m_sideMargin = 0;
	double							m_totalWidth = 0;
	double							m_lineHeight = 15;
	double							m_tick = 3;
	bool							m_onScreen;
	double							m_scale = 1.0;
	double							m_pixelsPerMeter = 1.0;
	QPaintDevice *					m_device;
	QColor							m_backgroundColor = Qt::white;
	Pens							m_pens;
	QGraphicsTextItem *				m_unitLabel = nullptr;
	QString							m_firstText;
	QString							m_secondText;
	bool							m_showDimensions = true;
	bool							m_showNames = true;
	bool							m_showSideTexts = true;
	bool							m_changed = false;
	int								m_lengthUnit = Millimetre;
	int								m_nearEdge = 0;
	int								m_farEdge = 0;

private:
	void updatePens(const QColor & reference);
	void updateUnitLabel(const QColor & reference);
	bool sameLayers(const QVector<ConstructionLayer> & layers) const;

	/*! The layer list as the caller gave it (the vertical scene reverses its working copy). */
	QVector<ConstructionLayer>		m_givenLayers;
};

} // namespace Panelo

#endif // Panelo_ConstructionGraphicsSceneBaseH
