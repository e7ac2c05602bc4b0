/*
 * Checks the wizard page that writes output grids, output files and their assignments into a new
 * project. enter() sets the wizard fields and calls initializePage(), which adapts the boxes to
 * geometry, calculation type and interfaces; store() builds a three-layer project, puts interfaces
 * on the wanted sides and calls storeOutputs(). Assignments are compared as text made by
 * describe() and are paired with the output files by index. Outputs come in a fixed order,
 * profiles and integral before the surface outputs, so several tests pick them by position.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWizard>

#include <KORVINA/OutputFile.h>
#include <KORVINA/Project.h>
#include <Panelo/ParameterEdit.h>
#include <ZEK/Unit.h>

#include <KorvinaTest/ExceptionText.h>

#include "KorNewProjectWPOutputs.h"
#include "test_KorNewProjectWizardFixtures.h"

using namespace WizardTest;

namespace {

class OutputsPageTest : public SettingsFixture {
protected:
	OutputsPageTest() {
		// Provides the fields that the outputs page reads, so that setField() in enter() has
		// something to set: the first list holds the flags, the second the geometry type as a
		// number.
		m_wizard.addPage(new FieldPage({ KorWizardField::ThermalCalculation, KorWizardField::LeftIsOutside,
			KorWizardField::SkipInterfaces }, { KorWizardField::GeometryType }));
		m_page = new KorNewProjectWPOutputs(&m_wizard);
		m_wizard.addPage(m_page);
	}

	void enter(int geometryType, bool leftIsOutside = true, bool thermal = false, bool skipInterfaces = false) {
		// The fields have to be set before initializePage(), which takes them over into the boxes.
		m_wizard.setField(KorWizardField::GeometryType, geometryType);
		m_wizard.setField(KorWizardField::LeftIsOutside, leftIsOutside);
		m_wizard.setField(KorWizardField::ThermalCalculation, thermal);
		m_wizard.setField(KorWizardField::SkipInterfaces, skipInterfaces);
		m_page->initializePage();
	}

	/*! The sides of a 1D construction that carry an interface. */
	enum Sides { NoSide = 0, FirstSide = 1, LastSide = 2, BothSides = 3 };

	/*! The project after storeOutputs() on the three-layer construction of that type, with the
		interfaces page's side assignments on the given sides. */
	KORVINA::Project store(int geometryType, int sides = BothSides) {
		KORVINA::Project p = layeredProject(geometryType);
		std::vector<KORVINA::Assignment> & a = p.m_assignments.m_assignments;
		// The construction may bring its own assignments; they are dropped so that just the sides
		// asked for carry an interface.
		a.clear();
		const bool horizontal = geometryType == WGT_1DHorizontal;
		const unsigned int last = 2;
		// Sides are bit flags, so BothSides = 3 passes both tests. The first side is the left or
		// bottom one at index 0, the last side the right or top one at index 2.
		if (sides & FirstSide)
			a.push_back(side(horizontal ? KORVINA::Assignment::AL_Bottom : KORVINA::Assignment::AL_Left, 0, 0));
		if (sides & LastSide)
			a.push_back(horizontal ? side(KORVINA::Assignment::AL_Top, 0, last)
								   : side(KORVINA::Assignment::AL_Right, last, 0));
		m_page->storeOutputs(p);
		return p;
	}

	static KORVINA::Assignment side(KORVINA::Assignment::location_t location, unsigned int column, unsigned int row) {
		KORVINA::Assignment a;
		a.m_type = KORVINA::Assignment::AT_Interface;
		a.m_location = location;
		// First and last index are equal, so the range covers a single element.
		a.m_range.set(column, row, 0, column, row, 0);
		a.m_reference = "Interface";
		return a;
	}

	/*! Output names, each with its assignment as "|" + describe(). Fails when the counts differ or an
		assignment does not refer to the output before it. */
	static std::vector<std::string> outputsWithAssignments(const KORVINA::Project & p) {
		std::vector<std::string> res;
		const std::vector<KORVINA::OutputFile> & outputs = p.m_outputs.m_outputFiles;
		const std::vector<KORVINA::Assignment> assignments = assignmentsOfType(p, KORVINA::Assignment::AT_Output);
		EXPECT_EQ(outputs.size(), assignments.size());
		// EXPECT_EQ above does not stop the function on unequal counts, so the loop is bounded by
		// both sizes.
		for (size_t i = 0; i < outputs.size() && i < assignments.size(); ++i) {
			EXPECT_EQ(assignments[i].m_type, KORVINA::Assignment::AT_Output);
			EXPECT_EQ(assignments[i].m_reference, outputs[i].m_name);
			res.push_back(describe(assignments[i]));
		}
		return res;
	}

	Panelo::ParameterEdit * fieldsStep() { return child<Panelo::ParameterEdit>(*m_page, "lineEditFieldsGrid"); }
	Panelo::ParameterEdit * singleStep() { return child<Panelo::ParameterEdit>(*m_page, "lineEditSingleGrid"); }
	QCheckBox * box(const char * name) { return child<QCheckBox>(*m_page, name); }

	/*! Types the text into the edit as a user does. */
	static void type(QLineEdit * edit, const QString & text) {
		// Key events pass the validator of the edit and send textEdited(), both of which setText()
		// would bypass.
		edit->selectAll();
		QTest::keyClick(edit, Qt::Key_Delete);
		QTest::keyClicks(edit, text);
	}

	QWizard						m_wizard;
	KorNewProjectWPOutputs *	m_page = nullptr;
};


TEST_F(OutputsPageTest, DefaultsOfAVerticalHygrothermalWall) {
	enter(0);
	ASSERT_TRUE(m_page->isComplete());
	const KORVINA::Project p = store(0);

	ASSERT_EQ(p.m_outputs.m_grids.size(), 2u);
	struct GridCase {
		std::string	m_name;
		double		m_step;
		const char *m_unit;
	};
	// The grid name is made of step and unit, so it changes with the user's input.
	const GridCase grids[] = { { "Fields/Profiles (1.5 d)", 1.5, "d" }, { "Single values (1 h)", 1, "h" } };
	for (size_t i = 0; i < 2; ++i) {
		const KORVINA::OutputGrid & g = p.m_outputs.m_grids[i];
		EXPECT_EQ(g.m_name, grids[i].m_name);
		ASSERT_EQ(g.m_intervals.size(), 1u);
		const KORVINA::Interval & iv = g.m_intervals[0];
		EXPECT_EQ(iv.m_para[KORVINA::Interval::IP_DURATION].name, "Duration");
		EXPECT_EQ(iv.m_para[KORVINA::Interval::IP_DURATION].IO_unit.name(), "a");
		EXPECT_DOUBLE_EQ(iv.m_para[KORVINA::Interval::IP_DURATION].value, 0);
		EXPECT_EQ(iv.m_para[KORVINA::Interval::IP_STEPSIZE].name, "StepSize");
		EXPECT_EQ(iv.m_para[KORVINA::Interval::IP_STEPSIZE].IO_unit.name(), grids[i].m_unit);
		// The value is kept in seconds, so it is converted back for the comparison: 1.5 d is
		// stored as 129600 s.
		EXPECT_DOUBLE_EQ(iv.m_para[KORVINA::Interval::IP_STEPSIZE].get_value(ZEK::Unit(grids[i].m_unit)), grids[i].m_step);
	}

	struct OutputCase {
		std::string							m_name;
		std::string							m_quantity;
		std::string							m_grid;
		KORVINA::OutputFile::space_type_t	m_spaceType;
		std::string							m_unit;
		std::string							m_assignment;
	};
	const std::string profiles = "Fields/Profiles (1.5 d)";
	const std::string singles = "Single values (1 h)";
	// The last text reads name@location[first element-last element](coordinates). Location 0
	// appears for outputs over the whole range, 1 and 2 for the left and right side, 7 for a
	// coordinate output. Temperature and humidity are taken in the centre of the outermost
	// element, the heat flux at the side itself.
	const OutputCase outputs[] = {
		{ "Temperature profile", "Temperature", profiles, KORVINA::OutputFile::OST_SINGLE, "C",
		  "Temperature profile@0[0,0,0-2,0,0]" },
		{ "Relative humidity profile", "RelativeHumidity", profiles, KORVINA::OutputFile::OST_SINGLE, "%",
		  "Relative humidity profile@0[0,0,0-2,0,0]" },
		{ "Moisture content profile", "MoistureMassDensity", profiles, KORVINA::OutputFile::OST_SINGLE, "kg/m3",
		  "Moisture content profile@0[0,0,0-2,0,0]" },
		{ "Moisture content integral", "MoistureMassDensity", singles, KORVINA::OutputFile::OST_INTEGRAL, "kg",
		  "Moisture content integral@0[0,0,0-2,0,0]" },
		{ "Surface temperature - outer surface", "Temperature", singles, KORVINA::OutputFile::OST_MEAN, "C",
		  "Surface temperature - outer surface@7[0,0,0-0,0,0](0.1 0.5 0.5)" },
		{ "Surface temperature - inner surface", "Temperature", singles, KORVINA::OutputFile::OST_MEAN, "C",
		  "Surface temperature - inner surface@7[2,0,0-2,0,0](0.325 0.5 0.5)" },
		{ "Surface relative humidity - outer surface", "RelativeHumidity", singles, KORVINA::OutputFile::OST_MEAN, "%",
		  "Surface relative humidity - outer surface@7[0,0,0-0,0,0](0.1 0.5 0.5)" },
		{ "Surface relative humidity - inner surface", "RelativeHumidity", singles, KORVINA::OutputFile::OST_MEAN, "%",
		  "Surface relative humidity - inner surface@7[2,0,0-2,0,0](0.325 0.5 0.5)" },
		{ "Surface heat flux - outer surface", "TotalFluxHeat", singles, KORVINA::OutputFile::OST_MEAN, "W/m2",
		  "Surface heat flux - outer surface@1[0,0,0-0,0,0]" },
		{ "Surface heat flux - inner surface", "TotalFluxHeat", singles, KORVINA::OutputFile::OST_MEAN, "W/m2",
		  "Surface heat flux - inner surface@2[2,0,0-2,0,0]" },
	};
	// Three profiles, one integral and three surface quantities on two sides: 3 + 1 + 3 * 2 = 10.
	ASSERT_EQ(p.m_outputs.m_outputFiles.size(), 10u);
	const std::vector<std::string> assigned = outputsWithAssignments(p);
	for (size_t i = 0; i < 10; ++i) {
		SCOPED_TRACE(outputs[i].m_name);
		const KORVINA::OutputFile & o = p.m_outputs.m_outputFiles[i];
		EXPECT_EQ(o.m_name, outputs[i].m_name);
		EXPECT_EQ(o.m_quantity, outputs[i].m_quantity);
		EXPECT_EQ(o.m_gridName, outputs[i].m_grid);
		EXPECT_EQ(o.m_spaceType, outputs[i].m_spaceType);
		EXPECT_EQ(o.m_timeType, KORVINA::OutputFile::OTT_NONE);
		EXPECT_EQ(o.m_unit, outputs[i].m_unit);
		EXPECT_EQ(assigned[i], outputs[i].m_assignment);
	}
}


TEST_F(OutputsPageTest, SurfaceNamesFollowTheOutsideSide) {
	struct Case {
		int							m_type;
		bool						m_leftIsOutside;
		std::vector<std::string>	m_fluxes;
	};
	// With type 1, leftIsOutside = true puts the outside on the last side, the top, so the naming
	// is the reverse of type 0. The outputs keep the order first side, then last side; just the
	// names swap.
	const Case cases[] = {
		{ 0, false, { "Surface heat flux - inner surface@1[0,0,0-0,0,0]", "Surface heat flux - outer surface@2[2,0,0-2,0,0]" } },
		{ 1, true, { "Surface heat flux - inner surface@3[0,0,0-0,0,0]", "Surface heat flux - outer surface@4[0,2,0-0,2,0]" } },
		{ 1, false, { "Surface heat flux - outer surface@3[0,0,0-0,0,0]", "Surface heat flux - inner surface@4[0,2,0-0,2,0]" } },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(std::to_string(c.m_type) + (c.m_leftIsOutside ? " outside first" : " outside last"));
		enter(c.m_type, c.m_leftIsOutside);
		const KORVINA::Project p = store(c.m_type);
		const std::vector<std::string> assigned = outputsWithAssignments(p);
		ASSERT_EQ(assigned.size(), 10u);
		EXPECT_EQ(std::vector<std::string>(assigned.end() - 2, assigned.end()), c.m_fluxes);
		// the surface temperature of the first side lies in the centre of the first column or row
		// (a coordinate output, which needs no upgrade when the project is opened)
		EXPECT_EQ(assigned[4].substr(assigned[4].find('@')), c.m_type == 0 ? "@7[0,0,0-0,0,0](0.1 0.5 0.5)"
			: "@7[0,0,0-0,0,0](0.5 0.025 0.5)");
		// The expected centres of the last side fit layer widths of 0.2, 0.1 and 0.05: 0.2 + 0.1 +
		// 0.05 / 2 = 0.325 along x. The horizontal construction has them in reverse from the
		// bottom, 0.05 + 0.1 + 0.2 / 2 = 0.25 along y.
		EXPECT_EQ(assigned[5].substr(assigned[5].find('@')), c.m_type == 0 ? "@7[2,0,0-2,0,0](0.325 0.5 0.5)"
			: "@7[0,2,0-0,2,0](0.5 0.25 0.5)");
		// the profiles span the whole grid
		EXPECT_EQ(assigned[0].substr(assigned[0].find('@')), c.m_type == 0 ? "@0[0,0,0-2,0,0]" : "@0[0,0,0-0,2,0]");
	}
}


TEST_F(OutputsPageTest, PureThermalLeavesOutTheMoistureOutputs) {
	enter(0, true, true);
	for (const char * name : { "checkBoxOPMoistureContentProfile", "checkBoxOPMoistureMassIntegral",
		"checkBoxOPRelativeHumidityProfile", "checkBoxOPSurfaceRelativeHumidity" })
	{
		EXPECT_FALSE(box(name)->isChecked()) << name;
		EXPECT_FALSE(box(name)->isEnabled()) << name;
	}
	KORVINA::Project p = store(0);
	std::vector<std::string> names;
	for (const KORVINA::OutputFile & o : p.m_outputs.m_outputFiles)
		names.push_back(o.m_name);
	// Of the ten default outputs, two profiles, the integral and two surface humidities fall away:
	// 10 - 5 = 5.
	EXPECT_EQ(names, std::vector<std::string>({ "Temperature profile", "Surface temperature - outer surface",
		"Surface temperature - inner surface", "Surface heat flux - outer surface", "Surface heat flux - inner surface" }));
	EXPECT_EQ(outputsWithAssignments(p).size(), 5u);

	// back to hygrothermal: the four boxes are checked and enabled again on the next entry
	enter(0, true, false);
	// The page itself had cleared these boxes on the thermal entry, so it has to check them again
	// and cannot leave that to the user.
	EXPECT_TRUE(box("checkBoxOPMoistureMassIntegral")->isChecked());
	EXPECT_TRUE(box("checkBoxOPSurfaceRelativeHumidity")->isEnabled());
}


TEST_F(OutputsPageTest, FreeGridsGetProfilesOverTheWholeGrid) {
	for (int type : { 2, 3, 4, 5 }) {
		SCOPED_TRACE(type);
		enter(type);
		EXPECT_FALSE(child<QGroupBox>(*m_page, "groupBox1DOutputs")->isEnabled());
		KORVINA::Project p;
		// 3 x 2 x 4 elements, so the last indices are 2, 1 and 3.
		p.m_disc.XSteps.m_data = { 0.1, 0.1, 0.1 };
		p.m_disc.YSteps.m_data = { 0.1, 0.1 };
		p.m_disc.ZSteps.m_data = { 0.5, 0.5, 0.5, 0.5 };
		m_page->storeOutputs(p);
		const std::vector<std::string> assigned = outputsWithAssignments(p);
		// The three profiles and the integral; surface outputs are not offered for these types.
		ASSERT_EQ(assigned.size(), 4u);
		for (const std::string & a : assigned)
			EXPECT_EQ(a.substr(a.find('@')), "@0[0,0,0-2,1,3]");
	}
}


TEST_F(OutputsPageTest, SkipAndEmptyChoices) {
	enter(0);
	QCheckBox * skip = box("checkBoxSkip");
	// Created after enter(), so signals sent while the page was initialized are not counted.
	QSignalSpy completeChanged(m_page, &QWizardPage::completeChanged);
	skip->setChecked(true);
	EXPECT_EQ(completeChanged.count(), 1);
	EXPECT_FALSE(child<QGroupBox>(*m_page, "groupBox")->isEnabled());
	EXPECT_FALSE(child<QGroupBox>(*m_page, "groupBox_2")->isEnabled());
	EXPECT_FALSE(child<QGroupBox>(*m_page, "groupBox1DOutputs")->isEnabled());
	KORVINA::Project p = store(0);
	EXPECT_TRUE(p.m_outputs.m_grids.empty());
	EXPECT_TRUE(p.m_outputs.m_outputFiles.empty());
	EXPECT_TRUE(assignmentsOfType(p, KORVINA::Assignment::AT_Output).empty());

	skip->setChecked(false);
	EXPECT_TRUE(child<QGroupBox>(*m_page, "groupBox1DOutputs")->isEnabled());
	// Clears the output boxes but leaves skip off, which is a different case from skipping: the
	// grids are still written.
	for (QCheckBox * b : m_page->findChildren<QCheckBox *>())
		if (b != skip)
			b->setChecked(false);
	p = store(0);
	EXPECT_EQ(p.m_outputs.m_grids.size(), 2u);
	EXPECT_TRUE(p.m_outputs.m_outputFiles.empty());
	EXPECT_TRUE(assignmentsOfType(p, KORVINA::Assignment::AT_Output).empty());
}


TEST_F(OutputsPageTest, GridStepsDecideCompleteness) {
	enter(0);
	QSignalSpy completeChanged(m_page, &QWizardPage::completeChanged);
	type(fieldsStep(), "0");
	// Typing takes several key events, so the exact number of signals is left open.
	EXPECT_GT(completeChanged.count(), 0);
	EXPECT_FALSE(m_page->isComplete());
	EXPECT_EQ(fieldsStep()->toolTip(), "A positive numeric value is required.");
	// skipping does not lift the requirement
	box("checkBoxSkip")->setChecked(true);
	EXPECT_FALSE(m_page->isComplete());
	box("checkBoxSkip")->setChecked(false);

	type(fieldsStep(), "x");
	EXPECT_FALSE(m_page->isComplete());
	type(fieldsStep(), "6");
	child<QComboBox>(*m_page, "comboBoxFieldsGrid")->setCurrentText("h");
	// Typed again after the unit is chosen, so that the test does not depend on whether a change
	// of unit converts the number shown.
	type(fieldsStep(), "6");
	EXPECT_TRUE(m_page->isComplete());
	type(singleStep(), "-1");
	EXPECT_FALSE(m_page->isComplete());
	type(singleStep(), "30");
	child<QComboBox>(*m_page, "comboBoxSingleGrid")->setCurrentText("min");
	type(singleStep(), "30");
	EXPECT_TRUE(m_page->isComplete());

	const KORVINA::Project p = store(0);
	ASSERT_EQ(p.m_outputs.m_grids.size(), 2u);
	EXPECT_EQ(p.m_outputs.m_grids[0].m_name, "Fields/Profiles (6 h)");
	EXPECT_DOUBLE_EQ(p.m_outputs.m_grids[0].m_intervals[0].m_para[KORVINA::Interval::IP_STEPSIZE].value, 6 * 3600.0);
	EXPECT_EQ(p.m_outputs.m_grids[1].m_name, "Single values (30 min)");
	// Outputs refer to their grid by name, so both names must be built from the same step and
	// unit.
	EXPECT_EQ(p.m_outputs.m_outputFiles.front().m_gridName, "Fields/Profiles (6 h)");
}


TEST_F(OutputsPageTest, SurfaceOutputsOnlyOnSidesWithAnInterface) {
	struct Case {
		int							m_type;
		int							m_sides;
		std::vector<std::string>	m_surfaceOutputs;
	};
	// For type 1 the default of enter() has the outer surface at the top, so LastSide gives outer
	// names there but inner ones for type 0.
	const Case cases[] = {
		{ 0, NoSide, {} },
		{ 0, FirstSide, { "Surface temperature - outer surface@7[0,0,0-0,0,0](0.1 0.5 0.5)",
			"Surface relative humidity - outer surface@7[0,0,0-0,0,0](0.1 0.5 0.5)", "Surface heat flux - outer surface@1[0,0,0-0,0,0]" } },
		{ 0, LastSide, { "Surface temperature - inner surface@7[2,0,0-2,0,0](0.325 0.5 0.5)",
			"Surface relative humidity - inner surface@7[2,0,0-2,0,0](0.325 0.5 0.5)", "Surface heat flux - inner surface@2[2,0,0-2,0,0]" } },
		{ 1, LastSide, { "Surface temperature - outer surface@7[0,2,0-0,2,0](0.5 0.25 0.5)",
			"Surface relative humidity - outer surface@7[0,2,0-0,2,0](0.5 0.25 0.5)", "Surface heat flux - outer surface@4[0,2,0-0,2,0]" } },
		{ 1, NoSide, {} },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(std::to_string(c.m_type) + " sides " + std::to_string(c.m_sides));
		enter(c.m_type);
		const std::vector<std::string> assigned = outputsWithAssignments(store(c.m_type, c.m_sides));
		// Guards begin() + 4 below: entries 0 to 3 are the three profiles and the integral.
		ASSERT_GE(assigned.size(), 4u);
		// the profiles and the integral do not need an interface
		EXPECT_EQ(std::vector<std::string>(assigned.begin() + 4, assigned.end()), c.m_surfaceOutputs);
	}
}


TEST_F(OutputsPageTest, SkippedInterfacesLeaveNoSurfaceOutputsToChoose) {
	QGroupBox * surface = child<QGroupBox>(*m_page, "groupBox1DOutputs");
	QLabel * note = child<QLabel>(*m_page, "labelSurfaceOutputsNote");
	enter(0, true, false, true);
	EXPECT_FALSE(surface->isEnabled());
	// isHidden() tells the state set on the label itself; isVisible() would be false in a wizard
	// that is never shown.
	EXPECT_FALSE(note->isHidden());
	EXPECT_EQ(note->text(), "No interfaces are generated, so no surface outputs are created. Surface outputs can be "
		"added later for the sides that get an interface.");
	// toggling the page's own skip box does not enable them
	box("checkBoxSkip")->setChecked(true);
	// Unchecking skip normally enables the group again; here the skipped interfaces take
	// precedence.
	box("checkBoxSkip")->setChecked(false);
	EXPECT_FALSE(surface->isEnabled());
	EXPECT_EQ(outputsWithAssignments(store(0, NoSide)).size(), 4u);

	enter(0);
	EXPECT_TRUE(surface->isEnabled());
	EXPECT_TRUE(note->isHidden());
	// free grids never offer them, with or without interfaces
	enter(2, true, false, true);
	// The note belongs to the 1D constructions: with type 2 it stays hidden although interfaces
	// are skipped.
	EXPECT_TRUE(note->isHidden());
}


TEST_F(OutputsPageTest, UnknownQuantityThrowsBeforeAppending) {
	KORVINA::Project p = layeredProject(0);
	// Counted beforehand, because the construction may already hold assignments.
	const size_t assignments = p.m_assignments.m_assignments.size();
	EXPECT_EQ(KorvinaTest::thrownMessage([&]() { KorNewProjectWPOutputs::createFieldOutput(p, "o", "X", "g"); }),
		"Invalid/unrecognized quantity 'X'.|[KorNewProjectWPOutputs::createFieldOutput]");
	// A failure must leave neither an output without its assignment nor an assignment without its
	// output.
	EXPECT_TRUE(p.m_outputs.m_outputFiles.empty());
	EXPECT_EQ(p.m_assignments.m_assignments.size(), assignments);
}

} // namespace


/*! Steps the run cannot survive keep the page incomplete, after the conversion of the chosen
	unit (the edits' own range is in that unit), and the tool tip names the rule. */
TEST_F(OutputsPageTest, GridStepsKeepToTheSolversRule) {
	enter(0);
	child<QComboBox>(*m_page, "comboBoxSingleGrid")->setCurrentText("h");
	// The texts are hours of 3600 s. 1e308 h exceeds the range of double and becomes infinite;
	// 5e-324 h, the smallest positive double, and 1e-9 h = 3.6e-6 s are below 1 s; 1e300 h is
	// finite but far above 1e12 s; 1 h = 3600 s is accepted, which the empty problem text marks.
	const struct { const char * m_text; const char * m_problem; } cases[] = {
		{ "1e308", "The step size is not a finite number." },
		{ "5e-324", "The step size is below 1 s." },
		{ "1e-9", "The step size is below 1 s." },
		{ "1e300", "The step size is above 1e+12 s." },
		{ "1", "" },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_text);
		type(singleStep(), c.m_text);
		EXPECT_EQ(m_page->isComplete(), *c.m_problem == '\0');
		if (*c.m_problem != '\0') {
			EXPECT_EQ(singleStep()->toolTip().toStdString(), std::string("Invalid step size.\n") + c.m_problem);
		}
	}
	// The lower limit applies in seconds and belongs to the allowed range: 0.5 s is refused, 1 s
	// accepted.
	child<QComboBox>(*m_page, "comboBoxSingleGrid")->setCurrentText("s");
	type(singleStep(), "0.5");
	EXPECT_FALSE(m_page->isComplete());
	type(singleStep(), "1");
	EXPECT_TRUE(m_page->isComplete());
}
