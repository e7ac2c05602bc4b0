/*
 * Builds one 2D input dialog with four rectangles and two guides, then saves a grab of the window
 * and its rendered image as PNG files. The test itself only asserts that both files were written;
 * their content is left to the eye.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QInputDialog>

#include "EditorTestPaths.h"
#include "Input2DTestFixtures.h"
#include "KorInput2DConstructionDialog.h"

/*! The 2D input with a small wall corner, its guides and the auto grid, for a person to look at;
	only on a virtual X server. */
TEST(KorInput2DScreenshots, DialogWithAutoGrid) {
	if (QGuiApplication::platformName() != "xcb")
		GTEST_SKIP() << "screenshots are taken on a virtual X server only";
	Input2DTest::EditorObjects editor;
	KorInput2DConstructionDialog dialog(nullptr);
	dialog.resize(980, 620);
	dialog.show();
	Input2DTest::CanvasDriver canvas(dialog);
	canvas.addRectangle("Material 1", 0.5, 0.5, 2.0, 0.4);
	canvas.addRectangle("Material 2", 0.5, 0.9, 0.4, 2.5);
	canvas.addRectangle("Material 3", 0.9, 0.9, 1.6, 0.12);
	canvas.addRectangle("VOID", 2.2, 0.5, 0.3, 0.2);
	// Must be in place before the guide slots run, as it answers their input boxes. The title
	// picks the value: 3.4 for the horizontal guide, 2.5 for the other.
	Input2DTest::answerDialogs([](QDialog & box) {
		static_cast<QInputDialog&>(box).setDoubleValue(box.windowTitle() == "Add Horizontal Guide" ? 3.4 : 2.5);
		return int(QDialog::Accepted);
	});
	dialog.onAddHorizontalGuide();
	dialog.onAddVerticalGuide();
	dialog.findChild<QAction*>("actionAutoGrid")->setChecked(true);
	dialog.onShowAll();
	dialog.onMaterialDialogSelectedRowChanged(1);
	// QPixmap and QImage do not create missing folders when saving.
	QDir().mkpath(KORVINA_SCREENSHOT_DIR);
	EXPECT_TRUE(dialog.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/Input2DConstructionDialog.png"));
	EXPECT_TRUE(dialog.renderImage().save(QString(KORVINA_SCREENSHOT_DIR) + "/Input2DConstructionImage.png"));
}
