/*
 * Checks the base report before it has data, after its data are replaced, and in the setup of its
 * text document. The projects come from the shared builders and are handed over by address, so the
 * tests compare pointers to see which project the report holds.
 */
#include <gtest/gtest.h>

#include <QTextDocument>
#include <QTextOption>

#include <Panelo/ReportData.h>

#include "ConstructionReportFixture.h"

using namespace ConstructionReportTest;

TEST(KorReportBaseTest, WithoutReportDataThereIsNoProjectAndNoFrame) {
	KorReportSettings settings;
	const KorReportBase report(&settings, settings.m_reportFont.pointSize());
	EXPECT_EQ(nullptr, report.project());
	EXPECT_EQ(nullptr, report.projectHelper().m_project);
	EXPECT_EQ(KorReportProjectHelper::ConstructionOther, report.projectHelper().m_constructionType);
	EXPECT_TRUE(report.projectHelper().m_layers1D.empty());
	EXPECT_TRUE(report.frames().empty());
	EXPECT_EQ(&settings, report.reportSettings());
}


TEST(KorReportBaseTest, SecondReportDataReplacesProjectAndDescription) {
	KorReportSettings settings;
	KorReportBase report(&settings, settings.m_reportFont.pointSize());
	const KORVINA::Project wall = twoLayerWall();
	// A grid of 2 by 3 elements with one material over all six, so it counts as 2D and, unlike the
	// wall, has no 1D layers.
	KORVINA::Project plane = gridProject({ 0.1, 0.1 }, { 0.2, 0.2, 0.2 });
	plane.m_assignments.m_assignments.push_back(
		assignment(KORVINA::Assignment::AT_Material, "Stone", 0, 1, 0, 2));

	const Panelo::ReportData1<const KORVINA::Project> wallData(&wall);
	report.setReportData(&wallData);
	ASSERT_EQ(&wall, report.project());
	// Proves that the wall was really described; otherwise the empty layer list expected later
	// would say nothing about the replacement.
	ASSERT_EQ(2u, report.projectHelper().m_layers1D.size());

	const Panelo::ReportData1<const KORVINA::Project> planeData(&plane);
	report.setReportData(&planeData);
	EXPECT_EQ(&plane, report.project());
	EXPECT_EQ(&plane, report.projectHelper().m_project);
	EXPECT_EQ(KorReportProjectHelper::Construction2D, report.projectHelper().m_constructionType);
	// nothing of the wall is left in the description
	EXPECT_TRUE(report.projectHelper().m_layers1D.empty());
	EXPECT_TRUE(report.projectHelper().m_leftInterface.empty());
	EXPECT_EQ(0u, report.projectHelper().m_usedMaterials.count("Plaster"));
	// the base creates no frames
	EXPECT_TRUE(report.frames().empty());
}


TEST(KorReportBaseTest, TextDocumentWrapsAtWordsAndKeepsAlignment) {
	KorReportSettings settings;
	const KorReportBase report(&settings, settings.m_reportFont.pointSize());
	const QTextOption option = report.m_textDocument->defaultTextOption();
	EXPECT_EQ(QTextOption::WrapAtWordBoundaryOrAnywhere, option.wrapMode());
	// The expected alignment comes from an untouched document, which shows that setting the wrap
	// mode left the rest of the option alone.
	EXPECT_EQ(QTextDocument().defaultTextOption().alignment(), option.alignment());
}
