/*
 * Saves pictures of several boundary-condition kind pages filled with sample data. SetUp() loads a
 * project with the conditions and interfaces that the pages can offer; the test then fills one
 * page after the other and hands it to save(). The pages read the open project, so it has to be
 * loaded before they are filled.
 */
#include "test_KorBCKindFixture.h"

#include <QDir>
#include <QGuiApplication>

#include "EditorTestPaths.h"
#include "KorBoundaryConditionWidgetHeatCondPipeModel.h"
#include "KorBoundaryConditionWidgetLongWaveRadiation.h"
#include "KorBoundaryConditionWidgetVapDiff.h"
#include "KorBoundaryConditionWidgetWindDrivenRainASHRAE160.h"

namespace {

using namespace BCKindTest;

/*! A few kind pages, filled as a user would see them, for a person to look at; only on a
	virtual X server. */
class KorBCKindScreenshots : public Fixture {
protected:
	void SetUp() override {
		// Skipping in SetUp() also keeps the test body from running, so no page is built without
		// the project.
		if (QGuiApplication::platformName() != "xcb")
			GTEST_SKIP() << "screenshots are taken on a virtual X server only";
		KORVINA::Project p;
		p.m_conditions.m_climateConditions = { climateCond(ClimateCond::CT_Temperature, "Supply temperature") };
		p.m_conditions.m_boundaryConditions = {
			boundaryCond(BoundaryCond::BT_HeatConduction, BoundaryCond::BK_PipeCollectorModel, "Floor heating"),
			boundaryCond(BoundaryCond::BT_HeatConduction, BoundaryCond::BK_PipeCollectorModel, "Wall heating")
		};
		// Each pipe condition is used by an interface of its own, so "Wall" exists as the other
		// interface when the page edits "Floor heating".
		p.m_conditions.m_interfaces = { interface("Floor", { "Floor heating" }), interface("Wall", { "Wall heating" }) };
		p.m_conditions.m_contactConditions = { contactCond(KORVINA::ContactCond::CT_Foil, "PE foil") };
		loadProject(p);
		// Saving a picture does not create missing directories, so the directory is made
		// beforehand.
		QDir().mkpath(KORVINA_SCREENSHOT_DIR);
	}
	static void save(QWidget & page, const QString & name) {
		page.show();
		EXPECT_TRUE(page.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/" + name + ".png"));
	}
};


TEST_F(KorBCKindScreenshots, KindPages) {
	KorBoundaryConditionWidgetHeatCondPipeModel pipe;
	BoundaryCond bc = boundaryCond(BoundaryCond::BT_HeatConduction, BoundaryCond::BK_PipeCollectorModel, "Floor heating");
	// A climate reference holds either the name of a condition, as here, or a constant with its
	// unit, as in the next line.
	bc.m_ccReferences[ClimateCond::CT_Temperature] = "Supply temperature";
	bc.m_ccReferences[ClimateCond::CT_MassFlowRate] = "0.05 kg/s";
	bc.m_para[BoundaryCond::BP_PipeCollectorLength].set("PipeCollectorLength", 80, ZEK::Unit("m"));
	bc.m_para[BoundaryCond::BP_PipeCollectorDiameter].set("PipeCollectorDiameter", 16, ZEK::Unit("mm"));
	bc.m_para[BoundaryCond::BP_PipeCollectorThickness].set("PipeCollectorThickness", 2, ZEK::Unit("mm"));
	pipe.setData(bc);
	save(pipe, "BCKindPipeCollector");

	// The same condition is extended, so the pipe data and climate references set above stay in
	// the second picture.
	bc.m_flag[BoundaryCond::BF_FluidSettingsHeatPipe].set("FluidSettingsHeatPipe", true);
	bc.m_intPara[BoundaryCond::BI_HP_GlycolKind].set("HP_GlycolKind", 2);
	bc.m_para[BoundaryCond::BP_PipeCollectorGlycolContent].set("PipeCollectorGlycolContent", 0.3, ZEK::Unit("---"));
	// This is the name of an interface, not of a boundary condition.
	bc.m_otherInterfaceReference = "Wall";
	pipe.setData(bc);
	save(pipe, "BCKindPipeCollectorAdaptive");

	KorBoundaryConditionWidgetVapDiff vapour;
	// The kind is set before the data, here and for the long-wave page, while the pipe and rain
	// pages are filled without it.
	vapour.setKind(BoundaryCond::BK_ExchangeVelocity);
	// An empty condition shows how the page looks before anything was entered.
	vapour.setData(BoundaryCond());
	save(vapour, "BCKindVapourDiffusion");

	KorBoundaryConditionWidgetLongWaveRadiation longWave;
	longWave.setKind(BoundaryCond::BK_LongWaveComponents);
	BoundaryCond lw;
	// With the ground flag set, the picture shows the page in its state with the ground included.
	lw.m_flag[BoundaryCond::BF_IncludeGround].set("IncludeGround", true);
	longWave.setData(lw);
	save(longWave, "BCKindLongWaveRadiation");

	KorBoundaryConditionWidgetWindDrivenRainASHRAE160 rain;
	rain.setData(BoundaryCond());
	save(rain, "BCKindRainASHRAE160");
}

} // namespace
