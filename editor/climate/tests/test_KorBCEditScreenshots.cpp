/*
 * Saves pictures of the boundary-condition, schedule and output-grid editors as a user would see
 * them. The test opens a copy of an example project, builds the data in memory and runs each
 * editor; a hook replaces the modal run, grabs the dialog and cancels it. The hook has to be set
 * before each edit call, since it carries the file name of the picture.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <QDialog>
#include <QDir>
#include <QGuiApplication>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/OutputGrid.h>
#include <KORVINA/Project.h>
#include <KORVINA/Schedule.h>
#include <Panelo/Dialogs.h>

#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"
#include "core/tests/EditorTestAppInterface.h"
#include "KorBoundaryConditionEditDialog.h"
#include "KorProjectHandler.h"
#include "KorScheduleEditDialog.h"

namespace fs = std::filesystem;
using KORVINA::BoundaryCond;
using KORVINA::Interval;

namespace {

/*! Shows the dialog of the next modal run long enough to save its picture, then cancels it. */
void pictureOnExec(const QString & name) {
	// The name is captured by value because the hook runs later, inside the editor's modal call.
	Panelo::Dialogs::hooks().exec = [name](QDialog & dialog) {
		dialog.show();
		// Pending layout and paint events are handled before the picture is taken.
		QCoreApplication::processEvents();
		QDir().mkpath(KORVINA_SCREENSHOT_DIR);
		EXPECT_TRUE(dialog.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/" + name));
		dialog.hide();
		// Cancelling makes the edit functions return false, which the test expects.
		return static_cast<int>(QDialog::Rejected);
	};
}

// Start and duration are in days, the step size in hours.
Interval interval(double start, double duration, double stepHours) {
	Interval i;
	i.m_para[Interval::IP_START] = ZEK::Parameter("Start", start, "d");
	i.m_para[Interval::IP_DURATION] = ZEK::Parameter("Duration", duration, "d");
	i.m_para[Interval::IP_STEPSIZE] = ZEK::Parameter("StepSize", stepHours, "h");
	return i;
}

} // namespace


/*! Pictures of the boundary-condition editor on the pipe-collector page and of the schedule and
	output-grid editors, for a person to look at; only on a virtual X server. */
TEST(KorBCEditScreenshots, PipeCollectorPageAndScheduleEditor) {
	if (QGuiApplication::platformName() != "xcb")
		GTEST_SKIP() << "screenshots are taken on a virtual X server only";
	KorvinaTest::ScratchDir dir;
	EditorTest::TestAppInterface app;
	KorProjectHandler handler;
	const fs::path file = fs::path(dir.str()) / "Wall1D.k6p";
	// The project is opened from a copy in the scratch directory, so the example itself stays
	// untouched.
	fs::copy_file(fs::path(KORVINA_SOURCE_DIR) / "examples/Wall1D/Wall1D.k6p", file);
	handler.loadProject(nullptr, QString::fromStdString(file.string()), true);
	ASSERT_TRUE(handler.isValid());
	KORVINA::Schedule heating;
	heating.m_name = "Heating period";
	// The first interval covers days 0 to 120, the second 273 + 92 = 365, the end of the year.
	heating.m_intervals = { interval(0, 120, 1), interval(273, 92, 1) };
	// The schedule has to be in the project before the dialog opens, because the boundary
	// condition below refers to it by name.
	handler.project().m_conditions.m_schedules = { heating };

	{
		KorBoundaryConditionEditDialog dialog(nullptr);
		BoundaryCond bc;
		bc.m_name = "Pipe collector";
		bc.m_type = BoundaryCond::BT_HeatConduction;
		bc.m_kind = BoundaryCond::BK_PipeCollectorModel;
		bc.m_scheduleName = heating.m_name;
		bc.m_para[BoundaryCond::BP_PipeCollectorLength] = ZEK::Parameter("PipeCollectorLength", 25, "m");
		bc.m_para[BoundaryCond::BP_PipeCollectorThickness] = ZEK::Parameter("PipeCollectorThickness", 2, "mm");
		bc.m_para[BoundaryCond::BP_PipeCollectorDiameter] = ZEK::Parameter("PipeCollectorDiameter", 20, "mm");
		pictureOnExec("bc_edit_pipe_collector.png");
		EXPECT_FALSE(dialog.edit(bc, -1));
	}
	{
		KorScheduleEditDialog dialog(nullptr);
		KORVINA::Schedule schedule = heating;
		// The second interval now gives its end, day 365, in place of its duration, so the picture
		// shows both ways to define an interval.
		schedule.m_intervals[1].m_para[Interval::IP_DURATION].clear();
		schedule.m_intervals[1].m_para[Interval::IP_END] = ZEK::Parameter("End", 365, "d");
		pictureOnExec("schedule_edit.png");
		EXPECT_FALSE(dialog.editSchedule(schedule, 0));

		KORVINA::OutputGrid grid;
		grid.m_name = "Hourly, then daily";
		grid.m_intervals = { interval(0, 30, 1), interval(0, 0, 24) };
		// The second interval has no start of its own and a duration of 0; its step of 24 h makes
		// the output daily.
		grid.m_intervals[1].m_para[Interval::IP_START].clear();
		pictureOnExec("output_grid_edit.png");
		EXPECT_FALSE(dialog.editOutputGrid(grid, -1));
	}
}
