// Field-condition (source) descriptions: heading, marked drawing, table by type and the climate
// conditions of the sources.

#include <KORVINA/Assignment.h>
#include <KORVINA/FieldCond.h>
#include <ZEK/Exception.h>

#include "KorReportFrameFieldConditionHelper.h"
#include "test_KorReportFrameClimateConditionFixture.h"

using namespace ConditionReportTest;
using KORVINA::Assignment;
using KORVINA::ClimateCond;
using KORVINA::FieldCond;

namespace {

// Sets only the type and the name, leaving references, flags and parameters at their defaults.
// Each test then adds just the values whose effect it checks.
FieldCond source(FieldCond::condition_t type, const std::string & name = "src") {
	FieldCond f;
	f.m_type = type;
	f.m_name = name;
	return f;
}

// Arguments come as pairs per axis, while the range setter takes the lower corner first and then
// the upper one. So range(0, 0, 1, 1) becomes set(0, 1, 0, 0, 1, 0), which is column 0 in row 1.
// The reference equals the default name of source().
Assignment range(unsigned int left, unsigned int right, unsigned int bottom = 0, unsigned int top = 0) {
	Assignment a;
	a.m_type = Assignment::AT_FieldCondition;
	a.m_reference = "src";
	a.m_range.set(left, bottom, 0, right, top, 0);
	return a;
}

// The name is what sources refer to, so it has to match the string a test stores in the climate
// references.
ClimateCond constant(const std::string & name, double value) {
	ClimateCond cc;
	cc.m_type = ClimateCond::CT_Temperature;
	cc.m_kind = ClimateCond::CK_Constant;
	cc.m_name = name;
	cc.m_para[ClimateCond::CP_ConstantValue].set("ConstantValue", value, ZEK::Unit("C"));
	return cc;
}

class FieldConditionDescription : public ConditionReportFixture {
protected:
	FieldConditionDescription() {
		// a 2D construction: no drawing
		setProject(ConstructionReportTest::gridProject({ 0.1, 0.1 }, { 0.1, 0.1 }));
	}

	/*! Describes the source in a fresh frame of the current project; the cells of its table. */
	Cells describe(const FieldCond & f, const Assignment & a = range(0, 0), const QString & label = QString()) {
		// Applying the project again drops the items of the previous call, which is why the tests
		// can compare absolute item counts. It also lets a test assign m_project directly and
		// leave the rest to this method.
		setProject(m_project);
		// Built after setProject(), because the helper takes the report's text document and is
		// then given the current frame.
		m_helper.reset(new KorReportFrameFieldConditionHelper(&m_report, m_report.m_textDocument));
		m_helper->addFieldCondition(f, a, frame(), device(), 600, true, label);
		// Items such as headings and drawings have no cells and are passed over. The first table
		// is the one of the source itself; tables of climate conditions come after it and are read
		// by index where needed. An empty result means that no table was written.
		for (std::size_t i = 0; i < itemCount(); ++i)
			if (!tableCells(i).empty())
				return tableCells(i);
		return Cells();
	}

	/*! The value of the first row with that label. */
	static QString value(const Cells & cells, const QString & label) {
		// A missing row gives a marker text instead of an empty string. Tests that expect an empty
		// value therefore also prove that the row exists.
		for (const auto & row : cells)
			if (row[0] == label)
				return row[1];
		return "<no row>";
	}

	// Kept after describe() returns so that tests can read the heading and the view data. The next
	// describe() replaces it, which ends the life of any reference taken from it.
	std::unique_ptr<KorReportFrameFieldConditionHelper>	m_helper;
};

} // namespace


TEST_F(FieldConditionDescription, HeatSource) {
	// The angle brackets check that names are escaped, both in the table and in the heading,
	// before they reach the HTML.
	FieldCond heat = source(FieldCond::FT_EnergySource, "Heater <1>");
	// Both references are set from the start, so the flag alone decides which one is shown.
	// Without the flag it is the power density.
	heat.m_ccReferences[ClimateCond::CT_EnergySource] = "density";
	heat.m_ccReferences[ClimateCond::CT_Power] = "power";
	Cells cells = describe(heat);
	const Cells simple = {
		{ "Name", "Heater &lt;1&gt;" },
		{ "Type", "Simple heat source" },
		{ "Climate type", "Power density" },
		{ "Climate name", "density" },
	};
	EXPECT_EQ(cells, simple);
	EXPECT_EQ(m_helper->heading().text(), "<h4>Field condition (source): Heater &lt;1&gt;</h4>");
	// the 2D report has no drawing: heading and table
	EXPECT_EQ(itemCount(), 2u);

	// A flag that is present but false has to give the same table as an absent one.
	heat.m_flag[FieldCond::FF_UseSource].set("UseSource", false);
	EXPECT_EQ(describe(heat), simple);
	// Switching the state selects the power reference, which changes rows 2 and 3 only. The label
	// passed along goes in front of the heading, separated by a dash.
	heat.m_flag[FieldCond::FF_UseSource].state = true;
	cells = describe(heat, range(0, 0), "3");
	EXPECT_EQ(cells[2][1], "Power");
	EXPECT_EQ(cells[3][1], "power");
	EXPECT_EQ(m_helper->heading().text(), "<h4>3 - Field condition (source): Heater &lt;1&gt;</h4>");

	heat.m_sensorOutputReference = "Temperature sensor";
	// The limit is an absolute temperature and is shown in Celsius: 293.15 K - 273.15 = 20.0 °C.
	// The tolerance is a difference, so it stays at 0.5 K without an offset. With the sensor name
	// these values add three rows to the four of the simple source.
	heat.m_para[FieldCond::FP_LimitT].set("LimitT", 293.15, ZEK::Unit("K"));
	heat.m_para[FieldCond::FP_LimitDeltaT].set("LimitDeltaT", 0.5, ZEK::Unit("K"));
	cells = describe(heat);
	ASSERT_EQ(cells.size(), 7u);
	EXPECT_EQ(cells[1][1], "Controlled heat source");
	EXPECT_EQ(cells[4], (std::vector<QString>{ "Output name for control", "Temperature sensor" }));
	EXPECT_EQ(cells[5], (std::vector<QString>{ "Temperature limit", "20.0 °C" }));
	EXPECT_EQ(cells[6], (std::vector<QString>{ "Control tolerance", "0.5 K" }));
}


TEST_F(FieldConditionDescription, WaterAndRadiationSources) {
	FieldCond water = source(FieldCond::FT_WaterSource);
	// Rate and mass flow are both referenced. Without the flag row 3 shows the rate, and with the
	// flag set to true it shows the mass flow.
	water.m_ccReferences[ClimateCond::CT_WaterSource] = "rate";
	water.m_ccReferences[ClimateCond::CT_MassFlowRate] = "mass";
	Cells cells = describe(water);
	ASSERT_EQ(cells.size(), 6u);
	EXPECT_EQ(cells[3][1], "rate");
	EXPECT_EQ(cells[4][1], "Default minimum (0 Vol%)");
	EXPECT_EQ(cells[5][1], "Default maximum (wsat of material)");
	// A stored limit replaces the default text and is shown in percent by volume: 0.05 m3/m3 gives
	// 5.0 Vol%. The upper limit remains unset.
	water.m_para[FieldCond::FP_MinWaterContent].set("MinWaterContent", 0.05, ZEK::Unit("m3/m3"));
	water.m_flag[FieldCond::FF_UseSource].set("UseSource", true);
	cells = describe(water);
	EXPECT_EQ(cells[4][1], "5.0 Vol%");
	EXPECT_EQ(cells[3][1], "mass");

	FieldCond longWave = source(FieldCond::FT_LongWaveRadiation);
	// With the y flag true and the x flag false the table has the top and bottom sides only. The
	// bottom row appears although its coefficient was not set, so just its label is checked.
	longWave.m_flag[FieldCond::FF_LongWaveRadiationY].set("LongWaveRadiationY", true);
	longWave.m_flag[FieldCond::FF_LongWaveRadiationX].set("LongWaveRadiationX", false);
	longWave.m_para[FieldCond::FP_TopEmissionCoefficient].set("TopEmissionCoefficient", 0.9, ZEK::Unit("---"));
	cells = describe(longWave);
	ASSERT_EQ(cells.size(), 4u);
	EXPECT_EQ(cells[2], (std::vector<QString>{ "Emission coefficient top side", "0.9 -" }));
	EXPECT_EQ(cells[3][0], "Emission coefficient bottom side");
}


TEST_F(FieldConditionDescription, FlowDirectionTexts) {
	// Directions -1 and 6 lie outside the known values and must give an empty text, not an access
	// past the list of texts. The row label depends on the source type: air, rain or plain flow.
	struct Case {
		FieldCond::condition_t	type;
		int						direction;
		const char *			label;
		const char *			text;
	};
	const std::vector<Case> cases = {
		{ FieldCond::FT_ConvectiveSource, 3, "Air flow direction", "y-direction" },
		{ FieldCond::FT_RainSource, 4, "Rain flow direction", "z-direction" },
		{ FieldCond::FT_GroundWaterFlow, 0, "Flow direction", "Right to left" },
		{ FieldCond::FT_VolumeAbsorption, 5, "Flow direction", "Back to front" },
		{ FieldCond::FT_ConvectiveSource, 6, "Air flow direction", "" },
		{ FieldCond::FT_RainSource, -1, "Rain flow direction", "" },
		{ FieldCond::FT_GroundWaterFlow, 6, "Flow direction", "" },
	};
	for (const Case & c : cases) {
		FieldCond f = source(c.type);
		f.m_intPara[FieldCond::FI_FlowDirection].set("FlowDirection", c.direction);
		// An empty expected text passes only if the row is there, since value() returns its marker
		// for a missing one.
		EXPECT_EQ(value(describe(f), c.label), c.text) << c.type << " " << c.direction;
	}

	FieldCond convective = source(FieldCond::FT_ConvectiveSource);
	// The ambient temperature is held apart from the ordinary climate references and has its own
	// pair of rows, type in row 6 and name in row 7.
	convective.m_additionalCCReferences[FieldCond::AC_AmbientTemperature] = "outside";
	const Cells cells = describe(convective);
	ASSERT_EQ(cells.size(), 12u);
	EXPECT_EQ(cells[6][1], "Outdoor air temperature");
	EXPECT_EQ(cells[7][1], "outside");
}


TEST_F(FieldConditionDescription, ConvertedParameters) {
	FieldCond exchanger = source(FieldCond::FT_HeatExchanger);
	// unset: the stored value, no conversion
	EXPECT_EQ(value(describe(exchanger), "Heat transfer coefficient"), "0.0 W/K");
	// Shown with one decimal, so 12.34 becomes 12.3.
	exchanger.m_para[FieldCond::FP_HeatTransferCoefficient].set("HeatTransferCoefficient", 12.34, ZEK::Unit("W/K"));
	EXPECT_EQ(value(describe(exchanger), "Heat transfer coefficient"), "12.3 W/K");
	// a unit that cannot be converted ends the description
	exchanger.m_para[FieldCond::FP_HeatTransferCoefficient].set("HeatTransferCoefficient", 1, ZEK::Unit("m"));
	EXPECT_THROW(describe(exchanger), ZEK::Exception);

	FieldCond absorption = source(FieldCond::FT_VolumeAbsorption);
	// Only the first extinction is set and is printed with three decimals. The second band keeps
	// its defaults, 1.000 for the extinction and 0.000 for the weight, and its rows are still
	// written.
	absorption.m_para[FieldCond::FP_Extinction].set("Extinction", 2.5, ZEK::Unit("1/m"));
	const Cells cells = describe(absorption);
	ASSERT_EQ(cells.size(), 9u);
	EXPECT_EQ(value(cells, "Extinction"), "2.500 1/m");
	EXPECT_EQ(value(cells, "Extinction 2"), "1.000 1/m");
	EXPECT_EQ(value(cells, "Band 2 weight"), "0.000 -");
}


TEST_F(FieldConditionDescription, VocSourceGetsHeadingAndDrawingOnly) {
	// The single item is the heading, as the 2D project of the fixture has no drawing.
	EXPECT_TRUE(describe(source(FieldCond::FT_VOCSource)).empty());
	EXPECT_EQ(itemCount(), 1u);
	// One step in y makes the construction one-dimensional, so the drawing joins the heading as a
	// second item. The table is still absent.
	m_project = ConstructionReportTest::gridProject({ 0.1, 0.1, 0.1 }, { 1 });
	EXPECT_TRUE(describe(source(FieldCond::FT_VOCSource)).empty());
	EXPECT_EQ(itemCount(), 2u);
	EXPECT_TRUE(describe(FieldCond()).empty());
}


TEST_F(FieldConditionDescription, MarkedRangeIn1D) {
	// Expected borders are distances from the start of the construction, measured along the axis
	// that has several steps.
	struct Case {
		const char *	what;
		bool			alongX;
		Assignment		assignment;
		double			from;
		double			to;
	};
	// With three steps of 0.1, elements 1 to 2 reach from 0.1 to 0.3. The range 2 to 9 ends at the
	// last element and therefore at 0.3. The vertical case selects row 1 through the y indices,
	// giving 0.1 to 0.2.
	const std::vector<Case> cases = {
		{ "elements 1-2", true, range(1, 2), 0.1, 0.3 },
		{ "element 0", true, range(0, 0), 0.0, 0.1 },
		{ "beyond the grid", true, range(2, 9), 0.2, 0.3 },
		{ "vertical", false, range(0, 0, 1, 1), 0.1, 0.2 },
	};
	for (const Case & c : cases) {
		const std::vector<double> widths = { 0.1, 0.1, 0.1 };
		m_project = c.alongX ? ConstructionReportTest::gridProject(widths, { 1 })
							 : ConstructionReportTest::gridProject({ 1 }, widths);
		describe(source(FieldCond::FT_EnergySource), c.assignment);
		// Refers to data inside the helper and is valid only until the next describe().
		const Panelo::ConstructionMarkedArea & area = m_helper->viewHelper().viewData().markedArea;
		EXPECT_NEAR(area.m_from, c.from, 1e-12) << c.what;
		EXPECT_NEAR(area.m_to, c.to, 1e-12) << c.what;
		EXPECT_TRUE(area.isDrawn()) << c.what;
		EXPECT_EQ(m_helper->viewHelper().viewData().flags, 2) << c.what;
		// heading, drawing, table
		EXPECT_EQ(itemCount(), 3u) << c.what;
	}
}


TEST_F(FieldConditionDescription, ClimateConditionsOfSources) {
	// Two steps in both directions keep the drawing out, so the item counts below consist of
	// headings and tables only.
	KORVINA::Project p = ConstructionReportTest::gridProject({ 0.1, 0.1 }, { 0.1, 0.1 });
	p.m_conditions.m_climateConditions.push_back(constant("A", 20));
	p.m_conditions.m_climateConditions.push_back(constant("B", 10));
	m_project = p;

	FieldCond heat = source(FieldCond::FT_EnergySource);
	// The names are entered as A, B, A, B but described as B, A, A, B. The order of entry does not
	// matter; the additional reference comes after the ordinary ones.
	heat.m_ccReferences[ClimateCond::CT_EnergySource] = "A";
	// references the type does not use are described as well, and twice when named twice
	heat.m_ccReferences[ClimateCond::CT_RelativeHumidity] = "B";
	heat.m_ccReferences[ClimateCond::CT_Power] = "A";
	heat.m_additionalCCReferences[FieldCond::AC_AmbientTemperature] = "B";

	// off by default: heading and table only
	describe(heat);
	EXPECT_EQ(itemCount(), 2u);

	// Takes effect with the next describe(), which builds the description anew.
	m_settings.m_sourceClimateCharts = true;
	for (FieldCond::condition_t type : { FieldCond::FT_EnergySource, FieldCond::FT_WaterSource,
										 FieldCond::FT_ConvectiveSource, FieldCond::FT_GroundWaterFlow,
										 FieldCond::FT_HeatExchanger }) {
		heat.m_type = type;
		describe(heat);
		// heading, table, climate heading, four descriptions in reference order
		ASSERT_EQ(itemCount(), 7u) << type;
		const std::vector<Panelo::ReportDocumentElement> e = elements();
		EXPECT_EQ(e[2].htmlText, "<h4>Used climate conditions</h4>") << type;
		// Items 3 to 6 are the climate tables, with the condition's name in row 1, column 1.
		const std::vector<QString> names = { tableCells(3)[1][1], tableCells(4)[1][1], tableCells(5)[1][1], tableCells(6)[1][1] };
		EXPECT_EQ(names, (std::vector<QString>{ "B", "A", "A", "B" })) << type;
	}

	// The same references and the same setting add nothing for these types: heading and table
	// remain the only items.
	for (FieldCond::condition_t type : { FieldCond::FT_AirChange, FieldCond::FT_LongWaveRadiation,
										 FieldCond::FT_RainSource, FieldCond::FT_WaterConvection,
										 FieldCond::FT_VolumeAbsorption }) {
		heat.m_type = type;
		describe(heat);
		EXPECT_EQ(itemCount(), 2u) << type;
	}

	// an unknown name resolves to nothing that could be described
	FieldCond unknown = source(FieldCond::FT_EnergySource);
	// The third item is the climate heading, which is written even though no description follows
	// it.
	unknown.m_ccReferences[ClimateCond::CT_EnergySource] = "nowhere";
	describe(unknown);
	EXPECT_EQ(itemCount(), 3u);
}
