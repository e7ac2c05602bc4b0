#ifndef PLANO_Widget2DViewH
#define PLANO_Widget2DViewH

#include <map>
#include <memory>
#include <vector>

#include <QWidget>

#include <PLANO/AreaStyle.h>
#include <PLANO/ConstructionViewSetup2D.h>
#include <PLANO/MeasurementChainInfo.h>
#include <PLANO/MeasurementChainProperties.h>
#include <PLANO/ObjectVisibilities.h>
#include <PLANO/SketchViewProperties.h>

class QAction;
class QComboBox;
class QGridLayout;
class QSpinBox;

namespace Panelo {
class ComboBoxFontSize;
}

namespace PLANO {

class DataCollection2D;
class GraphicsScene2D;
class GraphicsView2D;
class SidePanel;
class ToolBar;

/*! The interactive 2D sketch: tool bar, view and side panel around a scene built from the widget's
	own copy of a construction set-up. Zoom, grid, chain look, chains, area styles, image export,
	clipboard and chain files. Every scene operation does nothing before data is set.
*/
class Widget2DView : public QWidget {
	Q_OBJECT
public:
	explicit Widget2DView(QWidget * parent = nullptr);
	~Widget2DView() override;

	QSize sizeHint() const override { return QSize(1400, 1200); }

	/*! Copies the set-up and replaces data collection and scene by new ones. Styles are not applied. */
	void setData(const ConstructionViewSetup2D & setup);
	/*! Applies view and chain properties to the scene and lets the tool bar follow. */
	void setProperties(const SketchViewProperties & view, const MeasurementChainProperties & chains);
	/*! Grid and colours of the scene; the object visibilities are always the defaults. */
	SketchViewProperties viewProperties() const;
	MeasurementChainProperties measurementChainProperties() const;
	std::vector<MeasurementChainInfo> measurementChains() const;
	/*! Replaces the scene's chains and their items. */
	void setMeasurementChains(const std::vector<MeasurementChainInfo> & chains);
	void setAreaStyles(const std::map<QString, AreaStyle> & outputStyles,
					   const std::map<QString, AreaStyle> & sourceStyles,
					   const std::map<QString, AreaStyle> & initialStyles);
	std::map<QString, AreaStyle> sourceStyles() const { return m_sourceStyles; }
	std::map<QString, AreaStyle> outputStyles() const { return m_outputStyles; }
	std::map<QString, AreaStyle> initialStyles() const { return m_initialStyles; }
	void setPanelsVisible(bool sidePanelVisible, bool toolBarVisible);

	/*! Writes the sketch as PNG, SVG or PDF, chosen by the suffix; false on failure. */
	bool exportImageToFile(const QString & fileName);

	/*! The scene, null before data is set. */
	GraphicsScene2D * scene() const { return m_scene; }

	// form and tool bar, reachable for owners and tests
	QGridLayout *				m_gridLayout;
	ToolBar *					m_toolBar;
	SidePanel *					m_sidePanel;
	GraphicsView2D *			m_view;
	QAction *					m_actionExportImage;
	QAction *					m_actionCopy;
	QAction *					m_actionHorizontalChain;
	QAction *					m_actionVerticalChain;
	QAction *					m_actionFullscreen;
	QAction *					m_actionZoomIn;
	QAction *					m_actionZoomOut;
	QAction *					m_actionRectZoom;
	QAction *					m_actionToggleGrid;
	QAction *					m_actionAreaStyles;
	Panelo::ComboBoxFontSize *	m_fontSizeBox;
	QComboBox *					m_unitBox;
	QSpinBox *					m_lineWidthBox;
	QSpinBox *					m_spaceBox;

public slots:
	void onImportMeasurementChains();
	void onExportMeasurementChains();
	void saveAsPng();
	/*! Writes the text through a temporary file renamed over the target; reports a failure. */
	void writeStringToFile(QString content, QString filename);
	void onSceneSelectionChanged();
	void onNewMeasurementChainHorizontal();
	void onNewMeasurementChainVertical();
	void onFullScreen();
	void onZoomIn();
	void onZoomOut();
	void setRectZoomEnabled(bool enabled);
	bool rectZoomEnabled();
	void onToggleGrid(bool visible);
	void copyToClipboard();
	void setFontSize(int size);
	void setUnit(QString unit);
	void setLineWidth(int width);
	void setSpace(int space);
	void setVisibilities(PLANO::ObjectVisibilities ov);
	void exportImage();
	void editAreaStyles();

private:
	/*! Writes the text safely; shows "File can't be saved!" and returns false on failure. */
	bool writeTextFile(const QString & content, const QString & filename);
	/*! Renders the viewport into an SVG or PDF device, labels four times as large. */
	bool exportVector(const QString & fileName, bool pdf);
	/*! Deletes the scene (and its connections) before the collection it refers to. */
	void releaseScene();

	GraphicsScene2D *					m_scene = nullptr;
	std::unique_ptr<DataCollection2D>	m_collection;
	ConstructionViewSetup2D				m_setup;
	std::map<QString, AreaStyle>		m_sourceStyles;
	std::map<QString, AreaStyle>		m_outputStyles;
	std::map<QString, AreaStyle>		m_initialStyles;
};

} // namespace PLANO

#endif // PLANO_Widget2DViewH
