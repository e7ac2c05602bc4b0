/*
 * Offers an indoor and an outdoor interface with standard climates and writes them into the new
 * project. initializePage adapts the texts, the inclination and the side check box to the choices
 * of other pages, which it reads through wizard fields; the slots then keep the enabled states and
 * the inclination in step. createInterfaces reads the widgets directly, so it depends on the state
 * these steps left behind. It also needs the grid and the material assignments to be in the
 * project already, since it may mirror them before it assigns the sides.
 */
#include "KorNewProjectWPInterfaces.h"
#include "ui_KorNewProjectWPInterfaces.h"

#include <algorithm>

#include <QPalette>
#include <QPixmap>

#include <ZEK/Flag.h>
#include <ZEK/Parameter.h>

#include <KORVINA/Assignment.h>
#include <KORVINA/Interface.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/Project.h>

#include <Panelo/Dialogs.h>

#include "KorGuiUtils.h"
#include "KorWizardSeed.h"

namespace {

const char * const WATERMARK = ":/gfx/Korvina_Logo_headline/Korvina_Logo_headline_background_128x600_rotated.png";

// The keyword comes from the enum value, so a caller has to pass the same p that it uses as index
// into m_para.
ZEK::Parameter interfaceParameter(KORVINA::Interface::para_t p, double value, const char * unit) {
	return ZEK::Parameter(KORVINA::KeywordList::Keyword("Interface::para_t", p), value, unit);
}

void setInterfaceFlag(KORVINA::Interface & iface, KORVINA::Interface::flag_t f) {
	iface.m_flag[f].set(KORVINA::KeywordList::Keyword("Interface::flag_t", f), true);
}

/*! Mirrors the steps and the ranges of all assignments in one direction: x (columns) or y (rows). */
void mirrorGrid(std::vector<double> & steps, std::vector<KORVINA::Assignment> & assignments, bool columns) {
	// Without steps, the subtraction below would wrap around to the largest unsigned value.
	if (steps.empty())
		return;
	// Steps of 0.1, 0.2, 0.3 and 0.4 become 0.4, 0.3, 0.2 and 0.1, with m = 3. A range 0 to 1
	// turns into 2 to 3 and so still covers the steps 0.1 and 0.2. The ends swap roles, which
	// keeps first from exceeding last.
	std::reverse(steps.begin(), steps.end());
	const unsigned int m = static_cast<unsigned int>(steps.size()) - 1;
	for (KORVINA::Assignment & a : assignments) {
		unsigned int & first = columns ? a.m_range.m_left : a.m_range.m_bottom;
		unsigned int & last = columns ? a.m_range.m_right : a.m_range.m_top;
		// a range never set (point assignments) stays as it is
		if (first == KORVINA::Range::NOT_SET || last == KORVINA::Range::NOT_SET || first > m || last > m)
			continue;
		// Both values are computed before either is stored: first and last are references into the
		// range, so an early write would spoil the second subtraction.
		const unsigned int newFirst = m - last;
		const unsigned int newLast = m - first;
		first = newFirst;
		last = newLast;
	}
}

// The range is the single cell at the given column and row. The interface is referenced by name,
// so interfaceName has to equal its m_name.
KORVINA::Assignment sideAssignment(KORVINA::Assignment::location_t location, unsigned int column,
	unsigned int row, const std::string & interfaceName)
{
	KORVINA::Assignment a;
	a.m_type = KORVINA::Assignment::AT_Interface;
	a.m_location = location;
	a.m_range.set(column, row, 0, column, row, 0);
	a.m_reference = interfaceName;
	return a;
}

// Five steps give 4; an empty list gives 0 instead of wrapping below zero.
unsigned int lastIndex(const std::vector<double> & steps) {
	return steps.empty() ? 0 : static_cast<unsigned int>(steps.size()) - 1;
}

} // namespace


KorNewProjectWPInterfaces::KorNewProjectWPInterfaces(QWidget * parent) :
	QWizardPage(parent),
	m_ui(new Ui::KorNewProjectWPInterfaces)
{
	// setupUi also connects the on_ slots by name, so renaming a widget in the form or a slot here
	// cuts the connection without a compile error.
	m_ui->setupUi(this);
	setPixmap(QWizard::WatermarkPixmap, QPixmap(WATERMARK));
	setTitle(tr("Setup predefined interfaces"));
	setSubTitle(tr("Select the boundary conditions/interfaces. For 1D constructions, the interfaces will be already "
		"assigned to the sides of the construction."));

	QPalette pal = m_ui->labelWarning->palette();
	pal.setColor(QPalette::Active, QPalette::WindowText, QColor(204, 0, 0));
	pal.setColor(QPalette::Inactive, QPalette::WindowText, QColor(204, 0, 0));
	pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(190, 190, 190));
	m_ui->labelWarning->setPalette(pal);

	m_ui->comboBoxOrientation->setCompleter(nullptr);
	m_ui->comboBoxOrientation->addItem(tr("0 Deg (North)"), 0);
	m_ui->comboBoxOrientation->addItem(tr("90 Deg (East)"), 90);
	m_ui->comboBoxOrientation->addItem(tr("180 Deg (South)"), 180);
	m_ui->comboBoxOrientation->addItem(tr("270 Deg (West)"), 270);
	m_ui->comboBoxInclination->setCompleter(nullptr);
	m_ui->comboBoxInclination->addItem(tr("0 Deg (facing upwards - roof)"), 0);
	m_ui->comboBoxInclination->addItem(tr("90 Deg (vertical - wall)"), 90);
	m_ui->comboBoxInclination->addItem(tr("180 Deg (facing downwards)"), 180);
	// Only a start value: initializePage sets the inclination for the geometry but leaves the
	// orientation alone.
	m_ui->comboBoxOrientation->setValue(270);

	registerField(KorWizardField::LeftIsOutside, m_ui->checkBoxLeftSideOutside);
	registerField(KorWizardField::SkipInterfaces, m_ui->checkBoxSkip);
}


KorNewProjectWPInterfaces::~KorNewProjectWPInterfaces() {
	delete m_ui;
}


// Runs each time the page is entered with Next, so an inclination entered earlier gives way to the
// default of the geometry.
void KorNewProjectWPInterfaces::initializePage() {
	QWizardPage::initializePage();
	// the page is set up for the geometry whatever the Skip state: the user may untick Skip
	switch (geometryType()) {
		case WGT_1DVertical :
			m_ui->checkBoxLeftSideOutside->setText(tr("Left side is outside"));
			m_ui->labelWarning->setVisible(false);
			m_ui->comboBoxInclination->setValue(90);
			m_ui->labelComment->setText(tr("We have a vertical wall. The interfaces will be assigned to left and right."));
			break;
		case WGT_1DHorizontal :
			m_ui->checkBoxLeftSideOutside->setText(tr("Top side is outside"));
			m_ui->labelWarning->setVisible(false);
			m_ui->comboBoxInclination->setValue(0);
			m_ui->labelComment->setText(tr("We have a horizontal construction (roof or ceiling). The interfaces will be "
				"assigned to top and bottom."));
			break;
		default :
			m_ui->comboBoxInclination->setValue(90);
			m_ui->labelComment->setText(tr("We don't have a simple 1D construction. Interfaces will be created but not "
				"assigned. Please assign them later in the main view."));
			m_ui->labelWarning->setVisible(true);
	}
	// without location the interfaces are skipped unless the user unticks Skip
	const bool skip = field(KorWizardField::LocationSetType).toBool();
	// setChecked emits toggled only when the state changes. The slot is therefore called directly
	// too, because the side box has to follow the current geometry even when Skip stays as it was.
	m_ui->checkBoxSkip->setChecked(skip);
	on_checkBoxSkip_toggled(skip);
	// Has to follow the switch: when this changes the box, on_checkBoxLeftSideOutside_toggled runs
	// and, for a horizontal geometry, replaces the inclination set above, for example by 180 for a
	// preset of false. A negative type is clamped to 0 because the cast would turn -1 into a huge
	// number.
	if (m_leftIsOutsidePresetSet && isOneDimensionalGeometryType(static_cast<unsigned int>(std::max(0, geometryType()))))
		m_ui->checkBoxLeftSideOutside->setChecked(m_leftIsOutsidePreset);
}


bool KorNewProjectWPInterfaces::validatePage() {
	if (m_ui->checkBoxSkip->isChecked())
		return true;
	if (!m_ui->comboBoxOrientation->checkValue(0, 360, true, true, tr("Orientation angle out of range.")))
		return false;
	if (!m_ui->comboBoxInclination->checkValue(0, 180, true, true, tr("Inclination angle out of range.")))
		return false;
	// the dynamic outdoor climate and the WTA indoor climates are computed from weather data
	const bool needsWeather = m_ui->radioButtonOutsideFull->isChecked() || !m_ui->radioButtonInsideDIN->isChecked();
	// The field is true when the location page is set to no climate data. The message is a notice
	// only and the page is accepted all the same. With the DIN climates on both sides needsWeather
	// is false and nothing is shown.
	if (field(KorWizardField::LocationSetType).toBool() && needsWeather)
		Panelo::Dialogs::information(this, tr("Climate data required"),
			tr("The chosen indoor or outdoor climate needs climate data. Before a simulation can start, select the "
			   "climate data and location in the project's properties view (or choose the DIN 4108-3 indoor and "
			   "outdoor climates)."));
	return true;
}


// Only stored here. initializePage applies the value, and does so again at each new entry, over a
// choice made by the user in between.
void KorNewProjectWPInterfaces::setLeftIsOutsidePreset(bool leftIsOutside) {
	m_leftIsOutsidePreset = leftIsOutside;
	m_leftIsOutsidePresetSet = true;
}


// Meant to run once per project: a further call would append a second pair of interfaces and, with
// the side box unticked, turn a 1D grid back again.
void KorNewProjectWPInterfaces::createInterfaces(KORVINA::Project & project) const {
	if (m_ui->checkBoxSkip->isChecked())
		return;
	const int type = geometryType();
	// on_checkBoxSkip_toggled enables the box only for a 1D geometry without Skip, so its enabled
	// state decides here whether sides are assigned. For other geometries the two interfaces are
	// still created below.
	const bool sidesAssigned = m_ui->checkBoxLeftSideOutside->isEnabled();
	const bool sideChecked = m_ui->checkBoxLeftSideOutside->isChecked();
	std::vector<KORVINA::Assignment> & assignments = project.m_assignments.m_assignments;

	// Mirroring has to come before the side assignments, which are written for the final grid and
	// must not be turned with the layers. With five columns and the left side not outside, a
	// material in columns 0 to 1 moves to 3 to 4, and "Outside" then goes to the right side at
	// column 4.
	if (sidesAssigned && !sideChecked) {
		if (type == WGT_1DHorizontal)
			mirrorGrid(project.m_disc.YSteps.m_data, assignments, false);
		else if (type == WGT_1DVertical)
			mirrorGrid(project.m_disc.XSteps.m_data, assignments, true);
	}

	KORVINA::Interface inside;
	inside.m_name = tr("Inside").toStdString();
	inside.m_type = KORVINA::Interface::IT_EngineeringIndoor;
	if (m_ui->radioButtonInsideDIN->isChecked()) {
		inside.m_climateTypeIndoor = KORVINA::Interface::CTI_IndoorDIN4108_2014;
	}
	else {
		inside.m_climateTypeIndoor = KORVINA::Interface::CTI_IndoorWTA;
		inside.m_indoorWTAType = m_ui->radioButtonInsideWTANormal->isChecked()
			? KORVINA::Interface::IWTA_IndoorWTANormalLoad : KORVINA::Interface::IWTA_IndoorWTANormalp5Load;
		// Both WTA load types get the same two coefficients; the DIN climate sets none.
		inside.m_para[KORVINA::Interface::IP_CustomIndoorHeatTransferCoefficient] =
			interfaceParameter(KORVINA::Interface::IP_CustomIndoorHeatTransferCoefficient, 8, "W/m2K");
		inside.m_para[KORVINA::Interface::IP_CustomIndoorVaporTransferCoefficient] =
			interfaceParameter(KORVINA::Interface::IP_CustomIndoorVaporTransferCoefficient, 2.5e-8, "s/m");
	}
	inside.m_otherSideType = KORVINA::Interface::OST_SideIndoor;
	// The model is created before push_back, so an interface whose model fails is not added.
	// push_back stores a copy: later changes to the local object would not reach the project.
	inside.setInterfaceModel();
	project.m_conditions.m_interfaces.push_back(inside);

	KORVINA::Interface outside;
	outside.m_name = tr("Outside").toStdString();
	outside.m_type = KORVINA::Interface::IT_EngineeringOutdoor;
	if (m_ui->radioButtonOutsideDIN->isChecked()) {
		outside.m_climateTypeOutdoor = KORVINA::Interface::CTO_OutdoorDIN4108;
	}
	else {
		typedef KORVINA::Interface I;
		outside.m_climateTypeOutdoor = I::CTO_OutdoorUserData;
		// Unlike the DIN climate, this one switches on five processes by flag, each followed by
		// the coefficients that go with it.
		setInterfaceFlag(outside, I::IF_UseHeatCond);
		outside.m_para[I::IP_OutdoorConvectiveHeatTransferCoefficient] =
			interfaceParameter(I::IP_OutdoorConvectiveHeatTransferCoefficient, 12, "W/m2K");
		outside.m_para[I::IP_OutdoorHeatTransferCoefficient] =
			interfaceParameter(I::IP_OutdoorHeatTransferCoefficient, 12, "W/m2K");
		setInterfaceFlag(outside, I::IF_UseVapDiff);
		outside.m_para[I::IP_OutdoorVaporTransferCoefficient] =
			interfaceParameter(I::IP_OutdoorVaporTransferCoefficient, 7.5e-8, "s/m");
		setInterfaceFlag(outside, I::IF_UseShortWaveRadiation);
		outside.m_para[I::IP_OutdoorAdsorptionCoefficient] = interfaceParameter(I::IP_OutdoorAdsorptionCoefficient, 0.7, "-");
		setInterfaceFlag(outside, I::IF_UseLongWaveRadiation);
		outside.m_para[I::IP_OutdoorEmissionCoefficient] = interfaceParameter(I::IP_OutdoorEmissionCoefficient, 0.9, "-");
		setInterfaceFlag(outside, I::IF_UseStandardRain);
		outside.m_para[I::IP_OutdoorRainShelteringCoefficient] =
			interfaceParameter(I::IP_OutdoorRainShelteringCoefficient, 0.7, "-");
		// Only this outdoor climate stores the angles, which is why the combo boxes are enabled
		// together with its radio button. validatePage limits them to 0 to 360 and 0 to 180.
		outside.m_para[I::IP_Orientation] = interfaceParameter(I::IP_Orientation,
			KorGuiUtils::toDouble(m_ui->comboBoxOrientation->currentText()), "Deg");
		outside.m_para[I::IP_Inclination] = interfaceParameter(I::IP_Inclination,
			KorGuiUtils::toDouble(m_ui->comboBoxInclination->currentText()), "Deg");
	}
	outside.m_otherSideType = KORVINA::Interface::OST_SideOutdoor;
	outside.setInterfaceModel();
	project.m_conditions.m_interfaces.push_back(outside);

	if (!sidesAssigned)
		return;
	// The names are translated texts. Taking them from the interfaces keeps the references
	// matching in every language.
	const std::string insideName = inside.m_name;
	const std::string outsideName = outside.m_name;
	// Row 0 is the bottom. With four rows and the box ticked, "Inside" goes to row 0 and "Outside"
	// to row 3; unticked, the names swap.
	if (type == WGT_1DHorizontal) {
		const unsigned int lastRow = lastIndex(project.m_disc.YSteps.m_data);
		assignments.push_back(sideAssignment(KORVINA::Assignment::AL_Bottom, 0, 0,
			sideChecked ? insideName : outsideName));
		assignments.push_back(sideAssignment(KORVINA::Assignment::AL_Top, 0, lastRow,
			sideChecked ? outsideName : insideName));
	}
	else if (type == WGT_1DVertical) {
		// Column 0 is the left side, so here a ticked box puts "Outside" on the first index, the
		// reverse of the horizontal case.
		const unsigned int lastColumn = lastIndex(project.m_disc.XSteps.m_data);
		assignments.push_back(sideAssignment(KORVINA::Assignment::AL_Left, 0, 0,
			sideChecked ? outsideName : insideName));
		assignments.push_back(sideAssignment(KORVINA::Assignment::AL_Right, lastColumn, 0,
			sideChecked ? insideName : outsideName));
	}
}


// initializePage calls this directly as well. The side box needs both conditions, since
// createInterfaces takes its enabled state as leave to mirror and assign.
void KorNewProjectWPInterfaces::on_checkBoxSkip_toggled(bool checked) {
	m_ui->groupBoxIndoorConditions->setEnabled(!checked);
	m_ui->groupBoxOutdoorConditions->setEnabled(!checked);
	m_ui->checkBoxLeftSideOutside->setEnabled(!checked && isOneDimensionalGeometryType(
		static_cast<unsigned int>(std::max(0, geometryType()))));
}


void KorNewProjectWPInterfaces::on_radioButtonOutsideFull_toggled(bool checked) {
	m_ui->labelOrientation->setEnabled(checked);
	m_ui->labelInclination->setEnabled(checked);
	m_ui->comboBoxOrientation->setEnabled(checked);
	m_ui->comboBoxInclination->setEnabled(checked);
}


// Ticked, the top is the outer surface and faces up (0); unticked, it is the underside and faces
// down (180). This overwrites an angle the user entered. Other geometries keep theirs.
void KorNewProjectWPInterfaces::on_checkBoxLeftSideOutside_toggled(bool checked) {
	if (geometryType() == WGT_1DHorizontal)
		m_ui->comboBoxInclination->setValue(checked ? 0 : 180);
}


int KorNewProjectWPInterfaces::geometryType() const {
	return field(KorWizardField::GeometryType).toInt();
}
