/*
 * Checks the validating line edit and combo box: which texts count as numbers, how an invalid one
 * is shown, and when a finished input is signalled. Texts arrive by key clicks where typing
 * matters and through setters where the program shows a value, because the two are reported
 * differently. The line edit shows an error through its style sheet, the combo box through its
 * palette, so each needs its own colour check. The default locale and the dialog hooks are shared
 * by the whole process, so tests set what they depend on.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>
#include <limits>

#include <KorvinaTest/ExceptionText.h>
#include <ZEK/Parameter.h>

#include <Panelo/Dialogs.h>
#include <Panelo/LanguageHandler.h>
#include <Panelo/NumberLocale.h>
#include <Panelo/ParameterEdit.h>
#include <Panelo/ValidatingLineEdit.h>
#include <Panelo/ValueInputComboBox.h>

using Panelo::ValidatingLineEdit;
using Panelo::ValueInputComboBox;

namespace {

/*! Widget tests under the default locale the language handler sets for a language. */
class ValidatingInputTest : public ::testing::Test {
protected:
	// The default locale outlives a test, so English is installed both before and after; a case
	// that switched to German leaves nothing behind.
	void SetUp() override { useLanguage("en"); }
	void TearDown() override { useLanguage("en"); }

	static void useLanguage(const char * lang) {
		Panelo::LanguageHandler::setup("KorvinaInputTest", "Store", "PaneloTestApp");
		Panelo::LanguageHandler::instance().installTranslator(lang);
	}
	/*! Types the text like a user (after clearing the edit). */
	static void type(QWidget * w, QLineEdit * edit, const QString & text) {
		// Key clicks take the same way as a user's typing, unlike setText(), which does not emit
		// textEdited(). Clearing first keeps the new text from being appended to the old.
		edit->clear();
		QTest::keyClicks(w, text);
	}
};

// Fits the line edit, whose error colour sits in the style sheet. The combo box is checked by its
// palette instead.
bool showsError(const ValidatingLineEdit & e) {
	return e.styleSheet().contains("#ff7777");
}

} // namespace

TEST_F(ValidatingInputTest, LineEditRangesAndNumberFormats) {
	struct Case {
		const char *	what;
		bool			minInclusive;
		bool			integerOnly;
		bool			emptyAllowed;
		const char *	language;
		const char *	text;
		bool			valid;
	};
	// The range is 0 to 1e6 with the maximum excluded. "1,000" is refused as a number, not for its
	// size, and a text of blanks counts as empty, so its validity depends on emptyAllowed alone.
	const Case cases[] = {
		{ "minimum excluded", false, false, false, "en", "0", false },
		{ "just above", false, false, false, "en", "0.0001", true },
		{ "minimum included", true, false, false, "en", "0", true },
		{ "below", true, false, false, "en", "-1", false },
		{ "no number", false, false, false, "en", "abc", false },
		{ "group separator", false, false, false, "en", "1,000", false },
		{ "integer only, fraction", false, true, false, "en", "2.5", false },
		{ "integer only", false, true, false, "en", "3", true },
		{ "blank, empty allowed", false, false, true, "en", "  ", true },
		{ "blank, empty refused", false, false, false, "en", " ", false },
		// one number convention in every language: a decimal point; a comma is refused, not
		// read as a group separator
		{ "German UI, decimal point", false, false, false, "de", "0.5", true },
		{ "German UI, decimal comma", false, false, false, "de", "1,5", false },
		{ "German UI, German group separator", false, false, false, "de", "1.000,5", false },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.what);
		// Installed anew per case, as SetUp() does not run between the cases of one test.
		useLanguage(c.language);
		ValidatingLineEdit e;
		e.setup(0, 1e6, "Value must be > 0", c.minInclusive, false);
		e.m_acceptOnlyInteger = c.integerOnly;
		e.setEmptyAllowed(c.emptyAllowed);
		type(&e, &e, c.text);
		EXPECT_EQ(e.isValid(), c.valid);
		EXPECT_EQ(showsError(e), !c.valid);
		// The message given to setup() doubles as tool tip, but just while the text is invalid.
		EXPECT_EQ(e.toolTip(), c.valid ? QString() : QString("Value must be > 0"));
		if (!c.valid) {
			EXPECT_EQ(e.styleSheet(), "QLineEdit { background-color: #ff7777;}");
		}
	}
}

TEST_F(ValidatingInputTest, LineEditReadOnlyAndDisabledNeverShowTheError) {
	ValidatingLineEdit e;
	e.setup(0, 1, "range", false, false);
	e.setText("5");
	EXPECT_TRUE(showsError(e));
	// The text is still 5, outside 0 to 1, yet a read-only edit has its own colour and no tool
	// tip. The error comes back further down once the edit is writable and enabled, without the
	// text being touched.
	e.setReadOnly(true);
	EXPECT_EQ(e.styleSheet(), "QLineEdit:enabled { background-color: #d6e9ff; color: 'black'}");
	EXPECT_TRUE(e.toolTip().isEmpty());
	e.setReadOnly(false);
	e.setEnabled(false);
	EXPECT_TRUE(e.styleSheet().isEmpty());
	e.setEnabled(true);
	EXPECT_TRUE(showsError(e));
	EXPECT_EQ(e.palette().color(QPalette::Active, QPalette::Base), QColor("#f9f6c8"));
	// The cast yields the address of the base part, which need not be that of the widget itself,
	// so the meta-object lookup has to return exactly this pointer.
	EXPECT_EQ(e.qt_metacast("ValidatingInputBase"), static_cast<Panelo::ValidatingInputBase *>(&e));
}

TEST_F(ValidatingInputTest, LineEditSignalsOnlyForValidText) {
	ValidatingLineEdit e;
	e.setup(0, 10, "range", false, false);
	QSignalSpy finished(&e, &ValidatingLineEdit::editingFinishedSuccessfully);
	type(&e, &e, "11");
	// Return ends the editing, but 11 lies outside 0 to 10, so the success signal is held back.
	QTest::keyClick(&e, Qt::Key_Return);
	EXPECT_EQ(finished.count(), 0);
	type(&e, &e, "5");
	QTest::keyClick(&e, Qt::Key_Return);
	EXPECT_EQ(finished.count(), 1);

	e.setEmptyAllowed(true, "default");
	// Once empty input is allowed, finishing with an empty text is a success like any other, hence
	// the second signal.
	e.clear();
	QTest::keyClick(&e, Qt::Key_Return);
	EXPECT_EQ(finished.count(), 2);
}

TEST_F(ValidatingInputTest, LineEditDelayedSignals) {
	ValidatingLineEdit e;
	e.setDelayedSignalsEnabled(true);
	e.setDelayInterval(30);
	QSignalSpy delayed(&e, &ValidatingLineEdit::delayedEditingFinishedSuccessfully);
	QTest::keyClicks(&e, "12");
	EXPECT_TRUE(delayed.wait(2000));
	// Waits two more intervals of 30 ms: the two key clicks must lead to one delayed signal, and a
	// second one would show up here.
	QTest::qWait(60);
	EXPECT_EQ(delayed.count(), 1);

	// Return before the pause ends: the delayed signal comes first, then the normal one
	e.setDelayInterval(600);
	// Both handlers write to one list, so it records the order as well as the number of signals.
	QStringList order;
	QObject::connect(&e, &ValidatingLineEdit::delayedEditingFinishedSuccessfully, [&]() { order << "delayed"; });
	QObject::connect(&e, &ValidatingLineEdit::editingFinishedSuccessfully, [&]() { order << "finished"; });
	QTest::keyClicks(&e, "3");
	QTest::keyClick(&e, Qt::Key_Return);
	EXPECT_EQ(order, QStringList({ "delayed", "finished" }));
	// Longer than the interval of 600 ms, so a timer still running after Return would have fired
	// by now.
	QTest::qWait(650);
	EXPECT_EQ(order.size(), 2) << "the stopped timer fires no more";
}

TEST_F(ValidatingInputTest, LineEditShowsValuesSilently) {
	ValidatingLineEdit e;
	QSignalSpy changed(&e, &QLineEdit::textChanged);
	e.setValue(0.1);
	EXPECT_EQ(e.text(), "0.1");
	e.setFormat('f', 3);
	e.setValue(0.1);
	EXPECT_EQ(e.text(), "0.100");
	// 'x' is no number format, so the three digits are ignored as well and the value appears in
	// full; 'g' with three digits would give 1.23e+06.
	e.setFormat('x', 3);
	e.setValue(1234567.25);
	EXPECT_EQ(e.text(), "1234567.25");
	// Values shown by the program emit no textChanged(), so listeners do not take them for input.
	EXPECT_EQ(changed.count(), 0);

	e.setReadOnly(true);
	e.setValue(42);
	EXPECT_EQ(e.m_lastValidValue, 42);
}

TEST_F(ValidatingInputTest, LineEditFromParameter) {
	ValidatingLineEdit e;
	e.setFromParameter(ZEK::Parameter("THICKNESS", 20, "mm"), ZEK::Unit("m"));
	EXPECT_EQ(e.text(), "0.02");
	EXPECT_EQ(KorvinaTest::thrownMessage([&]() {
		e.setFromParameter(ZEK::Parameter("T", 20, "C"), ZEK::Unit("m")); }),
		"Mismatching units, cannot relate unit of parameter 'C' to requested target unit 'm'."
		"|[ValidatingLineEdit::setFromParameter]");
	// The refused parameter has left the old text in place. setFromParameterOrClear() gets the
	// same mismatch and empties the edit instead of throwing.
	EXPECT_EQ(e.text(), "0.02");
	e.setFromParameterOrClear(ZEK::Parameter("T", 20, "C"), ZEK::Unit("m"));
	EXPECT_TRUE(e.text().isEmpty());
	// The default also decides the unit: 1.5 cm is shown as 1.5, and in the next call 0.1 m is
	// shown as 10 because that default is in cm too.
	e.setFromParameterOrDefault(ZEK::Parameter(), ZEK::Parameter("D", 1.5, "cm"));
	EXPECT_EQ(e.text(), "1.5");
	e.setFromParameterOrDefault(ZEK::Parameter("P", 0.1, "m"), ZEK::Parameter("D", 1.5, "cm"));
	EXPECT_EQ(e.text(), "10");
	e.setFromParameter(ZEK::Parameter(), ZEK::Unit("m"));
	EXPECT_TRUE(e.text().isEmpty());
}

TEST_F(ValidatingInputTest, ComboBoxShowsNumbersAsItReadsThemBack) {
	// no group separator in any default locale (also one not set up by the language handler):
	// 10001 reads back as 10001, not as the refused "10,001"
	const QLocale previous;
	// Left to themselves these locales would write 10,001 and 10.001. The previous default is put
	// back after the loop because it applies to the whole process.
	for (const QLocale & locale : { QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany) }) {
		SCOPED_TRACE(locale.name().toStdString());
		QLocale::setDefault(locale);
		ValueInputComboBox box;
		box.setup(0, std::numeric_limits<double>::max(), "0 or more", true, true);
		box.addItem("preset", 20002.0);
		// The ways are a plain value, a parameter, whose default 12 must not be used, and an empty
		// parameter, which falls back on the default 10001.
		const std::function<void()> ways[] = {
			[&]() { box.setValue(10001); },
			[&]() { box.setFromParameter(ZEK::Parameter("H", 10001, "W/m2K"), "W/m2K", 12); },
			[&]() { box.setFromParameter(ZEK::Parameter(), "W/m2K", 10001); },
		};
		for (const auto & way : ways) {
			// Emptied before each way, or the 10001 of the previous one could hide a setter that
			// does nothing.
			box.setCurrentText(QString());
			way();
			EXPECT_EQ(box.currentText(), "10001");
			EXPECT_TRUE(box.isValid());
			EXPECT_EQ(box.value(), 10001);
		}
		box.setCurrentText(QString());
		// Emitting the signal stands in for picking the entry. The box then shows the entry's
		// number, not its label "preset".
		box.activated(0);
		EXPECT_EQ(box.currentText(), "20002");
		EXPECT_EQ(box.value(), 20002);
	}
	QLocale::setDefault(previous);
}

TEST_F(ValidatingInputTest, ComboBoxReportsOnlyWhatWasTypedOrPicked) {
	ValueInputComboBox box;
	box.addItem("low", 0.3);
	box.addItem("high", 0.7);
	QSignalSpy finished(&box, &ValueInputComboBox::editingFinishedSuccessfully);
	// Sends focus in and focus out straight to the inner line edit, so the test needs no visible
	// window and no real focus.
	const auto leave = [&box]() {
		QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
		QApplication::sendEvent(box.lineEdit(), &in);
		QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
		QApplication::sendEvent(box.lineEdit(), &out);
	};
	// texts the program shows, through every setter: leaving them reports nothing
	box.setCurrentText("0.123456789");
	leave();
	box.setValue(0.5);
	leave();
	box.setFromParameter(ZEK::Parameter("P", 0.25, "---"), "---", 1);
	leave();
	box.setEditText("0.4");
	leave();
	EXPECT_EQ(finished.count(), 0);

	emit box.activated(1);		// picked from the list: reported when the field is left, once
	leave();
	// Leaving again without a change must not repeat the report; the first leaving has used it up.
	leave();
	EXPECT_EQ(finished.count(), 1);

	// Typing replaces the selected text; otherwise the keys would be added to the number already
	// there.
	box.lineEdit()->selectAll();
	QTest::keyClicks(box.lineEdit(), "0.55");
	leave();
	leave();
	EXPECT_EQ(finished.count(), 2);
	// a typed text that is no number is not reported, and neither is leaving it again
	box.lineEdit()->selectAll();
	QTest::keyClicks(box.lineEdit(), "x");
	leave();
	EXPECT_EQ(finished.count(), 2);
}

TEST_F(ValidatingInputTest, ComboBoxEntriesAndTypedValues) {
	ValueInputComboBox box;
	box.addItem("low", 0.3);
	box.addItem("high", 0.7);
	QSignalSpy finished(&box, &ValueInputComboBox::editingFinishedSuccessfully);

	emit box.activated(1);		// picked from the list
	EXPECT_EQ(box.currentText(), "0.7");

	box.lineEdit()->clear();
	QTest::keyClicks(&box, "0.55");
	QTest::keyClick(&box, Qt::Key_Return);
	EXPECT_EQ(box.currentText(), "0.55");
	EXPECT_DOUBLE_EQ(box.value(), 0.55);
	EXPECT_GE(finished.count(), 1);

	// The limits are set after the entries and both are included, so 1 is valid and 2 is not.
	box.setup(0, 1, "0..1", true, true);
	box.setCurrentText("2");
	EXPECT_FALSE(box.isValid());
	EXPECT_EQ(box.palette().color(QPalette::Active, QPalette::Base), QColor("#ff7777"));
	EXPECT_EQ(box.toolTip(), "0..1");
	box.setCurrentText("1");
	EXPECT_EQ(box.palette().color(QPalette::Active, QPalette::Base), QColor("#f9f6c8"));

	// Showing a value does not enforce the range: 1234.5 appears although the limits are 0 and 1.
	box.setValue(1234.5);
	EXPECT_EQ(box.currentText(), "1234.5");
	// An empty parameter makes the box show the default as it stands. In the next call the default
	// is ignored and 2 m becomes 200 cm.
	box.setFromParameter(ZEK::Parameter(), "m", 20);
	EXPECT_EQ(box.currentText(), "20");
	box.setFromParameter(ZEK::Parameter("L", 2, "m"), "cm", 20);
	EXPECT_EQ(box.currentText(), "200");
	// Centimetres cannot be turned into C, so neither the wanted unit nor the default is used: 2
	// cm appears as 0.02, in metres.
	box.setFromParameter(ZEK::Parameter("L", 2, "cm"), "C", 20);	// shown in the base unit
	EXPECT_EQ(box.currentText(), "0.02");
}

TEST_F(ValidatingInputTest, ComboBoxExplicitCheck) {
	QStringList boxes;
	// Takes the place of the message box, which would wait for a click, and records title and text
	// joined by a bar.
	Panelo::Dialogs::hooks().critical = [&](QWidget *, const QString & t, const QString & x) { boxes << t + "|" + x; };
	struct Case { const char * text; bool passes; const char * message; };
	// The limits passed below include 0 and exclude 1. Infinity is reported as no number rather
	// than as out of range. The hint about the decimal point comes for a text with one comma,
	// "20,5", but not for "1,2,3", which would be no number with points either.
	const Case cases[] = {
		{ "1", false, "Input error|Value out of range" },
		{ "0", true, "" },
		{ "0.5", true, "" },
		{ "abc", false, "Input error|A valid numeric number is needed." },
		{ "nan", false, "Input error|A valid numeric number is needed." },
		{ "-inf", false, "Input error|A valid numeric number is needed." },
		{ "20,5", false, "Input error|A valid numeric number is needed. Numbers are typed with a decimal point: "
						 "'20.5', not '20,5'." },
		{ "1,2,3", false, "Input error|A valid numeric number is needed." },
	};
	ValueInputComboBox box;
	for (const Case & c : cases) {
		SCOPED_TRACE(c.text);
		boxes.clear();
		box.setCurrentText(c.text);
		EXPECT_EQ(box.checkValue(0, 1, true, false, "Value out of range"), c.passes);
		EXPECT_EQ(boxes, c.passes ? QStringList() : QStringList(c.message));
	}
	// A disabled box passes the check although it still holds "1,2,3" from the last case.
	box.setEnabled(false);
	EXPECT_TRUE(box.checkValue(0, 1, true, false, "Value out of range"));
	EXPECT_TRUE(box.toolTip().isEmpty());
}

// the field's colour after every road that sets its text or its enabled state: yellow for a
// valid value, red for an invalid one, never red while disabled
TEST_F(ValidatingInputTest, ComboBoxColourFollowsEveryWayOfSettingIt) {
	const QColor edit("#f9f6c8");
	const QColor error("#ff7777");
	QWidget parent;
	// Owned by the parent, which deletes it at the end of the test.
	ValueInputComboBox * box = new ValueInputComboBox(&parent);
	const auto base = [box]() { return box->palette().color(QPalette::Active, QPalette::Base); };
	const auto expectColourOfValue = [&](const char * road) {
		SCOPED_TRACE(road);
		// While disabled the exact colour is left open; it just must not be the error colour.
		if (!box->isEnabled()) {
			EXPECT_NE(base(), error) << qPrintable(box->currentText());
		}
		else {
			EXPECT_EQ(base(), box->isValid() ? edit : error) << qPrintable(box->currentText());
		}
	};
	// preset entries named with a text: the first becomes the shown text, which is no number
	box->addItem("7.5e-8 - typical value", 7.5e-8);
	box->addItem("0 - none", 0.0);
	expectColourOfValue("entries added");
	struct Road { const char * what; std::function<void()> apply; bool valid; };
	// The roads run in order on one box and valid and invalid results alternate, starting from an
	// invalid text. So each road has to change the colour, and one left over from the step before
	// is noticed. setCurrentIndex(1) shows the label "0 - none", which is no number, while picking
	// the same entry shows its value.
	const Road roads[] = {
		{ "setFromParameter", [&]() { box->setFromParameter(ZEK::Parameter("C", 7.5e-8, "s/m"), "s/m", 1); }, true },
		{ "setEditText, no number", [&]() { box->setEditText("x"); }, false },
		{ "setEditText", [&]() { box->setEditText("0.7"); }, true },
		{ "setCurrentIndex", [&]() { box->setCurrentIndex(1); }, false },
		{ "setValue", [&]() { box->setValue(0.9); }, true },
		{ "setCurrentText, no number", [&]() { box->setCurrentText("abc"); }, false },
		{ "picked", [&]() { emit box->activated(1); }, true },
		{ "typed", [&]() { box->lineEdit()->selectAll(); QTest::keyClicks(box->lineEdit(), "y"); }, false },
		{ "typed again", [&]() { box->lineEdit()->selectAll(); QTest::keyClicks(box->lineEdit(), "12"); }, true },
	};
	for (const Road & r : roads) {
		r.apply();
		EXPECT_EQ(box->isValid(), r.valid) << r.what;
		expectColourOfValue(r.what);
	}
	// disabled and enabled again on every road: its own setter, through QWidget, through the parent
	const std::pair<const char *, std::function<void(bool)>> enables[] = {
		{ "own setEnabled", [&](bool on) { box->setEnabled(on); } },
		{ "QWidget::setEnabled", [&](bool on) { static_cast<QWidget *>(box)->setEnabled(on); } },
		{ "parent", [&](bool on) { parent.setEnabled(on); } },
	};
	for (const char * text : { "12", "abc" }) {
		box->setCurrentText(text);
		for (const auto & e : enables) {
			SCOPED_TRACE(std::string(e.first) + " " + text);
			e.second(false);
			expectColourOfValue("disabled");
			// Swaps to a text of the opposite validity and back, so the colour after enabling must
			// belong to the final text and not to one seen in between.
			box->setEditText(text[0] == '1' ? "abc" : "12");		// changed while disabled
			box->setEditText(text);
			e.second(true);
			EXPECT_TRUE(box->isEnabled());
			expectColourOfValue("enabled again");
		}
	}
	// a style sheet set above the box polishes it again, and the style puts back the palette the box
	// had when first polished (here: red): the colour stays that of the value
	QWidget sheetParent;
	ValueInputComboBox * styled = new ValueInputComboBox(&sheetParent);
	styled->setEditText("abc");
	sheetParent.setStyleSheet("QLabel { color: black; }");
	sheetParent.show();
	// The box was polished while red and turns valid just now, so the palette kept by the style
	// and the right colour differ from here on.
	styled->setEditText("12");
	EXPECT_EQ(styled->palette().color(QPalette::Active, QPalette::Base), edit);
	sheetParent.setStyleSheet("QLabel { color: blue; }");
	EXPECT_EQ(styled->palette().color(QPalette::Active, QPalette::Base), edit) << "after the style sheet changed";
	sheetParent.setStyleSheet(QString());
	EXPECT_EQ(styled->palette().color(QPalette::Active, QPalette::Base), edit) << "after the style sheet was removed";

	// a text changed while disabled shows its own colour once enabled
	parent.setEnabled(false);
	box->setEditText("abc");
	parent.setEnabled(true);
	expectColourOfValue("changed while the parent was disabled");
	// The helper compares with the box's own isValid(); this line demands red outright.
	EXPECT_EQ(base(), error);
}

TEST_F(ValidatingInputTest, NonFiniteNumbersAreNoInput) {
	const char * const texts[] = { "nan", "NaN", "inf", "-inf", "+inf", "1e999" };
	for (const char * text : texts) {
		SCOPED_TRACE(text);
		// Starts as true so that the check below proves the call itself has reported the failure.
		bool ok = true;
		EXPECT_EQ(Panelo::localeToDouble(Panelo::numberLocale(), text, ok), 0.0);
		EXPECT_FALSE(ok);

		// default limits and a range alike: NaN compares false with both limits
		for (bool ranged : { false, true }) {
			// Without setup() the limits are the defaults, which shows that a non-finite number is
			// refused as such and not for lying outside a range.
			ValidatingLineEdit e;
			if (ranged)
				e.setup(0, 10, "0..10", true, true);
			e.setText(text);
			EXPECT_FALSE(e.isValid());
			EXPECT_TRUE(showsError(e));
			double v = 0;
			EXPECT_FALSE(e.parseValue(v));

			ValueInputComboBox box;
			if (ranged)
				box.setup(0, 10, "0..10", true, true);
			box.setCurrentText(text);
			EXPECT_FALSE(box.isValid());
			EXPECT_EQ(box.palette().color(QPalette::Active, QPalette::Base), QColor("#ff7777"));
		}

		QComboBox buddy;
		Panelo::ParameterEdit edit;
		edit.setup(&buddy, ZEK::Unit("m"), 0, 1, "0..1", true, true);
		edit.setText(text);
		EXPECT_TRUE(edit.toParameter("THICKNESS").name.empty()) << "no parameter from a non-finite text";
	}
	Panelo::ValidatingInputBase base;
	// Asked directly, without a widget or text in between and with default limits.
	EXPECT_FALSE(base.isValidNumber(std::numeric_limits<double>::quiet_NaN()));
	EXPECT_FALSE(base.isValidNumber(std::numeric_limits<double>::infinity()));
	EXPECT_TRUE(base.isValidNumber(std::numeric_limits<double>::max() / 2)) << "every finite number is valid";
	EXPECT_TRUE(std::isfinite(base.m_lastValidValue));
}

TEST_F(ValidatingInputTest, LimitsAtTheBoundaries) {
	struct Case { bool minInclusive, maxInclusive; const char * text; bool valid; };
	// At -1 and 1 the flags decide. The values a billionth beyond are refused even with both
	// limits included, and those a billionth inside pass with both excluded. The tiny -1e-300 must
	// still be read as a number within the range.
	const Case cases[] = {
		{ false, false, "-1", false }, { true, false, "-1", true },
		{ false, false, "1", false }, { false, true, "1", true },
		{ true, true, "-1.000000001", false }, { true, true, "1.000000001", false },
		{ false, false, "-0.999999999", true }, { false, false, "0.999999999", true },
		{ true, true, "-1e-300", true },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(testing::Message() << c.text << " " << c.minInclusive << c.maxInclusive);
		ValidatingLineEdit e;
		e.setup(-1, 1, "-1..1", c.minInclusive, c.maxInclusive);
		// A marker that matches none of the texts, so a remembered invalid value would show.
		e.m_lastValidValue = 0.5;
		e.setText(c.text);
		EXPECT_EQ(e.isValid(), c.valid);
		EXPECT_EQ(showsError(e), !c.valid);
		EXPECT_EQ(e.m_lastValidValue, c.valid ? e.text().toDouble() : 0.5) << "only a valid value is remembered";

		ValueInputComboBox box;
		box.setup(-1, 1, "-1..1", c.minInclusive, c.maxInclusive);
		box.setCurrentText(c.text);
		EXPECT_EQ(box.isValid(), c.valid);
		Panelo::Dialogs::hooks().critical = [](QWidget *, const QString &, const QString &) {};
		// checkValue() gets its limits as arguments and not from setup(); with equal limits both
		// must come to the same answer.
		EXPECT_EQ(box.checkValue(-1, 1, c.minInclusive, c.maxInclusive, "range"), c.valid);
	}
}

TEST_F(ValidatingInputTest, FinishingOnInvalidTextEmitsNoSuccess) {
	ValidatingLineEdit e;
	e.setup(0, 10, "0..10", true, false);
	e.setDelayedSignalsEnabled(true);
	e.setDelayInterval(600);
	QSignalSpy plain(&e, &QLineEdit::editingFinished);
	QSignalSpy finished(&e, &ValidatingLineEdit::editingFinishedSuccessfully);
	QSignalSpy delayed(&e, &ValidatingLineEdit::delayedEditingFinishedSuccessfully);
	// The timer is a child object of the edit and is reached through the object tree, as its
	// running state has no signal to watch.
	QTimer * delay = e.findChild<QTimer *>();
	ASSERT_NE(delay, nullptr);
	// Each text fails for another reason: not finite, the excluded upper limit, no number, below
	// the minimum.
	for (const char * text : { "nan", "10", "abc", "-0.5" }) {
		SCOPED_TRACE(text);
		type(&e, &e, text);
		// Typing starts the timer even for an invalid text; validity is judged when the signal is
		// due.
		EXPECT_TRUE(delay->isActive());
		QTest::keyClick(&e, Qt::Key_Return);
		EXPECT_FALSE(delay->isActive()) << "the pending delayed signal is dropped, not postponed";
	}
	EXPECT_EQ(plain.count(), 4) << "the line edit itself finished each time";
	EXPECT_EQ(finished.count(), 0);
	EXPECT_EQ(delayed.count(), 0);
	// the boundary itself, inclusive: both signals
	type(&e, &e, "0");
	// Return ends the wait early, so the delayed signal counts here without 600 ms going by.
	QTest::keyClick(&e, Qt::Key_Return);
	EXPECT_EQ(delayed.count(), 1);
	EXPECT_EQ(finished.count(), 1);

	ValueInputComboBox box;
	box.setup(0, 10, "0..10", true, false);
	QSignalSpy boxFinished(&box, &ValueInputComboBox::editingFinishedSuccessfully);
	for (const char * text : { "nan", "10" }) {
		box.lineEdit()->clear();
		QTest::keyClicks(&box, text);
		QTest::keyClick(&box, Qt::Key_Return);
	}
	EXPECT_EQ(boxFinished.count(), 0);

	// a unit change over a text that is no number converts nothing and reports nothing
	QComboBox buddy;
	Panelo::ParameterEdit edit;
	edit.setup(&buddy, ZEK::Unit("m"), 0, 1e9, "positive", false, false);
	edit.setText("nan");
	QSignalSpy editFinished(&edit, &Panelo::ParameterEdit::editingFinishedSuccessfully);
	// Unlike a number whose unit is unknown, a text that is no number does not undo the selection:
	// mm stays chosen and applies to the 2 set afterwards.
	buddy.setCurrentIndex(buddy.findText("mm"));
	EXPECT_EQ(edit.text(), "nan");
	EXPECT_EQ(editFinished.count(), 0);
	edit.setText("2");
	EXPECT_EQ(edit.toParameter("L").IO_unit.name(), "mm") << "the unit of what is typed next";
}
