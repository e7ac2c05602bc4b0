#include "test_KorFieldConditionFixture.h"

#include <QDir>
#include <QGuiApplication>

using KORVINA::ClimateCond;
using KORVINA::FieldCond;

namespace {

/*! The field-condition fixture, named for the screenshot run. */
class KorFieldConditionScreenshots : public KorFieldConditionTest {};

} // namespace


/*! A picture of the field-condition editor on the leakage (convective moisture source) page, for
	a person to look at; only on a virtual X server. */
TEST_F(KorFieldConditionScreenshots, LeakagePage) {
	if (QGuiApplication::platformName() != "xcb")
		GTEST_SKIP() << "screenshots are taken on a virtual X server only";
	FieldCond fc = record(FieldCond::FT_ConvectiveSource, "Leakage living room",
		{ { ClimateCond::CT_Temperature, "RoomTemperature" }, { ClimateCond::CT_RelativeHumidity, "50 %" } });
	fc.m_additionalCCReferences[FieldCond::AC_AmbientTemperature] = "OutsideTemperature";
	fc.m_scheduleName = "Night";
	setFlowDirection(fc, 2);
	run(fc, -1, [&] {
		m_dlg.show();
		QCoreApplication::processEvents();
		QDir().mkpath(KORVINA_SCREENSHOT_DIR);
		EXPECT_TRUE(m_dlg.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/field_condition_leakage.png"));
		m_dlg.hide();
	});
}
