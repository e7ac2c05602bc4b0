// Every file writer of the project side on a full disk and in a read-only folder: the writer
// reports the failure as an exception with its message, the old file stays byte for byte and no
// temporary file is left behind. A failed write never ends the program.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <ZEK/Exception.h>
#include <ZEK/SafeFileReplacement.h>

#include <KORVINA/ClimateCond.h>
#include <KORVINA/Project.h>
#include <PORA/Material.h>
#include <WTX/ClimateDataLoader.h>

#include <KorvinaTest/ScratchDir.h>
#include <KorvinaTest/WriteFailures.h>

#include "EditSideTestSupport.h"
#include "MaterialTestSupport.h"

namespace fs = std::filesystem;

namespace {

/*! One writer: the file name it writes in the folder, and the write itself. */
struct Writer {
	const char *	m_name;
	const char *	m_file;
	std::function<void(const std::string & path)>	m_write;
};

PORA::Material fixtureMaterial() {
	PORA::Material m;
	m.read(ZEK::Path(edittest::materialFixtureDir() + "/wall_123.m6"));
	return m;
}

WTX::ClimateDataLoader smallClimate() {
	WTX::ClimateDataLoader c;
	c.m_city = "Sample town";
	c.m_elevation = 112.5;
	for (std::size_t i = 0; i < c.m_data.size(); ++i)
		c.m_data[i] = std::vector<double>(50, 1.0 * i);
	return c;
}

const std::vector<Writer> & writers() {
	static const std::vector<Writer> list = {
		{ "material text file", "wall_123.m6", [](const std::string & path) {
			fixtureMaterial().write(ZEK::Path(path), false, false); } },
		{ "material text file, every keyword", "wall_123.m6", [](const std::string & path) {
			fixtureMaterial().write(ZEK::Path(path), false, true); } },
		{ "material binary file", "wall_123.m6b", [](const std::string & path) {
			fixtureMaterial().write(ZEK::Path(path), true, false); } },
		{ "binary climate data file", "climate.c6b", [](const std::string & path) {
			smallClimate().writeClimateDataZEK(path); } },
		{ "project file", "wall.k6p", [](const std::string & path) {
			KORVINA::Project p;
			p.readXML(ZEK::Path(std::string(KORVINA_TEST_DATA_DIR) + "/Wall1D.k6p"));
			p.writeXML(path, false); } },
		{ "project file, complete form", "wall.k6p", [](const std::string & path) {
			KORVINA::Project p;
			p.readXML(ZEK::Path(std::string(KORVINA_TEST_DATA_DIR) + "/Wall1D.k6p"));
			p.writeXML(path, true); } },
		{ "climate condition file", "T.ccd", [](const std::string & path) {
			KORVINA::ClimateCond cc;
			cc.m_name = "T";
			cc.m_type = KORVINA::ClimateCond::CT_Temperature;
			cc.m_kind = KORVINA::ClimateCond::CK_TabulatedData;
			std::vector<double> times, values;
			for (int i = 0; i < 200; ++i) {
				times.push_back(3600.0 * i);
				values.push_back(20 + 0.1 * i);
			}
			cc.setData(2010, times, values, "Temperature", ZEK::Unit("C"));
			cc.writeCCDFile(ZEK::Path(path), "", true); } },
		{ "safe replacement of given bytes", "bytes.txt", [](const std::string & path) {
			ZEK::SafeFileReplacement::replace(ZEK::Path(path), std::string(4096, 'x'), "[test]"); } },
	};
	return list;
}

std::vector<std::string> entries(const std::string & folder) {
	std::vector<std::string> names;
	for (const fs::directory_entry & e : fs::directory_iterator(folder))
		names.push_back(e.path().filename().string());
	return names;
}

/*! Runs the write and returns the exception's whole message stack, as a box shows it ("" when it
	succeeded). */
std::string failure(const Writer & w, const std::string & path) {
	try {
		w.m_write(path);
	}
	catch (ZEK::Exception & ex) {
		return ex.messageStackText();
	}
	return std::string();
}

/*! The writer's file in the new folder "out" of dir, written there once (where it may write). */
std::string writtenOnce(const Writer & w, const KorvinaTest::ScratchDir & dir) {
	const std::string folder = dir.path("out");
	fs::create_directories(folder);
	const std::string path = folder + "/" + w.m_file;
	EXPECT_EQ(std::string(), failure(w, path)) << "the writer fails where it may write";
	return path;
}

} // namespace


TEST(WriterFailures, FullDiskAndReadOnlyFolderKeepTheOldFile) {
	const char * const OLD = "the complete old file\n";
	for (const Writer & w : writers()) {
		SCOPED_TRACE(w.m_name);
		KorvinaTest::ScratchDir dir;
		const std::string path = writtenOnce(w, dir);
		const std::string folder = dir.path("out");
		ASSERT_GT(fs::file_size(path), 8u);

		dir.write("out/" + std::string(w.m_file), OLD);
		{
			const KorvinaTest::FullDisk full(8);
			const std::string message = failure(w, path);
			EXPECT_NE(std::string(), message) << "a cut file reported as written";
		}
		EXPECT_EQ(OLD, edittest::readFile(path));
		EXPECT_EQ(std::vector<std::string>{ w.m_file }, entries(folder));

		{
			const KorvinaTest::ReadOnlyFolder readOnly(folder);
			if (!readOnly.holds()) {
				ADD_FAILURE() << "the folder stays writable";
				continue;
			}
			EXPECT_NE(std::string(), failure(w, path));
		}
		EXPECT_EQ(OLD, edittest::readFile(path));
		EXPECT_EQ(std::vector<std::string>{ w.m_file }, entries(folder));
	}
}


TEST(WriterFailures, MaterialTextIntoAFailingStreamThrowsNothingFromItsCleanUp) {
	// a stream that failed on the way (and asks for exceptions) leaves through the caller's
	// handler, never through std::terminate
	const PORA::Material m = fixtureMaterial();
	for (const std::ios_base::iostate mask : { std::ios_base::goodbit, std::ios_base::badbit,
			 std::ios_base::badbit | std::ios_base::failbit }) {
		std::ostringstream out;
		out.setstate(std::ios_base::badbit);
		bool threw = false;
		try {
			out.exceptions(mask);
		}
		catch (std::exception &) {
			threw = true;
		}
		try {
			PORA::Material copy = m;
			copy.writeASCII(out, 0, false);
		}
		catch (std::exception &) {
			threw = true;
		}
		EXPECT_EQ(mask != std::ios_base::goodbit, threw) << mask;
	}
}


/*! Every writer's failure names the file and the system's reason (what the disk said), never a
	stream's internal exception text: a full disk, a folder it may not write into. */
TEST(WriterFailures, FailureNamesTheFileAndTheSystemsReason) {
	for (const Writer & w : writers()) {
		SCOPED_TRACE(w.m_name);
		KorvinaTest::ScratchDir dir;
		const std::string path = writtenOnce(w, dir);
		const std::string folder = dir.path("out");
		std::string message;
		{
			const KorvinaTest::FullDisk full(8);
			message = failure(w, path);
		}
		EXPECT_NE(message.find(w.m_file), std::string::npos) << message;
		EXPECT_NE(message.find("File too large"), std::string::npos) << message;
		EXPECT_EQ(message.find("bad_cast"), std::string::npos) << message;
		const KorvinaTest::ReadOnlyFolder readOnly(folder);
		if (!readOnly.holds())
			continue;
		message = failure(w, path);
		EXPECT_NE(message.find(w.m_file), std::string::npos) << message;
		EXPECT_TRUE(message.find("Permission denied") != std::string::npos
					|| message.find("Read-only file system") != std::string::npos) << message;
	}
}
