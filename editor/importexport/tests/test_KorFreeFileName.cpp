// Free names for the files of imports and conversions: what the scans of a project folder read,
// how references are recognised, and moving a file in without replacing what lies there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <KorvinaTest/ScratchDir.h>

#include "KorFreeFileName.h"

namespace {

void writeFile(const std::string & path, const std::string & bytes) {
	std::filesystem::create_directories(std::filesystem::path(path).parent_path());
	std::ofstream(path, std::ios::binary) << bytes;
}

std::string bytesOf(const std::string & path) {
	std::ifstream in(path, std::ios::binary);
	return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string("(missing)");
}

const char * const READER = "<?xml version=\"1.0\"?>\n<KorvinaProject>\n\t<Conditions>\n\t\t<ClimateCondition name=\"Kitchen\">\n"
	"\t\t\t<Filename>${Project Directory}/climate/%1</Filename>\n\t\t</ClimateCondition>\n\t</Conditions>\n</KorvinaProject>\n";

std::string reader(const std::string & fileName) {
	return QString(READER).arg(QString::fromStdString(fileName)).toStdString();
}

} // namespace


/*! Only a regular file up to the limit is read; whatever else a name stands for (a pipe that would
	wait for a writer, a device without end, a link to nothing) is refused at once. */
TEST(FreeFileName, ReadsOnlyRegularFilesUpToTheLimit) {
	KorvinaTest::ScratchDir dir;
	writeFile(dir.path("small.txt"), "0123456789");
	ASSERT_EQ(::mkfifo(dir.path("pipe").c_str(), 0600), 0);
	std::filesystem::create_symlink(dir.path("pipe"), dir.path("to-pipe.k6p"));
	std::filesystem::create_symlink("/dev/zero", dir.path("to-zero.k6p"));
	std::filesystem::create_symlink(dir.path("small.txt"), dir.path("to-small.k6p"));
	std::filesystem::create_symlink(dir.path("nothing"), dir.path("dangling.k6p"));
	const struct Case {
		const char *	name;
		qint64			limit;
		bool			read;
	} cases[] = {
		{ "small.txt", 100, true },
		{ "to-small.k6p", 100, true },
		{ "small.txt", 10, true },
		{ "small.txt", 9, false },
		{ "pipe", 100, false },
		{ "to-pipe.k6p", 100, false },
		{ "to-zero.k6p", KorFreeFileName::MAX_READ_SIZE, false },
		{ "dangling.k6p", 100, false },
		{ "missing", 100, false },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.limit));
		QByteArray bytes("left over");
		EXPECT_EQ(KorFreeFileName::readRegularFile(QString::fromStdString(dir.path(c.name)), bytes, c.limit), c.read);
		EXPECT_EQ(bytes.toStdString(), c.read ? "0123456789" : "");
	}
}


/*! The project files below the folder: one that is a link to a pipe or a device, or a folder that
	cannot be listed, leaves the search incomplete (and never waits); a reference written with
	character references counts as the name it spells. */
TEST(FreeFileName, ProjectFileTextsOfEveryForm) {
	KorvinaTest::ScratchDir dir;
	writeFile(dir.path("house.k6p"), reader("Own_T.ccd"));
	const auto texts = [&](bool & complete) {
		return KorFreeFileName::projectFileTexts(QString::fromStdString(dir.str()), QString(), &complete);
	};
	bool complete = false;
	QStringList found = texts(complete);
	EXPECT_TRUE(complete);
	EXPECT_TRUE(KorFreeFileName::referenced(found, "climate", "Own_T.ccd"));
	EXPECT_FALSE(KorFreeFileName::referenced(found, "climate", "Kitchen_T.ccd"));

	// names spelt with character references, decimal and hexadecimal, and named entities
	const struct Spelling {
		std::string	written;
		QString		name;
	} spellings[] = {
		{ "&#75;itchen_T.ccd", "Kitchen_T.ccd" },
		{ "&#x4B;itchen_RH.ccd", "Kitchen_RH.ccd" },
		{ "K&#105;tchen&#x5F;A.ccd", "Kitchen_A.ccd" },
		{ "Tom&amp;Jerry&#39;s.ccd", "Tom&Jerry's.ccd" },
	};
	for (const Spelling & s : spellings) {
		SCOPED_TRACE(s.written);
		writeFile(dir.path("variants/v.k6p"), reader(s.written));
		found = texts(complete);
		EXPECT_TRUE(complete);
		EXPECT_TRUE(KorFreeFileName::referenced(found, "climate", s.name));
		EXPECT_EQ(KorFreeFileName::freeName(QString::fromStdString(dir.path("climate")), "climate", found, s.name,
			[](int n) { return QString("free_%1.ccd").arg(n); }), "free_2.ccd");
	}
	std::filesystem::remove_all(dir.path("variants"));

	// what a project file cannot be: the search goes on, but is not complete
	ASSERT_EQ(::mkfifo(dir.path("pipe").c_str(), 0600), 0);
	const struct Odd {
		const char *	what;
		std::function<void()>	arrange;
	} odds[] = {
		{ "a link to a pipe", [&]() { std::filesystem::create_directories(dir.path("p/v"));
			std::filesystem::create_symlink(dir.path("pipe"), dir.path("p/v/y.k6p")); } },
		{ "a link to a device", [&]() { std::filesystem::create_directories(dir.path("p/v"));
			std::filesystem::create_symlink("/dev/zero", dir.path("p/v/y.k6p")); } },
	};
	for (const Odd & o : odds) {
		SCOPED_TRACE(o.what);
		o.arrange();
		found = texts(complete);
		EXPECT_FALSE(complete);
		EXPECT_TRUE(KorFreeFileName::referenced(found, "climate", "Own_T.ccd"));
		std::filesystem::remove_all(dir.path("p"));
	}
}


/*! A folder below that cannot be listed may hold any project: the search is not complete. */
TEST(FreeFileName, AFolderThatCannotBeListedLeavesTheSearchIncomplete) {
	KorvinaTest::ScratchDir dir;
	writeFile(dir.path("house.k6p"), reader("Own_T.ccd"));
	writeFile(dir.path("closed/other.k6p"), reader("Kitchen_T.ccd"));
	std::filesystem::permissions(dir.path("closed"), std::filesystem::perms::none);
	DIR * probe = ::opendir(dir.path("closed").c_str());
	if (probe != nullptr) {
		::closedir(probe);
		std::filesystem::permissions(dir.path("closed"), std::filesystem::perms::owner_all);
		GTEST_SKIP() << "this user lists any folder (root): run as another user to see it";
	}
	bool complete = true;
	KorFreeFileName::projectFileTexts(QString::fromStdString(dir.str()), QString(), &complete);
	std::filesystem::permissions(dir.path("closed"), std::filesystem::perms::owner_all);
	EXPECT_FALSE(complete);
}


/*! Moving a file in never replaces what lies at the name, not even through a link to nothing. */
TEST(FreeFileName, MovingInNeverReplaces) {
	KorvinaTest::ScratchDir dir;
	const struct Case {
		const char *	what;
		std::function<void()>	arrange;
		bool			moved;
	} cases[] = {
		{ "a free name", []() {}, true },
		{ "a file there", [&]() { writeFile(dir.path("to.ccd"), "the user's"); }, false },
		{ "a link to nothing", [&]() { std::filesystem::create_symlink(dir.path("elsewhere.ccd"), dir.path("to.ccd")); }, false },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.what);
		writeFile(dir.path("from.ccd"), "generated");
		c.arrange();
		const bool wasLink = std::filesystem::is_symlink(dir.path("to.ccd"));
		bool taken = !c.moved;
		EXPECT_EQ(KorFreeFileName::moveWithoutReplacing(QString::fromStdString(dir.path("from.ccd")),
			QString::fromStdString(dir.path("to.ccd")), &taken), c.moved);
		EXPECT_EQ(taken, !c.moved);
		if (c.moved) {
			EXPECT_EQ(bytesOf(dir.path("to.ccd")), "generated");
			EXPECT_FALSE(std::filesystem::exists(dir.path("from.ccd")));
		}
		else {
			EXPECT_EQ(bytesOf(dir.path("from.ccd")), "generated");
			EXPECT_EQ(std::filesystem::is_symlink(dir.path("to.ccd")), wasLink);
			EXPECT_FALSE(std::filesystem::exists(dir.path("elsewhere.ccd")));
			if (!wasLink) {
				EXPECT_EQ(bytesOf(dir.path("to.ccd")), "the user's");
			}
		}
		std::filesystem::remove(dir.path("from.ccd"));
		std::filesystem::remove(dir.path("to.ccd"));
	}
}
