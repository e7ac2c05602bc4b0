/*
 * Shows the construction's grid and lets the user change it through toolbar actions, cell size
 * edits and dialogs. The graphics view owns the selection and reports changes of it, which fill
 * the status row and decide which actions are enabled. An edit copies the grid steps and
 * assignments from the project, alters the copies and pushes them as an undo command, so the
 * project itself is not written to directly here. Most grid edits pass through one common check
 * before the push. The project handler's modified signal then brings the controls back in line
 * with the project. Edits need a valid project that is not 3D, except for automatic grid
 * generation, which also accepts 3D.
 */
#include "KorConstructionWidget.h"

#include <algorithm>
#include <limits>
#include <locale>
#include <sstream>

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStringList>
#include <QVBoxLayout>

#include <KORVINA/Assignment.h>
#include <KORVINA/Disc.h>
#include <KORVINA/FieldCond.h>
#include <KORVINA/InitialCond.h>
#include <KORVINA/OutputFile.h>
#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>
#include <Panelo/ValidatingLineEdit.h>
#include <Panelo/ValidatingLineEditUnit.h>
#include <PLANO/ConstructionViewSetup2D.h>
#include <PLANO/Sketch2DDialog.h>
#include <ZEK/Parameter.h>
#include <ZEK/Quantity.h>

#include "KorConstructionGraphicsView.h"
#include "KorConstructionSketchExportDialog1D.h"
#include "KorDimensionInputDialog.h"
#include "KorDiscDialog.h"
#include "KorDockListUtils.h"
#include "KorMaterialTableExport.h"
#include "KorProjectHandler.h"
#include "KorReportSettings.h"
#include "KorSettings.h"
#include "KorToolBar.h"
#include "KorUndoAssignments.h"
#include "KorUndoCellDimension.h"
#include "KorUndoModifyGrid.h"
#include "KorGridLimits.h"
#include "KorGridRules.h"
#include "KorStatusRow.h"

namespace {

// Background that marks a field as display only; the cell size edits switch between it and the
// default palette depending on the selection.
const QColor READ_ONLY_BASE("#d6e9ff");

/*! The report frame whose sketch settings the exported 2D sketch shares. */
const int SKETCH_FRAME_TYPE = 16;

/*! The sketch colour of an initial condition by its kind. */
QColor initialConditionColor(int kind) {
	// The four moisture content, mass and capillary pressure kinds share one blue, while relative
	// humidity has a lighter one. A kind without a case of its own gets white.
	switch (kind) {
		case KORVINA::InitialCond::IT_Temperature:
			return QColor("#e00000");
		case KORVINA::InitialCond::IT_MoistureContent:
		case KORVINA::InitialCond::IT_MoistureMass:
		case KORVINA::InitialCond::IT_MoistureMassByMass:
		case KORVINA::InitialCond::IT_CapillaryPressure:
			return QColor("#0000d5");
		case KORVINA::InitialCond::IT_RelativeHumidity:
			return QColor("#5e8deb");
		case KORVINA::InitialCond::IT_VOCMass:
			return QColor("#442222");
		case KORVINA::InitialCond::IT_SolutionMass:
		case KORVINA::InitialCond::IT_SolutionContent:
		case KORVINA::InitialCond::IT_SaltMass:
			return QColor("#aaaaaa");
		default:
			return QColor(Qt::white);
	}
}

/*! The sketch colour of a field condition by its kind. */
QColor fieldConditionColor(int kind) {
	// Uses the same colours as the initial conditions where the subject matches, for example
	// #e00000 for heat and #0000d5 for liquid water. Kinds not listed become white.
	switch (kind) {
		case KORVINA::FieldCond::FT_EnergySource:
		case KORVINA::FieldCond::FT_HeatExchanger:
		case KORVINA::FieldCond::FT_VolumeAbsorption:
			return QColor("#e00000");
		case KORVINA::FieldCond::FT_WaterSource:
		case KORVINA::FieldCond::FT_WaterConvection:
			return QColor("#0000d5");
		case KORVINA::FieldCond::FT_LongWaveRadiation:
			return QColor("#8c0098");
		case KORVINA::FieldCond::FT_AirChange:
			return QColor("#1ac2f3");
		case KORVINA::FieldCond::FT_ConvectiveSource:
			return QColor("#5e8deb");
		case KORVINA::FieldCond::FT_GroundWaterFlow:
			return QColor("#df8e2d");
		case KORVINA::FieldCond::FT_VOCSource:
			return QColor("#442222");
		case KORVINA::FieldCond::FT_RainSource:
			return QColor("#7fff00");
		default:
			return QColor(Qt::white);
	}
}

// The widget's palette is read-only through its getter, so a copy is changed and set again.
// QPalette::All covers the active, inactive and disabled groups, which keeps the colour when the
// window loses focus.
void setBaseColor(QWidget * w, const QColor & color) {
	QPalette p = w->palette();
	p.setColor(QPalette::All, QPalette::Base, color);
	w->setPalette(p);
}

// The parent takes ownership of the edit. The minimum width of 80 pixels keeps short values
// readable when the status row is narrow.
QLineEdit * readOnlyEdit(QWidget * parent, const char * objectName) {
	QLineEdit * edit = new QLineEdit(parent);
	edit->setObjectName(objectName);
	edit->setReadOnly(true);
	edit->setMinimumWidth(80);
	setBaseColor(edit, READ_ONLY_BASE);
	return edit;
}

QLabel * label(QWidget * parent, const char * objectName, const QString & text) {
	QLabel * l = new QLabel(text, parent);
	l->setObjectName(objectName);
	return l;
}

// Goes through the handler without a check, so a caller must first make sure that the handler
// exists and holds a valid project, in most places by calling editable().
KORVINA::Project & project() {
	return KorProjectHandler::instance()->project();
}

// Adds the steps first to last, both included. A last index past the end is cut off at the
// vector's size, which mirror() relies on, and first greater than last gives 0. With steps 0.1,
// 0.2, 0.3 the range 1 to 2 gives 0.5.
double sum(const std::vector<double> & steps, unsigned int first, unsigned int last) {
	double s = 0;
	for (unsigned int i = first; i <= last && i < steps.size(); ++i)
		s += steps[i];
	return s;
}

/*! The size in the unit: the number (default stream formatting), a blank and the unit name. */
QString sizeText(double valueInM, const ZEK::Unit & unit) {
	// The classic locale keeps a decimal point and no group separators whatever the global C++
	// locale is. For example, 0.05 m in the unit mm becomes "50 mm".
	std::ostringstream out;
	out.imbue(std::locale::classic());
	out << ZEK::Parameter("size", valueInM, ZEK::Unit("m")).get_value(unit) << ' ' << unit.name();
	return QString::fromStdString(out.str());
}

} // namespace


KorConstructionWidget::KorConstructionWidget(QWidget * parent) :
	QWidget(parent)
{
	// Has to come first: it creates the view, edits and actions that the rest of the constructor
	// uses.
	setupForm();
	connect(m_graphicsView, &KorConstructionGraphicsView::selectionChanged, this, &KorConstructionWidget::onSelectionChanged);
	connect(m_graphicsView, &KorConstructionGraphicsView::selectionCleared, this, &KorConstructionWidget::onSelectionCleared);
	// Connects slots named on_<object name>_<signal> to the children with that object name. The
	// children must exist and carry their names by now, and renaming an object without its slot
	// cuts the connection. It also has to run before the settings are read below, so that restored
	// check states reach their slots.
	QMetaObject::connectSlotsByName(this);

	// the smallest cell of the solver (1 um); checked once more in m after the unit's conversion
	const QString cellToolTip = tr("Cell dimension in [mm] must be at least 0.001 mm.");
	// The lower limit 1e-3 belongs to the unit mm passed beside it, which is 1e-6 m. The upper
	// limit is the length shared with the other grid inputs.
	for (Panelo::ValidatingLineEditUnit * edit : { m_lineEditCellWidth, m_lineEditCellHeight }) {
		edit->setup(ZEK::Unit("mm"), 1e-3, KorGridLimits::MAX_LENGTH_NUMBER, cellToolTip, true, true);
		edit->lineEdit()->setPlaceholderText("---");
	}

	m_widgetToolBarButtons->setFixedHeight(36);
	for (QAction * a : { m_actionViewEquidistantGridMode, m_actionViewGridLinesVisible,
		m_actionViewDiscretizationGridVisible, m_actionViewNiceScale })
	{
		m_widgetToolBarButtons->addToolButton(a);
	}
	m_widgetToolBarButtons->addSeparator();
	for (QAction * a : { m_actionInsertColumnLeft, m_actionInsertColumnRight, m_actionInsertRowBelow,
		m_actionInsertRowAbove, m_actionRemoveColumns, m_actionRemoveRows })
	{
		m_widgetToolBarButtons->addToolButton(a);
	}
	m_widgetToolBarButtons->addSeparator();
	m_widgetToolBarButtons->addToolButton(m_actionMirrorLeftRight);
	m_widgetToolBarButtons->addToolButton(m_actionMirrorTopBottom);
	m_widgetToolBarButtons->addSeparator();
	for (QAction * a : { m_actionDiscretizeColumns, m_actionMergeColumns, m_actionDiscretizeRows, m_actionMergeRows })
		m_widgetToolBarButtons->addToolButton(a);
	m_widgetToolBarButtons->addSeparator();
	m_widgetToolBarButtons->addToolButton(m_actionAutoDiscretization);
	m_widgetToolBarButtons->addToolButton(m_actionRemoveDiscretization);
	m_widgetToolBarButtons->addSeparator();
	m_widgetToolBarButtons->addToolButton(m_actionAssignVoidMaterial);
	m_widgetToolBarButtons->addSeparator();
	m_widgetToolBarButtons->addToolButton(m_actionRotationSymmetricGeometry);
	m_widgetToolBarButtons->addSeparator();
	m_widgetToolBarButtons->addToolButton(m_actionExportSketch);
	m_widgetToolBarButtons->addToolButton(m_actionExportMaterialTable);

	m_widgetZKoordinateSelection->hide();
	// Puts the form into the state without a selection. This works before a project is open,
	// because editable() tests the handler before it touches the project.
	onSelectionCleared();

	// Restoring a check state that differs from the initial one emits toggled, and the slot passes
	// it on to the view. The grid line action starts checked, so a stored true emits nothing and
	// cannot show the lines again after the equidistant mode has just hidden them.
	if (KorSettings * settings = KorSettings::instance()) {
		auto it = settings->m_propertyMap.find(KorSettings::PT_ConstructionViewEquidistantModeEnabled);
		if (it != settings->m_propertyMap.end())
			m_actionViewEquidistantGridMode->setChecked(it->toBool());
		it = settings->m_propertyMap.find(KorSettings::PT_ConstructionViewGridLinesVisible);
		if (it != settings->m_propertyMap.end())
			m_actionViewGridLinesVisible->setChecked(it->toBool());
		settings->registerLengthUnitEdit(m_lineEditCellHeight);
		settings->registerLengthUnitEdit(m_lineEditCellWidth);
	}
	// The connection is made only here. A handler created after this widget would therefore not
	// refresh it.
	if (KorProjectHandler::instance() != nullptr)
		connect(KorProjectHandler::instance(), &KorProjectHandler::modified, this, &KorConstructionWidget::onModified);
}


// Nothing is deleted by hand: the child widgets, actions and kept dialogs have this widget as
// direct or indirect parent, and Qt deletes them with it.
KorConstructionWidget::~KorConstructionWidget() = default;


// Makes an action owned by this widget. The object name is what connectSlotsByName later matches,
// and the meaning of the second icon depends on whether the action is checkable.
QAction * KorConstructionWidget::createAction(const char * objectName, const QString & text, const QString & toolTip,
	bool checkable, bool checked, const QString & icon, const QString & secondIcon)
{
	QAction * a = new QAction(this);
	a->setObjectName(objectName);
	a->setText(text);
	if (!toolTip.isEmpty())
		a->setToolTip(toolTip);
	// Comes before setChecked, since only a checkable action can be checked.
	a->setCheckable(checkable);
	a->setChecked(checked);
	QIcon i;
	i.addFile(":/gfx/construction/" + icon, QSize(), QIcon::Normal, QIcon::Off);
	// A checkable action shows the second icon while it is checked, any other action shows it
	// while it is disabled. Without a second icon Qt derives the remaining states from the first
	// one.
	if (!secondIcon.isEmpty()) {
		if (checkable)
			i.addFile(":/gfx/construction/" + secondIcon, QSize(), QIcon::Normal, QIcon::On);
		else
			i.addFile(":/gfx/construction/" + secondIcon, QSize(), QIcon::Disabled, QIcon::Off);
	}
	a->setIcon(i);
	return a;
}


// Builds the widgets from top to bottom as tool bar, z layer panel, view and status row, and then
// the actions. The actions are only created here; the constructor puts them into the tool bar.
// Each object name that occurs in an on_... slot must stay equal to the name used there.
void KorConstructionWidget::setupForm() {
	setObjectName("KorConstructionWidget");
	resize(1396, 454);
	QVBoxLayout * layout = new QVBoxLayout(this);
	layout->setSpacing(0);
	layout->setContentsMargins(0, 0, 0, 0);

	m_widgetToolBarButtons = new KorToolBar(this);
	m_widgetToolBarButtons->setObjectName("widgetToolBarButtons");
	m_widgetToolBarButtons->setMinimumSize(0, 36);
	m_widgetToolBarButtons->setMaximumSize(40000, 36);
	layout->addWidget(m_widgetToolBarButtons);

	// Stays hidden unless the project has at least two z steps; updateZLayerSelection() decides
	// that.
	m_widgetZKoordinateSelection = new QWidget(this);
	m_widgetZKoordinateSelection->setObjectName("widgetZKoordinateSelection");
	QGridLayout * zLayout = new QGridLayout(m_widgetZKoordinateSelection);
	QLabel * zTitle = label(m_widgetZKoordinateSelection, "label_5", tr("3D project - selection of z layer"));
	QFont bold = zTitle->font();
	bold.setBold(true);
	zTitle->setFont(bold);
	zLayout->addWidget(zTitle, 0, 0, 1, 6);
	zLayout->addWidget(label(m_widgetZKoordinateSelection, "label_3", tr("Z-Index")), 1, 0);
	m_spinBoxZIndex = new QSpinBox(m_widgetZKoordinateSelection);
	m_spinBoxZIndex->setObjectName("spinBoxZIndex");
	// A preliminary limit. updateZLayerSelection() replaces it by the index of the last layer once
	// a project with several layers is open.
	m_spinBoxZIndex->setMaximum(10000);
	zLayout->addWidget(m_spinBoxZIndex, 1, 1);
	m_labelNumberZCoords = label(m_widgetZKoordinateSelection, "labelNumberZCoords", QString());
	zLayout->addWidget(m_labelNumberZCoords, 1, 2);
	m_doubleSpinBoxZValue = new QDoubleSpinBox(m_widgetZKoordinateSelection);
	m_doubleSpinBoxZValue->setObjectName("doubleSpinBoxZValue");
	// Read-only because the value is derived: it shows the centre of the layer chosen by index.
	m_doubleSpinBoxZValue->setReadOnly(true);
	m_doubleSpinBoxZValue->setDecimals(4);
	m_doubleSpinBoxZValue->setMaximum(999.99);
	zLayout->addWidget(m_doubleSpinBoxZValue, 1, 3);
	zLayout->addWidget(label(m_widgetZKoordinateSelection, "label_4", tr("m")), 1, 4);
	zLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 5);
	layout->addWidget(m_widgetZKoordinateSelection);

	m_graphicsView = new KorConstructionGraphicsView(this);
	m_graphicsView->setObjectName("graphicsView");
	layout->addWidget(m_graphicsView);

	// one line on a wide window, two on a narrow one
	KorStatusRow * status = new KorStatusRow(this);
	status->setObjectName("widgetStatusRow");
	m_lineEditCellWidth = new Panelo::ValidatingLineEditUnit(this);
	m_lineEditCellWidth->setObjectName("lineEditCellWidth");
	status->addField(label(this, "label", tr("Width:")), m_lineEditCellWidth, 0);
	m_lineEditCellHeight = new Panelo::ValidatingLineEditUnit(this);
	m_lineEditCellHeight->setObjectName("lineEditCellHeight");
	status->addField(label(this, "label_2", tr("Height:")), m_lineEditCellHeight, 0);
	m_lineEditSelection = readOnlyEdit(this, "lineEditSelection");
	status->addField(label(this, "labelSelection", tr("Selection:")), m_lineEditSelection, 0);
	m_lineEditElements = readOnlyEdit(this, "lineEditElements");
	status->addField(label(this, "labelElements", tr("Elements (sel/used/grid):")), m_lineEditElements, 0);
	m_lineEditCoordinates = readOnlyEdit(this, "lineEditCoordinates");
	// two coordinate pairs need about twice the room of the other fields
	status->addField(label(this, "labelCoordinates", tr("Coordinate Range:")), m_lineEditCoordinates, 2);
	layout->addWidget(status);

	m_actionInsertColumnLeft = createAction("actionInsertColumnLeft", tr("Insert column left"),
		tr("Inserts a new column to the left of the current selection"), false, false,
		"add_column_left_32x32.png", "add_column_left_24x24/01_add_column_left_disabled_24x24.png");
	m_actionInsertColumnRight = createAction("actionInsertColumnRight", tr("Insert column right"),
		tr("Inserts a new column to the right of the current selection"), false, false,
		"add_column_right_32x32.png", "add_column_right_24x24/01_add_column_right_disabled_24x24.png");
	m_actionViewEquidistantGridMode = createAction("actionViewEquidistantGridMode", tr("Equidistant grid mode"),
		tr("Shows all columns/rows with the same width/height, regardless of their actual dimension."), true, false,
		"equidistant1_32x32.png", "equidistant_24x24/05_equidistant_enabled_checked_24x24.png");
	// Starts checked. As the slots are not connected yet while the form is built, this first state
	// is not passed on to the view.
	m_actionViewGridLinesVisible = createAction("actionViewGridLinesVisible", tr("Grid lines visible"),
		tr("Shows grid lines"), true, true, "grid_32x32.png", "grid_24x24/06_grid_hover_checked_24x24.png");
	m_actionInsertRowBelow = createAction("actionInsertRowBelow", tr("Insert row below"),
		tr("Inserts a new row below the current selection"), false, false,
		"add_row_bottom_32x32.png", "add_row_bottom_24x24/01_add_row_bottom_disabled_24x24.png");
	m_actionInsertRowAbove = createAction("actionInsertRowAbove", tr("Insert row above"),
		tr("Inserts a new row above the current selection"), false, false,
		"add_row_top_32x32.png", "add_row_top_24x24/01_add_row_top_disabled_24x24.png");
	m_actionRemoveRows = createAction("actionRemoveRows", tr("Remove rows"),
		tr("Removes all rows in the current selection"), false, false,
		"delete_row_32x32.png", "del_row_24x24/01_del_row_disabled_24x24.png");
	m_actionRemoveColumns = createAction("actionRemoveColumns", tr("Remove columns"),
		tr("Removes all columns in the current selection"), false, false,
		"delete_column_32x32.png", "del_col_24x24/01_del_col_disabled_24x24.png");
	m_actionRemoveDiscretization = createAction("actionRemoveDiscretization", tr("Remove calculation grid"),
		tr("Removes all discretization elements that are not needed to represent the construction"), false, false,
		"remove_grid_32x32.png");
	m_actionAutoDiscretization = createAction("actionAutoDiscretization", tr("Automatic grid generation"),
		tr("Opens the automatic grid generation dialog."), false, false, "automatic_grid_32x32.png");
	m_actionAssignVoidMaterial = createAction("actionAssignVoidMaterial", tr("Assign void region"),
		tr("Assigns a void material to create a gap/empty region inside the construction."), false, false,
		"empty_material_32x32.png");
	m_actionDiscretizeColumns = createAction("actionDiscretizeColumns", tr("Discretize columns"),
		tr("Generates a new grid in the selected range of columns."), false, false, "discretize_columns_32x32.png");
	m_actionDiscretizeRows = createAction("actionDiscretizeRows", tr("Discretize rows"),
		tr("Generates a new grid in the selected range of rows."), false, false, "discretize_rows_32x32.png");
	// With an empty tool tip createAction() sets none, and Qt then shows the action's text
	// instead.
	m_actionMergeColumns = createAction("actionMergeColumns", tr("Merge columns"), QString(), false, false,
		"merge_columns_32x32.png");
	m_actionMergeRows = createAction("actionMergeRows", tr("Merge rows"), QString(), false, false,
		"merge_rows_32x32.png");
	m_actionViewDiscretizationGridVisible = createAction("actionViewDiscretizationGridVisible",
		tr("Discretization grid visible"), tr("Shows discretization grid"), true, true,
		"discretization_grid_visible_32x32.png");
	m_actionViewNiceScale = createAction("actionViewNiceScale", tr("Scale to view"),
		tr("Scales construction such that view is optimally used for the given type of construction."), false, false,
		"fit_in_view_32x32.png");
	m_actionExportSketch = createAction("actionExportSketch", tr("Export sketch..."),
		tr("Exports current construction sketch as vector graphic to clipboard."), false, false,
		"export_sketch_32x32.png");
	m_actionRotationSymmetricGeometry = createAction("actionRotationSymmetricGeometry",
		tr("Rotation symmetric geometry"), tr("Toggle between rotation symmetric and normal geometry"), true, false,
		"Rotation_32x32.png");
	m_actionExportMaterialTable = createAction("actionExportMaterialTable", tr("Export material table..."),
		tr("Exports table with currently used materials to clipboard..."), false, false, "export_table_32x32.png");
	m_actionMirrorLeftRight = createAction("actionMirrorLeftRight", tr("Mirror left/right"),
		tr("Mirrors the construction vertically."), false, false, "mirror_vertical_32x32.png");
	m_actionMirrorTopBottom = createAction("actionMirrorTopBottom", tr("Mirror top/bottom"),
		tr("Mirrors the construction horizontally."), false, false, "mirror_horizontal_32x32.png");
}


// Puts the equidistant and grid line states into the settings map, under the same keys the
// constructor reads. The visibility of the discretization grid is not kept.
void KorConstructionWidget::storeViewSettings() {
	KorSettings * settings = KorSettings::instance();
	if (settings == nullptr)
		return;
	// The check state is stored and not what the view shows at the moment: in equidistant mode the
	// lines are hidden while their action can still be checked.
	settings->m_propertyMap[KorSettings::PT_ConstructionViewEquidistantModeEnabled] =
		m_actionViewEquidistantGridMode->isChecked();
	settings->m_propertyMap[KorSettings::PT_ConstructionViewGridLinesVisible] = m_actionViewGridLinesVisible->isChecked();
}


// True for a valid project that is not 3D. The order of the tests matters, because project() may
// only be called after the handler and its validity have been tested.
bool KorConstructionWidget::editable() const {
	return KorProjectHandler::instance() != nullptr && KorProjectHandler::instance()->isValid()
		&& project().m_disc.geometry() != KORVINA::Disc::GT_3D;
}


// Combines the presence of a selection with editable(), so a 3D project or no project turns the
// editing actions off even when cells are selected. The last four actions work on the whole
// construction and need no selection.
void KorConstructionWidget::updateEditActions(bool hasSelection) {
	const bool edit = editable();
	const bool sel = hasSelection && edit;
	for (QAction * a : { m_actionInsertColumnLeft, m_actionInsertColumnRight, m_actionInsertRowBelow,
		m_actionInsertRowAbove, m_actionAssignVoidMaterial, m_actionDiscretizeColumns, m_actionDiscretizeRows,
		m_actionMergeColumns, m_actionMergeRows })
	{
		a->setEnabled(sel);
	}
	// The two remove actions can only be switched off here, because their present state is part of
	// the condition. onSelectionChanged() therefore works out first whether a column or row would
	// remain and calls this method afterwards.
	m_actionRemoveColumns->setEnabled(sel && m_actionRemoveColumns->isEnabled());
	m_actionRemoveRows->setEnabled(sel && m_actionRemoveRows->isEnabled());
	m_actionRemoveDiscretization->setEnabled(edit);
	m_actionMirrorTopBottom->setEnabled(edit);
	m_actionRotationSymmetricGeometry->setEnabled(edit);
	// In a rotation symmetric geometry the left side is the rotation axis, so exchanging left and
	// right would describe a different body.
	m_actionMirrorLeftRight->setEnabled(edit && project().m_disc.geometry() != KORVINA::Disc::GT_RSym);
}


// Runs after changes of the grid or the whole project, including those pushed by this widget,
// undone or redone, as far as the handler reports them as such. Other modifications do not concern
// these controls.
void KorConstructionWidget::onModified(int modificationType, void * /*data*/) {
	if (modificationType != KorProjectHandler::GridModified && modificationType != KorProjectHandler::AllModified)
		return;
	if (KorProjectHandler::instance()->isValid()) {
		// Without blocking, setChecked would emit toggled and run the slot that pushes an undo
		// command, so merely following the project would change it again.
		const bool blocked = m_actionRotationSymmetricGeometry->blockSignals(true);
		m_actionRotationSymmetricGeometry->setChecked(project().m_disc.geometry() == KORVINA::Disc::GT_RSym);
		m_actionRotationSymmetricGeometry->blockSignals(blocked);
	}
	updateZLayerSelection();
	// A grid change can end the selection, so the view is asked for its present state instead of
	// relying on an earlier signal.
	updateEditActions(m_graphicsView->selectionRect().left != KorConstructionGraphicsView::NONE);
}


// Gives the view's selection as sorted, inclusive cell indices with bottom not above top. The
// view's corners may come in either order: left 5 and right 2 become 2 and 5. Without a selection
// it returns false and leaves the four arguments unset, so callers must test the result before
// they read them.
bool KorConstructionWidget::selection(unsigned int & left, unsigned int & bottom, unsigned int & right,
	unsigned int & top) const
{
	const ZEK::rectangle<unsigned int> & r = m_graphicsView->selectionRect();
	if (r.left == KorConstructionGraphicsView::NONE)
		return false;
	left = std::min(r.left, r.right);
	right = std::max(r.left, r.right);
	bottom = std::min(r.bottom, r.top);
	top = std::max(r.bottom, r.top);
	return true;
}


// Receives two corner cells in a QRect that need not be normalised, which is why the code sorts
// the corners and does not use the QRect's width or height. A left value of -1 means that nothing
// is selected.
void KorConstructionWidget::onSelectionChanged(QRect selRect) {
	if (selRect.left() == -1) {
		onSelectionCleared();
		return;
	}
	// Enabled without regard to the project at first; updateEditActions(true) below switches them
	// off again when the project cannot be edited.
	for (QAction * a : { m_actionInsertColumnLeft, m_actionInsertColumnRight, m_actionInsertRowBelow,
		m_actionInsertRowAbove, m_actionAssignVoidMaterial, m_actionDiscretizeColumns, m_actionDiscretizeRows,
		m_actionMergeColumns, m_actionMergeRows })
	{
		a->setEnabled(true);
	}
	const int left = std::min(selRect.left(), selRect.right());
	const int right = std::max(selRect.left(), selRect.right());
	const int bottom = std::min(selRect.top(), selRect.bottom());
	const int top = std::max(selRect.top(), selRect.bottom());
	// At least one column has to stay. With 4 columns a selection from 0 to 3 disables the
	// removal, since 3 + 1 >= 4, while 0 to 2 or 1 to 3 leaves it enabled. Rows follow the same
	// rule.
	m_actionRemoveColumns->setEnabled(!(left == 0 && right + 1 >= int(m_graphicsView->columnCount())));
	m_actionRemoveRows->setEnabled(!(bottom == 0 && top + 1 >= int(m_graphicsView->rowCount())));

	// the cell indices written as the coordinate range writes its points: "77,0" would read as a
	// number with a decimal comma
	m_lineEditSelection->setText(QString("(%1;%2)  (%3;%4)").arg(selRect.left()).arg(selRect.bottom())
		.arg(selRect.right()).arg(selRect.top()));
	// Counts from the rectangle stored in the view and not from selRect, so the view must have
	// stored its selection before it emits the signal.
	updateElementCounts();
	updateEditActions(true);

	// Row indices grow upwards, so the larger one goes into the QRect's top corner. The result
	// holds the lower ends of both ranges in x and y and their extents in metres.
	const QRectF c = m_graphicsView->cellRectToCoordinates(QRect(QPoint(left, top), QPoint(right, bottom)));
	m_lineEditCoordinates->setText(QString("(%L1;%L2)  (%L3;%L4)").arg(c.x(), 0, 'f', 3).arg(c.y(), 0, 'f', 3)
		.arg(c.x() + c.width(), 0, 'f', 3).arg(c.y() + c.height(), 0, 'f', 3));
	// Only a single column has a width that can be edited. For several columns the edit shows
	// their total width and is read-only.
	showCellDimension(m_lineEditCellWidth, c.width(), left == right);
	// Kept as text so that changeCellDimension() can tell a typed value from the untouched,
	// rounded one.
	m_shownWidthText = m_lineEditCellWidth->lineEdit()->text();
	showCellDimension(m_lineEditCellHeight, c.height(), bottom == top);
	m_shownHeightText = m_lineEditCellHeight->lineEdit()->text();
}


// Shows a length given in metres in the edit's own unit, with six significant digits in the user's
// locale. 0.0123456789 m in the unit mm appears as 12.3457, so the text is not exact enough to be
// read back as the old size.
void KorConstructionWidget::showCellDimension(Panelo::ValidatingLineEditUnit * edit, double length, bool editable) {
	// the edit follows the basic length unit: the length is shown in whichever unit it has
	const double shown = ZEK::Parameter("size", length, ZEK::Unit("m")).get_value(edit->currentUnit());
	edit->setText(QString("%L1").arg(shown, 0, 'g', 6));
	edit->setReadOnly(!editable);
	// An empty palette drops the read-only colour set earlier and returns to the default look.
	if (editable)
		edit->lineEdit()->setPalette(QPalette());
	else
		setBaseColor(edit->lineEdit(), READ_ONLY_BASE);
}


// Brings the form into the state without a selection. The slot for a cleared selection, a changed
// selection with left -1 and the constructor all lead here.
void KorConstructionWidget::onSelectionCleared() {
	for (QAction * a : { m_actionInsertColumnLeft, m_actionInsertColumnRight, m_actionInsertRowBelow,
		m_actionInsertRowAbove, m_actionRemoveColumns, m_actionRemoveRows, m_actionAssignVoidMaterial,
		m_actionDiscretizeColumns, m_actionDiscretizeRows, m_actionMergeColumns, m_actionMergeRows })
	{
		a->setEnabled(false);
	}
	// Still needed after the loop, because mirroring, grid removal and the rotation symmetry
	// switch depend on the project and not on a selection.
	updateEditActions(false);
	m_lineEditSelection->setText("---");
	m_lineEditCoordinates->setText("---");
	updateElementCounts();
	for (Panelo::ValidatingLineEditUnit * edit : { m_lineEditCellWidth, m_lineEditCellHeight }) {
		edit->setReadOnly(true);
		setBaseColor(edit->lineEdit(), READ_ONLY_BASE);
		edit->setText("---");
	}
	// The remembered texts belong to a selection that no longer exists. Until the next one
	// changeCellDimension() returns before it compares them.
	m_shownWidthText.clear();
	m_shownHeightText.clear();
}


// Writes three numbers: selected cells with a material in the shown z plane, the assigned elements
// counted by the view, and columns times rows. A selection of 6 cells of which 2 have no material
// counts as 4.
void KorConstructionWidget::updateElementCounts() {
	unsigned int selected = 0;
	unsigned int left, bottom, right, top;
	const KORVINA::Discretization::AssignmentGrid & grid = m_graphicsView->assignmentGrid();
	const unsigned int z = m_graphicsView->zPlane();
	// The selection can reach beyond the view's assignment grid, so the plane and both loops are
	// limited by the grid's own sizes.
	if (selection(left, bottom, right, top) && z < grid.zSize()) {
		for (unsigned int j = bottom; j <= top && j < grid.ySize(); ++j)
			for (unsigned int i = left; i <= right && i < grid.xSize(); ++i)
				if (grid[z][j][i].m_material != nullptr)
					++selected;
	}
	m_lineEditElements->setText(QString("%1/%2/%3").arg(selected).arg(m_graphicsView->assignedElementCount())
		.arg(m_graphicsView->columnCount() * m_graphicsView->rowCount()));
}


// Adapts the z panel to the project and passes the chosen layer to the view. It runs after project
// changes, after grid generation and when the index changes. Fewer than two z steps hide the panel
// and leave the view's plane as it is.
void KorConstructionWidget::updateZLayerSelection() {
	if (KorProjectHandler::instance() == nullptr || !KorProjectHandler::instance()->isValid()
		|| project().m_disc.ZSteps.m_data.size() < 2)
	{
		m_widgetZKoordinateSelection->hide();
		return;
	}
	const std::vector<double> & zSteps = project().m_disc.ZSteps.m_data;
	const int n = static_cast<int>(zSteps.size());
	m_labelNumberZCoords->setText(tr("from %1 steps").arg(n));
	m_widgetZKoordinateSelection->show();
	// Lowers an index that is too large before it is read below: with 5 layers an index of 7
	// becomes 4. That change emits valueChanged and enters this method once more through the slot;
	// the inner call finds the limit already set and causes no further round.
	m_spinBoxZIndex->setMaximum(n - 1);
	// The distance between neighbouring centres is half of each of the two steps. Steps of 0.2 and
	// 0.4 m give centres at 0.1 and 0.1 + 0.1 + 0.2 = 0.4 m.
	std::vector<double> centres(zSteps.size());
	centres[0] = zSteps[0] / 2;
	for (unsigned int k = 1; k < zSteps.size(); ++k)
		centres[k] = centres[k - 1] + zSteps[k - 1] / 2 + zSteps[k] / 2;
	const int i = m_spinBoxZIndex->value();
	if (i < n) {
		m_doubleSpinBoxZValue->setValue(centres[static_cast<unsigned int>(i)]);
		// Skips the call when the view already shows this layer, as after most grid changes.
		if (static_cast<unsigned int>(i) != m_graphicsView->zPlane())
			m_graphicsView->setZPlane(static_cast<unsigned int>(i));
	}
}


void KorConstructionWidget::on_spinBoxZIndex_valueChanged(int /*arg1*/) {
	updateZLayerSelection();
}


void KorConstructionWidget::on_lineEditCellWidth_editingFinishedSuccessfully() {
	changeCellDimension(1);
}


void KorConstructionWidget::on_lineEditCellHeight_editingFinishedSuccessfully() {
	changeCellDimension(2);
}


// Applies the size typed for one column (direction 1) or one row (direction 2). Coordinate outputs
// behind the cell move along with its far edge, and steps and assignments go into a single undo
// command.
void KorConstructionWidget::changeCellDimension(int direction) {
	unsigned int left, bottom, right, top;
	if (!editable() || !selection(left, bottom, right, top))
		return;
	const bool columns = direction == 1;
	// The edit is read-only for several columns or rows; this test keeps the rule for a signal
	// that arrives nevertheless, since a total cannot be assigned to one step.
	if (columns ? left != right : bottom != top)
		return;
	Panelo::ValidatingLineEditUnit * edit = columns ? m_lineEditCellWidth : m_lineEditCellHeight;
	// leaving the edit without typing keeps the size (the shown text is rounded)
	if (edit->lineEdit()->text() == (columns ? m_shownWidthText : m_shownHeightText))
		return;
	const KORVINA::Disc & disc = project().m_disc;
	// References into the open project, used for reading only. The undo command makes the change.
	const std::vector<double> & steps = columns ? disc.XSteps.m_data : disc.YSteps.m_data;
	const unsigned int index = columns ? left : bottom;
	// The indices come from the view and the sizes from the project, so they are compared before
	// any step is read.
	if (left >= disc.XSteps.m_data.size() || top >= disc.YSteps.m_data.size() || index >= steps.size())
		return;
	const double newSize = edit->value(ZEK::Unit("m"));
	const double oldSize = steps[index];
	// Catches a number that was retyped in another form, such as 10.0 for 10, and avoids an undo
	// step without effect.
	if (newSize == oldSize)
		return;
	// the smallest cell width of the solver, after the unit's conversion
	const QString problem = KorGridRules::widthProblem(newSize);
	if (!problem.isEmpty()) {
		Panelo::Dialogs::critical(this, tr("Invalid cell size"), tr("The size %1 m is %2").arg(newSize, 0, 'g', 10)
			.arg(problem));
		// Restores the text from before the edit. Leaving the field again then counts as unchanged
		// and does not bring the message back.
		edit->lineEdit()->setText(columns ? m_shownWidthText : m_shownHeightText);
		return;
	}
	std::vector<KORVINA::Assignment> assignments = project().m_assignments.m_assignments;
	// The far edge is the sum of the steps up to and including the changed one. With steps 0.1,
	// 0.2, 0.3 and index 1 it lies at 0.3; if that step grows to 0.25, an output at 0.4 moves to
	// 0.45 and one at 0.2 stays.
	const double farEdge = sum(steps, 0, index);
	for (KORVINA::Assignment & a : assignments) {
		if (a.m_location != KORVINA::Assignment::AL_Coordinate)
			continue;
		double & c = columns ? a.m_x : a.m_y;
		// on the far edge or behind it, with the tolerance of the removal (the edge is a sum of steps)
		if (c > farEdge - 1e-8)
			c += newSize - oldSize;
	}
	// The command takes width and height of one cell, so the direction that was not edited gets
	// its present step size.
	if (columns)
		KorUndoCommandBase::push(new KorUndoCellDimension(tr("Element width changed"), newSize,
			disc.YSteps.m_data[top], left, top, assignments));
	else
		KorUndoCommandBase::push(new KorUndoCellDimension(tr("Element height changed"), disc.XSteps.m_data[left],
			newSize, left, top, assignments));
}


// Equal cell sizes on screen do not go with grid lines at real positions, so this mode hides the
// lines and locks their action. The action keeps its check state meanwhile, and leaving the mode
// restores the lines from it.
void KorConstructionWidget::on_actionViewEquidistantGridMode_toggled(bool on) {
	m_graphicsView->setEquidistantModeEnabled(on);
	if (on) {
		m_graphicsView->setGridLinesVisible(false);
		m_actionViewGridLinesVisible->setEnabled(false);
	}
	else {
		m_graphicsView->setGridLinesVisible(m_actionViewGridLinesVisible->isChecked());
		m_actionViewGridLinesVisible->setEnabled(true);
	}
}


void KorConstructionWidget::on_actionViewGridLinesVisible_toggled(bool visible) {
	m_graphicsView->setGridLinesVisible(visible);
}


void KorConstructionWidget::on_actionViewDiscretizationGridVisible_toggled(bool visible) {
	m_graphicsView->setDiscretizationGridVisible(visible);
}


void KorConstructionWidget::on_actionViewNiceScale_triggered() {
	m_graphicsView->setNiceScale();
}


// Chooses between the 1D dialog, no sketch at all and the 2D dialog, depending on the number and
// size of the steps.
void KorConstructionWidget::on_actionExportSketch_triggered() {
	const KorProjectHandler * handler = KorProjectHandler::instance();
	if (handler == nullptr || !handler->isValid())
		return;
	const KORVINA::Disc & disc = handler->project().m_disc;
	// A construction counts as 1D when one direction consists of exactly one step of exactly 1 m.
	// A wall of 5 columns with a single row of 1.0 m opens the 1D dialog; the same wall with a row
	// of 0.5 m goes to the 2D sketch.
	const auto oneMetre = [](const ZEK::UnitVector & steps) {
		return steps.m_data.size() == 1 && steps.m_data[0] == 1.0;
	};
	if (oneMetre(disc.XSteps) || oneMetre(disc.YSteps)) {
		// Created on first use and kept, unlike the 2D dialog, which is built anew for each
		// export.
		if (m_sketchExportDialog1D == nullptr)
			m_sketchExportDialog1D = new KorConstructionSketchExportDialog1D(this);
		m_sketchExportDialog1D->exec();
		return;
	}
	// a 3D construction has no sketch
	if (disc.XSteps.m_data.size() >= 2 && disc.YSteps.m_data.size() >= 2 && disc.ZSteps.m_data.size() >= 2)
		return;
	exportSketch2D();
}


// Fills a 2D sketch with colours for conditions and outputs, runs the dialog and stores its
// settings for the shared report frame. The caller has already made sure that a valid project is
// open.
void KorConstructionWidget::exportSketch2D() {
	const KORVINA::Project & project = KorProjectHandler::instance()->project();
	KorSettings * settings = KorSettings::instance();
	PLANO::Sketch2DDialog dialog;
	PLANO::ConstructionViewSetup2D setup(&project, true);
	// The colours are keyed by name, so two conditions with the same name share one entry and the
	// later one decides. The same holds for field conditions and outputs.
	for (const KORVINA::InitialCond & ic : project.m_conditions.m_initialConditions)
		setup.m_initialConditionColors[QString::fromStdString(ic.m_name)] = initialConditionColor(ic.m_type);
	for (const KORVINA::FieldCond & fc : project.m_conditions.m_fieldConditions)
		setup.m_fieldConditionColors[QString::fromStdString(fc.m_name)] = fieldConditionColor(fc.m_type);
	for (const KORVINA::OutputFile & output : project.m_outputs.m_outputFiles) {
		const QString name = QString::fromStdString(output.m_name);
		QColor color(Qt::gray);
		// The lookup throws for an unknown quantity name. Catching this for each output lets the
		// loop go on with the next one.
		try {
			const ZEK::Quantity & q = settings->m_quantityManager.firstQuantityWithName(output.m_quantity);
			color = QColor::fromRgba(q.m_color.toARGB());
			setup.m_outputQuantityNames[name] = QString::fromStdString(q.m_name);
			setup.m_outputQuantityUnits[name] = QString::fromStdString(q.m_defaultUnit.name());
		}
		catch (std::exception &) {
			// an unknown quantity leaves the output grey and without quantity and unit
		}
		// Stands behind the try block so that an output without a known quantity still gets its
		// grey entry.
		setup.m_outputColors[name] = color;
	}
	dialog.setData(setup);
	dialog.setSettings(settings->m_reportSettings->sketch2D(SKETCH_FRAME_TYPE, 0));
	dialog.setSidePanelVisible(false);
	// After a cancel the report settings stay untouched, because they are written only below.
	if (Panelo::Dialogs::exec(dialog) != QDialog::Accepted)
		return;
	// the area styles stay as they are
	settings->m_reportSettings->setSketch2DMeasurementChains(SKETCH_FRAME_TYPE, 0, dialog.measurementChains());
	settings->m_reportSettings->setSketch2DViewSettings(SKETCH_FRAME_TYPE, 0, dialog.viewProperties());
	settings->m_reportSettings->setSketch2DLabelSettings(SKETCH_FRAME_TYPE, 0, dialog.measurementChainProperties());
}


void KorConstructionWidget::on_actionExportMaterialTable_triggered() {
	KorMaterialTableExport::copyProjectTableToClipboard(this, ';');
}


// ---- grid editing operations ----

void KorConstructionWidget::selectRange(unsigned int left, unsigned int bottom, unsigned int right, unsigned int top) {
	// The rectangle takes its corners as left, top, right, bottom, which differs from the argument
	// order of this method.
	m_graphicsView->selectCells(ZEK::rectangle<unsigned int>(left, top, right, bottom));
}


void KorConstructionWidget::on_actionInsertColumnLeft_triggered() {
	insertStep(KorDimensionInputDialog::ColumnLeft);
}


void KorConstructionWidget::on_actionInsertColumnRight_triggered() {
	insertStep(KorDimensionInputDialog::ColumnRight);
}


void KorConstructionWidget::on_actionInsertRowBelow_triggered() {
	insertStep(KorDimensionInputDialog::RowBelow);
}


void KorConstructionWidget::on_actionInsertRowAbove_triggered() {
	insertStep(KorDimensionInputDialog::RowAbove);
}


// Adds one column or row next to the selection. The dialog's operation decides the sizes: Add
// places a new step of size d, Insert makes selection and new step together d wide, and Split
// takes d out of the step at the insert position. The step at that position is then replaced by
// two.
void KorConstructionWidget::insertStep(int side) {
	unsigned int left, bottom, right, top;
	if (!editable() || !selection(left, bottom, right, top))
		return;
	const bool columns = side == KorDimensionInputDialog::ColumnLeft || side == KorDimensionInputDialog::ColumnRight;
	// the new step goes before index i (left, below) or after it (right, above)
	const bool before = side == KorDimensionInputDialog::ColumnLeft || side == KorDimensionInputDialog::RowBelow;
	// With columns 2 to 4 selected, inserting on the left works on column 2 and on the right on
	// column 4.
	const unsigned int i = columns ? (before ? left : right) : (before ? bottom : top);

	// A copy, into which steps refers. Returning early therefore leaves the project as it was.
	KORVINA::Disc disc = project().m_disc;
	std::vector<double> & steps = columns ? disc.XSteps.m_data : disc.YSteps.m_data;
	if (i >= steps.size())
		return;

	// Made once and reused for later insertions.
	if (m_dimensionInputDialog == nullptr)
		m_dimensionInputDialog = new KorDimensionInputDialog(this);
	ZEK::Parameter dimension;
	int operation = KorDimensionInputDialog::Add;
	if (!m_dimensionInputDialog->requestDimension(side, dimension, operation))
		return;
	// The value is used in metres, like the steps; the unit chosen in the dialog only serves the
	// messages below.
	const double d = dimension.value;
	const ZEK::Unit unit = dimension.IO_unit;

	std::vector<KORVINA::Assignment> assignments = project().m_assignments.m_assignments;
	const double w = steps[i];
	double newStep = d;
	double keptStep = w;
	if (operation == KorDimensionInputDialog::Insert) {
		// For Insert the entered size covers the whole selection. Selected steps of 0.1 and 0.2
		// with d = 0.5 give a new step of 0.2. The margin of 1e-7 m refuses a size that would
		// leave practically nothing for it.
		const double s = columns ? sum(steps, left, right) : sum(steps, bottom, top);
		if (d <= s + 1e-7) {
			Panelo::Dialogs::critical(this, QString(),
				tr("The entered size must be larger than the size %1 of currently selected columns/rows.")
					.arg(sizeText(s, unit)));
			return;
		}
		newStep = d - s;
	}
	else if (operation == KorDimensionInputDialog::Split) {
		// Split keeps the total length. A step of 0.3 with d = 0.1 becomes 0.2 and 0.1, so d must
		// be smaller than the step by more than 1e-7 m.
		if (w <= d + 1e-7) {
			Panelo::Dialogs::critical(this, QString(),
				tr("The entered size must be smaller than size %1 of the selected column/row besides the insert position.")
					.arg(sizeText(w, unit)));
			return;
		}
		keptStep = w - d;
	}
	// The pair is in axis order: the new step comes first for left and below, and second for right
	// and above.
	const std::vector<double> replacement = before ? std::vector<double>{ newStep, keptStep }
		: std::vector<double>{ keptStep, newStep };
	// Taken before modifySteps, because steps refers into disc and its length changes in that
	// call.
	const unsigned int nx = static_cast<unsigned int>(disc.XSteps.m_data.size());
	const unsigned int ny = static_cast<unsigned int>(disc.YSteps.m_data.size());
	const unsigned int nz = static_cast<unsigned int>(disc.ZSteps.m_data.size());
	// Replaces step i by the two new ones. The assignments go through the same call because their
	// ranges are stored as grid indices, which shift with the insertion.
	KORVINA::Disc::modifySteps(columns ? 1 : 2, replacement, i, i, nx, ny, nz, steps, assignments);
	if (!pushGrid((columns ? tr("Column inserted at index %1") : tr("Row inserted at index %1")).arg(i), disc,
		assignments))
	{
		return;
	}

	// Selects the new step, which has index i when it was put in front and i + 1 otherwise. This
	// follows the push, since i + 1 can lie beyond the old grid: after an insertion right of the
	// last of 5 columns the new index is 5.
	const unsigned int selected = before ? i : i + 1;
	if (columns)
		selectRange(selected, bottom, selected, top);
	else
		selectRange(left, selected, right, selected);
}


// The common way for grid changes into the project. It checks the steps, moves or removes
// assignments that no longer fit and pushes grid and assignments as one undo command. It returns
// false when a step size is refused or the user declines, and then nothing has been pushed. The
// assignments are passed by value because they are altered here.
bool KorConstructionWidget::pushGrid(const QString & text, const KORVINA::Disc & disc,
	std::vector<KORVINA::Assignment> assignments)
{
	const QString widths = KorGridRules::stepsProblem(disc);
	if (!widths.isEmpty()) {
		Panelo::Dialogs::critical(this, tr("Invalid cell size"), widths);
		return false;
	}
	// interfaces the change put on the rotation axis
	auto onAxis = [&disc](const KORVINA::Assignment & a) { return KorDockListUtils::isInterfaceOnRotationAxis(a, disc); };
	const bool axis = std::any_of(assignments.begin(), assignments.end(), onAxis);
	// coordinate outputs beyond the depth move into it; those beside the construction have no place
	KorGridRules::moveCoordinatesIntoDepth(assignments, disc);
	// Evaluated after the move into the depth above, so only outputs that still have no place are
	// counted and offered for removal.
	auto outside = [&disc](const KORVINA::Assignment & a) { return !KorGridRules::coordinateProblem(a, disc).isEmpty(); };
	const std::size_t outsideCount = static_cast<std::size_t>(std::count_if(assignments.begin(), assignments.end(), outside));
	if (axis || outsideCount > 0) {
		// The axis reason appears once however many interfaces it concerns, while each misplaced
		// output adds a line of its own.
		QStringList reasons;
		if (axis)
			reasons << KorDockListUtils::rotationAxisInterfaceReason();
		for (const KORVINA::Assignment & a : assignments)
			if (outside(a))
				reasons << KorGridRules::coordinateProblem(a, disc);
		if (!Panelo::Dialogs::question(this, text, reasons.join("\n") + "\n\n"
			+ tr("Remove these assignments and apply the change?")))
		{
			return false;
		}
		// Uses the same two tests as the question, so exactly the assignments it was about are
		// removed, in the same undo step as the grid change.
		assignments.erase(std::remove_if(assignments.begin(), assignments.end(),
			[&](const KORVINA::Assignment & a) { return onAxis(a) || outside(a); }), assignments.end());
	}
	KorUndoCommandBase::push(new KorUndoModifyGrid(text, disc, assignments));
	return true;
}


void KorConstructionWidget::on_actionRemoveColumns_triggered() {
	removeSteps(1);
}


void KorConstructionWidget::on_actionRemoveRows_triggered() {
	removeSteps(2);
}


// Takes the selected columns (direction 1) or rows (direction 2) out of the grid, along with the
// coordinate outputs that lie in them.
void KorConstructionWidget::removeSteps(int direction) {
	unsigned int left, bottom, right, top;
	if (!editable() || !selection(left, bottom, right, top))
		return;
	const bool columns = direction == 1;
	KORVINA::Disc disc = project().m_disc;
	std::vector<double> & steps = columns ? disc.XSteps.m_data : disc.YSteps.m_data;
	const unsigned int first = columns ? left : bottom;
	const unsigned int last = columns ? right : top;
	// at least one column (row) stays
	if (last >= steps.size() || (first == 0 && last + 1 >= steps.size()))
		return;
	// The condition is needed because the indices are unsigned: with first = 0, first - 1 would
	// wrap to the largest number and sum() would return the whole length.
	const double low = first > 0 ? sum(steps, 0, first - 1) : 0.0;
	const double high = low + sum(steps, first, last);

	// Outputs inside the removed range or within 1e-8 m of its edges are dropped. Removing the
	// middle one of the steps 0.1, 0.2, 0.3 gives the range 0.1 to 0.3, so an output at 0.25 goes
	// and one at 0.4 stays. Other assignments are all kept here.
	std::vector<KORVINA::Assignment> assignments;
	for (const KORVINA::Assignment & a : project().m_assignments.m_assignments) {
		if (a.m_location == KORVINA::Assignment::AL_Coordinate) {
			const double c = columns ? a.m_x : a.m_y;
			if (c > low - 1e-8 && c < high + 1e-8)
				continue;
		}
		assignments.push_back(a);
	}
	const unsigned int nx = static_cast<unsigned int>(disc.XSteps.m_data.size());
	const unsigned int ny = static_cast<unsigned int>(disc.YSteps.m_data.size());
	const unsigned int nz = static_cast<unsigned int>(disc.ZSteps.m_data.size());
	// An empty replacement means that the steps first to last disappear without a substitute.
	KORVINA::Disc::modifySteps(direction, std::vector<double>(), first, last, nx, ny, nz, steps, assignments);
	pushGrid(columns ? tr("Columns removed") : tr("Rows removed"), disc, assignments);
}


// Tries on copies whether the selected columns or rows can become one. On success disc and
// assignments hold the merged state and range the indices after merging. All three are also
// overwritten when a message is shown and false is returned, so a caller must not use them then.
bool KorConstructionWidget::mergeCheck(int direction, KORVINA::Disc & disc, std::vector<KORVINA::Assignment> & assignments,
	KORVINA::Range & range)
{
	unsigned int left, bottom, right, top;
	if (!selection(left, bottom, right, top))
		return false;
	range.set(left, bottom, 0, right, top, 0);
	disc = project().m_disc;
	assignments = project().m_assignments.m_assignments;
	// Joins the steps that the construction does not need and adapts range to the new indices.
	// Columns 3 to 6 that end as 3 to 3 can be merged. If they end as 3 to 4, a boundary that must
	// stay lies between them, and the test below reports it.
	KORVINA::Disc::removeDiscretization(m_graphicsView->assignmentGrid(), disc.XSteps.m_data, disc.YSteps.m_data,
		disc.ZSteps.m_data, assignments, direction, range);
	if (direction == 1 && range.m_right != range.m_left) {
		Panelo::Dialogs::critical(this, tr("Invalid selection"), tr("The selected columns cannot be merged into a single column."));
		return false;
	}
	if (direction == 2 && range.m_top != range.m_bottom) {
		Panelo::Dialogs::critical(this, tr("Invalid selection"), tr("The selected rows cannot be merged into a single row."));
		return false;
	}
	return true;
}


void KorConstructionWidget::on_actionMergeColumns_triggered() {
	mergeSteps(1);
}


void KorConstructionWidget::on_actionMergeRows_triggered() {
	mergeSteps(2);
}


// The work is done by mergeCheck(), whose merged copies are pushed as they are. The selection then
// moves to the single remaining column or row.
void KorConstructionWidget::mergeSteps(int direction) {
	if (!editable())
		return;
	KORVINA::Disc disc;
	std::vector<KORVINA::Assignment> assignments;
	KORVINA::Range range;
	if (!mergeCheck(direction, disc, assignments, range))
		return;
	if (!pushGrid(direction == 1 ? tr("Columns merged") : tr("Rows merged"), disc, assignments))
		return;
	selectRange(range.m_left, range.m_bottom, range.m_right, range.m_top);
}


// Creates the dialog on first use. The connection is made here and not at each call, as otherwise
// one click on apply would run onDiscApplied() several times.
KorDiscDialog * KorConstructionWidget::discDialog() {
	if (m_discDialog == nullptr) {
		m_discDialog = new KorDiscDialog(this);
		connect(m_discDialog, &KorDiscDialog::discretizationApplied, this, &KorConstructionWidget::onDiscApplied);
	}
	return m_discDialog;
}


void KorConstructionWidget::on_actionDiscretizeColumns_triggered() {
	discretizeSteps(1);
}


void KorConstructionWidget::on_actionDiscretizeRows_triggered() {
	discretizeSteps(2);
}


// Replaces the selected columns or rows by a new grid chosen in the dialog. The selection must be
// mergeable into one step, because a new division must not move a boundary of the construction.
void KorConstructionWidget::discretizeSteps(int direction) {
	unsigned int left, bottom, right, top;
	if (!editable() || !selection(left, bottom, right, top))
		return;
	{
		// Only a trial: the merged copies end with this block, and the dialog receives the
		// original range.
		KORVINA::Disc disc;
		std::vector<KORVINA::Assignment> assignments;
		KORVINA::Range merged;
		if (!mergeCheck(direction, disc, assignments, merged))
			return;
	}
	KORVINA::Range range;
	range.set(left, bottom, 0, right, top, 0);
	KorDiscDialog * dialog = discDialog();
	// Both members are set before the dialog runs, because onDiscApplied() reads them for the undo
	// text while the dialog is still open.
	m_discAutomatic = false;
	m_discDirection = direction;
	if (dialog->execDiscretization(false, direction, range) != QDialog::Accepted)
		return;
	if (!pushGrid(direction == 1 ? tr("Column grid generated") : tr("Row grid generated"), dialog->resultDisc(),
		dialog->resultAssignments()))
	{
		return;
	}
	// The new grid can have more or fewer steps than the old selection, so the range to select
	// comes from the dialog.
	const KORVINA::Range & result = dialog->resultRange();
	selectRange(result.m_left, result.m_bottom, result.m_right, result.m_top);
}


// Tests the handler directly and not with editable(), so it also runs for 3D projects.
void KorConstructionWidget::on_actionAutoDiscretization_triggered() {
	if (KorProjectHandler::instance() == nullptr || !KorProjectHandler::instance()->isValid())
		return;
	const KORVINA::Disc & d = project().m_disc;
	// An empty direction counts as one step. Otherwise the subtraction of 1 below would wrap the
	// unsigned count around.
	const auto count = [](const ZEK::UnitVector & steps) {
		return std::max(1u, static_cast<unsigned int>(steps.m_data.size()));
	};
	KORVINA::Range range;
	range.set(0, 0, 0, count(d.XSteps) - 1, count(d.YSteps) - 1, count(d.ZSteps) - 1);
	KorDiscDialog * dialog = discDialog();
	m_discAutomatic = true;
	m_discDirection = 1;
	if (dialog->execDiscretization(true, 1, range) != QDialog::Accepted)
		return;
	pushGrid(tr("Automatic grid generation"), dialog->resultDisc(), dialog->resultAssignments());
	// The generation can cover the z direction too, so the layer panel is brought up to date, also
	// when the grid was refused.
	updateZLayerSelection();
}


// Handles an apply while the dialog stays open. Each apply is pushed as an undo step of its own,
// with a text chosen from the mode and direction stored before the dialog was started.
void KorConstructionWidget::onDiscApplied() {
	if (m_discDialog == nullptr)
		return;
	QString text;
	if (m_discAutomatic)
		text = tr("Grid generated (automatic)");
	else
		text = m_discDirection == 1 ? tr("Column grid generated") : tr("Row grid generated");
	pushGrid(text, m_discDialog->resultDisc(), m_discDialog->resultAssignments());
	updateZLayerSelection();
	// Handles the waiting events, repaints among them, before control returns to the dialog that
	// is still running.
	QApplication::processEvents();
}


// Joins the steps the construction does not need, within the selection or, without one, in the
// whole grid.
void KorConstructionWidget::on_actionRemoveDiscretization_triggered() {
	if (!editable())
		return;
	KORVINA::Disc disc = project().m_disc;
	std::vector<KORVINA::Assignment> assignments = project().m_assignments.m_assignments;
	unsigned int left, bottom, right, top;
	KORVINA::Range range;
	if (selection(left, bottom, right, top))
		range.set(left, bottom, 0, right, top, 0);
	else
		range.set(0, 0, 0, m_graphicsView->columnCount() - 1, m_graphicsView->rowCount() - 1,
			m_graphicsView->stackCount() - 1);
	// The direction is a bit mask here: 1 stands for columns and 2 for rows, so 1 | 2 treats both
	// in one call. Merging uses the same function with a single bit.
	KORVINA::Disc::removeDiscretization(m_graphicsView->assignmentGrid(), disc.XSteps.m_data, disc.YSteps.m_data,
		disc.ZSteps.m_data, assignments, 1 | 2, range);
	pushGrid(tr("Calculation grid removed"), disc, assignments);
}


void KorConstructionWidget::on_actionMirrorLeftRight_triggered() {
	mirror(1);
}


void KorConstructionWidget::on_actionMirrorTopBottom_triggered() {
	mirror(2);
}


// Reverses the steps of one direction and moves the assignments to their mirrored places.
// Coordinates are reflected at the total length, while index ranges and sides are exchanged.
void KorConstructionWidget::mirror(int direction) {
	if (!editable())
		return;
	const bool columns = direction == 1;
	KORVINA::Disc disc = project().m_disc;
	std::vector<double> & steps = columns ? disc.XSteps.m_data : disc.YSteps.m_data;
	// The last index is one past the end, which sum() cuts off, so this is the full length. An
	// output at 0.1 in a construction of 0.6 m moves to 0.5.
	const double total = sum(steps, 0, static_cast<unsigned int>(steps.size()));
	const unsigned int n = static_cast<unsigned int>(steps.size());
	std::vector<KORVINA::Assignment> assignments = project().m_assignments.m_assignments;
	for (KORVINA::Assignment & a : assignments) {
		if (a.m_location == KORVINA::Assignment::AL_Coordinate) {
			double & c = columns ? a.m_x : a.m_y;
			c = total - c;
			continue;
		}
		unsigned int & low = columns ? a.m_range.m_left : a.m_range.m_bottom;
		unsigned int & high = columns ? a.m_range.m_right : a.m_range.m_top;
		// Saved because low is overwritten before high is calculated from it. With n = 5 the range
		// 1 to 2 becomes 2 to 3: 5 - 1 - 2 = 2 and 5 - 1 - 1 = 3. The range must lie inside the
		// grid, as the numbers are unsigned.
		const unsigned int oldLow = low;
		low = n - 1 - high;
		high = n - 1 - oldLow;
		// An assignment on the left side belongs on the right side after mirroring, and the
		// reverse. Locations such as elements, or the sides of the other direction, stay as they
		// are.
		const KORVINA::Assignment::location_t lowSide = columns ? KORVINA::Assignment::AL_Left : KORVINA::Assignment::AL_Bottom;
		const KORVINA::Assignment::location_t highSide = columns ? KORVINA::Assignment::AL_Right : KORVINA::Assignment::AL_Top;
		if (a.m_location == lowSide)
			a.m_location = highSide;
		else if (a.m_location == highSide)
			a.m_location = lowSide;
	}
	std::reverse(steps.begin(), steps.end());
	pushGrid(columns ? tr("Mirrored construction left/right") : tr("Mirrored construction top/bottom"), disc,
		assignments);
}


// Adds a material assignment with the reference "VOID" for the selected cells and keeps the
// existing ones in the list. The grid does not change, so the command holds assignments only and
// the grid check is not needed.
void KorConstructionWidget::on_actionAssignVoidMaterial_triggered() {
	unsigned int left, bottom, right, top;
	if (!editable() || !selection(left, bottom, right, top))
		return;
	KORVINA::Assignment a;
	a.m_type = KORVINA::Assignment::AT_Material;
	a.m_location = KORVINA::Assignment::AL_Element;
	a.m_reference = "VOID";
	a.m_range.set(left, bottom, 0, right, top, 0);
	std::vector<KORVINA::Assignment> assignments = project().m_assignments.m_assignments;
	assignments.push_back(a);
	KorUndoCommandBase::push(new KorUndoAssignments(tr("Void region created"), assignments));
}


// Runs when the user switches the action; onModified() sets the check state with signals blocked
// and does not come here. If the user declines or the grid is refused, the action returns to its
// former state.
void KorConstructionWidget::on_actionRotationSymmetricGeometry_toggled(bool on) {
	if (!editable())
		return;
	std::vector<KORVINA::Assignment> assignments = project().m_assignments.m_assignments;
	if (on) {
		// the left side of the first column becomes the rotation axis, where the solver refuses interfaces
		auto onAxis = [](const KORVINA::Assignment & a) {
			return a.m_type == KORVINA::Assignment::AT_Interface && a.m_location == KORVINA::Assignment::AL_Left
				&& a.m_range.m_left == 0;
		};
		if (std::any_of(assignments.begin(), assignments.end(), onAxis)) {
			const bool remove = Panelo::Dialogs::question(this, tr("Rotation symmetric geometry"),
				tr("You must not assign interfaces to the rotation axis (left side) of a rotation symmetric geometry.")
				+ "\n\n" + tr("Remove the interface assignments on the rotation axis and switch to the rotation "
					"symmetric geometry?"));
			if (!remove) {
				// Resetting the check state would emit toggled and run this slot again for the
				// opposite direction, so signals are blocked until the end of the block.
				const QSignalBlocker blocker(m_actionRotationSymmetricGeometry);
				m_actionRotationSymmetricGeometry->setChecked(false);
				return;
			}
			// removed in the same undo step as the switch
			assignments.erase(std::remove_if(assignments.begin(), assignments.end(), onAxis), assignments.end());
		}
	}
	KORVINA::Disc disc = project().m_disc;
	// The geometry is expressed by a single z step: 0 for rotation symmetric and 1 m for regular.
	// Switching back therefore gives a depth of 1 m, whatever depth was set before.
	disc.ZSteps.m_data.assign(1, on ? 0.0 : 1.0);
	disc.ZSteps.m_unit = ZEK::Unit("m");
	// coordinate outputs move onto the plane of the rotation symmetric geometry in the same step
	if (!pushGrid(tr("Switch between rotation symmetric and regular geometry"), disc, assignments)) {
		// pushGrid() has changed nothing in this case, but the action already shows the new state
		// and has to be set back without starting the slot again.
		const QSignalBlocker blocker(m_actionRotationSymmetricGeometry);
		m_actionRotationSymmetricGeometry->setChecked(!on);
		return;
	}
	m_actionMirrorLeftRight->setEnabled(!on);
	updateZLayerSelection();
}
