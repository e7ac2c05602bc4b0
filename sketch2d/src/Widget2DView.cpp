/*
 * Sketch widget that joins tool bar, side panel and graphics view, and owns the scene shown with
 * the data collection behind it. setData() builds both anew; most other methods pass a value to
 * the scene and do nothing while there is none. Input from tool bar and side panel reaches the
 * scene by signals. Exports are produced in memory first and replace the target file only after
 * encoding has succeeded.
 */
#include <PLANO/Widget2DView.h>

#include <algorithm>
#include <exception>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollBar>
#include <QSpinBox>
#include <QSvgGenerator>
#include <QTextStream>

#include <Panelo/ComboBoxFontSize.h>
#include <Panelo/FileReplacement.h>

#include <PLANO/AssignmentStyleDialog.h>
#include <PLANO/DataCollection2D.h>
#include <PLANO/GraphicsScene2D.h>
#include <PLANO/GraphicsView2D.h>
#include <PLANO/MeasurementChainFile.h>
#include <PLANO/SidePanel.h>
#include <PLANO/SketchDialogs.h>
#include <PLANO/ToolBar.h>

// resources of a static library must be registered explicitly
static void initPlanoResources() {
	// The macro declares an external function, so it has to be used outside of any namespace; that
	// is why this helper stands before PLANO.
	Q_INIT_RESOURCE(plano);
}

namespace PLANO {

namespace {

/*! Distinct reference names of the assignments, sorted case-sensitively. */
QStringList referenceNames(const std::vector<KORVINA::Assignment> & assignments) {
	// References "B", "A", "B" give "A", "B".
	QStringList names;
	for (const KORVINA::Assignment & a : assignments) {
		const QString name = QString::fromStdString(a.m_reference);
		if (!names.contains(name))
			names << name;
	}
	names.sort(Qt::CaseSensitive);
	return names;
}

QAction * makeAction(const QString & text, const QString & icon, QObject * parent) {
	QAction * action = icon.isEmpty() ? new QAction(text, parent) : new QAction(QIcon(icon), text, parent);
	return action;
}

/*! Label font size for vector exports: four times the screen size, at least 1. */
int exportFontSize(int fontSize) {
	// Size 10 becomes 40; a size of 0 is raised to 1.
	return std::max(1, 4 * fontSize);
}

/*! Encodes the image in memory and replaces the file only once all of it is written. */
bool savePng(const QPixmap & pixmap, const QString & fileName) {
	QBuffer buffer;
	buffer.open(QIODevice::WriteOnly);
	// The && skips the file when encoding fails. replaceFile() returns an error text, and an empty
	// one means success.
	return pixmap.save(&buffer, "PNG") && Panelo::replaceFile(fileName, buffer.data()).isEmpty();
}

} // namespace


Widget2DView::Widget2DView(QWidget * parent) :
	QWidget(parent)
{
	// Has to precede the creation of the actions, whose icons are read from the resources.
	initPlanoResources();
	setObjectName("PLANO__Widget2DView");
	setWindowTitle("Form");
	resize(1195, 709);

	m_gridLayout = new QGridLayout(this);
	m_toolBar = new ToolBar(this);
	m_toolBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
	m_toolBar->setMinimumSize(0, 32);
	m_gridLayout->addWidget(m_toolBar, 0, 0);
	m_sidePanel = new SidePanel(this);
	m_sidePanel->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
	// never narrower than its contents: group titles and chain buttons are shown whole
	m_sidePanel->setMinimumWidth(std::max(100, m_sidePanel->sizeHint().width()));
	// The panel spans both rows of the right column, next to tool bar and view.
	m_gridLayout->addWidget(m_sidePanel, 0, 1, 2, 1);
	m_view = new GraphicsView2D(this);
	m_gridLayout->addWidget(m_view, 1, 0);

	m_actionExportImage = makeAction("&Export Image", ":/gfx/construction/export_sketch_32x32.png", this);
	m_actionExportImage->setShortcut(QKeySequence::Save);
	m_actionCopy = makeAction("&Copy to Clipboard", ":/gfx/actions/24x24/editcopy.png", this);
	m_actionCopy->setShortcut(QKeySequence::Copy);
	m_actionHorizontalChain = makeAction("New Horizontal Measurement Chain",
										 ":/icons/straighten_FILL0_wght400_GRAD0_opsz48.svg", this);
	m_actionVerticalChain = makeAction("New Vertical Measurement Chain",
									   ":/icons/straighten_rotated_FILL0_wght400_GRAD0_opsz48.svg", this);
	m_actionFullscreen = makeAction("Fullscreen", ":/icons/fullscreen_FILL0_wght400_GRAD0_opsz48.svg", this);
	m_actionZoomIn = makeAction("Zoom In", ":/icons/zoom_in_FILL0_wght400_GRAD0_opsz48.svg", this);
	m_actionZoomOut = makeAction("Zoom Out", ":/icons/zoom_out_FILL0_wght400_GRAD0_opsz48.svg", this);
	m_actionRectZoom = makeAction("Rect Zoom", ":/icons/crop_free_FILL0_wght400_GRAD0_opsz48.svg", this);
	m_actionRectZoom->setCheckable(true);
	m_actionRectZoom->setChecked(false);
	m_actionToggleGrid = makeAction("Toggle Grid", ":/icons/grid_on_FILL0_wght400_GRAD0_opsz48.svg", this);
	m_actionToggleGrid->setCheckable(true);
	// The state is set here without effect on a sketch; the action is connected to a scene in
	// setData().
	m_actionToggleGrid->setChecked(true);
	m_actionAreaStyles = makeAction("Area Styles", QString(), this);

	m_fontSizeBox = new Panelo::ComboBoxFontSize(m_toolBar);
	m_unitBox = new QComboBox(m_toolBar);
	m_unitBox->addItems(QStringList() << "m" << "cm" << "mm");
	m_unitBox->setCurrentIndex(0);
	// The spin boxes limit line width to 1 to 7 and distance to 10 to 100, which also applies to
	// values set from setProperties().
	m_lineWidthBox = new QSpinBox(m_toolBar);
	m_lineWidthBox->setRange(1, 7);
	m_lineWidthBox->setValue(1);
	m_spaceBox = new QSpinBox(m_toolBar);
	m_spaceBox->setRange(10, 100);
	m_spaceBox->setValue(10);

	m_toolBar->addAction(m_actionExportImage);
	m_toolBar->addAction(m_actionCopy);
	m_toolBar->addSeparator();
	m_toolBar->addAction(m_actionHorizontalChain);
	m_toolBar->addAction(m_actionVerticalChain);
	m_toolBar->addSeparator();
	m_toolBar->addAction(m_actionFullscreen);
	m_toolBar->addAction(m_actionZoomIn);
	m_toolBar->addAction(m_actionZoomOut);
	m_toolBar->addAction(m_actionRectZoom);
	m_toolBar->addSeparator();
	m_toolBar->addAction(m_actionToggleGrid);
	m_toolBar->addAction(m_actionAreaStyles);
	m_toolBar->addWidget(new QLabel(tr("Font"), m_toolBar), 40);
	m_toolBar->addWidget(m_fontSizeBox, 80);
	m_toolBar->addWidget(new QLabel(tr("Unit"), m_toolBar), 35);
	m_toolBar->addWidget(m_unitBox, 70);
	m_toolBar->addWidget(new QLabel(tr("Line"), m_toolBar), 35);
	m_toolBar->addWidget(m_lineWidthBox, 55);
	m_toolBar->addWidget(new QLabel(tr("Distance"), m_toolBar), 60);
	m_toolBar->addWidget(m_spaceBox, 65);

	connect(m_actionExportImage, &QAction::triggered, this, &Widget2DView::exportImage);
	connect(m_actionCopy, &QAction::triggered, this, &Widget2DView::copyToClipboard);
	connect(m_actionHorizontalChain, &QAction::triggered, this, &Widget2DView::onNewMeasurementChainHorizontal);
	connect(m_actionVerticalChain, &QAction::triggered, this, &Widget2DView::onNewMeasurementChainVertical);
	connect(m_actionFullscreen, &QAction::triggered, this, &Widget2DView::onFullScreen);
	connect(m_actionZoomIn, &QAction::triggered, this, &Widget2DView::onZoomIn);
	connect(m_actionZoomOut, &QAction::triggered, this, &Widget2DView::onZoomOut);
	connect(m_actionRectZoom, &QAction::toggled, this, &Widget2DView::setRectZoomEnabled);
	connect(m_actionAreaStyles, &QAction::triggered, this, &Widget2DView::editAreaStyles);
	// The size is read from the box itself, as the signal delivers only the index of the entry.
	connect(m_fontSizeBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int) {
		if (m_scene != nullptr)
			m_scene->setFontSize(m_fontSizeBox->fontSize());
	});
	// The unit is taken from the entry's text, so the order of the entries can change without
	// touching this code.
	connect(m_unitBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
		setUnit(m_unitBox->itemText(index));
	});
	connect(m_lineWidthBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &Widget2DView::setLineWidth);
	connect(m_spaceBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &Widget2DView::setSpace);

	connect(m_sidePanel, &SidePanel::exportButtonPressed, this, &Widget2DView::onExportMeasurementChains);
	connect(m_sidePanel, &SidePanel::importButtonPressed, this, &Widget2DView::onImportMeasurementChains);
}


// The scene must go here: m_collection is a member and is destroyed after this body, while the
// scene still refers to it.
Widget2DView::~Widget2DView() {
	releaseScene();
}


void Widget2DView::releaseScene() {
	if (m_scene == nullptr)
		return;
	// Detaches the view first so that it does not hold a scene that is being deleted.
	m_view->setScene(nullptr);
	delete m_scene;
	m_scene = nullptr;
}


// Replaces the sketch by a new collection and scene. Properties, chains and area styles are not
// carried over here, so the caller has to set them again afterwards.
void Widget2DView::setData(const ConstructionViewSetup2D & setup) {
	// Copied first, because the collection is built from the member and not from the caller's
	// object.
	m_setup = setup;
	std::unique_ptr<DataCollection2D> collection(new DataCollection2D(m_setup, true));
	GraphicsScene2D * scene = new GraphicsScene2D(m_view->viewport(), collection.get(), true, this);
	// The view changes to the new scene before the old one is deleted.
	m_view->setScene(scene);
	// the old scene goes first, then the collection it refers to
	if (m_scene != nullptr)
		delete m_scene;
	m_scene = scene;
	// Moving the pointer leaves the collection at its address, so the reference held by the new
	// scene stays valid. The assignment also deletes the old collection, which no scene uses any
	// more.
	m_collection = std::move(collection);

	m_view->fitToMaximalSize();

	// Each connection made here has the scene as sender, receiver or context. Deleting a scene
	// therefore ends its connections, and repeated calls of setData() do not pile them up.
	connect(m_scene, &QGraphicsScene::selectionChanged, this, &Widget2DView::onSceneSelectionChanged);
	connect(m_sidePanel, &SidePanel::fontSizeChanged, m_scene, &GraphicsScene2D::setFontSize);
	connect(m_sidePanel, &SidePanel::unitChanged, m_scene, &GraphicsScene2D::setUnit);
	connect(m_sidePanel, &SidePanel::measurementChainWidthChanged, m_scene, &GraphicsScene2D::setLineWidth);
	connect(m_actionToggleGrid, &QAction::toggled, m_scene, &GraphicsScene2D::setGridVisible);
	// The lambdas capture this scene directly instead of the member, which may point to another
	// scene later.
	GraphicsScene2D * s = m_scene;
	// An empty rectangle makes Qt redraw the whole scene, so everything is painted afresh after
	// scrolling.
	connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, m_scene, [s](int) { s->update(QRectF()); });
	connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, m_scene, [s](int) { s->update(QRectF()); });
}


// Applies the properties to the scene and brings the controls into line. Needs a scene: before
// setData() the call has no effect.
void Widget2DView::setProperties(const SketchViewProperties & view, const MeasurementChainProperties & chains) {
	if (m_scene == nullptr)
		return;
	m_scene->setViewSettings(view);
	m_scene->setFontSize(chains.m_fontSize);
	m_scene->setLineWidth(chains.m_lineWidth);
	m_scene->setUnit(chains.m_unit);
	m_scene->setSpace(chains.m_space);

	// The controls follow the scene. One whose value changes fires its own signal and so hands the
	// value to the scene a second time.
	m_actionToggleGrid->setChecked(view.m_gridVisible);
	m_fontSizeBox->setFontSize(chains.m_fontSize);
	m_lineWidthBox->setValue(chains.m_lineWidth);
	m_spaceBox->setValue(chains.m_space);
	// A unit missing from the box leaves the selection as it is, although the scene has already
	// received the unit.
	for (int i = 0; i < m_unitBox->count(); ++i) {
		if (m_unitBox->itemText(i) == chains.m_unit) {
			m_unitBox->setCurrentIndex(i);
			break;
		}
	}
}


// Without a scene it reports a white background, a light grey grid colour and a hidden grid. The
// object visibilities are not filled in; the dialog adds them from its panel.
SketchViewProperties Widget2DView::viewProperties() const {
	SketchViewProperties p;
	if (m_scene == nullptr) {
		p.m_backgroundColor = QColor(Qt::white);
		p.m_gridColor = QColor(Qt::lightGray);
		p.m_gridVisible = false;
		return p;
	}
	p.m_backgroundColor = m_scene->backgroundColor();
	p.m_gridColor = m_scene->gridColor();
	p.m_gridVisible = m_scene->gridVisible();
	return p;
}


MeasurementChainProperties Widget2DView::measurementChainProperties() const {
	if (m_scene == nullptr)
		return MeasurementChainProperties();
	return m_scene->measurementChainProperties();
}


std::vector<MeasurementChainInfo> Widget2DView::measurementChains() const {
	if (m_scene == nullptr)
		return std::vector<MeasurementChainInfo>();
	return m_scene->measurementChains();
}


void Widget2DView::setMeasurementChains(const std::vector<MeasurementChainInfo> & chains) {
	if (m_scene == nullptr)
		return;
	m_scene->setMeasurementChains(chains);
	// The chain data must be in the scene before its graphics items are created.
	m_scene->createMeasurementChainItems();
}


// The styles are kept here even without a scene, since editAreaStyles() starts from these copies.
void Widget2DView::setAreaStyles(const std::map<QString, AreaStyle> & outputStyles,
								 const std::map<QString, AreaStyle> & sourceStyles,
								 const std::map<QString, AreaStyle> & initialStyles)
{
	m_outputStyles = outputStyles;
	m_sourceStyles = sourceStyles;
	m_initialStyles = initialStyles;
	if (m_scene != nullptr)
		m_scene->setAreaStyles(m_outputStyles, m_sourceStyles, m_initialStyles);
}


void Widget2DView::setPanelsVisible(bool sidePanelVisible, bool toolBarVisible) {
	m_sidePanel->setVisible(sidePanelVisible);
	m_toolBar->setVisible(toolBarVisible);
}


// Reads the whole file before touching the scene, so an unreadable file leaves the present chains
// unchanged. Cancelling the dialog ends the import without a message.
void Widget2DView::onImportMeasurementChains() {
	const QString fileName = SketchDialogs::getOpenFileName(this, tr("Open File"), QString(), tr("XML Files (*.xml)"));
	if (fileName.isEmpty())
		return;
	std::vector<MeasurementChainInfo> chains;
	try {
		chains = readMeasurementChainFile(fileName);
	}
	catch (std::exception & ex) {
		SketchDialogs::message(nullptr, tr("File corrupt. Error:\n") + QString::fromUtf8(ex.what()));
		return;
	}
	if (m_scene != nullptr)
		m_scene->importMeasurementChains(chains);
}


void Widget2DView::onExportMeasurementChains() {
	QString fileName = SketchDialogs::getSaveFileName(nullptr, tr("Save File"), ".", tr("XML Files (*.xml)"));
	if (fileName.isEmpty())
		return;
	// "chains" becomes "chains.xml", whereas "chains.v2" already has a suffix and is kept.
	if (QFileInfo(fileName).suffix().isEmpty())
		fileName += ".xml";
	// Success is reported through the side panel's signal; writeTextFile() shows the message for a
	// failure itself.
	if (writeTextFile(writeMeasurementChainFile(measurementChains()), fileName))
		emit m_sidePanel->statusMessageChanged(tr("Xml exported!"));
}


void Widget2DView::saveAsPng() {
	const QString fileName = SketchDialogs::getSaveFileName(nullptr, tr("Save Image"), QString(), tr("PNG (*.png)"));
	if (fileName.isEmpty())
		return;
	// Takes a picture of the view as it is on screen, at its current size and zoom. The data is
	// encoded as PNG whatever suffix the name has.
	if (!savePng(m_view->grab(), fileName))
		SketchDialogs::warning(this, tr("Export failed"), tr("The sketch could not be exported to '%1'.").arg(fileName));
}


// The result can be dropped, as writeTextFile() has already informed the user about a failure.
void Widget2DView::writeStringToFile(QString content, QString filename) {
	writeTextFile(content, filename);
}


// Writes the text as UTF-8 and returns whether that worked, so callers can report success on their
// own.
bool Widget2DView::writeTextFile(const QString & content, const QString & filename) {
	// written to a temporary file beside the target and renamed over it: a failure keeps the old file
	const bool ok = Panelo::replaceFile(filename, content.toUtf8()).isEmpty();
	if (!ok)
		SketchDialogs::message(nullptr, tr("File can't be saved!"));
	return ok;
}


void Widget2DView::onSceneSelectionChanged() {
	if (m_scene != nullptr)
		m_sidePanel->setSelectedItems(m_scene->selectedItems());
}


// The scene is asked with 1 for a horizontal chain and with 2 for a vertical one.
void Widget2DView::onNewMeasurementChainHorizontal() {
	if (m_scene != nullptr)
		m_scene->newMeasurementChain(1);
}


void Widget2DView::onNewMeasurementChainVertical() {
	if (m_scene != nullptr)
		m_scene->newMeasurementChain(2);
}


// Fits the sketch into the view with the same call that setData() uses; the window itself keeps
// its size.
void Widget2DView::onFullScreen() {
	m_view->fitToMaximalSize();
}


void Widget2DView::onZoomIn() {
	m_view->zoomIn();
}


void Widget2DView::onZoomOut() {
	m_view->zoomOut();
}


void Widget2DView::setRectZoomEnabled(bool enabled) {
	m_view->setRectZoomEnabled(enabled);
}


bool Widget2DView::rectZoomEnabled() {
	return m_view->rectZoomEnabled();
}


void Widget2DView::onToggleGrid(bool visible) {
	if (m_scene != nullptr)
		m_scene->setGridVisible(visible);
}


// Copies the visible view as a pixel image; without a scene the clipboard keeps its content.
void Widget2DView::copyToClipboard() {
	if (m_scene == nullptr)
		return;
	QApplication::clipboard()->setPixmap(m_view->grab(), QClipboard::Clipboard);
}


// Like the setters for unit, line width and distance below, this one stores nothing: a value
// passed before setData() is lost.
void Widget2DView::setFontSize(int size) {
	if (m_scene != nullptr)
		m_scene->setFontSize(size);
}


void Widget2DView::setUnit(QString unit) {
	if (m_scene != nullptr)
		m_scene->setUnit(unit);
}


void Widget2DView::setLineWidth(int width) {
	if (m_scene != nullptr)
		m_scene->setLineWidth(width);
}


void Widget2DView::setSpace(int space) {
	if (m_scene != nullptr)
		m_scene->setSpace(space);
}


void Widget2DView::setVisibilities(ObjectVisibilities ov) {
	if (m_scene != nullptr)
		m_scene->setObjectVisibilities(ov);
}


// Asks for a file name and leaves the choice of format to its suffix. The selected filter counts
// only if the name has none.
void Widget2DView::exportImage() {
	QString selectedFilter;
	QString fileName = SketchDialogs::getSaveFileName(this, tr("Export Sketch"), QString(),
		tr("PNG Image (*.png);;SVG Vector Graphic (*.svg);;PDF Document (*.pdf)"), &selectedFilter);
	if (fileName.isEmpty())
		return;
	// "plan" with the SVG filter becomes "plan.svg". A name such as "plan.jpg" is kept, and
	// exportImageToFile() refuses it, which leads to the warning below.
	if (QFileInfo(fileName).suffix().isEmpty()) {
		if (selectedFilter.contains("*.svg"))
			fileName += ".svg";
		else if (selectedFilter.contains("*.pdf"))
			fileName += ".pdf";
		else
			fileName += ".png";
	}
	if (!exportImageToFile(fileName))
		SketchDialogs::warning(this, tr("Export failed"), tr("The sketch could not be exported to '%1'.").arg(fileName));
}


// Chooses the format by suffix, ignoring upper and lower case, and returns false for others. The
// scene test here also covers exportVector(), which uses the scene without a test of its own.
bool Widget2DView::exportImageToFile(const QString & fileName) {
	if (m_scene == nullptr || fileName.trimmed().isEmpty())
		return false;
	const QString suffix = QFileInfo(fileName).suffix().toLower();
	if (suffix == "png")
		return savePng(m_view->grab(), fileName);
	if (suffix == "svg")
		return exportVector(fileName, false);
	if (suffix == "pdf")
		return exportVector(fileName, true);
	return false;
}


// Renders the visible part of the view as PDF or SVG. The chain font is enlarged during painting,
// so every path has to reach the line that restores it; a return in between would leave the
// enlarged font in the sketch.
bool Widget2DView::exportVector(const QString & fileName, bool pdf) {
	const int fontSize = m_scene->measurementChainProperties().m_fontSize;
	m_scene->setFontSize(exportFontSize(fontSize));
	const QRect source = m_view->viewport()->rect();
	// Stays false if the painter cannot start, and the target file is then not touched.
	bool painted = false;
	// rendered into memory; the file is replaced only once all of it is written
	QBuffer buffer;
	buffer.open(QIODevice::WriteOnly);
	if (pdf) {
		// The writer lives in this block, so it is finished and destroyed before the buffer is
		// read at the end.
		QPdfWriter writer(&buffer);
		writer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
		QPainter painter;
		if (painter.begin(&writer)) {
			// Printable area in pixels at the writer's resolution. Only its size is used, as the
			// painter's origin already lies inside the margins.
			const QRect page = writer.pageLayout().paintRectPixels(writer.resolution());
			painter.setRenderHint(QPainter::Antialiasing);
			m_view->render(&painter, QRectF(0, 0, page.width(), page.height()), source, Qt::KeepAspectRatio);
			painted = painter.end();
		}
	}
	else {
		// Keeps the drawing size at 1 or more for a viewport without extent.
		const int w = std::max(1, source.width());
		const int h = std::max(1, source.height());
		QSvgGenerator generator;
		generator.setOutputDevice(&buffer);
		generator.setSize(QSize(w, h));
		// One unit of the SVG corresponds to one pixel of the viewport.
		generator.setViewBox(QRect(0, 0, w, h));
		generator.setTitle("Sketch2D Export");
		generator.setDescription("Exported from Sketch2DDialog");
		QPainter painter;
		if (painter.begin(&generator)) {
			painter.setRenderHint(QPainter::Antialiasing);
			m_view->render(&painter, QRectF(0, 0, w, h), source, Qt::KeepAspectRatio);
			painted = painter.end();
		}
	}
	// Restored before writing, so the sketch has its former font size even if replacing the file
	// fails.
	m_scene->setFontSize(fontSize);
	return painted && Panelo::replaceFile(fileName, buffer.data()).isEmpty();
}


// Lets the user edit the styles of field conditions, initial conditions and outputs, with the
// reference names found in the current setup. The field condition styles of the dialog are the
// source styles of this class.
void Widget2DView::editAreaStyles() {
	AssignmentStyleDialog dialog(this);
	dialog.setFieldConditionStyles(referenceNames(m_setup.m_assignments[KORVINA::Assignment::AT_FieldCondition]),
								   m_setup.m_fieldConditionColors, m_sourceStyles);
	dialog.setInitialConditionStyles(referenceNames(m_setup.m_assignments[KORVINA::Assignment::AT_InitialCondition]),
									 m_setup.m_initialConditionColors, m_initialStyles);
	dialog.setOutputStyles(referenceNames(m_setup.m_assignments[KORVINA::Assignment::AT_Output]),
						   m_setup.m_outputQuantityNames, m_setup.m_outputQuantityUnits, m_setup.m_outputColors,
						   m_outputStyles);
	// Cancelling leaves both the stored styles and the scene as they were.
	if (SketchDialogs::exec(dialog) != QDialog::Accepted)
		return;
	m_sourceStyles = dialog.fieldConditionStyles();
	m_outputStyles = dialog.outputStyles();
	m_initialStyles = dialog.initialConditionStyles();
	if (m_scene != nullptr)
		m_scene->setAreaStyles(m_outputStyles, m_sourceStyles, m_initialStyles);
}

} // namespace PLANO
