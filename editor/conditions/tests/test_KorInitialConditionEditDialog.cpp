/*
 * Checks that the initial condition dialog shows a record properly, refuses bad input with the
 * right message, and writes back just what was accepted. Each test builds a record, hands it to
 * run(), and works on the open dialog in a callback before OK or Cancel is pressed. Afterwards it
 * compares the record, the return value, the message texts and the focused widgets. Two fixture
 * lists collect messages and focus names across runs, so the table-driven tests clear the ones
 * they check before each row. A recurring rule is that a refused OK leaves the caller's record as
 * it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

#include <KORVINA/InitialCond.h>
#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>
#include <Panelo/NumberLocale.h>
#include <Panelo/ValidatingLineEdit.h>
#include <ZEK/Conversion.h>

#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"
#include "core/tests/EditorTestAppInterface.h"
#include "KorInitialConditionEditDialog.h"
#include "KorProjectHandler.h"

namespace fs = std::filesystem;
using KORVINA::InitialCond;

namespace {

// The number counts in the given unit, and the parameter is named "Value", the same name the
// dialog is expected to write. The reference holds a salt name or a molality and stays empty for
// types that use neither.
InitialCond condition(const char * name, InitialCond::condition_t type, double value, const char * unit,
	const char * reference = "")
{
	InitialCond c;
	c.m_name = name;
	c.m_type = type;
	c.m_value = ZEK::Parameter("Value", value, unit);
	c.m_reference = reference;
	return c;
}

/*! The example project with the initial conditions "Warm" and "Wet", and one dialog. run() opens
	the dialog on a stand-in of the modal run that lets the test work on the open dialog, then
	presses OK (or Cancel); the boxes shown and the widget focused after a refused OK are recorded. */
class KorInitialConditionEditDialogTest : public ::testing::Test {
protected:
	void SetUp() override {
		// The handler opens a copy in the scratch folder, so nothing it does to the project can
		// reach the example in the source tree.
		const fs::path file = fs::path(m_dir.str()) / "Wall1D.k6p";
		fs::copy_file(fs::path(KORVINA_SOURCE_DIR) / "examples/Wall1D/Wall1D.k6p", file);
		m_handler.loadProject(nullptr, QString::fromStdString(file.string()), true);
		// A fatal failure in SetUp() keeps the test body from running, so no test works on a
		// project that failed to load.
		ASSERT_TRUE(m_handler.isValid());
		// The order matters: "Warm" is index 0 and "Wet" is index 1, and the tests pass 1 to run()
		// to edit "Wet" in place.
		m_handler.project().m_conditions.m_initialConditions = {
			condition("Warm", InitialCond::IT_Temperature, 20, "C"),
			condition("Wet", InitialCond::IT_RelativeHumidity, 80, "%") };
		// Messages are collected instead of shown, since a modal box would wait for a user. Title
		// and text are joined with ": ", so a message without a title is recorded with a leading
		// ": ".
		Panelo::Dialogs::hooks().critical = [this](QWidget *, const QString & title, const QString & text) {
			m_boxes << title + ": " + text;
		};
	}

	// Returns what edit() returns: true when the final OK was accepted. An index of -1 stands for
	// a new condition, otherwise it is the record's place in the project. The hook captures the
	// arguments by reference, so it is good only during this call; the next run() installs its
	// own.
	bool run(InitialCond & c, int index, const std::function<void()> & work, bool pressOk = true) {
		Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
			// No real exec() runs here to reset the result. Without this line an Accepted left by
			// an earlier run of the same dialog would survive a refused OK and count as success.
			d.setResult(QDialog::Rejected);
			d.show();
			// QApplication::focusWidget() reports a widget only while its window is active, so the
			// focus records depend on this call.
			QApplication::setActiveWindow(&d);
			// An empty callback is allowed and means that OK is pressed on the dialog just as it
			// opened.
			if (work)
				work();
			if (pressOk)
				pressOkButton();
			else
				m_dlg.reject();
			// A refused OK leaves the dialog open, so it has to be closed here before the next
			// run.
			d.hide();
			return d.result();
		};
		return m_dlg.edit(c, index);
	}

	/*! Presses OK; when the dialog stays open, the name of the widget with the focus is recorded. */
	void pressOkButton() {
		// A callback may call this itself to try OK several times in one run; run() then presses
		// once more at the end. An accepted press adds nothing to m_focus, and a refused one adds
		// an empty string when no widget has the focus.
		m_dlg.accept();
		if (m_dlg.result() != QDialog::Accepted)
			m_focus << (QApplication::focusWidget() != nullptr ? QApplication::focusWidget()->objectName() : QString());
	}

	// The lookups go by object name, and findChild() returns a null pointer when nothing matches.
	// Renaming one of these widgets in the dialog therefore breaks the tests that dereference it.
	QComboBox * typeBox() { return m_dlg.findChild<QComboBox *>("comboBoxType"); }
	Panelo::ValidatingLineEdit * value() { return m_dlg.findChild<Panelo::ValidatingLineEdit *>("lineEditValue"); }
	QLineEdit * reference() { return m_dlg.findChild<QLineEdit *>("lineEditReference"); }
	/*! Runs the dialog on c with typed (when given) typed into the molality field as keys would. */
	bool runWithMolality(InitialCond & c, const char * typed) {
		// A null text leaves the field untouched, which is a different case from typing the same
		// text again. insert() is used because setText() would reset the line edit's modified flag
		// and so not look like typing.
		return run(c, -1, [&]() {
			if (typed != nullptr) {
				reference()->clear();
				reference()->insert(typed);
			}
		});
	}
	QString unit() { return m_dlg.findChild<QLabel *>("labelUnit")->text(); }
	void setName(const QString & name) { m_dlg.findChild<QLineEdit *>("lineEditName")->setText(name); }
	// insert() replaces the selection, so the old text must be selected first; otherwise typing
	// "5" into a field with "80" would add to the number instead of replacing it.
	void typeValue(const QString & text) { value()->selectAll(); value()->insert(text); }

	// Members are built in this order and destroyed in reverse, so the scratch folder and the
	// application interface exist before the handler and the dialog and outlive both.
	KorvinaTest::ScratchDir			m_dir;
	EditorTest::TestAppInterface	m_app;
	KorProjectHandler				m_handler;
	KorInitialConditionEditDialog	m_dlg{ nullptr };
	// Grows by one "title: text" entry per message and is not emptied by run().
	QStringList						m_boxes;
	QStringList						m_focus;
};

} // namespace


// Presses OK three times in one run: on the empty field, on "20,5", and finally, through run()
// itself, on "12.5". Only the last is accepted.
TEST_F(KorInitialConditionEditDialogTest, NewConditionOpensAsTemperatureAndNeedsAValue) {
	InitialCond c;
	ASSERT_TRUE(run(c, -1, [&]() {
		EXPECT_EQ(m_dlg.windowTitle(), QString("Initial condition"));
		// One row for each of the ten condition types; a new type needs this count raised.
		EXPECT_EQ(typeBox()->count(), 10);
		EXPECT_EQ(typeBox()->currentText(), QString("Temperature [Temperature]"));
		EXPECT_EQ(unit(), QString("C"));
		EXPECT_TRUE(value()->text().isEmpty());
		EXPECT_FALSE(reference()->isEnabled());
		setName("Start");
		pressOkButton();
		// This message comes without a title, hence the leading ": " from the recorder.
		const QString required = ": A number is required, typed with a decimal point (for example 20.5).";
		EXPECT_EQ(m_boxes, QStringList(required));
		EXPECT_EQ(m_focus, QStringList("lineEditValue"));
		EXPECT_TRUE(m_dlg.isVisible());
		// a decimal comma is refused with the decimal point named, as in every number field
		typeValue("20,5");
		pressOkButton();
		// The list still holds the message of the first attempt, so the second refusal makes two
		// equal entries.
		EXPECT_EQ(m_boxes, QStringList({ required, required }));
		EXPECT_TRUE(m_dlg.isVisible());
		typeValue("12.5");
	}));
	EXPECT_EQ(c.m_name, "Start");
	EXPECT_EQ(c.m_type, InitialCond::IT_Temperature);
	EXPECT_EQ(c.m_value.name, "Value");
	EXPECT_EQ(c.m_value.IO_unit.name(), "C");
	EXPECT_DOUBLE_EQ(c.m_value.get_value(ZEK::Unit("C")), 12.5);
	EXPECT_TRUE(c.m_reference.empty());
}


TEST_F(KorInitialConditionEditDialogTest, ValueIsStoredInTheUnitShownWithoutConversion) {
	// A copy, so the edits below go to c and not directly to the project's list.
	InitialCond c = m_handler.project().m_conditions.m_initialConditions[1];
	ASSERT_TRUE(run(c, 1, [&]() {
		EXPECT_EQ(unit(), QString("%"));
		EXPECT_EQ(value()->text(), QString("80"));
	}));
	EXPECT_EQ(c.m_value.IO_unit.name(), "%");
	EXPECT_DOUBLE_EQ(c.m_value.get_value(ZEK::Unit("%")), 80);

	// a type change keeps the typed number and takes the new unit
	ASSERT_TRUE(run(c, 1, [&]() {
		// The enum value serves directly as the row number, so the rows of the box must stand in
		// the order of condition_t, starting at 0.
		typeBox()->setCurrentIndex(InitialCond::IT_MoistureMass);
		EXPECT_EQ(unit(), QString("kg/m3"));
		EXPECT_EQ(value()->text(), QString("80"));
	}));
	EXPECT_EQ(c.m_type, InitialCond::IT_MoistureMass);
	EXPECT_EQ(c.m_value.IO_unit.name(), "kg/m3");
	// 80 % became 80 kg/m3: the number is taken over as it stands, and only its unit changes.
	EXPECT_DOUBLE_EQ(c.m_value.value, 80);
}


TEST_F(KorInitialConditionEditDialogTest, ValueOfAnotherUnitOpensAsEmptyField) {
	// a temperature stored in kg/m3 cannot be shown in C: the field opens empty instead of failing
	InitialCond c = condition("Odd", InitialCond::IT_Temperature, 5, "kg/m3");
	ASSERT_TRUE(run(c, -1, [&]() {
		EXPECT_TRUE(value()->text().isEmpty());
		// An empty value is refused on OK, so a number has to be typed for the run to succeed.
		typeValue("5");
	}));
	EXPECT_EQ(c.m_value.IO_unit.name(), "C");
}


// Each row starts from a temperature of 1 C with the reference "old" and switches the type. The
// value 1 is acceptable for the types used here, so a refusal can come only from the reference.
TEST_F(KorInitialConditionEditDialogTest, ReferenceChecksByType) {
	struct Case {
		InitialCond::condition_t	m_type;
		const char *				m_reference;
		const char *				m_box;		// nullptr: accepted
		// Compared only in accepted rows; after a refusal the record must still hold "old".
		const char *				m_stored;
	};
	const char * const solutionBox =
		"Input error: Invalid format or value for solution concentration, expected 0 or positive number.";
	// Blanks around a reference are trimmed before it is checked, so " 2.5 " is stored as "2.5"
	// and a salt name of two blanks counts as missing. A salt name may look like a number, as "3"
	// does. Types without a reference ignore the field, even "-1", and store an empty text.
	const Case cases[] = {
		{ InitialCond::IT_SolutionMass, "0", nullptr, "0" },
		{ InitialCond::IT_SolutionContent, " 2.5 ", nullptr, "2.5" },
		{ InitialCond::IT_SolutionMass, "-1", solutionBox, "" },
		{ InitialCond::IT_SolutionMass, "x", solutionBox, "" },
		{ InitialCond::IT_SolutionContent, "", solutionBox, "" },
		{ InitialCond::IT_SaltMass, "  ", "Input error: Expected crystalline salt species name.", "" },
		{ InitialCond::IT_SaltMass, " NaCl ", nullptr, "NaCl" },
		{ InitialCond::IT_SaltMass, "3", nullptr, "3" },
		{ InitialCond::IT_MoistureMass, "left over", nullptr, "" },
		{ InitialCond::IT_VOCMass, "-1", nullptr, "" },
	};
	for (const Case & cs : cases) {
		SCOPED_TRACE(std::to_string(cs.m_type) + " '" + cs.m_reference + "'");
		m_boxes.clear();
		m_focus.clear();
		InitialCond c = condition("New", InitialCond::IT_Temperature, 1, "C", "old");
		const bool accepted = run(c, -1, [&]() {
			typeBox()->setCurrentIndex(cs.m_type);
			reference()->setText(cs.m_reference);
		});
		EXPECT_EQ(accepted, cs.m_box == nullptr);
		if (cs.m_box != nullptr) {
			EXPECT_EQ(m_boxes, QStringList(cs.m_box));
			EXPECT_EQ(m_focus, QStringList("lineEditReference"));
			EXPECT_EQ(c.m_reference, "old");
		}
		else {
			EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("\n").toStdString();
			EXPECT_EQ(c.m_type, cs.m_type);
			EXPECT_EQ(c.m_reference, cs.m_stored);
		}
	}
}


// Takes one open dialog from a salt to a solution to a plain moisture type and then cancels. The
// reference row changes its label, unit, alignment and enabled state along the way.
TEST_F(KorInitialConditionEditDialogTest, ReferenceRowFollowsTheType) {
	InitialCond c = condition("Salt", InitialCond::IT_SaltMass, 1, "kg/m3", "NaCl");
	QLabel * label = nullptr;
	QLabel * solutionUnit = nullptr;
	EXPECT_FALSE(run(c, -1, [&]() {
		label = m_dlg.findChild<QLabel *>("labelReference");
		solutionUnit = m_dlg.findChild<QLabel *>("labelSolutionUnit");
		EXPECT_EQ(label->text(), QString("Salt:"));
		EXPECT_TRUE(reference()->isEnabled());
		EXPECT_EQ(reference()->text(), QString("NaCl"));
		EXPECT_FALSE(solutionUnit->isVisible());
		// The mask drops the vertical bits of the alignment, which would otherwise make the
		// comparison fail.
		EXPECT_EQ(reference()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);

		typeBox()->setCurrentIndex(InitialCond::IT_SolutionContent);
		EXPECT_EQ(label->text(), QString("Molality of solution:"));
		EXPECT_TRUE(solutionUnit->isVisible());
		EXPECT_EQ(reference()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

		typeBox()->setCurrentIndex(InitialCond::IT_MoistureContent);
		EXPECT_FALSE(label->isEnabled());
		EXPECT_FALSE(reference()->isEnabled());
		EXPECT_FALSE(solutionUnit->isEnabled());
	}, false));
	// The type was switched twice before Cancel, yet the record keeps its first type and salt.
	EXPECT_EQ(c.m_type, InitialCond::IT_SaltMass);
	EXPECT_EQ(c.m_reference, "NaCl");
}


TEST_F(KorInitialConditionEditDialogTest, MolalityKeepsItsPrecision) {
	// Nine decimals are enough to expose a detour through default number formatting, which keeps
	// six significant digits and would give 0.123457.
	InitialCond c = condition("Brine", InitialCond::IT_SolutionMass, 3, "kg/m3", "0.123456789");
	ASSERT_TRUE(run(c, -1, [&]() { EXPECT_EQ(reference()->text(), QString("0.123456789")); }));
	EXPECT_EQ(c.m_reference, "0.123456789");
	// edited again and again, the number does not drift
	ASSERT_TRUE(run(c, -1, nullptr));
	EXPECT_EQ(c.m_reference, "0.123456789");
}


TEST_F(KorInitialConditionEditDialogTest, StoredMolalityIsJudgedAsTheSolverReadsIt) {
	// the solver reads a molality with a decimal point whatever the desktop's number format
	const char * const solutionBox =
		"Input error: Invalid format or value for solution concentration, expected 0 or positive number.";
	// The same text can be judged in two ways. A stored "0,5" left alone is refused, since the
	// comma is no decimal point to the solver; typed under the German format it is a half and is
	// written as "0.5". In refused rows the last column repeats the stored text.
	const struct { const char * stored; const char * typed; bool accepted; const char * written; } cases[] = {
		{ "0,5", nullptr, false, "0,5" },
		{ "0.5", nullptr, true, "0.5" },
		{ "0.5 NaCl", nullptr, false, "0.5 NaCl" },
		{ "0,5", "0,25", true, "0.25" },
		{ "1", "2,25", true, "2.25" },
		// typed again as it stands, in the desktop's format, it is the user's number
		{ "0,5", "0,5", true, "0.5" },
		{ "0,5 NaCl", "0,5 NaCl", false, "0,5 NaCl" },
	};
	// A default-constructed QLocale copies the current default. It is put back after the loop
	// because setDefault() acts on the whole process and would reach later tests.
	const QLocale previous;
	QLocale::setDefault(QLocale(QLocale::German));
	for (const auto & cs : cases) {
		SCOPED_TRACE(std::string(cs.stored) + " typed " + (cs.typed != nullptr ? cs.typed : "nothing"));
		m_boxes.clear();
		m_focus.clear();
		InitialCond c = condition("Brine", InitialCond::IT_SolutionMass, 3, "kg/m3", cs.stored);
		EXPECT_EQ(runWithMolality(c, cs.typed), cs.accepted);
		EXPECT_EQ(m_boxes, cs.accepted ? QStringList() : QStringList(solutionBox));
		EXPECT_EQ(c.m_reference, cs.written);
	}
	QLocale::setDefault(previous);
}


TEST_F(KorInitialConditionEditDialogTest, TypedMolalityKeepsItsDigitsAndStoredAndTypedAgreeOnRange) {
	// typed digits are written as typed (with a decimal point); a number no double holds is out of
	// range, typed or stored alike
	const struct { QLocale locale; const char * stored; const char * typed; bool accepted; const char * written; } cases[] = {
		{ QLocale::c(), "1", "0.12345678901234568", true, "0.12345678901234568" },
		{ QLocale(QLocale::German), "1", "0,12345678901234568", true, "0.12345678901234568" },
		{ QLocale::c(), "1", "2.50", true, "2.50" },
		{ QLocale::c(), "1", "1e-400", false, "1" },
		{ QLocale::c(), "1", "1e400", false, "1" },
		{ QLocale::c(), "1e-400", nullptr, false, "1e-400" },
		{ QLocale(QLocale::German), "1e-400", nullptr, false, "1e-400" },
	};
	const QLocale previous;
	for (const auto & cs : cases) {
		SCOPED_TRACE(std::string(cs.stored) + " typed " + (cs.typed != nullptr ? cs.typed : "nothing") + " "
			+ cs.locale.name().toStdString());
		QLocale::setDefault(cs.locale);
		m_boxes.clear();
		InitialCond c = condition("Brine", InitialCond::IT_SolutionMass, 3, "kg/m3", cs.stored);
		EXPECT_EQ(runWithMolality(c, cs.typed), cs.accepted);
		if (cs.accepted) {
			EXPECT_EQ(m_boxes, QStringList());
		}
		else {
			ASSERT_EQ(m_boxes.size(), 1);
			EXPECT_TRUE(m_boxes[0].contains("out of range")) << m_boxes[0].toStdString();
		}
		EXPECT_EQ(c.m_reference, cs.written);
	}
	QLocale::setDefault(previous);
}


// Names are trimmed first, then compared with regard to case against the other conditions, leaving
// out the one at the given index. So "Wet" is taken for a new condition but free for index 1,
// while "Warm" at index 1 collides with index 0.
TEST_F(KorInitialConditionEditDialogTest, NameChecks) {
	struct Case { const char * m_name; int m_index; const char * m_box; };
	const Case cases[] = {
		{ "", -1, "Input error: Please enter an ID name!" },
		{ "Wet", -1, "Input error: The ID name 'Wet' exists already. Please select a different ID name!" },
		{ "Warm", 1, "Input error: The ID name 'Warm' exists already. Please select a different ID name!" },
		{ "Wet", 1, nullptr },
		{ "wet", -1, nullptr },
		{ "Wet ", -1, "Input error: The ID name 'Wet' exists already. Please select a different ID name!" },
		{ " Wet\t", 1, nullptr },		// the own name, taken without the blanks around it
		{ " ", -1, "Input error: Please enter an ID name!" },
	};
	for (const Case & cs : cases) {
		SCOPED_TRACE(std::string("'") + cs.m_name + "'");
		m_boxes.clear();
		InitialCond c = condition("x", InitialCond::IT_Temperature, 1, "C");
		const bool accepted = run(c, cs.m_index, [&]() { setName(cs.m_name); });
		EXPECT_EQ(accepted, cs.m_box == nullptr);
		EXPECT_EQ(m_boxes, cs.m_box == nullptr ? QStringList() : QStringList(cs.m_box));
		// An accepted name is stored trimmed, so " Wet\t" becomes "Wet"; a refused one leaves "x".
		EXPECT_EQ(QString::fromStdString(c.m_name), accepted ? QString(cs.m_name).trimmed() : QString("x"));
	}
}


TEST_F(KorInitialConditionEditDialogTest, StoredValueJustPastALimitIsRefusedAsStored) {
	// a value one step past a limit may show as the limit; left as it was, OK judges it as stored
	const struct { InitialCond::condition_t type; double value; const char * unit; bool accepted; } cases[] = {
		{ InitialCond::IT_Temperature, 473.15000000000003, "K", false },
		{ InitialCond::IT_Temperature, -273.15000000000003, "C", false },
		{ InitialCond::IT_Temperature, 200, "C", true },
		{ InitialCond::IT_Temperature, -273.15, "C", true },
		{ InitialCond::IT_Temperature, -273.1499999999999, "C", true },
		{ InitialCond::IT_RelativeHumidity, 100.00000000000001, "%", false },
		{ InitialCond::IT_RelativeHumidity, 1.0000000000000002, "---", false },
		{ InitialCond::IT_RelativeHumidity, 100, "%", true },
	};
	for (const auto & cs : cases) {
		SCOPED_TRACE(std::to_string(cs.type) + " " + ZEK::roundTripText(cs.value) + " " + cs.unit);
		m_boxes.clear();
		m_focus.clear();
		const InitialCond stored = condition("Wet", cs.type, cs.value, cs.unit);
		// The project's entry and the edited copy must be the same record, as they would be when a
		// user opens "Wet". The shared name also passes the duplicate check, because index 1 is
		// left out of it.
		m_handler.project().m_conditions.m_initialConditions[1] = stored;
		InitialCond c = stored;
		EXPECT_EQ(run(c, 1, nullptr), cs.accepted);
		// Exact equality is intended: EXPECT_DOUBLE_EQ tolerates a few steps between neighbouring
		// doubles and would miss the very drift this test looks for.
		EXPECT_EQ(c.m_value.value, stored.m_value.value);
		EXPECT_EQ(c.m_value.IO_unit.name(), stored.m_value.IO_unit.name());
		if (!cs.accepted) {
			ASSERT_EQ(m_boxes.size(), 1);
			EXPECT_TRUE(m_boxes[0].startsWith("Input error: Invalid initial value.\n")) << m_boxes[0].toStdString();
			EXPECT_EQ(m_focus, QStringList("lineEditValue"));
		}
		else {
			EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("\n").toStdString();
		}
	}
}


TEST_F(KorInitialConditionEditDialogTest, PlainOkTakesAStoredValueExactlyWhenTheSolverDoes) {
	// left as it was, the stored record is judged by the solver's own check and kept unchanged
	const struct { InitialCond::condition_t type; double value; const char * unit; const char * reference;
		// Null means accepted. The brackets in a message name the condition that was hit, so "(>=
		// 0 Pa)" refuses zero and positive pressures while -1e5 Pa passes. Solution and salt rows
		// carry a valid reference, so only the value can be refused.
		const char * refusal; } cases[] = {
		{ InitialCond::IT_CapillaryPressure, -1e5, "Pa", "", nullptr },
		{ InitialCond::IT_CapillaryPressure, 0, "Pa", "", "invalid capillary pressure (>= 0 Pa)" },
		{ InitialCond::IT_CapillaryPressure, -0.0, "Pa", "", "invalid capillary pressure (>= 0 Pa)" },
		{ InitialCond::IT_CapillaryPressure, 5, "Pa", "", "invalid capillary pressure (>= 0 Pa)" },
		{ InitialCond::IT_VOCMass, -1, "mg/m3", "", "invalid mass density (< 0 kg/m3)" },
		{ InitialCond::IT_MoistureMassByMass, -0.1, "kg/kg", "", "invalid mass content (< 0 kg/kg)" },
		{ InitialCond::IT_SolutionContent, -0.1, "m3/m3", "1", "invalid volumetric content (< 0 m3/m3)" },
		{ InitialCond::IT_SolutionMass, -1, "kg/m3", "1", "invalid mass density (< 0 kg/m3)" },
		{ InitialCond::IT_SaltMass, -1, "kg/m3", "NaCl", "invalid mass density (< 0 kg/m3)" },
		{ InitialCond::IT_SaltMass, 0, "kg/m3", "NaCl", nullptr },
		// the solver sets no top limit to these
		{ InitialCond::IT_MoistureContent, 1.5, "m3/m3", "", nullptr },
		{ InitialCond::IT_MoistureMass, 1001, "kg/m3", "", nullptr },
	};
	for (const auto & cs : cases) {
		SCOPED_TRACE(std::to_string(cs.type) + " " + ZEK::roundTripText(cs.value) + " " + cs.unit);
		m_boxes.clear();
		m_focus.clear();
		const InitialCond stored = condition("Wet", cs.type, cs.value, cs.unit, cs.reference);
		m_handler.project().m_conditions.m_initialConditions[1] = stored;
		InitialCond c = stored;
		EXPECT_EQ(run(c, 1, nullptr), cs.refusal == nullptr);
		EXPECT_EQ(ZEK::roundTripText(c.m_value.value), ZEK::roundTripText(stored.m_value.value));
		// -0.0 equals 0.0 in a plain comparison, so the sign is checked on its own to see that a
		// stored negative zero stays one.
		EXPECT_EQ(std::signbit(c.m_value.value), std::signbit(stored.m_value.value));
		EXPECT_EQ(c.m_value.IO_unit.name(), stored.m_value.IO_unit.name());
		EXPECT_EQ(c.m_reference, stored.m_reference);
		if (cs.refusal != nullptr) {
			ASSERT_EQ(m_boxes.size(), 1);
			EXPECT_TRUE(m_boxes[0].startsWith("Input error: Invalid initial value.\n")) << m_boxes[0].toStdString();
			EXPECT_TRUE(m_boxes[0].contains(cs.refusal)) << m_boxes[0].toStdString();
			EXPECT_EQ(m_focus, QStringList("lineEditValue"));
		}
		else {
			EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("\n").toStdString();
		}
	}
}


TEST_F(KorInitialConditionEditDialogTest, TypedValueIsJudgedAndStoredAsTyped) {
	// The last column is the number expected in the record afterwards: the typed one when
	// accepted, the stored one when refused. A stored 100.00000000000001 % does not stand in the
	// way of a typed 100.
	const struct { InitialCond::condition_t type; double stored; const char * unit; const char * typed;
		bool accepted; double written; } cases[] = {
		{ InitialCond::IT_CapillaryPressure, -1e5, "Pa", "0", false, -1e5 },
		{ InitialCond::IT_CapillaryPressure, -1e5, "Pa", "-5", true, -5 },
		{ InitialCond::IT_RelativeHumidity, 100.00000000000001, "%", "100", true, 100 },
		{ InitialCond::IT_RelativeHumidity, 80, "%", "100.1", false, 80 },
		{ InitialCond::IT_Temperature, 20, "C", "20.0000000000001", true, 20.0000000000001 },
		{ InitialCond::IT_MoistureMass, 10, "kg/m3", "-1", false, 10 },
	};
	for (const auto & cs : cases) {
		SCOPED_TRACE(std::string(cs.typed) + " over " + ZEK::roundTripText(cs.stored) + " " + cs.unit);
		m_boxes.clear();
		m_focus.clear();
		const InitialCond stored = condition("Wet", cs.type, cs.stored, cs.unit);
		m_handler.project().m_conditions.m_initialConditions[1] = stored;
		InitialCond c = stored;
		EXPECT_EQ(run(c, 1, [&] { typeValue(QString::fromLatin1(cs.typed)); }), cs.accepted);
		// The expected number goes through the same constructor as the stored one, so a unit
		// conversion affects both sides alike and exact equality can be asked for.
		EXPECT_EQ(c.m_value.value, ZEK::Parameter("Value", cs.written, cs.unit).value);
		EXPECT_EQ(c.m_value.IO_unit.name(), cs.unit);
		EXPECT_EQ(m_boxes.isEmpty(), cs.accepted) << m_boxes.join("\n").toStdString();
		if (!cs.accepted) {
			EXPECT_EQ(m_focus, QStringList("lineEditValue"));
		}
	}
}


TEST_F(KorInitialConditionEditDialogTest, StoredValueShowsInAllItsDigits) {
	// one step past a limit does not show as the limit, and the refusal quotes the stored number
	const InitialCond stored = condition("Wet", InitialCond::IT_RelativeHumidity, 100.00000000000001, "%");
	m_handler.project().m_conditions.m_initialConditions[1] = stored;
	InitialCond c = stored;
	// The text must be read inside the callback, while the dialog is open and before OK is
	// pressed.
	QString shown;
	EXPECT_FALSE(run(c, 1, [&] { shown = value()->text(); }));
	EXPECT_NE(shown, QString("100"));
	// Reading the shown text back must give exactly the stored number in the field's unit, so no
	// digit that matters was dropped.
	EXPECT_EQ(Panelo::numberLocale().toDouble(shown), stored.m_value.get_value(ZEK::Unit("%")));
	ASSERT_EQ(m_boxes.size(), 1);
	EXPECT_TRUE(m_boxes[0].contains("invalid relative humidity (> 100 %)")) << m_boxes[0].toStdString();
}


TEST_F(KorInitialConditionEditDialogTest, StoredValueShowsInTheFewestDigitsThatGiveItBack) {
	// a value converted into the field's unit shows as the number that gives the stored value back,
	// not with the conversion's last digits; left so it is stored as it was, typed as typed
	const struct { InitialCond::condition_t type; double stored; const char * unit; const char * shown; } cases[] = {
		{ InitialCond::IT_Temperature, 19.7, "C", "19.7" },
		{ InitialCond::IT_Temperature, 20.1, "C", "20.1" },
		{ InitialCond::IT_Temperature, 293.25, "K", "20.1" },
		// (26.85 C would be 300 K, another value)
		{ InitialCond::IT_Temperature, 300.00000000000006, "K", "26.8500000000001" },
		{ InitialCond::IT_RelativeHumidity, 0.30000000000000004, "%", "0.30000000000000004" },
	};
	for (const auto & cs : cases) {
		SCOPED_TRACE(ZEK::roundTripText(cs.stored) + " " + cs.unit);
		m_boxes.clear();
		const InitialCond stored = condition("Wet", cs.type, cs.stored, cs.unit);
		m_handler.project().m_conditions.m_initialConditions[1] = stored;
		InitialCond c = stored;
		QString shown;
		EXPECT_TRUE(run(c, 1, [&] { shown = value()->text(); })) << m_boxes.join("\n").toStdString();
		EXPECT_EQ(shown, QString(cs.shown));
		// A record in K that is shown in C but not edited keeps both its number and its unit K.
		EXPECT_EQ(c.m_value.value, stored.m_value.value);
		EXPECT_EQ(c.m_value.IO_unit.name(), cs.unit);
		// the shown number typed anew (with one more digit) is taken in the field's unit
		c = stored;
		// The extra "0" changes the text but not the number: "20.10" is still 20.1, now entered by
		// the user.
		EXPECT_TRUE(run(c, 1, [&] { typeValue(QString(cs.shown) + "0"); })) << m_boxes.join("\n").toStdString();
		// The unit of the field follows from the type, not from the row: the temperatures stored
		// in K are typed, and then stored, in C.
		const std::string fieldUnit = cs.type == InitialCond::IT_Temperature ? "C" : "%";
		EXPECT_EQ(c.m_value.value, ZEK::Parameter("Value", QString(cs.shown).toDouble(), fieldUnit).value);
		EXPECT_EQ(c.m_value.IO_unit.name(), fieldUnit);
	}
}
