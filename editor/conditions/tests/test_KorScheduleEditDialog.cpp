#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPalette>
#include <QSpinBox>
#include <QTableWidget>

#include <ZEK/UnitList.h>
#include <KORVINA/OutputGrid.h>
#include <KORVINA/Project.h>
#include <KORVINA/Schedule.h>
#include <Panelo/Dialogs.h>

#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"
#include "core/tests/EditorTestAppInterface.h"
#include "KorProjectHandler.h"
#include "KorScheduleEditDialog.h"

namespace fs = std::filesystem;
using KORVINA::Interval;

namespace {

ZEK::Parameter para(const char * name, double value, const char * unit) {
	return ZEK::Parameter(name, value, unit);
}

/*! An interval of start and duration in d (and a step size in h when given). */
Interval interval(double start, double duration, double stepHours = -1) {
	Interval i;
	i.m_para[Interval::IP_START] = para("Start", start, "d");
	i.m_para[Interval::IP_DURATION] = para("Duration", duration, "d");
	if (stepHours > 0)
		i.m_para[Interval::IP_STEPSIZE] = para("StepSize", stepHours, "h");
	return i;
}

/*! The example project (output grids "Hourly" and "Daily") with the schedules "Heating" and
	"Summer", and one dialog. run() opens the dialog with a stand-in for the modal run that lets
	the test work on the open dialog, then presses OK (or Cancel); the boxes shown are recorded. */
class KorScheduleEditDialogTest : public ::testing::Test {
protected:
	void SetUp() override {
		const fs::path file = fs::path(m_dir.str()) / "Wall1D.k6p";
		fs::copy_file(fs::path(KORVINA_SOURCE_DIR) / "examples/Wall1D/Wall1D.k6p", file);
		m_handler.loadProject(nullptr, QString::fromStdString(file.string()), true);
		ASSERT_TRUE(m_handler.isValid());
		KORVINA::Schedule heating;
		heating.m_name = "Heating";
		heating.m_intervals = { interval(0, 90) };
		KORVINA::Schedule summer = heating;
		summer.m_name = "Summer";
		m_handler.project().m_conditions.m_schedules = { heating, summer };
		Panelo::Dialogs::hooks().critical = [this](QWidget *, const QString & title, const QString & text) {
			m_boxes << title + ": " + text;
			m_currentAtBox = QPoint(table()->currentColumn(), table()->currentRow());
		};
	}

	/*! Runs the dialog on the stand-in; true when the entry point reported acceptance. */
	bool run(const std::function<void()> & work, bool pressOk, const std::function<bool()> & entry) {
		Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
			d.setResult(QDialog::Rejected);
			if (work)
				work();
			if (pressOk)
				m_dlg.accept();
			else
				m_dlg.reject();
			return d.result();
		};
		return entry();
	}
	bool runSchedule(KORVINA::Schedule & s, int index, const std::function<void()> & work, bool pressOk = true) {
		return run(work, pressOk, [&]() { return m_dlg.editSchedule(s, index); });
	}
	bool runGrid(KORVINA::OutputGrid & g, int index, const std::function<void()> & work, bool pressOk = true) {
		return run(work, pressOk, [&]() { return m_dlg.editOutputGrid(g, index); });
	}

	QTableWidget * table() { return m_dlg.findChild<QTableWidget *>("tableWidget"); }
	QTableWidget * computed() { return m_dlg.findChild<QTableWidget *>("tableWidgetCalculated"); }
	QSpinBox * count() { return m_dlg.findChild<QSpinBox *>("spinBoxIntervalCount"); }
	QLineEdit * name() { return m_dlg.findChild<QLineEdit *>("lineEditName"); }
	QString cell(int row, int column) { return table()->item(row, column)->text(); }
	/*! Types the text into a cell as the user would (the table's signals are on). */
	void type(int row, int column, const QString & text) { table()->item(row, column)->setText(text); }
	QString computedCell(int row, int column) {
		const QTableWidgetItem * item = computed()->item(row, column);
		return item != nullptr ? item->text() : QString("<none>");
	}
	bool computedStyle(int row, int column) {
		const QTableWidgetItem * item = computed()->item(row, column);
		return item->font().italic() && item->foreground().color() == QColor(Qt::gray);
	}

	KorvinaTest::ScratchDir			m_dir;
	EditorTest::TestAppInterface	m_app;
	KorProjectHandler				m_handler;
	KorScheduleEditDialog			m_dlg{ nullptr };
	QStringList						m_boxes;
	QPoint							m_currentAtBox;
};

} // namespace


TEST_F(KorScheduleEditDialogTest, NewRecordsOpenWithTheirDefaultInterval) {
	KORVINA::OutputGrid grid;
	EXPECT_FALSE(runGrid(grid, -1, [&]() {
		EXPECT_EQ(m_dlg.windowTitle(), QString("Edit output grid"));
		EXPECT_EQ(m_dlg.findChild<QGroupBox *>("groupBox")->title(),
			QString("Output time intervals and their associated output step sizes"));
		ASSERT_EQ(table()->rowCount(), 4);
		EXPECT_EQ(table()->verticalHeaderItem(3)->text(), QString("Step size"));
		EXPECT_EQ(table()->horizontalHeaderItem(0)->text(), QString("Interval #1"));
		EXPECT_EQ(cell(0, 0), QString("0 d"));
		EXPECT_EQ(cell(1, 0), QString("0 d"));
		EXPECT_EQ(cell(2, 0), QString(""));
		EXPECT_EQ(cell(3, 0), QString("1 h"));
		EXPECT_EQ(computedCell(1, 0), QString("infinite"));
		EXPECT_FALSE(computedStyle(1, 0));
		EXPECT_EQ(computedCell(2, 0), QString("---"));
		EXPECT_TRUE(computedStyle(2, 0));
		EXPECT_EQ(computedCell(3, 0), QString("1 h"));
		EXPECT_EQ(computed()->item(0, 0)->flags(), Qt::ItemIsEnabled);
	}, false));
	// the default interval stays in the record although the dialog was cancelled
	ASSERT_EQ(grid.m_intervals.size(), 1u);
	EXPECT_EQ(grid.m_intervals[0].m_para[Interval::IP_STEPSIZE].toString(true), "1 h");

	KORVINA::Schedule schedule;
	EXPECT_TRUE(runSchedule(schedule, -1, [&]() {
		EXPECT_EQ(m_dlg.windowTitle(), QString("Edit schedule"));
		ASSERT_EQ(table()->rowCount(), 3);
		EXPECT_EQ(cell(0, 0), QString("0 d"));
		EXPECT_EQ(cell(1, 0), QString("1 d"));
		EXPECT_EQ(computedCell(2, 0), QString("1 d"));
		EXPECT_TRUE(computedStyle(2, 0));
		name()->setText("Night");
	}));
	EXPECT_EQ(schedule.m_name, "Night");
	ASSERT_EQ(schedule.m_intervals.size(), 1u);
	EXPECT_EQ(schedule.m_intervals[0].m_para[Interval::IP_DURATION].toString(), "Duration = 1 d");
	EXPECT_TRUE(m_boxes.isEmpty());
}


TEST_F(KorScheduleEditDialogTest, AnotherOutputIntervalStartsWhereThePreviousEnds) {
	KORVINA::OutputGrid grid;
	grid.m_name = "Grid";
	grid.m_intervals = { interval(0, 2, 1) };
	EXPECT_TRUE(runGrid(grid, -1, [&]() {
		count()->setValue(2);
		ASSERT_EQ(table()->columnCount(), 2);
		const QTableWidgetItem * start = table()->item(0, 1);
		EXPECT_EQ(start->flags(), Qt::NoItemFlags);
		EXPECT_EQ(start->text(), QString(""));
		EXPECT_EQ(start->background().color(), QApplication::palette().color(QPalette::Shadow));
		EXPECT_EQ(cell(1, 1), QString("1 d"));
		EXPECT_EQ(cell(2, 1), QString(""));
		EXPECT_EQ(cell(3, 1), QString("1 h"));
		EXPECT_EQ(table()->horizontalHeaderItem(1)->text(), QString("Interval #2"));
		EXPECT_EQ(computedCell(0, 1), QString("2 d"));
		EXPECT_TRUE(computedStyle(0, 1));
		EXPECT_EQ(computedCell(2, 1), QString("3 d"));
		// a start given in hours: the following start is computed in hours
		type(0, 0, "12 h");
		EXPECT_EQ(computedCell(0, 1), QString("60 h"));
	}));
	ASSERT_EQ(grid.m_intervals.size(), 2u);
	EXPECT_TRUE(grid.m_intervals[1].m_para[Interval::IP_START].name.empty());
	EXPECT_EQ(grid.m_intervals[1].m_para[Interval::IP_STEPSIZE].toString(true), "1 h");
}


TEST_F(KorScheduleEditDialogTest, DurationAndEndTimeExcludeEachOther) {
	KORVINA::Schedule schedule = m_handler.project().m_conditions.m_schedules[0];
	EXPECT_TRUE(runSchedule(schedule, 0, [&]() {
		type(2, 0, "100 d");				// a valid end empties the duration
		EXPECT_EQ(cell(1, 0), QString(""));
		EXPECT_EQ(computedCell(1, 0), QString("100 d"));
		EXPECT_TRUE(computedStyle(1, 0));
		type(1, 0, "2 weeks");				// invalid: the end stays
		EXPECT_EQ(cell(2, 0), QString("100 d"));
		type(1, 0, "48 h");					// a valid duration empties the end
		EXPECT_EQ(cell(2, 0), QString(""));
		EXPECT_EQ(cell(1, 0), QString("48 h"));
		type(2, 0, "x d");					// invalid: the duration stays
		EXPECT_EQ(cell(1, 0), QString("48 h"));
		type(2, 0, "");
		EXPECT_EQ(computedCell(2, 0), QString("2 d"));
	}));
	ASSERT_EQ(schedule.m_intervals.size(), 1u);
	EXPECT_EQ(schedule.m_intervals[0].m_para[Interval::IP_DURATION].toString(true), "48 h");
	EXPECT_TRUE(schedule.m_intervals[0].m_para[Interval::IP_END].name.empty());
}


// A time text a cell does not take is marked at once (red, the reason OK would give as its tip),
// in every time row of the dialog; mended, or emptied by the other of duration and end, the mark goes.
TEST_F(KorScheduleEditDialogTest, ARefusedTimeIsMarkedInItsCellWithItsReason) {
	const struct { int row; const char * typed; const char * reason; } cases[] = {
		{ 0, "0,5 d", "Invalid start time.\n'0,5 d': numbers are typed with a decimal point: '0.5 d', not '0,5 d'." },
		{ 1, "1,5 d", "Invalid duration.\n'1,5 d': numbers are typed with a decimal point: '1.5 d', not '1,5 d'." },
		{ 2, "2,5 d", "Invalid end time.\n'2,5 d': numbers are typed with a decimal point: '2.5 d', not '2,5 d'." },
		{ 3, "1.000,5 h", "Invalid step size.\n'1.000,5 h': numbers are typed with one decimal point" },
		{ 1, "2 weeks", "Invalid duration." },
	};
	const QColor red("#ff7777");
	for (const auto & c : cases) {
		SCOPED_TRACE(c.typed);
		KORVINA::OutputGrid grid = m_handler.project().m_outputs.m_grids[0];
		runGrid(grid, 0, [&]() {
			type(c.row, 0, c.typed);
			const QTableWidgetItem * item = table()->item(c.row, 0);
			EXPECT_EQ(item->background().color(), red);
			EXPECT_TRUE(item->toolTip().startsWith(c.reason)) << item->toolTip().toStdString();
			type(c.row, 0, c.row == 3 ? "2 h" : "3 d");
			EXPECT_EQ(item->background().style(), Qt::NoBrush);
			EXPECT_TRUE(item->toolTip().isEmpty());
		}, false);
	}
	KORVINA::Schedule schedule = m_handler.project().m_conditions.m_schedules[0];
	runSchedule(schedule, 0, [&]() {
		type(2, 0, "2,5 d");
		ASSERT_EQ(table()->item(2, 0)->background().color(), red);
		m_dlg.resize(820, 640);
		QDir().mkpath(KORVINA_SCREENSHOT_DIR);
		EXPECT_TRUE(m_dlg.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/schedule_refused_cell.png"));
		type(1, 0, "4 d");					// a taken duration empties the end and its mark
		EXPECT_EQ(cell(2, 0), QString(""));
		EXPECT_EQ(table()->item(2, 0)->background().style(), Qt::NoBrush);
		EXPECT_TRUE(table()->item(2, 0)->toolTip().isEmpty());
	}, false);
}


TEST_F(KorScheduleEditDialogTest, IntervalFaultsKeepTheDialogOpenWithTheCellSelected) {
	// two columns of an output grid: start, duration, end, step of the columns and where it fails
	struct Case { const char * cells[2][4]; int row; int column; const char * message; };
	const Case cases[] = {
		{ {{ " 0 d", "1 d", "", "1 h" }, { "", "0 d", "", "1 h" }}, 0, 0, "Invalid start time." },
		{ {{ "0 d", " 1 d ", "", "1 h" }, { "", "5 kg", "", "1 h" }}, 1, 1, "Invalid duration." },
		{ {{ "0 d", "", "2 d", "1 h" }, { "", "", "3 days", "1 h" }}, 2, 1, "Invalid end time." },
		{ {{ "0 d", "1 d", "", "0 h" }, { "", "0 d", "", "1 h" }}, 3, 0, "Invalid step size.\nThe step size is below 1 s." },
		{ {{ "0 d", "1 d", "", "1 h" }, { "", "0 d", "", " " }}, 3, 1, "Missing step size." },
		{ {{ "0 d", "1 d", "", "1 h" }, { "", "1 d", "", "1 m" }}, 3, 1, "Invalid step size." },
		// how the text is typed is named: the decimal point, no group separators, the blank before the unit
		{ {{ "0 d", "1 d", "", "0,5 h" }, { "", "0 d", "", "1 h" }}, 3, 0,
		  "Invalid step size.\n'0,5 h': numbers are typed with a decimal point: '0.5 h', not '0,5 h'." },
		{ {{ "0 d", "1 d", "", "1 h" }, { "", "0 d", "", "1.000,5 h" }}, 3, 1,
		  "Invalid step size.\n'1.000,5 h': numbers are typed with one decimal point and without group separators "
		  "(for example '1000.5 h')." },
		{ {{ "0 d", "1 d", "", "0.5h" }, { "", "0 d", "", "1 h" }}, 3, 0,
		  "Invalid step size.\n'0.5h': the unit follows the number after a blank: '0.5 h'." },
		{ {{ "0 d", "1,5 d", "", "1 h" }, { "", "0 d", "", "1 h" }}, 1, 0,
		  "Invalid duration.\n'1,5 d': numbers are typed with a decimal point: '1.5 d', not '1,5 d'." },
		{ {{ "0,5 d", "1 d", "", "1 h" }, { "", "0 d", "", "1 h" }}, 0, 0,
		  "Invalid start time.\n'0,5 d': numbers are typed with a decimal point: '0.5 d', not '0,5 d'." },
		{ {{ "0 d", "", "2,5 d", "1 h" }, { "", "0 d", "", "1 h" }}, 2, 0,
		  "Invalid end time.\n'2,5 d': numbers are typed with a decimal point: '2.5 d', not '2,5 d'." },
		{ {{ "0 d", "1 d", "3 d", "1 h" }, { "", "0 d", "", "1 h" }}, 1, 0,
		  "Redundant definition of end time and duration is not allowed." },
		{ {{ "0 d", "1 d", "", "1 h" }, { "", "", "", "1 h" }}, 1, 1, "Either duration or end time is required." },
		{ {{ "0 d", "-1 d", "", "1 h" }, { "", "0 d", "", "1 h" }}, 1, 0, "Negative duration is not allowed." },
		{ {{ "0 d", "0 d", "", "1 h" }, { "", "1 d", "", "1 h" }}, 1, 0,
		  "A duration of zero is only allowed in the last interval." },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.message);
		m_boxes.clear();
		KORVINA::OutputGrid grid;
		grid.m_name = "Grid";
		grid.m_intervals = { interval(0, 1, 1), interval(0, 0, 1) };
		const KORVINA::OutputGrid before = grid;
		EXPECT_FALSE(runGrid(grid, -1, [&]() {
			const QSignalBlocker block(table());	// fill the cells as they are, no end/duration exchange
			for (int column = 0; column < 2; ++column)
				for (int row = (column == 0 ? 0 : 1); row < 4; ++row)
					type(row, column, c.cells[column][row]);
		}));
		EXPECT_EQ(m_boxes, QStringList({ QString("Invalid input: ") + c.message }));
		EXPECT_EQ(m_currentAtBox, QPoint(c.column, c.row));
		EXPECT_TRUE(table()->item(c.row, c.column)->isSelected());
		EXPECT_EQ(grid.m_intervals.size(), before.m_intervals.size());
		EXPECT_TRUE(grid.m_intervals[0] == before.m_intervals[0]);
	}

	// the same text with a leading blank passes as a duration; an end before the start passes
	m_boxes.clear();
	KORVINA::Schedule schedule;
	schedule.m_name = "Late";
	EXPECT_TRUE(runSchedule(schedule, -1, [&]() {
		type(0, 0, "10 d");
		type(2, 0, "5 d");
		count()->setValue(2);
		type(0, 1, "20 d");
		type(1, 1, " 0 d");
	}));
	EXPECT_TRUE(m_boxes.isEmpty());
	ASSERT_EQ(schedule.m_intervals.size(), 2u);
	EXPECT_EQ(schedule.m_intervals[0].m_para[Interval::IP_END].toString(true), "5 d");
	EXPECT_EQ(schedule.m_intervals[1].m_para[Interval::IP_DURATION].toString(true), "0 d");
}


// every time unit of the unit list in every time cell, with a negative number: none is stored as a
// positive time (a square-root unit would square it), and a root unit is refused naming the text
TEST_F(KorScheduleEditDialogTest, NegativeNumbersInEveryTimeUnitAreNeverStoredPositive) {
	std::vector<ZEK::Unit> units;
	ZEK::UnitList::instance().convertibleUnits(units, ZEK::Unit("s"), false);
	ASSERT_GT(units.size(), 5u);
	int roots = 0;
	const char * const rowFaults[] = { "Invalid start time.", "Invalid duration.", "Invalid end time.", "Invalid step size." };
	for (const ZEK::Unit & unit : units) {
		const bool root = unit.name().rfind("sqrt(", 0) == 0;
		roots += root;
		for (int row = 0; row < 4; ++row) {
			const QString text = QString("-2 %1").arg(QString::fromStdString(unit.name()));
			SCOPED_TRACE(text.toStdString() + " in row " + std::to_string(row));
			m_boxes.clear();
			KORVINA::Schedule schedule;
			schedule.m_name = "S";
			schedule.m_intervals = { interval(0, 1) };
			KORVINA::OutputGrid grid;
			grid.m_name = "Grid";
			grid.m_intervals = { interval(0, 0, 1) };
			const auto fill = [&]() {
				const QSignalBlocker block(table());
				type(0, 0, "0 d");
				type(1, 0, row == 2 ? "" : (row == 3 ? "0 d" : "1 d"));	// an end cell excludes the duration
				type(2, 0, "");
				type(row, 0, text);
			};
			const bool accepted = row == 3 ? runGrid(grid, -1, fill) : runSchedule(schedule, -1, fill);
			const Interval & iv = row == 3 ? grid.m_intervals.at(0) : schedule.m_intervals.at(0);
			const Interval::para_t paras[] = { Interval::IP_START, Interval::IP_DURATION, Interval::IP_END,
											   Interval::IP_STEPSIZE };
			if (accepted) {
				EXPECT_FALSE(iv.m_para[paras[row]].value > 0) << "stored " << iv.m_para[paras[row]].value << " s";
			}
			if (root) {
				EXPECT_FALSE(accepted);
				EXPECT_EQ(m_boxes, QStringList({ QString("Invalid input: ") + rowFaults[row] + "\n'" + text
					+ "': a negative value cannot be given in a square-root unit." }));
			}
		}
	}
	EXPECT_EQ(roots, 2);
}


TEST_F(KorScheduleEditDialogTest, LoweringAndRaisingTheCountBringsBackTheStoredIntervals) {
	KORVINA::Schedule schedule;
	schedule.m_name = "Split";
	schedule.m_intervals = { interval(0, 10), interval(20, 5), interval(40, 3) };
	EXPECT_TRUE(runSchedule(schedule, -1, [&]() {
		EXPECT_EQ(count()->value(), 3);
		type(1, 1, "7 d");
		type(1, 2, "8 d");
		count()->setValue(1);
		EXPECT_EQ(table()->columnCount(), 1);
		EXPECT_EQ(computed()->columnCount(), 1);
		count()->setValue(4);
		EXPECT_EQ(cell(1, 1), QString("5 d"));
		EXPECT_EQ(cell(0, 2), QString("40 d"));
		EXPECT_EQ(cell(1, 2), QString("3 d"));
		EXPECT_EQ(cell(0, 3), QString("0 d"));			// beyond the record: a new interval
		EXPECT_EQ(cell(1, 3), QString("1 d"));
		count()->setValue(3);
	}));
	ASSERT_EQ(schedule.m_intervals.size(), 3u);
	EXPECT_EQ(schedule.m_intervals[1].m_para[Interval::IP_DURATION].toString(true), "5 d");
}


TEST_F(KorScheduleEditDialogTest, AcceptStoresNameAndIntervalsAndKeepsTheEnabledFlag) {
	KORVINA::Schedule schedule = m_handler.project().m_conditions.m_schedules[1];
	schedule.m_enabled = false;
	EXPECT_TRUE(runSchedule(schedule, 1, [&]() {
		name()->setText(" Summer time ");
		type(0, 0, "120 d");
	}));
	EXPECT_EQ(schedule.m_name, "Summer time");		// without the blanks around it
	EXPECT_FALSE(schedule.m_enabled);
	ASSERT_EQ(schedule.m_intervals.size(), 1u);
	EXPECT_EQ(schedule.m_intervals[0].m_para[Interval::IP_START].toString(), "Start = 120 d");
	EXPECT_EQ(schedule.m_intervals[0].m_para[Interval::IP_DURATION].toString(true), "90 d");

	// cancelled: nothing of the edit reaches the record
	const KORVINA::Schedule kept = schedule;
	EXPECT_FALSE(runSchedule(schedule, 1, [&]() { name()->setText("Other"); type(1, 0, "1 d"); }, false));
	EXPECT_EQ(schedule.m_name, kept.m_name);
	EXPECT_TRUE(schedule.m_intervals[0] == kept.m_intervals[0]);
}


TEST_F(KorScheduleEditDialogTest, NamesMustBeGivenAndUniqueInTheirOwnList) {
	struct Case { bool schedule; int index; const char * name; const char * box; };
	const Case cases[] = {
		{ true, -1, "", "Input error: Please enter an ID name!" },
		{ true, -1, "Heating", "Input error: The ID name 'Heating' exists already. Please select a different ID name!" },
		{ true, 1, "Heating", "Input error: The ID name 'Heating' exists already. Please select a different ID name!" },
		{ true, 0, "Heating", nullptr },			// its own name
		{ true, -1, "heating", nullptr },			// names compare case-sensitively
		{ true, -1, "Heating ", "Input error: The ID name 'Heating' exists already. Please select a different ID name!" },
		{ false, -1, "\tDaily ", "Input error: The ID name 'Daily' exists already. Please select a different ID name!" },
		{ true, -1, " \t", "Input error: Please enter an ID name!" },
		{ true, -1, "Hourly", nullptr },			// an output grid's name is free for a schedule
		{ false, -1, "Daily", "Input error: The ID name 'Daily' exists already. Please select a different ID name!" },
		{ false, 1, "Daily", nullptr },
		{ false, -1, "Heating", nullptr },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.index));
		m_boxes.clear();
		KORVINA::Schedule schedule;
		KORVINA::OutputGrid grid;
		const auto work = [&]() { name()->setText(c.name); };
		const bool accepted = c.schedule ? runSchedule(schedule, c.index, work) : runGrid(grid, c.index, work);
		EXPECT_EQ(accepted, c.box == nullptr);
		EXPECT_EQ(m_boxes, c.box == nullptr ? QStringList() : QStringList({ c.box }));
	}
}


/*! Output steps the run cannot survive are refused with their rule, after the unit's conversion;
	so is a grid with more output times than a run writes, counted up to the end of the example's
	simulation (365 d) for the interval without an end. */
TEST_F(KorScheduleEditDialogTest, OutputStepsAndOutputTimesTheRunCanWrite) {
	const struct { const char * m_duration; const char * m_step; const char * m_problem; } cases[] = {
		{ "0 d", "1e308 h", "The step size is not a finite number." },
		{ "0 d", "5e-324 h", "The step size is below 1 s." },
		{ "0 d", "1e-9 h", "The step size is below 1 s." },
		{ "0 d", "0.5 s", "The step size is below 1 s." },
		{ "0 d", "1e300 h", "The step size is above 1e+12 s." },
		{ "0 d", "1 s", "The steps give 3.1536e+07 output times, more than 10000000." },
		{ "400 d", "2 s", "The steps give 1.728e+07 output times, more than 10000000." },
		{ "0 d", "1 min", "" },
		{ "0 d", "1 h", "" },
		{ "1 d", "1 s", "" },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(std::string(c.m_duration) + " / " + c.m_step);
		m_boxes.clear();
		KORVINA::OutputGrid grid;
		grid.m_name = "Grid";
		grid.m_intervals = { interval(0, 0, 1) };
		const bool accepted = runGrid(grid, -1, [&]() {
			const QSignalBlocker block(table());
			type(1, 0, c.m_duration);
			type(3, 0, c.m_step);
		});
		if (*c.m_problem == '\0') {
			EXPECT_TRUE(accepted);
			EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("|").toStdString();
			continue;
		}
		EXPECT_FALSE(accepted);
		EXPECT_EQ(m_boxes, QStringList({ QString("Invalid input: Invalid step size.\n") + c.m_problem }));
		EXPECT_EQ(m_currentAtBox, QPoint(0, 3));
		EXPECT_EQ(grid.m_intervals.size(), 1u);
		EXPECT_EQ(grid.m_intervals[0].m_para[Interval::IP_STEPSIZE].value, 3600) << "the grid is unchanged";
	}
}


// the solver's interval rule, with its texts, on the grids the dialog stores; a grid the 365-day
// run never reaches wrote files without rows while the run reported success
TEST_F(KorScheduleEditDialogTest, GridsTheRunRefusesOrNeverReachesAreRefused) {
	// two columns: start, duration, end, step of each and the cell the fault is shown at
	struct Case { const char * cells[2][4]; int row; int column; const char * message; };
	const Case cases[] = {
		{ {{ "1 d", "", "1 h", "1 h" }, { "", "0 d", "", "1 h" }}, 2, 0,
		  "End time point precedes start time point in interval." },
		{ {{ "-5 h", "1 d", "", "1 h" }, { "", "0 d", "", "1 h" }}, 0, 0, "Interval has an invalid START parameter." },
		{ {{ "0 d", "2 d", "", "1 h" }, { "", "", "1 d", "1 h" }}, 2, 1,
		  "End time point precedes start time point in interval." },	// the second starts at 2 d
		{ {{ "400 d", "", "500 d", "1 h" }, { "", "0 d", "", "1 h" }}, 0, 0,
		  "The grid starts at 400 d, after the end of the simulation at 365 d: the run writes none of its output times." },
		{ {{ "0 d", "1 d", "", "1 h" }, { "", "", "2 d", "1 h" }}, -1, -1, nullptr },
		{ {{ "300 d", "", "500 d", "1 h" }, { "", "0 d", "", "1 h" }}, -1, -1, nullptr },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.message != nullptr ? c.message : "accepted");
		m_boxes.clear();
		KORVINA::OutputGrid grid;
		grid.m_name = "Grid";
		grid.m_intervals = { interval(0, 1, 1), interval(0, 0, 1) };
		const KORVINA::OutputGrid before = grid;
		const bool accepted = runGrid(grid, -1, [&]() {
			const QSignalBlocker block(table());
			for (int column = 0; column < 2; ++column)
				for (int row = (column == 0 ? 0 : 1); row < 4; ++row)
					type(row, column, c.cells[column][row]);
		});
		if (c.message == nullptr) {
			EXPECT_TRUE(accepted);
			EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("|").toStdString();
			continue;
		}
		EXPECT_FALSE(accepted);
		EXPECT_EQ(m_boxes, QStringList({ QString("Invalid input: ") + c.message }));
		EXPECT_EQ(m_currentAtBox, QPoint(c.column, c.row));
		EXPECT_TRUE(grid.m_intervals[0] == before.m_intervals[0]) << "the grid is unchanged";
	}
}


// a schedule whose last interval has only a start is active from that start on, as the project
// reader and the solver take it: the dialog keeps it as read; an earlier interval needs its end
TEST_F(KorScheduleEditDialogTest, OpenLastScheduleIntervalIsKeptAsRead) {
	KORVINA::Schedule schedule;
	schedule.m_name = "Heating";
	Interval open;
	open.m_para[Interval::IP_START] = para("Start", 200, "d");
	schedule.m_intervals = { interval(0, 90), open };
	m_handler.project().m_conditions.m_schedules[0] = schedule;
	const KORVINA::Schedule stored = schedule;
	EXPECT_TRUE(runSchedule(schedule, 0, nullptr));
	EXPECT_EQ(m_boxes, QStringList());
	ASSERT_EQ(schedule.m_intervals.size(), 2u);
	EXPECT_TRUE(schedule.m_intervals[0] == stored.m_intervals[0]);
	EXPECT_TRUE(schedule.m_intervals[1] == stored.m_intervals[1]);
	EXPECT_TRUE(schedule.m_intervals[1].m_para[Interval::IP_DURATION].name.empty());
	EXPECT_TRUE(schedule.m_intervals[1].m_para[Interval::IP_END].name.empty());

	// the open interval typed as the last one of a new schedule is taken too
	KORVINA::Schedule typed;
	typed.m_name = "Late";
	EXPECT_TRUE(runSchedule(typed, -1, [&]() {
		type(0, 0, "10 d");
		type(1, 0, "");
		type(2, 0, "");
	}));
	EXPECT_EQ(m_boxes, QStringList());
	ASSERT_EQ(typed.m_intervals.size(), 1u);
	EXPECT_TRUE(typed.m_intervals[0].m_para[Interval::IP_DURATION].name.empty());

	// an open interval before the last is refused
	KORVINA::Schedule early = stored;
	std::swap(early.m_intervals[0], early.m_intervals[1]);
	m_handler.project().m_conditions.m_schedules[0] = early;
	EXPECT_FALSE(runSchedule(early, 0, nullptr));
	EXPECT_EQ(m_boxes, QStringList({ "Invalid input: Either duration or end time is required." }));
}
