/*
 * Takes pictures of three wizard pages, filled with sample input, into the screenshot directory.
 * All the pages live in one wizard and are grabbed by the ids that addPage() returned, the
 * calculation page twice: once with its defaults and once with a start date it cannot read.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "EditorTestPaths.h"
#include "KorNewProjectWPAssessments.h"
#include "KorNewProjectWPCalculationType.h"
#include "KorNewProjectWPInfo.h"
#include "WizardTestFixtures.h"

namespace {

class KorNewProjectWPCalculationTypeScreenshots : public ::testing::Test {
protected:
	void SetUp() override {
		// A skip in SetUp() also keeps the test body from running, so no picture is taken on
		// another platform.
		if (!WizardTest::screenshotPlatform())
			GTEST_SKIP() << "screenshots are taken under xvfb-run";
	}
};

} // namespace


TEST_F(KorNewProjectWPCalculationTypeScreenshots, DescriptionCalculationTypeAndAssessments) {
	QWizard wizard;
	auto * info = new KorNewProjectWPInfo(&wizard);
	auto * calculation = new KorNewProjectWPCalculationType(&wizard);
	auto * assessments = new KorNewProjectWPAssessments(&wizard);
	const int infoId = wizard.addPage(info);
	const int calculationId = wizard.addPage(calculation);
	const int assessmentsId = wizard.addPage(assessments);
	info->setDescription("<p>Brick wall of the <b>east</b> facade, renovated in 2019.</p>");

	EXPECT_TRUE(WizardTest::grabWizardPage(wizard, infoId, KORVINA_SCREENSHOT_DIR, "KorNewProjectWPInfo.png"));
	EXPECT_TRUE(WizardTest::grabWizardPage(wizard, calculationId, KORVINA_SCREENSHOT_DIR, "KorNewProjectWPCalculationType.png"));
	QLineEdit * start = calculation->findChild<QLineEdit *>("lineEditStartDate");
	// The time is missing, which makes the date unreadable.
	start->setText("15.03.2021");
	EXPECT_TRUE(WizardTest::grabWizardPage(wizard, calculationId, KORVINA_SCREENSHOT_DIR, "KorNewProjectWPCalculationType_invalidStart.png"));
	// The date is made readable again before the page behind this one is shown.
	start->setText("15.03.2021 12:00:00");
	EXPECT_TRUE(WizardTest::grabWizardPage(wizard, assessmentsId, KORVINA_SCREENSHOT_DIR, "KorNewProjectWPAssessments.png"));
}
