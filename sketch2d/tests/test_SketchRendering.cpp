#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <KorvinaTest/ScratchDir.h>

#include <PLANO/DataCollection2D.h>
#include <PLANO/GraphicsScene2D.h>
#include <PLANO/Sketch2DData.h>

#include "SketchFixtures.h"

using namespace PLANO;
using namespace SketchFixtures;
using KORVINA::Assignment;

namespace {

/*! Two materials over two rows, an interface on the left, an output area with a style and two chains. */
Sketch2DData smallSketch() {
	Sketch2DData d;
	d.m_setup = setup({ 0.05, 0.1, 0.05 }, { 0.02, 0.08 }, {
			material("Brick", 0, 0, 2, 0), material("Insulation", 0, 1, 2, 1),
			assignment(Assignment::AT_Interface, Assignment::AL_Left, "Outside", 0, 0, 0, 1),
			assignment(Assignment::AT_Output, Assignment::AL_Element, "Moisture", 1, 0, 1, 1) },
		{ { "Brick", QColor(200, 80, 60) }, { "Insulation", QColor(240, 220, 120) } });
	d.m_setup.setInterfaceColors({ { "Outside", QColor(0, 90, 200) } });
	SketchViewProperties & view = d.m_settings.m_viewProperties;
	view.m_gridVisible = true;
	view.m_objectVisibilities.m_outputs = 0;
	AreaStyle style;
	style.m_color = QColor(0, 160, 0);
	d.m_settings.m_outputStyles["Moisture"] = style;
	d.m_settings.m_reportLabelScaleFactor = 1;
	MeasurementChainInfo horizontal;
	MeasurementChainElementInfo whole;
	whole.m_xEnd = 2;
	horizontal.m_elements = { whole };
	MeasurementChainInfo vertical;
	vertical.m_orientation = 2;
	MeasurementChainElementInfo upper = whole;
	upper.m_yStart = upper.m_yEnd = 1;
	vertical.m_elements = { whole, upper };
	d.m_settings.m_measurementChains = { horizontal, vertical };
	return d;
}


/*! Number of pixels that are not white. */
int inkedPixels(const QImage & image) {
	int n = 0;
	for (int y = 0; y < image.height(); ++y)
		for (int x = 0; x < image.width(); ++x)
			if (image.pixel(x, y) != qRgb(255, 255, 255))
				++n;
	return n;
}

} // namespace


TEST(SketchRendering, BothModesAsPng) {
	KorvinaTest::ScratchDir dir;
	const Sketch2DData data = smallSketch();

	// report form: measured from the top, painted unflipped
	QImage report(600, 400, QImage::Format_ARGB32);
	report.fill(Qt::white);
	DataCollection2D reportCollection(data.m_setup, false);
	GraphicsScene2D reportScene(&report, &reportCollection, false);
	reportScene.prepareForDevice(report.rect(), &report, &reportCollection, data);
	{
		QPainter p(&report);
		const QRectF source = reportScene.itemsBoundingRect().adjusted(-1, -1, 1, 1);
		reportScene.render(&p, report.rect(), source);
	}
	ASSERT_TRUE(report.save(QString::fromStdString(dir.path("sketch_report.png"))));
	EXPECT_GT(inkedPixels(report), 1000);

	// interactive form: y up, the view flips the y axis
	QImage interactive(600, 400, QImage::Format_ARGB32);
	interactive.fill(Qt::white);
	DataCollection2D interactiveCollection(data.m_setup, true);
	GraphicsScene2D scene(nullptr, &interactiveCollection, true);
	scene.setViewSettings(data.m_settings.m_viewProperties);
	scene.setMCProperties(data.m_settings.m_chainProperties);
	scene.setAreaStyles(data.m_settings.m_outputStyles, {}, {});
	scene.setMeasurementChains(data.m_settings.m_measurementChains);
	scene.setObjectVisibilities(data.m_settings.m_viewProperties.m_objectVisibilities);
	EXPECT_EQ(scene.measurementChains(), data.m_settings.m_measurementChains);
	{
		QPainter p(&interactive);
		const QRectF source = scene.itemsBoundingRect().adjusted(-10, -10, 10, 10);
		p.translate(0, interactive.height());
		p.scale(1, -1);
		scene.render(&p, QRectF(0, 0, interactive.width(), interactive.height()), source);
	}
	ASSERT_TRUE(interactive.save(QString::fromStdString(dir.path("sketch_interactive.png"))));
	EXPECT_GT(inkedPixels(interactive), 1000);
	if (qEnvironmentVariableIsSet("PLANO_KEEP_SKETCHES")) {
		report.save(qEnvironmentVariable("PLANO_KEEP_SKETCHES") + "/sketch_report.png");
		interactive.save(qEnvironmentVariable("PLANO_KEEP_SKETCHES") + "/sketch_interactive.png");
	}
}
