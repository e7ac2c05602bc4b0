// The 1D input report's frames and its "Input data" page.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPrinter>
#include <QSignalSpy>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>

#include <KorvinaTest/ScratchDir.h>

#include "KorReportFrameConstruction1D.h"
#include "KorReportFrameContactCondition1D.h"
#include "KorReportFrameFieldCondition1D.h"
#include "KorReportFrameInitialCondition1D.h"
#include "KorReportFrameInterfacesAndClimate.h"
#include "KorReportFrameOutputs1D.h"
#include "KorReportFrameProjectInfo.h"
#include "KorReportFrameSolverInfo.h"
#include "KorReportInput1D.h"
#include "KorReportInput1DInputPageWidget.h"
#include "KorReportInput2DFramesPageWidget.h"
#include "test_KorReportInputFixture.h"

using namespace InputReportTest;

namespace {

// Exercises the 1D input report through its frame list and through the page of check boxes that
// edits the shared settings. A test puts a project into the fixture, builds the report on
// m_settings and then either calls setReportData to get the frames or adds a page to a
// TestPreview. The page's boxes write into m_settings, so the tests toggle a box and read the
// effect there. Signal spies count the repaint requests, and where a spy is created decides
// whether signals from the page's setup count too.
std::vector<int> frameIds(const Panelo::Report & report) {
	std::vector<int> ids;
	for (const auto & entry : report.frames())
		ids.push_back(entry.first);
	return ids;
}

/*! The check boxes directly in the page's layout, top to bottom. */
std::vector<QCheckBox *> frameBoxes(QWidget * page) {
	std::vector<QCheckBox *> boxes;
	// Spacers and nested layouts have a null widget(), which qobject_cast passes through as null,
	// so they are skipped. Boxes inside an option panel are not items of this layout and stay out
	// of the result.
	for (int i = 0; i < page->layout()->count(); ++i) {
		if (QCheckBox * box = qobject_cast<QCheckBox *>(page->layout()->itemAt(i)->widget()))
			boxes.push_back(box);
	}
	return boxes;
}

class InputReport1D : public InputReportFixture {
protected:
	/*! Prints the report into a PDF file and returns the number of frame placements. */
	std::size_t printToPdf(Panelo::Report & report) {
		// PDF output lets the test print without a printer device.
		QPrinter printer(QPrinter::ScreenResolution);
		printer.setOutputFormat(QPrinter::PdfFormat);
		printer.setOutputFileName(QString::fromStdString(m_dir.path("report.pdf")));
		// Handing over the data rebuilds the frames, so each call prints from a fresh set, also on
		// a report that has been printed before.
		report.setReportData(&m_data);
		report.print(&printer, QFont());
		return report.placements().size();
	}

	// A member, so repeated prints within one test go to the same report.pdf.
	KorvinaTest::ScratchDir	m_dir;
};

} // namespace


TEST_F(InputReport1D, FramesInChapterOrderForBothDirections) {
	for (bool alongX : { true, false }) {
		SCOPED_TRACE(alongX);
		setProject(wall1D(alongX));
		KorReportInput1D report(&m_settings, 10);
		// Checked before setReportData, so the wrap mode has to be set by construction alone.
		EXPECT_EQ(report.m_textDocument->defaultTextOption().wrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
		report.setReportData(&m_data);
		// The ids are not the positions: they jump from 8 to 15, so the outputs frame with id 15
		// sits at index 7.
		EXPECT_EQ(frameIds(report), (std::vector<int>{ 2, 3, 4, 5, 6, 7, 8, 15 }));
		// Stops the test here on a wrong count, because the lines below index up to 7.
		ASSERT_EQ(report.frames().size(), 8u);
		// dynamic_cast gives null for any other class, so these lines tie each class to its id.
		// Index 3, for example, has id 5 and must be the interfaces and climate frame.
		EXPECT_NE(dynamic_cast<KorReportFrameProjectInfo *>(report.frames()[0].second), nullptr);
		EXPECT_NE(dynamic_cast<KorReportFrameSolverInfo *>(report.frames()[1].second), nullptr);
		EXPECT_NE(dynamic_cast<KorReportFrameConstruction1D *>(report.frames()[2].second), nullptr);
		EXPECT_NE(dynamic_cast<KorReportFrameInterfacesAndClimate *>(report.frames()[3].second), nullptr);
		EXPECT_NE(dynamic_cast<KorReportFrameContactCondition1D *>(report.frames()[4].second), nullptr);
		EXPECT_NE(dynamic_cast<KorReportFrameInitialCondition1D *>(report.frames()[5].second), nullptr);
		EXPECT_NE(dynamic_cast<KorReportFrameFieldCondition1D *>(report.frames()[6].second), nullptr);
		EXPECT_NE(dynamic_cast<KorReportFrameOutputs1D *>(report.frames()[7].second), nullptr);

		// every rendering builds the frames anew: one set of frames
		report.setReportData(&m_data);
		// Appending instead of replacing would give 16 frames here.
		EXPECT_EQ(report.frames().size(), 8u);

		// the whole report prints, twice with the same pages
		m_settings.m_activatedFrames = { 2, 3, 4, 5, 6, 7, 8, 15 };
		const std::size_t placements = printToPdf(report);
		// A lower bound only, which leaves room for a frame with more than one placement.
		EXPECT_GE(placements, 8u);
		EXPECT_EQ(printToPdf(report), placements);
	}
}


TEST_F(InputReport1D, PageRegistersTheFrameBoxesInItsOrder) {
	setProject(wall1D());
	KorReportInput1D report(&m_settings, 10);
	TestPreview preview(&report, &m_data, nullptr);
	KorReportInput1DInputPageWidget * page = new KorReportInput1DInputPageWidget(&preview);
	preview.addPageWidget("Input data", page);

	const std::vector<QCheckBox *> boxes = frameBoxes(page);
	// The loop below uses the box index for texts and ids, which have eight entries each.
	ASSERT_EQ(boxes.size(), 8u);
	const QStringList texts = { "Project information", "Construction view", "Interfaces", "Contact conditions",
								"Initial conditions", "Solver settings", "Sources", "Outputs" };
	// Matches texts by position, not in ascending order: "Solver settings" is the sixth box but
	// switches frame 3.
	const std::vector<int> ids = { 2, 4, 5, 6, 7, 3, 8, 15 };
	// Starts from an empty set, so the comparison in the loop sees only what the box itself added.
	m_settings.m_activatedFrames.clear();
	for (std::size_t i = 0; i < boxes.size(); ++i) {
		EXPECT_EQ(boxes[i]->text(), texts[static_cast<int>(i)]);
		boxes[i]->setChecked(true);
		// Comparing the whole set also catches a box that activates a second frame. For i = 5 the
		// set must be exactly { 3 }.
		EXPECT_EQ(m_settings.m_activatedFrames, (std::set<int>{ ids[i] })) << i;
		boxes[i]->setChecked(false);
		EXPECT_TRUE(m_settings.m_activatedFrames.empty()) << i;
	}
}


TEST_F(InputReport1D, OptionPanelsFollowTheirFrameBoxes) {
	setProject(wall1D());
	KorReportInput1D report(&m_settings, 10);
	TestPreview preview(&report, &m_data, nullptr);
	KorReportInput1DInputPageWidget * page = new KorReportInput1DInputPageWidget(&preview);
	preview.addPageWidget("Input data", page);

	// both boxes start unchecked: both panels hidden
	EXPECT_TRUE(page->interfaceOptions()->isHidden());
	// isHidden tells whether the panel itself is hidden. isVisible would also be false whenever a
	// parent is not shown, so it could not tell the two states apart here.
	EXPECT_TRUE(page->sourceOptions()->isHidden());
	EXPECT_EQ(page->interfaceOptions()->findChild<QLabel *>()->text(), "Interface options");
	EXPECT_EQ(page->sourceOptions()->findChild<QLabel *>()->text(), "Source options");

	page->interfacesCheckBox()->setChecked(true);
	page->sourcesCheckBox()->setChecked(true);
	EXPECT_FALSE(page->interfaceOptions()->isHidden());
	EXPECT_FALSE(page->sourceOptions()->isHidden());

	// The boxes are cleared one after the other, so a panel that reacts to the wrong box shows up.
	page->interfacesCheckBox()->setChecked(false);
	EXPECT_TRUE(page->interfaceOptions()->isHidden());
	EXPECT_FALSE(page->sourceOptions()->isHidden());
	page->sourcesCheckBox()->setChecked(false);
	EXPECT_TRUE(page->sourceOptions()->isHidden());
}


TEST_F(InputReport1D, ChartOptionsWriteTheirOwnSettingAndRepaintOnce) {
	setProject(wall1D());
	KorReportInput1D report(&m_settings, 10);
	TestPreview preview(&report, &m_data, nullptr);
	KorReportInput1DInputPageWidget * page = new KorReportInput1DInputPageWidget(&preview);
	preview.addPageWidget("Input data", page);
	// Created after the page was added, so signals from its setup are not counted.
	QSignalSpy repaints(page, &Panelo::ReportPreviewPageWidget::reportSettingsChanged);

	struct Case {
		QCheckBox *	box;
		// A pointer to member lets one loop check each box against its own setting.
		bool KorReportSettings::*	setting;
	};
	const std::vector<Case> cases = {
		{ page->outdoorClimateChartsCheckBox(), &KorReportSettings::m_outdoorClimateCharts },
		{ page->wtaIndoorChartsCheckBox(), &KorReportSettings::m_wtaClimateCharts },
		{ page->sourceClimateChartsCheckBox(), &KorReportSettings::m_sourceClimateCharts },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.box->text().toStdString());
		// Resets the settings, not the boxes. Each case relies on its box being unchecked, since
		// setChecked signals nothing when the state stays the same.
		m_settings.m_outdoorClimateCharts = m_settings.m_wtaClimateCharts = m_settings.m_sourceClimateCharts = false;
		repaints.clear();
		c.box->setChecked(true);
		EXPECT_TRUE(m_settings.*c.setting);
		// The bools add up as integers, so a sum of 1 means that neither of the other two settings
		// was touched.
		EXPECT_EQ(m_settings.m_outdoorClimateCharts + m_settings.m_wtaClimateCharts + m_settings.m_sourceClimateCharts, 1);
		EXPECT_EQ(repaints.count(), 1);
		c.box->setChecked(false);
		EXPECT_FALSE(m_settings.*c.setting);
		// The spy is not cleared in between: one signal from checking and one from unchecking make
		// 2.
		EXPECT_EQ(repaints.count(), 2);
	}
}


TEST_F(InputReport1D, HandedOverSettingsAreShownWithoutWritingBack) {
	setProject(wall1D());
	// Mixed values, so boxes that all show the same default would fail.
	m_settings.m_outdoorClimateCharts = true;
	m_settings.m_wtaClimateCharts = false;
	m_settings.m_sourceClimateCharts = true;
	KorReportInput1D report(&m_settings, 10);
	TestPreview preview(&report, &m_data, nullptr);
	KorReportInput1DInputPageWidget * page = new KorReportInput1DInputPageWidget(&preview);
	// Created before the page is added, so a repaint request raised while the boxes are filled
	// would be counted.
	QSignalSpy repaints(page, &Panelo::ReportPreviewPageWidget::reportSettingsChanged);
	preview.addPageWidget("Input data", page);

	EXPECT_TRUE(page->outdoorClimateChartsCheckBox()->isChecked());
	EXPECT_FALSE(page->wtaIndoorChartsCheckBox()->isChecked());
	EXPECT_TRUE(page->sourceClimateChartsCheckBox()->isChecked());
	EXPECT_EQ(repaints.count(), 0);

	// settings of another kind: shown as they were, and the boxes change nothing
	Panelo::ReportSettingsBase other;
	// From here on the page must no longer write to m_settings, which is why checking the box
	// below leaves m_wtaClimateCharts false.
	page->setReportSettings(&other);
	EXPECT_TRUE(page->outdoorClimateChartsCheckBox()->isChecked());
	page->wtaIndoorChartsCheckBox()->setChecked(true);
	EXPECT_FALSE(m_settings.m_wtaClimateCharts);
	EXPECT_EQ(repaints.count(), 0);
}


TEST_F(InputReport1D, TwoDimensionalReportHasTheSamePage) {
	KorReportInput1D report(&m_settings, 10);
	TestPreview preview(&report, &m_data, nullptr);
	// The 2D page runs on a 1D report without report data, so its boxes need only the settings.
	KorReportInput2DFramesPageWidget * page = new KorReportInput2DFramesPageWidget(&preview);
	preview.addPageWidget("Input data", page);
	ASSERT_EQ(frameBoxes(page).size(), 8u);
	EXPECT_EQ(frameBoxes(page)[5]->text(), "Solver settings");
	frameBoxes(page)[5]->setChecked(true);
	// The box at index 5 switches frame 3, as on the 1D page.
	EXPECT_EQ(m_settings.m_activatedFrames.count(3), 1u);
	page->wtaIndoorChartsCheckBox()->setChecked(true);
	EXPECT_TRUE(m_settings.m_wtaClimateCharts);
}
