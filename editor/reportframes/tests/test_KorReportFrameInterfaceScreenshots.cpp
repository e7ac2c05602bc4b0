// Pages of interface descriptions as a report shows them.

#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>


#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>
#include <KORVINA/Interface.h>
#include <KORVINA/Project.h>
#include <KorvinaTest/ScratchDir.h>
#include <Panelo/ReportData.h>
#include <Panelo/ReportFrameBase.h>

#include "ConstructionReportFixture.h"
#include "KorReportFrameInterfaceHelper.h"
#include "ReportScreenshotFixture.h"
#include "test_KorReportFrameClimateFiles.h"
#include "test_KorReportFrameInterfaceFixture.h"

using InterfaceReportTest::I;
using InterfaceReportTest::makeInterface;
using InterfaceReportTest::setPara;

namespace {

/*! A frame that describes every interface of its list with a helper of its own. */
class InterfacesTestFrame : public Panelo::ReportFrameBase {
public:
	// Each interface needs its own helper, because a helper replaces its condition helpers when it
	// describes another interface, while here all descriptions stay in the frame together. Helper
	// i belongs to interface i; the list is copied, so the caller's may go.
	InterfacesTestFrame(KorReportBase * report, QTextDocument * document, const std::vector<KORVINA::Interface> & interfaces) :
		Panelo::ReportFrameBase(report, document),
		m_interfaces(interfaces)
	{
		for (std::size_t i = 0; i < interfaces.size(); ++i)
			m_helpers.emplace_back(new KorReportFrameInterfaceHelper(report, document));
	}
	// Members of this class are destroyed before those of the base class, so without this the
	// helpers would go while the base still held their items. Clearing the items first keeps the
	// order items, then helpers.
	~InterfacesTestFrame() override {
		m_items.clear();
		deleteSubFrames();
	}
	// Starts from an empty frame each time, as a second update would otherwise append all
	// descriptions again. The base update comes last because it has to work on the new items.
	void update(QPaintDevice * device, double width) override {
		m_items.clear();
		deleteSubFrames();
		for (std::size_t i = 0; i < m_interfaces.size(); ++i)
			m_helpers[i]->addInterface(m_interfaces[i], this, device, width, true);
		Panelo::ReportFrameBase::update(device, width);
	}

private:
	std::vector<KORVINA::Interface>								m_interfaces;
	std::vector<std::unique_ptr<KorReportFrameInterfaceHelper> >	m_helpers;
};

class KorReportFrameInterfaceScreenshots : public ConstructionReportTest::ReportScreenshotFixture {
protected:
	/*! Paints every page of a report with one frame of the interfaces and saves them as
		<name>_<page>.png. */
	void savePages(const std::vector<KORVINA::Interface> & interfaces, const QString & name) {
		// Capturing by reference is enough, since the report lives only inside this call and the
		// list outlives it.
		ConstructionReportTest::TestReport report(&m_settings, [&interfaces](KorReportBase * r, QTextDocument * d) {
			return new InterfacesTestFrame(r, d, interfaces);
		});
		const Panelo::ReportData1<const KORVINA::Project> data(&m_project);
		report.setHeaderFooterData("Korvina", "Interfaces", "", QPixmap());
		report.setReportData(&data);
		report.applyFrameActivation();
		// Page 1 is painted even if the report counts no pages yet, and the count is read again
		// before every further page. With three pages the loop ends at page 4.
		for (int page = 1; page == 1 || page <= report.pageCount(); ++page) {
			QImage image;
			// A page that cannot be painted ends only this method, not the calling test, whereas a
			// failed save lets the remaining pages go on. The files are named like
			// KorReportFrameInterface_Detailed_1.png.
			ASSERT_TRUE(ConstructionReportTest::paintA4Page(report, page, image)) << page;
			EXPECT_TRUE(ConstructionReportTest::saveScreenshot(image, QString("%1_%2.png").arg(name).arg(page)));
		}
	}

	KorvinaTest::ScratchDir			m_scratch;
	KORVINA::Project				m_project;
};

} // namespace


TEST_F(KorReportFrameInterfaceScreenshots, EngineeringModels) {
	KORVINA::Interface indoor = makeInterface(I::IT_EngineeringIndoor, I::CTI_IndoorASHRAE160Intermediate, "Inside");
	indoor.m_indoorASHRAE160OccupancyType = I::IAO_ASHRAE160Residential;
	indoor.m_indoorASHRAE160VentilationType = I::IAV_ASHRAE160VentUserDefined;
	KORVINA::Interface outdoor = makeInterface(I::IT_EngineeringOutdoor, I::CTO_OutdoorASHRAE160, "Outside");
	outdoor.m_flag[I::IF_UseHeatCond].set("UseHeatCond", true);
	outdoor.m_flag[I::IF_UseVapDiff].set("UseVapDiff", true);
	outdoor.m_flag[I::IF_UseStandardRain].set("UseStandardRain", true);
	setPara(outdoor, I::IP_OutdoorHeatTransferCoefficient, "OutdoorHeatTransferCoefficient", 17, "W/m2K");
	// Neither area nor input values are set, so the page shows "Not set" and the default values of
	// all four hygrothermal inputs.
	KORVINA::Interface external = makeInterface(I::IT_External, 0, "FMU");
	external.m_fmuInterfaceType = I::FMU_Hygrothermal;
	savePages({ indoor, outdoor, external }, "KorReportFrameInterface_Engineering");
}


TEST_F(KorReportFrameInterfaceScreenshots, GroundModels) {
	ClimateReportTest::WacContent content;
	// One yearly cosine over 8760 hours around a mean of 10: -2 at hour 0, 22 at hour 4380, and
	// back to about -2 at the end.
	content.m_temperature = [](unsigned int h) { return 10.0 - 12.0 * std::cos(2 * 3.14159265 * h / 8760.0); };
	// The file has to be written and its path set before savePages() builds the report. It lies in
	// the fixture's scratch directory, which lasts until the test is over.
	m_project.m_init.m_climateDataFilePath = ZEK::Path(ClimateReportTest::writeWacFile(m_scratch.path("year.wac"), content));
	KORVINA::Interface critical = makeInterface(I::IT_GroundContact, I::CTG_GroundDIN4108_3_Critical, "Floor");
	critical.m_flag[I::IF_UseGroundLiquidTransport].set("UseGroundLiquidTransport", true);
	KORVINA::Interface wta = makeInterface(I::IT_GroundContact, I::CTG_GroundWTA_6_2_2025, "Basement");
	savePages({ critical, wta }, "KorReportFrameInterface_Ground");
}


TEST_F(KorReportFrameInterfaceScreenshots, Detailed) {
	KORVINA::ClimateCond room;
	// The angle brackets make the page show whether names are escaped; unescaped, the text could
	// be taken for markup and vanish.
	room.m_name = "Room <20 C>";
	room.m_type = KORVINA::ClimateCond::CT_Temperature;
	room.m_kind = KORVINA::ClimateCond::CK_Constant;
	room.m_para[KORVINA::ClimateCond::CP_ConstantValue] = ZEK::Parameter("ConstantValue", 20, "C");
	m_project.m_conditions.m_climateConditions = { room };
	KORVINA::BoundaryCond heat;
	heat.m_name = "Heat exchange";
	heat.m_type = KORVINA::BoundaryCond::BT_HeatConduction;
	heat.m_kind = KORVINA::BoundaryCond::BK_Exchange;
	heat.m_para[KORVINA::BoundaryCond::BP_ExchangeCoefficient] = ZEK::Parameter("ExchangeCoefficient", 8, "W/m2K");
	// The chain is tied together by names: the interface lists the heat exchange, which names the
	// room. Using the members instead of repeating the texts keeps the links intact if a name
	// changes.
	heat.m_ccReferences[KORVINA::ClimateCond::CT_Temperature] = room.m_name;
	m_project.m_conditions.m_boundaryConditions = { heat };
	KORVINA::Interface iface = makeInterface(I::IT_Detailed, 0, "Inside");
	// Set by hand because makeInterface() leaves the side alone for detailed interfaces; the
	// header takes its "inside" from it.
	iface.m_otherSideType = I::OST_SideIndoor;
	iface.m_bcReferences = { heat.m_name };
	savePages({ iface }, "KorReportFrameInterface_Detailed");
}
