#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>

#include <ZEK/Exception.h>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"
#include "KorMaterialChartTableWidget.h"
#include "KorMaterialViewChartWidget.h"
#include "MaterialFunctionFixtures.h"

namespace {

void saveScreenshot(QWidget & widget, const QString & name) {
	// the layouts follow the new contents on the next pass of the event loop
	QCoreApplication::processEvents();
	QDir().mkpath(KORVINA_SCREENSHOT_DIR);
	EXPECT_TRUE(widget.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/" + name));
}

} // namespace


/*! Pictures of the material charts for a person to look at; only on a virtual X server. */
TEST(KorMaterialChartsScreenshots, ChartView) {
	if (QGuiApplication::platformName() != "xcb")
		GTEST_SKIP() << "screenshots are taken on a virtual X server only";
	KorvinaTest::MessageRecorder log;
	KorvinaTest::ScratchDir dir;
	PORA::Material m = MaterialFunctionFixtures::hygricMaterial();
	m.m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_lgKv_Thetal] =
		MaterialFunctionFixtures::spline({ 0, 0.1, 0.3 }, { -10.7, -11, -12 });
	KorMaterialViewChartWidget view;
	view.resize(470, 900);
	view.show();
	view.setMaterial(MaterialFunctionFixtures::writtenAndRead(m, dir, "brick_12.m6"));
	saveScreenshot(view, "KorMaterialViewChartWidget.png");
	view.findChild<QComboBox*>("comboBoxChartSelection3")->setCurrentIndex(3);
	view.findChild<QComboBox*>("comboBoxChartSelection4")->setCurrentIndex(5);
	saveScreenshot(view, "KorMaterialViewChartWidget_rh.png");
}


/*! The function-table editor on the retention curve and its inverse. */
TEST(KorMaterialChartsScreenshots, FunctionTableEditor) {
	if (QGuiApplication::platformName() != "xcb")
		GTEST_SKIP() << "screenshots are taken on a virtual X server only";
	KorvinaTest::MessageRecorder log;
	PORA::Material m = MaterialFunctionFixtures::hygricMaterial();
	// as the material editor holds it: prepared, so that the computed rows have their values
	try {
		m.prepareCalculation(true);
	}
	catch (ZEK::Exception &) {
		ADD_FAILURE() << "the fixture material cannot be prepared";
	}
	KorMaterialChartTableWidget w(nullptr);
	w.resize(1000, 450);
	w.show();
	w.setFunction(&m, KorMaterialChartTableWidget::ThetalPc);
	saveScreenshot(w, "KorMaterialChartTableWidget_ThetalPc.png");
	w.setFunction(&m, KorMaterialChartTableWidget::LambdaThetalLinear);
	saveScreenshot(w, "KorMaterialChartTableWidget_LambdaLinear.png");
}
