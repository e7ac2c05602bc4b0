/*
 * Checks helpers for text input, file copying, table row heights and unique names, mostly by
 * walking tables of inputs and expected results. Number parsing depends on the default locale of
 * the process, which LocaleGuard swaps for one scope. The copy tests use real files in a scratch
 * directory and look at the contents, the kind of the target and the number of entries in its
 * folder, because a refused copy must leave all of these as they were.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include <QApplication>
#include <QHeaderView>
#include <QLocale>
#include <QTableView>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>

#include <KorvinaTest/ScratchDir.h>

#include "FileSizeLimit.h"
#include "KorGuiUtils.h"
#include "UniqueName.h"

namespace {

/*! Sets the default locale for the lifetime of the object. */
class LocaleGuard {
public:
	explicit LocaleGuard(const QLocale & locale) { QLocale::setDefault(locale); }
	// Guards whose lifetimes overlap have to end in reverse order of creation, as nested scopes
	// do, or the wrong locale is put back.
	~LocaleGuard() { QLocale::setDefault(m_previous); }
private:
	// Initialised before the constructor body runs. A default-constructed QLocale takes the
	// current default, so this holds the old locale and not the one passed in.
	QLocale	m_previous;
};

} // namespace


TEST(KorGuiUtils, ToDoubleAcceptsTheLocaleAndTheDecimalPoint) {
	struct Case {
		QLocale::Language	language;
		const char *		text;
		bool				ok;
		double				value;
	};
	// In German both the comma and the point give 0.5, but a text that mixes the two, such as
	// 1.000,5, is refused instead of guessed at. A refused text yields 0 together with ok = false.
	// 1e309 lies beyond the largest double, about 1.8e308, and is refused like an infinity.
	const Case cases[] = {
		{ QLocale::C, "1e3", true, 1000 },
		{ QLocale::C, "", false, 0 },
		{ QLocale::C, "abc", false, 0 },
		{ QLocale::C, "2.5", true, 2.5 },
		{ QLocale::German, "0,5", true, 0.5 },
		{ QLocale::German, "0.5", true, 0.5 },
		{ QLocale::German, "1.000,5", false, 0 },
		// not-a-number and infinities are no numbers a user may enter
		{ QLocale::C, "nan", false, 0 },
		{ QLocale::C, "inf", false, 0 },
		{ QLocale::C, "-inf", false, 0 },
		{ QLocale::C, "1e309", false, 0 },
		{ QLocale::German, "nan", false, 0 },
		{ QLocale::German, "-inf", false, 0 },
	};
	for (const Case & c : cases) {
		LocaleGuard guard(c.language == QLocale::C ? QLocale::c() : QLocale(c.language, QLocale::Germany));
		// Starts as the opposite of the expected result, so a call that leaves ok untouched fails
		// the check.
		bool ok = !c.ok;
		EXPECT_DOUBLE_EQ(c.value, KorGuiUtils::toDouble(c.text, &ok)) << c.text;
		EXPECT_EQ(c.ok, ok) << c.text;
	}
}


TEST(KorGuiUtils, ParseParameterNeedsOneValueAndOneUnit) {
	ZEK::Parameter p;
	ASSERT_TRUE(KorGuiUtils::parseParameter("20 C", "Temperature", p));
	EXPECT_EQ("Temperature", p.name);
	EXPECT_EQ("C", p.IO_unit.name());
	EXPECT_DOUBLE_EQ(20, p.get_value(ZEK::Unit("C")));
	{
		// Confined to this block, so the texts further down are parsed with the previous locale
		// again.
		LocaleGuard guard(QLocale(QLocale::German, QLocale::Germany));
		ASSERT_TRUE(KorGuiUtils::parseParameter("0,5\tm", "Thickness", p));
		EXPECT_DOUBLE_EQ(0.5, p.get_value(ZEK::Unit("m")));
	}
	// The first text has two blanks where a single blank or tab is accepted. The others lack a
	// unit, have an unknown one or hold no finite number. p still carries the result of the last
	// successful parse, and its name must survive each refusal.
	for (const char * text : { "20  C", "20", "x C", "20 furlongs", "", "nan C", "inf C", "-inf C" }) {
		const ZEK::Parameter before = p;
		EXPECT_FALSE(KorGuiUtils::parseParameter(text, "Other", p)) << text;
		EXPECT_EQ(before.name, p.name) << text;
	}
}


TEST(KorGuiUtils, VariableNamesAndDates) {
	EXPECT_EQ("Outdoor_air_temp", KorGuiUtils::toVariableName("Outdoor air temp", false));
	// With the flag set, the blanks around the hyphen vanish; without it each blank turns into an
	// underscore, which makes two on either side.
	EXPECT_EQ("Wall-East", KorGuiUtils::toVariableName("Wall  -  East", true));
	EXPECT_EQ("Wall__-__East", KorGuiUtils::toVariableName("Wall  -  East", false));
	EXPECT_EQ(QDate(2019, 12, 31), KorGuiUtils::parseDate("31.12.2019"));
	EXPECT_FALSE(KorGuiUtils::parseDate("2019-12-31").isValid());
	// the material writer stamps dates with a two-digit year
	EXPECT_EQ(QDate(2026, 12, 18), KorGuiUtils::parseDate("18.12.26"));
	// The century changes between 68 and 69: 68 is read as 2068, 69 as 1969.
	EXPECT_EQ(QDate(2068, 1, 1), KorGuiUtils::parseDate("01.01.68"));
	EXPECT_EQ(QDate(1995, 3, 12), KorGuiUtils::parseDate("12.03.95"));
	EXPECT_EQ(QDate(1969, 7, 20), KorGuiUtils::parseDate("20.07.69"));
	EXPECT_FALSE(KorGuiUtils::parseDate("31.02.26").isValid());
	EXPECT_FALSE(KorGuiUtils::parseDate("18.12.026").isValid());
}


TEST(KorGuiUtils, CopyReplacesATargetOnlyWithACompleteCopy) {
	KorvinaTest::ScratchDir dir;
	const auto contents = [](const std::string & path) {
		std::ifstream in(path, std::ios::binary);
		std::stringstream s;
		s << in.rdbuf();
		return s.str();
	};
	const auto q = [](const std::string & s) { return QString::fromStdString(s); };
	const std::string newBytes(64 * 1024, 'n');
	const std::string source = dir.write("source.fmu", newBytes);
	const std::string target = dir.write("out/target.fmu", "old");

	ASSERT_TRUE(KorGuiUtils::copyReplacing(q(source), q(target)));
	EXPECT_EQ(contents(target), newBytes);
	// A target that does not exist yet is created, provided that its folder is there.
	ASSERT_TRUE(KorGuiUtils::copyReplacing(q(source), q(dir.path("out/new.fmu"))));
	EXPECT_EQ(contents(dir.path("out/new.fmu")), newBytes);

	// a full disk (for a large file and for one that fits the write buffer), a source that is
	// gone, a target folder that is missing: the old file stays
	dir.write("out/target.fmu", "old");
	const std::string small = dir.write("small.fmu", std::string(200, 's'));
	for (const std::string & s : { source, small }) {
		// Lives for one pass of the loop, so it is gone before the two checks below, which have to
		// fail for their own reasons.
		EditorTest::FileSizeLimit fullDisk(16);
		EXPECT_FALSE(KorGuiUtils::copyReplacing(q(s), q(target))) << s;
	}
	EXPECT_FALSE(KorGuiUtils::copyReplacing(q(dir.path("gone.fmu")), q(target)));
	EXPECT_FALSE(KorGuiUtils::copyReplacing(q(source), q(dir.path("missing/target.fmu"))));
	EXPECT_EQ(contents(target), "old");
	// The two entries are target.fmu and the new.fmu created above; a leftover of a failed copy
	// would be a third.
	EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path("out")), std::filesystem::directory_iterator()), 2)
		<< "no temporary file is left";
}


/*! The copy goes through the safe replacement: a symbolic link is followed and stays; a target
	with another hard link (a backup), one marked read-only (also for the super-user) and a FIFO
	are refused and keep what they were. */
TEST(KorGuiUtils, CopyKeepsLinksAndProtectedTargets) {
	namespace fs = std::filesystem;
	enum Kind { Symlink, HardLink, WriteProtected, Fifo };
	const struct {
		const char *	m_name;
		Kind			m_kind;
	} cases[] = {
		{ "symbolic link", Symlink }, { "hard link", HardLink }, { "write-protected", WriteProtected }, { "FIFO", Fifo },
	};
	const auto contents = [](const std::string & path) {
		std::ifstream in(path, std::ios::binary);
		std::stringstream s;
		s << in.rdbuf();
		return s.str();
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_name);
		KorvinaTest::ScratchDir dir;
		const std::string source = dir.write("source.fmu", "new");
		const std::string other = dir.write("backup/target.fmu", "old");
		const std::string target = dir.path("out/target.fmu");
		fs::create_directories(dir.path("out"));
		switch (c.m_kind) {
			// A relative link is resolved from the folder that holds it, so this leads from out to
			// backup/target.fmu.
			case Symlink : fs::create_symlink("../backup/target.fmu", target); break;
			case HardLink : fs::create_hard_link(other, target); break;
			case WriteProtected :
				dir.write("out/target.fmu", "old");
				// The contents must be written before the write permission is taken away.
				fs::permissions(target, fs::perms::owner_read | fs::perms::group_read); break;
			case Fifo : ASSERT_EQ(::mkfifo(target.c_str(), 0644), 0); break;
		}
		const bool copied = KorGuiUtils::copyReplacing(QString::fromStdString(source), QString::fromStdString(target));
		EXPECT_EQ(c.m_kind == Symlink, copied);
		switch (c.m_kind) {
			case Symlink :
				// symlink_status() examines the link itself; status() would follow it and report a
				// regular file even if the link were intact.
				EXPECT_TRUE(fs::is_symlink(fs::symlink_status(target)));
				EXPECT_EQ("new", contents(other)); break;
			case HardLink :
				EXPECT_EQ("old", contents(target));
				EXPECT_EQ("old", contents(other));
				// Two names still share one file. Swapping in a new file under the target name
				// would have dropped the count to 1.
				EXPECT_EQ(2u, fs::hard_link_count(target)); break;
			case WriteProtected :
				EXPECT_EQ("old", contents(target));
				EXPECT_EQ(fs::perms::owner_read | fs::perms::group_read, fs::status(target).permissions()); break;
			case Fifo :
				// Only the type is checked, since opening a FIFO for reading blocks until there is
				// a writer.
				EXPECT_TRUE(fs::is_fifo(fs::symlink_status(target))); break;
		}
		EXPECT_EQ(std::distance(fs::directory_iterator(dir.path("out")), fs::directory_iterator()), 1)
			<< "no temporary file is left";
	}
}


TEST(KorGuiUtils, TableRowHeightFollowsTheLineSpacing) {
	// The surplus grows with the line spacing: 8, 16 and 20 get 4, 6 and 8 more. The flag adds the
	// same amount once again, so 16 gives 22 without it and 28 with it.
	EXPECT_EQ(22, KorGuiUtils::tableRowHeight(16, false));
	EXPECT_EQ(28, KorGuiUtils::tableRowHeight(16, true));
	EXPECT_EQ(28, KorGuiUtils::tableRowHeight(20, false));
	EXPECT_EQ(36, KorGuiUtils::tableRowHeight(20, true));
	EXPECT_EQ(12, KorGuiUtils::tableRowHeight(8, false));

	QTableView view;
	KorGuiUtils::setTableRowHeight(&view, true);
	// Measured at run time because the spacing depends on the application font of the machine.
	const int s = QFontMetrics(QApplication::font()).lineSpacing();
	EXPECT_EQ(KorGuiUtils::tableRowHeight(s, true), view.verticalHeader()->defaultSectionSize());
}


TEST(UniqueName, FirstFreeNameOfTheSeries) {
	auto names = [](std::initializer_list<const char *> list) {
		std::vector<KORVINA::BoundaryCond> items;
		for (const char * n : list) {
			items.emplace_back();
			items.back().m_name = n;
		}
		return items;
	};
	struct Case {
		std::vector<KORVINA::BoundaryCond>	items;
		const char *						proposed;
		const char *						expected;
	};
	// With an empty list the proposal comes back unchanged. Otherwise the bracket, what follows it
	// and the blanks before it are dropped, and the bare base is tried first, then [2], [3] and so
	// on: "Wall [5]" beside "Roof" gives "Wall". Gaps are filled, so "A" beside "A" and "A [3]"
	// gives "A [2]". Trailing blanks without a bracket belong to the name, and case matters.
	const Case cases[] = {
		{ names({}), "Wall [5]", "Wall [5]" },
		{ names({}), "", "" },
		{ names({ "Roof" }), "New boundary condition", "New boundary condition" },
		{ names({ "Roof" }), "Wall [5]", "Wall" },
		{ names({ "Wall", "Wall [2]" }), "Wall [2]", "Wall [3]" },
		{ names({ "A", "A [3]" }), "A", "A [2]" },
		{ names({ "X", "X [2]", "X [3]", "X [4]" }), "X", "X [5]" },
		{ names({ "Wall" }), "Wall [left] copy", "Wall [2]" },
		{ names({ "Wall" }), "Wall   [2]", "Wall [2]" },
		{ names({ "Wall" }), "Wall[2]", "Wall [2]" },
		{ names({ "Wall " }), "Wall ", "Wall  [2]" },
		{ names({ "" }), "  [7]", " [2]" },
		{ names({ "Wall" }), "wall", "wall" },
	};
	for (const Case & c : cases) {
		// The range is half-open; for an empty vector both ends are equal, whatever data()
		// returns.
		const KORVINA::BoundaryCond * begin = c.items.data();
		EXPECT_EQ(c.expected, KORVINA::uniqueName(c.proposed, begin, begin + c.items.size())) << c.proposed;
	}

	// Another record type with an m_name goes through the same call, this time with a std::string
	// as proposal.
	std::vector<KORVINA::ClimateCond> climates(1);
	climates[0].m_name = "New climate condition";
	EXPECT_EQ("New climate condition [2]", KORVINA::uniqueName(std::string("New climate condition"),
		climates.data(), climates.data() + climates.size()));
}
