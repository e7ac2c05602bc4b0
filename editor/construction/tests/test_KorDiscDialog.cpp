/*
 * Runs the discretization dialog on small grids and checks the grid, the range, the messages and
 * the statistics it computes. The answer callback is installed first and then acts inside
 * execDiscretization(), where it changes controls and sees each new result at once. The dialog
 * computes on working copies: resultDisc(), resultRange() and resultAssignments() give them out,
 * and the project changes only when the receiver of discretizationApplied() copies them back.
 * Direction 1 refines columns and direction 2 rows.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>

#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>

#include "Input2DTestFixtures.h"
#include "KorDiscDialog.h"
#include "KorDiscPreviewWidget.h"
#include "KorProjectHandler.h"

namespace {

// Finds a child by object name; a miss fails the test with the name, but null is still returned.
template <typename T>
T * child(QDialog & d, const char * name) {
	T * w = d.findChild<T*>(name);
	EXPECT_NE(w, nullptr) << name;
	return w;
}

/*! Types the text into the edit and finishes editing, as a user does. */
void enter(QDialog & d, const char * edit, const QString & text) {
	QLineEdit * e = child<QLineEdit>(d, edit);
	e->setText(text);
	emit e->editingFinished();
}

QString errorText(QDialog & d) {
	return child<QLabel>(d, "labelErrorText")->text();
}

// Corner order is left, bottom, right, top, all inclusive cell indices; both Z indices are 0, as
// the test grids have one plane.
KORVINA::Range range(unsigned int left, unsigned int bottom, unsigned int right, unsigned int top) {
	KORVINA::Range r;
	r.set(left, bottom, 0, right, top, 0);
	return r;
}

// Refining splits elements without changing the total size, so the tests compare this sum with the
// original length.
double sum(const std::vector<double> & v) {
	double s = 0;
	for (double x : v)
		s += x;
	return s;
}

class KorDiscDialogTest : public ::testing::Test {
protected:
	/*! Columns 0.2, 0.3, 0.5 m, rows 0.1, 0.3 m, brick everywhere but cell (2,1). */
	void SetUp() override {
		// Row 0 is brick over all three columns and row 1 over columns 0 and 1. The gap creates
		// inner material boundaries at x = 0.5 m and y = 0.1 m.
		m_editor.openProject({0.2, 0.3, 0.5}, {0.1, 0.3}, {1},
			{ Input2DTest::material("Brick", 0, 0, 2, 0), Input2DTest::material("Brick", 0, 1, 1, 1) }, {"Brick"});
	}
	KORVINA::Project & project() { return m_editor.handler().project(); }

	/*! Runs the dialog; the answer acts inside the modal run and gives the result. */
	int run(bool automatic, int direction, const KORVINA::Range & r, const std::function<int(QDialog &)> & answer) {
		// Has to come before execDiscretization(), which does not return until the answer has run.
		Input2DTest::answerDialogs(answer);
		return m_dialog.execDiscretization(automatic, direction, r);
	}

	Input2DTest::EditorObjects	m_editor;
	// Declared after m_editor, so it is created later and destroyed first, while the project
	// handler still exists.
	KorDiscDialog				m_dialog{nullptr};
};

} // namespace


TEST_F(KorDiscDialogTest, InvalidInputIsReportedInTheLabelAndKeepsTheLastGrid) {
	const struct { const char * what; std::function<void(QDialog &)> act; const char * message; } cases[] = {
		{ "slider at 0", [](QDialog & d) { child<QSlider>(d, "horizontalSliderDetail")->setValue(0); },
			"Invalid input for stretch factor." },
		{ "stretch 1", [](QDialog & d) { enter(d, "lineEditDetail", "1"); }, "Invalid input for stretch factor." },
		{ "equal sizes", [](QDialog & d) { enter(d, "lineEditMaxWidth", "1"); },
			"Maximum grid dimension must be larger than minimum grid dimension." },
		{ "no minimum", [](QDialog & d) { enter(d, "lineEditMinWidth", "x"); }, "Invalid input for minimum grid dimension." },
		{ "maximum 0", [](QDialog & d) { enter(d, "lineEditMaxWidth", "0"); }, "Invalid input for maximum grid dimension." },
	};
	for (const auto & c : cases) {
		// A new dialog for each case, so that the invalid input of one case does not carry over
		// into the next.
		KorDiscDialog dialog(nullptr);
		std::vector<double> before;
		Input2DTest::answerDialogs([&](QDialog & d) {
			// The first grid is computed before the answer runs. It is kept here to show that
			// invalid input leaves the last valid result in place.
			before = dialog.resultDisc().XSteps.m_data;
			c.act(d);
			EXPECT_EQ(errorText(d), c.message) << c.what;
			EXPECT_EQ(dialog.resultDisc().XSteps.m_data, before) << c.what;
			return QDialog::Rejected;
		});
		dialog.execDiscretization(false, 1, range(1, 0, 1, 1));
		EXPECT_GT(before.size(), 3u) << c.what << ": the first run clusters column 1";
	}
}


TEST_F(KorDiscDialogTest, OkWithInvalidInputShowsABoxAndStaysOpen) {
	QStringList boxes;
	Panelo::Dialogs::hooks().critical = [&](QWidget *, const QString & title, const QString & text) {
		boxes << title + ": " + text;
	};
	const int result = run(false, 1, range(1, 0, 1, 1), [&](QDialog & d) {
		enter(d, "lineEditMinWidth", "60");		// 60 mm above the maximum of 50 mm
		child<QDialogButtonBox>(d, "buttonBox")->button(QDialogButtonBox::Ok)->click();
		// OK with an invalid size shows the box but does not accept, so the result is still 0 and
		// the input can be corrected.
		EXPECT_EQ(d.result(), 0);
		enter(d, "lineEditMinWidth", "1");
		child<QDialogButtonBox>(d, "buttonBox")->button(QDialogButtonBox::Ok)->click();
		return d.result();
	});
	EXPECT_EQ(result, QDialog::Accepted);
	// Exactly one box: the second OK, with a minimum of 1 mm, passes without a message.
	EXPECT_EQ(boxes, QStringList() << "Invalid input: Maximum grid dimension must be larger than minimum grid dimension.");
}


TEST_F(KorDiscDialogTest, EquidistantSizeGivesTheNearestCount) {
	m_editor.openProject({0.25, 0.5}, {0.1}, {1}, { Input2DTest::material("Brick", 0, 0, 1, 0) }, {"Brick"});
	run(false, 1, range(0, 0, 0, 0), [&](QDialog & d) {
		EXPECT_EQ(child<QLineEdit>(d, "lineEditGridDistance")->text(), "0.25 m");
		child<QRadioButton>(d, "radioButtonEquidistant")->setChecked(true);
		enter(d, "lineEditEquiElementSize", "100");	// mm
		// 250 mm / 100 mm = 2.5, which is rounded to 3 elements. The edit is then rewritten with
		// the size that really results, 250 / 3 = 83.3333 mm.
		EXPECT_EQ(child<QSpinBox>(d, "spinBoxEquiElementCount")->value(), 3);
		EXPECT_NEAR(child<QLineEdit>(d, "lineEditEquiElementSize")->text().toDouble(), 83.3333, 1e-3);
		return QDialog::Accepted;
	});
	const std::vector<double> & xs = m_dialog.resultDisc().XSteps.m_data;
	ASSERT_EQ(xs.size(), 4u);
	EXPECT_NEAR(xs[0], 0.25 / 3, 1e-12);
	EXPECT_NEAR(xs[2], 0.25 / 3, 1e-12);
	EXPECT_DOUBLE_EQ(xs[3], 0.5);
	// Column 0 became columns 0 to 2, so the right end of the range moves from 0 to 2 to cover the
	// same stretch of wall.
	EXPECT_EQ(m_dialog.resultRange().m_right, 2u);
	// the project itself is the caller's business
	EXPECT_EQ(project().m_disc.XSteps.m_data, std::vector<double>({0.25, 0.5}));
}


TEST_F(KorDiscDialogTest, ANewRangeGetsTheElementSizeOfTheKeptCount) {
	QString sizes[2];
	for (int i = 0; i < 2; ++i) {
		// The same dialog runs for column 0 and then for column 2. The count of 3 survives between
		// the runs, while the size has to be computed anew for each width.
		run(false, 1, range(i * 2, 0, i * 2, 1), [&](QDialog & d) {
			sizes[i] = child<QLineEdit>(d, "lineEditEquiElementSize")->text();
			EXPECT_EQ(child<QSpinBox>(d, "spinBoxEquiElementCount")->value(), 3);
			return QDialog::Rejected;
		});
	}
	EXPECT_NEAR(sizes[0].toDouble(), 200.0 / 3, 1e-3);	// column 0: 0.2 m
	EXPECT_NEAR(sizes[1].toDouble(), 500.0 / 3, 1e-3);	// column 2: 0.5 m
}


TEST_F(KorDiscDialogTest, SideBoxesChooseTheRefinedEnds) {
	// rows: the first box reads "Top" and refines the upper (higher index) end
	std::vector<double> ys;
	run(false, 2, range(0, 1, 2, 1), [&](QDialog & d) {
		QCheckBox * top = child<QCheckBox>(d, "checkBoxLeft");
		QCheckBox * bottom = child<QCheckBox>(d, "checkBoxRight");
		EXPECT_EQ(top->text(), "Top");
		EXPECT_EQ(bottom->text(), "Bottom");
		// Both boxes start checked, so this click leaves only the top refined.
		bottom->click();
		EXPECT_TRUE(top->isChecked());
		EXPECT_FALSE(bottom->isChecked());
		// Copied during the run, because the next click replaces the working grid.
		ys = m_dialog.resultDisc().YSteps.m_data;
		// unchecking the only checked box moves the check to the other one
		top->click();
		EXPECT_FALSE(top->isChecked());
		EXPECT_TRUE(bottom->isChecked());
		return QDialog::Rejected;
	});
	ASSERT_GT(ys.size(), 3u);
	// 0.1 + 0.3 m: the height is kept, and row 0, outside the range, keeps its 0.1 m.
	EXPECT_NEAR(sum(ys), 0.4, 1e-12);
	EXPECT_EQ(ys[0], 0.1);
	// Index 1 is the lowest new row and back() the highest, so with only the top refined the lower
	// one is larger.
	EXPECT_GT(ys[1], ys.back()) << "small elements at the top";
	// The range read here belongs to the grid refined at the bottom, while ys was refined at the
	// top. Both have the same number of rows, as one is the mirror image of the other.
	EXPECT_EQ(ys.size() - 1, m_dialog.resultRange().m_top) << "the range ends at the last new row";
	// The working grid can still be read after the dialog was rejected.
	const std::vector<double> & bottomOnly = m_dialog.resultDisc().YSteps.m_data;
	EXPECT_LT(bottomOnly[1], bottomOnly.back()) << "small elements at the bottom";
}


TEST_F(KorDiscDialogTest, TooFineGridsAreRefused) {
	// With 500 columns, 400 rows make 200000 elements and are accepted, while 500 rows make 250000
	// and are refused. The limit lies between the two.
	const struct { int count; bool accepted; } cases[] = { { 400, true }, { 500, false } };
	for (const auto & c : cases) {
		m_editor.openProject(std::vector<double>(500, 0.002), {1.0}, {1}, {}, {});
		KorDiscDialog dialog(nullptr);
		Input2DTest::answerDialogs([&](QDialog & d) {
			child<QRadioButton>(d, "radioButtonEquidistant")->setChecked(true);
			child<QSpinBox>(d, "spinBoxEquiElementCount")->setValue(c.count);
			if (c.accepted)
				EXPECT_EQ(errorText(d), "") << c.count;
			else
				EXPECT_EQ(errorText(d), "The resulting grid would be too fine (memory consumption too large). "
					"Discretization is not possible with the current settings.") << c.count;
			// The answer returns Accepted without pressing OK, so both cases end alike and differ
			// only in the grid that was computed.
			return QDialog::Accepted;
		});
		dialog.execDiscretization(false, 2, range(0, 0, 499, 0));
		// A refused grid leaves the single original row in the result.
		EXPECT_EQ(dialog.resultDisc().YSteps.m_data.size(), c.accepted ? 400u : 1u) << c.count;
	}
}


TEST_F(KorDiscDialogTest, AutomaticModeNeedsMaterialBoundaries) {
	m_editor.openProject({0.2, 0.3}, {0.1}, {1}, {}, {});
	// The first argument selects the automatic mode, where the boxes for the directions decide
	// what is refined. Y starts unchecked for a single row and Z is disabled.
	run(true, 1, range(0, 0, 1, 0), [&](QDialog & d) {
		EXPECT_TRUE(child<QCheckBox>(d, "checkBoxXDir")->isChecked());
		EXPECT_FALSE(child<QCheckBox>(d, "checkBoxYDir")->isChecked()) << "one row only";
		EXPECT_FALSE(child<QCheckBox>(d, "checkBoxZDir")->isEnabled());
		EXPECT_EQ(errorText(d), "Either material assignments are missing or no definitions/interfaces are assigned. "
			"Consequently, the grid will not be clustered anywhere. Auto-discretization is not possible.");
		// the direction boxes are never all unchecked
		child<QCheckBox>(d, "checkBoxXDir")->click();
		EXPECT_TRUE(child<QCheckBox>(d, "checkBoxYDir")->isChecked());
		// With X switched off and Y switched on in its place, only the flag of the Y direction is
		// left, which is 2.
		EXPECT_EQ(m_dialog.directionFlags(), 2);
		return QDialog::Rejected;
	});
	// Without boundaries there is nothing to refine towards, so the result equals the original
	// columns.
	EXPECT_EQ(m_dialog.resultDisc().XSteps.m_data, std::vector<double>({0.2, 0.3}));
}


TEST_F(KorDiscDialogTest, AutomaticModeRefinesAtMaterialBoundaries) {
	run(true, 1, range(0, 0, 2, 1), [&](QDialog & d) {
		EXPECT_EQ(errorText(d), "");
		return QDialog::Accepted;
	});
	EXPECT_GT(m_dialog.resultDisc().XSteps.m_data.size(), 3u);
	EXPECT_GT(m_dialog.resultDisc().YSteps.m_data.size(), 2u);
	// More columns than before, but still 0.2 + 0.3 + 0.5 = 1 m in total.
	EXPECT_NEAR(sum(m_dialog.resultDisc().XSteps.m_data), 1.0, 1e-9);
	EXPECT_EQ(project().m_disc.XSteps.m_data.size(), 3u);
}


TEST_F(KorDiscDialogTest, ApplyHandsOverAndLaterChangesStartFromTheAppliedGrid) {
	QSignalSpy applied(&m_dialog, &KorDiscDialog::discretizationApplied);
	// the caller takes the working copies into the project, as its undo command does
	QObject::connect(&m_dialog, &KorDiscDialog::discretizationApplied, [this]() {
		project().m_disc = m_dialog.resultDisc();
		project().m_assignments.m_assignments = m_dialog.resultAssignments();
	});
	run(false, 1, range(1, 0, 1, 1), [&](QDialog & d) {
		child<QRadioButton>(d, "radioButtonEquidistant")->setChecked(true);
		EXPECT_EQ(project().m_disc.XSteps.m_data.size(), 3u) << "computing changes nothing in the project";
		child<QDialogButtonBox>(d, "buttonBox")->button(QDialogButtonBox::Apply)->click();
		EXPECT_EQ(applied.count(), 1);
		// Column 1 became three columns of 0.1 m, which with its two neighbours makes 5.
		EXPECT_EQ(project().m_disc.XSteps.m_data.size(), 5u);
		// two elements instead of three: the three applied columns are merged first
		child<QSpinBox>(d, "spinBoxEquiElementCount")->setValue(2);
		return QDialog::Rejected;
	});
	const std::vector<double> & xs = m_dialog.resultDisc().XSteps.m_data;
	// Two columns of 0.15 m and the two neighbours make 4. Splitting the applied columns again
	// without merging them would give more.
	ASSERT_EQ(xs.size(), 4u);
	EXPECT_DOUBLE_EQ(xs[0], 0.2);
	EXPECT_NEAR(xs[1], 0.15, 1e-12);
	EXPECT_NEAR(xs[2], 0.15, 1e-12);
	EXPECT_DOUBLE_EQ(xs[3], 0.5);
}


TEST_F(KorDiscDialogTest, StatisticsAndPreviewFollowTheWorkingGrid) {
	KorDiscPreviewWidget * preview = m_dialog.findChild<KorDiscPreviewWidget*>("widgetDiscPreview");
	ASSERT_NE(preview, nullptr);
	// A fixed size makes the pixel positions below predictable.
	preview->resize(100, 100);
	QImage blank = preview->grab().toImage();
	for (int x = 0; x < 100; x += 7)
		ASSERT_EQ(blank.pixelColor(x, 50), QColor(Qt::white)) << "before the first run the preview is white";

	run(false, 1, range(1, 0, 1, 1), [&](QDialog & d) {
		child<QRadioButton>(d, "radioButtonEquidistant")->setChecked(true);
		child<QSpinBox>(d, "spinBoxEquiElementCount")->setValue(2);
		// Splitting column 1 gives 4 x 2 = 8 elements, and 7 of them are brick, since the upper
		// cell of the last column has no material.
		EXPECT_EQ(child<QLineEdit>(d, "lineEditGridCount")->text(), "8/7");
		EXPECT_EQ(child<QLineEdit>(d, "lineEditGridMinDim")->text(), "0.15/0.1/1");
		// The sizes are those inside the range: the widest column is 0.15 m, although column 2 of
		// the project has 0.5 m. The rows contribute 0.1 and 0.3 m.
		EXPECT_EQ(child<QLineEdit>(d, "lineEditGridMaxDim")->text(), "0.15/0.3/1");
		return QDialog::Rejected;
	});
	// Sets the size again in case the layout changed it during the run.
	preview->resize(100, 100);
	const QImage image = preview->grab().toImage();
	// two columns over the range: lines at x = 0, 50 and 99
	EXPECT_NE(image.pixelColor(50, 50), QColor(Qt::white));
	// x = 25 is the middle of the first column, away from the lines, so it shows the background.
	EXPECT_EQ(image.pixelColor(25, 50), QColor(Qt::white));
}
