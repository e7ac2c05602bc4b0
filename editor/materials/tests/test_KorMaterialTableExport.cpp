/*
 * Checks the text table of a project's materials, first as a string from tableText() and then as
 * the clipboard content after the two export actions. The fixture writes material files and loads
 * a project that refers to them; lines() runs the export on the open project and splits the
 * result. The separator is a parameter: the construction widget exports with semicolons, the
 * material list with tabs. Missing files, unreadable files, odd names and a German locale each
 * have their expected output.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QStringList>

#include "KorConstructionWidget.h"
#include "KorMaterialListWidget.h"
#include "KorMaterialTableExport.h"
#include "test_KorMaterialListWidgetFixture.h"

using namespace MaterialListTest;

namespace {

class KorMaterialTableExportTest : public MaterialListFixture {
protected:
	/*! A project with the references, each of their materials written before. */
	void loadReferences(const std::vector<KORVINA::MaterialReference> & refs) {
		loadProject(project({ 0.1, 0.2 }, { 1.0 }, refs));
	}
	QStringList lines(QChar separator) {
		// The text ends with a line feed, so the split yields an empty last entry; the sizes
		// checked below count it.
		return KorMaterialTableExport::tableText(openProject().m_materials.m_materials, separator).split('\n');
	}
};

} // namespace


TEST_F(KorMaterialTableExportTest, OneLinePerExistingFileInListOrder) {
	MaterialDef brick{ "Brick" };
	brick.m_rho = 1800;
	brick.m_lambda = 0.7;
	brick.m_ce = 850;
	brick.m_mew = 10;
	brick.m_theta80 = 0.0235;
	brick.m_kleff = 2e-9;
	writeMaterial("brick.m6", brick);
	MaterialDef numbers{ "Numbers" };
	numbers.m_rho = 12345.678;
	numbers.m_lambda = 0.000123456789;
	writeMaterial("numbers.m6", numbers);
	m_dir.write("materials/broken.m6", "this is no material file\n");
	loadReferences({ reference("Numbers", "numbers.m6"), reference("Gone", "missing.m6"),
		reference("Brick", "brick.m6"), reference("Broken", "broken.m6") });
	const QString brokenPath = QString::fromStdString(m_dir.path("materials/broken.m6"));

	const QStringList semicolon = lines(';');
	// Five entries: the header, Numbers, Brick, the broken file and the empty one after the last
	// line feed. The missing file adds none.
	ASSERT_EQ(semicolon.size(), 5) << semicolon.join('\n').toStdString();
	EXPECT_EQ(semicolon[0], "Name;Density;Lambda;HeatCapacity;My;Theta80;ThetaEff;ThetaPor;Aw;Kleff");
	// Numbers have six significant digits: 12345.678 becomes 12345.7 and 0.000123456789 becomes
	// 0.000123457. A value that was not set shows as No.
	EXPECT_EQ(semicolon[1], "\"Numbers\";12345.7;0.000123457;No;No;No;No;No;No;No");
	// the missing file leaves no line
	EXPECT_EQ(semicolon[2], "\"Brick\";1800;0.7;850;10;0.0235;No;No;No;2e-09");
	// an unreadable file: its path and "Not valid", ten fields like every line
	EXPECT_EQ(semicolon[3], "\"" + brokenPath + "\";Not valid;;;;;;;;");
	// The path, "Not valid" and eight empty fields make ten, so the columns stay aligned with the
	// header.
	EXPECT_EQ(semicolon[3].split(';').size(), 10);
	EXPECT_EQ(semicolon[4], "") << "the last line ends with a line feed";

	const QStringList tab = lines('\t');
	ASSERT_EQ(tab.size(), 5);
	EXPECT_EQ(tab[0], "Name\tDensity\tLambda\tHeatCapacity\tMy\tTheta80\tThetaEff\tThetaPor\tAw\tKleff");
	EXPECT_EQ(tab[2], "\"Brick\"\t1800\t0.7\t850\t10\t0.0235\tNo\tNo\tNo\t2e-09");
	EXPECT_EQ(tab[3], "\"" + brokenPath + "\"\tNot valid\t\t\t\t\t\t\t\t");
}


TEST_F(KorMaterialTableExportTest, ReferencesWithoutAValueForTheirPlaceholderAreLeftOut) {
	writeMaterial("brick.m6", MaterialDef{ "Brick" });
	loadReferences({ reference("Brick", "brick.m6") });
	std::vector<KORVINA::MaterialReference> refs = openProject().m_materials.m_materials;
	KORVINA::MaterialReference unresolved = refs.front();
	unresolved.m_filename = ZEK::Path("${Nowhere}/brick.m6");
	// Placed first, so the test also shows that the export goes on to the next reference after one
	// it cannot resolve.
	refs.insert(refs.begin(), unresolved);
	QStringList table;
	EXPECT_NO_THROW(table = KorMaterialTableExport::tableText(refs, ';').split('\n'));
	// Header, Brick and the empty entry after the last line feed.
	ASSERT_EQ(table.size(), 3) << table.join('\n').toStdString();
	EXPECT_TRUE(table[1].startsWith("\"Brick\";")) << table[1].toStdString();
}


TEST_F(KorMaterialTableExportTest, GermanNumbersKeepTheirThousandsUngrouped) {
	MaterialDef brick{ "Brick" };
	brick.m_rho = 1800;
	brick.m_lambda = 0.7;
	brick.m_ce = 12345.678;
	writeMaterial("brick.m6", brick);
	loadReferences({ reference("Brick", "brick.m6") });
	// a German locale that would group thousands
	QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
	// The decimal sign follows the locale but the grouping does not: 12345.678 becomes "12345,7",
	// not "12.345,7".
	EXPECT_EQ(lines(';')[1], "\"Brick\";1800;0,7;12345,7;No;No;No;No;No;No");
}


TEST_F(KorMaterialTableExportTest, NamesAreQuotedSafely) {
	// Quotes inside a name are doubled, and a separator needs no more than the surrounding quotes.
	// A name that starts with =, +, - or @ gets an apostrophe in front, because a spreadsheet
	// would otherwise read it as a formula.
	const struct {
		const char *	name;
		const char *	field;
	} cases[] = {
		{ "Brick", "\"Brick\"" },
		{ "Brick \"old\"", "\"Brick \"\"old\"\"\"" },
		{ "a;b", "\"a;b\"" },
		{ "=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\"" },
		{ "+1", "\"'+1\"" },
		{ "-1", "\"'-1\"" },
		{ "@SUM", "\"'@SUM\"" },
		{ "", "\"\"" }
	};
	for (const auto & c : cases)
		EXPECT_EQ(KorMaterialTableExport::quoted(QString::fromUtf8(c.name)), QString::fromUtf8(c.field)) << c.name;
}


TEST_F(KorMaterialTableExportTest, BothExportsFillTheClipboardAndSaySo) {
	MaterialDef brick{ "Brick" };
	brick.m_rho = 1800;
	writeMaterial("brick.m6", brick);
	KorConstructionGraphicsView * noView = nullptr;
	KorConstructionWidget construction(nullptr);
	KorMaterialListWidget list(nullptr, noView);

	// an empty project: the header alone, and still the box
	loadReferences({});
	// The slot is called directly, so no menu or window is needed.
	construction.on_actionExportMaterialTable_triggered();
	EXPECT_EQ(QApplication::clipboard()->text(), "Name;Density;Lambda;HeatCapacity;My;Theta80;ThetaEff;ThetaPor;Aw;Kleff\n");
	EXPECT_EQ(m_boxes, QStringList{ "|Material information send to clipboard." });

	loadReferences({ reference("Brick", "brick.m6") });
	// The boxes add up over the test; without this the second comparison would find two.
	m_boxes.clear();
	list.on_actionExportMaterialListToClipboard_triggered();
	EXPECT_EQ(QApplication::clipboard()->text(),
		"Name\tDensity\tLambda\tHeatCapacity\tMy\tTheta80\tThetaEff\tThetaPor\tAw\tKleff\n"
		"\"Brick\"\t1800\tNo\tNo\tNo\tNo\tNo\tNo\tNo\tNo\n");
	EXPECT_EQ(m_boxes, QStringList{ "|Material information send to clipboard." });
}
