#include <gtest/gtest.h>

#include <QImage>

#include <KORVINA/Interface.h>
#include <KORVINA/KeywordList.h>

#include "InterfaceScreenshotFixture.h"
#include "KorInterfaceEditDialog.h"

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

class KorInterfaceEditWidgetWTAIndoorScreenshots : public InterfaceTest::ScreenshotFixture {};

} // namespace


/*! The interface dialog on the WTA indoor pages with coefficients stored: a load class shows the
	model's own read-only, the WTA 2014 user-data class the stored ones to edit. For a person to
	look at, only on a virtual X server. */
TEST_F(KorInterfaceEditWidgetWTAIndoorScreenshots, CoefficientsOfLoadClassesAndUserData) {
	useExampleClimate();

	const struct { Interface iface; const char * file; } pictures[] = {
		{ wtaInterface(Interface::CTI_IndoorWTA, Interface::IWTA_IndoorWTANormalLoad), "interface_dialog_indoor_wta2014_load_class.png" },
		{ wtaInterface(Interface::CTI_IndoorWTA, Interface::IWTA_IndoorWTAUserData), "interface_dialog_indoor_wta2014_user_data.png" },
		{ wtaInterface(Interface::CTI_IndoorWTA2025, Interface::IWTA_IndoorWTANormalLoad), "interface_dialog_indoor_wta2025_stored.png" }
	};
	for (const auto & p : pictures) {
		SCOPED_TRACE(p.file);
		KorInterfaceEditDialog d;
		d.populateUi(p.iface);
		d.resize(1150, 900);
		d.show();
		QCoreApplication::processEvents();
		const QImage image = d.grab().toImage();
		EXPECT_TRUE(image.save(picturePath(p.file)));
		d.hide();
	}
}
