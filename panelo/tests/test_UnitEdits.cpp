/*
 * Checks number edits that carry a unit: a line edit with a combo box for choosing the unit, a
 * line edit with a unit label, and a manager that changes several of the latter together. The
 * recurring rule is that a unit change converts the shown number and leaves the physical quantity
 * alone. The failing cases check that a refused change leaves number and unit as they were.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <KorvinaTest/ExceptionText.h>
#include <ZEK/Parameter.h>

#include <Panelo/ParameterEdit.h>
#include <Panelo/ValidatingLineEditUnit.h>
#include <Panelo/ValidatingLineEditUnitManager.h>

using Panelo::ParameterEdit;
using Panelo::ValidatingLineEditUnit;

namespace {

// Shared by value() and changeUnit(), which both fail with this text. The unit asked for appears
// as the parameter's unit and the unit on show as the target.
const char * const MISMATCH_MM_C = "Mismatching units, cannot relate unit of parameter 'C' to requested target "
	"unit 'mm'.|[ValidatingLineEdit::setFromParameter]";

/*! A parameter edit with a length buddy. */
struct LengthEdit {
	LengthEdit() { edit.setup(&buddy, ZEK::Unit("m"), 0, 1e9, "positive", false, false); }
	void choose(const char * unit) { buddy.setCurrentIndex(buddy.findText(unit)); }

	// Declared before the edit, so it is destroyed after it and the pointer given to setup() stays
	// valid for the edit's whole life.
	QComboBox		buddy;
	ParameterEdit	edit;
};

} // namespace

TEST(ParameterEditTest, UnitChangeConvertsTheShownNumber) {
	LengthEdit le;
	EXPECT_NE(le.buddy.findText("mm"), -1);
	EXPECT_EQ(le.buddy.findText("C"), -1);
	le.edit.setFromParameter(ZEK::Parameter("THICKNESS", 20, "mm"));
	EXPECT_EQ(le.buddy.currentText(), "mm");
	EXPECT_EQ(le.edit.text(), "20");

	QSignalSpy finished(&le.edit, &ParameterEdit::editingFinishedSuccessfully);
	le.choose("m");
	EXPECT_EQ(le.edit.text(), "0.02");
	EXPECT_EQ(finished.count(), 1);
	const ZEK::Parameter p = le.edit.toParameter("THICKNESS");
	EXPECT_EQ(p.name, "THICKNESS");
	EXPECT_EQ(p.IO_unit.name(), "m");
	EXPECT_DOUBLE_EQ(p.get_value(ZEK::Unit("m")), 0.02);
}

TEST(ParameterEditTest, UnitChosenWithoutNumberIsTheUnitOfWhatIsTypedNext) {
	LengthEdit le;
	le.edit.setFromParameter(ZEK::Parameter("THICKNESS", 20, "mm"));
	le.edit.clear();
	// With no number there is nothing to convert, but the choice still holds: the 5 typed next
	// means 5 cm, 0.05 m.
	le.choose("cm");
	EXPECT_TRUE(le.edit.text().isEmpty());
	QTest::keyClicks(&le.edit, "5");
	const ZEK::Parameter p = le.edit.toParameter("THICKNESS");
	EXPECT_EQ(p.IO_unit.name(), "cm");
	EXPECT_DOUBLE_EQ(p.get_value(ZEK::Unit("m")), 0.05) << "5 is read in the unit on show";
}

TEST(ParameterEditTest, FailedConversionKeepsValueUnitAndSelection) {
	LengthEdit le;	// no parameter shown yet: the current unit is undefined
	le.edit.setText("5");
	const int before = le.buddy.currentIndex();
	QSignalSpy finished(&le.edit, &ParameterEdit::editingFinishedSuccessfully);
	// A number without a known unit cannot be converted, so the selection jumps back to the former
	// index and no success is reported.
	le.choose("dm");
	EXPECT_EQ(le.edit.text(), "5");
	EXPECT_EQ(le.buddy.currentIndex(), before);
	EXPECT_EQ(finished.count(), 0);
}

TEST(ParameterEditTest, ParametersThatDoNotFitEmptyTheEdit) {
	LengthEdit le;
	le.edit.setText("3");
	le.edit.setFromParameter(ZEK::Parameter("T", 20, "C"));
	EXPECT_TRUE(le.edit.text().isEmpty());
	le.edit.setFromParameter(ZEK::Parameter());
	EXPECT_TRUE(le.edit.text().isEmpty());

	le.edit.setEmptyAllowed(true, "automatic");
	// A parameter without a name is how toParameter() says that there is no value.
	EXPECT_TRUE(le.edit.toParameter("X").name.empty());

	ParameterEdit alone;
	EXPECT_EQ(KorvinaTest::thrownMessage([&]() { alone.setUnit(ZEK::Unit("m")); }),
		"UnitCombo buddy not set.|[ParameterEdit::setUnit]");
	EXPECT_EQ(KorvinaTest::thrownMessage([&]() { le.edit.setUnit(ZEK::Unit("C")); }),
		"Invalid unit, does not match list of possible units.|[ParameterEdit::setUnit]");
	// without buddy the number is shown in the parameter's own unit
	alone.setFromParameterInUnit(ZEK::Parameter("L", 2, "cm"), ZEK::Unit("m"));
	EXPECT_EQ(alone.text(), "2");

	le.edit.setEnabled(false);
	EXPECT_FALSE(le.buddy.isEnabled());
}

TEST(ValidatingLineEditUnitTest, ChangeUnitAndValue) {
	ValidatingLineEditUnit e;
	QLabel * label = e.findChild<QLabel *>("labelUnit");
	ASSERT_NE(label, nullptr);
	EXPECT_EQ(label->text(), "unknown");
	EXPECT_EQ(e.objectName(), "Panelo__ValidatingLineEditUnit");

	e.setup(ZEK::Unit("m"), 0, 10, "0..10", true, true);
	EXPECT_EQ(label->text(), "m");
	e.setText("11");
	EXPECT_FALSE(e.isValid());
	// The range is widened because 2.5 m becomes 2500 mm below, far beyond the former limit of 10.
	e.lineEdit()->setup(0, 1e9, "positive");
	e.setText("2.5");
	EXPECT_TRUE(e.isValid());

	e.changeUnit(ZEK::Unit("mm"));
	EXPECT_EQ(e.lineEdit()->text(), "2500");
	EXPECT_EQ(label->text(), "mm");
	EXPECT_DOUBLE_EQ(e.value(ZEK::Unit("m")), 2.5);
	// An undefined unit asks for the number as shown, without conversion.
	EXPECT_DOUBLE_EQ(e.value(ZEK::Unit()), 2500);
	EXPECT_EQ(KorvinaTest::thrownMessage([&]() { e.value(ZEK::Unit("C")); }), MISMATCH_MM_C);
	EXPECT_EQ(KorvinaTest::thrownMessage([&]() { e.changeUnit(ZEK::Unit("C")); }), MISMATCH_MM_C);
	EXPECT_EQ(label->text(), "mm");

	// an invalid text: the last valid value is converted
	e.setText("abc");
	// The remembered 2500 mm becomes 2.5 m and replaces the invalid text.
	e.changeUnit(ZEK::Unit("m"));
	EXPECT_EQ(e.lineEdit()->text(), "2.5");
	const ZEK::Parameter p = e.toParameter("L");
	EXPECT_EQ(p.name, "L");
	EXPECT_DOUBLE_EQ(p.get_value(ZEK::Unit("mm")), 2500);
	e.setText("abc");
	EXPECT_TRUE(e.toParameter("L").name.empty());
}

TEST(ValidatingLineEditUnitTest, TextEqualToPlaceholderIsOnlyRelabelled) {
	ValidatingLineEditUnit e;
	e.setup(ZEK::Unit("m"), 0, 10, "0..10");
	// Text and placeholder are both empty here, so the label changes and no number appears.
	e.changeUnit(ZEK::Unit("cm"));
	EXPECT_TRUE(e.lineEdit()->text().isEmpty());
	e.lineEdit()->setEmptyAllowed(true, "auto");
	e.lineEdit()->setValue(3);
	e.lineEdit()->setText("");
	// The last valid value is still 3, now in cm. As the empty text is not the placeholder "auto",
	// that value is converted and shown as 0.03.
	e.changeUnit(ZEK::Unit("m"));
	EXPECT_EQ(e.lineEdit()->text(), "0.03") << "an empty text differs from a non-empty placeholder";
	e.setText("");
	EXPECT_TRUE(e.toParameter("L").name.empty());
}

TEST(ValidatingLineEditUnitTest, ManagerChangesAllAndForgetsDestroyedEdits) {
	Panelo::ValidatingLineEditUnitManager manager;
	ValidatingLineEditUnit a;
	a.setup(ZEK::Unit("m"), 0, 10, "");
	a.lineEdit()->setValue(1);
	{
		// Lives in an inner scope so that it is destroyed while registered; the manager must then
		// drop it, or the next changeUnits() would reach a dead widget.
		ValidatingLineEditUnit b;
		b.setup(ZEK::Unit("m"), 0, 10, "");
		manager.registerEdit(&a);
		manager.registerEdit(&b);
		// Registering an edit twice does not add it again.
		manager.registerEdit(&a);
		EXPECT_EQ(manager.edits().size(), 2);
		manager.changeUnits(ZEK::Unit("cm"));
		EXPECT_EQ(b.currentUnit().name(), "cm");
	}
	EXPECT_EQ(manager.edits().size(), 1);
	manager.changeUnits(ZEK::Unit("mm"));
	EXPECT_EQ(a.lineEdit()->text(), "1000");
	manager.changeUnits(ZEK::Unit("C"));	// refused silently
	EXPECT_EQ(a.currentUnit().name(), "mm");
}
