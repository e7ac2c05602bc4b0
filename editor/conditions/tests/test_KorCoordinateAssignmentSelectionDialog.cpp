/*
 * Checks how an assignment bound to one grid cell is either left as it is or turned into a point
 * with x and y in metres. A test builds an assignment and passes it to run(), which hooks the
 * modal execution, calls edit() and lets a callback work on the visible widgets before OK or
 * Cancel is pressed. Message boxes land in m_boxes instead of on the screen, so the tests compare
 * the assignment, the return value and the recorded texts. One dialog serves all runs of a test,
 * so a choice made in one run is visible in the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <QApplication>
#include <QLocale>
#include <QRadioButton>

#include <KORVINA/Assignment.h>
#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>
#include <Panelo/ValidatingLineEdit.h>

#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"
#include "core/tests/EditorTestAppInterface.h"
#include "KorCoordinateAssignmentSelectionDialog.h"
#include "KorProjectHandler.h"

namespace fs = std::filesystem;
using KORVINA::Assignment;

namespace {

/*! An element assignment of one cell. */
Assignment elementAssignment(unsigned int column, unsigned int row) {
	Assignment a;
	a.m_type = Assignment::AT_Output;
	a.m_reference = "Temperature profile";
	a.m_location = Assignment::AL_Element;
	// Both corners of the range are the same cell, with the third index fixed at 0.
	a.m_range.set(column, row, 0, column, row, 0);
	return a;
}

/*! The example project with a grid of five columns of 0.1 m and rows of 0.2 m, and one dialog.
	run() opens the dialog on a stand-in of the modal run that lets the test work on the open
	dialog, then presses OK (or Cancel); the boxes shown are recorded. */
class KorCoordinateAssignmentSelectionDialogTest : public ::testing::Test {
protected:
	void SetUp() override {
		// The example is copied first, so that the handler works on a scratch file and not on the
		// one in the source tree.
		const fs::path file = fs::path(m_dir.str()) / "Wall1D.k6p";
		fs::copy_file(fs::path(KORVINA_SOURCE_DIR) / "examples/Wall1D/Wall1D.k6p", file);
		m_handler.loadProject(nullptr, QString::fromStdString(file.string()), true);
		ASSERT_TRUE(m_handler.isValid());
		// The steps are replaced after loading, or the file's own grid would apply. They add up to
		// 5 * 0.1 = 0.5 m in width and 3 * 0.2 = 0.6 m in height, the limits that the range
		// messages quote.
		m_handler.project().m_disc.XSteps.m_data = { 0.1, 0.1, 0.1, 0.1, 0.1 };
		m_handler.project().m_disc.YSteps.m_data = { 0.2, 0.2, 0.2 };
		Panelo::Dialogs::hooks().critical = [this](QWidget *, const QString & title, const QString & text) {
			m_boxes << title + ": " + text;
		};
	}

	bool run(unsigned int column, unsigned int row, Assignment & a, const std::function<void()> & work,
		bool pressOk = true)
	{
		Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
			// The dialog object is reused, so an Accepted from an earlier run must not survive. If
			// accept() refuses the input, the result stays Rejected and edit() reports false.
			d.setResult(QDialog::Rejected);
			d.show();
			// Focus exists only in an active window; the check of the focused field depends on
			// this and on the show() before it.
			QApplication::setActiveWindow(&d);
			if (work)
				work();
			if (pressOk)
				m_dlg.accept();
			else
				m_dlg.reject();
			d.hide();
			return d.result();
		};
		return m_dlg.edit(column, row, a);
	}

	Panelo::ValidatingLineEdit * x() { return m_dlg.findChild<Panelo::ValidatingLineEdit *>("lineEditX"); }
	Panelo::ValidatingLineEdit * y() { return m_dlg.findChild<Panelo::ValidatingLineEdit *>("lineEditY"); }
	QRadioButton * coordinateOption() { return m_dlg.findChild<QRadioButton *>("radioButtonCoordinate"); }
	QRadioButton * elementOption() { return m_dlg.findChild<QRadioButton *>("radioButtonElement"); }

	// Members are destroyed in reverse order, so the dialog goes before the project handler, and
	// the scratch directory object outlives both.
	KorvinaTest::ScratchDir					m_dir;
	EditorTest::TestAppInterface			m_app;
	KorProjectHandler						m_handler;
	KorCoordinateAssignmentSelectionDialog	m_dlg{ nullptr };
	QStringList								m_boxes;
};

} // namespace


TEST_F(KorCoordinateAssignmentSelectionDialogTest, ProposesTheElementCentre) {
	struct Case { unsigned int m_column, m_row; const char * m_x, * m_y; };
	// Column 2 starts at 0.1 + 0.1 = 0.2 and is 0.1 wide, which gives 0.25; row 1 starts at 0.2
	// and is 0.2 high, which gives 0.3.
	const Case cases[] = { { 0, 0, "0.05", "0.1" }, { 2, 1, "0.25", "0.3" }, { 4, 2, "0.45", "0.5" } };
	for (const Case & cs : cases) {
		SCOPED_TRACE(std::to_string(cs.m_column) + "/" + std::to_string(cs.m_row));
		Assignment a = elementAssignment(cs.m_column, cs.m_row);
		// The run ends with Cancel, so edit() must return false and the location must still be the
		// element.
		EXPECT_FALSE(run(cs.m_column, cs.m_row, a, [&]() {
			EXPECT_EQ(m_dlg.windowTitle(), QString("Create single-element or coordinate assignment"));
			EXPECT_EQ(x()->text(), QString(cs.m_x));
			EXPECT_EQ(y()->text(), QString(cs.m_y));
		}, false));
		EXPECT_EQ(a.m_location, Assignment::AL_Element);
	}
}


TEST_F(KorCoordinateAssignmentSelectionDialogTest, ElementOptionLeavesTheAssignmentAndDisablesTheFields) {
	Assignment a = elementAssignment(2, 1);
	EXPECT_TRUE(run(2, 1, a, [&]() {
		EXPECT_TRUE(elementOption()->isChecked());
		EXPECT_FALSE(x()->isEnabled());
		EXPECT_FALSE(y()->isEnabled());
		// With the coordinate option, -5 would be refused as outside the construction. Here OK
		// must succeed without a box.
		x()->setText("-5");		// not used, not checked
	}));
	EXPECT_EQ(a.m_location, Assignment::AL_Element);
	EXPECT_EQ(a.m_range, elementAssignment(2, 1).m_range);
	EXPECT_TRUE(m_boxes.isEmpty());
}


TEST_F(KorCoordinateAssignmentSelectionDialogTest, CoordinateOptionMakesAPointAndStaysChosen) {
	Assignment a = elementAssignment(2, 1);
	// A leftover z value, which the change to a coordinate must reset to 0.
	a.m_z = 3;
	EXPECT_TRUE(run(2, 1, a, [&]() {
		coordinateOption()->setChecked(true);
		EXPECT_TRUE(x()->isEnabled());
		EXPECT_TRUE(y()->isEnabled());
	}));
	EXPECT_EQ(a.m_location, Assignment::AL_Coordinate);
	EXPECT_DOUBLE_EQ(a.m_x, 0.25);
	EXPECT_DOUBLE_EQ(a.m_y, 0.3);
	EXPECT_DOUBLE_EQ(a.m_z, 0);
	EXPECT_EQ(a.m_reference, "Temperature profile");

	// the next call keeps the choice and proposes the new centre
	Assignment b = elementAssignment(0, 0);
	EXPECT_TRUE(run(0, 0, b, [&]() {
		EXPECT_TRUE(coordinateOption()->isChecked());
		EXPECT_TRUE(x()->isEnabled());
		EXPECT_EQ(x()->text(), QString("0.05"));
		// Both ends of the allowed range count as inside: x = 0 is the left edge and y = 0.6 the
		// sum of the three rows.
		x()->setText("0");
		y()->setText("0.6");	// on the top edge of the construction
	}));
	EXPECT_EQ(b.m_location, Assignment::AL_Coordinate);
	EXPECT_DOUBLE_EQ(b.m_x, 0);
	EXPECT_DOUBLE_EQ(b.m_y, 0.6);
	EXPECT_TRUE(m_boxes.isEmpty());
}


TEST_F(KorCoordinateAssignmentSelectionDialogTest, InvalidCoordinateKeepsTheDialogOpen) {
	// the construction is 0.5 m wide and 0.6 m high: points beside it are no points of the solver
	struct Case { const char * m_x, * m_y, * m_focus, * m_rule; };
	const char * const X_RULE = "Grid coordinate must lie within the construction (0 to 0.5 m).";
	const char * const Y_RULE = "Grid coordinate must lie within the construction (0 to 0.6 m).";
	// Text that is no number gets the same message as a number out of range. In the third case
	// both fields are wrong, yet only x is reported and focused, so x is checked before y and the
	// first failure ends the check.
	const Case cases[] = { { "-0.01", "0.1", "lineEditX", X_RULE }, { "0.1", "y", "lineEditY", Y_RULE },
		{ "", "-1", "lineEditX", X_RULE }, { "5", "0.1", "lineEditX", X_RULE }, { "1e308", "0.1", "lineEditX", X_RULE },
		{ "0.1", "0.61", "lineEditY", Y_RULE } };
	for (const Case & cs : cases) {
		SCOPED_TRACE(std::string(cs.m_x) + " / " + cs.m_y);
		m_boxes.clear();
		Assignment a = elementAssignment(1, 1);
		EXPECT_FALSE(run(1, 1, a, [&]() {
			coordinateOption()->setChecked(true);
			x()->setText(cs.m_x);
			y()->setText(cs.m_y);
			// OK is pressed inside the callback to look at the dialog while it is still open.
			// run() then closes it with Cancel, so exactly one box is recorded per case.
			m_dlg.accept();
			EXPECT_TRUE(m_dlg.isVisible());
			// A failed assertion leaves just the callback; run() still goes on to close the
			// dialog.
			ASSERT_NE(QApplication::focusWidget(), nullptr);
			EXPECT_EQ(QApplication::focusWidget()->objectName(), QString(cs.m_focus));
		}, false));
		EXPECT_EQ(m_boxes, QStringList(QString("Input error: Grid coordinate is invalid.\n") + cs.m_rule));
		EXPECT_EQ(a.m_location, Assignment::AL_Element);
	}
}


TEST_F(KorCoordinateAssignmentSelectionDialogTest, ProposalInALocaleWithGroupSeparatorsIsValid) {
	// A default-constructed QLocale takes the current default, which is put back below.
	const QLocale previous;
	QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
	// Column 1 starts at 1500 and is 1000 wide, so its centre is 2000. This locale would write it
	// as 2,000 with grouping; the proposal must come without the separator and pass the dialog's
	// own check.
	m_handler.project().m_disc.XSteps.m_data = { 1500, 1000 };
	Assignment a = elementAssignment(1, 0);
	// The result is kept in a variable so that the default locale is restored before the outcome
	// is checked.
	const bool accepted = run(1, 0, a, [&]() {
		coordinateOption()->setChecked(true);
		EXPECT_EQ(x()->text(), QString("2000"));
	});
	QLocale::setDefault(previous);
	EXPECT_TRUE(accepted);
	EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("\n").toStdString();
	EXPECT_DOUBLE_EQ(a.m_x, 2000);
}
