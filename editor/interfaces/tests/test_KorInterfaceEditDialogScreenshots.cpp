#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>

#include <KORVINA/Interface.h>

#include "InterfaceScreenshotFixture.h"
#include "KorInterfaceEditDialog.h"

namespace {

class KorInterfaceEditDialogScreenshots : public InterfaceTest::ScreenshotFixture {};

} // namespace

/*! The interface dialog on the WTA 2025 indoor page, previewing the example location climate;
	for a person to look at, only on a virtual X server. */
TEST_F(KorInterfaceEditDialogScreenshots, WTA2025IndoorPage) {
	useExampleClimate();

	KORVINA::Interface iface;
	iface.m_name = "Inside";
	iface.m_type = KORVINA::Interface::IT_EngineeringIndoor;
	iface.m_climateTypeIndoor = KORVINA::Interface::CTI_IndoorWTA2025;
	KorInterfaceEditDialog d;
	d.populateUi(iface);
	d.resize(1150, 900);
	d.show();
	QCoreApplication::processEvents();
	const QLabel * error = d.findChild<QLabel *>("labelWTACalculationError");
	ASSERT_NE(error, nullptr);
	EXPECT_TRUE(error->isHidden()) << error->text().toStdString();

	const QImage image = d.grab().toImage();
	EXPECT_TRUE(image.save(picturePath("interface_dialog_indoor_wta2025.png")));
	// not blank: more than one colour
	const QRgb first = image.pixel(0, 0);
	bool varied = false;
	for (int y = 0; y < image.height() && !varied; y += 7)
		for (int x = 0; x < image.width() && !varied; x += 7)
			varied = image.pixel(x, y) != first;
	EXPECT_TRUE(varied);
	d.hide();
}
