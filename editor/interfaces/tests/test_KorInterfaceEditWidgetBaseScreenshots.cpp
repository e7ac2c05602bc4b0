/*
 * Fills four interface editor pages with sample data and writes PNG images of them; the only
 * assertion is that each image could be saved. The three ground pages are filled from one shared
 * Interface, and the last of them is captured twice, with and without a location climate in the
 * fixture's project.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>

#include <KORVINA/Interface.h>
#include <KORVINA/InterfaceModelKey.h>

#include "EditorTestPaths.h"
#include "InterfaceTestClimateFiles.h"
#include "KorInterfaceEditWidgetConstTemperRH.h"
#include "KorInterfaceEditWidgetExternal.h"
#include "KorInterfaceEditWidgetGroundDIN4108Critical.h"
#include "KorInterfaceEditWidgetGroundWTA2025.h"
#include "test_KorInterfaceEditWidgetBaseFixture.h"

using KORVINA::Interface;
using namespace InterfaceTest;

namespace {

/*! The climate-model editors filled as a user would see them, for a person to look at; only on
	a virtual X server. */
class KorInterfaceEditWidgetScreenshots : public InterfaceEditorFixture {
protected:
	void SetUp() override {
		// GTEST_SKIP returns from SetUp, so on other platforms no directory is created and the
		// test body does not run.
		if (QGuiApplication::platformName() != "xcb")
			GTEST_SKIP() << "screenshots are taken on a virtual X server only";
		QDir().mkpath(KORVINA_SCREENSHOT_DIR);
	}
	static void save(QWidget & page, const QString & name, const QSize & size) {
		page.resize(size);
		page.show();
		EXPECT_TRUE(page.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/" + name + ".png"));
	}
};


TEST_F(KorInterfaceEditWidgetScreenshots, ClimateModelEditors) {
	Interface ground = newInterface(Interface::IT_GroundContact);
	setFlag(ground, Interface::IF_UseGroundLiquidTransport, true);

	KorInterfaceEditWidgetConstTemperRH constant;
	constant.setData(&ground, KORVINA::InterfaceModelKey(Interface::IT_GroundContact, 8, 3,
		Interface::CTG_GroundDIN4108_3_L1M));
	save(constant, "InterfaceConstantGround", QSize(700, 260));

	KorInterfaceEditWidgetGroundDIN4108Critical critical;
	critical.populateUi(ground);
	save(critical, "InterfaceCriticalGround", QSize(760, 560));

	EpwContent wave;
	// Swings between -4 and 20 with the peak at h = 4818 (0.55 of the year); dividing by 8760.0
	// keeps the fraction that integer division would drop.
	wave.m_temperature = [](unsigned int h) { return 8 + 12 * std::sin(2 * 3.14159265358979 * (h / 8760.0 - 0.3)); };
	setLocationClimate(writeEpwFile(m_dir.path("wave.epw"), wave));
	KorInterfaceEditWidgetGroundWTA2025 wta;
	wta.populateUi(ground);
	save(wta, "InterfaceWTAGround", QSize(760, 560));

	// The empty path takes the climate file away again; populateUi must run once more, because the
	// page was filled while the file was set.
	setLocationClimate(std::string());
	wta.populateUi(ground);
	save(wta, "InterfaceWTAGroundWithoutClimate", QSize(760, 300));

	KorInterfaceEditWidgetExternal fmu;
	Interface external = newInterface(Interface::IT_External);
	external.m_fmuInterfaceType = Interface::FMU_Hygrothermal;
	fmu.populateUi(external);
	save(fmu, "InterfaceFMU", QSize(760, 200));
}

} // namespace
