/*
 * Lets the user arrange material rectangles in metres and turns their edges into columns, rows and
 * material assignments. Materials are dragged from the list onto the canvas, where an event filter
 * handles panning, zooming, guides, moving, resizing and snapping. Changes end in updateScene(),
 * which rebuilds the drawing from the rectangle and guide lists, the view offset and the scale.
 * Changes to rectangles go onto the undo stack as copies of the whole list; guides are not covered
 * by undo. OK recomputes the grid and closes the dialog only when its cells are usable.
 */
#include "KorInput2DConstructionDialog.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFormLayout>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QUndoCommand>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidgetAction>

#include <KORVINA/Assignments.h>
#include <Panelo/Dialogs.h>
#include <Panelo/ValidatingLineEdit.h>
#include <ZEK/Color.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageRouter.h>

#include "KorGridRules.h"
#include "KorGuiUtils.h"
#include "KorInput2DAutoGrid.h"
#include "KorInput2DConstructionGuidesDialog.h"
#include "KorInput2DConstructionSettingsDialog.h"
#include "KorInput2DHelperLineFile.h"
#include "KorRunningSolverCheck.h"
#include "KorSettings.h"

namespace {

// Bounds of the scale in pixels per metre. MIN_SCALE also serves as the smallest length in metres
// when a scale is fitted, so a change of its value affects both uses.
const double MIN_SCALE = 0.001;
const double MAX_SCALE = 1e6;
/*! The smallest side of a resized rectangle, m. */
const double MIN_RECT_SIZE = 0.01;
/*! Position of the ruler lines, pixels from the viewport edge. */
const double RULER_POS = 6;

/*! Colours given to material names in the order they are first seen. */
const QRgb PALETTE[12] = { 0xffd2d2, 0xd2f0ff, 0xd2ffdc, 0xffebbe, 0xe1d7ff, 0xffd2f0,
	0xd7fff5, 0xf5ebd2, 0xdce6ff, 0xf5dcdc, 0xe1f5cd, 0xffe1cd };

// This name is treated apart from the other materials: it is drawn white and stands last in the
// material list.
const char * const VOID_MATERIAL = "VOID";

/*! A change of the rectangle list: redo and undo put a stored list in place. The first redo does
	nothing, because the change is already made when the command is pushed. */
class LambdaUndoCommand : public QUndoCommand {
public:
	LambdaUndoCommand(const QString & text, std::function<void()> undoFunction, std::function<void()> redoFunction) :
		QUndoCommand(text),
		m_undo(std::move(undoFunction)),
		m_redo(std::move(redoFunction))
	{
	}
	~LambdaUndoCommand() override = default;

	void undo() override {
		m_undo();
	}
	void redo() override {
		// QUndoStack::push() calls redo() itself. Without the flag the list would be applied and
		// the scene redrawn in the middle of the method that has just made the change.
		if (m_firstRedo) {
			m_firstRedo = false;
			return;
		}
		m_redo();
	}

private:
	bool					m_firstRedo = true;
	std::function<void()>	m_undo;
	std::function<void()>	m_redo;
};

// The sizes must be compared first, because std::equal reads as many entries from the second list
// as the first one has.
bool equalLists(const std::vector<KorInput2DConstructionDialog::MaterialRect> & a,
	const std::vector<KorInput2DConstructionDialog::MaterialRect> & b)
{
	return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

double clampScale(double s) {
	return std::min(MAX_SCALE, std::max(MIN_SCALE, s));
}

// Only corners can resize a rectangle. A press on an edge moves the whole rectangle and uses that
// edge for snapping.
bool isCorner(KorInput2DConstructionDialog::handle_t h) {
	return h == KorInput2DConstructionDialog::H_TopLeft || h == KorInput2DConstructionDialog::H_TopRight
		|| h == KorInput2DConstructionDialog::H_BottomLeft || h == KorInput2DConstructionDialog::H_BottomRight;
}

/*! The scene point under a viewport point; the view is never transformed, so the two differ at
	most by the scroll position and fractions of pixels are kept. */
QPointF viewportToScene(const QGraphicsView * view, const QPointF & p) {
	return view->mapToScene(QPoint(0, 0)) + p;
}

QPen dashedPen(const QColor & color) {
	QPen pen(color, 1);
	pen.setStyle(Qt::DashLine);
	return pen;
}

} // namespace


/*! The menus, tool bar, canvas, material list and buttons of the 2D input. */
class KorInput2DConstructionDialogForm {
public:
	// Creates the widgets and actions as children of the dialog or of its layout parts, so Qt's
	// parent ownership deletes them and this class owns nothing. Signals are connected later, in
	// the dialog's constructor.
	void setupUi(QDialog * dialog);

	QVBoxLayout *		verticalLayout;
	QMenuBar *			menuBar;
	QMenu *				menuFile;
	QMenu *				menuEdit;
	QAction *			actionSaveHelperLines;
	QAction *			actionLoadHelperLines;
	QAction *			actionSettings;
	QToolBar *			toolBar;
	QAction *			actionAddHorizontalGuide;
	QAction *			actionAddVerticalGuide;
	QAction *			actionHelperLines;
	QAction *			actionAddOffsetGuide;
	QAction *			actionMaterialRectangles;
	QAction *			actionAutoGrid;
	QAction *			actionZoomIn;
	QAction *			actionZoomOut;
	QAction *			actionShowAll;
	QAction *			actionRectZoom;
	QSplitter *			splitter;
	QGraphicsView *		graphicsView;
	QListWidget *		listWidget;
	QDialogButtonBox *	buttonBox;
};


void KorInput2DConstructionDialogForm::setupUi(QDialog * dialog) {
	dialog->setObjectName("KorInput2DConstructionDialog");
	dialog->resize(980, 620);
	verticalLayout = new QVBoxLayout(dialog);
	verticalLayout->setObjectName("verticalLayout");
	verticalLayout->setContentsMargins(6, 6, 6, 6);

	auto action = [dialog](const char * name, const QString & text, const char * icon) {
		QAction * a = new QAction(text, dialog);
		a->setObjectName(name);
		if (icon != nullptr)
			a->setIcon(QIcon(icon));
		return a;
	};
	menuBar = new QMenuBar(dialog);
	menuBar->setObjectName("menuBar");
	menuFile = menuBar->addMenu(KorInput2DConstructionDialog::tr("File"));
	menuFile->setObjectName("menuFile");
	actionSaveHelperLines = action("actionSaveHelperLines", KorInput2DConstructionDialog::tr("Save Helper Lines"), nullptr);
	actionLoadHelperLines = action("actionLoadHelperLines", KorInput2DConstructionDialog::tr("Load Helper Lines"), nullptr);
	menuFile->addAction(actionSaveHelperLines);
	menuFile->addAction(actionLoadHelperLines);
	menuEdit = menuBar->addMenu(KorInput2DConstructionDialog::tr("Edit"));
	menuEdit->setObjectName("menuEdit");
	actionSettings = action("actionSettings", KorInput2DConstructionDialog::tr("Settings"), nullptr);
	menuEdit->addAction(actionSettings);
	verticalLayout->setMenuBar(menuBar);

	toolBar = new QToolBar(dialog);
	toolBar->setObjectName("toolBar");
	actionAddHorizontalGuide = action("actionAddHorizontalGuide", KorInput2DConstructionDialog::tr("Add H Guide"),
		":/gfx/vector/HelperLine_horizontal.svg");
	actionAddVerticalGuide = action("actionAddVerticalGuide", KorInput2DConstructionDialog::tr("Add V Guide"),
		":/gfx/vector/HelperLine_vertical.svg");
	actionHelperLines = action("actionHelperLines", KorInput2DConstructionDialog::tr("Helper Lines"),
		":/gfx/vector/HelperLines_Dialog.svg");
	actionAddOffsetGuide = action("actionAddOffsetGuide", KorInput2DConstructionDialog::tr("Add Offset Guide"),
		":/gfx/vector/HelperLine_withDistance.svg");
	actionMaterialRectangles = action("actionMaterialRectangles", KorInput2DConstructionDialog::tr("Material Rectangles"),
		":/gfx/vector/zeige_dialog_materialien.svg");
	actionAutoGrid = action("actionAutoGrid", KorInput2DConstructionDialog::tr("Auto Grid"),
		":/gfx/vector/erzeuge_gitternetz.svg");
	// Checkable, because the action is a state and not a command: its toggled signal switches the
	// grid lines on and off, and updateScene() resets it when no rectangle is left.
	actionAutoGrid->setCheckable(true);
	actionZoomIn = action("actionZoomIn", KorInput2DConstructionDialog::tr("Zoom In"),
		":/gfx/vector/zoom_in_FILL0_wght400_GRAD0_opsz48.svg");
	actionZoomOut = action("actionZoomOut", KorInput2DConstructionDialog::tr("Zoom Out"),
		":/gfx/vector/zoom_out_FILL0_wght400_GRAD0_opsz48.svg");
	actionShowAll = action("actionShowAll", KorInput2DConstructionDialog::tr("Show All"),
		":/gfx/vector/zeige_ganze_konstruktion.svg");
	actionRectZoom = action("actionRectZoom", KorInput2DConstructionDialog::tr("Rect Zoom"),
		":/gfx/vector/Zoom with rectangle.svg");
	actionRectZoom->setCheckable(true);
	for (QAction * a : { actionAddHorizontalGuide, actionAddVerticalGuide, actionHelperLines, actionAddOffsetGuide,
		actionMaterialRectangles, actionAutoGrid })
		toolBar->addAction(a);
	toolBar->addSeparator();
	for (QAction * a : { actionZoomIn, actionZoomOut, actionShowAll, actionRectZoom })
		toolBar->addAction(a);
	verticalLayout->addWidget(toolBar);

	splitter = new QSplitter(Qt::Horizontal, dialog);
	splitter->setObjectName("splitter");
	// Widgets created with the splitter as parent become its panes in the order of creation, so
	// the canvas is on the left and the list on the right. The stretch factors set in the dialog's
	// constructor depend on this order.
	graphicsView = new QGraphicsView(splitter);
	graphicsView->setObjectName("graphicsView");
	listWidget = new QListWidget(splitter);
	listWidget->setObjectName("listWidget");
	verticalLayout->addWidget(splitter, 1);

	buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
	buttonBox->setObjectName("buttonBox");
	verticalLayout->addWidget(buttonBox);
}


// Lengths count as equal within 1e-12 m, so rounding in a drag that ends where it began is not
// taken for a change. The undo code relies on this through equalLists().
bool KorInput2DConstructionDialog::MaterialRect::operator==(const MaterialRect & other) const {
	return material == other.material && std::fabs(x - other.x) <= 1e-12 && std::fabs(y - other.y) <= 1e-12
		&& std::fabs(width - other.width) <= 1e-12 && std::fabs(height - other.height) <= 1e-12;
}


// Builds the parts the form does not have, restores the stored settings and connects the signals.
// The canvas size boxes get their values before they are connected, so updateScene() runs for the
// first time at the end, when all it uses exists.
KorInput2DConstructionDialog::KorInput2DConstructionDialog(QWidget * parent) :
	QDialog(parent),
	m_ui(new KorInput2DConstructionDialogForm)
{
	m_ui->setupUi(this);
	m_view = m_ui->graphicsView;
	m_materialList = m_ui->listWidget;
	m_actionAddOffsetGuide = m_ui->actionAddOffsetGuide;
	m_actionRectZoom = m_ui->actionRectZoom;
	m_actionAutoGrid = m_ui->actionAutoGrid;

	setWindowTitle(tr("2D Construction Dialog"));
	m_undoStack = new QUndoStack(this);

	m_ui->toolBar->setMovable(false);
	m_ui->toolBar->setFloatable(false);
	// Both actions need something to work on: the auto grid needs a rectangle, the offset guide a
	// selected guide. updateScene() and the selection code enable them later.
	m_actionAutoGrid->setEnabled(false);
	m_actionAddOffsetGuide->setEnabled(false);

	m_actionMoveUp = new QAction(QIcon(":/gfx/actions/24x24/up.png"), tr("Move Rectangle Up"), this);
	m_actionMoveUp->setObjectName("actionMoveRectangleUp");
	m_actionMoveDown = new QAction(QIcon(":/gfx/actions/24x24/down.png"), tr("Move Rectangle Down"), this);
	m_actionMoveDown->setObjectName("actionMoveRectangleDown");
	m_actionMoveUp->setEnabled(false);
	m_actionMoveDown->setEnabled(false);
	// Inserting before the auto grid action puts the two move actions between the material
	// rectangles and the auto grid in the tool bar.
	m_ui->toolBar->insertAction(m_actionAutoGrid, m_actionMoveUp);
	m_ui->toolBar->insertAction(m_actionAutoGrid, m_actionMoveDown);

	m_guidesCheckBox = new QCheckBox(tr("Guides"), this);
	m_guidesCheckBox->setObjectName("checkBoxGuides");
	m_guidesCheckBox->setChecked(true);
	QWidgetAction * guidesAction = new QWidgetAction(this);
	guidesAction->setDefaultWidget(m_guidesCheckBox);
	m_ui->toolBar->addAction(guidesAction);
	m_ui->toolBar->addSeparator();
	m_undoAction = m_undoStack->createUndoAction(this, tr("Undo"));
	m_undoAction->setIcon(QIcon(":/gfx/actions/24x24/undo.png"));
	m_undoAction->setObjectName("actionUndo");
	m_redoAction = m_undoStack->createRedoAction(this, tr("Redo"));
	m_redoAction->setIcon(QIcon(":/gfx/actions/24x24/redo.png"));
	m_redoAction->setObjectName("actionRedo");
	m_ui->toolBar->addAction(m_undoAction);
	m_ui->toolBar->addAction(m_redoAction);
	m_ui->toolBar->addSeparator();

	m_statusBar = new QStatusBar(this);
	m_statusBar->setObjectName("statusBar");
	m_statusBar->setSizeGripEnabled(false);
	m_ui->verticalLayout->insertWidget(m_ui->verticalLayout->indexOf(m_ui->buttonBox), m_statusBar);

	m_scene = new QGraphicsScene(m_view);
	m_view->setScene(m_scene);
	m_view->setRenderHint(QPainter::Antialiasing);
	// Panning works through the view offset and a redraw, not through scrolling. The hidden scroll
	// bars and the top left alignment keep scene units and viewport pixels in step.
	m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
	m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
	m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
	m_view->setAcceptDrops(true);
	m_view->viewport()->setAcceptDrops(true);
	// A graphics view receives its mouse, wheel and drop events on the viewport, so the filter has
	// to sit there. canvasEvent() then sees them before the view does.
	m_view->viewport()->installEventFilter(this);
	m_rubberBand = new QRubberBand(QRubberBand::Rectangle, m_view->viewport());

	m_materialList->setMinimumWidth(120);
	m_materialList->viewport()->installEventFilter(this);
	for (int i = 1; i <= 5; ++i)
		m_materialList->addItem(tr("Material %1").arg(i));
	m_materialList->addItem(VOID_MATERIAL);
	// This entry makes the colour map start with size 1. The default materials therefore begin
	// with the second palette colour when updateMaterialIcons() asks for them.
	m_materialColors[VOID_MATERIAL] = Qt::white;
	updateMaterialIcons();

	m_ui->splitter->setChildrenCollapsible(false);
	m_ui->splitter->setStretchFactor(0, 1);
	m_ui->splitter->setStretchFactor(1, 0);
	m_ui->splitter->setSizes(QList<int>() << 780 << 180);

	const KorSettings * settings = KorSettings::instance();
	const double storedWidth = settings != nullptr ? settings->m_input2DConstructionAreaWidth : 5.0;
	const double storedHeight = settings != nullptr ? settings->m_input2DConstructionAreaHeight : 5.0;
	const double storedSnap = settings != nullptr ? settings->m_input2DConstructionSnapDistance : 0.2;
	const double storedTolerance = settings != nullptr ? settings->m_input2DConstructionAutoGridMergeTolerance : 1e-4;
	// The two boxes are never shown. They hold the canvas size, limit it to 0.1 to 1000 m with two
	// decimals, and announce changes through their signal.
	m_canvasWidth = new QDoubleSpinBox(this);
	m_canvasHeight = new QDoubleSpinBox(this);
	for (QDoubleSpinBox * box : { m_canvasWidth, m_canvasHeight }) {
		box->setRange(0.1, 1000);
		box->setDecimals(2);
		box->setVisible(false);
	}
	m_canvasWidth->setValue(std::max(storedWidth, 0.1));
	m_canvasHeight->setValue(std::max(storedHeight, 0.1));
	// The comparison also turns a stored value that is not a number into 0, and a snap distance of
	// 0 switches snapping off.
	m_snapDistance = storedSnap > 0 ? storedSnap : 0;
	m_mergeTolerance = KorInput2DAutoGrid::sanitizedTolerance(storedTolerance);

	QScreen * screen = (parent != nullptr && parent->screen() != nullptr) ? parent->screen() : QGuiApplication::primaryScreen();
	if (screen != nullptr) {
		const QRect avail = screen->availableGeometry();
		// The dialog covers at least two thirds of the available screen in each direction, or more
		// if its size hint asks for it, and is centred there.
		const QSize size = sizeHint().expandedTo(QSize(avail.width() * 2 / 3, avail.height() * 2 / 3));
		resize(size);
		move(avail.center() - QPoint(size.width() / 2, size.height() / 2));
	}

	connect(m_ui->actionSaveHelperLines, &QAction::triggered, this, &KorInput2DConstructionDialog::onSaveGuides);
	connect(m_ui->actionLoadHelperLines, &QAction::triggered, this, &KorInput2DConstructionDialog::onLoadGuides);
	connect(m_ui->actionSettings, &QAction::triggered, this, &KorInput2DConstructionDialog::onSettings);
	connect(m_ui->actionAddHorizontalGuide, &QAction::triggered, this, &KorInput2DConstructionDialog::onAddHorizontalGuide);
	connect(m_ui->actionAddVerticalGuide, &QAction::triggered, this, &KorInput2DConstructionDialog::onAddVerticalGuide);
	connect(m_ui->actionHelperLines, &QAction::triggered, this, &KorInput2DConstructionDialog::onDeleteGuides);
	connect(m_actionAddOffsetGuide, &QAction::triggered, this, &KorInput2DConstructionDialog::onAddGuideWithOffset);
	connect(m_ui->actionMaterialRectangles, &QAction::triggered, this, &KorInput2DConstructionDialog::onMaterialRectanglesTriggered);
	connect(m_actionAutoGrid, &QAction::toggled, this, &KorInput2DConstructionDialog::onToggleAutoGrid);
	connect(m_actionMoveUp, &QAction::triggered, this, &KorInput2DConstructionDialog::onMoveRectUp);
	connect(m_actionMoveDown, &QAction::triggered, this, &KorInput2DConstructionDialog::onMoveRectDown);
	connect(m_guidesCheckBox, &QCheckBox::toggled, this, &KorInput2DConstructionDialog::onGuidesVisibilityToggled);
	connect(m_ui->actionZoomIn, &QAction::triggered, this, &KorInput2DConstructionDialog::onZoomIn);
	connect(m_ui->actionZoomOut, &QAction::triggered, this, &KorInput2DConstructionDialog::onZoomOut);
	connect(m_ui->actionShowAll, &QAction::triggered, this, &KorInput2DConstructionDialog::onShowAll);
	connect(m_actionRectZoom, &QAction::toggled, this, &KorInput2DConstructionDialog::onRectZoomToggled);
	connect(m_ui->splitter, &QSplitter::splitterMoved, this, &KorInput2DConstructionDialog::onSplitterMoved);
	connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &KorInput2DConstructionDialog::onAcceptDialog);
	connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &KorInput2DConstructionDialog::reject);
	connect(m_canvasWidth, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &KorInput2DConstructionDialog::updateScene);
	connect(m_canvasHeight, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &KorInput2DConstructionDialog::updateScene);
	updateScene();
}


KorInput2DConstructionDialog::~KorInput2DConstructionDialog() = default;


double KorInput2DConstructionDialog::canvasWidth() const {
	return m_canvasWidth->value();
}


double KorInput2DConstructionDialog::canvasHeight() const {
	return m_canvasHeight->value();
}


// ---- canvas geometry ----

KorInput2DConstructionDialog::CanvasLayout KorInput2DConstructionDialog::canvasLayout(double width, double height,
	double scale, bool fit) const
{
	// Works out the drawing area in viewport pixels and the scale. Without fit the given scale is
	// used, raised to MIN_SCALE if necessary; with fit the scale is chosen so that width times
	// height in metres goes into the viewport. A layout is only valid for the viewport size and
	// scale it was made with, so callers fetch a new one after changing either.
	CanvasLayout l;
	if (m_view == nullptr || m_view->viewport() == nullptr)
		return l;
	const QSize vp = m_view->viewport()->size();
	l.originX = l.marginLeft;
	l.originY = l.marginTop;
	// In a very small viewport the limits stop at the origin, so that the drawing area never gets
	// a negative width or height.
	l.limitX = std::max(vp.width() - l.marginRight, l.originX);
	l.limitY = std::max(vp.height() - l.marginBottom, l.originY);
	if (!fit)
		l.scale = scale <= MIN_SCALE ? MIN_SCALE : scale;
	else {
		double availW = vp.width() - 46.0;
		if (availW <= 10)
			availW = 10;
		double availH = vp.height() - 30.0;
		if (availH <= 10)
			availH = 10;
		// The smaller ratio wins, so that both directions fit: 500 x 300 pixels for 5 x 5 m give
		// 100 and 60, and the scale becomes 60 pixels per metre.
		l.scale = std::min(availW / std::max(width, MIN_SCALE), availH / std::max(height, MIN_SCALE));
	}
	// An infinite width or height would lead to a scale of 0, and toMetres() divides by the scale.
	if (!std::isfinite(l.scale) || l.scale <= 0)
		l.scale = 1;
	return l;
}


KorInput2DConstructionDialog::CanvasLayout KorInput2DConstructionDialog::currentLayout() const {
	return canvasLayout(canvasWidth(), canvasHeight(), m_scale, false);
}


QPointF KorInput2DConstructionDialog::toScene(const CanvasLayout & l, double x, double y) const {
	// The view offset is the point in metres shown at the lower left corner of the drawing area.
	// Scene y grows downwards and metres grow upwards, hence the subtraction: with limitY 400,
	// scale 100 and no offset, y = 1 m lies at 300.
	return QPointF((x - m_viewOffsetX) * l.scale + l.originX, l.limitY - (y - m_viewOffsetY) * l.scale);
}


QPointF KorInput2DConstructionDialog::toMetres(const CanvasLayout & l, const QPointF & p) const {
	// The exact inverse of toScene() for the same layout. Mouse code depends on this, so the two
	// formulas must be changed together.
	return QPointF((p.x() - l.originX) / l.scale + m_viewOffsetX, (l.limitY - p.y()) / l.scale + m_viewOffsetY);
}


QRectF KorInput2DConstructionDialog::sceneRect(const CanvasLayout & l, const MaterialRect & r) const {
	// The upper left corner in the scene comes from the largest y in metres, because the y axis is
	// flipped.
	return QRectF(toScene(l, r.x, r.y + r.height), toScene(l, r.x + r.width, r.y)).normalized();
}


void KorInput2DConstructionDialog::fitScale(double width, double height) {
	// Changes the scale alone. Callers set the view offset themselves and then redraw.
	m_view->resetTransform();
	m_scale = canvasLayout(width, height, m_scale, true).scale;
}


// ---- colours ----

QColor KorInput2DConstructionDialog::materialColor(const QString & name) {
	if (name == VOID_MATERIAL)
		return Qt::white;
	auto it = m_materialColors.find(name);
	if (it != m_materialColors.end())
		return it->second;
	// The palette index is the number of colours known so far, VOID included. With the default
	// list Material 1 takes entry 1, and a twelfth material would take entry 0 again. The colour
	// is stored, so a name keeps it until setMaterials() clears the map.
	const QColor c = QColor(PALETTE[m_materialColors.size() % 12]);
	m_materialColors[name] = c;
	return c;
}


void KorInput2DConstructionDialog::updateMaterialIcons() {
	for (int i = 0; i < m_materialList->count(); ++i) {
		QListWidgetItem * item = m_materialList->item(i);
		QPixmap pm(12, 12);
		pm.fill(Qt::transparent);
		QPainter p(&pm);
		p.setPen(QPen(QColor("#666666"), 1));
		// The lookup may add a colour for a new name, so the order of the list decides which
		// palette colour each unnamed material gets.
		p.setBrush(materialColor(item->text()));
		p.drawRect(1, 1, 10, 10);
		p.end();
		item->setIcon(QIcon(pm));
	}
}


// ---- drawing ----

void KorInput2DConstructionDialog::updateScene() {
	if (m_view == nullptr || m_scene == nullptr)
		return;
	// The layout returns the scale it could really use, and writing it back keeps m_scale and the
	// drawing the same for the mouse code.
	const CanvasLayout l = currentLayout();
	m_scale = l.scale;
	// All items are deleted and made anew on each call. No item pointer may be kept across a call
	// of this method; handlePress() reads a guide's data before it redraws.
	m_scene->clear();

	// Later rectangles are drawn over earlier ones. hitTestRectangle() walks the list backwards
	// for this reason, so a click reaches the rectangle that is seen on top.
	for (int i = 0; i < static_cast<int>(m_rects.size()); ++i) {
		const MaterialRect & r = m_rects[i];
		const bool selected = i == m_selectedRect;
		QColor fill = materialColor(r.material);
		if (selected && m_activeHandle == H_Inside)
			fill = fill.lighter(115);
		m_scene->addRect(sceneRect(l, r), selected ? QPen(QColor("#ff6666"), 1.4) : QPen(QColor("#666666"), 1), fill);
	}

	if (selectedRectValid()) {
		const QRectF sr = sceneRect(l, m_rects[m_selectedRect]);
		const QColor mark("#ff9b9b");
		// The mark shows which edge or corner was pressed. During a move this is also the part
		// that snaps.
		switch (m_activeHandle) {
			case H_Left: m_scene->addLine(QLineF(sr.topLeft(), sr.bottomLeft()), QPen(mark, 1.3)); break;
			case H_Right: m_scene->addLine(QLineF(sr.topRight(), sr.bottomRight()), QPen(mark, 1.3)); break;
			case H_Top: m_scene->addLine(QLineF(sr.topLeft(), sr.topRight()), QPen(mark, 1.3)); break;
			case H_Bottom: m_scene->addLine(QLineF(sr.bottomLeft(), sr.bottomRight()), QPen(mark, 1.3)); break;
			case H_TopLeft: case H_TopRight: case H_BottomLeft: case H_BottomRight: {
				const QPointF c = m_activeHandle == H_TopLeft ? sr.topLeft() : m_activeHandle == H_TopRight ? sr.topRight()
					: m_activeHandle == H_BottomLeft ? sr.bottomLeft() : sr.bottomRight();
				m_scene->addEllipse(QRectF(c.x() - 3.5, c.y() - 3.5, 7, 7), QPen(mark), QBrush(mark));
				break;
			}
			default: break;
		}
		if (m_handlesShown) {
			const QColor handle("#7ec8ff");
			for (const QPointF & c : { sr.topLeft(), sr.topRight(), sr.bottomLeft(), sr.bottomRight() }) {
				QGraphicsEllipseItem * item = m_scene->addEllipse(QRectF(-4, -4, 8, 8), QPen(handle, 1), QBrush(handle));
				item->setPos(c);
				item->setFlag(QGraphicsItem::ItemIgnoresTransformations);
			}
		}
	}

	// The lines are computed only when they are shown and something has changed since the last
	// time. Code that edits m_rects or the tolerance has to set m_autoGridDirty, or old lines stay
	// on the screen.
	if (m_autoGridOn) {
		if (m_autoGridDirty)
			updateAutoGridData();
		const QPen pen = dashedPen(QColor("#7a9f7a"));
		for (double x : m_xLines) {
			const double sx = toScene(l, x, 0).x();
			m_scene->addLine(sx, l.originY, sx, l.limitY, pen);
		}
		for (double y : m_yLines) {
			const double sy = toScene(l, 0, y).y();
			m_scene->addLine(l.originX, sy, l.limitX, sy, pen);
		}
	}

	updateStatusBar();

	if (m_guidesVisible) {
		const struct { const std::vector<double> & guides; int orientation; } lists[] = {
			{ m_hGuides, 1 }, { m_vGuides, 2 } };
		for (const auto & list : lists) {
			for (int i = 0; i < static_cast<int>(list.guides.size()); ++i) {
				const double pos = list.guides[i];
				// The exact comparison works because the selected position is always copied from a
				// guide list and not computed again.
				const bool selected = m_selectedGuideOrientation == list.orientation && pos == m_selectedGuidePos;
				const QPen pen = dashedPen(QColor(selected ? "#ff9b9b" : "#1f62d0"));
				QGraphicsLineItem * item;
				if (list.orientation == 1) {
					const double sy = toScene(l, 0, pos).y();
					item = m_scene->addLine(l.originX, sy, l.limitX, sy, pen);
				}
				else {
					const double sx = toScene(l, pos, 0).x();
					item = m_scene->addLine(sx, l.originY, sx, l.limitY, pen);
				}
				// handlePress() recognises a guide by this data: key 0 is the orientation (1
				// horizontal, 2 vertical), key 1 the position in metres and key 2 the index in its
				// list. The other items carry no data, so they are passed over there.
				item->setData(0, list.orientation);
				item->setData(1, pos);
				item->setData(2, i);
			}
		}
	}

	const QPen rulerPen(QColor("#808080"), 1);
	m_scene->addLine(l.originX, RULER_POS, l.limitX, RULER_POS, rulerPen);
	m_scene->addLine(RULER_POS, l.originY, RULER_POS, l.limitY, rulerPen);
	// The ticks are 0.1 m apart and every tenth is longer. At 100 pixels per metre this makes a
	// tick every 10 pixels and a long one every 100.
	const double spacing = l.scale / 10;
	if (spacing > 0) {
		const int nx = static_cast<int>(std::floor((l.limitX - l.originX) / spacing));
		for (int i = 0; i <= nx; ++i) {
			const double x = l.originX + i * spacing;
			m_scene->addLine(x, RULER_POS, x, RULER_POS + (i % 10 == 0 ? 8 : 4), rulerPen);
		}
		const int ny = static_cast<int>(std::floor((l.limitY - l.originY) / spacing));
		for (int i = 0; i <= ny; ++i) {
			const double y = l.originY + i * spacing;
			m_scene->addLine(RULER_POS, y, RULER_POS + (i % 10 == 0 ? 8 : 4), y, rulerPen);
		}
	}

	// The scene is exactly as large as the viewport, so nothing can scroll and scene positions
	// equal viewport pixels.
	m_scene->setSceneRect(0, 0, m_view->viewport()->width(), m_view->viewport()->height());

	// Without rectangles there is no grid to show, so the mode ends. The signals are blocked
	// because toggled would call onToggleAutoGrid() and, through it, this method again.
	if (m_rects.empty() && m_autoGridOn) {
		m_autoGridOn = false;
		m_actionAutoGrid->blockSignals(true);
		m_actionAutoGrid->setChecked(false);
		m_actionAutoGrid->blockSignals(false);
	}
	m_actionAutoGrid->setEnabled(!m_rects.empty());
	if (selectedRectValid()) {
		// Down means towards the start of the list, that is underneath. The first rectangle cannot
		// go further down and the last one not further up.
		m_actionMoveDown->setEnabled(m_selectedRect > 0);
		m_actionMoveUp->setEnabled(m_selectedRect < static_cast<int>(m_rects.size()) - 1);
	}
	else {
		m_actionMoveDown->setEnabled(false);
		m_actionMoveUp->setEnabled(false);
	}
}


void KorInput2DConstructionDialog::updateStatusBar() {
	auto num = [](double v) { return QString::number(v, 'g', 8); };
	// One message is shown at a time: the selected rectangle comes first, then the selected guide,
	// then the size of the auto grid.
	if (selectedRectValid()) {
		const MaterialRect & r = m_rects[m_selectedRect];
		m_statusBar->showMessage(tr("%1: %2 m x %3 m").arg(r.material, num(r.width), num(r.height)));
	}
	else if (m_selectedGuideOrientation == 2)
		m_statusBar->showMessage(tr("Vertical guide: x = %1 m").arg(num(m_selectedGuidePos)));
	else if (m_selectedGuideOrientation == 1)
		m_statusBar->showMessage(tr("Horizontal guide: y = %1 m").arg(num(m_selectedGuidePos)));
	else if (m_autoGridOn) {
		if (m_autoGridDirty)
			updateAutoGridData();
		m_statusBar->showMessage(tr("Auto grid: %1 columns, %2 rows").arg(m_columnWidths.size()).arg(m_rowHeights.size()));
	}
	else
		m_statusBar->clearMessage();
}


void KorInput2DConstructionDialog::showEvent(QShowEvent * event) {
	QDialog::showEvent(event);
	// The fit needs the size the viewport has when the dialog is shown; the one from the
	// constructor may differ.
	fitScale(canvasWidth(), canvasHeight());
	updateScene();
}


void KorInput2DConstructionDialog::resizeEvent(QResizeEvent * event) {
	QDialog::resizeEvent(event);
	// A resize keeps the scale and the view offset, so the point at the lower left corner stays
	// there and more or less of the canvas becomes visible.
	updateScene();
}


void KorInput2DConstructionDialog::done(int result) {
	// QDialog calls done() for accept and for reject, so the canvas size, the snap distance and
	// the tolerance are stored after Cancel as well.
	if (KorSettings * settings = KorSettings::instance()) {
		settings->m_input2DConstructionAreaWidth = canvasWidth();
		settings->m_input2DConstructionAreaHeight = canvasHeight();
		settings->m_input2DConstructionSnapDistance = m_snapDistance;
		settings->m_input2DConstructionAutoGridMergeTolerance = m_mergeTolerance;
	}
	QDialog::done(result);
}


// ---- selection helpers ----

void KorInput2DConstructionDialog::clearRectSelection() {
	// The resize handles go with the selection: after a new selection they appear again only with
	// a Shift press.
	m_selectedRect = -1;
	m_activeHandle = H_None;
	m_handlesShown = false;
}


void KorInput2DConstructionDialog::clearGuideSelection() {
	// Orientation 0 alone means that no guide is selected. The stored position stays as it was and
	// must not be read in that state.
	m_selectedGuideOrientation = 0;
	m_selectedGuideIndex = -1;
	m_guideDragActive = false;
}


void KorInput2DConstructionDialog::endOffsetPlacing() {
	m_offsetPlacing = false;
	// Rectangle zoom has its own cross cursor, which must survive the end of the placing.
	if (!m_rectZoomMode)
		m_view->viewport()->unsetCursor();
}


// ---- events ----

bool KorInput2DConstructionDialog::eventFilter(QObject * watched, QEvent * event) {
	// Each watched viewport has its own handler. Returning true from here keeps the event from the
	// list or the view.
	if (m_materialList != nullptr && watched == m_materialList->viewport()) {
		switch (event->type()) {
			case QEvent::MouseButtonPress:
			case QEvent::MouseMove:
				if (materialListEvent(static_cast<QMouseEvent*>(event)))
					return true;
				break;
			default: break;
		}
		return QDialog::eventFilter(watched, event);
	}
	if (m_view != nullptr && watched == m_view->viewport())
		return canvasEvent(event);
	return QDialog::eventFilter(watched, event);
}


bool KorInput2DConstructionDialog::materialListEvent(QMouseEvent * event) {
	// The press is only remembered and then passed on, so the list still selects the item. A press
	// beside the items stores an empty name, which prevents a drag.
	if (event->type() == QEvent::MouseButtonPress && event->button() == Qt::LeftButton) {
		m_listPressPos = event->pos();
		m_listDragPending = true;
		const QListWidgetItem * item = m_materialList->itemAt(event->pos());
		m_listDragMaterial = item != nullptr ? item->text() : QString();
		return false;
	}
	if (event->type() == QEvent::MouseMove && (event->buttons() & Qt::LeftButton) && m_listDragPending
		&& !m_listDragMaterial.isEmpty()
		&& (event->pos() - m_listPressPos).manhattanLength() >= QApplication::startDragDistance())
	{
		QDrag * drag = new QDrag(m_materialList);
		QMimeData * mime = new QMimeData;
		mime->setText(m_listDragMaterial);
		drag->setMimeData(mime);
		// Cleared before exec(), which runs its own event loop until the drop, so that one press
		// starts one drag. The text of the drag is the material name that the canvas receives in
		// its drop event.
		m_listDragPending = false;
		drag->exec(Qt::CopyAction);
		return true;
	}
	return false;
}


// Moves the view with the middle button. canvasEvent() calls this first, so panning also works
// during rectangle zoom and while an offset guide is being placed.
bool KorInput2DConstructionDialog::handlePanning(QEvent * event) {
	if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton) {
		m_panning = true;
		m_panPos = static_cast<QMouseEvent*>(event)->pos();
		m_view->viewport()->setCursor(Qt::ClosedHandCursor);
		return true;
	}
	if (event->type() == QEvent::MouseMove && m_panning) {
		const QPoint pos = static_cast<QMouseEvent*>(event)->pos();
		const double s = std::max(m_scale, MIN_SCALE);
		// The content follows the cursor: at 100 pixels per metre a drag of 50 pixels to the right
		// lowers the x offset by 0.5 m. The sign for y is the opposite, because pixels count
		// downwards and metres upwards.
		m_viewOffsetX -= (pos.x() - m_panPos.x()) / s;
		m_viewOffsetY += (pos.y() - m_panPos.y()) / s;
		m_panPos = pos;
		updateScene();
		return true;
	}
	if (event->type() == QEvent::MouseButtonRelease && m_panning
		&& static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
	{
		m_panning = false;
		// The cross cursor of the mode that was interrupted by the panning comes back.
		if (m_rectZoomMode || m_offsetPlacing)
			m_view->viewport()->setCursor(Qt::CrossCursor);
		else
			m_view->viewport()->unsetCursor();
		return true;
	}
	return false;
}


// While the mode is on, left presses, drags and releases go to the rubber band and never reach the
// rectangles or guides. The mode ends after one release, whether or not the view has changed.
bool KorInput2DConstructionDialog::handleRectZoom(QEvent * event) {
	if (!m_rectZoomMode)
		return false;
	if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
		m_rubberBandOrigin = static_cast<QMouseEvent*>(event)->pos();
		m_rubberBand->setGeometry(QRect(m_rubberBandOrigin, QSize()));
		m_rubberBand->show();
		return true;
	}
	if (event->type() == QEvent::MouseMove && (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)) {
		m_rubberBand->setGeometry(QRect(m_rubberBandOrigin, static_cast<QMouseEvent*>(event)->pos()).normalized());
		return true;
	}
	if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
		const QRect band = m_rubberBand->geometry().normalized();
		m_rubberBand->hide();
		// A band of 8 pixels or less in either direction is taken for a click and leaves the view
		// alone.
		if (band.width() > 8 && band.height() > 8) {
			const CanvasLayout l = currentLayout();
			// Both corners are converted with the old layout, before fitScale() changes the scale.
			// Afterwards the smaller x and y become the new lower left corner of the view.
			const QPointF a = toMetres(l, m_view->mapToScene(band.topLeft()));
			const QPointF b = toMetres(l, m_view->mapToScene(band.bottomRight()));
			const double x1 = a.x();
			const double x2 = b.x();
			const double yt = a.y();
			const double yb = b.y();
			fitScale(std::max(std::fabs(x2 - x1), MIN_SCALE), std::max(std::fabs(yt - yb), MIN_SCALE));
			m_viewOffsetX = std::min(x1, x2);
			m_viewOffsetY = std::min(yb, yt);
			updateScene();
		}
		// Unchecking the action runs onRectZoomToggled(), which clears the mode and resets the
		// cursor.
		m_actionRectZoom->setChecked(false);
		return true;
	}
	return false;
}


// A press on a ruler creates a guide and starts dragging it at once, so that it can be pulled into
// the canvas with one movement. The upper ruler gives horizontal guides, the left one vertical
// guides. Returns false when the press is not on a ruler.
bool KorInput2DConstructionDialog::handleRulerPress(QMouseEvent * event) {
	const CanvasLayout l = currentLayout();
	const QPointF p = viewportToScene(m_view, event->localPos());
	const double dTop = std::fabs(p.y() - RULER_POS);
	const double dLeft = std::fabs(p.x() - RULER_POS);
	const bool inTop = dTop <= 6 && p.x() >= l.originX && p.x() <= l.limitX;
	const bool inLeft = dLeft <= 6 && p.y() >= l.originY && p.y() <= l.limitY;
	int orientation = 0;
	// Where both rulers are in reach, the nearer line decides, and on equal distance the guide is
	// horizontal.
	if (inTop && inLeft)
		orientation = dLeft < dTop ? 2 : 1;
	else if (inTop)
		orientation = 1;
	else if (inLeft)
		orientation = 2;
	if (orientation == 0)
		return false;
	const QPointF m = toMetres(l, p);
	std::vector<double> & guides = orientation == 1 ? m_hGuides : m_vGuides;
	const double value = orientation == 1 ? m.y() : m.x();
	guides.push_back(value);
	std::sort(guides.begin(), guides.end());
	// Sorting has moved the new value, so its index is looked up again for the drag that follows.
	int index = 0;
	for (int i = 1; i < static_cast<int>(guides.size()); ++i)
		if (std::fabs(guides[i] - value) < std::fabs(guides[index] - value))
			index = i;
	m_selectedGuideOrientation = orientation;
	m_selectedGuideIndex = index;
	m_selectedGuidePos = guides[index];
	m_guideDragActive = true;
	clearRectSelection();
	m_actionAddOffsetGuide->setEnabled(true);
	updateScene();
	return true;
}


// Distributes the viewport's events in a fixed order: panning, wheel zoom, rectangle zoom, then
// drops and the normal mouse handling. The order matters, because an earlier stage that returns
// true hides the event from the later ones.
bool KorInput2DConstructionDialog::canvasEvent(QEvent * event) {
	if (m_view == nullptr || m_view->viewport() == nullptr)
		return false;
	if (handlePanning(event))
		return true;
	if (event->type() == QEvent::Wheel) {
		QWheelEvent * wheel = static_cast<QWheelEvent*>(event);
		const int delta = wheel->angleDelta().y();
		if (delta == 0)
			return true;
		m_view->resetTransform();
		const CanvasLayout l = currentLayout();
		// A usual wheel notch is 120 units. Smaller movements count as one step, and 240 units
		// zoom by 1.1 squared, that is 1.21.
		const int steps = std::max(1, std::abs(delta) / 120);
		const double factor = std::pow(1.1, steps);
		const double oldScale = std::max(m_scale, MIN_SCALE);
		const double newScale = delta > 0 ? clampScale(m_scale * factor) : std::max(MIN_SCALE, m_scale / factor);
		const QPointF pos = wheel->position();
		const double dx = pos.x() - l.originX;
		const double dy = l.limitY - pos.y();
		// Keeps the point under the cursor in place. With 220 pixels from the left limit and a
		// scale going from 100 to 110, the offset grows by 2.2 - 2.0 = 0.2 m, and the cursor still
		// points at the old offset plus 2.2 m.
		m_viewOffsetX += dx / oldScale - dx / newScale;
		m_viewOffsetY += dy / oldScale - dy / newScale;
		m_scale = newScale;
		updateScene();
		return true;
	}
	// Placing refers to the selected guide. If that selection has been dropped in the meantime,
	// the mode ends before the next click is handled.
	if (m_offsetPlacing && m_selectedGuideOrientation == 0)
		endOffsetPlacing();
	if (handleRectZoom(event))
		return true;

	switch (event->type()) {
		case QEvent::DragEnter:
		case QEvent::DragMove: {
			// QDragEnterEvent is derived from QDragMoveEvent, so one cast serves both events. Both
			// have to be accepted, or Qt delivers no drop.
			QDragMoveEvent * drag = static_cast<QDragMoveEvent*>(event);
			if (drag->mimeData() != nullptr && drag->mimeData()->hasText())
				drag->acceptProposedAction();
			return true;
		}
		case QEvent::Drop: {
			QDropEvent * drop = static_cast<QDropEvent*>(event);
			if (drop->mimeData() != nullptr && drop->mimeData()->hasText()
				&& addRectangle(drop->mimeData()->text(), viewportToScene(m_view, drop->posF())))
				drop->acceptProposedAction();
			return true;
		}
		case QEvent::MouseButtonPress:
		case QEvent::MouseButtonDblClick:
			return handlePress(static_cast<QMouseEvent*>(event));
		case QEvent::MouseMove:
			if (handleMove(static_cast<QMouseEvent*>(event)))
				return true;
			break;
		case QEvent::MouseButtonRelease:
			handleRelease();
			break;
		default: break;
	}
	return QDialog::eventFilter(m_view->viewport(), event);
}


// Handles a press or a double click in the order offset placing, rulers, rectangles, guides, empty
// canvas. Rectangles come before guides, so a guide that crosses a rectangle has to be picked
// outside of it. Rectangle and guide selection exclude each other here.
bool KorInput2DConstructionDialog::handlePress(QMouseEvent * event) {
	const bool press = event->type() == QEvent::MouseButtonPress;
	const bool left = event->button() == Qt::LeftButton;
	if (m_offsetPlacing && press && event->button() == Qt::RightButton) {
		m_offsetPlacing = false;
		m_view->viewport()->unsetCursor();
		return true;
	}
	if (press && left && !m_offsetPlacing && handleRulerPress(event))
		return true;

	const CanvasLayout l = currentLayout();
	const QPointF scenePos = viewportToScene(m_view, event->localPos());
	const QPointF m = toMetres(l, scenePos);

	if (m_offsetPlacing && press && left && m_selectedGuideOrientation != 0) {
		// The side of the click gives the direction. For a vertical guide at 2 m and a distance of
		// 0.5 m, a click at 1.3 m makes a guide at 1.5 m, and a click at or right of 2 m makes one
		// at 2.5 m.
		const double d = m_offsetDistance > 0 ? m_offsetDistance : 0;
		if (m_selectedGuideOrientation == 2) {
			m_vGuides.push_back(m.x() < m_selectedGuidePos ? m_selectedGuidePos - d : m_selectedGuidePos + d);
			std::sort(m_vGuides.begin(), m_vGuides.end());
		}
		else {
			m_hGuides.push_back(m.y() < m_selectedGuidePos ? m_selectedGuidePos - d : m_selectedGuidePos + d);
			std::sort(m_hGuides.begin(), m_hGuides.end());
		}
		// the selected guide keeps its position; its index may have moved
		const std::vector<double> & guides = m_selectedGuideOrientation == 1 ? m_hGuides : m_vGuides;
		const auto it = std::find(guides.begin(), guides.end(), m_selectedGuidePos);
		m_selectedGuideIndex = it != guides.end() ? static_cast<int>(it - guides.begin()) : -1;
		m_offsetPlacing = false;
		m_view->viewport()->unsetCursor();
		updateScene();
		return true;
	}

	int index = -1;
	handle_t handle = H_None;
	if (hitTestRectangle(scenePos, index, handle)) {
		m_selectedRect = index;
		m_activeHandle = handle;
		clearGuideSelection();
		if (press && left) {
			if (event->modifiers() & Qt::ShiftModifier)
				m_handlesShown = true;
			m_moving = false;
			m_resizing = false;
			// The list as it was before the drag. handleRelease() compares it with the result and
			// makes one undo step of the whole drag.
			m_rectsAtPress = m_rects;
			// Resizing needs visible handles and a corner. In all other cases the rectangle is
			// moved, even when an edge or a corner was pressed.
			if (m_handlesShown && isCorner(handle))
				m_resizing = true;
			else
				m_moving = true;
			m_xLockActive = m_yLockActive = false;
			m_xLockEdge = m_yLockEdge = 0;
			m_firstMove = true;
		}
		else {
			m_moving = m_resizing = false;
			m_xLockActive = m_yLockActive = false;
			m_xLockEdge = m_yLockEdge = 0;
			m_firstMove = false;
		}
		// Distance from the rectangle's lower left corner to the cursor. Subtracting it in
		// handleMove() keeps the rectangle from jumping to the cursor.
		m_grabOffsetX = m.x() - m_rects[index].x;
		m_grabOffsetY = m.y() - m_rects[index].y;
		m_lastScenePos = scenePos;
		updateScene();
		m_actionAddOffsetGuide->setEnabled(false);
		// The dialog is modal and may replace the whole rectangle list, so it is opened last,
		// after the selection and the drawing are settled.
		if (event->type() == QEvent::MouseButtonDblClick)
			showMaterialsDialog(index);
		return true;
	}

	// guides are thin: accept a press a few pixels beside them
	const QRectF near(scenePos.x() - 2.5, scenePos.y() - 2.5, 5, 5);
	for (QGraphicsItem * item : m_scene->items(near)) {
		if (!item->data(0).isValid())
			continue;
		// The values are copied out before updateScene(), which deletes the item. The loop must
		// not go on after that, and the return below sees to it.
		m_selectedGuideOrientation = item->data(0).toInt();
		m_selectedGuidePos = item->data(1).toDouble();
		m_selectedGuideIndex = item->data(2).toInt();
		m_guideDragActive = press && left;
		clearRectSelection();
		m_actionAddOffsetGuide->setEnabled(true);
		updateScene();
		if (event->type() == QEvent::MouseButtonDblClick) {
			m_guideDragActive = false;
			showGuidesDialog(m_selectedGuideOrientation, m_selectedGuidePos);
		}
		return true;
	}

	// A press on the empty canvas drops both selections.
	clearGuideSelection();
	clearRectSelection();
	m_actionAddOffsetGuide->setEnabled(false);
	updateScene();
	return QDialog::eventFilter(m_view->viewport(), event);
}


// Drags the selected guide, or moves or resizes the selected rectangle. For a rectangle the raw
// position from the cursor is set first, then an existing lock is kept or released, then a new
// snap is tried, and at last a successful snap becomes a lock. Returns false when nothing is being
// dragged.
bool KorInput2DConstructionDialog::handleMove(QMouseEvent * event) {
	const bool leftHeld = event->buttons() & Qt::LeftButton;
	const double s = m_snapDistance > 0 ? m_snapDistance : 0;
	const CanvasLayout l = currentLayout();
	const QPointF scenePos = viewportToScene(m_view, event->localPos());
	const QPointF m = toMetres(l, scenePos);

	if (m_guideDragActive && leftHeld && m_selectedGuideOrientation != 0) {
		std::vector<double> & guides = m_selectedGuideOrientation == 1 ? m_hGuides : m_vGuides;
		if (m_selectedGuideIndex >= 0 && m_selectedGuideIndex < static_cast<int>(guides.size())) {
			const bool vertical = m_selectedGuideOrientation == 2;
			double value = vertical ? m.x() : m.y();
			// Guides snap to rectangle edges closer than the snap distance. With 0.2 m, the cursor
			// at 1.15 and edges at 1.05 and 1.3, the guide goes to 1.05.
			double best = s;
			double result = value;
			for (const MaterialRect & r : m_rects) {
				const double a = vertical ? r.x : r.y;
				const double b = vertical ? r.x + r.width : r.y + r.height;
				for (double edge : { a, b }) {
					if (std::fabs(edge - value) < best) {
						best = std::fabs(edge - value);
						result = edge;
					}
				}
			}
			// The list is not sorted during the drag, since m_selectedGuideIndex has to keep
			// pointing at the dragged guide.
			guides[m_selectedGuideIndex] = result;
			m_selectedGuidePos = result;
			updateScene();
			return true;
		}
	}

	if (!(m_moving || m_resizing) || !selectedRectValid() || !leftHeld)
		return false;

	MaterialRect & r = m_rects[m_selectedRect];
	double px = m.x();
	double py = m.y();
	if (m_resizing) {
		// The first move after a press follows the cursor without snapping, for resizing and for
		// moving.
		if (!m_firstMove) {
			bool found = false;
			double dist = 0;
			px = nearestXSnap(px, found, dist, s, m_selectedRect);
			py = nearestYSnap(py, found, dist, s, m_selectedRect);
		}
		const double x0 = r.x;
		const double x1 = r.x + r.width;
		const double y0 = r.y;
		const double y1 = r.y + r.height;
		// The corner opposite to the dragged one stays fixed, and no side gets shorter than
		// MIN_RECT_SIZE. If the rectangle spans 1 to 3 m and the left corner is dragged to 3.5 m,
		// x stops at 2.99 and the width at 0.01.
		switch (m_activeHandle) {
			case H_TopLeft:
				r.x = std::min(px, x1 - MIN_RECT_SIZE);
				r.width = x1 - r.x;
				r.height = std::max(py - y0, MIN_RECT_SIZE);
				break;
			case H_TopRight:
				r.height = std::max(py - y0, MIN_RECT_SIZE);
				r.width = std::max(px - x0, MIN_RECT_SIZE);
				break;
			case H_BottomLeft:
				r.x = std::min(px, x1 - MIN_RECT_SIZE);
				r.y = std::min(py, y1 - MIN_RECT_SIZE);
				r.width = x1 - r.x;
				r.height = y1 - r.y;
				break;
			case H_BottomRight:
				r.y = std::min(py, y1 - MIN_RECT_SIZE);
				r.height = y1 - r.y;
				r.width = std::max(px - x0, MIN_RECT_SIZE);
				break;
			default: break;
		}
	}
	else {
		// This is the position without any snapping. The lock tests below need it, because they
		// measure how far the cursor has really gone.
		r.x = px - m_grabOffsetX;
		r.y = py - m_grabOffsetY;
	}

	bool xReleased = false;
	bool yReleased = false;
	if (m_moving) {
		// A lock holds a snapped rectangle until its edge, as placed by the cursor, is further
		// from the target than the snap distance. With 0.2 m and a left edge locked at 2.0, a raw
		// edge of 2.15 stays at 2.0, while 2.25 releases the lock. Edge 1 is the left one and 2
		// the right one.
		if (m_xLockActive) {
			const double edge = m_xLockEdge == 2 ? r.x + r.width : r.x;
			if (std::fabs(edge - m_xLockTarget) <= s)
				r.x = m_lockedX;
			else {
				m_xLockActive = false;
				m_xLockEdge = 0;
				xReleased = true;
			}
		}
		// The same for y, where edge 1 is the lower and 2 the upper one. The axes lock
		// independently, so a rectangle can slide along a line it has snapped to.
		if (m_yLockActive) {
			const double edge = m_yLockEdge == 2 ? r.y + r.height : r.y;
			if (std::fabs(edge - m_yLockTarget) <= s)
				r.y = m_lockedY;
			else {
				m_yLockActive = false;
				m_yLockEdge = 0;
				yReleased = true;
			}
		}
	}

	// No new snap is sought on a locked axis, nor in the move that has just released a lock.
	// Otherwise the rectangle could be caught again at once by the line it is leaving.
	const bool snapX = m_moving && !m_firstMove && !m_xLockActive && !xReleased;
	const bool snapY = m_moving && !m_firstMove && !m_yLockActive && !yReleased;
	const double xBefore = r.x;
	const double yBefore = r.y;
	snapRectangle(m_selectedRect, snapX, snapY);
	const MaterialRect & snapped = m_rects[m_selectedRect];

	// A changed x means that snapRectangle() has moved the rectangle. The search is repeated from
	// the new position to learn which edge lies on which target.
	if (m_moving && snapX && std::fabs(snapped.x - xBefore) > 1e-10) {
		int edge = 0;
		double target = 0;
		bool foundL = false, foundR = false;
		double dl = 0, dr = 0;
		const double left = nearestXSnap(snapped.x, foundL, dl, s, m_selectedRect);
		const double right = nearestXSnap(snapped.x + snapped.width, foundR, dr, s, m_selectedRect);
		switch (m_activeHandle) {
			case H_Inside:
				// The right edge is taken only if it is strictly nearer than the left one, or if
				// the left one found nothing.
				if (foundR && (!foundL || dl > dr)) { edge = 2; target = right; }
				else if (foundL) { edge = 1; target = left; }
				break;
			case H_Left: case H_TopLeft: case H_BottomLeft:
				if (foundL) { edge = 1; target = left; }
				break;
			case H_Right: case H_TopRight: case H_BottomRight:
				if (foundR) { edge = 2; target = right; }
				break;
			default: break;
		}
		m_xLockActive = edge != 0;
		m_xLockEdge = edge;
		if (edge != 0) {
			// The target serves to measure when the lock ends, and the locked x is what the
			// rectangle is set to until then. For a lock on the right edge the two differ by the
			// width.
			m_xLockTarget = target;
			m_lockedX = snapped.x;
		}
	}
	if (m_moving && snapY && std::fabs(snapped.y - yBefore) > 1e-10) {
		int edge = 0;
		double target = 0;
		bool foundB = false, foundT = false;
		double db = 0, dt = 0;
		const double bottom = nearestYSnap(snapped.y, foundB, db, s, m_selectedRect);
		const double top = nearestYSnap(snapped.y + snapped.height, foundT, dt, s, m_selectedRect);
		switch (m_activeHandle) {
			case H_Inside:
				if (foundT && (!foundB || db > dt)) { edge = 2; target = top; }
				else if (foundB) { edge = 1; target = bottom; }
				break;
			case H_Top: case H_TopLeft: case H_TopRight:
				if (foundT) { edge = 2; target = top; }
				break;
			case H_Bottom: case H_BottomLeft: case H_BottomRight:
				if (foundB) { edge = 1; target = bottom; }
				break;
			default: break;
		}
		m_yLockActive = edge != 0;
		m_yLockEdge = edge;
		if (edge != 0) {
			m_yLockTarget = target;
			m_lockedY = snapped.y;
		}
	}

	m_firstMove = false;
	m_lastScenePos = scenePos;
	m_autoGridDirty = true;
	updateScene();
	return true;
}


void KorInput2DConstructionDialog::handleRelease() {
	// A click without movement leaves the list equal to the snapshot and makes no undo step. Guide
	// drags have nothing to store here.
	if ((m_moving || m_resizing) && !m_applyingUndo && !equalLists(m_rects, m_rectsAtPress))
		pushRectanglesUndo(m_resizing ? tr("Resize rectangle") : tr("Move rectangle"), m_rectsAtPress, m_rects);
	m_moving = false;
	m_resizing = false;
	m_guideDragActive = false;
	m_xLockActive = m_yLockActive = false;
	m_xLockEdge = m_yLockEdge = 0;
	m_firstMove = false;
}


// ---- hit test and snapping ----

bool KorInput2DConstructionDialog::hitTestRectangle(const QPointF & p, int & index, handle_t & handle) const {
	const CanvasLayout l = currentLayout();
	auto dist = [&p](const QPointF & c) { return std::hypot(p.x() - c.x(), p.y() - c.y()); };
	// Runs from the top rectangle down to the lowest and stops at the first hit. The test is made
	// in pixels, so the reach around edges and corners is the same at each zoom.
	for (int i = static_cast<int>(m_rects.size()) - 1; i >= 0; --i) {
		const QRectF sr = sceneRect(l, m_rects[i]);
		if (!sr.adjusted(-4, -4, 4, 4).contains(p))
			continue;
		const double left = sr.left(), right = sr.right(), top = sr.top(), bottom = sr.bottom();
		handle_t h = H_None;
		// Corners are tested before edges and edges before the inside, because the areas overlap.
		// On a tiny rectangle, where all corners are in reach, the upper left one wins.
		if (dist(sr.topLeft()) <= 6)
			h = H_TopLeft;
		else if (dist(sr.topRight()) <= 6)
			h = H_TopRight;
		else if (dist(sr.bottomLeft()) <= 6)
			h = H_BottomLeft;
		else if (dist(sr.bottomRight()) <= 6)
			h = H_BottomRight;
		else if (std::fabs(p.x() - left) <= 4 && p.y() >= top - 4 && p.y() <= bottom + 4)
			h = H_Left;
		else if (std::fabs(p.x() - right) <= 4 && p.y() >= top - 4 && p.y() <= bottom + 4)
			h = H_Right;
		else if (std::fabs(p.y() - top) <= 4 && p.x() >= left - 4 && p.x() <= right + 4)
			h = H_Top;
		else if (std::fabs(p.y() - bottom) <= 4 && p.x() >= left - 4 && p.x() <= right + 4)
			h = H_Bottom;
		else if (sr.contains(p))
			h = H_Inside;
		if (h != H_None) {
			index = i;
			handle = h;
			return true;
		}
	}
	index = -1;
	handle = H_None;
	return false;
}


double KorInput2DConstructionDialog::nearestXSnap(double value, bool & found, double & distance, double limit,
	int excluded) const
{
	return nearestSnap(Qt::Horizontal, value, found, distance, limit, excluded);
}


double KorInput2DConstructionDialog::nearestYSnap(double value, bool & found, double & distance, double limit,
	int excluded) const
{
	return nearestSnap(Qt::Vertical, value, found, distance, limit, excluded);
}


double KorInput2DConstructionDialog::nearestSnap(Qt::Orientation axis, double value, bool & found, double & distance,
	double limit, int excluded) const
{
	// Starting with the limit as the best distance makes it exclusive: a candidate exactly at the
	// limit does not count, and a limit of 0 finds nothing. Without a hit the value comes back
	// unchanged and distance holds the limit.
	distance = limit;
	found = false;
	double result = value;
	auto candidate = [&](double c) {
		const double d = std::fabs(c - value);
		if (d < distance) {
			distance = d;
			result = c;
			found = true;
		}
	};
	const bool x = axis == Qt::Horizontal;
	// Vertical guides give x positions and horizontal ones y positions. They attract also while
	// they are hidden. As only a smaller distance replaces the best one, a guide wins over a
	// rectangle edge that is equally near.
	for (double g : x ? m_vGuides : m_hGuides)
		candidate(g);
	for (int i = 0; i < static_cast<int>(m_rects.size()); ++i) {
		// The rectangle being dragged is left out, as it would otherwise snap to its own edges.
		if (i == excluded)
			continue;
		const double start = x ? m_rects[i].x : m_rects[i].y;
		candidate(start);
		candidate(start + (x ? m_rects[i].width : m_rects[i].height));
	}
	return result;
}


// Shifts a rectangle onto nearby lines without changing its size. The pressed handle decides what
// may snap: the inside uses all four sides, an edge only itself, a corner its two edges. The flags
// switch off an axis that is locked or has just been released.
void KorInput2DConstructionDialog::snapRectangle(int index, bool snapX, bool snapY) {
	if (index < 0 || index >= static_cast<int>(m_rects.size()) || (!snapX && !snapY))
		return;
	const double s = m_snapDistance > 0 ? m_snapDistance : 0;
	MaterialRect & r = m_rects[index];

	// With both axes free, a corner that meets a corner of another rectangle or a crossing of two
	// guides goes before single edges.
	if (m_activeHandle == H_Inside && snapX && snapY) {
		double best = std::numeric_limits<double>::max();
		double shiftX = 0, shiftY = 0;
		bool found = false;
		auto tryPair = [&](double ox, double oy) {
			for (double mx : { r.x, r.x + r.width }) {
				for (double my : { r.y, r.y + r.height }) {
					const double dx = ox - mx;
					const double dy = oy - my;
					// Both distances must be below the snap distance, and the pair with the
					// shortest diagonal wins. With 0.2 m, an own corner at (1.1, 2.05) and a
					// foreign one at (1, 2), the shift is -0.1 and -0.05.
					if (std::fabs(dx) < s && std::fabs(dy) < s && dx * dx + dy * dy < best) {
						best = dx * dx + dy * dy;
						shiftX = dx;
						shiftY = dy;
						found = true;
					}
				}
			}
		};
		for (int i = 0; i < static_cast<int>(m_rects.size()); ++i) {
			if (i == index)
				continue;
			const MaterialRect & o = m_rects[i];
			for (double ox : { o.x, o.x + o.width })
				for (double oy : { o.y, o.y + o.height })
					tryPair(ox, oy);
		}
		for (double gx : m_vGuides)
			for (double gy : m_hGuides)
				tryPair(gx, gy);
		if (found) {
			r.x += shiftX;
			r.y += shiftY;
			return;
		}
	}

	bool fl = false, fr = false, ft = false, fb = false;
	double dl = 0, dr = 0, dt = 0, db = 0;
	switch (m_activeHandle) {
		case H_Inside: {
			const double left = nearestXSnap(r.x, fl, dl, s, index);
			const double right = nearestXSnap(r.x + r.width, fr, dr, s, index);
			const double top = nearestYSnap(r.y + r.height, ft, dt, s, index);
			const double bottom = nearestYSnap(r.y, fb, db, s, index);
			if (snapX) {
				// The nearer side wins, and the left one on equal distance. For a right hit the
				// width is subtracted, since the position is stored for the left edge.
				if (fl && (!fr || dl <= dr))
					r.x = left;
				else if (fr)
					r.x = right - r.width;
			}
			if (snapY) {
				// On equal distance the upper edge wins. Its y has to be lowered by the height,
				// because y belongs to the lower edge.
				if (ft && (!fb || !(db < dt)))
					r.y = top - r.height;
				else if (fb)
					r.y = bottom;
			}
			break;
		}
		case H_Left:
		case H_Right:
			if (snapX) {
				const bool right = m_activeHandle == H_Right;
				const double v = nearestXSnap(right ? r.x + r.width : r.x, fl, dl, s, index);
				if (fl)
					r.x = right ? v - r.width : v;
			}
			break;
		case H_Top:
		case H_Bottom:
			if (snapY) {
				const bool top = m_activeHandle == H_Top;
				const double v = nearestYSnap(top ? r.y + r.height : r.y, ft, dt, s, index);
				if (ft)
					r.y = top ? v - r.height : v;
			}
			break;
		case H_TopLeft:
		case H_TopRight:
		case H_BottomLeft:
		case H_BottomRight: {
			const bool rightEdge = m_activeHandle == H_TopRight || m_activeHandle == H_BottomRight;
			const bool topEdge = m_activeHandle == H_TopLeft || m_activeHandle == H_TopRight;
			if (snapX) {
				const double v = nearestXSnap(rightEdge ? r.x + r.width : r.x, fl, dl, s, index);
				if (fl)
					r.x = rightEdge ? v - r.width : v;
			}
			if (snapY) {
				const double v = nearestYSnap(topEdge ? r.y + r.height : r.y, ft, dt, s, index);
				if (ft)
					r.y = topEdge ? v - r.height : v;
			}
			break;
		}
		default: break;
	}
}


// ---- rectangles ----

bool KorInput2DConstructionDialog::addRectangle(const QString & material, const QPointF & dropScenePos) {
	if (material.isEmpty())
		return false;
	// Taken before the rectangle is added, so that dropping and sizing can be undone in one step.
	const std::vector<MaterialRect> before = m_rects;
	const QPointF m = toMetres(currentLayout(), dropScenePos);
	MaterialRect r;
	r.material = material;
	// The drop point becomes the lower left corner of the new rectangle.
	r.x = m.x();
	r.y = m.y();
	m_rects.push_back(r);
	m_selectedRect = static_cast<int>(m_rects.size()) - 1;
	m_activeHandle = H_Inside;
	m_autoGridDirty = true;
	updateScene();
	double width = 0.5;
	double height = 0.5;
	// Cancelling the size dialog does not remove the rectangle; it keeps the size it was created
	// with. The drop counts as successful in both cases.
	if (askRectangleSize(this, width, height)) {
		m_rects.back().width = width;
		m_rects.back().height = height;
		m_autoGridDirty = true;
		updateScene();
	}
	if (!m_applyingUndo)
		pushRectanglesUndo(tr("Add rectangle"), before, m_rects);
	return true;
}


bool KorInput2DConstructionDialog::askRectangleSize(QWidget * parent, double & width, double & height) {
	QDialog dialog(parent);
	dialog.setObjectName("RectangleSizeDialog");
	dialog.setWindowTitle(tr("Rectangle Size"));
	QFormLayout * form = new QFormLayout(&dialog);
	Panelo::ValidatingLineEdit * widthEdit = new Panelo::ValidatingLineEdit(&dialog);
	widthEdit->setObjectName("lineEditWidth");
	Panelo::ValidatingLineEdit * heightEdit = new Panelo::ValidatingLineEdit(&dialog);
	heightEdit->setObjectName("lineEditHeight");
	for (Panelo::ValidatingLineEdit * edit : { widthEdit, heightEdit })
		edit->setup(0.01, 1e6, tr("Must be > 0."), true, true);
	widthEdit->setValue(width);
	heightEdit->setValue(height);
	form->addRow(tr("Width"), widthEdit);
	form->addRow(tr("Height"), heightEdit);
	QDialogButtonBox * box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
	form->addRow(box);
	connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
	connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
	// OK closes the dialog whatever the fields contain, so they are checked here. Invalid input
	// has the same effect as Cancel, and width and height are then left as they were.
	if (Panelo::Dialogs::exec(dialog) != QDialog::Accepted || !widthEdit->isValid() || !heightEdit->isValid())
		return false;
	widthEdit->parseValue(width);
	heightEdit->parseValue(height);
	return true;
}


void KorInput2DConstructionDialog::pushRectanglesUndo(const QString & text, const std::vector<MaterialRect> & before,
	const std::vector<MaterialRect> & after)
{
	if (m_applyingUndo || m_undoStack == nullptr || equalLists(before, after))
		return;
	// Each command keeps complete copies of both lists, so it does not depend on indices that
	// later edits would shift. The first redo is skipped by the command itself.
	m_undoStack->push(new LambdaUndoCommand(text,
		[this, before]() { applyRectangles(before); },
		[this, after]() { applyRectangles(after); }));
}


void KorInput2DConstructionDialog::applyRectangles(const std::vector<MaterialRect> & rects) {
	// While the flag is set no new command is pushed, so undo and redo cannot add to the stack
	// they are working on.
	m_applyingUndo = true;
	m_rects = rects;
	// The selection is only an index. It is dropped if it does not fit the restored list,
	// otherwise it stays at the same place in the list.
	if (!selectedRectValid())
		clearRectSelection();
	m_autoGridDirty = true;
	updateScene();
	m_applyingUndo = false;
}


void KorInput2DConstructionDialog::onMoveRectDown() {
	const int i = m_selectedRect;
	if (i <= 0 || i >= static_cast<int>(m_rects.size()))
		return;
	const std::vector<MaterialRect> before = m_rects;
	// The order in the list is the drawing order and also the order in which updateAssignments()
	// creates the assignments. The selection moves along with the rectangle.
	std::swap(m_rects[i], m_rects[i - 1]);
	m_selectedRect = i - 1;
	pushRectanglesUndo(tr("Move rectangle down"), before, m_rects);
	m_autoGridDirty = true;
	updateScene();
}


void KorInput2DConstructionDialog::onMoveRectUp() {
	const int i = m_selectedRect;
	if (i < 0 || i >= static_cast<int>(m_rects.size()) - 1)
		return;
	const std::vector<MaterialRect> before = m_rects;
	// The counterpart of onMoveRectDown(): the rectangle is exchanged with the next one and is
	// then drawn above it.
	std::swap(m_rects[i], m_rects[i + 1]);
	m_selectedRect = i + 1;
	pushRectanglesUndo(tr("Move rectangle up"), before, m_rects);
	m_autoGridDirty = true;
	updateScene();
}


// ---- guides ----

void KorInput2DConstructionDialog::addGuide(int orientation) {
	// A pending offset placement is given up first, so that the next click is not taken for its
	// direction.
	if (m_offsetPlacing)
		endOffsetPlacing();
	QInputDialog dialog(this);
	dialog.setWindowTitle(orientation == 1 ? tr("Add Horizontal Guide") : tr("Add Vertical Guide"));
	dialog.setLabelText(tr("Position [m]"));
	dialog.setInputMode(QInputDialog::DoubleInput);
	dialog.setDoubleRange(-1e6, 1e6);
	dialog.setDoubleDecimals(3);
	dialog.setDoubleValue(0);
	if (Panelo::Dialogs::exec(dialog) != QDialog::Accepted)
		return;
	std::vector<double> & guides = orientation == 1 ? m_hGuides : m_vGuides;
	// The dialog rounds to three decimals, that is to millimetres. Equal positions are not
	// filtered out, so a guide can exist twice.
	guides.push_back(dialog.doubleValue());
	std::sort(guides.begin(), guides.end());
	updateScene();
}


void KorInput2DConstructionDialog::onAddHorizontalGuide() {
	addGuide(1);
}


void KorInput2DConstructionDialog::onAddVerticalGuide() {
	addGuide(2);
}


void KorInput2DConstructionDialog::onAddGuideWithOffset() {
	if (m_selectedGuideOrientation == 0)
		return;
	// Rectangle zoom sees the clicks before handlePress() and would swallow the one that picks the
	// side.
	if (m_actionRectZoom->isChecked())
		m_actionRectZoom->setChecked(false);
	QDialog dialog(this);
	dialog.setObjectName("GuideOffsetDialog");
	dialog.setWindowTitle(tr("Guide Offset"));
	QVBoxLayout * layout = new QVBoxLayout(&dialog);
	QLabel * label = new QLabel(tr("Enter the distance and then click at the side of the selected guide to select the direction."), &dialog);
	label->setWordWrap(true);
	layout->addWidget(label);
	Panelo::ValidatingLineEdit * edit = new Panelo::ValidatingLineEdit(&dialog);
	edit->setObjectName("lineEditOffset");
	edit->setup(0, 1e6, tr("Values must be higher than 0"), false, true);
	edit->setValue(m_offsetDistance > 0 ? m_offsetDistance : 0.1);
	layout->addWidget(edit);
	QDialogButtonBox * box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
	layout->addWidget(box);
	connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
	connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
	if (Panelo::Dialogs::exec(dialog) != QDialog::Accepted || !edit->isValid())
		return;
	// The distance is kept as the suggestion for the next time. The guide itself is created by the
	// following left click on the canvas; a right click cancels.
	edit->parseValue(m_offsetDistance);
	m_offsetPlacing = true;
	m_view->viewport()->setCursor(Qt::CrossCursor);
}


void KorInput2DConstructionDialog::onGuidesVisibilityToggled(bool visible) {
	m_guidesVisible = visible;
	updateScene();
}


void KorInput2DConstructionDialog::onSaveGuides() {
	const QString name = Panelo::Dialogs::getSaveFileName(this, tr("Save Helper Lines"), QString(),
		tr("Helper Lines (*.hlml)"), KorGuiUtils::fileDialogOptions());
	if (name.isEmpty())
		return;
	// the dialog asked about the name without the suffix
	const QString file = KorGuiUtils::withSuffixAsked(this, tr("Save Helper Lines"), name, ".hlml");
	if (file.isEmpty())
		return;
	// nothing is written where a running solver keeps its files
	QString error = KorRunningSolverCheck::runningSolverAt(file);
	// The file is written only if the solver check left the text empty. Otherwise that text is the
	// one shown in the message box.
	const bool written = error.isEmpty() && KorInput2DHelperLineFile::write(file, m_hGuides, m_vGuides, error);
	if (!written) {
		QMessageBox box(QMessageBox::Warning, tr("Save Helper Lines"), error, QMessageBox::Ok, this);
		Panelo::Dialogs::exec(box);
	}
}


void KorInput2DConstructionDialog::onLoadGuides() {
	const QString name = Panelo::Dialogs::getOpenFileName(this, tr("Load Helper Lines"), QString(),
		tr("Helper Lines (*.hlml)"), KorGuiUtils::fileDialogOptions());
	if (name.isEmpty())
		return;
	QString error;
	// Reading into separate lists leaves the present guides untouched if the file cannot be read.
	// On success the loaded guides replace the old ones and are not added to them.
	std::vector<double> h;
	std::vector<double> v;
	if (!KorInput2DHelperLineFile::read(name, h, v, error)) {
		QMessageBox box(QMessageBox::Warning, tr("Load Helper Lines"), error, QMessageBox::Ok, this);
		Panelo::Dialogs::exec(box);
		return;
	}
	m_hGuides = h;
	m_vGuides = v;
	// The old selection refers to a list that no longer exists.
	clearGuideSelection();
	m_actionAddOffsetGuide->setEnabled(false);
	updateScene();
}


// ---- zoom ----

void KorInput2DConstructionDialog::zoomAroundCentre(double newScale) {
	const CanvasLayout l = currentLayout();
	const double hw = std::max(l.limitX - l.originX, 1.0) * 0.5;
	const double hh = std::max(l.limitY - l.originY, 1.0) * 0.5;
	const double oldScale = std::max(m_scale, MIN_SCALE);
	// Half the visible width minus the same half at the new scale is the shift that keeps the
	// centre in place. With 300 pixels and a change from 100 to 120 this is 3 - 2.5 = 0.5 m.
	m_viewOffsetX += hw / oldScale - hw / newScale;
	m_viewOffsetY += hh / oldScale - hh / newScale;
	m_scale = newScale;
	updateScene();
}


void KorInput2DConstructionDialog::onZoomIn() {
	m_view->resetTransform();
	zoomAroundCentre(clampScale(m_scale * 1.2));
}


void KorInput2DConstructionDialog::onZoomOut() {
	m_view->resetTransform();
	// Only the lower bound is needed here, as the division can only make the scale smaller.
	zoomAroundCentre(std::max(MIN_SCALE, m_scale / 1.2));
}


// Shows the whole canvas when it is empty, otherwise the area around all rectangles, wherever they
// lie relative to the canvas size.
void KorInput2DConstructionDialog::onShowAll() {
	m_view->resetTransform();
	if (m_rects.empty()) {
		m_viewOffsetX = 0;
		m_viewOffsetY = 0;
		fitScale(std::max(canvasWidth(), MIN_SCALE), std::max(canvasHeight(), MIN_SCALE));
	}
	else {
		double x0 = m_rects.front().x, y0 = m_rects.front().y;
		double x1 = x0 + m_rects.front().width, y1 = y0 + m_rects.front().height;
		for (const MaterialRect & r : m_rects) {
			x0 = std::min(x0, r.x);
			y0 = std::min(y0, r.y);
			x1 = std::max(x1, r.x + r.width);
			y1 = std::max(y1, r.y + r.height);
		}
		// The margin is 2.5 % on each side, so rectangles from 0 to 4 m are shown with 0.1 m
		// around them, 4.2 m in all. The lower bound keeps a margin even for an area without
		// width.
		const double mx = std::max((x1 - x0) * 0.025, MIN_SCALE);
		const double my = std::max((y1 - y0) * 0.025, MIN_SCALE);
		m_viewOffsetX = x0 - mx;
		m_viewOffsetY = y0 - my;
		fitScale(x1 - x0 + 2 * mx, y1 - y0 + 2 * my);
	}
	updateScene();
}


void KorInput2DConstructionDialog::onRectZoomToggled(bool on) {
	// Also reached from code that unchecks the action, so the mode, the cursor and the rubber band
	// are always changed together.
	m_rectZoomMode = on;
	m_view->viewport()->setCursor(on ? Qt::CrossCursor : Qt::ArrowCursor);
	if (!on)
		m_rubberBand->hide();
}


void KorInput2DConstructionDialog::onSplitterMoved() {
	updateScene();
}


// ---- sub-dialogs ----

void KorInput2DConstructionDialog::onDeleteGuides() {
	showGuidesDialog(0, 0);
}


void KorInput2DConstructionDialog::showGuidesDialog(int orientation, double position) {
	KorInput2DConstructionGuidesDialog dialog(this);
	dialog.setGuides(m_hGuides, m_vGuides, canvasHeight(), canvasWidth(), orientation, position);
	Panelo::Dialogs::exec(dialog);
	// The lists are taken over however the dialog was closed. The selection comes from it too, and
	// its index is searched again because the lists may have changed.
	m_hGuides = dialog.horizontalGuides();
	m_vGuides = dialog.verticalGuides();
	m_selectedGuideOrientation = dialog.selectedOrientation();
	m_selectedGuidePos = dialog.selectedPosition();
	m_selectedGuideIndex = -1;
	if (m_selectedGuideOrientation != 0) {
		const std::vector<double> & guides = m_selectedGuideOrientation == 1 ? m_hGuides : m_vGuides;
		const auto it = std::find(guides.begin(), guides.end(), m_selectedGuidePos);
		if (it != guides.end())
			m_selectedGuideIndex = static_cast<int>(it - guides.begin());
	}
	m_actionAddOffsetGuide->setEnabled(m_selectedGuideOrientation != 0);
	updateScene();
}


void KorInput2DConstructionDialog::onMaterialRectanglesTriggered() {
	showMaterialsDialog(-1);
}


void KorInput2DConstructionDialog::showMaterialsDialog(int row) {
	// The dialog below changes the rectangles while it is open, so this copy is the only record of
	// the state before. All changes made in one session become a single undo step.
	const std::vector<MaterialRect> before = m_rects;
	std::vector<KorInput2DConstructionMaterialsDialog::RectangleRow> rows;
	for (const MaterialRect & r : m_rects) {
		KorInput2DConstructionMaterialsDialog::RectangleRow rr;
		rr.material = r.material;
		rr.width = r.width;
		rr.height = r.height;
		rr.x = r.x;
		rr.y = r.y;
		rows.push_back(rr);
	}
	KorInput2DConstructionMaterialsDialog dialog(this);
	// Rows and rectangles have the same order, so a row number can be used as a rectangle index. A
	// row of -1 stands for no particular rectangle.
	dialog.setRectangles(rows, row);
	// The capture by reference is possible because the connection ends with the dialog, which is
	// the sender.
	connect(&dialog, &KorInput2DConstructionMaterialsDialog::rowsChanged, this, [this, &dialog]() {
		setRectanglesFromRows(dialog.rectangles());
	});
	connect(&dialog, &KorInput2DConstructionMaterialsDialog::selectedRowChanged,
		this, &KorInput2DConstructionDialog::onMaterialDialogSelectedRowChanged);
	Panelo::Dialogs::exec(dialog);
	setRectanglesFromRows(dialog.rectangles());
	if (!m_applyingUndo)
		pushRectanglesUndo(tr("Modify rectangles"), before, m_rects);
}


void KorInput2DConstructionDialog::onMaterialDialogSelectedRowChanged(int row) {
	// Rows outside the list are ignored, so the selection never points at a rectangle that does
	// not exist.
	if (row < 0 || row >= static_cast<int>(m_rects.size()))
		return;
	m_selectedRect = row;
	m_activeHandle = H_Inside;
	m_selectedGuideOrientation = 0;
	m_actionAddOffsetGuide->setEnabled(false);
	updateScene();
}


void KorInput2DConstructionDialog::setRectanglesFromRows(
	const std::vector<KorInput2DConstructionMaterialsDialog::RectangleRow> & rows)
{
	// The list is rebuilt from the rows, with no undo step of its own; showMaterialsDialog() makes
	// one at the end.
	m_rects.clear();
	for (const KorInput2DConstructionMaterialsDialog::RectangleRow & row : rows) {
		MaterialRect r;
		r.material = row.material;
		r.x = row.x;
		r.y = row.y;
		r.width = row.width;
		r.height = row.height;
		m_rects.push_back(r);
	}
	if (!selectedRectValid())
		clearRectSelection();
	m_autoGridDirty = true;
	updateScene();
}


void KorInput2DConstructionDialog::onSettings() {
	KorInput2DConstructionSettingsDialog dialog(canvasWidth(), canvasHeight(), m_snapDistance, m_mergeTolerance, this);
	if (Panelo::Dialogs::exec(dialog) != QDialog::Accepted || !dialog.inputValid())
		return;
	m_snapDistance = dialog.snapDistance();
	const double tolerance = KorInput2DAutoGrid::sanitizedTolerance(dialog.mergeTolerance());
	// Only a different tolerance changes the grid lines, as they do not depend on the snap
	// distance or the canvas size.
	if (std::fabs(tolerance - m_mergeTolerance) > 1e-12)
		m_autoGridDirty = true;
	m_mergeTolerance = tolerance;
	const double oldWidth = canvasWidth();
	const double oldHeight = canvasHeight();
	m_canvasWidth->setValue(dialog.areaWidth());
	m_canvasHeight->setValue(dialog.areaHeight());
	// The comparison uses the values the boxes have accepted. Going from 5 to 5.001 m is rounded
	// back to 5.00 and does not change the zoom.
	if (std::fabs(canvasWidth() - oldWidth) > 1e-12 || std::fabs(canvasHeight() - oldHeight) > 1e-12)
		fitScale(canvasWidth(), canvasHeight());
	updateScene();
}


// ---- auto grid and result ----

void KorInput2DConstructionDialog::onToggleAutoGrid(bool on) {
	m_autoGridOn = on;
	if (on)
		m_autoGridDirty = true;
	updateScene();
}


// Collects both edges of each rectangle per direction, merges near ones and takes the distances
// between neighbouring lines as widths. A gap between rectangles becomes a column or row of its
// own. The widths start at the smallest edge, so the result no longer contains where the
// construction lay on the canvas.
void KorInput2DConstructionDialog::updateAutoGridData() {
	m_xLines.clear();
	m_yLines.clear();
	m_columnWidths.clear();
	m_rowHeights.clear();
	for (const MaterialRect & r : m_rects) {
		// Rectangles without a usable size or position add no lines. An infinite edge would spoil
		// the sums in the merging.
		if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height)
			|| !(r.width > 1e-12) || !(r.height > 1e-12))
			continue;
		m_xLines.push_back(r.x);
		m_xLines.push_back(r.x + r.width);
		m_yLines.push_back(r.y);
		m_yLines.push_back(r.y + r.height);
	}
	if (m_xLines.empty() || m_yLines.empty()) {
		m_xLines.clear();
		m_yLines.clear();
	}
	else {
		const double tolerance = KorInput2DAutoGrid::sanitizedTolerance(m_mergeTolerance);
		KorInput2DAutoGrid::mergeLines(m_xLines, tolerance);
		KorInput2DAutoGrid::mergeLines(m_yLines, tolerance);
		for (std::size_t i = 1; i < m_xLines.size(); ++i)
			if (m_xLines[i] - m_xLines[i - 1] > 1e-12)
				m_columnWidths.push_back(m_xLines[i] - m_xLines[i - 1]);
		for (std::size_t i = 1; i < m_yLines.size(); ++i)
			if (m_yLines[i] - m_yLines[i - 1] > 1e-12)
				m_rowHeights.push_back(m_yLines[i] - m_yLines[i - 1]);
		ZEK::postFormattedMessage(ZEK::MessageFormatter("AutoGrid: %1 x-lines [%2], %3 y-lines [%4]")
			.arg(static_cast<int>(m_xLines.size())).arg(KorInput2DAutoGrid::joinValues(m_xLines))
			.arg(static_cast<int>(m_yLines.size())).arg(KorInput2DAutoGrid::joinValues(m_yLines)),
			ZEK::MessageType::Warning, "[KorInput2DConstructionDialog::updateAutoGridData]", -1);
	}
	m_autoGridDirty = false;
}


// Translates each rectangle into a range of cells. The lines must be up to date, so
// updateAutoGridData() has to run before.
void KorInput2DConstructionDialog::updateAssignments() {
	m_assignments.clear();
	if (m_rects.empty() || m_xLines.size() < 2 || m_yLines.size() < 2)
		return;
	// This must be the tolerance used for merging. A cluster is no wider than the tolerance, so
	// its mean is never further than that from an original edge and the lookup finds it.
	const double tolerance = KorInput2DAutoGrid::sanitizedTolerance(m_mergeTolerance);
	for (const MaterialRect & r : m_rects) {
		const int c = KorInput2DAutoGrid::lineIndex(m_xLines, r.x, tolerance);
		const int d = KorInput2DAutoGrid::lineIndex(m_xLines, r.x + r.width, tolerance);
		const int f = KorInput2DAutoGrid::lineIndex(m_yLines, r.y, tolerance);
		const int g = KorInput2DAutoGrid::lineIndex(m_yLines, r.y + r.height, tolerance);
		// A rectangle is left out if an edge has no line, or if two opposite edges were merged
		// into the same one and no cell remains between them.
		if (c < 0 || d < 0 || f < 0 || g < 0 || c >= d || f >= g)
			continue;
		KORVINA::Assignment a;
		a.m_type = KORVINA::Assignment::AT_Material;
		a.m_location = KORVINA::Assignment::AL_Element;
		a.m_reference = r.material.toStdString();
		a.m_range.set(c, f, 0, d - 1, g - 1, 0);
		m_assignments.push_back(a);
	}
}


void KorInput2DConstructionDialog::onAcceptDialog() {
	// An empty canvas is a valid result, and earlier grid data must not remain in it.
	if (m_rects.empty()) {
		m_xLines.clear();
		m_yLines.clear();
		m_columnWidths.clear();
		m_rowHeights.clear();
		m_assignments.clear();
		m_autoGridDirty = false;
	}
	else {
		// Recomputed even if the data is not marked as changed. The assignments need the fresh
		// lines, so the order of the two calls is fixed.
		updateAutoGridData();
		updateAssignments();
		// rectangles whose edges make no grid (sizes overflowing to infinity) are no construction
		auto usable = [](const std::vector<double> & steps) {
			return !steps.empty() && std::all_of(steps.begin(), steps.end(),
				[](double w) { return std::isfinite(w) && w > 0; });
		};
		if (!usable(m_columnWidths) || !usable(m_rowHeights)) {
			Panelo::Dialogs::critical(this, tr("Invalid construction"),
				tr("The rectangles do not make a valid grid. Correct their sizes and positions."));
			return;
		}
		// the smallest cell of the solver: edges closer than 1 um make no cell
		for (const std::vector<double> * steps : { &m_columnWidths, &m_rowHeights }) {
			for (double w : *steps) {
				// With a merge tolerance of 1e-7, edges at 1 and 1.0000005 m stay apart and make a
				// cell of 5e-7 m, which is refused here. Returning without accept() keeps the
				// dialog open for a correction.
				const QString problem = KorGridRules::widthProblem(w);
				if (!problem.isEmpty()) {
					Panelo::Dialogs::critical(this, tr("Invalid construction"),
						tr("The rectangles make a cell of %1 m, which is %2\nMove their edges apart or onto each "
						"other, or raise the merge tolerance.").arg(w, 0, 'g', 6).arg(problem));
					return;
				}
			}
		}
	}
	accept();
}


std::vector<KORVINA::Assignment> KorInput2DConstructionDialog::assignments() const {
	// The stored list has one entry per rectangle, and the merging is done on each call, so the
	// member itself stays unmerged.
	return KORVINA::Assignments::mergedMaterialAssignments(m_assignments);
}


void KorInput2DConstructionDialog::setMaterials(const std::vector<KORVINA::MaterialReference> & materials) {
	// Replaces the list and its colours. The canvas is not redrawn here, so rectangles already
	// drawn take the new colours at the next updateScene().
	m_materialList->clear();
	m_materialColors.clear();
	if (materials.empty()) {
		for (int i = 1; i <= 5; ++i)
			m_materialList->addItem(tr("Material %1").arg(i));
	}
	else {
		for (const KORVINA::MaterialReference & m : materials) {
			const QString name = QString::fromStdString(m.m_displayName);
			// Skipped here because the entry is added at the end in any case, and it would
			// otherwise stand in the list twice.
			if (name == VOID_MATERIAL)
				continue;
			m_materialList->addItem(name);
			m_materialColors[name] = QColor::fromRgba(m.m_color.toARGB());
		}
	}
	m_materialList->addItem(VOID_MATERIAL);
	m_materialColors[VOID_MATERIAL] = Qt::white;
	updateMaterialIcons();
}


// Turns an existing grid back into rectangles, the reverse of updateAutoGridData() and
// updateAssignments(). Assignments other than materials on elements make no rectangle, and the
// lower left corner of the grid is placed at 0.
void KorInput2DConstructionDialog::setConstructionGrid(const std::vector<double> & columnWidths,
	const std::vector<double> & rowHeights, const std::vector<KORVINA::Assignment> & assignments)
{
	m_columnWidths = columnWidths;
	m_rowHeights = rowHeights;
	m_assignments = assignments;
	// The lines are running sums with a leading 0, one more than there are cells. Widths of 1 and
	// 2 give 0, 1 and 3, so a range of only column 1 starts at 1 and is 2 m wide.
	std::vector<double> xs(1, 0.0);
	for (double w : columnWidths)
		xs.push_back(xs.back() + w);
	std::vector<double> ys(1, 0.0);
	for (double h : rowHeights)
		ys.push_back(ys.back() + h);
	m_rects.clear();
	clearRectSelection();
	for (const KORVINA::Assignment & a : assignments) {
		if (a.m_type != KORVINA::Assignment::AT_Material || a.m_location != KORVINA::Assignment::AL_Element)
			continue;
		const KORVINA::Range & rg = a.m_range;
		// the unsigned sums wrap for a range without indices: compare without adding
		if (rg.m_left > rg.m_right || rg.m_bottom > rg.m_top || rg.m_right >= xs.size() - 1 || rg.m_top >= ys.size() - 1)
			continue;
		MaterialRect r;
		r.material = QString::fromStdString(a.m_reference);
		r.x = xs[rg.m_left];
		r.y = ys[rg.m_bottom];
		r.width = xs[rg.m_right + 1] - r.x;
		r.height = ys[rg.m_top + 1] - r.y;
		if (r.width > 0 && r.height > 0)
			m_rects.push_back(r);
	}
	// The canvas takes the size of the grid within the limits of its boxes. Without widths or
	// heights the present value stays.
	if (!columnWidths.empty())
		m_canvasWidth->setValue(std::min(1000.0, std::max(0.1, xs.back())));
	if (!rowHeights.empty())
		m_canvasHeight->setValue(std::min(1000.0, std::max(0.1, ys.back())));
	m_autoGridDirty = true;
	m_viewOffsetX = 0;
	m_viewOffsetY = 0;
	fitScale(canvasWidth(), canvasHeight());
	updateScene();
}


QImage KorInput2DConstructionDialog::renderImage() const {
	if (m_view == nullptr || m_view->viewport() == nullptr || m_scene == nullptr || m_canvasWidth == nullptr
		|| m_canvasHeight == nullptr || !m_view->viewport()->size().isValid())
		return QImage();
	const CanvasLayout l = currentLayout();
	QRectF source;
	// The picture shows the area of all rectangles at the present zoom, including those outside
	// the visible part, since updateScene() creates items for them too. An empty canvas gives the
	// visible drawing area.
	if (m_rects.empty())
		source = QRectF(l.originX, l.originY, std::max(l.limitX - l.originX, 1.0), std::max(l.limitY - l.originY, 1.0));
	else
		for (const MaterialRect & r : m_rects)
			source = source.isNull() ? sceneRect(l, r) : source.united(sceneRect(l, r));
	source.adjust(-8, -8, 8, 8);
	if (source.isEmpty())
		source = m_scene->sceneRect();
	QImage image(m_view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
	image.fill(Qt::white);
	QPainter p(&image);
	p.setRenderHint(QPainter::Antialiasing);
	// The aspect ratio is kept, so parts of the image can stay white when its shape differs from
	// that of the area.
	m_scene->render(&p, QRectF(image.rect()), source, Qt::KeepAspectRatio);
	p.end();
	return image;
}
