/*
 * Paints one small sketch into two images, once in the form used for reports and once in the
 * interactive form, and counts the painted pixels of each. The report scene is filled by a single
 * prepareForDevice() call, the interactive one by separate setters for properties, styles, chains
 * and visibilities.
 */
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
		// The painter lives in its own block so that it has finished with the image before the
		// image is saved.
		QPainter p(&report);
		// One unit of margin keeps lines on the outer edge from being cut.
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
		// Together the two calls turn y into 400 - y: the lower edge of the scene, y = 0, lands on
		// the bottom row and y = 400 on the top.
		p.translate(0, interactive.height());
		p.scale(1, -1);
		scene.render(&p, QRectF(0, 0, interactive.width(), interactive.height()), source);
	}
	ASSERT_TRUE(interactive.save(QString::fromStdString(dir.path("sketch_interactive.png"))));
	EXPECT_GT(inkedPixels(interactive), 1000);
	// The value of the variable is used as the target folder, which must exist already, as
	// QImage::save() makes none.
	if (qEnvironmentVariableIsSet("PLANO_KEEP_SKETCHES")) {
		report.save(qEnvironmentVariable("PLANO_KEEP_SKETCHES") + "/sketch_report.png");
		interactive.save(qEnvironmentVariable("PLANO_KEEP_SKETCHES") + "/sketch_interactive.png");
	}
}
