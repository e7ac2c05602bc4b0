#ifndef Panelo_ConstructionViewH
#define Panelo_ConstructionViewH

#include <QGraphicsView>
#include <QString>
#include <QVector>

#include <memory>

#include <Panelo/ConstructionLayer.h>

class QPaintDevice;

namespace Panelo {

class ConstructionGraphicsSceneBase;

/*! Widget showing a layered construction drawn on screen. It re-lays the drawing out when resized,
	lets the user pick a layer with the mouse and reports the picked layer by signals. */
class ConstructionView : public QGraphicsView {
	Q_OBJECT
public:
	explicit ConstructionView(QWidget * parent = nullptr);
	~ConstructionView() override;

	/*! Replaces the scene by a new horizontal or vertical one and lays out the construction. */
	void setData(QPaintDevice * device, const QVector<ConstructionLayer> & layers, double scale, int flags,
				 bool horizontal);
	/*! Lays the scene out in the widget's rectangle less the margin and shows the widget. */
	void layoutScene();

	ConstructionGraphicsSceneBase * constructionScene() const { return m_scene.get(); }
	int selectedLayer() const { return m_selectedLayer; }

	/*! Side texts handed to the scene; written by the owner before setData. */
	QString	m_firstText;
	QString	m_secondText;

public slots:
	/*! Selects the rectangle of a layer; an index without rectangle leaves nothing selected. */
	void selectLayer(int index);
	/*! Deselects every selected layer rectangle. */
	void deselectAll();

signals:
	void layerSelected(int index);
	void layerDoubleClicked(int index);
	void resized(QRect rect);

protected:
	void mousePressEvent(QMouseEvent * event) override;
	void mouseDoubleClickEvent(QMouseEvent * event) override;
	void resizeEvent(QResizeEvent * event) override;
	void paintEvent(QPaintEvent * event) override;

private slots:
	void sceneSelectionChanged();
	void sceneDoubleClicked();

private:
	/*! Selects the layer rectangle under a view position; returns whether there is one. */
	bool selectItemAt(const QPoint & pos);
	/*! Index of the only selected item, -1 unless exactly one is selected. */
	int selectedIndex() const;

	QVector<ConstructionLayer>						m_layers;
	std::unique_ptr<ConstructionGraphicsSceneBase>	m_scene;
	int												m_margin = 5;
	QPaintDevice *									m_device = nullptr;
	double											m_scale = 1.0;
	int												m_selectedLayer = -1;
	int												m_flags = 7;
	bool											m_horizontal = true;
};

} // namespace Panelo

#endif // Panelo_ConstructionViewH
