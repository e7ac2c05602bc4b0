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
		m_wizard.addPage(new QWizardPage(&m_wizard));
		m_wizard.restart();
	}

	QLineEdit * edit(const char * name) const { return m_page->findChild<QLineEdit *>(name); }
	QLineEdit * startDate() const { return edit("lineEditStartDate"); }
	QLineEdit * endDate() const { return edit("lineEditEndDate"); }
	QLineEdit * duration() const { return edit("lineEditDuration"); }

	/*! Types the text into the edit and presses Return, as a user finishes editing. */
	static void type(QLineEdit * lineEdit, const QString & text) {
		lineEdit->clear();
		QTest::keyClicks(lineEdit, text);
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
	EXPECT_EQ(endDate()->text(), "01.01.2025  0:00:00");
	EXPECT_FALSE(m_page->isComplete());
	EXPECT_FALSE(next->isEnabled());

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
	wizard.back();
	EXPECT_TRUE(wizard.field("thermalCalculation").toBool());
	EXPECT_EQ(first->findChild<QLineEdit *>("lineEditStartDate")->text(), "02.02.2022 02:00:00");
}


TEST_F(CalculationTypePageTest, UnreadableDurationBlocksNextAndKeepsEndDate) {
	QAbstractButton * next = m_wizard.button(QWizard::NextButton);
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
