/*
 * Checks the wizard page on which the start date, the duration and the kind of simulation are
 * entered. The tests type into the page's own edits, then look at the computed end date, the
 * colour of the edit, the Next button and the values that storeInit() writes. An accepted input
 * moves the end date and is stored as a start year, an offset within that year and a duration. A
 * refused one turns its edit red, blocks Next and leaves the end date as it was.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QWizard>

#include <KORVINA/Init.h>
#include <ZEK/Unit.h>

#include "KorNewProjectWPCalculationType.h"

namespace {

/*! The page in a wizard of its own, so that fields and the Next button work. */
class CalculationTypePageTest : public ::testing::Test {
protected:
	CalculationTypePageTest() {
		m_page = new KorNewProjectWPCalculationType(&m_wizard);
		m_wizard.addPage(m_page);
		// The empty second page makes the first one not the last, so that it has a Next button to
		// enable or disable.
		m_wizard.addPage(new QWizardPage(&m_wizard));
		// restart() makes the first page current. Without it there would be no current page whose
		// completeness the Next button could follow.
		m_wizard.restart();
	}

	QLineEdit * edit(const char * name) const { return m_page->findChild<QLineEdit *>(name); }
	QLineEdit * startDate() const { return edit("lineEditStartDate"); }
	QLineEdit * endDate() const { return edit("lineEditEndDate"); }
	QLineEdit * duration() const { return edit("lineEditDuration"); }

	/*! Types the text into the edit and presses Return, as a user finishes editing. */
	static void type(QLineEdit * lineEdit, const QString & text) {
		// Cleared first, because key clicks insert at the cursor and would otherwise mix with the
		// old text.
		lineEdit->clear();
		QTest::keyClicks(lineEdit, text);
		// Return makes the line edit emit editingFinished(), which setText() alone would not.
		QTest::keyClick(lineEdit, Qt::Key_Return);
	}

	KORVINA::Init stored() const {
		KORVINA::Init init;
		m_page->storeInit(init);
		return init;
	}

	QWizard							m_wizard;
	KorNewProjectWPCalculationType *	m_page = nullptr;
};

} // namespace


TEST_F(CalculationTypePageTest, DefaultsShowAndStoreFiveYearsFrom2020) {
	EXPECT_EQ(startDate()->text(), "01.01.2020  0:00:00");
	// A year counts 365 days and leap days are left out: 5 a are 1825 days, yet the end falls on 1
	// January although 1827 calendar days lie between. The hour is padded with a space to two
	// characters, hence the double space.
	EXPECT_EQ(endDate()->text(), "01.01.2025  0:00:00");
	EXPECT_TRUE(endDate()->isReadOnly());
	EXPECT_EQ(m_page->findChild<QComboBox *>("comboBoxUnitDuration")->currentText(), "a");
	EXPECT_TRUE(m_wizard.field("hygrothermalCalculation").toBool());
	EXPECT_FALSE(m_wizard.field("thermalCalculation").toBool());

	const KORVINA::Init init = stored();
	EXPECT_EQ(init.m_balanceEquationModule, "BEHeatMoisture");
	EXPECT_EQ(init.m_intpara[KORVINA::Init::IP_StartYear].name, "StartYear");
	EXPECT_EQ(init.m_intpara[KORVINA::Init::IP_StartYear].value, 2020);
	const ZEK::Parameter & start = init.m_interval.m_para[KORVINA::Interval::IP_START];
	EXPECT_EQ(start.name, "Start");
	EXPECT_DOUBLE_EQ(start.value, 0);
	// The interval is given by start and duration. The end stays unnamed, that is unset, and is
	// just shown on the page.
	EXPECT_TRUE(init.m_interval.m_para[KORVINA::Interval::IP_END].name.empty());
	const ZEK::Parameter & dur = init.m_interval.m_para[KORVINA::Interval::IP_DURATION];
	EXPECT_EQ(dur.name, "Duration");
	EXPECT_EQ(dur.IO_unit.name(), "a");
	EXPECT_DOUBLE_EQ(dur.get_value(ZEK::Unit("a")), 5);
}


TEST_F(CalculationTypePageTest, StartDateGivesStartYearAndOffset) {
	type(startDate(), "15.03.2021 12:00:00");
	EXPECT_EQ(endDate()->text(), "15.03.2026 12:00:00");
	const KORVINA::Init init = stored();
	EXPECT_EQ(init.m_intpara[KORVINA::Init::IP_StartYear].value, 2021);
	// 31 + 28 + 14 days and 12 hours
	EXPECT_DOUBLE_EQ(init.m_interval.m_para[KORVINA::Interval::IP_START].get_value(ZEK::Unit("s")), 6350400.0);
}


TEST_F(CalculationTypePageTest, DurationInHoursMovesEndDate) {
	QComboBox * units = m_page->findChild<QComboBox *>("comboBoxUnitDuration");
	// The unit comes before the number, because changing the unit converts the number already in
	// the edit.
	units->setCurrentIndex(units->findText("h"));
	type(duration(), "18");
	EXPECT_EQ(endDate()->text(), "01.01.2020 18:00:00");
	const ZEK::Parameter dur = stored().m_interval.m_para[KORVINA::Interval::IP_DURATION];
	EXPECT_EQ(dur.IO_unit.name(), "h");
	EXPECT_DOUBLE_EQ(dur.get_value(ZEK::Unit("s")), 18 * 3600.0);
}


TEST_F(CalculationTypePageTest, PureThermalStoresHeatModuleAndSetsField) {
	m_page->findChild<QRadioButton *>("radioButtonPureThermal")->setChecked(true);
	EXPECT_TRUE(m_wizard.field("thermalCalculation").toBool());
	EXPECT_EQ(stored().m_balanceEquationModule, "BEHeat");
}


TEST_F(CalculationTypePageTest, SeedChoosesSimulationType) {
	m_page->setFromSeed(false);
	EXPECT_TRUE(m_page->findChild<QRadioButton *>("radioButtonPureThermal")->isChecked());
	m_page->setFromSeed(true);
	EXPECT_TRUE(m_page->findChild<QRadioButton *>("radioButtonHygrothermalSimulation")->isChecked());
}


TEST_F(CalculationTypePageTest, UnreadableStartDateTurnsRedAndBlocksNext) {
	QAbstractButton * next = m_wizard.button(QWizard::NextButton);
	EXPECT_TRUE(next->isEnabled());
	type(startDate(), "15.03.2021");
	EXPECT_EQ(startDate()->palette().color(QPalette::Base), QColor("#ff7777"));
	// The end date still belongs to the last readable start, 01.01.2020, plus 5 a.
	EXPECT_EQ(endDate()->text(), "01.01.2025  0:00:00");
	EXPECT_FALSE(m_page->isComplete());
	EXPECT_FALSE(next->isEnabled());

	// A readable date undoes all of it at once: the colour, the blocked button and the old end
	// date.
	type(startDate(), "15.03.2021 08:00:00");
	EXPECT_NE(startDate()->palette().color(QPalette::Base), QColor("#ff7777"));
	EXPECT_TRUE(next->isEnabled());
	EXPECT_EQ(endDate()->text(), "15.03.2026  8:00:00");
}


TEST_F(CalculationTypePageTest, InputsSurviveGoingBack) {
	QWizard wizard;
	auto * first = new KorNewProjectWPCalculationType(&wizard);
	wizard.addPage(first);
	wizard.addPage(new QWizardPage(&wizard));
	wizard.restart();
	first->findChild<QRadioButton *>("radioButtonPureThermal")->setChecked(true);
	type(first->findChild<QLineEdit *>("lineEditStartDate"), "02.02.2022 02:00:00");
	wizard.next();
	// back() cleans up the page being left, here the empty one, and does not initialise the first
	// page again, so its inputs have to be still there.
	wizard.back();
	EXPECT_TRUE(wizard.field("thermalCalculation").toBool());
	EXPECT_EQ(first->findChild<QLineEdit *>("lineEditStartDate")->text(), "02.02.2022 02:00:00");
}


TEST_F(CalculationTypePageTest, UnreadableDurationBlocksNextAndKeepsEndDate) {
	QAbstractButton * next = m_wizard.button(QWizard::NextButton);
	// For the empty text type() just clears the edit and presses Return.
	for (const char * text : { "abc", "0", "-2", "" }) {
		SCOPED_TRACE(text);
		type(duration(), text);
		EXPECT_FALSE(m_page->isComplete());
		EXPECT_FALSE(next->isEnabled());
		EXPECT_EQ(endDate()->text(), "01.01.2025  0:00:00");
	}
	type(duration(), "2");
	EXPECT_TRUE(next->isEnabled());
	EXPECT_EQ(endDate()->text(), "01.01.2022  0:00:00");
	EXPECT_DOUBLE_EQ(stored().m_interval.m_para[KORVINA::Interval::IP_DURATION].get_value(ZEK::Unit("a")), 2);
}


// The duration is checked in the unit it is typed in: what passes is a duration the solver
// runs to its end (1 s to 1000 a); 1e308 a, infinite in seconds, was taken and stored as inf.
TEST_F(CalculationTypePageTest, DurationsTheRunCanEndInEveryUnit) {
	QComboBox * units = m_page->findChild<QComboBox *>("comboBoxUnitDuration");
	QAbstractButton * next = m_wizard.button(QWizard::NextButton);
	// The field seconds is read for accepted cases only; the refused ones carry 0.
	struct Case { const char * unit; const char * text; bool accepted; double seconds; };
	// The limits are tried from both sides: 1000 a and 365000 d are the same 3.1536e10 s and pass,
	// 1000.001 a does not. 3e10 a would pass if the bare number were compared with the limit in
	// seconds, so it shows that the unit is taken into account.
	const Case cases[] = {
		{ "a", "1000", true, 1000 * 31536000.0 },
		{ "a", "1000.001", false, 0 },
		{ "a", "1e308", false, 0 },
		{ "a", "3e10", false, 0 },
		{ "d", "1e308", false, 0 },
		{ "d", "365000", true, 365000 * 86400.0 },
		{ "s", "1e20", false, 0 },
		{ "s", "1", true, 1 },
		{ "s", "1e-9", false, 0 },
		{ "s", "5e-324", false, 0 },
		{ "h", "0.5", true, 1800 },
		{ "a", "inf", false, 0 },
		{ "a", "nan", false, 0 },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(std::string(c.unit) + " " + c.text);
		units->setCurrentIndex(units->findText(c.unit));
		type(duration(), c.text);
		EXPECT_EQ(m_page->isComplete(), c.accepted);
		EXPECT_EQ(next->isEnabled(), c.accepted);
		// Comparing the two truth values checks both directions: red when refused, not red when
		// accepted.
		EXPECT_EQ(duration()->palette().color(QPalette::Base) == QColor("#ff7777"), !c.accepted);
		if (!c.accepted) {
			EXPECT_EQ(duration()->toolTip(), QString("A duration from 1 s to 1000 a is required."));
			continue;
		}
		const ZEK::Parameter dur = stored().m_interval.m_para[KORVINA::Interval::IP_DURATION];
		EXPECT_EQ(dur.IO_unit.name(), c.unit);
		// The parameter's value is in seconds whatever unit was typed; IO_unit keeps the typed
		// one. So 0.5 h gives the value 1800 with the unit h.
		EXPECT_DOUBLE_EQ(dur.value, c.seconds);
	}

	// a duration converted into another unit keeps its verdict: 1000 a are 365000 d
	units->setCurrentIndex(units->findText("a"));
	type(duration(), "1000");
	// Nothing is typed here: the unit change alone rewrites the text and must leave the page
	// complete.
	units->setCurrentIndex(units->findText("d"));
	EXPECT_EQ(duration()->text(), QString("365000"));
	EXPECT_TRUE(m_page->isComplete());
	type(duration(), "400000");
	EXPECT_FALSE(m_page->isComplete());
}
