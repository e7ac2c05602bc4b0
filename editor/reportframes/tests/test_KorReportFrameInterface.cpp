// The interface description helper: dispatch, external and detailed interfaces.

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>

#include "test_KorReportFrameInterfaceFixture.h"

using namespace InterfaceReportTest;

namespace {

typedef KORVINA::ClimateCond CC;
typedef KORVINA::BoundaryCond BC;

// Adds builders for the chain that a detailed interface follows, from interface to boundary
// condition to climate condition, and readers that turn the frame's items into comparable texts.
// The links are plain names looked up in m_project, so a test has to fill the project's lists
// before it calls describe().
class InterfaceHelperDescription : public InterfaceDescription {
protected:
	/*! A constant climate condition of the quantity. */
	static CC climateCondition(const std::string & name, CC::condition_t quantity, double value, const char * unit) {
		CC cc;
		cc.m_name = name;
		cc.m_type = quantity;
		cc.m_kind = CC::CK_Constant;
		cc.m_para[CC::CP_ConstantValue] = ZEK::Parameter("ConstantValue", value, unit);
		return cc;
	}

	/*! A heat exchange boundary condition whose temperature comes from the named condition. */
	static BC heatExchange(const std::string & name, const std::string & temperature) {
		BC bc;
		bc.m_name = name;
		bc.m_type = BC::BT_HeatConduction;
		bc.m_kind = BC::BK_Exchange;
		bc.m_para[BC::BP_ExchangeCoefficient] = ZEK::Parameter("ExchangeCoefficient", 8, "W/m2K");
		// The key says which quantity the boundary condition needs, the value names the climate
		// condition. Nothing here checks that the two match, and some tests use that on purpose.
		bc.m_ccReferences[CC::CT_Temperature] = temperature;
		return bc;
	}

	// makeInterface() sets the other side only for engineering and ground types and ignores the
	// selector for this one, so the side is set here.
	static KORVINA::Interface detailed(const std::vector<std::string> & bcNames,
									   I::otherSideType_t side = I::OST_SideIndoor) {
		KORVINA::Interface iface = makeInterface(I::IT_Detailed, 0, "Wall");
		iface.m_otherSideType = side;
		iface.m_bcReferences = bcNames;
		return iface;
	}

	/*! The HTML of the text items and, for table items, "table: " + the first cell and the
		(1, 1) cell, in item order. */
	QStringList outline() const {
		QStringList result;
		const std::vector<Panelo::ReportDocumentElement> elements = m_frame->documentElements();
		// Items and document elements are read with the same index. An entry is added for each
		// item that is a table or has an element, so positions in the result serve as item
		// indices.
		for (std::size_t i = 0; i < itemCount(); ++i) {
			const Panelo::Table * t = table(i);
			if (t != nullptr)
				result << QString("table: %1 | %2").arg(t->constCell(0, 0).text,
														t->rowCount() > 1 && t->columnCount() > 1 ? t->constCell(1, 1).text : QString());
			else if (i < elements.size())
				result << elements[i].htmlText;
		}
		return result;
	}

	/*! The names described by climate-condition tables (row "Name"), in item order. */
	QStringList describedClimateConditions() const {
		QStringList names;
		// A climate table is recognised by its layout: two columns, "Name" in row 1 and "Constant
		// value" in row 2, below a heading in row 0. Conditions of another kind would not be
		// found.
		for (std::size_t i = 0; i < itemCount(); ++i) {
			const std::vector<QStringList> rows = cells(i);
			if (rows.size() > 2 && rows[1].size() == 2 && rows[1][0] == "Name" && rows[2][1] == "Constant value")
				names << rows[1][1];
		}
		return names;
	}

	// Matches the whole HTML of an item, not a part of it, and returns -1 if there is none.
	int indexOf(const QString & html) const { return outline().indexOf(html); }
};

const QString USED_BCS = "<h3>Used boundary conditions</h3>";
const QString USED_CCS = "<h3>Used climate conditions</h3>";

} // namespace


TEST_F(InterfaceHelperDescription, ExternalInterface) {
	KORVINA::Interface thermal = makeInterface(I::IT_External, 0);
	describe(thermal, true);
	ASSERT_EQ(itemCount(), 2u);
	EXPECT_EQ(cells(0)[0][0], "<b>External FMU Interface</b>");
	// The interface has no area, so "Not set" stands in its row.
	EXPECT_EQ(values(0), QStringList({ "Thermal", "Not set" }));
	// The first table must stay together with the input values. The caller's splitAfter reaches
	// the last item only: true here, false in the second half.
	EXPECT_FALSE(splitAfter(0));
	EXPECT_EQ(cells(1)[0][0], "<b>FMU default input values</b>");
	EXPECT_EQ(cells(1)[1], QStringList({ "Temperature", "20" }));
	EXPECT_EQ(cells(1)[2], QStringList({ "Relative humidity", "50" }));
	EXPECT_EQ(cells(1).size(), 3u);
	EXPECT_TRUE(splitAfter(1));

	// The hygrothermal type has four inputs, of which two are set: 295.15 K shows as 22 and 1e-6
	// as 1e-06. Relative humidity and water flux temperature are left out and fall back to 50 and
	// 20.
	KORVINA::Interface hygro = makeInterface(I::IT_External, 0);
	hygro.m_fmuInterfaceType = I::FMU_Hygrothermal;
	setPara(hygro, I::IP_Area, "Area", 12.5, "m2");
	hygro.m_fmuInputs[I::FIV_Temperature] = ZEK::Parameter("Temperature", 295.15, "K");
	hygro.m_fmuInputs[I::FIV_WaterFlux] = ZEK::Parameter("WaterFlux", 1e-6, "kg/m2s");
	describe(hygro, false);
	EXPECT_EQ(values(0), QStringList({ "Hygrothermal", "12.5 m<sup>2</sup>" }));
	EXPECT_EQ(values(1), QStringList({ "22", "50", "1e-06", "20" }));
	EXPECT_EQ(cells(1)[3][0], "Water flux");
	EXPECT_EQ(cells(1)[4][0], "Water flux temperature");
	EXPECT_FALSE(splitAfter(1));
}

TEST_F(InterfaceHelperDescription, UndefinedTypeAddsNothing) {
	KORVINA::Interface iface;
	// Guards the premise that a default-constructed interface has no type; otherwise the empty
	// result would prove nothing.
	ASSERT_EQ(iface.m_type, I::NUM_IT);
	describe(iface);
	EXPECT_EQ(itemCount(), 0u);
}

TEST_F(InterfaceHelperDescription, DetailedHeaderNamesTheOtherSide) {
	// Indoor and outdoor add a word to the heading, ground adds none, which leaves the blank after
	// "mode".
	const struct {
		I::otherSideType_t	side;
		const char *		heading;
	} cases[] = {
		{ I::OST_SideIndoor, "<b>Detailed mode inside</b> - all used boundary conditions will be listed below" },
		{ I::OST_SideOutdoor, "<b>Detailed mode outside</b> - all used boundary conditions will be listed below" },
		{ I::OST_SideGround, "<b>Detailed mode </b> - all used boundary conditions will be listed below" }
	};
	for (const auto & c : cases) {
		// Even with an empty list the heading for boundary conditions is written, but the one for
		// climate conditions is not.
		describe(detailed({}, c.side), true);
		// without boundary conditions: header and the heading, no climate heading
		ASSERT_EQ(outline().size(), 2) << c.side;
		const std::vector<QStringList> header = cells(0);
		ASSERT_EQ(header.size(), 5u);
		EXPECT_EQ(header[0][0], c.heading);
		EXPECT_EQ(header[1][0], "<b>Surface properties</b>");
		EXPECT_EQ(table(0)->constCell(0, 1).alignment, 132);
		// The subheading in row 1 spans both columns, so the cell at column 1 has to belong to a
		// merged block.
		EXPECT_GE(table(0)->mergedBlockIndex(1, 1), 0);
		// The interface sets neither angle; 0 and 90 Deg are what the header shows then.
		EXPECT_EQ(header[2], QStringList({ "Orientation", "0 Deg" }));
		EXPECT_EQ(header[3], QStringList({ "Inclination", "90 Deg" }));
		EXPECT_EQ(header[4][0], "No location climate set");
		// Splitting was requested, yet the header and the heading refuse it, because each must
		// stay with what follows.
		EXPECT_FALSE(splitAfter(0));
		EXPECT_EQ(outline()[1], USED_BCS);
		EXPECT_FALSE(splitAfter(1));
	}
}

TEST_F(InterfaceHelperDescription, DetailedDescribesBoundaryAndClimateConditions) {
	// climate conditions b, A, a; the location temperature and a vapour pressure written like a
	// location reference (vapour pressure has none)
	m_project.m_conditions.m_climateConditions = {
		climateCondition("b", CC::CT_RelativeHumidity, 0.6, "---"),
		climateCondition("A", CC::CT_Temperature, 20, "C"),
		climateCondition("a", CC::CT_Temperature, 21, "C")
	};
	// "b" is a humidity condition used as a temperature source. It is collected all the same,
	// since collecting goes by name, and the second boundary condition names it again without a
	// second description.
	BC first = heatExchange("Heat 1", "b");
	BC second = heatExchange("Heat 2", "A");
	second.m_ccReferences[CC::CT_RelativeHumidity] = "b";
	// Location data comes from the climate file and not from a condition of the project, so this
	// reference adds no description.
	BC third = heatExchange("Heat 3", CC::locationDataName(CC::CT_Temperature));
	third.m_ccReferences[CC::CT_VaporPressure] = "[current location]::VaporPressure";
	third.m_ccReferences[CC::CT_HeatFlux] = "a";
	m_project.m_conditions.m_boundaryConditions = { first, second, third };

	// "Missing" is not in the project and is passed over; the conditions after it must still be
	// described.
	describe(detailed({ "Heat 1", "Missing", "Heat 2", "Heat 3" }), true);
	const QStringList items = outline();
	const int bcHeading = items.indexOf(USED_BCS);
	const int ccHeading = items.indexOf(USED_CCS);
	ASSERT_EQ(bcHeading, 1) << items.join("\n").toStdString();
	// Items 0 and 1 are the header and the heading, and the three boundary conditions found need
	// at least one item each, so the climate heading cannot come before index 5.
	ASSERT_GT(ccHeading, bcHeading + 3) << items.join("\n").toStdString();
	// every climate condition once, in byte order of the names
	EXPECT_EQ(describedClimateConditions(), QStringList({ "A", "a", "b" }));
	for (std::size_t i = static_cast<std::size_t>(ccHeading) + 1; i < itemCount(); ++i)
		EXPECT_TRUE(splitAfter(i)) << i;
	EXPECT_FALSE(splitAfter(static_cast<std::size_t>(ccHeading)));
	// The heading at index ccHeading is followed by exactly three tables, for A, a and b, which
	// makes ccHeading + 4 items.
	EXPECT_EQ(itemCount(), static_cast<std::size_t>(ccHeading) + 4);
}

TEST_F(InterfaceHelperDescription, DetailedRepeatsABoundaryConditionButNotItsClimate) {
	m_project.m_conditions.m_climateConditions = { climateCondition("Room", CC::CT_Temperature, 20, "C") };
	m_project.m_conditions.m_boundaryConditions = { heatExchange("Heat", "Room") };

	describe(detailed({ "Heat" }), true);
	const std::size_t once = itemCount();
	const int ccHeadingOnce = indexOf(USED_CCS);
	ASSERT_GT(ccHeadingOnce, 1);
	EXPECT_EQ(describedClimateConditions(), QStringList({ "Room" }));

	describe(detailed({ "Heat", "Heat" }), true);
	// The items of the boundary conditions lie between index 2 and the climate heading, so their
	// number is the heading's index minus 2. If one condition took 2 items, the heading would move
	// from index 4 to 6.
	const int ccHeadingTwice = indexOf(USED_CCS);
	// the boundary condition's items come twice, the climate condition once
	EXPECT_EQ(ccHeadingTwice - 2, 2 * (ccHeadingOnce - 2));
	// The total grows only by the repeated boundary condition; a repeated climate table would make
	// it larger.
	EXPECT_EQ(itemCount(), once + static_cast<std::size_t>(ccHeadingOnce - 2));
	EXPECT_EQ(describedClimateConditions(), QStringList({ "Room" }));
}

TEST_F(InterfaceHelperDescription, DetailedWithOnlyLocationOrUnknownClimateReferences) {
	m_project.m_conditions.m_boundaryConditions = { heatExchange("Heat", CC::locationDataName(CC::CT_Temperature)) };
	describe(detailed({ "Heat" }));
	// A reference to location data alone is not recorded, so even the heading is left out.
	EXPECT_EQ(indexOf(USED_CCS), -1);

	// a recorded name without a project condition: the heading, nothing described
	BC vapor = heatExchange("Heat", "");
	vapor.m_ccReferences[CC::CT_VaporPressure] = "[current location]::VaporPressure";
	m_project.m_conditions.m_boundaryConditions = { vapor };
	describe(detailed({ "Heat" }));
	const int ccHeading = indexOf(USED_CCS);
	ASSERT_GT(ccHeading, 1);
	// The heading is the last item: index plus one equals the count.
	EXPECT_EQ(itemCount(), static_cast<std::size_t>(ccHeading) + 1);
}

TEST_F(InterfaceHelperDescription, HelperDescribesInterfacesOneAfterTheOther) {
	m_project.m_conditions.m_climateConditions = { climateCondition("Room", CC::CT_Temperature, 20, "C") };
	m_project.m_conditions.m_boundaryConditions = { heatExchange("Heat", "Room") };
	describe(detailed({ "Heat" }));
	const std::size_t first = itemCount();
	// the same helper again: the earlier condition helpers are replaced, the frame shows the new ones
	describeAgain(detailed({ "Heat" }));
	EXPECT_EQ(itemCount(), first);
	EXPECT_EQ(describedClimateConditions(), QStringList({ "Room" }));

	// Changing the type must leave nothing of the detailed description behind: an indoor
	// engineering model fills a single table.
	describeAgain(makeInterface(I::IT_EngineeringIndoor, I::CTI_IndoorDIN4108_2014), false);
	ASSERT_EQ(itemCount(), 1u);
	EXPECT_EQ(values(0)[0], "20 °C");
	describeAgain(makeInterface(I::IT_External, 0));
	EXPECT_EQ(values(0), QStringList({ "Thermal", "Not set" }));
}

TEST_F(InterfaceHelperDescription, NamesAndPathsAreEscaped) {
	// The file name itself contains markup. The expected text is built from the complete path,
	// because the directory is chosen by the scratch helper.
	const std::string path = m_scratch.write("<i>climate</i>.wac", "WAC\n");
	m_project.m_init.m_climateDataFilePath = ZEK::Path(path);
	m_project.m_conditions.m_climateConditions = { climateCondition("<b>x</b>", CC::CT_Temperature, 20, "C") };
	m_project.m_conditions.m_boundaryConditions = { heatExchange("Heat", "<b>x</b>") };
	describe(detailed({ "Heat" }));
	EXPECT_EQ(cells(0)[4][0], QString("Climate: %1").arg(QString::fromStdString(path).toHtmlEscaped()));
	// The cells are read as raw HTML, so the escaped form is what has to appear in them.
	EXPECT_EQ(describedClimateConditions(), QStringList({ "&lt;b&gt;x&lt;/b&gt;" }));
}
