/*
 * Turns the check boxes and two step sizes of a wizard page into the output definitions of a
 * project: two output grids, an output file per selected quantity and an assignment that ties it
 * to mesh elements. storeOutputs() must run after the mesh and the interface assignments are in
 * the project, because element ranges and the choice of sides are derived from them.
 * createFieldOutput() appends to the ends of the project's lists, and its caller then adjusts the
 * new entries through back(). Choices from other pages arrive as wizard fields, and the enabled
 * state of the 1D group box also steers what is stored.
 */
#include "KorNewProjectWPOutputs.h"
#include "ui_KorNewProjectWPOutputs.h"

#include <limits>
#include <set>

#include <QPixmap>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/Parameter.h>
#include <ZEK/Quantity.h>
#include <ZEK/Unit.h>

#include <KORVINA/Assignment.h>
#include <KORVINA/Interval.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/OutputFile.h>
#include <KORVINA/OutputGrid.h>
#include <KORVINA/OutputGridRules.h>
#include <KORVINA/Project.h>

#include "KorSettings.h"
#include "KorWizardSeed.h"

namespace {

const char * const WATERMARK = ":/gfx/Korvina_Logo_headline/Korvina_Logo_headline_background_128x600_rotated.png";

/*! A grid of one interval lasting to the end of the simulation with the step of the edit. */
KORVINA::OutputGrid outputGrid(const QString & nameTemplate, Panelo::ParameterEdit * stepEdit) {
	KORVINA::Interval interval;
	// The duration of 0 is what makes the interval last to the end of the simulation.
	interval.m_para[KORVINA::Interval::IP_DURATION] =
		ZEK::Parameter(KORVINA::KeywordList::Keyword("Interval::para_t", KORVINA::Interval::IP_DURATION), 0, "a");
	const ZEK::Parameter step = stepEdit->toParameter(
		KORVINA::KeywordList::Keyword("Interval::para_t", KORVINA::Interval::IP_STEPSIZE));
	interval.m_para[KORVINA::Interval::IP_STEPSIZE] = step;
	KORVINA::OutputGrid grid;
	// The step and its unit become part of the name: 1.5 d gives "Fields/Profiles (1.5 d)" when
	// untranslated. Output files refer to their grid by this name.
	grid.m_name = nameTemplate.arg(step.get_value(), 0, 'g', -1)
		.arg(QString::fromStdString(step.IO_unit.name())).trimmed().toStdString();
	grid.m_intervals.push_back(interval);
	return grid;
}

std::string outputName(const QString & text) {
	return text.trimmed().toStdString();
}

/*! True when an interface is assigned to that outer side of a 1D construction: the first or last
	column (type 0) or row (type 1). The solver refuses a side output on a side without one. */
bool sideHasInterface(const KORVINA::Project & project, bool horizontal, bool first) {
	const std::size_t steps = horizontal ? project.m_disc.YSteps.m_data.size() : project.m_disc.XSteps.m_data.size();
	// Without steps there is no outer element, and steps - 1 below would wrap around.
	if (steps == 0)
		return false;
	const unsigned int last = static_cast<unsigned int>(steps - 1);
	for (const KORVINA::Assignment & a : project.m_assignments.m_assignments) {
		if (a.m_type != KORVINA::Assignment::AT_Interface)
			continue;
		// Rows count from the bottom: the first side is row 0 at the bottom, the last side the top
		// row. With 40 rows that is row 39.
		if (horizontal) {
			if (first ? (a.m_location == KORVINA::Assignment::AL_Bottom && a.m_range.m_bottom == 0)
					  : (a.m_location == KORVINA::Assignment::AL_Top && a.m_range.m_top == last))
				return true;
		}
		else if (first ? (a.m_location == KORVINA::Assignment::AL_Left && a.m_range.m_left == 0)
					   : (a.m_location == KORVINA::Assignment::AL_Right && a.m_range.m_right == last))
			return true;
	}
	return false;
}

/*! The centre of element index along one direction, in m. */
double elementCentre(const std::vector<double> & widths, unsigned int index) {
	// Adds the widths before the element and half of its own: widths 0.01, 0.02, 0.04 and index 2
	// give 0.03 + 0.02 = 0.05 m. The index must be below widths.size(), which the caller checks.
	double pos = 0;
	for (unsigned int i = 0; i < index; ++i)
		pos += widths[i];
	return pos + 0.5 * widths[index];
}

/*! Every output assigned to one element becomes an output at that element's centre: the form
	that needs no upgrade when the project is opened, and that stays in place when the grid is
	refined later. */
void placeSingleElementOutputs(KORVINA::Project & project) {
	const std::vector<double> & dx = project.m_disc.XSteps.m_data;
	const std::vector<double> & dy = project.m_disc.YSteps.m_data;
	const std::vector<double> & dz = project.m_disc.ZSteps.m_data;
	for (KORVINA::Assignment & a : project.m_assignments.m_assignments) {
		const KORVINA::Range & r = a.m_range;
		// Leaves alone what spans several elements, such as a profile over columns 0 to 39, and
		// what sits on a side, such as the heat flux outputs. The size tests keep elementCentre()
		// from reading past the end of a step list.
		if (a.m_type != KORVINA::Assignment::AT_Output || a.m_location != KORVINA::Assignment::AL_Element
			|| r.m_left != r.m_right || r.m_bottom != r.m_top || r.m_back != r.m_front
			|| r.m_left >= dx.size() || r.m_bottom >= dy.size() || r.m_back >= dz.size())
		{
			continue;
		}
		a.m_location = KORVINA::Assignment::AL_Coordinate;
		a.m_x = elementCentre(dx, r.m_left);
		a.m_y = elementCentre(dy, r.m_bottom);
		a.m_z = elementCentre(dz, r.m_back);
	}
}

} // namespace


KorNewProjectWPOutputs::KorNewProjectWPOutputs(QWidget * parent) :
	QWizardPage(parent),
	m_ui(new Ui::KorNewProjectWPOutputs)
{
	m_ui->setupUi(this);
	setTitle(tr("Setup predefined outputs"));
	setSubTitle(tr("Select the outputs you want to create and the associated output grids. The profile outputs will "
		"be already assigned to span the initial geometry."));
	setPixmap(QWizard::WatermarkPixmap, QPixmap(WATERMARK));

	const double maxStep = std::numeric_limits<double>::max();
	const QString toolTip = tr("A positive numeric value is required.");
	m_ui->lineEditFieldsGrid->setup(m_ui->comboBoxFieldsGrid, ZEK::Unit("d"), 0, maxStep, toolTip, false, true);
	m_ui->lineEditSingleGrid->setup(m_ui->comboBoxSingleGrid, ZEK::Unit("h"), 0, maxStep, toolTip, false, true);
	m_ui->lineEditFieldsGrid->setFromParameter(ZEK::Parameter("fields", 1.5, "d"));
	m_ui->lineEditSingleGrid->setFromParameter(ZEK::Parameter("singles", 1, "h"));

	// Hidden until updateSurfaceOutputs() decides; the wizard fields it reads are not available
	// before the page belongs to a wizard.
	m_ui->labelSurfaceOutputsNote->setVisible(false);
	// textEdited reports typing but not values set by code, so the defaults above do not trigger
	// it.
	connect(m_ui->lineEditFieldsGrid, &QLineEdit::textEdited, this, &KorNewProjectWPOutputs::onLineEditEdited);
	connect(m_ui->lineEditSingleGrid, &QLineEdit::textEdited, this, &KorNewProjectWPOutputs::onLineEditEdited);
}


KorNewProjectWPOutputs::~KorNewProjectWPOutputs() {
	delete m_ui;
}


// Runs when the user arrives by Next, so the fields of the earlier pages are current. The four
// moisture boxes are set anew on each such visit, which overwrites earlier clicks on them; the
// temperature and heat flux boxes keep their state.
void KorNewProjectWPOutputs::initializePage() {
	const bool moisture = !field(KorWizardField::ThermalCalculation).toBool();
	updateSurfaceOutputs();
	for (QCheckBox * box : { m_ui->checkBoxOPMoistureContentProfile, m_ui->checkBoxOPMoistureMassIntegral,
		m_ui->checkBoxOPRelativeHumidityProfile, m_ui->checkBoxOPSurfaceRelativeHumidity })
	{
		box->setChecked(moisture);
		box->setEnabled(moisture);
	}
}


bool KorNewProjectWPOutputs::isComplete() const {
	// the step rule of the solver, in s after the unit's conversion
	for (Panelo::ParameterEdit * edit : { m_ui->lineEditFieldsGrid, m_ui->lineEditSingleGrid }) {
		// Tested first so that the step is read from a valid edit.
		if (!edit->isValid())
			return false;
		const ZEK::Parameter step = edit->toParameter(KORVINA::KeywordList::Keyword("Interval::para_t",
			KORVINA::Interval::IP_STEPSIZE));
		const std::string problem = KORVINA::OutputGridRules::stepSizeProblem(step.value);
		// An empty text means that the step is accepted. The rule sees seconds: 1.5 d is tested as
		// 129600, 1 h as 3600.
		if (!problem.empty()) {
			edit->setToolTip(tr("Invalid step size.") + "\n" + QString::fromStdString(problem));
			return false;
		}
	}
	return true;
}


void KorNewProjectWPOutputs::storeOutputs(KORVINA::Project & project) const {
	// Skipping leaves the project untouched, without even the grids.
	if (m_ui->checkBoxSkip->isChecked())
		return;
	const bool leftIsOutside = field(KorWizardField::LeftIsOutside).toBool();
	const bool moisture = !field(KorWizardField::ThermalCalculation).toBool();
	const int geometryType = field(KorWizardField::GeometryType).toInt();

	// Both grids are stored even if no output uses them. The copies kept here supply the names for
	// the output files.
	const KORVINA::OutputGrid profileGrid = outputGrid(tr("Fields/Profiles (%1 %2)"), m_ui->lineEditFieldsGrid);
	const KORVINA::OutputGrid singleGrid = outputGrid(tr("Single values (%1 %2)"), m_ui->lineEditSingleGrid);
	project.m_outputs.m_grids.push_back(profileGrid);
	project.m_outputs.m_grids.push_back(singleGrid);

	if (m_ui->checkBoxOPTemperatureProfile->isChecked())
		createFieldOutput(project, outputName(tr("Temperature profile")), "Temperature", profileGrid.m_name);
	// The moisture condition is tested again, so a thermal calculation gets no moisture output
	// whatever the box shows.
	if (m_ui->checkBoxOPRelativeHumidityProfile->isChecked() && moisture)
		createFieldOutput(project, outputName(tr("Relative humidity profile")), "RelativeHumidity", profileGrid.m_name);
	if (m_ui->checkBoxOPMoistureContentProfile->isChecked() && moisture)
		createFieldOutput(project, outputName(tr("Moisture content profile")), "MoistureMassDensity", profileGrid.m_name);
	if (m_ui->checkBoxOPMoistureMassIntegral->isChecked() && moisture) {
		createFieldOutput(project, outputName(tr("Moisture content integral")), "MoistureMassDensity", singleGrid.m_name);
		// back() is the file that createFieldOutput() has just appended. Integrating a density
		// over the volume gives a mass, so the default unit of the quantity is replaced by kg.
		project.m_outputs.m_outputFiles.back().m_spaceType = KORVINA::OutputFile::OST_INTEGRAL;
		project.m_outputs.m_outputFiles.back().m_unit = "kg";
	}

	// The group is disabled for other than 1D geometry or without interfaces, see
	// updateSurfaceOutputs(). The conversion of single-element outputs is still due before
	// leaving.
	if (!m_ui->groupBox1DOutputs->isEnabled()) {
		placeSingleElementOutputs(project);
		return;
	}

	const bool horizontal = geometryType == WGT_1DHorizontal;
	const QString outer = tr("outer surface");
	const QString inner = tr("inner surface");
	// type 0: the first column is the left side; type 1: the last row is the top side
	const QString firstSide = horizontal ? (leftIsOutside ? inner : outer) : (leftIsOutside ? outer : inner);
	// With leftIsOutside set, type 0 has its first column outside and its last inside; type 1 has
	// its first row, the bottom, inside and the top outside.
	const QString lastSide = firstSide == outer ? inner : outer;

	// One line of the table below: the name pattern, the quantity, whether it was chosen, and
	// whether it belongs to the side face instead of the element.
	struct SurfaceOutput {
		QString		m_text;
		const char *m_quantity;
		bool		m_create;
		bool		m_flux;
	};
	const SurfaceOutput surfaceOutputs[] = {
		{ tr("Surface temperature - %1"), "Temperature", m_ui->checkBoxOPSurfaceTemperature->isChecked(), false },
		{ tr("Surface relative humidity - %1"), "RelativeHumidity",
		  m_ui->checkBoxOPSurfaceRelativeHumidity->isChecked() && moisture, false },
		{ tr("Surface heat flux - %1"), "TotalFluxHeat", m_ui->checkBoxOPSurfaceHeatFlux->isChecked(), true }
	};
	std::vector<KORVINA::Assignment> & assignments = project.m_assignments.m_assignments;
	// surface outputs only on the sides that got an interface
	const bool sideUsed[2] = { sideHasInterface(project, horizontal, true), sideHasInterface(project, horizontal, false) };
	for (const SurfaceOutput & s : surfaceOutputs) {
		if (!s.m_create)
			continue;
		for (int side = 0; side < 2; ++side) {
			if (!sideUsed[side])
				continue;
			const bool first = side == 0;
			createFieldOutput(project, outputName(s.m_text.arg(first ? firstSide : lastSide)), s.m_quantity,
				singleGrid.m_name);
			project.m_outputs.m_outputFiles.back().m_spaceType = KORVINA::OutputFile::OST_MEAN;
			// Taken after createFieldOutput(), whose push_back may move the elements and would
			// leave an older reference dangling. The range still covers the whole mesh and is
			// narrowed below to the outer element: of 40 columns, 0 to 0 for the first side and 39
			// to 39 for the last.
			KORVINA::Range & r = assignments.back().m_range;
			if (horizontal) {
				if (first)
					r.m_top = r.m_bottom;
				else
					r.m_bottom = r.m_top;
			}
			else {
				if (first)
					r.m_right = r.m_left;
				else
					r.m_left = r.m_right;
			}
			// A flux passes through a face, so the assignment moves from the element to its outer
			// side. This also exempts it from the conversion to coordinates.
			if (s.m_flux) {
				if (horizontal)
					assignments.back().m_location = first ? KORVINA::Assignment::AL_Bottom : KORVINA::Assignment::AL_Top;
				else
					assignments.back().m_location = first ? KORVINA::Assignment::AL_Left : KORVINA::Assignment::AL_Right;
			}
		}
	}
	// Must come last: before the ranges are narrowed and the flux locations set, the wrong
	// assignments would be converted.
	placeSingleElementOutputs(project);
}


// Appends one output file and one assignment over the whole mesh, linked by the name. Callers rely
// on both being the last entries of their lists. The mesh needs at least one step per direction,
// since the unsigned columns - 1 would wrap around at 0.
void KorNewProjectWPOutputs::createFieldOutput(KORVINA::Project & project, const std::string & name,
	const std::string & quantity, const std::string & gridName)
{
	KORVINA::OutputFile output;
	output.m_name = name;
	output.m_gridName = gridName;
	output.m_quantity = quantity;
	const std::set<ZEK::Quantity> quantities = KorSettings::instance()->m_quantityManager.quantitiesWithName(quantity);
	// Thrown before this output is appended; grids and outputs stored earlier stay in the project.
	if (quantities.empty())
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid/unrecognized quantity '%1'.").arg(quantity),
			"[KorNewProjectWPOutputs::createFieldOutput]");
	// If several quantities share the name, the first of the set supplies the unit.
	output.m_unit = quantities.begin()->m_defaultUnit.name();
	output.m_spaceType = KORVINA::OutputFile::OST_SINGLE;
	output.m_timeType = KORVINA::OutputFile::OTT_NONE;
	project.m_outputs.m_outputFiles.push_back(output);

	const unsigned int columns = static_cast<unsigned int>(project.m_disc.XSteps.m_data.size());
	const unsigned int rows = static_cast<unsigned int>(project.m_disc.YSteps.m_data.size());
	const unsigned int planes = static_cast<unsigned int>(project.m_disc.ZSteps.m_data.size());
	KORVINA::Assignment a;
	a.m_type = KORVINA::Assignment::AT_Output;
	a.m_location = KORVINA::Assignment::AL_Element;
	// The start indices come first, then the inclusive end indices: a mesh of 40 x 1 x 1 gives
	// columns 0 to 39, row 0 and plane 0.
	a.m_range.set(0, 0, 0, columns - 1, rows - 1, planes - 1);
	a.m_reference = name;
	project.m_assignments.m_assignments.push_back(a);
}


void KorNewProjectWPOutputs::on_checkBoxSkip_toggled(bool checked) {
	m_ui->groupBox->setEnabled(!checked);
	m_ui->groupBox_2->setEnabled(!checked);
	// The 1D group also depends on geometry and interfaces, so clearing the skip box must not
	// simply enable it.
	updateSurfaceOutputs();
	emit completeChanged();
}


void KorNewProjectWPOutputs::updateSurfaceOutputs() {
	// Types 0 and 1 are the two one-dimensional geometries.
	const bool oneDimensional = field(KorWizardField::GeometryType).toInt() < 2;
	const bool noInterfaces = field(KorWizardField::SkipInterfaces).toBool();
	// storeOutputs() reads this enabled state to decide on the surface outputs, so it is more than
	// a matter of display.
	m_ui->groupBox1DOutputs->setEnabled(oneDimensional && !noInterfaces && !m_ui->checkBoxSkip->isChecked());
	m_ui->labelSurfaceOutputsNote->setVisible(oneDimensional && noInterfaces);
}


void KorNewProjectWPOutputs::onLineEditEdited(const QString &) {
	// Makes the wizard ask isComplete() again and update its buttons.
	emit completeChanged();
}
