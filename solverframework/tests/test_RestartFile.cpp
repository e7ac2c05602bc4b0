#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ZEK/Exception.h>
#include <ZEK/OutputRootLock.h>
#include <ZEK/Path.h>

#include <KorvinaTest/DeadProcess.h>
#include <KorvinaTest/ExceptionText.h>
#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>
#include <KorvinaTest/WriteFailures.h>

#include <ODEKIT/IntegratorADI.h>
#include <ODEKIT/IntegratorExplicitEuler.h>
#include <ODEKIT/IntegratorImplicitEuler.h>
#include <ODEKIT/IntegratorRungeKutta45.h>
#include <ODEKIT/IntegratorSundialsCVODE.h>
#include <ODEKIT/LESDense.h>
#include <ODEKIT/LESGMRES.h>
#include <ODEKIT/PrecondADI.h>
#include <ODEKIT/PrecondADISparse.h>
#include <ODEKIT/SolverControlFramework.h>
#include <ODEKIT/SolverSession.h>
#include <ODEKIT/StatisticsFormat.h>

#include "GridTestModel.h"
#include "TestModels.h"

using namespace ODEKIT;
using namespace ODEKIT_Test;

namespace {

/*! One block as stored in the restart file. */
struct Block {
	double				t;
	std::uint32_t		count;
	std::vector<double>	values;
};

/*! All blocks of a restart file (blocks of equal length). */
std::vector<Block> readBlocks(const std::string & path) {
	std::ifstream in(path, std::ios::binary);
	std::vector<Block> blocks;
	for (;;) {
		Block b;
		if (!in.read(reinterpret_cast<char *>(&b.t), 8) || !in.read(reinterpret_cast<char *>(&b.count), 4))
			break;
		b.values.resize(b.count);
		in.read(reinterpret_cast<char *>(b.values.data()), 8*b.count);
		blocks.push_back(b);
	}
	return blocks;
}

/*! 64-bit FNV-1a, the checksum of a restart block. */
std::uint64_t fnv1a(const void * data, std::size_t size, std::uint64_t hash) {
	const unsigned char * bytes = static_cast<const unsigned char *>(data);
	for (std::size_t i = 0; i < size; ++i) {
		hash ^= bytes[i];
		hash *= 1099511628211ull;
	}
	return hash;
}

/*! Writes blocks with n values each at the given times; value i of a block is t + i. With a
	checksum (as the solver writes them) the count holds n + 1 and the last word the checksum over
	t, count and the values. */
void writeBlocks(const std::string & path, const std::vector<double> & times, std::uint32_t n, bool checksum = true) {
	std::ofstream out(path, std::ios::binary);
	for (double t : times) {
		const std::uint32_t count = checksum ? n + 1 : n;
		std::vector<double> values;
		for (std::uint32_t i = 0; i < n; ++i)
			values.push_back(t + i);
		out.write(reinterpret_cast<const char *>(&t), 8);
		out.write(reinterpret_cast<const char *>(&count), 4);
		out.write(reinterpret_cast<const char *>(values.data()), static_cast<std::streamsize>(8*values.size()));
		if (checksum) {
			std::uint64_t hash = fnv1a(&t, 8, 14695981039346656037ull);
			hash = fnv1a(&count, 4, hash);
			hash = fnv1a(values.data(), 8*values.size(), hash);
			out.write(reinterpret_cast<const char *>(&hash), 8);
		}
	}
}

std::string fileBytes(const std::string & path) {
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/*! A decay model that keeps two restart values: the number of outputs and the last output time. */
class DecayModelWithData : public DecayModel {
public:
	using DecayModel::DecayModel;
	std::size_t serializationSize() const override { return 16; }
	void serialize(void *& dataPtr) const override {
		double * p = static_cast<double *>(dataPtr);
		p[0] = m_outputCount;
		p[1] = m_lastOutput;
		dataPtr = p + 2;
	}
	void deserialize(void *& dataPtr) override {
		double * p = static_cast<double *>(dataPtr);
		m_outputCount = p[0];
		m_lastOutput = p[1];
		dataPtr = p + 2;
	}
	void writeOutputs(double t, const double * y) override {
		DecayModel::writeOutputs(t, y);
		m_outputCount += 1;
		m_lastOutput = t;
	}
	double m_outputCount = 0;
	double m_lastOutput = 0;
};

/*! Records the size of the restart file after every step. */
class WatchingFramework : public SolverControlFramework {
public:
	using SolverControlFramework::SolverControlFramework;
	void writeProgress(double /*t*/, bool atOutputTime) override {
		if (!atOutputTime)
			m_sizes.push_back(std::filesystem::file_size(m_restartFilename.str()));
	}
	std::vector<std::uintmax_t> m_sizes;
};

} // namespace


TEST(RestartFile, BlocksForEachRestartMode) {
	KorvinaTest::MessageRecorder recorder;
	for (unsigned int mode : {0u, 1u, 2u}) {
		SCOPED_TRACE("mode " + std::to_string(mode));
		KorvinaTest::ScratchDir dir;
		DecayModel model(3, 3e-5);
		model.m_tEnd = 4*3600;
		WatchingFramework framework(&model);
		framework.m_restartFilename = ZEK::Path(dir.path("restart.bin"));
		framework.m_restartMode = mode;
		framework.restart(0);

		std::vector<Block> blocks = readBlocks(dir.path("restart.bin"));
		ASSERT_FALSE(blocks.empty());
		// t, count, 3 doubles and the checksum
		EXPECT_EQ(std::filesystem::file_size(dir.path("restart.bin")), 44u*blocks.size());
		EXPECT_EQ(blocks.front().count, 4u);
		EXPECT_EQ(blocks.back().t, model.tEnd());
		EXPECT_LT(model.maxRelError(model.tEnd(), blocks.back().values.data()), 1e-4);
		if (mode == 2) {
			EXPECT_GE(blocks.size(), 4u);
			for (std::size_t i = 1; i < blocks.size(); ++i)
				EXPECT_LT(blocks[i - 1].t, blocks[i].t);
		}
		else {
			EXPECT_EQ(blocks.size(), 1u);
		}
		// mode 0: nothing until the end; mode 1: always exactly one block once outputs began
		// (the last two calls come after the final block)
		for (std::size_t i = 0; i + 2 < framework.m_sizes.size(); ++i) {
			if (mode == 0) {
				EXPECT_EQ(framework.m_sizes[i], 0u);
			}
			else if (mode == 1) {
				EXPECT_LE(framework.m_sizes[i], 44u);
			}
		}
	}
}


TEST(RestartFile, ContinuedRunEqualsUninterruptedRun) {
	KorvinaTest::MessageRecorder recorder;
	KorvinaTest::ScratchDir dir;
	const double tEnd = 10*3600;

	DecayModelWithData reference(3, 3e-5);
	reference.m_tEnd = tEnd;
	{
		SolverControlFramework framework(&reference);
		framework.restart(0);
	}

	// first half, with statistics; a copy left by a run that stopped while continuing lies there,
	// beside a file of the user's of a name like it
	const std::string gone = std::to_string(KorvinaTest::deadProcessId());
	const std::string goneCopy = "restart.bin.tmp" + gone + ".tmp" + gone;
	dir.write(goneCopy, "left behind");
	dir.write("restart.bin.tmp", "the user's");
	DecayModelWithData first(3, 3e-5);
	first.m_tEnd = tEnd/2;
	{
		SolverControlFramework framework(&first);
		framework.m_logDir = ZEK::Path(dir.str());
		framework.m_restartFilename = ZEK::Path(dir.path("restart.bin"));
		framework.restart(0);
	}
	ASSERT_EQ(std::filesystem::file_size(dir.path("restart.bin")), 12u + 8*6);
	// (of that form is also the earlier check point a fresh run killed on the way set aside, its only
	// copy: it goes once a run's own files are in place, not when a run starts)
	EXPECT_EQ(fileBytes(dir.path(goneCopy)), "left behind") << "a file of that form is removed at a run's start";

	// continuation from the last block
	DecayModelWithData second(3, 3e-5);
	second.m_tEnd = tEnd;
	{
		SolverControlFramework framework(&second);
		framework.m_logDir = ZEK::Path(dir.str());
		framework.m_restartFilename = ZEK::Path(dir.path("restart.bin"));
		framework.restart(-1);
	}
	// the model's restart data came back: outputs 0 .. 5 h before, 6 .. 10 h now
	EXPECT_EQ(second.m_outputCount, 11);
	EXPECT_EQ(second.m_outputTimes.front(), 6*3600);
	ASSERT_EQ(second.m_outputTimes.back(), tEnd);
	const std::vector<double> & yCont = second.m_outputValues.back();
	const std::vector<double> & yRef = reference.m_outputValues.back();
	for (unsigned int i = 0; i < 3; ++i)
		EXPECT_NEAR(yCont[i], yRef[i], 1e-3*std::fabs(yRef[i]));
	const std::string own = std::to_string(::getpid());
	EXPECT_FALSE(std::filesystem::exists(dir.path("restart.bin.tmp" + own + ".tmp" + own)))
		<< "the copy is not left behind";
	std::ifstream usersFile(dir.path("restart.bin.tmp"));
	EXPECT_EQ(std::string((std::istreambuf_iterator<char>(usersFile)), std::istreambuf_iterator<char>()), "the user's");

	// statistics appended without a second header
	std::ifstream stats(dir.path("integrator_cvode_stats.tsv"));
	std::string line;
	int headers = 0, rows = 0;
	double lastTime = -1;
	bool ascending = true;
	while (std::getline(stats, line)) {
		if (line.find("Time [s]") != std::string::npos) {
			++headers;
			continue;
		}
		++rows;
		double t = std::stod(line);
		ascending = ascending && t > lastTime;
		lastTime = t;
	}
	EXPECT_EQ(headers, 1);
	// the first half's rows up to the check point at 5 h (the row of its step past 5 h goes: the
	// continuation computes that time again), then the second half's
	EXPECT_EQ(rows, 4 + 5);
	EXPECT_TRUE(ascending);
}


TEST(RestartFile, ModelOfAnotherSizeIsRefused) {
	KorvinaTest::MessageRecorder recorder;
	KorvinaTest::ScratchDir dir;
	writeBlocks(dir.path("restart.bin"), {3600}, 3);
	DecayModel model(4, 3e-5);
	SolverControlFramework framework(&model);
	framework.m_restartFilename = ZEK::Path(dir.path("restart.bin"));
	EXPECT_EQ(KorvinaTest::thrownMessage([&] { framework.restart(-1); }),
			  "Error reading restart data.|[SolverControlFramework::restart]");
	EXPECT_EQ(recorder.count(ZEK::MessageType::Error,
							 "Size mismatch between restart file (n = 4) and size returned by model (n = 5)"), 1);
	// the file is left as it was
	EXPECT_EQ(std::filesystem::file_size(dir.path("restart.bin")), 44u);
}


TEST(RestartFile, BrokenFilesAreReadFailures) {
	struct Case {
		const char * name;
		std::string bytes;
		const char * message;
	};
	std::string twoBlocks;
	{
		KorvinaTest::ScratchDir dir;
		writeBlocks(dir.path("b"), {100, 200}, 3);
		std::ifstream in(dir.path("b"), std::ios::binary);
		twoBlocks.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}
	// second block claims 3 values
	std::string otherCount = twoBlocks;
	std::uint32_t four = 3;
	std::memcpy(&otherCount[44 + 8], &four, 4);
	const Case cases[] = {
		// a run stopped before its first check point: the user is told to start without -r
		{"empty", std::string(), "holds no check point: either the run stopped before its first check point or "
								 "its check point could not be written."},
		{"shorter than a block header", std::string(11, '\0'), "Start the run again without -r."},
		{"first block cut short", twoBlocks.substr(0, 30), "holds no check point: either the run stopped before its first check point"},
		{"last block with another count", otherCount, "Error reading last block in restart file."}
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		KorvinaTest::MessageRecorder recorder;
		KorvinaTest::ScratchDir dir;
		dir.write("restart.bin", c.bytes);
		DecayModel model(3, 3e-5);
		SolverControlFramework framework(&model);
		framework.m_restartFilename = ZEK::Path(dir.path("restart.bin"));
		std::vector<double> values(3, 0.0);
		double tBlock = 0;
		EXPECT_FALSE(framework.readRestartInfo(-1, 0, tBlock, values.data(), nullptr));
		EXPECT_EQ(recorder.count(ZEK::MessageType::Error, c.message), 1);
	}
}


TEST(RestartFile, BlockSelectedByTime) {
	KorvinaTest::MessageRecorder setupMessages;
	KorvinaTest::ScratchDir dir;
	writeBlocks(dir.path("restart.bin"), {100, 200, 300}, 3);
	DecayModel model(3, 3e-5);
	SolverControlFramework framework(&model);
	framework.m_restartFilename = ZEK::Path(dir.path("restart.bin"));
	const std::pair<double, double> cases[] = {{250, 200}, {200, 100}, {50, 100}};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.first);
		std::vector<double> values(3, 0.0);
		double tBlock = 0;
		ASSERT_TRUE(framework.readRestartInfo(-2, c.first, tBlock, values.data(), nullptr));
		EXPECT_EQ(tBlock, c.second);
		EXPECT_EQ(values, (std::vector<double>{c.second, c.second + 1, c.second + 2}));
	}
	KorvinaTest::MessageRecorder recorder;
	std::vector<double> values(3, 0.0);
	double tBlock = 0;
	EXPECT_FALSE(framework.readRestartInfo(-2, 400, tBlock, values.data(), nullptr));
	EXPECT_EQ(recorder.count(ZEK::MessageType::Error, "Error reading block after time t = 300 in restart file."), 1);
}


TEST(RestartFile, ContinueFromBlockSelectedByTime) {
	KorvinaTest::MessageRecorder recorder;
	KorvinaTest::ScratchDir dir;
	DecayModel first(3, 3e-5);
	first.m_tEnd = 5*3600;
	{
		SolverControlFramework framework(&first);
		framework.m_restartFilename = ZEK::Path(dir.path("restart.bin"));
		framework.m_restartMode = 2;
		framework.restart(0);
	}
	std::vector<Block> blocks = readBlocks(dir.path("restart.bin"));
	ASSERT_GE(blocks.size(), 4u);
	DecayModel second(3, 3e-5);
	second.m_tEnd = 5*3600;
	SolverControlFramework framework(&second);
	framework.m_restartFilename = ZEK::Path(dir.path("restart.bin"));
	framework.restartFrom(blocks[2].t + 1);
	// the last block not after the time that has a successor
	EXPECT_EQ(second.m_stepTimes.front(), blocks[2].t);
	EXPECT_LT(second.maxRelError(second.tEnd(), second.m_outputValues.back().data()), 1e-4);
}


TEST(RestartFile, ListingOfTimePoints) {
	KorvinaTest::ScratchDir dir;
	writeBlocks(dir.path("restart.bin"), {30, 7200, 3.1536e7}, 2);
	KorvinaTest::MessageRecorder recorder;
	EXPECT_TRUE(SolverControlFramework::printRestartFileInfo(ZEK::Path(dir.path("restart.bin"))));
	ASSERT_EQ(recorder.m_entries.size(), 4u);
	EXPECT_EQ(recorder.m_entries[0].msg, "Time points stored in restart file:\n");
	EXPECT_EQ(recorder.m_entries[1].msg, "  30.000 s\n");
	EXPECT_EQ(recorder.m_entries[2].msg, "   2.000 h\n");
	EXPECT_EQ(recorder.m_entries[3].msg, "   1.000 a\n");
	EXPECT_EQ(recorder.m_entries[1].verbose, -1);

	KorvinaTest::MessageRecorder missing;
	EXPECT_FALSE(SolverControlFramework::printRestartFileInfo(ZEK::Path(dir.path("none.bin"))));
	EXPECT_EQ(missing.count(ZEK::MessageType::Error, "Cannot open restart file '"), 1);
}


TEST(RestartFile, FailedWriteKeepsThePreviousFile) {
	KorvinaTest::MessageRecorder recorder;
	KorvinaTest::ScratchDir dir;
	writeBlocks(dir.path("restart.bin"), {100}, 3);
	// the new content cannot be written next to the file
	std::filesystem::create_directory(dir.path("restart.bin.tmp" + std::to_string(::getpid())));
	DecayModel model(3, 3e-5);
	SolverControlFramework framework(&model);
	framework.m_restartFilename = ZEK::Path(dir.path("restart.bin"));
	std::vector<double> y = {1, 2, 3};
	framework.appendRestartInfo(200, y.data());
	EXPECT_EQ(recorder.count(ZEK::MessageType::Warning, "Cannot write restart file '"), 1);
	std::vector<Block> blocks = readBlocks(dir.path("restart.bin"));
	ASSERT_EQ(blocks.size(), 1u);
	EXPECT_EQ(blocks[0].t, 100);
	// the failure is kept with the file's name until a block is written again
	EXPECT_EQ(framework.restartWriteFailure().find("Couldn't write file '" + dir.path("restart.bin") + "'"), 0u)
		<< framework.restartWriteFailure();
	EXPECT_TRUE(std::filesystem::exists(dir.path("restart.bin.failed")));
	std::filesystem::remove(dir.path("restart.bin.tmp" + std::to_string(::getpid())));
	framework.appendRestartInfo(300, y.data());
	EXPECT_EQ(framework.restartWriteFailure(), "");
	EXPECT_FALSE(std::filesystem::exists(dir.path("restart.bin.failed")));
	blocks = readBlocks(dir.path("restart.bin"));
	ASSERT_EQ(blocks.size(), 1u);
	EXPECT_EQ(blocks[0].t, 300);
}


/*! A check point that keeps failing (a folder at the restart file's name) is warned of once, at
	its first failure, and tried again quietly at every output after it, keeping the reason for the
	run's closing lines; after a check point that went through, the next failure is warned of again. */
TEST(RestartFile, FailingCheckPointsAreWarnedOfOnce) {
	KorvinaTest::ScratchDir dir;
	DecayModel model(3, 3e-5);
	for (int mode : {1, 2}) {
		SCOPED_TRACE("restart mode " + std::to_string(mode));
		const std::string path = dir.path("restart" + std::to_string(mode) + ".bin");
		std::filesystem::create_directories(path + "/x");
		SolverControlFramework framework(&model);
		framework.m_restartFilename = ZEK::Path(path);
		framework.m_restartMode = mode;
		std::vector<double> y = {1, 2, 3};
		KorvinaTest::MessageRecorder recorder;
		for (int i = 1; i <= 5; ++i)
			framework.appendRestartInfo(100 * i, y.data());
		EXPECT_EQ(recorder.count(ZEK::MessageType::Warning, "Cannot write restart file '"), 1);
		EXPECT_EQ(framework.restartWriteFailure().find("Couldn't"), 0u) << framework.restartWriteFailure();

		std::filesystem::remove_all(path);
		framework.appendRestartInfo(600, y.data());
		EXPECT_EQ(framework.restartWriteFailure(), "");
		ASSERT_EQ(readBlocks(path).size(), 1u);

		std::filesystem::remove(path);
		std::filesystem::create_directories(path + "/x");
		framework.appendRestartInfo(700, y.data());
		framework.appendRestartInfo(800, y.data());
		EXPECT_EQ(recorder.count(ZEK::MessageType::Warning, "Cannot write restart file '"), 2);
		EXPECT_NE(framework.restartWriteFailure(), "");
	}
}


/*! A full disk fails every check point of a run (the rows were written): the system's reason is
	kept by the framework and beside the restart file, and a continued run names that state
	instead of a run that stopped before its first check point. */
TEST(RestartFile, CheckPointLostToAFullDiskIsNamedOnContinuing) {
	KorvinaTest::ScratchDir dir;
	DecayModel model(3, 3e-5);
	for (int mode : {0, 2}) {
		SCOPED_TRACE("restart mode " + std::to_string(mode));
		const std::string path = dir.path("restart" + std::to_string(mode) + ".bin");
		{ std::ofstream empty(path); }
		SolverControlFramework framework(&model);
		framework.m_restartFilename = ZEK::Path(path);
		framework.m_restartMode = mode;
		std::vector<double> y = {1, 2, 3};
		KorvinaTest::MessageRecorder recorder;
		{
			KorvinaTest::FullDisk disk(0);
			framework.appendRestartInfo(200, y.data());
		}
		EXPECT_EQ(recorder.count(ZEK::MessageType::Warning, "Cannot write restart file '"), 1);
		EXPECT_NE(framework.restartWriteFailure().find("File too large"), std::string::npos)
			<< framework.restartWriteFailure();
		EXPECT_EQ(std::filesystem::file_size(path), 0u);

		SolverControlFramework continued(&model);
		continued.m_restartFilename = ZEK::Path(path);
		KorvinaTest::MessageRecorder said;
		std::vector<double> values(3, 0.0);
		double tBlock = 0;
		EXPECT_FALSE(continued.readRestartInfo(-1, 0, tBlock, values.data(), nullptr));
		EXPECT_EQ(said.count(ZEK::MessageType::Error, "either the run stopped"), 0);
		EXPECT_EQ(said.count(ZEK::MessageType::Error, "The restart file '" + path + "' holds no check point: the last "
							 "check point could not be written: Couldn't write file '" + path + "'"), 1);
		// the listing of its check points names the file and the reason too
		KorvinaTest::MessageRecorder listed;
		EXPECT_FALSE(SolverControlFramework::printRestartFileInfo(ZEK::Path(path)));
		EXPECT_EQ(listed.count(ZEK::MessageType::Error, "Failed to read first block in restart file '" + path + "'. The "
							   "last check point could not be written: Couldn't write file '" + path + "'"), 1);
	}
}


/*! A check point that fails where its note cannot be made either (no inode left, here a folder
	in the note's place): the failure names the note with its reason, so that the run's closing
	lines say why a continued run will not know the reason. */
TEST(RestartFile, UnwritableFailureNoteIsNamedWithTheFailure) {
	KorvinaTest::ScratchDir dir;
	DecayModel model(3, 3e-5);
	const std::string path = dir.path("restart.bin");
	{ std::ofstream empty(path); }
	const std::string note = SolverControlFramework::restartFailureNotePath(ZEK::Path(path)).str();
	std::filesystem::create_directory(note);
	SolverControlFramework framework(&model);
	framework.m_restartFilename = ZEK::Path(path);
	framework.m_restartMode = 2;
	std::vector<double> y = {1, 2, 3};
	KorvinaTest::MessageRecorder recorder;
	{
		KorvinaTest::FullDisk disk(0);
		framework.appendRestartInfo(200, y.data());
	}
	const std::string failure = framework.restartWriteFailure();
	EXPECT_EQ(failure.find("Couldn't write file '" + path + "'"), 0u) << failure;
	EXPECT_NE(failure.find("Couldn't create the note '" + note + "' of this failure either"), std::string::npos)
		<< failure;
	EXPECT_NE(failure.find("Couldn't write file '" + note + "': it is not a regular file."), std::string::npos) << failure;
}


/*! A run continued after its output folder was backed up with hard links (cp -al) replaces its
	restart file with one of its own: the backup keeps its bytes. When the replacement cannot be
	written, the failure says why. */
TEST(RestartFile, ContinuedRunLeavesAHardLinkedBackup) {
	KorvinaTest::MessageRecorder recorder;
	KorvinaTest::ScratchDir dir;
	writeBlocks(dir.path("restart.bin"), {3600}, 3);
	std::filesystem::create_hard_link(dir.path("restart.bin"), dir.path("backup.bin"));
	std::ifstream in(dir.path("backup.bin"), std::ios::binary);
	const std::string before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	{
		DecayModel model(3, 3e-5);
		model.m_tEnd = 4*3600;
		SolverControlFramework framework(&model);
		framework.m_restartFilename = ZEK::Path(dir.path("restart.bin"));
		EXPECT_NO_THROW(framework.restart(-1));
	}
	std::ifstream again(dir.path("backup.bin"), std::ios::binary);
	EXPECT_EQ(before, std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()));
	EXPECT_EQ(std::filesystem::hard_link_count(dir.path("restart.bin")), 1u);

	// no room for the copy next to the restart file: the message names the cause
	std::filesystem::create_directory(dir.path("restart.bin.tmp" + std::to_string(::getpid())));
	DecayModel model(3, 3e-5);
	SolverControlFramework framework(&model);
	framework.m_restartFilename = ZEK::Path(dir.path("restart.bin"));
	try {
		framework.restart(-1);
		ADD_FAILURE() << "no exception";
	}
	catch (const ZEK::Exception & ex) {
		const std::vector<std::string> texts = KorvinaTest::messages(ex);
		ASSERT_EQ(texts.size(), 2u);
		EXPECT_EQ(texts[0], "Couldn't write file '" + dir.path("restart.bin") + "': its temporary file '"
				  + dir.path("restart.bin.tmp" + std::to_string(::getpid())) + "' could not be created: "
				  + std::strerror(EISDIR) + ".");
		const std::string own = std::to_string(::getpid());
		EXPECT_EQ(texts[1], "Couldn't copy temporary file '" + dir.path("restart.bin.tmp" + own + ".tmp" + own) + "' to '" +
				  dir.path("restart.bin") + "'.");
	}
}


TEST(RestartFile, EveryDamagedWordIsRefused) {
	// each 8-byte word of a two-block file (and the count of each block) changed in one bit: the
	// block read is refused, naming the file, unless the change lies in a block that is not read
	KorvinaTest::ScratchDir dir;
	writeBlocks(dir.path("good.bin"), {100, 200}, 3);
	const std::string good = fileBytes(dir.path("good.bin"));
	const std::size_t blockLength = 44;
	std::vector<std::size_t> offsets;
	for (std::size_t b = 0; b < 2; ++b) {
		offsets.push_back(b*blockLength);		// t
		offsets.push_back(b*blockLength + 8);	// count
		for (std::size_t w = 0; w < 4; ++w)
			offsets.push_back(b*blockLength + 12 + 8*w);
	}
	for (const std::size_t offset : offsets) {
		for (const int selection : { -1, -2 }) {
			SCOPED_TRACE("byte " + std::to_string(offset) + ", selection " + std::to_string(selection));
			std::string bytes = good;
			bytes[offset + 1] = static_cast<char>(bytes[offset + 1] ^ 0x10);
			dir.write("restart.bin", bytes);
			DecayModel model(3, 3e-5);
			SolverControlFramework framework(&model);
			framework.m_restartFilename = ZEK::Path(dir.path("restart.bin"));
			KorvinaTest::MessageRecorder recorder;
			std::vector<double> values(3, 0.0);
			double tBlock = 0;
			// -1 reads the last block; -2 (continuing from 250 s) reads both
			const bool read = framework.readRestartInfo(selection, 250, tBlock, values.data(), nullptr);
			const bool untouchedBlock = selection == -1 && offset < blockLength && offset != 8;
			if (untouchedBlock) {
				EXPECT_TRUE(read);
				EXPECT_EQ(tBlock, 200);
				continue;
			}
			EXPECT_FALSE(read);
			EXPECT_EQ(recorder.count(ZEK::MessageType::Error), 1) << "one message names the fault";
			if (offset != 8 && offset != blockLength + 8) {
				EXPECT_EQ(recorder.count(ZEK::MessageType::Error, "does not match its data: the file is damaged."), 1);
			}
		}
	}
}


TEST(RestartFile, BlocksWithoutChecksumAreRefused) {
	// files of an older solver version hold no checksum: their data cannot be checked
	KorvinaTest::ScratchDir dir;
	writeBlocks(dir.path("restart.bin"), {100, 200}, 3, false);
	DecayModel model(3, 3e-5);
	SolverControlFramework framework(&model);
	framework.m_restartFilename = ZEK::Path(dir.path("restart.bin"));
	KorvinaTest::MessageRecorder recorder;
	EXPECT_EQ(KorvinaTest::thrownMessage([&] { framework.restart(-1); }),
			  "Error reading restart data.|[SolverControlFramework::restart]");
	EXPECT_EQ(recorder.count(ZEK::MessageType::Error, "holds no checksums (it was written by an older solver version)"), 1);
	EXPECT_EQ(std::filesystem::file_size(dir.path("restart.bin")), 72u) << "the file is left as it was";
}


// A pipe or a directory in place of the restart file is refused before it is opened: reading a pipe
// would wait for a writer. A writer opening the pipe later lets a reader that did open it go on, so a
// mistaken open shows up as a wrong message instead of a hang.
TEST(RestartFile, EntriesOtherThanRegularFilesAreRefused) {
	enum Road { ReadBlock, Listing, LastBlock };
	const char * const kinds[] = { "pipe", "directory" };
	for (const char * kind : kinds) {
		for (Road road : { ReadBlock, Listing, LastBlock }) {
			SCOPED_TRACE(std::string(kind) + " road " + std::to_string(road));
			KorvinaTest::ScratchDir dir;
			const std::string path = dir.path("restart.bin");
			const bool pipe = std::string(kind) == "pipe";
			if (pipe)
				ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
			else
				std::filesystem::create_directory(path);
			std::thread unblock;
			if (pipe)
				unblock = std::thread([path] {
					std::this_thread::sleep_for(std::chrono::seconds(2));
					const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
					if (fd >= 0)
						::close(fd);
				});
			KorvinaTest::MessageRecorder recorder;
			const std::string expected = "The restart file '" + path + "' is not a regular file.";
			if (road == ReadBlock) {
				DecayModel model(3, 3e-5);
				SolverControlFramework framework(&model);
				framework.m_restartFilename = ZEK::Path(path);
				std::vector<double> values(3, 0.0);
				double tBlock = 0;
				EXPECT_FALSE(framework.readRestartInfo(-1, 0, tBlock, values.data(), nullptr));
				EXPECT_EQ(recorder.count(ZEK::MessageType::Error, expected), 1);
			}
			else if (road == Listing) {
				EXPECT_FALSE(SolverControlFramework::printRestartFileInfo(ZEK::Path(path)));
				EXPECT_EQ(recorder.count(ZEK::MessageType::Error, expected), 1);
			}
			else {
				double t = 0;
				const auto start = std::chrono::steady_clock::now();
				EXPECT_FALSE(SolverControlFramework::lastRestartBlockTime(ZEK::Path(path), t));
				EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
			}
			if (unblock.joinable())
				unblock.join();
		}
	}
}


namespace {

/*! A file name of the given length in bytes ending in ".bin"; "restart.bin" for 11. */
std::string restartNameOfLength(std::size_t length) {
	return length == 11 ? std::string("restart.bin") : std::string(length - 4, 'r') + ".bin";
}

std::vector<std::string> namesIn(const std::string & folder) {
	std::vector<std::string> names;
	for (const std::filesystem::directory_entry & e : std::filesystem::directory_iterator(folder))
		names.push_back(e.path().filename().string());
	std::sort(names.begin(), names.end());
	return names;
}

std::vector<double> blockTimes(const std::string & path) {
	std::vector<double> times;
	for (const Block & b : readBlocks(path))
		times.push_back(b.t);
	return times;
}

} // namespace


/*! The restart file is the run's own: whatever stands at its name (a link into another folder, a
	link to nothing, a file shared with a backup through a hard link) and however long its name (up
	to the longest the folder takes), a block replacing the file (mode 1), a block appended (mode 2)
	and a continued run write a file of its own at that name; the linked file and the backup keep
	their bytes, and no temporary file is left. */
TEST(RestartFile, EveryWriterKeepsToAFileOfItsOwn) {
	namespace fs = std::filesystem;
	enum Kind { Missing, Plain, Symlink, Dangling, HardLink };
	enum Writer { Replaced, Appended, Continued };
	const char * const KINDS[] = { "missing", "plain", "symbolic link", "dangling link", "hard link" };
	const char * const WRITERS[] = { "block replacing the file", "block appended", "continued run" };
	for (std::size_t length : { 11u, 246u, 251u, 252u, 255u })
		for (Writer writer : { Replaced, Appended, Continued })
			for (Kind kind : { Missing, Plain, Symlink, Dangling, HardLink }) {
				if (writer == Continued && (kind == Missing || kind == Dangling))
					continue;	// nothing to continue from
				SCOPED_TRACE(std::to_string(length) + " bytes, " + WRITERS[writer] + ", " + KINDS[kind]);
				KorvinaTest::ScratchDir dir;
				fs::create_directories(dir.path("var"));
				const std::string name = restartNameOfLength(length);
				const std::string target = dir.path("var/" + name);
				const std::string linked = dir.path("linked.bin");
				const std::string backup = dir.path("backup.bin");
				const double tOld = writer == Continued ? 3600 : 100;
				switch (kind) {
					case Missing : break;
					case Plain : writeBlocks(target, {tOld}, 3); break;
					case Symlink :
						writeBlocks(linked, {tOld}, 3);
						fs::create_symlink("../linked.bin", target); break;
					case Dangling : fs::create_symlink("../linked.bin", target); break;
					case HardLink :
						writeBlocks(target, {tOld}, 3);
						fs::create_hard_link(target, backup); break;
				}
				const std::string old = kind == Symlink ? fileBytes(linked) : fileBytes(target);
				KorvinaTest::MessageRecorder recorder;
				DecayModel model(3, 3e-5);
				model.m_tEnd = 4*3600;
				SolverControlFramework framework(&model);
				framework.m_restartFilename = ZEK::Path(target);
				if (writer == Continued) {
					EXPECT_NO_THROW(framework.restart(-1));
					const std::vector<double> times = blockTimes(target);
					ASSERT_FALSE(times.empty());
					EXPECT_EQ(times.back(), model.tEnd());
					EXPECT_EQ(fs::file_size(target) % 44, 0u);
				}
				else {
					framework.m_restartMode = writer == Replaced ? 1 : 2;
					const std::vector<double> y = {1, 2, 3};
					framework.appendRestartInfo(200, y.data());
					const bool kept = writer == Appended && kind != Missing && kind != Dangling;
					EXPECT_EQ(blockTimes(target), kept ? (std::vector<double>{100, 200}) : (std::vector<double>{200}));
				}
				EXPECT_EQ(recorder.count(ZEK::MessageType::Warning), 0);
				EXPECT_FALSE(fs::is_symlink(fs::symlink_status(target)));
				std::error_code ec;
				EXPECT_EQ(fs::hard_link_count(target, ec), 1u) << ec.message();
				if (kind == Symlink) {
					EXPECT_EQ(fileBytes(linked), old) << "the linked file keeps its bytes";
				}
				if (kind == Dangling) {
					EXPECT_FALSE(fs::exists(linked)) << "nothing is written through the link";
				}
				if (kind == HardLink) {
					EXPECT_EQ(fileBytes(backup), old) << "the backup keeps its bytes";
				}
				EXPECT_EQ(namesIn(dir.path("var")), std::vector<std::string>{name});
			}
}


/*! A block that cannot be written whole (a full disk) leaves the restart file with its earlier
	blocks, and the warning says why; a linked file or a backup sharing the file keeps its bytes. The
	next block is written once there is room again. */
TEST(RestartFile, FailedBlockWriteLeavesTheFileWhole) {
	namespace fs = std::filesystem;
	enum Kind { Plain, Symlink, HardLink };
	const char * const KINDS[] = { "plain", "symbolic link", "hard link" };
	for (unsigned int mode : { 1u, 2u })
		for (Kind kind : { Plain, Symlink, HardLink }) {
			SCOPED_TRACE("mode " + std::to_string(mode) + ", " + KINDS[kind]);
			KorvinaTest::ScratchDir dir;
			fs::create_directories(dir.path("var"));
			const std::string target = dir.path("var/restart.bin");
			const std::string other = dir.path("other.bin");
			writeBlocks(kind == Symlink ? other : target, {100}, 3);
			if (kind == Symlink)
				fs::create_symlink("../other.bin", target);
			if (kind == HardLink)
				fs::create_hard_link(target, other);
			const std::string old = fileBytes(kind == Symlink ? other : target);
			DecayModel model(3, 3e-5);
			SolverControlFramework framework(&model);
			framework.m_restartFilename = ZEK::Path(target);
			framework.m_restartMode = mode;
			const std::vector<double> y = {1, 2, 3};
			{
				KorvinaTest::MessageRecorder recorder;
				// mode 2: room for the old block, not for the new one after it; mode 1: not for a new file's block
				KorvinaTest::FullDisk full(mode == 2 ? 64 : 30);
				framework.appendRestartInfo(200, y.data());
				EXPECT_EQ(recorder.count(ZEK::MessageType::Warning, "restart file '" + target + "'"), 1);
				EXPECT_EQ(recorder.count(ZEK::MessageType::Warning, std::strerror(EFBIG)), 1);
			}
			EXPECT_EQ(fileBytes(target), old);
			if (kind != Plain) {
				EXPECT_EQ(fileBytes(other), old);
			}
			// the note of the failed block beside the file
			EXPECT_EQ(namesIn(dir.path("var")), (std::vector<std::string>{"restart.bin", "restart.bin.failed"}));
			// room again
			KorvinaTest::MessageRecorder recorder;
			framework.appendRestartInfo(300, y.data());
			EXPECT_EQ(recorder.count(ZEK::MessageType::Warning), 0);
			EXPECT_EQ(namesIn(dir.path("var")), std::vector<std::string>{"restart.bin"});
			EXPECT_EQ(blockTimes(target), mode == 2 ? (std::vector<double>{100, 300}) : (std::vector<double>{300}));
			if (kind != Plain) {
				EXPECT_EQ(fileBytes(other), old);
			}
		}
}


/*! Blocks are appended after the last whole block: a block cut short (a run killed while writing
	it, a failed write that could not be cut off again) goes first, so that the new one is read. */
TEST(RestartFile, AppendedBlockFollowsTheLastWholeBlock) {
	KorvinaTest::ScratchDir dir;
	writeBlocks(dir.path("restart.bin"), {100, 200}, 3);
	std::filesystem::resize_file(dir.path("restart.bin"), 44 + 20);
	DecayModel model(3, 3e-5);
	SolverControlFramework framework(&model);
	framework.m_restartFilename = ZEK::Path(dir.path("restart.bin"));
	framework.m_restartMode = 2;
	const std::vector<double> y = {1, 2, 3};
	framework.appendRestartInfo(300, y.data());
	EXPECT_EQ(blockTimes(dir.path("restart.bin")), (std::vector<double>{100, 300}));
	EXPECT_EQ(std::filesystem::file_size(dir.path("restart.bin")), 88u);
	double t = 0;
	ASSERT_TRUE(SolverControlFramework::lastRestartBlockTime(ZEK::Path(dir.path("restart.bin")), t));
	EXPECT_EQ(t, 300);
}


/*! A restart file the user marked read-only is neither replaced nor removed: a fresh start and a
	continued run are refused before the first output, naming the file and that it is
	write-protected; the file keeps its bytes and its permissions. */
TEST(RestartFile, WriteProtectedFileRefusesTheRun) {
	namespace fs = std::filesystem;
	const fs::perms READ_ONLY = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
	for (bool continued : { false, true }) {
		SCOPED_TRACE(continued ? "continued run" : "fresh start");
		KorvinaTest::ScratchDir dir;
		const std::string path = dir.path("restart.bin");
		writeBlocks(path, {100, 200}, 5);	// the three states and the model's two values
		fs::permissions(path, READ_ONLY);
		const std::string before = fileBytes(path);
		DecayModelWithData model(3, 3e-5);
		SolverControlFramework framework(&model);
		framework.m_restartFilename = ZEK::Path(path);
		KorvinaTest::MessageRecorder recorder;
		try {
			framework.restart(continued ? -1 : 0);
			ADD_FAILURE() << "the run was not refused";
		}
		catch (const ZEK::Exception & ex) {
			const std::vector<std::string> texts = KorvinaTest::messages(ex);
			EXPECT_NE(std::find(texts.begin(), texts.end(), "Couldn't write file '" + path + "': the file is write-protected."),
					  texts.end()) << ::testing::PrintToString(texts);
		}
		EXPECT_EQ(model.m_outputCount, 0);
		EXPECT_EQ(fileBytes(path), before);
		EXPECT_EQ(fs::status(path).permissions(), READ_ONLY);
		EXPECT_EQ(recorder.count(ZEK::MessageType::Warning, "was removed"), 0);
	}
}


/*! The note of a failed check point is told with what the restart file holds: after the time
	points of the earlier check points that the listing shows, and in place of a reason when the
	note itself is empty (the full disk took its bytes too), where nothing was said before. */
TEST(RestartFile, FailureNoteIsToldWithTheCheckPointsOrItsLoss) {
	const std::string reason = "Couldn't write file 'restart.bin': No space left on device.";
	const struct { const char * m_name; bool m_blocks; bool m_noteEmpty; } cases[] = {
		{ "earlier check points, note with its reason", true, false },
		{ "earlier check points, empty note", true, true },
		{ "no check point, empty note", false, true },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_name);
		KorvinaTest::ScratchDir dir;
		const std::string path = dir.path("restart.bin");
		if (c.m_blocks)
			writeBlocks(path, {30, 7200}, 3);
		else
			dir.write("restart.bin", "");
		const std::string note = SolverControlFramework::restartFailureNotePath(ZEK::Path(path)).str();
		dir.write("restart.bin.failed", c.m_noteEmpty ? std::string() : reason + "\n");
		const std::string told = c.m_noteEmpty ? "Couldn't write file '" + path + "'. Its reason could not be "
			"written to the note '" + note + "' either" : reason;

		KorvinaTest::MessageRecorder listed;
		EXPECT_EQ(SolverControlFramework::printRestartFileInfo(ZEK::Path(path)), c.m_blocks);
		if (c.m_blocks) {
			EXPECT_EQ(listed.count(ZEK::MessageType::Progress, "   2.000 h"), 1);
			EXPECT_EQ(listed.count(ZEK::MessageType::Warning, "A later check point could not be written: " + told), 1);
		}
		else {
			EXPECT_EQ(listed.count(ZEK::MessageType::Error, told), 1);
			DecayModel model(3, 3e-5);
			SolverControlFramework continued(&model);
			continued.m_restartFilename = ZEK::Path(path);
			KorvinaTest::MessageRecorder said;
			std::vector<double> values(3, 0.0);
			double tBlock = 0;
			EXPECT_FALSE(continued.readRestartInfo(-1, 0, tBlock, values.data(), nullptr));
			EXPECT_EQ(said.count(ZEK::MessageType::Error, told), 1);
		}
	}
}


/*! The listing shows the check points a continued run could start from: whole blocks that match
	their checksum. A block cut short (a run stopped while writing it) and damaged blocks are named
	and left out; a file without one whole check point is an error. */
TEST(RestartFile, ListingShowsOnlyWholeCheckedBlocks) {
	// three blocks of 36 bytes (t, count, two values and the checksum word) at 30 s, 2 h and 1 a
	const std::size_t BLOCK = 36;
	const struct {
		const char *				m_name;
		std::size_t					m_size;
		std::vector<std::size_t>	m_damagedBytes;
		std::vector<std::string>	m_listed;	// empty: refused
		std::string					m_said;
	} cases[] = {
		// a fresh run before its first check point (or one killed then) leaves the file empty
		{ "empty file", 0, {}, {}, "Failed to read first block in restart file '%1'. The file is empty: no check "
		  "point has been written yet." },
		{ "shorter than a block header", 11, {}, {}, "Failed to read first block in restart file '%1'. It holds no "
		  "check point: its 11 bytes are a first block cut short" },
		{ "last block cut short", 3*BLOCK - 1, {}, { "  30.000 s\n", "   2.000 h\n" },
		  "ends in a block cut short (its last 35 bytes" },
		{ "first block cut short", BLOCK - 1, {}, {}, "holds no check point: its 35 bytes are a first block cut short" },
		{ "block header only", 13, {}, {}, "holds no check point: its 13 bytes are a first block cut short" },
		{ "middle block damaged", 3*BLOCK, { BLOCK + 20 }, { "  30.000 s\n", "   1.000 a\n" },
		  "block #2 does not match its checksum: it is damaged and not listed" },
		{ "first and last block damaged", 3*BLOCK, { 20, 2*BLOCK + 20 }, { "   2.000 h\n" },
		  "blocks #1, #3 do not match their checksums" },
		{ "last block damaged", 3*BLOCK, { 2*BLOCK + 20 }, { "  30.000 s\n", "   2.000 h\n" },
		  "its last block is damaged, so a run continued with -r is refused" },
		{ "every block damaged", 3*BLOCK, { 20, BLOCK + 20, 2*BLOCK + 20 }, {}, "none of its 3 block(s) matches its checksum" },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_name);
		KorvinaTest::ScratchDir dir;
		const std::string path = dir.path("restart.bin");
		writeBlocks(path, {30, 7200, 3.1536e7}, 2);
		std::string bytes = fileBytes(path);
		ASSERT_EQ(bytes.size(), 3*BLOCK);
		for (std::size_t at : c.m_damagedBytes)
			bytes[at] = static_cast<char>(bytes[at] ^ 0x55);
		std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes.substr(0, c.m_size);

		KorvinaTest::MessageRecorder recorder;
		EXPECT_EQ(SolverControlFramework::printRestartFileInfo(ZEK::Path(path)), !c.m_listed.empty());
		std::vector<std::string> listed;
		for (const auto & entry : recorder.m_entries)
			if (entry.type == ZEK::MessageType::Progress && entry.msg != "Time points stored in restart file:\n")
				listed.push_back(entry.msg);
		EXPECT_EQ(listed, c.m_listed);
		const ZEK::MessageType kind = c.m_listed.empty() ? ZEK::MessageType::Error : ZEK::MessageType::Warning;
		std::string said = c.m_said;
		if (said.find("%1") != std::string::npos)
			said.replace(said.find("%1"), 2, path);
		EXPECT_EQ(recorder.count(kind, said), 1) << ::testing::PrintToString(recorder.m_entries.size());
	}
}


/*! Asked while a run writes into the output root (it holds the root's lock, here a child
	process), a restart file without a check point yet says that the run is going on, naming it. */
TEST(RestartFile, ListingDuringARunNamesTheRun) {
	KorvinaTest::ScratchDir dir;
	std::filesystem::create_directories(dir.path("root/var"));
	int ready[2];
	int stop[2];
	ASSERT_EQ(::pipe(ready), 0);
	ASSERT_EQ(::pipe(stop), 0);
	const pid_t child = ::fork();
	ASSERT_GE(child, 0);
	if (child == 0) {
		ZEK::OutputRootLock lock;
		long holderPid = 0;
		std::string errmsg;
		const char held = lock.acquire(dir.path("root"), holderPid, errmsg) ? 1 : 0;
		(void)!::write(ready[1], &held, 1);
		char c;
		(void)!::read(stop[0], &c, 1);
		::_exit(0);
	}
	char held = 0;
	ASSERT_EQ(::read(ready[0], &held, 1), 1);
	EXPECT_EQ(held, 1);
	// (the holder of the lock may be either)
	const std::string running = "A solver run or FMU instance (process " + std::to_string(static_cast<long>(child))
		+ ") is writing "
		"into this output root now";
	for (std::size_t size : { 0, 13 }) {
		SCOPED_TRACE(std::to_string(size) + " bytes");
		const std::string path = dir.path("root/var/restart.bin");
		std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(size, '\x01');
		KorvinaTest::MessageRecorder recorder;
		EXPECT_FALSE(SolverControlFramework::printRestartFileInfo(ZEK::Path(path)));
		EXPECT_EQ(recorder.count(ZEK::MessageType::Error, running), 1);
	}
	(void)!::write(stop[1], "x", 1);
	ASSERT_EQ(::waitpid(child, nullptr, 0), child);
	for (int fd : { ready[0], ready[1], stop[0], stop[1] })
		::close(fd);
	// without the run, nothing is said of one
	KorvinaTest::MessageRecorder recorder;
	EXPECT_FALSE(SolverControlFramework::printRestartFileInfo(ZEK::Path(dir.path("root/var/restart.bin"))));
	EXPECT_EQ(recorder.count(ZEK::MessageType::Error, "A solver run"), 0);
}


/*! A continuation refused for want of a readable check point (from the last one or from a chosen
	one) leaves the log files the run had set up anew as they were: the earlier progress rows stay,
	also once the run's streams are closed, and a file that was not there before is gone again. */
TEST(RestartFile, RefusedContinuationLeavesTheLogFiles) {
	const std::string earlier = "header\nrow 1\nrow 2\n";
	const struct { const char * m_name; bool m_chosen; std::size_t m_restartBytes; bool m_progressBefore; } cases[] = {
		{ "last check point, empty restart file", false, 0, true },
		{ "last check point, block cut short", false, 30, true },
		{ "chosen check point, empty restart file", true, 0, true },
		{ "chosen check point, block cut short", true, 30, true },
		{ "last check point, no progress file before", false, 0, false },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_name);
		KorvinaTest::ScratchDir dir;
		std::filesystem::create_directories(dir.path("log"));
		const std::string progressPath = dir.path("log/progress.tsv");
		if (c.m_progressBefore)
			dir.write("log/progress.tsv", earlier);
		const std::string restartPath = dir.path("restart.bin");
		writeBlocks(restartPath, {100}, 3);
		std::filesystem::resize_file(restartPath, c.m_restartBytes);
		DecayModel model(3, 3e-5);
		{
			// as the model's set-up opens it
			std::unique_ptr<std::ofstream> progress = openLogFile(ZEK::Path(progressPath), std::ios_base::trunc);
			*progress << "header\n" << std::flush;
			SolverControlFramework framework(&model);
			framework.m_logDir = ZEK::Path(dir.path("log"));
			framework.m_restartFilename = ZEK::Path(restartPath);
			SolverSession session("[test]", 1);
			SolverSession::Start start;
			start.m_continue = true;
			start.m_fromCheckPoint = c.m_chosen;
			start.m_checkPointTime = 50;
			KorvinaTest::MessageRecorder recorder;
			EXPECT_THROW(session.run(framework, start), ZEK::Exception);
			EXPECT_EQ(std::filesystem::exists(progressPath), c.m_progressBefore);
			if (c.m_progressBefore) {
				EXPECT_EQ(fileBytes(progressPath), earlier);
			}
			// (the model goes on holding its stream until it is destroyed)
			*progress << "row of no run\n" << std::flush;
		}
		EXPECT_EQ(std::filesystem::exists(progressPath), c.m_progressBefore);
		if (c.m_progressBefore) {
			EXPECT_EQ(fileBytes(progressPath), earlier);
		}
		const std::vector<std::string> failed = failedLogFiles();
		EXPECT_EQ(failed.end(), std::find(failed.begin(), failed.end(), progressPath));
		std::vector<std::string> entries;
		for (const auto & e : std::filesystem::directory_iterator(dir.path("log")))
			entries.push_back(e.path().filename().string());
		EXPECT_EQ(entries, c.m_progressBefore ? std::vector<std::string>{ "progress.tsv" } : std::vector<std::string>{});
	}
}


namespace {

/*! A decay model whose writing of the outputs fails at the given call (counted from 1; 0: never),
	as a result file on a full disk fails. */
class OutputFailingModel : public DecayModel {
public:
	using DecayModel::DecayModel;
	void writeOutputs(double t, const double * y) override {
		if (++m_outputCalls == m_failAtOutput)
			throw ZEK::Exception("Couldn't write file 'results/x.g6a': No space left on device.", "[test]");
		DecayModel::writeOutputs(t, y);
	}
	unsigned int m_outputCalls = 0;
	unsigned int m_failAtOutput = 0;
};

} // namespace


/*! A run that fails before it wrote a row of its own (at its first output, in its first steps, a
	fresh run and a continued one) gives back the earlier progress file it had set up anew, and
	nothing names it as cut; once it wrote rows of its own (a fresh run's start row too: its results
	are the run's), the progress file is the run's. No earlier file is left beside it. */
TEST(RestartFile, RunFailingBeforeItsFirstOutputGivesBackTheEarlierLogs) {
	const std::string earlier = "header\nrow 1\nrow 2\n";
	const struct {
		const char *	m_name;
		bool			m_continued;
		unsigned int	m_failAtOutput;
		double			m_failAfterTime;	// the model's evaluations fail past it (0: never)
		bool			m_earlierBack;
	} cases[] = {
		{ "fresh run, its output at the start", false, 1, 0, true },
		{ "fresh run, its first output after the start", false, 2, 0, false },
		{ "fresh run, its first steps", false, 0, 0.5, false },
		{ "continued run, its first output", true, 1, 0, true },
		{ "continued run, its first steps", true, 0, 100.5, true },
		{ "fresh run, after its first output", false, 3, 0, false },
		{ "continued run, after its first output", true, 2, 0, false },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_name);
		KorvinaTest::ScratchDir dir;
		std::filesystem::create_directories(dir.path("log"));
		const std::string progressPath = dir.path("log/progress.tsv");
		dir.write("log/progress.tsv", earlier);
		const std::string restartPath = dir.path("restart.bin");
		writeBlocks(restartPath, {100}, 3);
		OutputFailingModel model(3, 3e-5);
		model.m_failAtOutput = c.m_failAtOutput;
		model.m_failAfterTime = c.m_failAfterTime;
		model.m_failCode = -1;
		{
			// as the model's set-up opens it
			std::unique_ptr<std::ofstream> progress = openLogFile(ZEK::Path(progressPath), std::ios_base::trunc);
			*progress << "header\n" << std::flush;
			SolverControlFramework framework(&model);
			framework.m_logDir = ZEK::Path(dir.path("log"));
			framework.m_restartFilename = ZEK::Path(restartPath);
			SolverSession session("[test]", 1);
			SolverSession::Start start;
			start.m_continue = c.m_continued;
			KorvinaTest::MessageRecorder recorder;
			EXPECT_THROW(session.run(framework, start), ZEK::Exception);
			EXPECT_EQ(fileBytes(progressPath), c.m_earlierBack ? earlier : std::string("header\n"));
		}
		EXPECT_EQ(fileBytes(progressPath), c.m_earlierBack ? earlier : std::string("header\n"));
		const std::vector<std::string> failed = failedLogFiles();
		EXPECT_EQ(failed.end(), std::find(failed.begin(), failed.end(), progressPath));
		for (const auto & e : std::filesystem::directory_iterator(dir.path("log")))
			EXPECT_EQ(e.path().filename().string().find(".kept"), std::string::npos) << e.path();
	}
}


namespace {

/*! A statistics file as a stopped run left it: its header, rows up to the check point at 100 s and
	rows after it (marked "stale") that a run killed after its last check point wrote. */
const char * const STATS_BEFORE_CHECK_POINT =
	"                 Time [s]\tearlier\n"
	"            50.0000000000\tkept\n"
	"           100.0000000000\tkept\n";
const char * const STATS_AFTER_CHECK_POINT =
	"          3700.0000000000\tstale\n"
	"          7300.0000000000\tstale\n";

/*! The writers of statistics files of one case and the files they write. */
struct StatisticsWriters {
	const char *				m_name;
	std::vector<const char *>	m_files;
};

/*! Continues the run of the model from its check point at 100 s (the last one in its restart file,
	or one chosen before a later one) through a session, with statistics rows of every step. */
void continueWithStepStatistics(ModelInterface & model, const KorvinaTest::ScratchDir & dir, bool chosen) {
	SolverControlFramework framework(&model);
	framework.m_logDir = ZEK::Path(dir.path("log"));
	framework.m_restartFilename = ZEK::Path(dir.path("restart.bin"));
	framework.m_stepStatistics = true;
	SolverSession session("[test]", 1);
	SolverSession::Start start;
	start.m_continue = true;
	start.m_fromCheckPoint = chosen;
	start.m_checkPointTime = 100;
	session.run(framework, start);
}

/*! Runs the continuation of each case three times: continuing the files of a run killed after its
	last check point, continuing from a check point chosen before the last, and after a
	continuation that failed at its first output, which must leave the files as they were
	(continueRun(c, dir, failAtOutput, chosen) continues the run of case c). Then each file of the
	case holds the rows up to the check point byte for byte and the continuation's rows after them,
	of strictly rising times; nothing is left beside the files. */
template <typename Continuation>
void expectContinuedStatistics(const std::vector<StatisticsWriters> & cases, unsigned int n,
							   const Continuation & continueRun)
{
	for (std::size_t c = 0; c < cases.size(); ++c)
		for (int road = 0; road < 3; ++road) {
			const bool failedBefore = road == 2;
			const char * const roads[] = { ", continuing a run killed after its check point",
				", from a check point chosen before the last", ", after a continuation that failed at its first output" };
			SCOPED_TRACE(std::string(cases[c].m_name) + roads[road]);
			KorvinaTest::MessageRecorder recorder;
			KorvinaTest::ScratchDir dir;
			std::filesystem::create_directories(dir.path("log"));
			const std::string before = std::string(STATS_BEFORE_CHECK_POINT) + STATS_AFTER_CHECK_POINT;
			for (const char * name : cases[c].m_files)
				dir.write(std::string("log/") + name, before);
			writeBlocks(dir.path("restart.bin"), road == 1 ? std::vector<double>{100, 3700} : std::vector<double>{100}, n);
			if (failedBefore) {
				EXPECT_THROW(continueRun(c, dir, 1, false), ZEK::Exception);
				for (const char * name : cases[c].m_files)
					EXPECT_EQ(fileBytes(dir.path(std::string("log/") + name)), before) << name;
			}
			ASSERT_NO_THROW(continueRun(c, dir, 0, road == 1));
			for (const char * name : cases[c].m_files) {
				SCOPED_TRACE(name);
				const std::string text = fileBytes(dir.path(std::string("log/") + name));
				ASSERT_EQ(text.compare(0, std::strlen(STATS_BEFORE_CHECK_POINT), STATS_BEFORE_CHECK_POINT), 0) << text;
				std::istringstream rows(text.substr(std::strlen(STATS_BEFORE_CHECK_POINT)));
				std::string row;
				double last = 100;
				int own = 0;
				while (std::getline(rows, row)) {
					EXPECT_EQ(row.find("stale"), std::string::npos) << row;
					const double t = std::stod(row);
					EXPECT_GT(t, last) << row;
					last = t;
					++own;
				}
				EXPECT_GT(own, 0) << "the continuation's rows follow";
			}
			for (const auto & e : std::filesystem::directory_iterator(dir.path("log")))
				EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
		}
}

/*! The grid model whose writing of the outputs fails at the given call (counted from 1; 0: never). */
class OutputFailingGridModel : public GridTestModel {
public:
	using GridTestModel::GridTestModel;
	void writeOutputs(double /*t*/, const double * /*y*/) override {
		if (++m_outputCalls == m_failAtOutput)
			throw ZEK::Exception("Couldn't write file 'results/x.g6a': No space left on device.", "[test]");
	}
	unsigned int m_outputCalls = 0;
	unsigned int m_failAtOutput = 0;
};

} // namespace


/*! Every statistics file a continued run appends to holds the stopped run's rows up to the check
	point it continued from, byte for byte, then the rows of the continuation: no row of an earlier
	run after the check point stays, the times rise strictly. A continuation that fails before its
	first output (it wrote rows of every step) leaves the files as they were. */
TEST(RestartFile, ContinuedStatisticsHoldTheRowsUpToTheCheckPointThenTheirOwn) {
	const std::vector<StatisticsWriters> writers = {
		{ "CVODE with a direct solver", { "integrator_cvode_stats.tsv", "LES_direct_stats.tsv" } },
		{ "CVODE with an iterative solver", { "integrator_cvode_stats.tsv", "LES_iterative_stats.tsv" } },
		{ "implicit Euler", { "integrator_ImplicitEuler_stats.tsv", "LES_direct_stats.tsv" } },
		{ "explicit Euler", { "integrator_ExplicitEuler_stats.tsv" } },
		{ "Runge-Kutta 45", { "integrator_RK45_stats.tsv" } },
	};
	expectContinuedStatistics(writers, 3, [](std::size_t c, const KorvinaTest::ScratchDir & dir,
											 unsigned int failAtOutput, bool chosen) {
		IntegratorSundialsCVODE cvode;
		IntegratorImplicitEuler implicitEuler;
		IntegratorExplicitEuler explicitEuler;
		explicitEuler.m_dt = 60;
		IntegratorRungeKutta45 rk45;
		LESDense dense;
		LESGMRES gmres;
		IntegratorInterface * integrators[] = { &cvode, &cvode, &implicitEuler, &explicitEuler, &rk45 };
		LESInterface * solvers[] = { &dense, &gmres, &dense, nullptr, nullptr };
		OutputFailingModel model(3, 3e-5);
		model.m_tEnd = 3*3600;
		model.m_failAtOutput = failAtOutput;
		model.m_integrator = integrators[c];
		model.m_les = solvers[c];
		continueWithStepStatistics(model, dir, chosen);
	});
}


/*! As above for the writers of the alternating-direction integrator and preconditioners. */
TEST(RestartFile, ContinuedStatisticsOfTheAlternatingDirectionWriters) {
	const std::vector<StatisticsWriters> writers = {
		{ "ADI integrator", { "integrator_ADI_stats.tsv", "LES_direct_stats.tsv" } },
		{ "CVODE with an ADI preconditioner", { "integrator_cvode_stats.tsv", "LES_iterative_stats.tsv",
												"precond_adiboth_stats.tsv" } },
		{ "CVODE with a sparse ADI preconditioner", { "integrator_cvode_stats.tsv", "LES_iterative_stats.tsv",
													  "precond_adileft_stats.tsv" } },
	};
	expectContinuedStatistics(writers, 16, [](std::size_t c, const KorvinaTest::ScratchDir & dir,
											  unsigned int failAtOutput, bool chosen) {
		IntegratorADI adi;
		IntegratorSundialsCVODE cvode;
		LESGMRES gmres;
		PrecondADI precond(16, 1, PrecondInterface::Both);
		PrecondADISparse sparse(16, PrecondInterface::Left);
		IntegratorInterface * integrators[] = { &adi, &cvode, &cvode };
		LESInterface * solvers[] = { nullptr, &gmres, &gmres };
		PrecondInterface * preconditioners[] = { nullptr, &precond, &sparse };
		OutputFailingGridModel model(4, 4, 1);
		// (the check point's state is 100, 101, ...: slow changes against it)
		model.m_k[0] = 1e-6;
		model.m_tEnd = 3*3600;
		model.m_failAtOutput = failAtOutput;
		model.m_integrator = integrators[c];
		model.m_les = solvers[c];
		model.m_precond = preconditioners[c];
		// (as the model's set-up sizes them)
		precond.init(&model);
		continueWithStepStatistics(model, dir, chosen);
	});
}


namespace {

/*! A model that keeps the bytes of the statistics files at every check point: its data is taken
	right before the check point is written. */
template <typename Model>
class CheckPointWatchingModel : public Model {
public:
	using Model::Model;
	std::size_t serializationSize() const override { return 8; }
	void serialize(void *& dataPtr) const override {
		std::vector<std::string> files;
		for (const std::string & path : m_files)
			files.push_back(fileBytes(path));
		m_atCheckPoints.push_back(files);
		double * p = static_cast<double *>(dataPtr);
		*p = 0;
		dataPtr = p + 1;
	}
	std::vector<std::string>						m_files;
	mutable std::vector<std::vector<std::string>>	m_atCheckPoints;
};

/*! The length of the text's lines up to the first row of a time after t (the header included). */
std::size_t rowsUpTo(const std::string & text, double t) {
	std::istringstream lines(text);
	std::string line;
	std::size_t size = 0;
	while (std::getline(lines, line)) {
		char * end = nullptr;
		const double rowTime = std::strtod(line.c_str(), &end);
		if (end != line.c_str() && rowTime > t + 1e-6*std::max(1.0, std::fabs(t)))
			break;
		size += line.size() + 1;
	}
	return size;
}

/*! Runs the model from its start with a check point at every output (all kept) and statistics rows
	of every step: at each check point every file already holds, on disk, the rows up to its time,
	and what it holds then is the start of the finished file. */
template <typename Model>
void expectStatisticsOnDiskAtEveryCheckPoint(CheckPointWatchingModel<Model> & model, const KorvinaTest::ScratchDir & dir,
											 const std::vector<const char *> & files)
{
	for (const char * name : files)
		model.m_files.push_back(dir.path(std::string("log/") + name));
	{
		SolverControlFramework framework(&model);
		framework.m_logDir = ZEK::Path(dir.path("log"));
		framework.m_restartFilename = ZEK::Path(dir.path("restart.bin"));
		framework.m_restartMode = 2;
		framework.m_stepStatistics = true;
		framework.restart(0);
	}
	const std::vector<Block> blocks = readBlocks(dir.path("restart.bin"));
	ASSERT_GE(blocks.size(), 3u);
	ASSERT_EQ(model.m_atCheckPoints.size(), blocks.size());
	for (std::size_t f = 0; f < files.size(); ++f) {
		SCOPED_TRACE(files[f]);
		const std::string finished = fileBytes(model.m_files[f]);
		ASSERT_FALSE(finished.empty());
		for (std::size_t k = 0; k < blocks.size(); ++k) {
			SCOPED_TRACE("check point at t=" + std::to_string(blocks[k].t));
			const std::string & onDisk = model.m_atCheckPoints[k][f];
			EXPECT_EQ(finished.compare(0, onDisk.size(), onDisk), 0);
			EXPECT_GE(onDisk.size(), rowsUpTo(finished, blocks[k].t)) << onDisk;
		}
	}
}

} // namespace


/*! A run killed right after it wrote a check point never loses statistics rows before it: the rows
	of every writer up to a check point are in their files when the check point is written (the
	final one at the end included). */
TEST(RestartFile, StatisticsRowsUpToACheckPointAreWrittenBeforeIt) {
	const std::vector<StatisticsWriters> writers = {
		{ "CVODE with a direct solver", { "integrator_cvode_stats.tsv", "LES_direct_stats.tsv" } },
		{ "CVODE with an iterative solver", { "integrator_cvode_stats.tsv", "LES_iterative_stats.tsv" } },
		{ "implicit Euler", { "integrator_ImplicitEuler_stats.tsv", "LES_direct_stats.tsv" } },
		{ "explicit Euler", { "integrator_ExplicitEuler_stats.tsv" } },
		{ "Runge-Kutta 45", { "integrator_RK45_stats.tsv" } },
		{ "ADI integrator", { "integrator_ADI_stats.tsv", "LES_direct_stats.tsv" } },
		{ "CVODE with an ADI preconditioner", { "integrator_cvode_stats.tsv", "LES_iterative_stats.tsv",
												"precond_adiboth_stats.tsv" } },
	};
	for (std::size_t c = 0; c < writers.size(); ++c) {
		SCOPED_TRACE(writers[c].m_name);
		KorvinaTest::MessageRecorder recorder;
		KorvinaTest::ScratchDir dir;
		std::filesystem::create_directories(dir.path("log"));
		IntegratorSundialsCVODE cvode;
		IntegratorImplicitEuler implicitEuler;
		IntegratorExplicitEuler explicitEuler;
		explicitEuler.m_dt = 60;
		IntegratorRungeKutta45 rk45;
		IntegratorADI adi;
		LESDense dense;
		LESGMRES gmres;
		PrecondADI precond(16, 1, PrecondInterface::Both);
		IntegratorInterface * integrators[] = { &cvode, &cvode, &implicitEuler, &explicitEuler, &rk45, &adi, &cvode };
		LESInterface * solvers[] = { &dense, &gmres, &dense, nullptr, nullptr, nullptr, &gmres };
		if (c < 5) {
			CheckPointWatchingModel<DecayModel> model(3, 3e-5);
			model.m_tEnd = 4*3600;
			model.m_integrator = integrators[c];
			model.m_les = solvers[c];
			expectStatisticsOnDiskAtEveryCheckPoint(model, dir, writers[c].m_files);
		}
		else {
			CheckPointWatchingModel<GridTestModel> model(4, 4, 1);
			model.m_k[0] = 1e-6;
			model.m_tEnd = 4*3600;
			model.m_integrator = integrators[c];
			model.m_les = solvers[c];
			if (c == 6) {
				model.m_precond = &precond;
				precond.init(&model);
			}
			expectStatisticsOnDiskAtEveryCheckPoint(model, dir, writers[c].m_files);
		}
	}
}


/*! A run that writes no check point of its own leaves the earlier restart file and the note of its
	failed check point byte for byte: a test of the initialisation (fresh or continued) and a fresh
	run failing before its first check point, whatever the restart mode. The first check point of
	a fresh run replaces the earlier file: no block of it stays, also where every block is kept.
	The progress file of a test of the initialisation is the earlier one again. */
TEST(RestartFile, RunWithoutACheckPointOfItsOwnLeavesTheEarlierFile) {
	const std::string earlierProgress = "header\nrow 1\nrow 2\n";
	const struct {
		const char *	m_name;
		bool			m_testInit;
		bool			m_continued;
		unsigned int	m_mode;
		unsigned int	m_failAtOutput;	// 0: never
	} cases[] = {
		{ "test of the initialisation", true, false, 1, 0 },
		{ "continued test of the initialisation", true, true, 1, 0 },
		{ "fresh run failing at its first output after the start, one block", false, false, 1, 2 },
		{ "fresh run failing at its first output after the start, every block", false, false, 2, 2 },
		{ "fresh run failing at its first output after the start, block at the end", false, false, 0, 2 },
		{ "fresh run to its end, one block", false, false, 1, 0 },
		{ "fresh run to its end, every block", false, false, 2, 0 },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_name);
		KorvinaTest::ScratchDir dir;
		std::filesystem::create_directories(dir.path("log"));
		const std::string progressPath = dir.write("log/progress.tsv", earlierProgress);
		const std::string restartPath = dir.path("restart.bin");
		writeBlocks(restartPath, {100, 200}, 3);
		const std::string earlier = fileBytes(restartPath);
		const std::string note = dir.write("restart.bin.failed", "Couldn't write file 'restart.bin': No space left.\n");
		OutputFailingModel model(3, 3e-5);
		model.m_tEnd = 4*3600;
		model.m_failAtOutput = c.m_failAtOutput;
		const bool fails = c.m_failAtOutput != 0;
		{
			// as the model's set-up opens it
			std::unique_ptr<std::ofstream> progress = openLogFile(ZEK::Path(progressPath), std::ios_base::trunc);
			*progress << "header\n" << std::flush;
			SolverControlFramework framework(&model);
			framework.m_logDir = ZEK::Path(dir.path("log"));
			framework.m_restartFilename = ZEK::Path(restartPath);
			framework.m_restartMode = c.m_mode;
			framework.m_stopAfterInit = c.m_testInit;
			SolverSession session("[test]", 1);
			SolverSession::Start start;
			start.m_continue = c.m_continued;
			KorvinaTest::MessageRecorder recorder;
			if (fails) {
				EXPECT_THROW(session.run(framework, start), ZEK::Exception);
			}
			else {
				EXPECT_TRUE(SolverSession::succeeded(session.run(framework, start)));
			}
			if (c.m_testInit) {
				EXPECT_EQ(fileBytes(progressPath), earlierProgress);
			}
		}
		if (c.m_testInit || fails) {
			EXPECT_EQ(fileBytes(restartPath), earlier);
			EXPECT_EQ(fileBytes(dir.path("restart.bin.failed")), fileBytes(note));
			EXPECT_EQ(namesIn(dir.str()), (std::vector<std::string>{ "log", "restart.bin", "restart.bin.failed" }));
			continue;
		}
		const std::vector<Block> blocks = readBlocks(restartPath);
		ASSERT_FALSE(blocks.empty());
		EXPECT_EQ(blocks.back().t, model.tEnd());
		for (const Block & b : blocks) {
			ASSERT_EQ(b.values.size(), 4u);
			EXPECT_NE(b.values[1], b.t + 1) << "a block of the earlier file at t = " << b.t;
		}
		EXPECT_EQ(blocks.size() > 1, c.m_mode == 2);
		EXPECT_EQ(namesIn(dir.str()), (std::vector<std::string>{ "log", "restart.bin" }));
	}
}


/*! A run whose check points all fail (a folder at the restart file's name) warns of it once, in
	one wording from its set-up on, and names the reason once more on its closing lines, whether it
	ran to its end or was stopped on request: a continuation cannot start from where it ended. */
TEST(RestartFile, RunWithFailingCheckPointsNamesTheReasonOnItsClosingLines) {
	const struct { const char * m_name; bool m_stop; } cases[] = {
		{ "to its end", false },
		{ "stopped on request", true },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_name);
		KorvinaTest::ScratchDir dir;
		std::filesystem::create_directories(dir.path("log"));
		const std::string restartPath = dir.path("restart.bin");
		std::filesystem::create_directories(restartPath + "/x");
		DecayModel model(3, 3e-5);
		SolverControlFramework framework(&model);
		framework.m_logDir = ZEK::Path(dir.path("log"));
		framework.m_restartFilename = ZEK::Path(restartPath);
		framework.m_restartMode = 1;
		const std::atomic<bool> stop(c.m_stop);
		framework.m_stopRequest = &stop;
		SolverSession session("[test]", 1);
		SolverSession::Start start;
		KorvinaTest::MessageRecorder recorder;
		session.run(framework, start);
		EXPECT_EQ(recorder.count(ZEK::MessageType::Warning, "Cannot write restart file '" + restartPath
								 + "', trying again shortly."), 1);
		// (the set-up finds the failure first: it is not told again, in other words)
		EXPECT_EQ(recorder.count(ZEK::MessageType::Warning, "'" + restartPath + "'"), 1);
		EXPECT_EQ(recorder.count(ZEK::MessageType::Error, "The last check point could not be written: Couldn't write "
								 "file '" + restartPath + "'"), 1);
		EXPECT_TRUE(std::filesystem::is_directory(restartPath));
	}
}


namespace {

/*! Makes the check points fail from its first step on (a folder takes the restart file's name
	after the set-up wrote it) and, when asked to, requests the stop there. */
class CheckPointsFailAfterTheStart : public DecayModel {
public:
	CheckPointsFailAfterTheStart(const std::string & restartPath, std::atomic<bool> & stop, bool stopAtFirstStep) :
		DecayModel(3, 3e-5), m_restartPath(restartPath), m_stop(stop), m_stopAtFirstStep(stopAtFirstStep) {}
	void stepCompleted(double t, const double * y) override {
		DecayModel::stepCompleted(t, y);
		if (m_stepTimes.size() != 2)
			return;
		std::filesystem::remove(m_restartPath);
		std::filesystem::create_directories(m_restartPath + "/x");
		if (m_stopAtFirstStep)
			m_stop = true;
	}
	std::string			m_restartPath;
	std::atomic<bool> &	m_stop;
	bool				m_stopAtFirstStep;
};

} // namespace


/*! A check point that fails where the run ends after it (at the end, or before a stop) tells of
	no check point tried again; one failing on the way says that the next one tries again. */
TEST(RestartFile, AFailedLastCheckPointPromisesNoRetry) {
	const struct { const char * m_name; bool m_stop; double m_realtimeDt; bool m_retried; } cases[] = {
		{ "the block at the end", false, 1e6, false },
		{ "the block before a stop", true, 1e6, false },
		{ "a block on the way", false, 0, true },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_name);
		KorvinaTest::ScratchDir dir;
		std::filesystem::create_directories(dir.path("log"));
		const std::string restartPath = dir.path("restart.bin");
		std::atomic<bool> stop(false);
		CheckPointsFailAfterTheStart model(restartPath, stop, c.m_stop);
		SolverControlFramework framework(&model);
		framework.m_logDir = ZEK::Path(dir.path("log"));
		framework.m_restartFilename = ZEK::Path(restartPath);
		framework.m_restartMode = 1;
		framework.m_restartRealtimeDt = c.m_realtimeDt;
		framework.m_stopRequest = &stop;
		SolverSession session("[test]", 1);
		SolverSession::Start start;
		KorvinaTest::MessageRecorder recorder;
		session.run(framework, start);
		EXPECT_EQ(recorder.count(ZEK::MessageType::Warning, "Cannot write restart file '" + restartPath + "'"), 1);
		EXPECT_EQ(recorder.count(ZEK::MessageType::Warning, "trying again shortly"), c.m_retried ? 1 : 0);
		EXPECT_EQ(recorder.count(ZEK::MessageType::Error, "The last check point could not be written: Couldn't write "
								 "file '" + restartPath + "'"), 1);
	}
}


namespace {

/*! Once, when the place it waits for is resolved: the output root is renamed and a folder of
	another run's made under its name, holding files at the names the run removes. */
struct RootTakenAway {
	static std::string s_target;
	static std::string s_root;
	static bool s_done;
	static void hook(const std::string & path) {
		if (s_done || path != s_target)
			return;
		s_done = true;
		std::filesystem::rename(s_root, s_root + ".moved");
		std::filesystem::create_directories(s_root + "/var");
		std::filesystem::create_directories(s_root + "/log");
		for (const char * name : { "var/restart.bin", "var/restart.bin.failed", "log/summary.txt" })
			std::ofstream(s_root + "/" + name) << "the other run's " << name << "\n";
	}
};
std::string RootTakenAway::s_target;
std::string RootTakenAway::s_root;
bool RootTakenAway::s_done = false;

} // namespace


/*! The files a run removes by name once they are no longer its results' (the note of an earlier
	failed check point, the earlier run's summary) are removed in the output root it holds: a root
	that lost its name the moment before leaves what has the name now as it is, and the run fails
	saying so. */
TEST(RestartFile, NothingIsRemovedByNameInARootThatLostItsName) {
	namespace fs = std::filesystem;
	enum Step { FirstBlockOfAnEarlierFile, FreshStartWithoutFile, FirstRowWithAnEarlierSummary };
	const struct { const char * m_name; Step m_step; const char * m_target; } cases[] = {
		{ "note removed at the first block", FirstBlockOfAnEarlierFile, "var/restart.bin.failed" },
		{ "note beside no file removed at the start", FreshStartWithoutFile, "var/restart.bin.failed" },
		{ "earlier summary removed at the first row", FirstRowWithAnEarlierSummary, "log/summary.txt" },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_name);
		KorvinaTest::ScratchDir dir;
		fs::create_directories(dir.path("O/var"));
		fs::create_directories(dir.path("O/log"));
		const std::string root = dir.path("O");
		if (c.m_step != FreshStartWithoutFile)
			writeBlocks(root + "/var/restart.bin", {100, 200}, 3);
		dir.write("O/var/restart.bin.failed", "Couldn't write file 'restart.bin': No space left.\n");
		dir.write("O/log/summary.txt", "the earlier run's summary\n");
		ZEK::OutputRootLock lock;
		long holder = 0;
		std::string errmsg;
		ASSERT_TRUE(lock.acquire(root, holder, errmsg)) << errmsg;

		DecayModel model(3, 3e-5);
		SolverControlFramework framework(&model);
		framework.m_restartFilename = ZEK::Path(root + "/var/restart.bin");
		framework.m_logDir = ZEK::Path(root + "/log");
		framework.m_restartMode = 1;
		RootTakenAway::s_target = root + "/" + c.m_target;
		RootTakenAway::s_root = root;
		RootTakenAway::s_done = false;
		ZEK::OutputRootLock::afterPlaceResolved = &RootTakenAway::hook;
		std::string failure;
		try {
			KorvinaTest::MessageRecorder quiet;
			if (c.m_step == FirstBlockOfAnEarlierFile) {
				std::vector<double> y = {1, 2, 3};
				framework.appendRestartInfo(300, y.data());
				// (the next file the run writes tells it)
				framework.appendRestartInfo(400, y.data());
			}
			else
				framework.restart(0);
		}
		catch (ZEK::Exception & ex) {
			for (const std::string & message : KorvinaTest::messages(ex))
				failure += message + "\n";
		}
		ZEK::OutputRootLock::afterPlaceResolved = nullptr;
		EXPECT_TRUE(RootTakenAway::s_done) << "removed without reaching it through the root held";
		for (const char * name : { "var/restart.bin", "var/restart.bin.failed", "log/summary.txt" })
			EXPECT_EQ(fileBytes(root + "/" + name), std::string("the other run's ") + name + "\n") << name;
		EXPECT_EQ(namesIn(root + "/var"), (std::vector<std::string>{ "restart.bin", "restart.bin.failed" }));
		EXPECT_NE(failure.find("'" + root + "' was renamed or removed while this run held it"), std::string::npos)
			<< failure;
		// (in the root held, the file went)
		EXPECT_FALSE(fs::exists(root + ".moved/" + c.m_target));
	}
}
