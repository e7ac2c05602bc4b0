/*
 * Builds the grid of a new project from one of two inputs, a table of layers or a construction
 * drawn in a dialog; the geometry type decides which. The layers are held in m_layers in the order
 * of the table, the drawn grid in m_columnWidths, m_rowHeights and m_assignments2D. validatePage()
 * holds the page while geometryProblem() finds a reason against the input. storeGeometry() then
 * turns the input into element sizes and material assignments, and createDiscretisation() has to
 * follow it with the same disc and assignments, as it splits the elements made there.
 */
#include "KorNewProjectWPGeometry.h"
#include "ui_KorNewProjectWPGeometry.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QSignalBlocker>
#include <QTableWidgetItem>

#include <KORVINA/Disc.h>
#include <KORVINA/Discretization.h>
#include <KORVINA/Range.h>
#include <Panelo/Dialogs.h>
#include <Panelo/LanguageHandler.h>
#include <ZEK/matrix_3d.h>

#include "KorGuiUtils.h"
#include "KorInput2DConstructionDialog.h"
#include "LayerTableItemDelegate.h"

namespace {

/*! Width in m of the steps of a free grid and of new layers. */
const double DEFAULT_STEP = 0.1;

/*! The refined widths of a layer are multiples of this (m): with at most six digits, as the
	project file writes them. */
const double STEP_QUANTUM = 1e-7;

/*! Picture of each geometry type below ":/gfx/construction/grid_types/". */
const char * const GEOMETRY_PICTURES[NUM_WGT] = {
	"grid_1D_hor_.svg",
	"grid_1D_ver.svg",
	"grid_2D.svg",
	"grid_3D.svg",
	"grid_2D_rot.svg",
	"grid_3D_rot.svg"
};

} // namespace


KorNewProjectWPGeometry::KorNewProjectWPGeometry(QWidget * parent) :
	QWizardPage(parent),
	m_ui(new Ui::KorNewProjectWPGeometry)
{
	m_ui->setupUi(this);
	setPixmap(QWizard::WatermarkPixmap,
			  QPixmap(":/gfx/Korvina_Logo_headline/Korvina_Logo_headline_background_128x600_rotated.png"));
	setTitle(tr("Geometry setup"));
	setSubTitle(tr("Please select the geometry to be used in the project. The geometry type can later be "
				   "changed by adding rows and columns and changing the rotation-symmetric geometry option."));

	// Called while the combo box is still empty: itemData() is then invalid and the slot takes the
	// index itself as the type, which prepares page, picture and spin boxes for a wall.
	on_comboBoxGeometryType_currentIndexChanged(WGT_1DVertical);

	registerField(KorWizardField::GeometryType, m_ui->comboBoxGeometryType);
	registerField(KorWizardField::ColumnCount, m_ui->spinBoxColumnCount);
	registerField(KorWizardField::RowCount, m_ui->spinBoxRowCount);
	registerField(KorWizardField::CreateDiscretisation, m_ui->checkBoxDiscretisation);

	{
		// The first item added to an empty combo box becomes the current one and would run the
		// slot again.
		const QSignalBlocker blocker(m_ui->comboBoxGeometryType);
		const QString texts[NUM_WGT] = {
			tr("1D Vertical (Wall)"),
			tr("1D Horizontal (Floor/Ceiling/Roof)"),
			tr("2D (Cartesian Grid)"),
			tr("3D (Cartesian Grid)"),
			tr("2D Rotation-Symmetric"),
			tr("3D Rotation-Symmetric")
		};
		for (int t = 0; t < NUM_WGT; ++t)
			m_ui->comboBoxGeometryType->addItem(texts[t], t);
	}

	QTableWidget * table = m_ui->tableWidgetLayers;
	const QString thicknessHeader = tr("Thickness in m");
	table->setHorizontalHeaderLabels(QStringList() << thicknessHeader << tr("Material name"));
	// The delegate holds pointers to both vectors, so they are changed in place and not replaced
	// by other objects.
	table->setItemDelegate(new LayerTableItemDelegate(&m_materials, &m_layers, table));
	KorGuiUtils::setTableRowHeight(table, false);
	table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
	const int minWidth = QFontMetrics(table->horizontalHeader()->font()).horizontalAdvance(thicknessHeader) + 24;
	// Wide enough for the header in the language shown, as its translations differ in length.
	table->setColumnWidth(0, std::max(table->columnWidth(0), minWidth));
	table->setRowCount(0);
	m_ui->label2DConstructionPreview->setVisible(false);
}


KorNewProjectWPGeometry::~KorNewProjectWPGeometry() {
	delete m_ui;
}


// Layers of a wall are columns, those of a floor are rows. The types drawn in the dialog give 0,
// with which updateLayerTable() empties the table.
unsigned int KorNewProjectWPGeometry::layerCount() const {
	switch (geometryType()) {
		case WGT_1DVertical:
		case WGT_2DRotationSymmetric:
			return static_cast<unsigned int>(m_ui->spinBoxColumnCount->value());
		case WGT_1DHorizontal:
			return static_cast<unsigned int>(m_ui->spinBoxRowCount->value());
		default:
			return 0;
	}
}


// Rebuilds the table from m_layers, which grows here but is not cut: going from 4 layers to 2 and
// back to 4 shows the old thicknesses and materials again. Code that reads m_layers must therefore
// stop at layerCount(), not at the size of the vector.
void KorNewProjectWPGeometry::updateLayerTable() {
	const unsigned int n = layerCount();
	QTableWidget * table = m_ui->tableWidgetLayers;
	table->setRowCount(static_cast<int>(n));

	const std::string defaultMaterial = m_materials.empty() ? std::string() : m_materials.front().m_displayName;
	// A single layer made before the materials were known has no name yet and takes the first
	// material once there is one. With more layers an empty name stays empty.
	if (n == 1 && !m_materials.empty() && !m_layers.empty() && m_layers.front().m_materialName.empty())
		m_layers.front().m_materialName = defaultMaterial;
	while (m_layers.size() < n)
		m_layers.push_back(KorWizardSeedLayer{ DEFAULT_STEP, defaultMaterial });

	for (unsigned int i = 0; i < n; ++i) {
		const KorWizardSeedLayer & layer = m_layers[i];
		const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsEditable;
		QTableWidgetItem * thicknessItem = new QTableWidgetItem(LayerTableItemDelegate::thicknessText(layer.m_thickness));
		thicknessItem->setFlags(flags);
		// The table owns its items: setItem() deletes the item that was in the cell.
		table->setItem(static_cast<int>(i), 0, thicknessItem);
		QTableWidgetItem * materialItem = new QTableWidgetItem(QString::fromStdString(layer.m_materialName));
		materialItem->setFlags(flags);
		table->setItem(static_cast<int>(i), 1, materialItem);
	}
}


void KorNewProjectWPGeometry::setMaterials(const std::vector<KORVINA::MaterialReference> & materials) {
	// Handing in m_materials itself skips the copy and just rebuilds the table. Layers keep their
	// material names, even those the new list lacks.
	if (&materials != &m_materials)
		m_materials = materials;
	updateLayerTable();
}


void KorNewProjectWPGeometry::renameLayerMaterials(const std::map<std::string, std::string> & nameMap) {
	for (KorWizardSeedLayer & layer : m_layers) {
		// Looked up once per layer by its old name, so names can be swapped: with A to B and B to
		// A, a layer of A ends as B and is not turned back.
		const auto it = nameMap.find(layer.m_materialName);
		if (it != nameMap.end())
			layer.m_materialName = it->second;
	}
	updateLayerTable();
}


void KorNewProjectWPGeometry::setFromSeed(unsigned int geometryType, const std::vector<KorWizardSeedLayer> & layers) {
	// The type is set before m_layers is replaced. Its slot may run updateLayerTable(), which
	// fills m_layers up to the old count: with 3 imported layers and 5 columns from before, the
	// count below would come out as 5.
	const int index = m_ui->comboBoxGeometryType->findData(static_cast<int>(geometryType));
	if (index >= 0)
		m_ui->comboBoxGeometryType->setCurrentIndex(index);
	// the imported thicknesses as they are: the editors' limits are for typing; only a layer of
	// no thickness would give a zero-width element
	m_layers = layers;
	for (KorWizardSeedLayer & layer : m_layers)
		if (layer.m_thickness <= 0)
			layer.m_thickness = LayerTableItemDelegate::MIN_THICKNESS;
	// and all layers, also more than can be typed in
	const int count = std::max(1, static_cast<int>(m_layers.size()));
	// A spin box cuts a value at its maximum, so the limit is raised first; otherwise the layers
	// beyond it would be lost. An empty import counts as one layer, which updateLayerTable() then
	// makes with default values.
	for (QSpinBox * spinBox : { m_ui->spinBoxColumnCount, m_ui->spinBoxRowCount })
		if (spinBox->maximum() < count)
			spinBox->setMaximum(count);
	if (geometryType == WGT_1DVertical || geometryType == WGT_2DRotationSymmetric) {
		m_ui->spinBoxColumnCount->setValue(count);
		m_ui->spinBoxRowCount->setValue(1);
	}
	else if (geometryType == WGT_1DHorizontal) {
		m_ui->spinBoxColumnCount->setValue(1);
		m_ui->spinBoxRowCount->setValue(count);
	}
	// Needed although the spin boxes have slots: setting a value they already have sends no
	// signal, and the table would keep the old layers.
	updateLayerTable();
}


void KorNewProjectWPGeometry::storeGeometry(KORVINA::Disc & disc, std::vector<KORVINA::Assignment> & assignments,
											const std::vector<KORVINA::MaterialReference> & /*materials*/) const
{
	const int type = geometryType();
	const unsigned int columns = static_cast<unsigned int>(m_ui->spinBoxColumnCount->value());
	const unsigned int rows = static_cast<unsigned int>(m_ui->spinBoxRowCount->value());
	// A default grid in the size of the spin boxes; the cases below replace what the geometry type
	// defines otherwise.
	disc.XSteps.m_data.assign(columns, DEFAULT_STEP);
	disc.YSteps.m_data.assign(rows, DEFAULT_STEP);
	disc.ZSteps.m_data.assign(1, 1.0);

	// a layer the table never showed keeps the default thickness
	auto thickness = [this](unsigned int i) {
		return i < m_layers.size() ? m_layers[i].m_thickness : DEFAULT_STEP;
	};
	switch (type) {
		case WGT_1DVertical:
			disc.YSteps.m_data.assign(1, 1.0);
			for (unsigned int i = 0; i < columns; ++i)
				disc.XSteps.m_data[i] = thickness(i);
			break;
		case WGT_2DRotationSymmetric:
			// the first column lies on the axis: the layer shown as outside is the last one
			disc.YSteps.m_data.assign(1, 1.0);
			// With 3 columns, layer 0 goes to column 2 and layer 2 to column 0 at the axis.
			for (unsigned int i = 0; i < columns; ++i)
				disc.XSteps.m_data[columns - 1 - i] = thickness(i);
			// A depth of 0 instead of 1 is what sets this grid apart from that of a wall.
			disc.ZSteps.m_data.assign(1, 0.0);
			break;
		case WGT_1DHorizontal:
			disc.XSteps.m_data.assign(1, 1.0);
			// y runs upwards and the table downwards: with 3 rows, the steps 0, 1, 2 take the
			// layers 2, 1, 0.
			for (unsigned int i = 0; i < rows; ++i)
				disc.YSteps.m_data[i] = thickness(rows - 1 - i);
			break;
		default:
			// Without a drawing the default grid stays. The drawn assignments bring their own
			// ranges and materials, so this case returns before the loop for layers.
			if (!m_columnWidths.empty())
				disc.XSteps.m_data = m_columnWidths;
			if (!m_rowHeights.empty())
				disc.YSteps.m_data = m_rowHeights;
			assignments.insert(assignments.end(), m_assignments2D.begin(), m_assignments2D.end());
			if (type == WGT_3DRotationSymmetric)
				disc.ZSteps.m_data.assign(1, 0.0);
			return;
	}

	const unsigned int n = layerCount();
	// Both limits count: m_layers may hold more layers than are in use.
	for (unsigned int i = 0; i < n && i < m_layers.size(); ++i) {
		// A layer without a material keeps its element in the grid but gets no assignment.
		if (m_layers[i].m_materialName.empty())
			continue;
		KORVINA::Assignment assignment;
		assignment.m_type = KORVINA::Assignment::AT_Material;
		assignment.m_location = KORVINA::Assignment::AL_Element;
		assignment.m_reference = m_layers[i].m_materialName;
		// The range has to name the element that took the thickness of this layer above. set()
		// takes the first x, y, z and then the last ones: with n = 3, layer 0 of a floor is row 2,
		// that is (0, 2, 0, 0, 2, 0).
		if (type == WGT_1DHorizontal)
			assignment.m_range.set(0, n - 1 - i, 0, 0, n - 1 - i, 0);
		else if (type == WGT_2DRotationSymmetric)
			assignment.m_range.set(n - 1 - i, 0, 0, n - 1 - i, 0, 0);
		else
			assignment.m_range.set(i, 0, 0, i, 0, 0);
		assignments.push_back(assignment);
	}
}


void KorNewProjectWPGeometry::createDiscretisation(KORVINA::Disc & disc, std::vector<KORVINA::Assignment> & assignments,
												   const std::vector<KORVINA::MaterialReference> & materials) const
{
	const int type = geometryType();
	const unsigned int n = layerCount();
	// also a single layer: the solver takes no grid of one element
	if (!m_ui->checkBoxDiscretisation->isChecked() || !isLayerGeometryType(static_cast<unsigned int>(type))
		|| n < 1 || m_layers.size() < n || m_materials.empty())
	{
		// The grid keeps the one element per layer that storeGeometry() made.
		return;
	}
	const unsigned int nx = static_cast<unsigned int>(disc.XSteps.m_data.size());
	const unsigned int ny = static_cast<unsigned int>(disc.YSteps.m_data.size());
	const unsigned int nz = static_cast<unsigned int>(disc.ZSteps.m_data.size());
	if (nx == 0 || ny == 0 || nz == 0)
		return;

	// Maps the assignments to the elements as they are before the split, so it has to be built
	// ahead of autoDisc().
	KORVINA::Discretization::AssignmentGrid grid;
	KORVINA::Discretization::updateDiscAssignmentGrid(nx, ny, nz, assignments, materials, grid);

	// 1 splits along x and 2 along y; the vector of steps and the ends of the ranges below are
	// picked by the same number.
	const int direction = type == WGT_1DHorizontal ? 2 : 1;
	KORVINA::Range range;
	// The whole grid; the last indices are inclusive, hence the - 1.
	range.set(0, 0, 0, nx - 1, ny - 1, nz - 1);
	// the layers' thicknesses, by the element each material assignment covers before the refinement
	std::vector<double> & steps = direction == 1 ? disc.XSteps.m_data : disc.YSteps.m_data;
	// The refinement changes the ranges, so a thickness is remembered with the position of its
	// assignment in the list. This relies on the refinement keeping the order of the assignments.
	std::vector<std::pair<std::size_t, double> > layerThickness;
	for (std::size_t k = 0; k < assignments.size(); ++k) {
		const KORVINA::Assignment & a = assignments[k];
		const unsigned int first = direction == 1 ? a.m_range.m_left : a.m_range.m_bottom;
		const unsigned int last = direction == 1 ? a.m_range.m_right : a.m_range.m_top;
		// An assignment that covers one element in the split direction is a layer; for a wider one
		// steps[first] would not be its thickness.
		if (a.m_type == KORVINA::Assignment::AT_Material && first == last && first < steps.size())
			layerThickness.emplace_back(k, steps[first]);
	}
	if (n == 1) {
		// no neighbour to refine towards: finer at both faces
		KORVINA::Disc::discretizeRange(disc.XSteps.m_data, disc.YSteps.m_data, disc.ZSteps.m_data, assignments,
			direction, range, false, 3, 0.001, 0.02, 1.3, true);
	}
	else {
		KORVINA::Disc::autoDisc(grid, disc.XSteps.m_data, disc.YSteps.m_data, disc.ZSteps.m_data, assignments,
								direction, range, 0.001, 0.02, 1.3, true);
	}
	// The refined elements of a layer add up to its thickness: the widths are whole multiples of
	// STEP_QUANTUM (the project file's numbers hold them as they are); what the rounding took or
	// gave goes to the widest element when it is too much, else to the narrowest, so that the
	// limits of the refinement hold, and the last element then evens out the sum's own rounding.
	for (const auto & layer : layerThickness) {
		// The range is read again as it is after the refinement: a layer that was element 0 may
		// now reach from 0 to 11.
		const KORVINA::Assignment & a = assignments[layer.first];
		const unsigned int first = direction == 1 ? a.m_range.m_left : a.m_range.m_bottom;
		const unsigned int last = direction == 1 ? a.m_range.m_right : a.m_range.m_top;
		if (first > last || last >= steps.size())
			continue;
		// The correction works on a copy, so the steps stay as the refinement left them if the
		// result is not usable.
		std::vector<double> refined(steps.begin() + first, steps.begin() + last + 1);
		double sum = 0;
		for (double & w : refined) {
			// A width of 0.00123456 becomes 12346 quanta, 0.0012346. The lower bound of one
			// quantum keeps a very small width from being rounded to 0.
			w = std::max(STEP_QUANTUM, std::round(w / STEP_QUANTUM) * STEP_QUANTUM);
			sum += w;
		}
		// A layer of 0.01 in three equal parts has widths of 0.0033333, which add up to 0.0099999;
		// the rest of 0.0000001 makes the first one 0.0033334.
		const double rest = layer.second - sum;
		auto target = rest < 0 ? std::max_element(refined.begin(), refined.end())
			: std::min_element(refined.begin(), refined.end());
		*target += rest;
		// summed in order, as the grid's coordinates are, the widths give the thickness exactly:
		// the last width takes what the others leave, to the last bit of the double
		double others = 0;
		// With a single element the loop adds nothing and the last width is the whole thickness.
		for (std::size_t j = 0; j + 1 < refined.size(); ++j)
			others += refined[j];
		double & lastWidth = refined.back();
		lastWidth = layer.second - others;
		// The sum of doubles is rounded, so adding the difference back can miss the thickness by
		// the last bit. nextafter() moves the width to the neighbouring double, up or down; the
		// limit of four steps ends the search when no width gives the exact sum.
		for (int bit = 0; bit < 4 && others + lastWidth != layer.second; ++bit)
			lastWidth = std::nextafter(lastWidth, others + lastWidth < layer.second ? HUGE_VAL : -HUGE_VAL);
		// A negative rest larger than the widest element would leave a width of 0 or less; such a
		// result is dropped.
		if (*target > 0 && lastWidth > 0)
			std::copy(refined.begin(), refined.end(), steps.begin() + first);
	}
}


// Gives the reason for the user why the solver could not calculate the input, or an empty text if
// none is found. Size and material are looked at before the number of elements, so the message
// names the first thing to do.
QString KorNewProjectWPGeometry::geometryProblem() const {
	const int type = geometryType();
	if (!isLayerGeometryType(static_cast<unsigned int>(type))) {
		bool material = false;
		for (const KORVINA::Assignment & a : m_assignments2D)
			material = material || a.m_type == KORVINA::Assignment::AT_Material;
		if (m_columnWidths.empty() || m_rowHeights.empty() || !material)
			return tr("This geometry needs a construction: please draw it with '%1' first. Without it the grid "
				"holds no material and cannot be calculated.").arg(m_ui->pushButton2DConstruction->text());
		// Columns times rows: 1 x 1 is refused, 1 x 2 passes.
		if (m_columnWidths.size() * m_rowHeights.size() < 2)
			return tr("The construction has a single element; the solver cannot calculate a grid of one element. "
				"Please add columns or rows.");
		return QString();
	}
	const unsigned int n = layerCount();
	bool material = false;
	// One layer with a material is enough; others may be without.
	for (unsigned int i = 0; i < n && i < m_layers.size(); ++i)
		material = material || !m_layers[i].m_materialName.empty();
	if (n == 0 || !material)
		return tr("No layer has a material; please choose a material for the layers.");
	if (n == 1 && !m_ui->checkBoxDiscretisation->isChecked())
		return tr("A construction of one layer is one element of the grid, which the solver cannot calculate. "
			"Please tick '%1' or add a layer.").arg(m_ui->checkBoxDiscretisation->text());
	return QString();
}


bool KorNewProjectWPGeometry::validatePage() {
	// the layers as the table shows them: a refused thickness text holds the page with its reason,
	// a typed one that the layer takes is taken first
	if (Panelo::LanguageHandler::holdRefusedText(this))
		return false;
	QTableWidget * table = m_ui->tableWidgetLayers;
	// indexWidget() gives the editor open on the current cell, or null. Its text has to go through
	// the delegate before geometryProblem() looks at the layers.
	if (QWidget * editor = table->indexWidget(table->currentIndex()))
		table->itemDelegate()->setModelData(editor, table->model(), table->currentIndex());
	const QString problem = geometryProblem();
	if (problem.isEmpty())
		return true;
	Panelo::Dialogs::critical(this, tr("Geometry setup"), problem);
	return false;
}


void KorNewProjectWPGeometry::on_comboBoxGeometryType_currentIndexChanged(int index) {
	const QVariant data = m_ui->comboBoxGeometryType->itemData(index);
	const int type = data.isValid() ? data.toInt() : index;
	// The count across the layers is locked: rows for a wall, columns for a floor. The drawn grid
	// types leave both open.
	m_ui->spinBoxRowCount->setEnabled(type != WGT_1DVertical && type != WGT_2DRotationSymmetric);
	m_ui->spinBoxColumnCount->setEnabled(type != WGT_1DHorizontal);
	// An emptied combo box reports -1, which must not index the array of pictures.
	if (type >= 0 && type < NUM_WGT)
		m_ui->widgetGeometryPixmap->load(QString(":/gfx/construction/grid_types/%1").arg(GEOMETRY_PICTURES[type]));
	m_ui->stackedWidget->setVisible(true);
	if (isLayerGeometryType(static_cast<unsigned int>(type))) {
		m_ui->stackedWidget->setCurrentWidget(m_ui->page1D);
		updateLayerTable();
	}
	else {
		m_ui->stackedWidget->setCurrentWidget(m_ui->page2DStandard);
		showPreview();
	}
}


// While the page of the drawn grid is shown, the counts do not concern the table, for instance
// when the dialog's result is written to the spin boxes.
void KorNewProjectWPGeometry::on_spinBoxRowCount_valueChanged(int /*value*/) {
	if (m_ui->stackedWidget->currentWidget() == m_ui->page1D)
		updateLayerTable();
}


void KorNewProjectWPGeometry::on_spinBoxColumnCount_valueChanged(int /*value*/) {
	if (m_ui->stackedWidget->currentWidget() == m_ui->page1D)
		updateLayerTable();
}


void KorNewProjectWPGeometry::on_pushButton2DConstruction_clicked() {
	KorInput2DConstructionDialog dialog(this);
	dialog.setMaterials(m_materials);
	// A former drawing is handed back for editing if it is complete; otherwise the dialog starts
	// without one.
	if (!m_columnWidths.empty() && !m_rowHeights.empty() && !m_assignments2D.empty())
		dialog.setConstructionGrid(m_columnWidths, m_rowHeights, m_assignments2D);
	if (Panelo::Dialogs::exec(dialog) != QDialog::Accepted)
		return;

	// Reached after OK alone: a cancelled dialog leaves the former drawing as it was.
	m_columnWidths = dialog.columnWidths();
	m_rowHeights = dialog.rowHeights();
	m_assignments2D = dialog.assignments();
	const QImage image = dialog.renderImage();
	// Without a new image the former preview stays.
	if (!image.isNull()) {
		m_preview = QPixmap::fromImage(image);
		showPreview();
	}
	if (!m_columnWidths.empty() && !m_rowHeights.empty()) {
		// The spin boxes just show the size of the drawing; storeGeometry() takes the widths and
		// heights themselves.
		m_ui->spinBoxColumnCount->setValue(static_cast<int>(m_columnWidths.size()));
		m_ui->spinBoxRowCount->setValue(static_cast<int>(m_rowHeights.size()));
	}
}


// The fallback serves calls during construction, when the combo box has no items yet, and agrees
// with the type the constructor starts with.
int KorNewProjectWPGeometry::geometryType() const {
	const QVariant data = m_ui->comboBoxGeometryType->currentData();
	return data.isValid() ? data.toInt() : WGT_1DVertical;
}


void KorNewProjectWPGeometry::showPreview() {
	QLabel * label = m_ui->label2DConstructionPreview;
	if (m_preview.isNull()) {
		label->setVisible(false);
		return;
	}
	// Scaled from the full-size m_preview at each call, so repeated scaling does not blur the
	// picture.
	label->setPixmap(m_preview.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
	label->setVisible(true);
}
