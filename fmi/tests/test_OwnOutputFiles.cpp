#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <KorvinaTest/DeadProcess.h>
#include <KorvinaTest/ScratchDir.h>

#include <KORVINA_FMI/OutputRoot.h>
#include <KORVINA_FMI/OwnOutputFiles.h>

namespace fs = std::filesystem;

using KORVINA_FMI::OutputRoot;
using KORVINA_FMI::OwnOutputFiles;

namespace {

std::string readFile(const fs::path & path) {
	std::ifstream in(path, std::ios::binary);
	std::stringstream strm;
	strm << in.rdbuf();
	return strm.str();
}

/*! An output root as an instance of this process leaves it (log, var with the earlier results
	kept, results; each marked, the results naming a file of an earlier project), with the user's
	entries among the instance's files: names of the instance's files and temporaries of other
	processes, folders and links. */
class OwnOutputFilesTest : public ::testing::Test {
protected:
	void SetUp() override {
		m_root = fs::path(m_dir.str());
		for (const char * sub : { "log", "var", "var/previous-results", "results" }) {
			fs::create_directories(m_root / sub);
			OutputRoot::mark(ZEK::Path((m_root / sub).string()));
		}
		OutputRoot::recordFiles(ZEK::Path((m_root / "var/previous-results").string()), { "Earlier output.k6o" });
		const std::string own = std::to_string(::getpid());
		const std::string dead = std::to_string(KorvinaTest::deadProcessId());
		// pid 1 runs as long as the system does
		const std::string live = "1";
		const Entry entries[] = {
			{ "log/screenlog.txt", true }, { "log/progress.tsv", true }, { "log/summary.txt", true },
			{ "log/LES_direct_stats.tsv", true }, { "log/integrator_cvode_stats.tsv", true },
			{ "log/summary.txt.tmp" + own, true }, { "log/.progress.tsv.kept" + own + "-0", true },
			{ "log/.notes_stats.tsv.kept" + dead + "-0", false }, { "log/summary.txt.tmp" + live, false },
			{ "log/.progress.tsv.kept" + live + "-0", false }, { "log/summary.txt.tmp" + dead, false },
			{ "log/mine_stats.tsv", false }, { "log/notes.txt", false }, { "log/screenlog.txt.tmp", false },
			{ "var/inputs.txt", true }, { "var/results.id", true }, { "var/restart.bin", true },
			{ "var/inputs.txt.tmp" + own, true }, { "var/restart.bin.tmp" + live, false },
			{ "var/.progress.tsv.kept" + dead + "-0", false }, { "var/.progress.tsv.kept" + own + "-0", false },
			{ "var/screenlog.txt", false },
			{ "var/previous-results/results.id", true }, { "var/previous-results/Earlier output.k6o", true },
			{ "var/previous-results/Surface T inside.k6o", true }, { "var/previous-results/thesis.txt", false },
			{ "results/GeometryInfo.txt", true }, { "results/Surface T inside.k6o", true },
			{ "results/Wall_4042809717.g6a", true }, { "results/Surface T inside.k6o.tmp" + own, true },
			{ "results/GeometryInfo.txt.tmp" + live, false }, { "results/notes.k6o.tmp" + dead, false },
			{ "results/Old_1.g6a.tmp" + dead, false }, { "results/Other output.k6o", false },
			{ "results/Earlier output.k6o", false },
		};
		for (const Entry & e : entries) {
			std::ofstream(m_root / e.path) << "bytes of " << e.path;
			m_entries.push_back(e);
		}
		// a folder of the user's (also at the name of a file of the instance) and links, never followed
		fs::create_directories(m_root / "log/mine");
		std::ofstream(m_root / "log/mine/screenlog.txt") << "the user's copy";
		fs::create_directories(m_root / "log/integrator_RK45_stats.tsv");
		std::ofstream(m_root / "outside.txt") << "outside";
		fs::create_symlink(m_root / "outside.txt", m_root / "results/link.txt");
		fs::create_symlink(m_root / "outside.txt", m_root / "log/summary_link.tsv");
		fs::remove(m_root / "var/restart.bin");
		fs::create_symlink(m_root / "outside.txt", m_root / "var/restart.bin");
		m_entries.push_back({ "log/mine", false });
		m_entries.push_back({ "log/integrator_RK45_stats.tsv", false });
		m_entries.push_back({ "results/link.txt", false });
		m_entries.push_back({ "log/summary_link.tsv", false });
		for (Entry & e : m_entries)
			if (e.path == "var/restart.bin")
				e.own = false;
	}

	OwnOutputFiles filesOf(OwnOutputFiles::Kind kind, const std::string & sub) const {
		return OwnOutputFiles(kind, ZEK::Path((m_root / sub).string()), m_resultNames);
	}

	/*! The user's entries below sub (relative to the root), sorted. */
	std::vector<std::string> userEntries(const std::string & sub) const {
		std::vector<std::string> names;
		for (const Entry & e : m_entries)
			if (!e.own && e.path.compare(0, sub.size() + 1, sub + "/") == 0)
				names.push_back(e.path);
		std::sort(names.begin(), names.end());
		return names;
	}

	std::vector<std::string> relative(const std::vector<ZEK::Path> & paths) const {
		std::vector<std::string> names;
		for (const ZEK::Path & p : paths)
			names.push_back(fs::path(p.str()).lexically_relative(m_root).string());
		std::sort(names.begin(), names.end());
		return names;
	}

	struct Entry {
		std::string	path;
		bool		own;
	};

	KorvinaTest::ScratchDir		m_dir;
	fs::path					m_root;
	std::vector<Entry>			m_entries;
	const std::vector<std::string>	m_resultNames = { "Surface T inside.k6o", "Wall_4042809717.g6a" };
};

struct Folder {
	OwnOutputFiles::Kind	kind;
	const char *			sub;
};

const Folder FOLDERS[] = {
	{ OwnOutputFiles::Kind::Log, "log" },
	{ OwnOutputFiles::Kind::Var, "var" },
	{ OwnOutputFiles::Kind::Results, "results" },
};

} // namespace


TEST_F(OwnOutputFilesTest, EveryEntryTheInstanceDidNotWriteIsForeign) {
	for (const Folder & f : FOLDERS) {
		SCOPED_TRACE(f.sub);
		EXPECT_EQ(relative(filesOf(f.kind, f.sub).foreignEntries()), userEntries(f.sub));
	}
	// the kept earlier results are of the results' kind: a result file of the project is the
	// instance's there too, and so is the file their own marker names (not in results/)
	const OwnOutputFiles kept = filesOf(OwnOutputFiles::Kind::Results, "var/previous-results");
	EXPECT_TRUE(kept.owns("Earlier output.k6o"));
	EXPECT_EQ(relative(kept.foreignEntries()), userEntries("var/previous-results"));
}


TEST_F(OwnOutputFilesTest, RemovingTheInstancesFilesKeepsEveryOtherEntryAsItWas) {
	std::vector<std::pair<std::string, std::string>> userBytes;
	for (const Entry & e : m_entries)
		if (!e.own && fs::is_regular_file(fs::symlink_status(m_root / e.path)))
			userBytes.emplace_back(e.path, readFile(m_root / e.path));
	for (const Folder & f : FOLDERS) {
		SCOPED_TRACE(f.sub);
		EXPECT_EQ(relative(filesOf(f.kind, f.sub).removeOwnFiles()), userEntries(f.sub));
		EXPECT_TRUE(fs::is_directory(m_root / f.sub)) << "kept with the user's entries";
	}
	for (const Entry & e : m_entries)
		EXPECT_EQ(fs::exists(fs::symlink_status(m_root / e.path)), !e.own) << e.path;
	for (const auto & file : userBytes)
		EXPECT_EQ(readFile(m_root / file.first), file.second) << file.first;
	EXPECT_EQ(readFile(m_root / "log/mine/screenlog.txt"), "the user's copy");
	EXPECT_TRUE(fs::is_symlink(m_root / "results/link.txt"));
	EXPECT_EQ(readFile(m_root / "outside.txt"), "outside") << "links are not followed";
	EXPECT_TRUE(fs::exists(m_root / "log" / OutputRoot::MARKER_FILE)) << "what is left is still marked";

	// without the user's entries the directories go entirely, the kept results with var/
	for (const Folder & f : FOLDERS)
		for (const std::string & user : userEntries(f.sub))
			fs::remove_all(m_root / user);
	for (const Folder & f : FOLDERS) {
		SCOPED_TRACE(f.sub);
		EXPECT_TRUE(filesOf(f.kind, f.sub).removeOwnFiles().empty());
		EXPECT_FALSE(fs::exists(m_root / f.sub));
	}
}


TEST_F(OwnOutputFilesTest, TemporariesAreTheInstancesOnlyOfTheProcessItsMarkerNames) {
	// a marker written by another process (one that is gone now), and one of an earlier version
	// that names none: only the fixed names are the instance's then
	const long other = KorvinaTest::deadProcessId();
	const std::string own = std::to_string(::getpid());
	struct Case {
		const char *	marker;
		std::string		name;
		bool			owned;
	};
	const std::string otherMarker = "Created by the Korvina FMU.\nprocess " + std::to_string(other) + "\n";
	const Case cases[] = {
		{ "other", "summary.txt.tmp" + std::to_string(other), true },
		{ "other", ".progress.tsv.kept" + std::to_string(other) + "-12", true },
		{ "other", ".progress.tsv.kept" + std::to_string(other) + "-", false },
		{ "other", "summary.txt.tmp" + own, false },
		{ "other", "progress.tsv", true },
		{ "earlier version", "summary.txt.tmp" + own, false },
		{ "earlier version", "summary.txt", true },
	};
	const fs::path log = m_root / "log";
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name + " under the marker of " + c.marker);
		std::ofstream(log / OutputRoot::MARKER_FILE, std::ios::trunc)
			<< (std::string(c.marker) == "other" ? otherMarker
												 : "Created by the Korvina FMU. Its log, var and results directories "
												   "are cleared at each initialization.\n");
		EXPECT_EQ(OwnOutputFiles(OwnOutputFiles::Kind::Log, ZEK::Path(log.string())).owns(c.name), c.owned);
	}
	EXPECT_EQ(OutputRoot::readMarker(ZEK::Path(log.string())).m_pid, 0);
}


TEST_F(OwnOutputFilesTest, IdentityTemporariesOfProcessesGoneAndAnEmptiedKeptFolderAreLeftovers) {
	// the identity of the result files is also written by later instances (into the kept results
	// they take, into var/ when finishing a restore): the temporaries of it that any process gone
	// left are the FMU's, other names of such processes and those of live processes stay the
	// user's; an emptied folder of the kept results in var/ (a removal cut short) is a leftover
	const std::string dead = std::to_string(KorvinaTest::deadProcessId());
	struct Case {
		OwnOutputFiles::Kind	kind;
		const char *			sub;
		std::string				name;
		bool					owned;
	};
	const Case cases[] = {
		{ OwnOutputFiles::Kind::Var, "var", "results.id.tmp" + dead, true },
		{ OwnOutputFiles::Kind::Results, "var/previous-results", "results.id.tmp" + dead, true },
		{ OwnOutputFiles::Kind::Results, "results", "results.id.tmp" + dead, true },
		{ OwnOutputFiles::Kind::Var, "var", "results.id.tmp1", false },
		{ OwnOutputFiles::Kind::Var, "var", "inputs.txt.tmp" + dead, false },
		{ OwnOutputFiles::Kind::Log, "log", "results.id.tmp" + dead, false },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(std::string(c.sub) + "/" + c.name);
		EXPECT_EQ(filesOf(c.kind, c.sub).owns(c.name), c.owned);
	}

	// var/ without the user's entries, its kept results emptied down to their folder
	for (const std::string & user : userEntries("var"))
		fs::remove_all(m_root / user);
	for (const fs::directory_entry & e : fs::directory_iterator(m_root / "var/previous-results"))
		fs::remove(e.path());
	std::ofstream(m_root / "var" / ("results.id.tmp" + dead)) << "12";
	EXPECT_TRUE(filesOf(OwnOutputFiles::Kind::Var, "var").foreignEntries().empty());
	EXPECT_TRUE(filesOf(OwnOutputFiles::Kind::Var, "var").removeOwnFiles().empty());
	EXPECT_FALSE(fs::exists(m_root / "var"));
}


TEST_F(OwnOutputFilesTest, KeptResultsThatStayKeepVarAndItsMarker) {
	// var/ taken apart with the earlier instance's results kept in it: these stay whole, with
	// var/ and its marker, and are named; the rest of the instance's files go
	for (const std::string & user : userEntries("var"))
		fs::remove_all(m_root / user);
	const std::vector<std::string> left = relative(filesOf(OwnOutputFiles::Kind::Var, "var")
		.removeOwnFiles(OwnOutputFiles::KeptResults::Stay));
	EXPECT_EQ(left, std::vector<std::string>{ "var/previous-results" });
	EXPECT_TRUE(fs::exists(m_root / "var" / OutputRoot::MARKER_FILE));
	EXPECT_FALSE(fs::exists(m_root / "var/inputs.txt"));
	for (const Entry & e : m_entries) {
		if (e.own && e.path.compare(0, 21, "var/previous-results/") == 0) {
			EXPECT_EQ(readFile(m_root / e.path), "bytes of " + e.path) << e.path;
		}
	}
}
