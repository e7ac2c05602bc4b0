#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>


#include <KorvinaTest/DeadProcess.h>
#include <KorvinaTest/ScratchDir.h>

#include <ZEK/Exception.h>
#include <ZEK/OutputRootLock.h>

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
		bool							lockLeft = false;	// by a run no longer running
		bool							lockHeld = false;	// by another run now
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
		// killed right after it locked the new root, or while marking it
		{ "the lock file only", false, {}, {}, "", true },
		{ "the lock file and the root's marker temporary", false, {}, { temporary }, "", true },
		{ "a root another set-up is marking", false, {}, { temporary }, "is in use by another instance", false, true },
		{ "an empty root another set-up holds", false, {}, {}, "is in use by another instance", false, true },
		{ "the user's file beside a lock file", false, {}, { "notes.txt" }, "exists but was not created by the FMU",
		  true },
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
		const fs::path lockFile = root / ZEK::OutputRootLock::FILE_NAME;
		if (c.lockLeft)
			std::ofstream(lockFile) << dead << " 12345\n";
		ZEK::OutputRootLock other;
		long holder = 0;
		std::string errmsg;
		if (c.lockHeld) {
			ASSERT_TRUE(other.acquire(root.string(), holder, errmsg)) << errmsg;
		}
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
			EXPECT_EQ(c.lockLeft || c.lockHeld, fs::exists(lockFile)) << "a refused set-up leaves no lock file";
		}
	}
}


/*! Two set-ups started at once on a root that is not there yet: the one that finds the root the
	other has just made is refused with the other's lock (or starts after it), never as if the
	root were another program's. The starts are staggered by a few microseconds (seeded) so that
	the second lands at every step of the first. */
TEST(OutputRoot, SetUpRacingAnotherOnANewRootIsRefusedByTheLockOnly) {
	namespace fs = std::filesystem;
	KorvinaTest::ScratchDir dir;
	std::mt19937 random(87);
	std::uniform_int_distribution<int> stagger(0, 300);
	for (int round = 0; round < 300; ++round) {
		SCOPED_TRACE("round " + std::to_string(round));
		const fs::path root = fs::path(dir.str()) / ("race" + std::to_string(round));
		const int delays[2] = { stagger(random), stagger(random) };
		std::string messages[2];
		// (each holds the lock it takes until the round ends, as an instance does)
		ZEK::OutputRootLock locks[2];
		std::atomic<int> ready(0);
		auto setUp = [&](int i) {
			++ready;
			while (ready < 2) {}
			std::this_thread::sleep_for(std::chrono::microseconds(delays[i]));
			try {
				KORVINA_FMI::OutputRoot::prepare(ZEK::Path(root.string()), locks[i]);
			}
			catch (ZEK::Exception & ex) {
				messages[i] = ex.what();
			}
		};
		std::thread first(setUp, 0);
		std::thread second(setUp, 1);
		first.join();
		second.join();
		EXPECT_NE(messages[0].empty(), messages[1].empty()) << messages[0] << "\n" << messages[1];
		for (int i = 0; i < 2; ++i) {
			EXPECT_EQ(messages[i].empty(), locks[i].isHeld()) << messages[i];
			if (!messages[i].empty()) {
				EXPECT_NE(std::string::npos, messages[i].find("is in use by another instance")) << messages[i];
			}
		}
		EXPECT_TRUE(KORVINA_FMI::OutputRoot::isMarked(ZEK::Path(root.string())));
		std::vector<std::string> entries;
		for (const fs::directory_entry & e : fs::directory_iterator(root))
			entries.push_back(e.path().filename().string());
		std::sort(entries.begin(), entries.end());
		EXPECT_EQ(entries, (std::vector<std::string>{ KORVINA_FMI::OutputRoot::MARKER_FILE,
			ZEK::OutputRootLock::FILE_NAME })) << "nothing but the marker and the lock";
	}
}
