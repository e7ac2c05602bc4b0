#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>


#include <KorvinaTest/DeadProcess.h>
#include <KorvinaTest/ScratchDir.h>

#include <ZEK/Exception.h>

#include <KORVINA_FMI/OutputRoot.h>

TEST(OutputRoot, DefaultRootIsOneDirectoryPerInstanceBelowHome) {
	KorvinaTest::ScratchDir dir;
	::setenv("HOME", dir.str().c_str(), 1);
	struct Case {
		const char * instanceName;
		const char * directory;
	};
	// instance names come from the host: they never lead out of Korvina6
	const Case cases[] = {
		{ "wall one", "wall one" },
		{ "../../etc", ".._.._etc" },
		{ "..", "_" },
		{ "a/b\\c", "a_b_c" },
	};
	for (const Case & c : cases) {
		const ZEK::Path root = KORVINA_FMI::OutputRoot::defaultOutputRoot(c.instanceName);
		EXPECT_EQ(root.str(), dir.str() + "/Korvina6/" + c.directory) << c.instanceName;
	}
	EXPECT_TRUE(ZEK::Path(dir.str() + "/Korvina6").isDirectory());
}


/*! What a set-up cut short while it made and marked a new root and its directories left is
	taken up by the next one (it holds nothing to keep); a root or directory holding anything
	else, or an empty root that may be the user's, is refused as before, and keeps its files. */
TEST(OutputRoot, WhatACutSetUpOfANewRootLeftIsTakenUp) {
	namespace fs = std::filesystem;
	const std::string dead = std::to_string(KorvinaTest::deadProcessId());
	const std::string temporary = std::string(KORVINA_FMI::OutputRoot::MARKER_FILE) + ".tmp" + dead;
	struct Case {
		const char *					what;
		bool							rootMarked;
		std::vector<std::string>		dirs;		// below the root
		std::vector<std::string>		files;		// below the root, with some bytes
		const char *					refusal;	// empty: taken up
	};
	const Case cases[] = {
		{ "the root's marker temporary only", false, {}, { temporary }, "" },
		{ "an empty log", false, { "log" }, {}, "" },
		{ "a log holding a marker temporary", false, { "log" }, { temporary, "log/" + temporary }, "" },
		{ "a var holding a cut marker", false, { "var" }, { "var/.korvina-fmu-output" }, "" },
		{ "an empty results in a marked root", true, { "results" }, {}, "" },
		{ "a log holding a marker temporary in a marked root", true, { "log" }, { "log/" + temporary }, "" },
		{ "an empty root", false, {}, {}, "exists but was not created by the FMU" },
		{ "the user's file beside a temporary", false, {}, { temporary, "notes.txt" },
		  "exists but was not created by the FMU" },
		{ "the user's file in a log", false, { "log" }, { temporary, "log/notes.txt" },
		  "exists but was not created by the FMU" },
		{ "the user's file in a log of a marked root", true, { "log" }, { "log/notes.txt" },
		  "was not created by the FMU and is not cleared" },
		{ "another folder", false, { "plots" }, { temporary }, "exists but was not created by the FMU" },
	};
	int n = 0;
	for (const Case & c : cases) {
		SCOPED_TRACE(c.what);
		KorvinaTest::ScratchDir dir;
		const fs::path root = fs::path(dir.str()) / ("root" + std::to_string(n++));
		fs::create_directory(root);
		if (c.rootMarked)
			KORVINA_FMI::OutputRoot::mark(ZEK::Path(root.string()));
		for (const std::string & d : c.dirs)
			fs::create_directory(root / d);
		for (const std::string & f : c.files)
			std::ofstream(root / f) << "bytes";
		std::string message;
		try {
			KORVINA_FMI::OutputRoot::prepare(ZEK::Path(root.string()));
		}
		catch (ZEK::Exception & ex) {
			message = ex.what();
		}
		if (std::string(c.refusal).empty()) {
			EXPECT_EQ("", message);
			EXPECT_TRUE(KORVINA_FMI::OutputRoot::isMarked(ZEK::Path(root.string())));
			for (const char * sub : { "log", "var", "results" })
				EXPECT_FALSE(fs::exists(root / sub)) << sub;
		}
		else {
			EXPECT_NE(std::string::npos, message.find(c.refusal)) << message;
			for (const std::string & f : c.files)
				EXPECT_TRUE(fs::exists(root / f)) << f;
			for (const std::string & d : c.dirs)
				EXPECT_TRUE(fs::is_directory(root / d)) << d;
		}
	}
}
