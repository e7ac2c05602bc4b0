/*
 * Checks how a row of label, editable combo box and button turns a climate reference into text and
 * back. setClimateCondition() shows a stored reference, climateCondition() hands it back and
 * checkClimateCondition() judges it, with matching calls for additional rows. A reference left as
 * shown is judged and returned exactly as stored, while typed text is read in the default locale's
 * number format and returned with a decimal point. Refusals collect in m_criticals, so tests clear
 * it before a check they count. The buttons open an editor whose result goes into the project
 * through the undo stack.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <KORVINA/FieldCond.h>
#include <KORVINA/Interface.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/PhysicalRange.h>
#include <ZEK/Conversion.h>
#include <ZEK/Parameter.h>
#include <ZEK/Unit.h>

#include "KeywordListQt.h"
#include "KorCCSelectorWidget.h"
#include "test_KorClimateConditionFixtures.h"

using KORVINA::ClimateCond;
using KORVINA::FieldCond;
using namespace ClimateTest;

namespace {

/*! A selector with rows for Temperature and RelativeHumidity and an additional row for the
	ambient temperature, on a project with one condition of each type. */
class KorCCSelectorWidgetTest : public ClimateEditorFixture {
protected:
	// The order of the add calls fixes the grid rows the helpers use: 0 for Temperature, 1 for
	// RelativeHumidity, 2 for the ambient temperature.
	void SetUp() override {
		climateConditions() = { climateCondition("Outdoor T", ClimateCond::CT_Temperature),
			climateCondition("Outdoor RH", ClimateCond::CT_RelativeHumidity) };
		climateConditions()[0].m_para[ClimateCond::CP_ConstantValue] = ZEK::Parameter("ConstantValue", 5, "C");
		m_selector.addClimateCondition(ClimateCond::CT_Temperature);
		// The second argument replaces the default label. Messages name the row by this text
		// without its colon, as 'Humidity'.
		m_selector.addClimateCondition(ClimateCond::CT_RelativeHumidity, "Humidity:");
		m_selector.addAdditionalClimateCondition(FieldCond::AC_AmbientTemperature);
	}
	// The default locale belongs to the whole process; without the reset a test that ends in
	// German would change how the next one reads numbers.
	void TearDown() override {
		QLocale::setDefault(QLocale::c());
	}

	// Row and column must name a filled cell, since itemAtPosition() returns null for an empty
	// one, and the casts below rely on the column: label 0, combo box 1, button 2.
	QWidget * cell(int row, int column) {
		return static_cast<QGridLayout *>(m_selector.layout())->itemAtPosition(row, column)->widget();
	}
	QComboBox * combo(int row) { return static_cast<QComboBox *>(cell(row, 1)); }
	QPushButton * button(int row) { return static_cast<QPushButton *>(cell(row, 2)); }

	/*! Shows text typed into the Temperature row and reads it back. */
	std::string typedTemperature(const QString & text) {
		// Starts from an empty reference so that the text counts as typed and not as a stored
		// reference left as shown.
		m_selector.setClimateCondition(ClimateCond::CT_Temperature, "");
		combo(0)->setEditText(text);
		// A marker that would show up in the result if the call wrote nothing.
		std::string reference = "unchanged";
		m_selector.climateCondition(ClimateCond::CT_Temperature, reference);
		return reference;
	}

	KorCCSelectorWidget	m_selector;
};

} // namespace


TEST_F(KorCCSelectorWidgetTest, RowsListPlaceholderConditionsOfTheTypeAndLocation) {
	EXPECT_EQ(static_cast<QLabel *>(cell(0, 0))->text(), "Temperature");
	EXPECT_EQ(static_cast<QLabel *>(cell(0, 0))->toolTip(), "Temperature [Temperature]");
	EXPECT_EQ(static_cast<QLabel *>(cell(1, 0))->text(), "Humidity:");
	EXPECT_TRUE(combo(0)->isEditable());

	m_selector.setClimateCondition(ClimateCond::CT_Temperature, "");
	QStringList items;
	for (int i = 0; i < combo(0)->count(); ++i)
		items << combo(0)->itemText(i);
	// "Outdoor RH" is missing because a row lists conditions of its own type only. The placeholder
	// comes first and the location entry follows the conditions.
	EXPECT_EQ(items, (QStringList{ "<select or create new...>", "Outdoor T", "[Current location]::Temperature" }));
	EXPECT_EQ(combo(0)->currentIndex(), 0);
	EXPECT_EQ(button(0)->text(), "Create new...");
	EXPECT_TRUE(button(0)->isEnabled());
	// A non-empty start value proves that the placeholder is actively written as an empty
	// reference.
	std::string reference = "old";
	m_selector.climateCondition(ClimateCond::CT_Temperature, reference);
	EXPECT_EQ(reference, "");
	// Reading reports nothing; a missing condition is a matter for the check alone.
	EXPECT_EQ(m_criticals.size(), 0u);
	EXPECT_FALSE(m_selector.checkClimateCondition(ClimateCond::CT_Temperature));
	EXPECT_EQ(criticalTexts(), std::vector<QString>{
		"For 'Temperature': A climate condition is required. Please select a climate condition or enter a constant value." });
	EXPECT_EQ(m_criticals[0].first, "Invalid climate condition");
}


TEST_F(KorCCSelectorWidgetTest, LocationReferenceIsShownAndWrittenBackUnchanged) {
	m_selector.setClimateCondition(ClimateCond::CT_Temperature, "[current location]::Temperature");
	EXPECT_EQ(combo(0)->currentText(), "[Current location]::Temperature");
	// The location entry is no condition of the project, so there is nothing for the button to
	// edit or create.
	EXPECT_FALSE(button(0)->isEnabled());
	std::string reference;
	m_selector.climateCondition(ClimateCond::CT_Temperature, reference);
	EXPECT_EQ(reference, "[current location]::Temperature");
	EXPECT_TRUE(m_selector.checkClimateCondition(ClimateCond::CT_Temperature));
	// Enabling the row must not blindly enable its button as well; that still depends on what the
	// row shows.
	m_selector.setClimateConditionEnabled(ClimateCond::CT_Temperature, true);
	EXPECT_FALSE(button(0)->isEnabled());

	// typed over, the text counts
	combo(0)->setEditText("Outdoor T");
	EXPECT_TRUE(button(0)->isEnabled());
	EXPECT_EQ(button(0)->text(), "Edit...");
	m_selector.climateCondition(ClimateCond::CT_Temperature, reference);
	EXPECT_EQ(reference, "Outdoor T");
}


TEST_F(KorCCSelectorWidgetTest, ConstantsAreCheckedAgainstTheUnitOfTheType) {
	const QString format = "For 'Temperature': There is no such climate condition defined, or the parameter string "
		"has an invalid format (expected '<value> <unit>'). Possibly the entered unit is invalid/unknown.";
	// An empty message means the text is accepted. The stored column holds for refused texts too,
	// because reading hands back what was typed without judging it.
	const struct {
		const char *	text;
		const char *	stored;
		QString			message;
	} cases[] = {
		{ "20 C", "20 C", QString() },
		{ " 20.50 K ", "20.5 K", QString() },
		{ "20 Pa", "20 Pa", "For 'Temperature': The unit 'Pa' entered for this constant climate condition parameter "
			"cannot be converted to the requested parameter unit 'K'." },
		{ "foo", "foo", format },
		// blanks between number and unit as the project reader takes them
		{ "20  C", "20 C", QString() },
		{ "  7.25 \t  C", "7.25 C", QString() },
		// no number: not a constant
		{ "nan C", "nan C", format },
		{ "-inf C", "-inf C", format },
		{ "Outdoor RH", "Outdoor RH", "For 'Temperature': The selected climate condition definition does not have the "
			"correct condition type." },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.text);
		m_criticals.clear();
		// The number is normalised on the way: " 20.50 K " loses its outer blanks and the trailing
		// zero and becomes "20.5 K".
		EXPECT_EQ(typedTemperature(c.text), c.stored);
		EXPECT_EQ(m_selector.checkClimateCondition(ClimateCond::CT_Temperature), c.message.isEmpty());
		EXPECT_EQ(criticalTexts(), c.message.isEmpty() ? std::vector<QString>() : std::vector<QString>{ c.message });
	}
	// a stored wrong-type name is shown as typed text; the button edits that condition
	m_selector.setClimateCondition(ClimateCond::CT_Temperature, "Outdoor RH");
	// The name is not among the items of a Temperature row, so it can appear only as edit text;
	// the button still finds the condition by name.
	EXPECT_EQ(combo(0)->currentText(), "Outdoor RH");
	EXPECT_EQ(button(0)->text(), "Edit...");

	QLocale::setDefault(QLocale(QLocale::German));
	// The comma is read by the German format, but the reference is written with a point.
	EXPECT_EQ(typedTemperature("20,5 C"), "20.5 C");
	// All nine decimals must survive the change of format, so the number may not be cut to a
	// default precision.
	EXPECT_EQ(typedTemperature("-5,123456789 C"), "-5.123456789 C");
}


TEST_F(KorCCSelectorWidgetTest, ConstantsOutsideTheSolversRangeAreRefusedNamingTheRow) {
	// one row per quantity; the limits are those the solver applies to a constant reference
	KorCCSelectorWidget selector;
	// Added in type order, so that grid row t belongs to type t in the lookup below.
	for (int t = 0; t < ClimateCond::NUM_CT; ++t)
		selector.addClimateCondition(t);
	// Counts the types that have a range. Without the check after the loop, the test would pass
	// even if every type were skipped.
	int ruled = 0;
	for (int t = 0; t < ClimateCond::NUM_CT; ++t) {
		ClimateCond cc;
		cc.m_type = static_cast<ClimateCond::condition_t>(t);
		// NUM_Quantity says that the type has no physical range, so there are no limits to test.
		const KORVINA::PhysicalRange::Quantity q = cc.physicalRangeQuantity();
		if (q == KORVINA::PhysicalRange::NUM_Quantity)
			continue;
		++ruled;
		const double low = KORVINA::PhysicalRange::minimum(q);
		const double high = KORVINA::PhysicalRange::maximum(q);
		// The limits are in the base unit of the quantity, so the unit of the type is first
		// reduced to its base before its name is put behind the number.
		const std::string unit = ZEK::Unit(ZEK::Unit(KORVINA::KeywordList::Unit("ClimateCond::condition_t", t)).baseId()).name();
		const QString description = KeywordListQt::description("ClimateCond::condition_t", t);
		// Both limits belong to the range. The refused values lie a hundredth of its width
		// outside: a range from 0 to 10000 would be tried with -100 and 10100. The last value is
		// finite but far beyond.
		const struct { double value; bool taken; } cases[] = {
			{ low, true }, { high, true },
			{ low - (high - low) / 100, false }, { high + (high - low) / 100, false }, { 1e308, false }
		};
		for (const auto & c : cases) {
			// The round-trip text reads back as exactly the same double; a rounded limit could
			// fall just outside the range and be refused.
			const std::string text = ZEK::roundTripText(c.value) + " " + unit;
			SCOPED_TRACE(KORVINA::KeywordList::Keyword("ClimateCond::condition_t", t) + std::string(": ") + text);
			// Clears the value of the previous case, so that the new text is typed into an empty
			// row.
			selector.setClimateCondition(t, "");
			static_cast<QComboBox *>(static_cast<QGridLayout *>(selector.layout())->itemAtPosition(t, 1)->widget())
				->setEditText(QString::fromStdString(text));
			m_criticals.clear();
			EXPECT_EQ(selector.checkClimateCondition(t), c.taken);
			if (c.taken) {
				EXPECT_EQ(criticalTexts(), std::vector<QString>());
				continue;
			}
			ASSERT_EQ(m_criticals.size(), 1u);
			const QString message = m_criticals[0].second;
			EXPECT_TRUE(message.contains(description)) << message.toStdString();
			// The row must give the same reason as the condition class does for this value, which
			// keeps editor and model in step.
			EXPECT_TRUE(message.contains(QString::fromStdString(cc.physicalRangeProblem(c.value)))) << message.toStdString();
		}
	}
	EXPECT_GE(ruled, 10);

	// in the unit the user types, and in the additional row of the ambient temperature
	for (const char * text : { "-300 C", "250 C", "1e308 K", "-1 K" }) {
		// The range is applied after conversion: -300 C is below absolute zero and 250 C is above
		// the upper limit, although both would be unremarkable as bare numbers.
		SCOPED_TRACE(text);
		m_criticals.clear();
		typedTemperature(text);
		EXPECT_FALSE(m_selector.checkClimateCondition(ClimateCond::CT_Temperature));
		m_selector.setAdditionalClimateCondition(FieldCond::AC_AmbientTemperature, "");
		combo(2)->setEditText(text);
		EXPECT_FALSE(m_selector.checkAdditionalClimateCondition(FieldCond::AC_AmbientTemperature));
		// The list was cleared once for both rows, so each of the two checks has added one
		// message.
		EXPECT_EQ(m_criticals.size(), 2u);
	}
	// a stored constant the solver refuses is refused as well when left as shown
	m_selector.setClimateCondition(ClimateCond::CT_Temperature, "250 C");
	EXPECT_FALSE(m_selector.checkClimateCondition(ClimateCond::CT_Temperature));

	// a number too close to zero for a double is out of range, typed or stored, in either number format
	for (const QLocale & locale : { QLocale::c(), QLocale(QLocale::German) }) {
		// 1e-400 is below the smallest double, so a plain conversion gives 0, and 0 K would pass
		// as the lower limit. The refusal shows that the underflow itself is noticed.
		QLocale::setDefault(locale);
		for (const bool stored : { false, true }) {
			SCOPED_TRACE(locale.name().toStdString() + (stored ? " stored" : " typed"));
			// The stored case leaves the reference as shown; the typed case starts empty and
			// enters the same text afterwards.
			m_selector.setClimateCondition(ClimateCond::CT_Temperature, stored ? "1e-400 K" : "");
			if (!stored)
				combo(0)->setEditText("1e-400 K");
			m_criticals.clear();
			EXPECT_FALSE(m_selector.checkClimateCondition(ClimateCond::CT_Temperature));
			ASSERT_EQ(m_criticals.size(), 1u);
			// The message quotes the number as it was written; a converted value would read 0 and
			// hide the cause.
			EXPECT_TRUE(m_criticals[0].second.startsWith("The constant value '1e-400 K' for 'Temperature' is out of range: "))
				<< m_criticals[0].second.toStdString();
		}
	}
}


TEST_F(KorCCSelectorWidgetTest, StoredReferenceLeftAsShownIsWrittenBackAsRead) {
	// Contains forms that normalising would change, such as the trailing zero in "20.50 C", the
	// minus in "-0 C" and the two blanks in "20  C", and a name that no condition has.
	const char * const stored[] = { "-5.123456789 C", "21.123456789012345 K", "0.1 C", "1e-300 K", "20.50 C",
		"-0 C", "20  C", "Outdoor T", "Outdoor RH", "[current location]::Temperature", "gone name" };
	for (const char * reference : stored) {
		for (const QLocale & locale : { QLocale::c(), QLocale(QLocale::German) }) {
			SCOPED_TRACE(std::string(reference) + " " + locale.name().toStdString());
			QLocale::setDefault(locale);
			// Shown and read back without an edit, the reference may not pass through a number or
			// the locale on its way; opening and accepting a page would otherwise alter the
			// project.
			m_selector.setClimateCondition(ClimateCond::CT_Temperature, reference);
			std::string read = "unchanged";
			m_selector.climateCondition(ClimateCond::CT_Temperature, read);
			EXPECT_EQ(read, reference);
		}
	}
	QLocale::setDefault(QLocale::c());

	// typed digits are kept, whatever was shown before
	const struct { const char * text; const char * written; } typed[] = {
		{ "-5.123456789 C", "-5.123456789 C" },
		{ "21.12345678901234 K", "21.12345678901234 K" },
		{ "0.1 C", "0.1 C" },
		{ "1e-300\tK", "1e-300 K" },
		// a number of few digits the shortest round-trip text would write with more
		{ "1e-320 C", "1e-320 C" },
		{ "4.9e-324 K", "4.9e-324 K" },
		{ "20.50 C", "20.5 C" },
		// digits without an exponent are not given one
		{ "1000000 K", "1000000 K" },
		{ "-2500000 C", "-2500000 C" },
		{ "0.000001 K", "0.000001 K" },
		{ "1.0e6 K", "1e+06 K" },
	};
	// Typed numbers keep their digits and their style: trailing zeros go, as in "20.5 C", and an
	// exponent appears only where one was typed, so 1000000 stays as it is while 1.0e6 becomes
	// 1e+06.
	for (const auto & c : typed) {
		SCOPED_TRACE(c.text);
		// Begins with the name of a condition, so none of the texts can be mistaken for the stored
		// reference.
		m_selector.setClimateCondition(ClimateCond::CT_Temperature, "Outdoor T");
		combo(0)->setEditText(c.text);
		std::string read;
		m_selector.climateCondition(ClimateCond::CT_Temperature, read);
		EXPECT_EQ(read, c.written);
	}
	// typed back to the shown text: the stored reference again
	m_selector.setClimateCondition(ClimateCond::CT_Temperature, "-5.123456789 C");
	combo(0)->setEditText("7 C");
	combo(0)->setEditText("-5.123456789 C");
	std::string read;
	m_selector.climateCondition(ClimateCond::CT_Temperature, read);
	EXPECT_EQ(read, "-5.123456789 C");
}


TEST_F(KorCCSelectorWidgetTest, StoredReferenceIsJudgedAsTheSolverReadsIt) {
	// the solver reads a constant with a decimal point whatever the desktop's number format and
	// takes what follows the unit as no part of it; the placeholder text is no name it knows
	const struct { const char * stored; bool taken; } cases[] = {
		{ "0,5 %", false }, { "50,5 %", false }, { "0.5 %", true }, { "1.500 %", true }, { "50 % of it", true },
		{ "  50   %", true }, { "Outdoor RH", true }, { "<select or create new...>", false }, { "0.5", false },
		{ "1e-400 %", false }, { "Outdoor T", false }
	};
	// A stored reference must get the same verdict in both formats: "0,5 %" is refused even where
	// the desktop writes a comma.
	for (const QLocale & locale : { QLocale::c(), QLocale(QLocale::German) }) {
		QLocale::setDefault(locale);
		for (const auto & c : cases) {
			SCOPED_TRACE(std::string(c.stored) + " " + locale.name().toStdString());
			// An optional row differs in accepting an empty reference. Stored text that cannot be
			// used is refused there just as in a needed row.
			for (const bool optional : { false, true }) {
				m_selector.setClimateCondition(ClimateCond::CT_RelativeHumidity, c.stored);
				m_criticals.clear();
				EXPECT_EQ(optional ? m_selector.checkOptionalClimateCondition(ClimateCond::CT_RelativeHumidity)
					: m_selector.checkClimateCondition(ClimateCond::CT_RelativeHumidity), c.taken);
				if (c.taken) {
					EXPECT_EQ(criticalTexts(), std::vector<QString>());
					// Leaves only the optional/needed loop; the read-back after it runs for
					// accepted and refused texts alike.
					continue;
				}
				ASSERT_EQ(m_criticals.size(), 1u);
				EXPECT_TRUE(m_criticals[0].second.contains("'Humidity'")) << m_criticals[0].second.toStdString();
			}
			std::string read;
			m_selector.climateCondition(ClimateCond::CT_RelativeHumidity, read);
			// Refused text is handed back unchanged too, so reading a row does not lose what the
			// project held.
			EXPECT_EQ(read, c.stored);
		}
	}

	// typed, a constant may follow the desktop's number format; it is written as the solver reads it
	const struct { QLocale locale; const char * typed; const char * written; } typed[] = {
		{ QLocale(QLocale::German), "0,5 %", "0.5 %" },
		{ QLocale(QLocale::German), "0.5 %", "0.5 %" },
		{ QLocale::c(), "0.5 %", "0.5 %" },
	};
	// Under the German format both the comma and the point are taken, and both give the same
	// written text.
	for (const auto & t : typed) {
		SCOPED_TRACE(std::string(t.typed) + " " + t.locale.name().toStdString());
		QLocale::setDefault(t.locale);
		m_selector.setClimateCondition(ClimateCond::CT_RelativeHumidity, "Outdoor RH");
		combo(1)->setEditText(t.typed);
		m_criticals.clear();
		EXPECT_TRUE(m_selector.checkClimateCondition(ClimateCond::CT_RelativeHumidity));
		EXPECT_EQ(criticalTexts(), std::vector<QString>());
		std::string read;
		m_selector.climateCondition(ClimateCond::CT_RelativeHumidity, read);
		EXPECT_EQ(read, t.written);
		// Parses the written text in the way the project reader does, so a reference that merely
		// looks right does not pass.
		ZEK::Parameter solverReading;
		EXPECT_TRUE(solverReading.set("ConstantValue", read)) << read;
	}
	// a decimal comma typed where the desktop writes a point is refused, naming the row
	QLocale::setDefault(QLocale::c());
	m_selector.setClimateCondition(ClimateCond::CT_RelativeHumidity, "Outdoor RH");
	// In the C format the comma is no decimal sign, so the text is no number and is judged as an
	// unknown name or format.
	combo(1)->setEditText("0,5 %");
	m_criticals.clear();
	EXPECT_FALSE(m_selector.checkClimateCondition(ClimateCond::CT_RelativeHumidity));
	ASSERT_EQ(m_criticals.size(), 1u);
	EXPECT_TRUE(m_criticals[0].second.contains("'Humidity'")) << m_criticals[0].second.toStdString();
	// the placeholder chosen by the user empties an optional row
	combo(1)->setCurrentIndex(0);
	// With the placeholder chosen the row is empty, which the optional check accepts although the
	// needed check refuses it.
	EXPECT_TRUE(m_selector.checkOptionalClimateCondition(ClimateCond::CT_RelativeHumidity));
	std::string read = "old";
	m_selector.climateCondition(ClimateCond::CT_RelativeHumidity, read);
	EXPECT_EQ(read, "");
}


TEST_F(KorCCSelectorWidgetTest, RefusedTextNamesTheRow) {
	// typed or stored, an unknown name, a unit of another quantity and a condition of another type
	for (const char * text : { "zz", "5 xyz", "20 C", "Outdoor T" }) {
		// The four texts fail for different reasons: no such name, an unknown unit, a temperature
		// unit that does not convert to a humidity, and a condition of another type.
		for (const bool stored : { false, true }) {
			SCOPED_TRACE(std::string(text) + (stored ? " stored" : " typed"));
			// The typed case starts from a valid reference, so a refusal can come only from the
			// text entered over it.
			m_selector.setClimateCondition(ClimateCond::CT_RelativeHumidity, stored ? text : "Outdoor RH");
			if (!stored)
				combo(1)->setEditText(text);
			m_criticals.clear();
			// Uses the optional check to show that being optional excuses an empty row but no
			// wrong text.
			EXPECT_FALSE(m_selector.checkOptionalClimateCondition(ClimateCond::CT_RelativeHumidity));
			ASSERT_EQ(m_criticals.size(), 1u);
			EXPECT_TRUE(m_criticals[0].second.startsWith("For 'Humidity': ")) << m_criticals[0].second.toStdString();
		}
	}
}


TEST_F(KorCCSelectorWidgetTest, DisabledRowIsNeitherCheckedNorRead) {
	m_selector.setClimateCondition(ClimateCond::CT_Temperature, "");
	// This text would be refused in an enabled row, so the passing check below is owed to the
	// disabling alone.
	combo(0)->setEditText("foo");
	m_selector.setClimateConditionEnabled(ClimateCond::CT_Temperature, false);
	EXPECT_FALSE(cell(0, 0)->isEnabled());
	EXPECT_FALSE(button(0)->isEnabled());
	EXPECT_TRUE(m_selector.checkClimateCondition(ClimateCond::CT_Temperature));
	std::string reference = "kept";
	m_selector.climateCondition(ClimateCond::CT_Temperature, reference);
	// The reference keeps the caller's value and is not emptied, so a page can read a disabled row
	// without erasing what its record holds.
	EXPECT_EQ(reference, "kept");
	EXPECT_TRUE(m_criticals.empty());

	m_selector.setClimateConditionVisible(ClimateCond::CT_RelativeHumidity, false);
	// isHidden() tells the row's own state; isVisible() would also be false just because the
	// selector is not on screen.
	EXPECT_TRUE(combo(1)->isHidden());
	// Hiding disables the row as well, and that takes it out of the check even though it names no
	// condition.
	EXPECT_FALSE(combo(1)->isEnabled());
	EXPECT_TRUE(m_selector.checkClimateCondition(ClimateCond::CT_RelativeHumidity));
}


TEST_F(KorCCSelectorWidgetTest, AdditionalRowKeepsTypedTextAndChecksTheMappedType) {
	m_selector.setAdditionalClimateCondition(FieldCond::AC_AmbientTemperature, "Outdoor T");
	EXPECT_EQ(combo(2)->currentText(), "Outdoor T");
	EXPECT_TRUE(m_selector.checkAdditionalClimateCondition(FieldCond::AC_AmbientTemperature));
	// An additional row keeps the number as typed: "20.50 C" retains its zero, where the
	// Temperature row writes "20.5 C". Only the outer blanks go.
	combo(2)->setEditText(" 20.50 C ");
	std::string reference;
	m_selector.additionalClimateCondition(FieldCond::AC_AmbientTemperature, reference);
	EXPECT_EQ(reference, "20.50 C");
	EXPECT_TRUE(m_selector.checkAdditionalClimateCondition(FieldCond::AC_AmbientTemperature));
	// The ambient temperature is mapped to the temperature type, so a humidity condition is
	// refused although its name exists.
	combo(2)->setEditText("Outdoor RH");
	EXPECT_FALSE(m_selector.checkAdditionalClimateCondition(FieldCond::AC_AmbientTemperature));
	// The expected text is built from the label, as this row was added without a label of its own.
	EXPECT_EQ(criticalTexts(), std::vector<QString>{ "For '" + static_cast<QLabel *>(cell(2, 0))->text()
		+ "': The selected climate condition definition does not have the correct condition type." });

	// a constant typed with the desktop's decimal comma is written as the solver reads it
	QLocale::setDefault(QLocale(QLocale::German));
	combo(2)->setEditText(" 20,50  C ");
	m_criticals.clear();
	EXPECT_TRUE(m_selector.checkAdditionalClimateCondition(FieldCond::AC_AmbientTemperature));
	m_selector.additionalClimateCondition(FieldCond::AC_AmbientTemperature, reference);
	// Only the decimal sign changes; the zero and both blanks before the unit stay, unlike in a
	// normal row.
	EXPECT_EQ(reference, "20.50  C");
	EXPECT_EQ(criticalTexts(), std::vector<QString>());
}


TEST_F(KorCCSelectorWidgetTest, CreateNewAddsAConditionOfTheRowTypeBeforeTheSignal) {
	std::vector<std::pair<int, QString>> edited;
	// The order matters to a listener that refills its rows from the project: it can look up the
	// new name as soon as it is told.
	QObject::connect(&m_selector, &KorCCSelectorWidget::climateConditionEdited, [&](int type, const QString & name) {
		edited.emplace_back(type, name);
		// the project holds the condition when the signal arrives
		EXPECT_EQ(climateConditions().back().m_name, name.toStdString());
	});
	m_selector.setClimateCondition(ClimateCond::CT_RelativeHumidity, "");
	// Set before the click, because the click runs the dialog and returns only once it has been
	// answered.
	answerDialog([&](QDialog & d) {
		EXPECT_EQ(child<QLineEdit>(d, "lineEditName")->text(), "New climate condition");
		// The type list follows the type numbers, so the index can be compared with the type of
		// the row directly.
		EXPECT_EQ(child<QComboBox>(d, "comboBoxType")->currentIndex(), ClimateCond::CT_RelativeHumidity);
		child<QLineEdit>(d, "lineEditConstant")->setText("60");
		clickOk(d);
	});
	button(1)->click();
	ASSERT_EQ(climateConditions().size(), 3u);
	EXPECT_EQ(climateConditions()[2].m_type, ClimateCond::CT_RelativeHumidity);
	// The humidity is entered in percent and held as a fraction: 60 becomes 0.6.
	EXPECT_DOUBLE_EQ(climateConditions()[2].m_para[ClimateCond::CP_ConstantValue].value, 0.6);
	EXPECT_EQ(m_app.m_undoStack.undoText(), "Created climate condition 'New climate condition'");
	EXPECT_EQ(edited, (std::vector<std::pair<int, QString>>{ { ClimateCond::CT_RelativeHumidity, "New climate condition" } }));

	// a cancelled editor changes nothing
	answerDialog([](QDialog &) {});
	button(1)->click();
	EXPECT_EQ(climateConditions().size(), 3u);
	// The signal stays away too, so listeners are not told about a condition that does not exist.
	EXPECT_EQ(edited.size(), 1u);
}


TEST_F(KorCCSelectorWidgetTest, EditChangesTheNamedConditionThroughUndo) {
	std::vector<std::pair<int, QString>> edited;
	// Additional rows have a signal of their own, whose number is an AC_ value and not a condition
	// type; the two ranges must not be mixed up by a listener.
	QObject::connect(&m_selector, &KorCCSelectorWidget::additionalClimateConditionEdited, [&](int type, const QString & name) {
		edited.emplace_back(type, name);
	});
	m_selector.setAdditionalClimateCondition(FieldCond::AC_AmbientTemperature, "Outdoor T");
	answerDialog([&](QDialog & d) {
		// The editor opens with the 5 C given to "Outdoor T" in SetUp, which shows that it works
		// on the named condition and not on a new one.
		EXPECT_EQ(child<QLineEdit>(d, "lineEditConstant")->text(), "5");
		child<QLineEdit>(d, "lineEditName")->setText("Outside T");
		clickOk(d);
	});
	button(2)->click();
	EXPECT_EQ(climateConditions()[0].m_name, "Outside T");
	// The condition is changed in place; a rename must not leave the old one behind as a second
	// entry.
	EXPECT_EQ(climateConditions().size(), 2u);
	EXPECT_EQ(m_app.m_undoStack.undoText(), "Modify climate condition");
	// The signal carries the new name, since the old one no longer leads to a condition.
	EXPECT_EQ(edited, (std::vector<std::pair<int, QString>>{ { FieldCond::AC_AmbientTemperature, "Outside T" } }));
}


TEST_F(KorCCSelectorWidgetTest, TypedUnknownNameProposesThatName) {
	// A reference to a condition that is gone is still shown, and the button then offers to create
	// it under that name, which saves retyping it.
	m_selector.setClimateCondition(ClimateCond::CT_Temperature, "Cellar");
	EXPECT_EQ(button(0)->text(), "Create new...");
	answerDialog([&](QDialog & d) {
		EXPECT_EQ(child<QLineEdit>(d, "lineEditName")->text(), "Cellar");
		child<QLineEdit>(d, "lineEditConstant")->setText("12");
		clickOk(d);
	});
	button(0)->click();
	ASSERT_EQ(climateConditions().size(), 3u);
	EXPECT_EQ(climateConditions()[2].m_name, "Cellar");
	// The type comes from the row, as the name alone says nothing about it.
	EXPECT_EQ(climateConditions()[2].m_type, ClimateCond::CT_Temperature);
}


TEST_F(KorCCSelectorWidgetTest, InterfaceEntriesAreOfferedAndChecked) {
	KORVINA::Interface indoor;
	indoor.m_name = "Room";
	// The type of the interface and its indoor climate decide which climate entries it offers;
	// this one provides an indoor temperature under the reference used below.
	indoor.m_type = KORVINA::Interface::IT_EngineeringIndoor;
	indoor.m_climateTypeIndoor = KORVINA::Interface::CTI_IndoorDIN4108_2001Downwards;
	project().m_conditions.m_interfaces = { indoor };
	m_selector.setClimateCondition(ClimateCond::CT_Temperature, "Room:IndoorTemperatureDIN4108_2001");
	// Interface entries come last: placeholder 0, "Outdoor T" 1, the location 2, and then this
	// one.
	EXPECT_EQ(combo(0)->currentIndex(), 3);
	EXPECT_EQ(combo(0)->currentData().toInt(), -2);
	// Its value comes from the interface, so there is no climate condition for the button to open.
	EXPECT_FALSE(button(0)->isEnabled());
	EXPECT_TRUE(m_selector.checkClimateCondition(ClimateCond::CT_Temperature));
	std::string reference;
	m_selector.climateCondition(ClimateCond::CT_Temperature, reference);
	EXPECT_EQ(reference, "Room:IndoorTemperatureDIN4108_2001");

	// the interface was renamed meanwhile
	project().m_conditions.m_interfaces[0].m_name = "Hall";
	// The check looks at the project as it is now and not at the entries the combo box was filled
	// with, so a rename in between is noticed.
	EXPECT_FALSE(m_selector.checkClimateCondition(ClimateCond::CT_Temperature));
	EXPECT_EQ(criticalTexts(), std::vector<QString>{ "For 'Temperature': There is no such climate condition defined." });
}


TEST_F(KorCCSelectorWidgetTest, StoredNameWithBlanksIsJudgedExactlyAsStored) {
	// the solver looks a name up exactly as it is written; typed, the blanks around a name go
	const struct { int row; const char * stored; const char * typedWritten; } cases[] = {
		{ 1, "Outdoor RH ", "Outdoor RH" }, { 1, " Outdoor RH", "Outdoor RH" }, { 2, "Outdoor T ", "Outdoor T" },
		{ 2, " Outdoor T", "Outdoor T" },
	};
	// A name with a blank at either end is tried in a normal and in an additional row, first as
	// stored and then as typed.
	for (const auto & c : cases) {
		for (const bool optional : { false, true }) {
			// Additional rows are tested with their one check, so a second round would repeat the
			// first.
			if (c.row == 2 && optional)
				continue;
			SCOPED_TRACE(std::string("'") + c.stored + "'" + (optional ? " optional" : ""));
			const bool additional = c.row == 2;
			// The three helpers hide which family of calls the row needs, so the steps below read
			// the same for both.
			const auto fill = [&](const std::string & reference) {
				if (additional)
					m_selector.setAdditionalClimateCondition(FieldCond::AC_AmbientTemperature, reference);
				else
					m_selector.setClimateCondition(ClimateCond::CT_RelativeHumidity, reference);
			};
			const auto check = [&] {
				// Cleared inside the helper, so that the counts below refer to the latest check
				// alone.
				m_criticals.clear();
				if (additional)
					return m_selector.checkAdditionalClimateCondition(FieldCond::AC_AmbientTemperature);
				return optional ? m_selector.checkOptionalClimateCondition(ClimateCond::CT_RelativeHumidity)
					: m_selector.checkClimateCondition(ClimateCond::CT_RelativeHumidity);
			};
			const auto read = [&] {
				std::string reference = "unchanged";
				if (additional)
					m_selector.additionalClimateCondition(FieldCond::AC_AmbientTemperature, reference);
				else
					m_selector.climateCondition(ClimateCond::CT_RelativeHumidity, reference);
				return reference;
			};
			fill(c.stored);
			// "Outdoor RH " is not the name of a condition for the solver, although it looks right
			// on screen, and the user must be told.
			EXPECT_FALSE(check());
			ASSERT_EQ(m_criticals.size(), 1u);
			// Messages leave out the colon that the label shows.
			const QString rowName = static_cast<QLabel *>(cell(c.row, 0))->text().remove(':');
			EXPECT_TRUE(m_criticals[0].second.startsWith("For '" + rowName + "': ")) << m_criticals[0].second.toStdString();
			// Refusing the name does not trim it; the project keeps its text until the user types
			// another.
			EXPECT_EQ(read(), c.stored);
			// the same text typed is the name without its blanks
			fill("");
			// The row was emptied just before, so entering the text is a real edit and the stored
			// reference no longer applies.
			combo(c.row)->setEditText(c.stored);
			EXPECT_TRUE(check());
			EXPECT_EQ(criticalTexts(), std::vector<QString>());
			// Typed text is trimmed both for the check and for writing, so what was accepted is
			// also what the solver will find.
			EXPECT_EQ(read(), c.typedWritten);
		}
	}
}


TEST_F(KorCCSelectorWidgetTest, RetypedStoredTextIsJudgedAsTyped) {
	// a stored constant with the desktop's decimal comma is no number the solver reads; typed
	// again in that format it is the user's number, written with a decimal point
	QLocale::setDefault(QLocale(QLocale::German));
	for (const bool optional : { false, true }) {
		SCOPED_TRACE(optional ? "optional" : "needed");
		const auto check = [&] {
			m_criticals.clear();
			return optional ? m_selector.checkOptionalClimateCondition(ClimateCond::CT_RelativeHumidity)
				: m_selector.checkClimateCondition(ClimateCond::CT_RelativeHumidity);
		};
		// First the stored reading: the solver knows only the decimal point, so the comma is
		// refused even though the desktop uses it.
		m_selector.setClimateCondition(ClimateCond::CT_RelativeHumidity, "0,5 %");
		EXPECT_FALSE(check());
		// Setting a line edit to the text it already has is no change, so the field is emptied in
		// between to make the same text arrive as typed.
		combo(1)->setEditText("");
		combo(1)->setEditText("0,5 %");
		EXPECT_TRUE(check());
		EXPECT_EQ(criticalTexts(), std::vector<QString>());
		std::string read;
		m_selector.climateCondition(ClimateCond::CT_RelativeHumidity, read);
		EXPECT_EQ(read, "0.5 %");
		// shown again from the record, the row is judged as stored once more
		m_selector.setClimateCondition(ClimateCond::CT_RelativeHumidity, "0,5 %");
		// A typed state must not outlast the next call that fills the row, or a reference
		// unreadable to the solver would be accepted.
		EXPECT_FALSE(check());
	}
}


TEST_F(KorCCSelectorWidgetTest, AdditionalConstantIsWrittenWithAPlainBlankBeforeItsUnit) {
	// no-break spaces the desktop puts between digits and unit are no blank the solver reads
	const struct { QLocale locale; QString typed; const char * written; } cases[] = {
		{ QLocale::c(), QString::fromUtf8("0.5\u00a0C"), "0.5 C" },
		{ QLocale::c(), QString::fromUtf8("0.5\u202fC"), "0.5 C" },
		{ QLocale(QLocale::German), QString::fromUtf8("0,5\u00a0C"), "0.5 C" },
		{ QLocale(QLocale::French), QString::fromUtf8("0,5\u202fC"), "0.5 C" },
		{ QLocale(QLocale::French), QString::fromUtf8("0,5 \u00a0C"), "0.5  C" },
	};
	// Each no-break space becomes one plain blank and they are not merged: a blank followed by
	// U+00A0 gives two blanks in the last case.
	for (const auto & c : cases) {
		SCOPED_TRACE(c.typed.toStdString() + " " + c.locale.name().toStdString());
		QLocale::setDefault(c.locale);
		// Starts from a named condition, so that the text entered next differs from what was
		// shown.
		m_selector.setAdditionalClimateCondition(FieldCond::AC_AmbientTemperature, "Outdoor T");
		combo(2)->setEditText(c.typed);
		m_criticals.clear();
		EXPECT_TRUE(m_selector.checkAdditionalClimateCondition(FieldCond::AC_AmbientTemperature));
		EXPECT_EQ(criticalTexts(), std::vector<QString>());
		std::string reference;
		m_selector.additionalClimateCondition(FieldCond::AC_AmbientTemperature, reference);
		EXPECT_EQ(reference, c.written);
		ZEK::Parameter solverReading;
		// Reads the result the way the solver does; a no-break space left in it would look the
		// same on screen.
		EXPECT_TRUE(solverReading.set("ConstantValue", reference)) << reference;
	}
}
