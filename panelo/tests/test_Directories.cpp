/*
 * Checks the application's paths, the search for a free temporary file name and the helpers that
 * probe and delete files, on a real file system. The paths depend on the static application name
 * and on the environment, so the fixture sets the name for each test and single tests redirect
 * TMPDIR. Links, missing permissions and /proc provide the failing cases; two checks are left out
 * for root, whom permissions do not stop.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include <Panelo/Directories.h>

#include "PaneloTestEnvironment.h"

#include <sys/stat.h>
#include <unistd.h>

using Panelo::Directories;

namespace {

// The application name is static and shared by the whole process, so the old value is saved and
// put back after each test.
class DirectoriesTest : public ::testing::Test {
protected:
	void SetUp() override { m_oldName = Directories::appname; Directories::appname = "Korvina6"; }
	void TearDown() override { Directories::appname = m_oldName; }

	// The assertion returns from this helper only. The file is closed when the QFile goes out of
	// scope.
	static void touch(const QString & path) {
		QFile f(path);
		ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
		f.write("x");
	}

	QString m_oldName;
};

QString q(const std::string & s) { return QString::fromStdString(s); }

} // namespace

TEST_F(DirectoriesTest, PathsAreComposedFromTheApplicationName) {
	EXPECT_TRUE(Directories::qtTranslationFilePath("de").endsWith("/resources/translations/qt_de.qm"));
	EXPECT_TRUE(Directories::appTranslationFilePath("de").endsWith("/resources/translations/Korvina6_de.qm"));
	EXPECT_EQ(Directories::resourcesRootDir(), QCoreApplication::applicationDirPath() + "/resources");
	EXPECT_EQ(Directories::databasesDir(), Directories::resourcesRootDir());

	const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
	// The test environment keeps user data below a directory of its own process, so nothing is
	// written to the real user's data.
	EXPECT_TRUE(data.startsWith(PaneloTest::processRoot() + "/data")) << data.toStdString();
	EXPECT_EQ(Directories::userDataDir(), data);
	EXPECT_EQ(Directories::globalLogFile(), data + "/Korvina6.log");
	EXPECT_TRUE(Directories::updatesDir().startsWith(PaneloTest::processRoot() + "/cache"));
	EXPECT_TRUE(Directories::updatesDir().endsWith("/updates"));
}

TEST_F(DirectoriesTest, TempFileNameSkipsExistingEntriesInAPrivateDirectory) {
	KorvinaTest::ScratchDir scratch;
	PaneloTest::EnvGuard tmp("TMPDIR", q(scratch.str()));
	// Asked for after TMPDIR is set, because the result has to follow the variable.
	const QString base = Directories::tmpDir();
	EXPECT_TRUE(base.startsWith(q(scratch.str()) + "/Korvina6-"));
	// The directory must exist before entries can be placed in it to occupy the first names.
	ASSERT_TRUE(Directories::makePrivateDir(base));
	ASSERT_TRUE(QDir(base).mkdir("zek_tmp1"));	// a directory is skipped like a file
	touch(base + "/zek_tmp2");
	touch(base + "/zek_tmp3");

	// Numbers 1 to 3 are taken, so 4 is the first free one.
	const QString name = Directories::generateTempFileName();
	EXPECT_EQ(name, base + "/zek_tmp4");
	EXPECT_FALSE(QFileInfo::exists(name)) << "the probe file must be removed";

	struct stat st;
	// lstat() looks at the entry itself and would not follow a link. The mask 0777 leaves the
	// permission bits, and 0700 gives access to the owner alone.
	ASSERT_EQ(::lstat(QFile::encodeName(base).constData(), &st), 0);
	EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(DirectoriesTest, UnusableTemporaryLocationFallsBackToUserDataDir) {
	KorvinaTest::ScratchDir scratch;
	// Both cases must end in the same fallback, one because the directory is a link, the other
	// because it cannot be made.
	struct Case { const char * what; bool symlink; };
	for (const Case & c : { Case{ "temporary directory is a link", true }, Case{ "cannot be created", false } }) {
		SCOPED_TRACE(c.what);
		QString tmpRoot;
		if (c.symlink) {
			tmpRoot = q(scratch.str()) + "/tmp";
			QDir().mkpath(tmpRoot);
			QDir().mkpath(q(scratch.str()) + "/elsewhere");
			// The link has the name that the private directory would get, application name plus
			// effective user id, and points to an existing directory. Using it would place files
			// in "elsewhere".
			ASSERT_TRUE(QFile::link(q(scratch.str()) + "/elsewhere", tmpRoot + "/Korvina6-" + QString::number(::geteuid())));
		}
		else {
			tmpRoot = "/proc/no_such_dir";	// cannot be created, not even by root
		}
		PaneloTest::EnvGuard tmp("TMPDIR", tmpRoot);
		KorvinaTest::MessageRecorder rec;
		// Number 1 is spent on the temporary location, and the search goes on with 2 in the user
		// data directory.
		const QString name = Directories::generateTempFileName();
		EXPECT_TRUE(name.startsWith(Directories::userDataDir() + "/tmp/zek_tmp")) << name.toStdString();
		// the counter is not reset between the two passes
		EXPECT_TRUE(name.endsWith("zek_tmp2")) << name.toStdString();
		EXPECT_EQ(rec.count(ZEK::MessageType::Warning, "Cannot write to temporary file '"), 1);
		if (c.symlink) {
			// Nothing may have been written through the link, not even a probe file left behind.
			EXPECT_TRUE(QDir(q(scratch.str()) + "/elsewhere").isEmpty());
		}
	}
}

TEST_F(DirectoriesTest, CanCreateFile) {
	KorvinaTest::ScratchDir scratch;
	const QString existing = q(scratch.write("existing.txt", "data"));
	// An existing file counts as not creatable, so a true result also means that the name is free.
	EXPECT_FALSE(Directories::canCreateFile(existing));
	const QString fresh = q(scratch.path("fresh.txt"));
	EXPECT_TRUE(Directories::canCreateFile(fresh));
	// The check must leave no file behind.
	EXPECT_FALSE(QFileInfo::exists(fresh));
	EXPECT_FALSE(Directories::canCreateFile("/proc/zek_probe_file"));

	const QString readOnly = q(scratch.path("readonly"));
	ASSERT_TRUE(QDir().mkdir(readOnly));
	// 0500 lets the owner list and enter the directory but not add entries.
	ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0500), 0);
	if (::geteuid() != 0) {	// root writes into read-only directories
		EXPECT_FALSE(Directories::canCreateFile(readOnly + "/new.txt"));
	}
	::chmod(QFile::encodeName(readOnly).constData(), 0700);
}

TEST_F(DirectoriesTest, RemoveDirRecursivelyRemovesLinksNotTheirTargets) {
	KorvinaTest::ScratchDir scratch;
	const QString outsideFile = q(scratch.write("outside/keep.txt", "keep"));
	const QString outsideDir = q(scratch.path("outside"));
	const QString tree = q(scratch.path("tree"));
	scratch.write("tree/a.txt", "a");
	// A hidden file is left out of a plain directory listing. If it were missed, the directory
	// would not be empty and could not be removed.
	scratch.write("tree/.hidden", "h");
	scratch.write("tree/sub/deeper/b.txt", "b");
	// Links to a directory and to a file, both pointing out of the tree. The links must go while
	// their targets stay.
	ASSERT_TRUE(QFile::link(outsideDir, tree + "/sub/dirlink"));
	ASSERT_TRUE(QFile::link(outsideFile, tree + "/filelink"));

	EXPECT_TRUE(Directories::removeDirRecursively(tree));
	EXPECT_FALSE(QFileInfo::exists(tree));
	EXPECT_TRUE(QFileInfo::exists(outsideFile));
	// The tree is gone by now, and a missing directory is reported as a failure.
	EXPECT_FALSE(Directories::removeDirRecursively(tree));
	// a link to a directory given as root is not followed
	ASSERT_TRUE(QFile::link(outsideDir, q(scratch.path("rootlink"))));
	EXPECT_FALSE(Directories::removeDirRecursively(q(scratch.path("rootlink"))));
	EXPECT_TRUE(QFileInfo::exists(outsideFile));
}

TEST_F(DirectoriesTest, RemoveDirRecursivelyStopsAtAnEntryThatCannotBeRemoved) {
	if (::geteuid() == 0)
		GTEST_SKIP() << "root may remove entries of read-only directories";
	KorvinaTest::ScratchDir scratch;
	const QString tree = q(scratch.path("tree"));
	scratch.write("tree/locked/file.txt", "x");
	scratch.write("tree/other.txt", "y");
	// Without write permission on the directory its file cannot be deleted. The mode is set back
	// at the end so that the scratch directory can be cleared.
	ASSERT_EQ(::chmod(QFile::encodeName(tree + "/locked").constData(), 0500), 0);
	EXPECT_FALSE(Directories::removeDirRecursively(tree));
	EXPECT_TRUE(QFileInfo::exists(tree + "/locked/file.txt"));
	// This file could have been deleted. That it is still there shows that the removal gave up at
	// the locked entry instead of going on.
	EXPECT_TRUE(QFileInfo::exists(tree + "/other.txt"));
	::chmod(QFile::encodeName(tree + "/locked").constData(), 0700);
}
