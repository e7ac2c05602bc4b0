// The 2D input report's frames and the sketch numbers it records for the sketch page.

#include <gtest/gtest.h>

#include <QPrinter>
#include <QTextDocument>
#include <QTextOption>

#include <KorvinaTest/ScratchDir.h>

#include "KorReportFrameConstruction2D.h"
#include "KorReportFrameContactCondition2D.h"
#include "KorReportFrameFieldCondition2D.h"
#include "KorReportFrameInitialCondition2D.h"
#include "KorReportFrameInterfaces2D.h"
#include "KorReportFrameOutputs2D.h"
#include "KorReportInput2D.h"
#include "test_KorReportInputFixture.h"

using namespace InputReportTest;

namespace {

// Checks which frames the 2D input report builds and which sketch numbers it records for them.
// setReportData does both, so each test sets the project, builds the report, hands over m_data and
// then reads frames() and frameSketchNumbers(). The recorded map goes from frame id to that
// frame's sketch numbers, which start at 1 in each frame. Handing over the data again must replace
// both results, also between two prints.
typedef std::map<int, std::vector<int> > SketchMap;

class InputReport2D : public InputReportFixture {};

} // namespace


TEST_F(InputReport2D, ProjectWithoutDefinitionsHasOnlyTheConstructionSketch) {
	KORVINA::Project p = plane2D();
	// an output over the whole construction draws no sketch of its own
	p.m_assignments.m_assignments.push_back(assignment(KORVINA::Assignment::AT_Output, "All", 0, 2, 0, 1));
	setProject(p);
	KorReportInput2D report(&m_settings, 10);
	EXPECT_EQ(report.m_textDocument->defaultTextOption().wrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
	report.setReportData(&m_data);
	// Frames without sketches get no entry at all, not an empty list: 5 to 8 and 15 are missing
	// here although their frames exist.
	EXPECT_EQ(report.frameSketchNumbers(), (SketchMap{ { 4, { 1 } } }));

	std::vector<int> ids;
	for (const auto & entry : report.frames())
		ids.push_back(entry.first);
	EXPECT_EQ(ids, (std::vector<int>{ 2, 3, 4, 5, 6, 7, 8, 15 }));
	// Guards the indexing below, which goes up to 7.
	ASSERT_EQ(report.frames().size(), 8u);
	// sketch frames know the id they were added under
	const auto * construction = dynamic_cast<KorReportFrameConstruction2D *>(report.frames()[2].second);
	const auto * interfaces = dynamic_cast<KorReportFrameInterfaces2D *>(report.frames()[3].second);
	ASSERT_NE(construction, nullptr);
	ASSERT_NE(interfaces, nullptr);
	// The frame type is the id, not the position: index 2 holds type 4 and index 7 holds type 15.
	EXPECT_EQ(construction->frameType(), 4);
	EXPECT_EQ(interfaces->frameType(), 5);
	EXPECT_NE(dynamic_cast<KorReportFrameContactCondition2D *>(report.frames()[4].second), nullptr);
	EXPECT_NE(dynamic_cast<KorReportFrameInitialCondition2D *>(report.frames()[5].second), nullptr);
	EXPECT_NE(dynamic_cast<KorReportFrameFieldCondition2D *>(report.frames()[6].second), nullptr);
	const auto * outputs = dynamic_cast<KorReportFrameOutputs2D *>(report.frames()[7].second);
	ASSERT_NE(outputs, nullptr);
	EXPECT_EQ(outputs->frameType(), 15);
}


TEST_F(InputReport2D, SketchNumbersFollowTheFramesAndAreRebuilt) {
	KORVINA::Project p = plane2D();
	// Three interface names give frame 5 the sketches 1, 2 and 3.
	assignInterface(p, "C", 0, 0, 1);
	assignInterface(p, "A", 2, 0, 0, KORVINA::Assignment::AL_Right);
	assignInterface(p, "B", 2, 1, 1, KORVINA::Assignment::AL_Right);
	setProject(p);
	KorReportInput2D report(&m_settings, 10);
	report.setReportData(&m_data);
	EXPECT_EQ(report.frameSketchNumbers(), (SketchMap{ { 4, { 1 } }, { 5, { 1, 2, 3 } } }));

	// a second call gives one set of frames and a map of those only
	m_project.m_assignments.m_assignments.pop_back();
	// m_data is passed again unchanged, so the report has to see the edit made in m_project. With
	// one interface fewer, frame 5 drops from { 1, 2, 3 } to { 1, 2 }.
	report.setReportData(&m_data);
	EXPECT_EQ(report.frames().size(), 8u);
	EXPECT_EQ(report.frameSketchNumbers(), (SketchMap{ { 4, { 1 } }, { 5, { 1, 2 } } }));

	// the whole report prints, and printing again (which rebuilds the frames) gives the same pages
	m_settings.m_activatedFrames = { 2, 3, 4, 5, 6, 7, 8, 15 };
	KorvinaTest::ScratchDir dir;
	QPrinter printer(QPrinter::ScreenResolution);
	printer.setOutputFormat(QPrinter::PdfFormat);
	printer.setOutputFileName(QString::fromStdString(dir.path("report.pdf")));
	report.setReportData(&m_data);
	report.print(&printer, QFont());
	// Both counts are kept before the second print, which replaces them in the report.
	const std::size_t placements = report.placements().size();
	const int pages = report.pageCount();
	EXPECT_GE(placements, 8u);
	report.setReportData(&m_data);
	report.print(&printer, QFont());
	EXPECT_EQ(report.placements().size(), placements);
	EXPECT_EQ(report.pageCount(), pages);
}
