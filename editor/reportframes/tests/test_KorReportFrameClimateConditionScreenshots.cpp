// Pages of condition descriptions as a report shows them: climate, boundary, contact and field
// conditions and the adaptive WTA indoor climate.

#include <cmath>
#include <functional>
#include <memory>

#include <gtest/gtest.h>


#include <KORVINA/Assignment.h>
#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ContactCond.h>
#include <KORVINA/FieldCond.h>
#include <KORVINA/Interface.h>
#include <KORVINA/Project.h>
#include <KorvinaTest/ScratchDir.h>
#include <Panelo/ReportData.h>
#include <Panelo/ReportFrameBase.h>

#include "ConstructionReportFixture.h"
#include "KorProjectHandler.h"
#include "KorReportFrameAdaptiveWTA2025IndoorClimateHelper.h"
#include "KorReportFrameBoundaryConditionHelper.h"
#include "KorReportFrameClimateConditionHelper.h"
#include "KorReportFrameContactConditionHelper.h"
#include "KorReportFrameFieldConditionHelper.h"
#include "ReportScreenshotFixture.h"
#include "test_KorReportFrameClimateFiles.h"

using namespace KORVINA;

namespace {

/*! The conditions one page describes. */
struct DescribedConditions {
	ClimateCond		m_climate;
	BoundaryCond	m_boundary;
	ContactCond		m_contact;
	FieldCond		m_source;
	Assignment		m_sourceAssignment;
	Interface		m_indoor;
};

/*! A frame that describes the conditions with helpers of its own. */
class ConditionsTestFrame : public Panelo::ReportFrameBase {
public:
	// The conditions are copied, so the frame does not depend on the caller's object. The helpers
	// get the same report and document as the frame they add their items to.
	ConditionsTestFrame(KorReportBase * report, QTextDocument * document, const DescribedConditions & conditions) :
		Panelo::ReportFrameBase(report, document),
		m_conditions(conditions),
		m_climate(report, document),
		m_boundary(report, document),
		m_contact(report, document),
		m_indoor(report, document)
	{}
	// The body of a destructor runs before the members are destroyed, so items and sub frames go
	// while the helpers that made them still exist. Left to the base class, they would outlive the
	// helpers.
	~ConditionsTestFrame() override {
		m_items.clear();
		deleteSubFrames();
	}
	// Rebuilds the whole content on each call. Old items are removed first, or every further
	// layout would repeat the descriptions; the base update comes last, since it has to lay out
	// the items the helpers have just added. The order of the calls is the order on the page.
	void update(QPaintDevice * device, double width) override {
		m_items.clear();
		deleteSubFrames();
		m_climate.addClimateConditionTable(m_conditions.m_climate, this, device, width, true);
		m_boundary.addBoundaryConditionTable(m_conditions.m_boundary, this, device, width, true);
		m_contact.addContactCondition(m_conditions.m_contact, "1", this, device, width, true);
		// as the source frames do: a helper per build, its drawing collects the layers once
		m_source.reset(new KorReportFrameFieldConditionHelper(static_cast<KorReportBase *>(m_report), m_textDocument));
		m_source->addFieldCondition(m_conditions.m_source, m_conditions.m_sourceAssignment, this, device, width, true, QString());
		m_indoor.addIndoorClimateDescription(m_conditions.m_indoor, this, device, width, true);
		Panelo::ReportFrameBase::update(device, width);
	}

private:
	DescribedConditions											m_conditions;
	KorReportFrameClimateConditionHelper				m_climate;
	KorReportFrameBoundaryConditionHelper				m_boundary;
	KorReportFrameContactConditionHelper				m_contact;
	// Held by pointer because it is made anew in each update, unlike the other helpers, which last
	// as long as the frame.
	std::unique_ptr<KorReportFrameFieldConditionHelper>	m_source;
	KorReportFrameAdaptiveWTA2025IndoorClimateHelper	m_indoor;
};

class KorReportFrameConditionScreenshots : public ConstructionReportTest::ReportScreenshotFixture {
protected:
	void SetUp() override {
		ConstructionReportTest::ReportScreenshotFixture::SetUp();
		// A skip in the base SetUp ends only that function, so it has to be checked here before
		// the rest of the preparation is done.
		if (IsSkipped())
			return;
		m_settings.m_sourceClimateCharts = true;
		// Stands in for the wizard dialog and accepts at once, so newProject can run without a
		// user and without a parent window.
		m_handler.setNewProjectWizard([](QWidget *, KORVINA::Project &, const KorWizardSeed *) { return true; });
		m_handler.newProject(nullptr);
	}

	// Builds a report around one frame with the given conditions and saves its pages as images.
	// m_project has to be filled before the call, as the report data points to it.
	void savePages(const DescribedConditions & conditions, const QString & name) {
		// The conditions are captured by reference; this works because the report does not live
		// longer than this call.
		ConstructionReportTest::TestReport report(&m_settings, [&conditions](KorReportBase * r, QTextDocument * d) {
			return new ConditionsTestFrame(r, d, conditions);
		});
		const Panelo::ReportData1<const KORVINA::Project> data(&m_project);
		report.setHeaderFooterData("Korvina", "Conditions", "", QPixmap());
		report.setReportData(&data);
		report.applyFrameActivation();
		// Saves at most four pages and stops at the first one that cannot be painted. That is a
		// normal end from page 2 on, but a failure if not even page 1 exists, hence the check that
		// page is greater than 1.
		for (int page = 1; page <= 4; ++page) {
			QImage image;
			if (!ConstructionReportTest::paintA4Page(report, page, image)) {
				EXPECT_GT(page, 1);
				break;
			}
			EXPECT_TRUE(ConstructionReportTest::saveScreenshot(image, QString("%1_%2.png").arg(name).arg(page)));
		}
	}

	KorvinaTest::ScratchDir			m_scratch;
	// The project the report describes. It is separate from the project inside m_handler, which
	// holds the climate file and the placeholders, so a test has to fill both.
	KORVINA::Project				m_project;
	KorProjectHandler				m_handler;
};

} // namespace


TEST_F(KorReportFrameConditionScreenshots, AllKinds) {
	ClimateReportTest::WacContent content;
	// One yearly wave with its minimum at the start: hour 0 gives 10 - 12 = -2 and hour 4380, half
	// a year later, gives 10 + 12 = 22.
	content.m_temperature = [](unsigned int h) { return 10.0 - 12.0 * std::cos(2 * 3.14159265 * h / 8760.0); };
	m_handler.project().m_init.m_climateDataFilePath = ZEK::Path(ClimateReportTest::writeWacFile(m_scratch.path("year.wac"), content));

	m_project = ConstructionReportTest::twoLayerWall();
	// The heat source further down refers to this condition by its name, so the two strings have
	// to stay the same.
	ClimateCond supply;
	supply.m_type = ClimateCond::CT_Temperature;
	supply.m_kind = ClimateCond::CK_Constant;
	supply.m_name = "Supply temperature";
	supply.m_para[ClimateCond::CP_ConstantValue].set("ConstantValue", 35, ZEK::Unit("C"));
	m_project.m_conditions.m_climateConditions.push_back(supply);

	DescribedConditions c;
	// One row for every fifth day from 0 to 360, 73 in all, running from 0 C at day 0 to about 20
	// C in the middle of the year.
	std::string table = "Time [d]\tTemperature [C]\n";
	for (int d = 0; d < 365; d += 5)
		table += std::to_string(d) + "\t" + std::to_string(10 - 10 * std::cos(2 * 3.14159265 * d / 365.0)) + "\n";
	c.m_climate.m_type = ClimateCond::CT_Temperature;
	c.m_climate.m_kind = ClimateCond::CK_TabulatedData;
	c.m_climate.m_name = "Measured outdoor temperature";
	// as projects keep it: below a named directory
	m_scratch.write("climate/outdoor_temperature_2019.tsv", table);
	// Maps the name to the scratch folder that holds the table just written. The key must match
	// the text between the braces in the file name below, or the chart has no file to read.
	m_handler.project().m_placeholders["Climate Data"] = ZEK::Path(m_scratch.path("climate"));
	c.m_climate.m_filename = ZEK::Path("${Climate Data}/outdoor_temperature_2019.tsv");
	// The limit lies above the highest value in the file, so it adds a row to the table without
	// cutting the curve.
	c.m_climate.m_para[ClimateCond::CP_MaxClippingValue].set("MaxClippingValue", 30, ZEK::Unit("C"));

	c.m_boundary.m_type = BoundaryCond::BT_WindDrivenRain;
	c.m_boundary.m_kind = BoundaryCond::BK_ASHRAE160RainModel;
	c.m_boundary.m_para[BoundaryCond::BP_RainExposureFactor].set("RainExposureFactor", 1, ZEK::Unit("---"));
	c.m_boundary.m_para[BoundaryCond::BP_RainDepositionFactor].set("RainDepositionFactor", 0.5, ZEK::Unit("---"));
	c.m_boundary.m_para[BoundaryCond::BP_MinRainTemperature].set("MinRainTemperature", 2, ZEK::Unit("C"));
	c.m_boundary.m_ccReferences[ClimateCond::CT_RainFluxHorizontal] = "[current location]::RainFluxHorizontal";
	c.m_boundary.m_ccReferences[ClimateCond::CT_Temperature] = "[current location]::Temperature";

	c.m_contact.m_name = "Humidity-variable vapour retarder";
	c.m_contact.m_type = ContactCond::CT_FoilAdaptive;
	c.m_contact.m_kind = ContactCond::CK_DirectionDependent;
	c.m_contact.m_foilName = "Adaptive membrane";
	// Both directions use the same four humidities in rising order, and the values fall as
	// humidity rises. The positive direction has twice the value of the negative one at each
	// point, so the two curves stay apart in the drawing.
	c.m_contact.m_sdFunctions[ContactCond::FT_SdPositive].setValues({ 0.2, 0.5, 0.8, 0.95 }, { 20, 10, 1, 0.2 });
	c.m_contact.m_sdFunctions[ContactCond::FT_SdNegative].setValues({ 0.2, 0.5, 0.8, 0.95 }, { 10, 5, 0.5, 0.1 });

	c.m_source.m_type = FieldCond::FT_HeatExchanger;
	c.m_source.m_name = "Floor heating pipe";
	c.m_source.m_ccReferences[ClimateCond::CT_Temperature] = "Supply temperature";
	c.m_source.m_para[FieldCond::FP_HeatTransferCoefficient].set("HeatTransferCoefficient", 2.5, ZEK::Unit("W/K"));
	c.m_sourceAssignment.m_range.set(2, 0, 0, 3, 0, 0);

	c.m_indoor.m_name = "Living room";
	c.m_indoor.m_type = Interface::IT_EngineeringIndoor;
	c.m_indoor.m_climateTypeIndoor = Interface::CTI_IndoorWTA2025;
	c.m_indoor.m_indoorWTAType = Interface::IWTA_IndoorWTANormalLoad;
	c.m_indoor.m_para[Interface::IP_CustomIndoorHeatTransferCoefficient].set("CustomIndoorHeatTransferCoefficient", 8, ZEK::Unit("W/m2K"));
	c.m_indoor.m_para[Interface::IP_CustomIndoorVaporTransferCoefficient].set("CustomIndoorVaporTransferCoefficient", 2.5e-8, ZEK::Unit("s/m"));

	// Called last, since the frame takes a copy of the conditions. The images are named after this
	// text and the page number, such as KorReportFrameConditions_1.png.
	savePages(c, "KorReportFrameConditions");
}
