// Boundary-condition descriptions: the table by type and kind.

#include <memory>

#include <KORVINA/BoundaryCond.h>

#include "KorReportFrameBoundaryConditionHelper.h"
#include "test_KorReportFrameClimateConditionFixture.h"

using namespace ConditionReportTest;
using KORVINA::BoundaryCond;
using KORVINA::ClimateCond;

namespace {

// Sets only name, type and kind; parameters, flags and climate references stay at their defaults,
// so each test adds just what it is about.
BoundaryCond bc(BoundaryCond::condition_t type, BoundaryCond::kind_t kind) {
	BoundaryCond b;
	b.m_name = "bc";
	b.m_type = type;
	b.m_kind = kind;
	return b;
}

class BoundaryConditionDescription : public ConditionReportFixture {
protected:
	// One helper serves every describe() call of a test, so its table is refilled each time and
	// must not keep rows of the previous condition.
	BoundaryConditionDescription() : m_helper(&m_report, m_report.m_textDocument) {}

	/*! Describes the condition in a fresh frame; the cells of its table, empty when none was added. */
	Cells describe(const BoundaryCond & b) {
		setProject(KORVINA::Project());
		m_helper.addBoundaryConditionTable(b, frame(), device(), 600, true);
		return tableCells(0);
	}

	KorReportFrameBoundaryConditionHelper	m_helper;
};

} // namespace


TEST_F(BoundaryConditionDescription, SurfaceTemperatureTable) {
	BoundaryCond b = bc(BoundaryCond::BT_HeatConduction, BoundaryCond::BK_SurfaceValue);
	b.m_ccReferences[ClimateCond::CT_Temperature] = "Room <T> & more";
	const Cells cells = describe(b);
	// Shows the layout that the row numbers in the other tests build on: type and kind in rows 0
	// and 1, the parameter heading in row 2, parameters from row 3, then the climate heading, its
	// column titles and one row per climate quantity. The reference name contains markup
	// characters and has to arrive escaped.
	const Cells expected = {
		{ "<B>Type</B>", "<B>Heat transfer</B>" },
		{ "<B>Kind</B>", "<B>Surface value</B>" },
		{ "<B>Parameter</B>", "" },
		{ "", "No parameter" },
		{ "<B>Climate data</B>", "" },
		{ "<B>Kind</B>", "<B>Name</B>" },
		{ "Temperature", "Room &lt;T&gt; &amp; more" },
	};
	EXPECT_EQ(cells, expected);
	EXPECT_EQ(itemCount(), 1u);
}


TEST_F(BoundaryConditionDescription, NumberFormats) {
	BoundaryCond vapor = bc(BoundaryCond::BT_VaporDiffusion, BoundaryCond::BK_Exchange);
	vapor.m_para[BoundaryCond::BP_ExchangeCoefficient].set("ExchangeCoefficient", 3e-8, ZEK::Unit("s/m"));
	// Row 3 is the first parameter. Vapor coefficients are tiny and use exponent notation with two
	// decimals, while the heat coefficient below is shown with one fixed decimal.
	EXPECT_EQ(describe(vapor)[3][1], "3.00e-08 s/m");

	BoundaryCond heat = bc(BoundaryCond::BT_HeatConduction, BoundaryCond::BK_Exchange);
	heat.m_para[BoundaryCond::BP_ExchangeCoefficient].set("ExchangeCoefficient", 8, ZEK::Unit("W/m2K"));
	EXPECT_EQ(describe(heat)[3][1], "8.0 W/m2K");
	// The same condition is described again to show that the decimal separator follows the default
	// locale. The C locale must come back afterwards, since the rain checks below expect a point.
	QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
	EXPECT_EQ(describe(heat)[3][1], "8,0 W/m2K");
	QLocale::setDefault(QLocale::c());

	// the minimum rain temperature in degrees Celsius in every rain model
	struct Case {
		BoundaryCond::kind_t	kind;
		std::size_t				row;
		std::size_t				rows;
	};
	// row is where the minimum temperature stands and rows the size of the whole table; both vary
	// with the rain model.
	const std::vector<Case> rain = {
		{ BoundaryCond::BK_ImposedFlux, 4, 8 },
		{ BoundaryCond::BK_StandardRainModel, 4, 12 },
		{ BoundaryCond::BK_ASHRAE160RainModel, 5, 14 },
	};
	for (const Case & c : rain) {
		BoundaryCond b = bc(BoundaryCond::BT_WindDrivenRain, c.kind);
		// 275.15 K less 273.15 gives the expected 2.0 °C.
		b.m_para[BoundaryCond::BP_MinRainTemperature].set("MinRainTemperature", 275.15, ZEK::Unit("K"));
		const Cells cells = describe(b);
		// Stops the test on a wrong size before cells is indexed.
		ASSERT_EQ(cells.size(), c.rows) << c.kind;
		EXPECT_EQ(cells[c.row][0], "Min. rain temperature") << c.kind;
		EXPECT_EQ(cells[c.row][1], "2.0 °C") << c.kind;
	}
}


TEST_F(BoundaryConditionDescription, CoatingAndVaporPressureRows) {
	struct Case {
		const char *			what;
		BoundaryCond::kind_t	kind;
		const char *			sdName;
		double					sd;
		bool					coatingRow;
	};
	// A coating row needs a parameter that has a name and a value above zero. The "unset" case
	// carries 0.5 but no name, so it must be left out like zero and -1.
	const std::vector<Case> cases = {
		{ "unset", BoundaryCond::BK_Exchange, "", 0.5, false },
		{ "zero", BoundaryCond::BK_Exchange, "SDValue", 0, false },
		{ "negative", BoundaryCond::BK_Exchange, "SDValue", -1, false },
		{ "0.5 m", BoundaryCond::BK_Exchange, "SDValue", 0.5, true },
		{ "flow dependent", BoundaryCond::BK_ExchangeVelocity, "SDValue", 0.5, true },
	};
	for (const Case & c : cases) {
		BoundaryCond b = bc(BoundaryCond::BT_VaporDiffusion, c.kind);
		b.m_para[BoundaryCond::BP_SDValue].set(c.sdName, c.sd, ZEK::Unit("m"));
		const Cells cells = describe(b);
		// The exchange kind lists one parameter, the flow dependent kind three.
		const std::size_t parameters = c.kind == BoundaryCond::BK_Exchange ? 1 : 3;
		// Three rows above the parameters and four for climate data (heading, column titles,
		// temperature, relative humidity) are fixed. Exchange without coating gives 3 + 1 + 0 + 4
		// = 8, with coating 9, and the flow dependent case 3 + 3 + 1 + 4 = 11.
		ASSERT_EQ(cells.size(), 3 + parameters + (c.coatingRow ? 1 : 0) + 4) << c.what;
		const std::size_t coating = 3 + parameters;
		// Without a coating row this index hits the climate heading, so it stays within the table
		// and the comparison works for both outcomes.
		EXPECT_EQ(cells[coating][0] == "sd-value for coating", c.coatingRow) << c.what;
		if (c.coatingRow) {
			EXPECT_EQ(cells[coating][1], "0.5 m") << c.what;
		}
	}

	BoundaryCond b = bc(BoundaryCond::BT_VaporDiffusion, BoundaryCond::BK_Exchange);
	b.m_ccReferences[ClimateCond::CT_VaporPressure] = "pv";
	// With the flag on, a single vapor pressure row replaces temperature and relative humidity,
	// hence 7 rows instead of 8.
	b.m_flag[BoundaryCond::BF_UseVaporPressure].set("UseVaporPressure", true);
	Cells cells = describe(b);
	ASSERT_EQ(cells.size(), 7u);
	EXPECT_EQ(cells[6], (std::vector<QString>{ "Vapor pressure", "pv" }));
	// Only the state is switched off and the name stays, so the flag must be judged by its state;
	// the vapor pressure reference is still set but no longer shown.
	b.m_flag[BoundaryCond::BF_UseVaporPressure].state = false;
	cells = describe(b);
	ASSERT_EQ(cells.size(), 8u);
	EXPECT_EQ(cells[6][0], "Temperature");
	EXPECT_EQ(cells[7][0], "Relative humidity");
}


TEST_F(BoundaryConditionDescription, RowsByTypeAndKind) {
	BoundaryCond longWave = bc(BoundaryCond::BT_LongWaveRadiation, BoundaryCond::BK_LongWaveComponents);
	EXPECT_EQ(describe(longWave).size(), 7u);
	// The ground part is optional and adds exactly one row, at the end of the table.
	longWave.m_flag[BoundaryCond::BF_IncludeGround].set("IncludeGround", true);
	Cells cells = describe(longWave);
	ASSERT_EQ(cells.size(), 8u);
	EXPECT_EQ(cells[7][0], "Longwave radiation flux from ground");

	BoundaryCond voc = bc(BoundaryCond::BT_VOCDiffusion, BoundaryCond::BK_Exchange);
	EXPECT_EQ(describe(voc)[0][1], "<B>VOC Diffusion</B>");

	BoundaryCond pipe = bc(BoundaryCond::BT_HeatConduction, BoundaryCond::BK_PipeCollectorModel);
	pipe.m_ccReferences[ClimateCond::CT_Temperature] = "supply";
	pipe.m_ccReferences[ClimateCond::CT_HeatTransferCoefficient] = "h pipe";
	cells = describe(pipe);
	ASSERT_EQ(cells.size(), 9u);
	EXPECT_EQ(cells[3][1], "Not implemented yet");
	EXPECT_EQ(cells[6], (std::vector<QString>{ "Supply temperature", "supply" }));
	EXPECT_EQ(cells[8], (std::vector<QString>{ "Pipe exchange coefficient", "h pipe" }));
	// A power reference turns row 6 from supply temperature into heat loss, although the
	// temperature reference is still set.
	pipe.m_ccReferences[ClimateCond::CT_Power] = "loss";
	EXPECT_EQ(describe(pipe)[6], (std::vector<QString>{ "Heat loss", "loss" }));

	BoundaryCond water = bc(BoundaryCond::BT_WaterContact, BoundaryCond::BK_ImposedFlux);
	cells = describe(water);
	EXPECT_EQ(cells[1][1], "<B>Imposed flux</B>");
	EXPECT_EQ(cells.back()[0], "Imposed flux");
	// The hydrostatic profile is shown under the kind "Surface value"; the profile itself appears
	// as a climate row, followed by the solution concentration.
	BoundaryCond solution = bc(BoundaryCond::BT_SolutionContact, BoundaryCond::BK_HydrostaticProfile);
	cells = describe(solution);
	ASSERT_EQ(cells.size(), 9u);
	EXPECT_EQ(cells[1][1], "<B>Surface value</B>");
	EXPECT_EQ(cells[7][0], "Hydrostatic pressure profile");
	EXPECT_EQ(cells[8][0], "Solution concentration");

	// kinds that the type does not list, and undefined types, add nothing
	const std::vector<BoundaryCond> nothing = {
		bc(BoundaryCond::BT_AirConvection, BoundaryCond::BK_Exchange),
		bc(BoundaryCond::BT_WaterContact, BoundaryCond::BK_Exchange),
		bc(BoundaryCond::BT_ShortWaveRadiation, BoundaryCond::BK_SurfaceValue),
		BoundaryCond(),
	};
	for (const BoundaryCond & b : nothing) {
		EXPECT_TRUE(describe(b).empty()) << b.m_type << "/" << b.m_kind;
		// No item may be added either, or the frame would hold an empty table.
		EXPECT_EQ(itemCount(), 0u);
	}
}


TEST_F(BoundaryConditionDescription, SecondCallReplacesTheTable) {
	BoundaryCond first = bc(BoundaryCond::BT_HeatConduction, BoundaryCond::BK_SurfaceValue);
	BoundaryCond second = bc(BoundaryCond::BT_ShortWaveRadiation, BoundaryCond::BK_StandardRadiationModel);
	// Calls the helper directly because describe() would start a fresh frame each time and hide
	// the first item.
	m_helper.addBoundaryConditionTable(first, frame(), device(), 600, true);
	m_helper.addBoundaryConditionTable(second, frame(), device(), 600, true);
	ASSERT_EQ(itemCount(), 2u);
	// Both items show the helper's one table, so the first now has the content of the second call.
	// Conditions that must be visible side by side need a helper each.
	EXPECT_EQ(tableCells(0), tableCells(1));
	EXPECT_EQ(tableCells(0)[0][1], "<B>Shortwave radiation</B>");
	EXPECT_EQ(tableCells(0).size(), 8u);
}
