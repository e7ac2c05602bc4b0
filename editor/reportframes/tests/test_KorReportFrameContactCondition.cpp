// Contact-condition descriptions: heading, parameter table and the sd chart of adaptive foils.

#include <GRAFO/AbstractLineSeriesModel.h>
#include <KORVINA/ContactCond.h>

#include "KorReportFrameContactConditionHelper.h"
#include "test_KorReportFrameClimateConditionFixture.h"

using namespace ConditionReportTest;
using KORVINA::ContactCond;

namespace {

// Parameters, foil name and sd functions stay at their defaults, so a test sets just what it wants
// to see and can count on the rest being unset.
ContactCond contact(ContactCond::condition_t type, ContactCond::kind_t kind, const std::string & name = "cc") {
	ContactCond cc;
	cc.m_name = name;
	cc.m_type = type;
	cc.m_kind = kind;
	return cc;
}

class ContactConditionDescription : public ConditionReportFixture {
protected:
	// The base class is constructed first, so m_report and its text document exist when the helper
	// receives them.
	ContactConditionDescription() : m_helper(&m_report, m_report.m_textDocument) {}

	/*! Describes the condition in a fresh frame as number 1; the cells of its table (item 1). */
	Cells describe(const ContactCond & cc) {
		// Setting a project, even an empty one, starts a fresh frame. The item indices therefore
		// begin at 0 again for each call: heading 0, table 1 and, for adaptive foils, chart 2. A
		// test can describe several conditions in a row with the same helper.
		setProject(KORVINA::Project());
		m_helper.addContactCondition(cc, "1", frame(), device(), 600, true);
		return tableCells(1);
	}

	KorReportFrameContactConditionHelper	m_helper;
};

} // namespace


TEST_F(ContactConditionDescription, FoilWithHeading) {
	// The angle brackets in the name check that it is escaped both in the heading and in the
	// table.
	ContactCond foil = contact(ContactCond::CT_Foil, ContactCond::CK_Exchange, "PE <foil>");
	foil.m_foilName = "PE 0.2";
	foil.m_para[ContactCond::CP_VaporDiffusionSD].set("VaporDiffusionSD", 100, ZEK::Unit("m"));
	const Cells cells = describe(foil);
	EXPECT_EQ(m_helper.heading().text(), "<h3>1 - PE &lt;foil&gt;</h3>");
	// Title, name, foil name and sd-value make up the four rows; the assertion guards the indices
	// below.
	ASSERT_EQ(cells.size(), 4u);
	EXPECT_EQ(cells[0][0], "<B>Vapor retarder with constant sd-value</B>");
	EXPECT_EQ(cells[1][1], "PE &lt;foil&gt;");
	EXPECT_EQ(cells[2][1], "PE 0.2");
	EXPECT_EQ(cells[3], (std::vector<QString>{ "sd-Value", "100", "m" }));

	const std::vector<Panelo::ReportDocumentElement> e = elements();
	ASSERT_EQ(e.size(), 2u);
	EXPECT_EQ(e[0].htmlText, "<h3>1 - PE &lt;foil&gt;</h3>");
}


TEST_F(ContactConditionDescription, ResistanceRows) {
	ContactCond r = contact(ContactCond::CT_AdditionalResistance, ContactCond::CK_Exchange);
	r.m_para[ContactCond::CP_HeatConductionResistance].set("HeatConductionResistance", 0.5, ZEK::Unit("m2K/W"));
	Cells cells = describe(r);
	// Title and name are followed by four parameter rows. Only the heat resistance is set, so rows
	// 3 to 5 have to say "Not set" and show no unit.
	ASSERT_EQ(cells.size(), 6u);
	EXPECT_EQ(cells[0][0], "<B>Constant contact resistance</B>");
	EXPECT_EQ(cells[2], (std::vector<QString>{ "Heat resistance", "0.5", "m2K/W" }));
	for (std::size_t row = 3; row < 6; ++row) {
		EXPECT_EQ(cells[row][1], "Not set") << row;
		EXPECT_EQ(cells[row][2], "") << row;
	}
	// A value as large as 1e30 counts as infinite: the table shows a text in place of the number
	// and drops the unit m/s.
	r.m_para[ContactCond::CP_WaterConductionResistance].set("WaterConductionResistance", 1e30, ZEK::Unit("m/s"));
	cells = describe(r);
	EXPECT_EQ(cells[4], (std::vector<QString>{ "Water resistance", "infinite - no flux", "" }));
}


TEST_F(ContactConditionDescription, AirMaterialTablesAndNumberFormat) {
	ContactCond air = contact(ContactCond::CT_AirMaterialBoundary, ContactCond::CK_Exchange);
	// Values are written with up to six significant digits, switching to exponents where needed:
	// 1e-8 becomes 1e-08 and 1234567 becomes 1.23457e+06.
	air.m_para[ContactCond::CP_HeatExchangeCoefficient].set("HeatExchangeCoefficient", 1e-8, ZEK::Unit("W/m2K"));
	air.m_para[ContactCond::CP_VaporExchangeCoefficient].set("VaporExchangeCoefficient", 1234567, ZEK::Unit("s/m"));
	Cells cells = describe(air);
	ASSERT_EQ(cells.size(), 5u);
	EXPECT_EQ(cells[2][1], "Constant exchange coefficient");
	EXPECT_EQ(cells[3], (std::vector<QString>{ "Heat exchange coefficient", "1e-08", "W/m2K" }));
	EXPECT_EQ(cells[4][1], "1.23457e+06");

	// These three kinds share one table layout, four rows longer than that of the constant
	// coefficient. The slope of the heat exchange is in row 4 and the vapor exponent closes the
	// table in row 8.
	for (ContactCond::kind_t kind : { ContactCond::CK_ExchangeVelocityDependent, ContactCond::CK_DirectionDependent,
									  ContactCond::CK_DirectionIndependent }) {
		air.m_kind = kind;
		air.m_para[ContactCond::CP_HeatExchangeSlope].set("HeatExchangeSlope", 12.5, ZEK::Unit("J/m3K"));
		cells = describe(air);
		ASSERT_EQ(cells.size(), 9u) << kind;
		EXPECT_EQ(cells[2][1], "Flow depending exchange coefficient") << kind;
		EXPECT_EQ(cells[4][1], "12.5") << kind;
		EXPECT_EQ(cells[8][0], "Vapor exchange exponent") << kind;
	}
}


TEST_F(ContactConditionDescription, AdaptiveFoilChart) {
	ContactCond foil = contact(ContactCond::CT_FoilAdaptive, ContactCond::CK_DirectionDependent);
	// The two curves differ in length on purpose of neither being resampled: each brings its own
	// humidity values, given as fractions, and its own sd-values.
	foil.m_sdFunctions[ContactCond::FT_SdPositive].setValues({ 0.2, 0.5, 0.9 }, { 20, 5, 0.5 });
	foil.m_sdFunctions[ContactCond::FT_SdNegative].setValues({ 0.2, 0.9 }, { 10, 1 });
	Cells cells = describe(foil);
	ASSERT_EQ(cells.size(), 3u);
	EXPECT_EQ(cells[0][0], "<B>Moisture and direction dependent vapor retarder</B>");
	ASSERT_EQ(itemCount(), 3u);
	// The chart is the third item, after heading and table.
	const GRAFO::ReportFrameItemTimeLineDataChart * c = chart(2);
	ASSERT_NE(c, nullptr);
	ASSERT_EQ(c->model()->seriesCount(), 2);
	EXPECT_EQ(c->model()->seriesData(0, GRAFO::AbstractLineSeriesModel::SeriesTitleText).toString(), "positive direction");
	EXPECT_EQ(c->model()->seriesData(0, GRAFO::AbstractLineSeriesModel::SeriesPenColor).value<QColor>(), QColor(Qt::red));
	EXPECT_EQ(c->model()->seriesData(1, GRAFO::AbstractLineSeriesModel::SeriesTitleText).toString(), "negative direction");
	EXPECT_EQ(c->model()->seriesData(1, GRAFO::AbstractLineSeriesModel::SeriesPenColor).value<QColor>(), QColor(Qt::blue));
	// relative humidity in percent
	EXPECT_DOUBLE_EQ(c->model()->xValues(0)[1], 50);
	EXPECT_DOUBLE_EQ(c->model()->yValues(0)[1], 5);

	// The negative curve is still filled in, but an independent foil must draw the positive one
	// alone. With a single curve there is no direction to tell apart, so its title is empty.
	foil.m_kind = ContactCond::CK_DirectionIndependent;
	cells = describe(foil);
	EXPECT_EQ(cells[0][0], "<B>Moisture dependent vapor retarder</B>");
	// The chart has to be fetched again, because describe() has started a fresh frame and the old
	// pointer belongs to the previous description.
	c = chart(2);
	ASSERT_NE(c, nullptr);
	ASSERT_EQ(c->model()->seriesCount(), 1);
	EXPECT_EQ(c->model()->seriesData(0, GRAFO::AbstractLineSeriesModel::SeriesTitleText).toString(), "");
	EXPECT_EQ(c->model()->seriesData(0, GRAFO::AbstractLineSeriesModel::SeriesPenColor).value<QColor>(), QColor(Qt::red));
}


TEST_F(ContactConditionDescription, OtherTypesGetTheHeadingOnly) {
	// The returned cells are ignored, as there is no item 1 to read a table from.
	describe(contact(ContactCond::CT_VOCMassTransfer, ContactCond::CK_Exchange, "VOC"));
	ASSERT_EQ(itemCount(), 1u);
	EXPECT_EQ(m_helper.heading().text(), "<h3>1 - VOC</h3>");
	// A default-constructed condition is treated the same way; the count is 1 again and not 2
	// because the frame is fresh.
	describe(ContactCond());
	EXPECT_EQ(itemCount(), 1u);
}
