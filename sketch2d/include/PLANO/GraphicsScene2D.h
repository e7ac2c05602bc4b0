#ifndef PLANO_GraphicsScene2DH
#define PLANO_GraphicsScene2DH

#include <map>
#include <vector>

#include <QColor>
#include <QGraphicsScene>

#include <PLANO/AreaStyle.h>
#include <PLANO/Edge.h>
#include <PLANO/MaterialAssignment.h>
#include <PLANO/MeasurementChainData.h>
#include <PLANO/MeasurementChainInfo.h>
#include <PLANO/MeasurementChainProperties.h>
#include <PLANO/ObjectVisibilities.h>
#include <PLANO/SketchViewProperties.h>

class QPaintDevice;

namespace PLANO {

class DataCollection2D;
class MaterialAssignmentGraphicsItem;
struct AreaAssignment;
struct Sketch2DData;

/*! The scene of one 2D construction sketch: items for materials, edges (with the derived edges
	between materials and along open sides), areas and measurement chains, the cell grid as
	background, selection by mouse and deletion of chains by keyboard.
	Interactive (sketch widget, y up) or not (report sketch, measured from the top).
*/
class GraphicsScene2D : public QGraphicsScene {
	Q_OBJECT
public:
	/*! The collection is not owned; with a collection all items are built at once. */
	GraphicsScene2D(QPaintDevice * device, DataCollection2D * collection, bool interactive, QObject * parent = nullptr);
	~GraphicsScene2D() override;

	/*! Rebuilds every item from the collection and the chain list. */
	void createItems();
	/*! Sets the scene up for painting a report sketch into the target rectangle of the device. */
	void prepareForDevice(const QRect & target, QPaintDevice * device, DataCollection2D * collection,
						  const Sketch2DData & data);
	/*! Takes over grid, colours and visibilities (effective at the next rebuild) and refits. */
	void setViewSettings(const SketchViewProperties & properties);

	/*! Builds a chain (1 horizontal, 2 vertical) from the selected materials and edges. */
	void newMeasurementChain(int orientation);
	/*! Appends the chain and creates its item. */
	void addMeasurementChain(const MeasurementChainData & chain);
	/*! Converts and adds the chains. */
	void importMeasurementChains(const std::vector<MeasurementChainInfo> & chains);
	/*! Replaces the chain list; creates no items. */
	void setMeasurementChains(const std::vector<MeasurementChainInfo> & chains);
	/*! The chain list in stored form. */
	std::vector<MeasurementChainInfo> measurementChains() const;
	/*! Replaces all chain items from the chain list. */
	void createMeasurementChainItems();
	/*! Selects the material and edge items of the chain's elements. */
	void selectMeasurementChainElements(const MeasurementChainData & chain);

	std::vector<MaterialAssignment> selectedMaterialAssignments() const;
	std::vector<Edge> selectedEdges() const;

	MeasurementChainProperties measurementChainProperties() const { return m_chainProperties; }
	bool gridVisible() const { return m_gridVisible; }
	QColor gridColor() const { return m_gridColor; }
	QColor backgroundColor() const { return m_backgroundColor; }
	ObjectVisibilities objectVisibilities() const { return m_objectVisibilities; }
	double scale() const { return m_scale; }
	bool isInteractive() const { return m_interactive; }
	QRectF targetRect() const { return m_targetRect; }

	/*! Construction rectangle (scaled) united with every chain item. */
	QRectF chainsBoundingRect() const;
	/*! Fits the scene rectangle around construction and chains, keeping its aspect ratio. */
	void fitSceneRect();
	/*! Scale from the target rectangle (interactive) or 1. */
	void updateScale();

signals:
	void statusMessageChanged(QString message);

public slots:
	void setGridVisible(bool visible);
	void setFontSize(int fontSize);
	void setLineWidth(int lineWidth);
	void setUnit(QString unit);
	void setSpace(int space);
	void setMCProperties(PLANO::MeasurementChainProperties properties);
	void setAreaStyles(std::map<QString, PLANO::AreaStyle> outputStyles, std::map<QString, PLANO::AreaStyle> sourceStyles,
					   std::map<QString, PLANO::AreaStyle> initialStyles);
	void setObjectVisibilities(PLANO::ObjectVisibilities newObjectVisibilities);
	void receiveStatusMessage(QString message);

protected:
	void keyReleaseEvent(QKeyEvent * event) override;
	void mousePressEvent(QGraphicsSceneMouseEvent * event) override;
	void mouseReleaseEvent(QGraphicsSceneMouseEvent * event) override;
	void mouseDoubleClickEvent(QGraphicsSceneMouseEvent * event) override;
	void drawBackground(QPainter * painter, const QRectF & rect) override;

private:
	void createNeighbourEdges(MaterialAssignmentGraphicsItem * item, int direction);
	QRectF neighbourSearchRect(const MaterialAssignmentGraphicsItem * item, int direction) const;
	void createEdgeItems();
	void createAreaAssignmentItemsFromConstruction();
	void addMeasurementChainItem(const MeasurementChainData & chain, int number);
	/*! Style of an area: from the style map, else the default with the colour of the map. */
	static AreaStyle areaStyleFor(const QString & name, const std::map<QString, AreaStyle> & styles,
								  const std::map<QString, QColor> & colors);
	/*! Position and rectangle of a rectangle item for the cell range. */
	void placeRectItem(QGraphicsRectItem * item, int xStart, int yStart, int xEnd, int yEnd) const;
	/*! Sets the shared chain drawing settings from the properties. */
	void applySharedChainSettings();
	void setChainSpaceOnItems();
	void mouseReleaseOrDoubleClick(QGraphicsSceneMouseEvent * event);

	bool								m_gridVisible = true;
	QColor								m_gridColor = QColor(Qt::lightGray);
	QColor								m_backgroundColor = QColor(Qt::white);
	DataCollection2D *					m_collection = nullptr;
	std::vector<MeasurementChainData>	m_measurementChains;
	QPaintDevice *						m_device = nullptr;
	bool								m_interactive;
	MeasurementChainProperties			m_chainProperties;
	std::map<QString, AreaStyle>		m_outputStyles;
	std::map<QString, AreaStyle>		m_sourceStyles;
	std::map<QString, AreaStyle>		m_initialStyles;
	std::map<QString, QColor>			m_outputColors;
	std::map<QString, QColor>			m_sourceColors;
	std::map<QString, QColor>			m_initialConditionColors;
	QRectF								m_targetRect;
	double								m_scale = 1.0;
	double								m_labelScale = 1.0;
	ObjectVisibilities					m_objectVisibilities;
};

} // namespace PLANO

#endif // PLANO_GraphicsScene2DH
