/*
 * Shows the layers of a construction in a scene and turns clicks and programmatic choices into one
 * selected layer. setData() builds a horizontal or vertical scene and stores the drawing
 * parameters, which layoutScene() and resizeEvent() pass on to the scene's setup(). Mouse handling
 * changes the selection of scene items; the scene then reports back through
 * sceneSelectionChanged(), which keeps m_selectedLayer current and emits layerSelected. The layer
 * number travels in data(0) of the rectangle items. Until setData() has run there is no scene, so
 * the other methods return early.
 */
#include <Panelo/ConstructionView.h>

#include <Panelo/ConstructionGraphicsSceneHorizontal.h>
#include <Panelo/ConstructionGraphicsSceneVertical.h>

#include <QGraphicsRectItem>
#include <QMouseEvent>
#include <QResizeEvent>

#include <cstdlib>

namespace Panelo {

ConstructionView::ConstructionView(QWidget * parent) :
	QGraphicsView(parent)
{
	QSizePolicy policy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
	policy.setHorizontalStretch(1);
	policy.setVerticalStretch(1);
	setSizePolicy(policy);
	// The view passes no mouse events to the scene, so Qt's own click selection stays out of the
	// way and selectItemAt() alone decides what a click selects.
	setInteractive(false);
	setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
	setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
	setCacheMode(QGraphicsView::CacheBackground);
	setViewportUpdateMode(QGraphicsView::BoundingRectViewportUpdate);
	// painter clipping is never switched off in Qt 5; the flag for it has no effect there
	setOptimizationFlags(QGraphicsView::DontSavePainterState
						 | QGraphicsView::DontAdjustForAntialiasing);
	setAlignment(Qt::AlignLeft | Qt::AlignBottom);
}

ConstructionView::~ConstructionView() {
	// m_scene is destroyed before the QGraphicsView base, so the view lets go of the scene while
	// it still exists.
	setScene(nullptr);
}

void ConstructionView::setData(QPaintDevice * device, const QVector<ConstructionLayer> & layers, double scale,
							   int flags, bool horizontal)
{
	setScene(nullptr);
	m_scene.reset();
	m_horizontal = horizontal;
	if (horizontal)
		m_scene.reset(new ConstructionGraphicsSceneHorizontal(true, this, nullptr));
	else
		m_scene.reset(new ConstructionGraphicsSceneVertical(true, this, nullptr));
	setScene(m_scene.get());
	// Each call makes a new scene, so the connection has to be made again; the old one vanished
	// with the old scene.
	connect(m_scene.get(), &QGraphicsScene::selectionChanged, this, &ConstructionView::sceneSelectionChanged);
	m_layers = layers;
	m_scale = scale;
	m_device = device;
	Q_ASSERT(m_device);
	m_flags = flags;
	// Comes last because it reads the scene, layers, scale, device and flags set above.
	layoutScene();
}

void ConstructionView::layoutScene() {
	if (!m_scene || m_device == nullptr)
		return;
	// The margin is taken off on both sides: with a margin of 10, a view of 400 x 300 gives the
	// scene 380 x 280.
	m_scene->setup(QRect(m_margin, m_margin, width() - 2 * m_margin, height() - 2 * m_margin), m_device, m_scale,
				   m_layers, m_firstText, m_secondText, m_flags);
	show();
}

void ConstructionView::selectLayer(int index) {
	deselectAll();
	if (!m_scene)
		return;
	for (QGraphicsItem * item : m_scene->items(Qt::DescendingOrder)) {
		if (item->type() != QGraphicsRectItem::Type)
			continue;
		const QVariant data = item->data(0);
		// An item without data(0) converts to 0 as well; without the checks it would pass for
		// layer 0.
		bool ok = false;
		const int value = data.toInt(&ok);
		if (data.isValid() && ok && value == index) {
			item->setZValue(1);
			item->setSelected(true);
			return;
		}
	}
}

void ConstructionView::deselectAll() {
	if (!m_scene)
		return;
	for (QGraphicsItem * item : m_scene->selectedItems()) {
		if (item->type() != QGraphicsRectItem::Type)
			continue;
		item->setZValue(0);
		item->setSelected(false);
	}
}

bool ConstructionView::selectItemAt(const QPoint & pos) {
	QGraphicsItem * item = itemAt(pos);
	if (item == nullptr || item->type() != QGraphicsRectItem::Type)
		return false;
	// An item that is already selected is left alone, so a repeated click emits no further
	// layerSelected.
	if (!item->isSelected()) {
		deselectAll();
		item->setZValue(1);
		item->setSelected(true);
	}
	return true;
}

void ConstructionView::mousePressEvent(QMouseEvent * event) {
	if (event->button() == Qt::LeftButton)
		selectItemAt(event->pos());
	QGraphicsView::mousePressEvent(event);
}

void ConstructionView::mouseDoubleClickEvent(QMouseEvent * event) {
	// Selecting the item has already run sceneSelectionChanged() synchronously, so m_selectedLayer
	// is up to date when the signal goes out.
	if (selectItemAt(event->pos()))
		emit layerDoubleClicked(m_selectedLayer);
	QGraphicsView::mouseDoubleClickEvent(event);
}

void ConstructionView::resizeEvent(QResizeEvent * event) {
	if (m_device == nullptr)
		return;
	const int dw = event->size().width() - event->oldSize().width();
	const int dh = event->size().height() - event->oldSize().height();
	if (std::abs(dw) < m_margin && std::abs(dh) < m_margin)
		return;
	const QRect frame = QRect(QPoint(0, 0), event->size()).adjusted(m_margin, m_margin, -m_margin, -m_margin);
	if (m_scene)
		m_scene->setup(frame, m_device, m_scale, m_layers, m_firstText, m_secondText, m_flags);
	emit resized(frame);
}

void ConstructionView::paintEvent(QPaintEvent * event) {
	QGraphicsView::paintEvent(event);
}

int ConstructionView::selectedIndex() const {
	if (!m_scene)
		return -1;
	const QList<QGraphicsItem *> selected = m_scene->selectedItems();
	if (selected.size() != 1)
		return -1;
	return selected.front()->data(0).toInt();
}

void ConstructionView::sceneSelectionChanged() {
	// Going from layer 2 to layer 4 passes through an empty selection: -1 is stored but not
	// announced, then 4 is stored and emitted.
	m_selectedLayer = selectedIndex();
	if (m_selectedLayer != -1)
		emit layerSelected(m_selectedLayer);
}

void ConstructionView::sceneDoubleClicked() {
	m_selectedLayer = selectedIndex();
	emit layerDoubleClicked(m_selectedLayer);
}

} // namespace Panelo
