#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <KORVINA/Interface.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/Project.h>

#include "EditorTestPaths.h"
#include "core/tests/EditorTestAppInterface.h"
#include "KorInterfaceEditDialog.h"
#include "KorProjectHandler.h"
#include "KorSettings.h"

using KORVINA::Interface;

namespace {

/*! An indoor interface of the WTA model and class holding coefficients a load class does not take. */
Interface wtaInterface(Interface::climateTypeIndoor_t model, Interface::indoorWTAType_t wtaClass) {
	Interface iface;
	iface.m_name = "Inside";
	iface.m_type = Interface::IT_EngineeringIndoor;
	iface.m_climateTypeIndoor = model;
	iface.m_indoorWTAType = wtaClass;
	iface.m_para[Interface::IP_CustomIndoorHeatTransferCoefficient] = ZEK::Parameter(KORVINA::KeywordList::Keyword(
		"Interface::para_t", Interface::IP_CustomIndoorHeatTransferCoefficient), 3.5, "W/m2K");
	iface.m_para[Interface::IP_CustomIndoorVaporTransferCoefficient] = ZEK::Parameter(KORVINA::KeywordList::Keyword(
		"Interface::para_t", Interface::IP_CustomIndoorVaporTransferCoefficient), 1e-8, "s/m");
	return iface;
}

} // namespace


/*! The interface dialog on the WTA indoor pages with coefficients stored: a load class shows the
	model's own read-only, the WTA 2014 user-data class the stored ones to edit. For a person to
	look at, only on a virtual X server. */
TEST(KorInterfaceEditWidgetWTAIndoorScreenshots, CoefficientsOfLoadClassesAndUserData) {
	if (QGuiApplication::platformName() != "xcb")
		GTEST_SKIP() << "screenshots are taken on a virtual X server only";
	EditorTest::TestAppInterface app;
	KorSettings settings("KorvinaTest", "EditorInterfacesScreenshots");
	settings.setDefaults();
	KorProjectHandler handler;
	handler.setNewProjectWizard([](QWidget *, KORVINA::Project &, const KorWizardSeed *) { return true; });
	handler.newProject(nullptr);
	handler.project().m_init.m_climateDataFilePath =
		ZEK::Path(std::string(KORVINA_SOURCE_DIR) + "/examples/WallHM/climate/SampleTown.wac");

	const struct { Interface iface; const char * file; } pictures[] = {
		{ wtaInterface(Interface::CTI_IndoorWTA, Interface::IWTA_IndoorWTANormalLoad), "interface_dialog_indoor_wta2014_load_class.png" },
		{ wtaInterface(Interface::CTI_IndoorWTA, Interface::IWTA_IndoorWTAUserData), "interface_dialog_indoor_wta2014_user_data.png" },
		{ wtaInterface(Interface::CTI_IndoorWTA2025, Interface::IWTA_IndoorWTANormalLoad), "interface_dialog_indoor_wta2025_stored.png" }
	};
	QDir().mkpath(KORVINA_SCREENSHOT_DIR);
	for (const auto & p : pictures) {
		SCOPED_TRACE(p.file);
		KorInterfaceEditDialog d;
		d.populateUi(p.iface);
		d.resize(1150, 900);
		d.show();
		QCoreApplication::processEvents();
		const QImage image = d.grab().toImage();
		EXPECT_TRUE(image.save(QString(KORVINA_SCREENSHOT_DIR) + "/" + p.file));
		d.hide();
	}
}
