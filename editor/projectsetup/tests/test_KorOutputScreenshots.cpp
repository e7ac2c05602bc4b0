/*
 * Renders the output dialogs and docks into picture files and checks only that each picture was
 * saved and is not of one colour. It runs on the xcb platform alone and is skipped elsewhere. The
 * dialog pictures are taken inside the callback that replaces the modal loop, the dock picture
 * from a window assembled in the test.
 */
#include <memory>

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QTableWidget>

#include "EditorTestPaths.h"
#include "KorConstructionGraphicsView.h"
#include "KorOutputEditDialog.h"
#include "KorOutputGridListWidget.h"
#include "KorOutputListWidget.h"
#include "KorOutputQuantitySelectionDialog.h"
#include "test_KorOutputFixture.h"
#include "ui_KorOutputEditDialog.h"

using namespace OutputTest;

namespace {

class KorOutputScreenshots : public OutputFixture {
protected:
	void SetUp() override {
		// The skip returns before the base SetUp, so nothing is prepared for a test that will not
		// run.
		if (QGuiApplication::platformName() != "xcb")
			GTEST_SKIP() << "screenshots are taken under xvfb-run";
		OutputFixture::SetUp();
		QDir().mkpath(KORVINA_SCREENSHOT_DIR);
	}

	/*! Shows the widget, lets it lay out, saves its picture and checks that it is not blank. */
	static void save(QWidget & w, const char * fileName) {
		w.show();
		// Several rounds, because handling layout and paint events may post further ones.
		for (int i = 0; i < 3; ++i)
			QCoreApplication::processEvents();
		const QImage image = w.grab().toImage();
		EXPECT_TRUE(image.save(QString(KORVINA_SCREENSHOT_DIR) + "/" + fileName)) << fileName;
		bool varied = false;
		const QRgb first = image.pixel(0, 0);
		// Each third pixel in both directions is compared with the first; the search ends at the
		// first difference.
		for (int y = 0; y < image.height() && !varied; y += 3)
			for (int x = 0; x < image.width() && !varied; x += 3)
				varied = image.pixel(x, y) != first;
		EXPECT_TRUE(varied) << fileName;
	}
};

} // namespace


TEST_F(KorOutputScreenshots, OutputDialogAndQuantityPicker) {
	KorOutputEditDialog dlg(nullptr);
	m_onExec = [&](QDialog & d) {
		if (&d == &dlg) {
			save(dlg, "KorOutputEditDialog.png");
			// The click opens the quantity picker from within this callback, so the callback is
			// entered a second time, now with the picker.
			dlg.ui()->toolButtonBrowseQuantity->click();
			return int(QDialog::Rejected);
		}
		KorOutputQuantitySelectionDialog * picker = qobject_cast<KorOutputQuantitySelectionDialog *>(&d);
		EXPECT_NE(picker, nullptr);
		if (picker != nullptr)
			save(*picker, "KorOutputQuantitySelectionDialog.png");
		// save() has shown the picker and no real modal loop closes it, so it is hidden here.
		d.hide();
		return int(QDialog::Rejected);
	};
	OutputFile of = project().m_outputs.m_outputFiles[2];
	EXPECT_FALSE(dlg.edit(of, 2));
	// The output dialog and the picker nested in it.
	EXPECT_EQ(m_execs, 2);
}


TEST_F(KorOutputScreenshots, OutputAndGridDocks) {
	project().m_assignments.m_assignments.push_back(assignment(Assignment::AT_Output, "Rain", 0, 3, 6, 3, Assignment::AL_Top));
	std::unique_ptr<KorConstructionGraphicsView> view(new KorConstructionGraphicsView(nullptr));
	QWidget window;
	QHBoxLayout * layout = new QHBoxLayout(&window);
	// The window owns both docks as their parent, so they are not deleted by hand.
	KorOutputListWidget * outputs = new KorOutputListWidget(&window, view.get());
	KorOutputGridListWidget * grids = new KorOutputGridListWidget(&window);
	layout->addWidget(view.get(), 3);
	layout->addWidget(outputs, 2);
	layout->addWidget(grids, 1);
	window.resize(1200, 420);
	reportAll();
	window.show();
	outputs->setAssignmentWindowVisible(true);
	outputs->findChild<QTableWidget *>("tableWidget")->setCurrentCell(1, 1);
	view->selectCells(ZEK::rectangle<unsigned int>(2, 3, 4, 1));
	save(window, "KorOutputDocks.png");
	// Adding the view to the layout made it a child of the window, which is destroyed before the
	// unique_ptr. Without the detaching, the window would delete the view and the pointer would
	// delete it again.
	layout->removeWidget(view.get());
	view->setParent(nullptr);
}
