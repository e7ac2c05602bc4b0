#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QUrl>

#include <ctime>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <Panelo/Directories.h>
#include <Panelo/LanguageHandler.h>

#include <KorvinaTest/EndsInTime.h>
#include <KorvinaTest/MessageRecorder.h>

#include "CoreTestEnvironment.h"
#include "KorReportSettings.h"
#include "KorSettings.h"

namespace {

/*! Marks the folder as one nobody may change (the super-user neither), or clears the mark; false
	when the file system keeps no such mark. */
bool setImmutable(const QString & folder, bool immutable) {
	const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
	if (fd < 0)
		return false;
	int flags = 0;
	bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
	if (done) {
		flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
		done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
	}
	::close(fd);
	return done;
}

/*! The bytes of the file, empty when it cannot be read. */
QByteArray bytesOf(const QString & fileName) {
	QFile in(fileName);
	return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

/*! The settings object of a test and direct access to its store. */
class KorSettingsTest : public ::testing::Test {
protected:
	QSettings store() const { return QSettings("KorvinaTest", "EditorCoreTests"); }
	KorSettings & settings() { return *m_objects.m_settings; }

	CoreTest::EditorObjects	m_objects;
};

} // namespace


TEST_F(KorSettingsTest, UsageCountsAgeOnReadAndAreWrittenSorted) {
	store().setValue("FrequentlyUsedQuantities",
		QStringList() << "Temperature:5" << "RelativeHumidity:2" << "Moisture" << "A:B:3");
	settings().read();

	QMap<QString, int> expected;
	expected["Temperature"] = 4;
	expected["RelativeHumidity"] = 2;
	EXPECT_EQ(expected, settings().m_frequentlyUsedQuantities);

	settings().write(QByteArray(), QByteArray());
	EXPECT_EQ(QStringList() << "RelativeHumidity:2" << "Temperature:4",
		store().value("FrequentlyUsedQuantities").toStringList());
}


TEST_F(KorSettingsTest, EmptyUsageListKeepsTheDefaults) {
	settings().read();
	EXPECT_EQ(3, settings().m_frequentlyUsedQuantities.size());
	EXPECT_EQ(1, settings().m_frequentlyUsedQuantities.value("TotalFluxHeat"));
}


TEST_F(KorSettingsTest, StoredValuesAreLimited) {
	struct Case {
		const char *	key;
		double			stored;
		double			expected;
		double KorSettings::*member;
	};
	const Case cases[] = {
		{ "Input2DConstructionAreaWidth", 0.05, 5.0, &KorSettings::m_input2DConstructionAreaWidth },
		{ "Input2DConstructionAreaWidth", 0.1, 0.1, &KorSettings::m_input2DConstructionAreaWidth },
		{ "Input2DConstructionAreaHeight", 0.05, 5.0, &KorSettings::m_input2DConstructionAreaHeight },
		{ "Input2DConstructionSnapDistance", -1, 0.2, &KorSettings::m_input2DConstructionSnapDistance },
		{ "Input2DConstructionSnapDistance", 0, 0, &KorSettings::m_input2DConstructionSnapDistance },
		{ "Input2DConstructionAutoGridMergeTolerance", -1, 0.0001, &KorSettings::m_input2DConstructionAutoGridMergeTolerance },
		{ "Preview3DWheelZoomFactor", 1.0, 0.996, &KorSettings::m_preview3DWheelZoomFactor },
		{ "Preview3DWheelZoomFactor", 0.99, 0.99, &KorSettings::m_preview3DWheelZoomFactor },
		{ "Preview3DWheelZoomFactor", 0.9999, 0.9999, &KorSettings::m_preview3DWheelZoomFactor },
		{ "Preview3DMaterialOpacity", 0.05, 0.1, &KorSettings::m_preview3DMaterialOpacity },
		{ "Preview3DInterfaceOpacity", 1.5, 1.0, &KorSettings::m_preview3DInterfaceOpacity },
		{ "Preview3DFieldConditionOpacity", 0.1, 0.1, &KorSettings::m_preview3DFieldConditionOpacity },
		{ "Preview3DContactConditionOpacity", 1.0, 1.0, &KorSettings::m_preview3DContactConditionOpacity },
	};
	for (const Case & c : cases) {
		store().setValue(c.key, c.stored);
		settings().read();
		EXPECT_DOUBLE_EQ(c.expected, settings().*c.member) << c.key << " = " << c.stored;
	}
}


TEST_F(KorSettingsTest, AbsentFontSizeReadsAsZero) {
	settings().m_fontPointSize = 12;
	settings().read();
	EXPECT_EQ(0u, settings().m_fontPointSize);
}


TEST_F(KorSettingsTest, InvalidBasicLengthUnitKeepsMillimetresAndReadsOn) {
	store().setValue("BasicLengthUnit", 99999);
	store().setValue("Input2DConstructionAreaWidth", 3.0);
	store().setValue("Preview3DMaterialOpacity", 0.7);
	settings().read();
	EXPECT_EQ("mm", settings().m_basicLengthUnit.name());
	EXPECT_DOUBLE_EQ(3.0, settings().m_input2DConstructionAreaWidth);
	EXPECT_DOUBLE_EQ(0.7, settings().m_preview3DMaterialOpacity);
}


TEST_F(KorSettingsTest, FreshStoreGivesGermanUrlsTheEnglishTexts) {
	settings().m_urlTable[0] = std::make_pair(QString("https://example.org/changes"), QString());
	settings().read();
	EXPECT_EQ("https://example.org/changes", settings().m_urlTable[0].second);
	settings().write(QByteArray(), QByteArray());
	EXPECT_EQ("https://example.org/changes", store().value("URLUpdateType_EN").toString());
	EXPECT_EQ("https://example.org/changes", store().value("URLUpdateType_DE").toString());
}


TEST_F(KorSettingsTest, UrlPrefersTheInstalledHelpPageOfTheLanguage) {
	const QString helpDir = Panelo::Directories::resourcesRootDir() + "/help";
	ASSERT_FALSE(QDir(helpDir).exists()) << "left over from an earlier run: " << helpDir.toStdString();
	const QString climateDir = helpDir + "/Tutorial_6 - Climate data/old/v 6.1.6";
	ASSERT_TRUE(QDir().mkpath(climateDir));
	{
		QFile en(climateDir + "/ClimateData_en.html");
		ASSERT_TRUE(en.open(QIODevice::WriteOnly));
	}
	QFile(climateDir + "/ClimateData_en.html").copy(helpDir + "/help_index_en.html");

	settings().m_urlTable[6] = std::make_pair(QString("https://example.org/climate"), QString("https://example.org/klima"));
	settings().m_urlTable[2] = std::make_pair(QString("https://example.org/bugs"), QString());

	settings().m_langId = "en";
	EXPECT_EQ(QUrl::fromLocalFile(QDir(climateDir).absoluteFilePath("ClimateData_en.html")).toString(), settings().url(6));

	// only the English page is installed: a German user gets the German address
	settings().m_langId = "de";
	EXPECT_EQ("https://example.org/klima", settings().url(6));
	settings().m_urlTable[6].second.clear();
	EXPECT_EQ("https://example.org/climate", settings().url(6));
	// no local page is ever looked for
	EXPECT_EQ("https://example.org/bugs", settings().url(2));
	EXPECT_EQ(QString(), settings().url(99));

	QDir(helpDir).removeRecursively();
}


TEST(KorSettings, FontSizeFollowsTheScreenHeight) {
	EXPECT_EQ(10, KorSettings::fontPointSizeFor(1080, 96));
	EXPECT_EQ(13, KorSettings::fontPointSizeFor(1440, 96));
}


TEST_F(KorSettingsTest, NextUserMaterialIdLiesAboveBothDatabases) {
	auto entry = [](int id) {
		PORA::Material m;
		m.m_ID = id;
		return KorMaterialDBEntry(m);
	};
	EXPECT_EQ(10001u, settings().nextUserMaterialId());
	settings().m_dbMaterials = { entry(250), entry(12000), entry(9000) };
	EXPECT_EQ(12001u, settings().nextUserMaterialId());
	settings().m_userDbMaterials = { entry(10005) };
	EXPECT_EQ(12001u, settings().nextUserMaterialId());
	settings().m_dbMaterials.clear();
	EXPECT_EQ(10006u, settings().nextUserMaterialId());
}


TEST_F(KorSettingsTest, InstanceLivesWithTheObject) {
	EXPECT_EQ(m_objects.m_settings.get(), KorSettings::instance());
	m_objects.m_settings.reset();
	EXPECT_EQ(nullptr, KorSettings::instance());
}


/*! Settings that cannot reach their file: write() names the file and the reason (and logs it), and
	the next write that succeeds clears it. */
TEST_F(KorSettingsTest, SettingsThatCannotBeWrittenAreNamed) {
	const QString file = QSettings("KorvinaTest", "EditorCoreTests").fileName();
	const QString folder = QFileInfo(file).absolutePath();
	const QString nowhere = folder + "/../nowhere/real.conf";
	enum Blocker { FileAsFolder, FolderAsFile, DanglingLink, DanglingLinkChain, ClosedFolder };
	const struct {
		const char *	name;
		Blocker			blocker;
		QString			reason;
	} cases[] = {
		{ "a file in place of the folder", FileAsFolder, "is no folder" },
		{ "a folder in place of the file", FolderAsFile, "it is no file" },
		// the settings are written through a link at their name: one that leads nowhere says so
		{ "a link into a missing folder", DanglingLink, "it is a symbolic link to '" + QFileInfo(nowhere).absoluteFilePath()
		  + "', whose folder '" + QFileInfo(QFileInfo(nowhere).absolutePath()).absoluteFilePath() + "' does not exist" },
		{ "a link to such a link", DanglingLinkChain, "it is a symbolic link to '" + QFileInfo(nowhere).absoluteFilePath()
		  + "', whose folder '" + QFileInfo(QFileInfo(nowhere).absolutePath()).absoluteFilePath() + "' does not exist" },
		// a folder nobody may add a file to (the super-user neither): the folder is named
		{ "a folder closed to new files", ClosedFolder, "no file can be created in its folder '" + folder + "': " },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		settings().m_fontPointSize = 11;
		settings().write(QByteArray(), QByteArray());
		ASSERT_TRUE(settings().writeProblem().isEmpty()) << settings().writeProblem().toStdString();
		ASSERT_EQ(11u, store().value("FontPointSize").toUInt());

		ASSERT_TRUE(QDir(folder).removeRecursively());
		switch (c.blocker) {
			case FileAsFolder : {
				QFile blocker(folder);
				ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
			} break;
			case FolderAsFile : ASSERT_TRUE(QDir().mkpath(file)); break;
			case DanglingLink :
				ASSERT_TRUE(QDir().mkpath(folder));
				ASSERT_TRUE(QFile::link("../nowhere/real.conf", file));
				break;
			case DanglingLinkChain :
				ASSERT_TRUE(QDir().mkpath(folder));
				ASSERT_TRUE(QFile::link("../nowhere/real.conf", folder + "/middle.conf"));
				ASSERT_TRUE(QFile::link("middle.conf", file));
				break;
			case ClosedFolder :
				ASSERT_TRUE(QDir().mkpath(folder));
				if (!setImmutable(folder, true))
					GTEST_SKIP() << "the file system keeps no immutable folders";
				break;
		}
		settings().m_fontPointSize = 14;
		KorvinaTest::MessageRecorder recorder;

		settings().write(QByteArray(), QByteArray());

		const QString problem = settings().writeProblem();
		EXPECT_TRUE(problem.startsWith("The settings could not be saved in '" + file + "': ")) << problem.toStdString();
		EXPECT_TRUE(problem.contains(c.reason)) << problem.toStdString();
		EXPECT_FALSE(problem.contains("the reason is not known")) << problem.toStdString();
		EXPECT_NE(nullptr, recorder.find(ZEK::MessageType::Error, problem.toStdString()));

		// once the folder is back, the settings of the session are stored and nothing is named
		if (c.blocker == ClosedFolder) {
			ASSERT_TRUE(setImmutable(folder, false));
		}
		if (c.blocker == FileAsFolder)
			QFile::remove(folder);
		else
			QDir(folder).removeRecursively();
		settings().write(QByteArray(), QByteArray());
		EXPECT_TRUE(settings().writeProblem().isEmpty()) << settings().writeProblem().toStdString();
		EXPECT_EQ(14u, QSettings(file, QSettings::NativeFormat).value("FontPointSize").toUInt());
	}
}


/*! A settings file that is no file (a FIFO, on which the store would wait for ever, or a link to one)
	is never opened: the settings start with their defaults, the refusal is named at reading and at
	writing, and nothing is written there. A write-protected file (or link target) is not written
	either, also where the user's rights would allow it (the super-user). */
TEST_F(KorSettingsTest, SettingsFilesThatAreNoFilesOrProtectedAreLeftAlone) {
	const QString file = store().fileName();
	const QString folder = QFileInfo(file).absolutePath();
	const QString root = QFileInfo(folder).absolutePath();
	enum Kind { Fifo, LinkToFifo, Protected, LinkToProtected };
	const struct {
		const char *	name;
		Kind			kind;
		const char *	reason;
	} cases[] = {
		{ "a FIFO", Fifo, "it is no file" },
		{ "a link to a FIFO", LinkToFifo, "it is no file" },
		{ "a write-protected file", Protected, "the file is write-protected" },
		{ "a link to a write-protected file", LinkToProtected, "the file is write-protected" },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		ASSERT_TRUE(QDir(folder).removeRecursively());
		ASSERT_TRUE(QDir().mkpath(folder));
		const QString real = folder + "/real.conf";
		const bool fifo = c.kind == Fifo || c.kind == LinkToFifo;
		if (fifo) {
			ASSERT_EQ(0, ::mkfifo(QFile::encodeName(c.kind == Fifo ? file : real).constData(), 0644));
		}
		else {
			QFile out(c.kind == Protected ? file : real);
			ASSERT_TRUE(out.open(QIODevice::WriteOnly));
			// (keys only the program writes: a link is followed to such a file alone)
			out.write("[General]\nFontPointSize=9\nVisibleDockWidgets=Materials,Log\nBasicLengthUnit=mm\n");
			out.close();
			ASSERT_TRUE(out.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
		}
		if (c.kind == LinkToFifo || c.kind == LinkToProtected) {
			ASSERT_TRUE(QFile::link("real.conf", file));
		}
		const QString target = QFileInfo(file).canonicalFilePath();
		const QByteArray before = fifo ? QByteArray() : [&]() { QFile in(target); in.open(QIODevice::ReadOnly); return in.readAll(); }();

		KorvinaTest::MessageRecorder recorder;
		settings().m_fontPointSize = 0;
		settings().read();
		if (fifo) {
			EXPECT_EQ(0u, settings().m_fontPointSize);
			EXPECT_NE(nullptr, recorder.find(ZEK::MessageType::Warning, "The settings in '" + file.toStdString()
				+ "' are not read: it is no file."));
		}
		else {
			// a protected file is read as it is
			EXPECT_EQ(9u, settings().m_fontPointSize);
		}
		settings().m_fontPointSize = 14;
		settings().write(QByteArray(), QByteArray());

		const QString problem = settings().writeProblem();
		EXPECT_EQ("The settings could not be saved in '" + file + "': " + c.reason + ". The changes of this session "
			"are lost.", problem);
		EXPECT_NE(nullptr, recorder.find(ZEK::MessageType::Error, problem.toStdString()));
		QFileInfo after(target);
		if (fifo) {
			EXPECT_FALSE(after.isFile());
		}
		else {
			QFile in(target);
			ASSERT_TRUE(in.open(QIODevice::ReadOnly));
			EXPECT_EQ(before, in.readAll());
		}
		// the rest of the run uses the usual store again
		QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, root);
		QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
	}
	ASSERT_TRUE(QDir(folder).removeRecursively());
}


/*! A settings file that is a link to a file holding none of the program's settings (a user's text,
	another program's settings) is refused unopened: the settings start with their defaults, the
	refusal names the link's target, and the target keeps its bytes. A link to a settings file of the
	program is followed as before. The language choice made in such a session is named as not saved
	as well: it would go to the private store that is gone at exit. */
TEST_F(KorSettingsTest, ALinkToAFileWithoutProgramSettingsIsNotWrittenThrough) {
	const QString file = store().fileName();
	const QString folder = QFileInfo(file).absolutePath();
	const QString root = QFileInfo(folder).absolutePath();
	const QString target = root + "/users-file.txt";
	const struct {
		const char *	name;
		QByteArray		bytes;
		bool			followed;
	} cases[] = {
		{ "a user's text", "Dear diary,\nthe wall is wet.\n= not ini =\n", false },
		{ "another program's settings", "[General]\nfoo=1\n[Window]\nbar=2\n", false },
		// names many programs use are no mark of the program's settings
		{ "another program's settings with common names",
		  "; my viewer\n[General]\nMainWindowGeometry=@ByteArray(abc)\nRecentProjects=/home/u/plan.vwr\nLangID=fr\n"
		  "FontPointSize=9\nMaxNumUndoSteps=100\nLastFileOpenDirectory=/home/u\n", false },
		{ "a user's ini holding a language", "[General]\nLangID=fr\nFontPointSize=9\n", false },
		{ "one key of the program among common names", "[General]\nFontPointSize=9\nBasicLengthUnit=mm\n", false },
		// the first write through it would make the user's empty file the program's
		{ "an empty file", "", false },
		// the program's names under another program's group are that program's
		{ "another program's group with the program's names",
		  "[General]\nfoo=1\n[OtherTool]\nVisibleDockWidgets=a\nBasicLengthUnit=mm\n", false },
		{ "a settings file of the program", "[General]\nFontPointSize=9\nLangID=en\nVisibleDockWidgets=Materials,Log\n"
		  "BasicLengthUnit=mm\n", true },
		{ "a settings file of the program, by its report settings",
		  "[General]\nFontPointSize=9\n\n[KorReportSettings]\nWTAClimateCharts=true\n", true },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		ASSERT_TRUE(QDir(folder).removeRecursively());
		ASSERT_TRUE(QDir().mkpath(folder));
		QFile out(target);
		ASSERT_TRUE(out.open(QIODevice::WriteOnly));
		out.write(c.bytes);
		out.close();
		ASSERT_TRUE(QFile::link(target, file));
		const QString reason = QString("it is a link to '%1', which holds no settings of the program").arg(target);

		KorvinaTest::MessageRecorder recorder;
		settings().m_fontPointSize = 0;
		settings().read();
		EXPECT_EQ(c.followed ? 9u : 0u, settings().m_fontPointSize);
		settings().m_fontPointSize = 14;
		settings().write(QByteArray(), QByteArray());
		Panelo::LanguageHandler::setup("KorvinaTest", "EditorCoreTests", "KorvinaEditorCoreTests");
		Panelo::LanguageHandler::instance().storeLanguage("de");

		if (c.followed) {
			EXPECT_TRUE(settings().writeProblem().isEmpty()) << settings().writeProblem().toStdString();
			EXPECT_TRUE(Panelo::LanguageHandler::instance().writeProblem().isEmpty());
			EXPECT_TRUE(QFileInfo(file).isSymLink());
			const QSettings written(target, QSettings::IniFormat);
			EXPECT_EQ(14u, written.value("FontPointSize").toUInt());
			EXPECT_EQ("de", written.value("LangID").toString());
		}
		else {
			EXPECT_NE(nullptr, recorder.find(ZEK::MessageType::Warning, "The settings in '" + file.toStdString()
				+ "' are not read: " + reason.toStdString() + "."));
			EXPECT_EQ("The settings could not be saved in '" + file + "': " + reason + ". The changes of this session "
				"are lost.", settings().writeProblem());
			EXPECT_EQ("The language choice 'de' could not be saved in '" + file + "': " + reason + ". The program "
				"starts in its former language next time.", Panelo::LanguageHandler::instance().writeProblem());
			QFile in(target);
			ASSERT_TRUE(in.open(QIODevice::ReadOnly));
			EXPECT_EQ(c.bytes, in.readAll());
		}
		// the rest of the run uses the usual store again
		QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, root);
	}
	ASSERT_TRUE(QDir(folder).removeRecursively());
	QFile::remove(target);
}


/*! After the start refused a settings file that is no file, the language choice is named as not
	saved, with the refusal KorSettings::write() gives: it would only reach the private store. */
TEST_F(KorSettingsTest, ALanguageChoiceAfterARefusedStartIsNamedAsNotSaved) {
	const QString file = store().fileName();
	const QString folder = QFileInfo(file).absolutePath();
	const QString root = QFileInfo(folder).absolutePath();
	const char * kinds[] = { "folder", "fifo" };
	for (const char * kind : kinds) {
		SCOPED_TRACE(kind);
		ASSERT_TRUE(QDir(folder).removeRecursively());
		ASSERT_TRUE(QDir().mkpath(folder));
		if (QByteArray(kind) == "folder")
			ASSERT_TRUE(QDir().mkpath(file));
		else
			ASSERT_EQ(0, ::mkfifo(QFile::encodeName(file).constData(), 0644));

		settings().read();
		Panelo::LanguageHandler::setup("KorvinaTest", "EditorCoreTests", "KorvinaEditorCoreTests");
		Panelo::LanguageHandler::instance().storeLanguage("en");
		settings().write(QByteArray(), QByteArray());

		EXPECT_EQ("The settings could not be saved in '" + file + "': it is no file. The changes of this session "
			"are lost.", settings().writeProblem());
		EXPECT_EQ("The language choice 'en' could not be saved in '" + file + "': it is no file. The program "
			"starts in its former language next time.", Panelo::LanguageHandler::instance().writeProblem());
		QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, root);
	}
	ASSERT_TRUE(QDir(folder).removeRecursively());
}


/*! The language is stored the moment it is chosen: at the end of a session the settings write it
	only when this session changed it, so that the choice another editor stored meanwhile stays. */
TEST_F(KorSettingsTest, TheLanguageIsWrittenAtTheEndOnlyWhenThisSessionChangedIt) {
	enum Choice { NotTaken, StoredAtOnce, Refused };
	const struct {
		const char *	name;
		const char *	chosenHere;		// nullptr: kept as read
		Choice			choice;
		const char *	stored;
		const char *	inUse;
	} cases[] = {
		{ "kept as read: another editor's later choice stays", nullptr, NotTaken, "fr", "en" },
		{ "changed in this session", "it", NotTaken, "it", "it" },
		// the choice went to the store when made: another editor's later one stays
		{ "chosen and stored at once", "it", StoredAtOnce, "fr", "it" },
		// the user was told it was not kept: it is dropped, not stored at the end
		{ "chosen and refused by the store", "it", Refused, "fr", "en" },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		store().setValue("LangID", "en");
		settings().read();
		ASSERT_EQ("en", settings().m_langId);
		if (c.chosenHere != nullptr)
			settings().m_langId = c.chosenHere;
		if (c.choice != NotTaken)
			settings().takeLanguageChoice(c.choice == StoredAtOnce);
		// another editor on the same store chooses French meanwhile
		{
			QSettings other("KorvinaTest", "EditorCoreTests");
			other.setValue("LangID", "fr");
		}
		settings().write(QByteArray(), QByteArray());
		EXPECT_TRUE(settings().writeProblem().isEmpty()) << settings().writeProblem().toStdString();
		EXPECT_EQ(c.stored, store().value("LangID").toString());
		EXPECT_EQ(c.inUse, settings().m_langId);
	}
}


/*! The lock QSettings takes beside the file it writes: where its name stands for a FIFO, a folder or
	a link of any kind (to a FIFO, to nothing, into a missing folder, to a user's file) the lock can
	never be taken or would be taken in another file. Every writer (the end of the session, the
	language choice) names it and goes on instead of waiting for ever; the settings file and the
	file a link names keep their bytes. */
TEST_F(KorSettingsTest, ALockNameThatIsNoFileIsNamedNotWaitedOn) {
	const QString file = store().fileName();
	const QString folder = QFileInfo(file).absolutePath();
	const QString lock = file + ".lock";
	// a stale lock is removed under a second lock of the name + ".rmlock", which is judged alike
	const QString rmlock = lock + ".rmlock";
	const QString rmrmlock = rmlock + ".rmlock";
	enum Kind { Fifo, Folder, LinkToFifo, DanglingLink, LinkToDanglingLink, LinkIntoMissingFolder, LinkToFile,
		StaleWithRemovalFolder, StaleWithRemovalFifo, StaleChainWithFolder, StaleChainWithFifo };
	const struct {
		const char *	name;
		Kind			kind;
	} cases[] = {
		{ "a FIFO", Fifo }, { "a folder", Folder }, { "a link to a FIFO", LinkToFifo },
		{ "a link to nothing", DanglingLink }, { "a link to a link to nothing", LinkToDanglingLink },
		{ "a link into a missing folder", LinkIntoMissingFolder }, { "a link to a user's file", LinkToFile },
		{ "a stale lock and a folder at its removal lock", StaleWithRemovalFolder },
		{ "a stale lock and a FIFO at its removal lock", StaleWithRemovalFifo },
		// the removal lock found stale is removed under a lock of its own name + ".rmlock", and so on
		{ "stale locks and a folder at the removal lock of the removal lock", StaleChainWithFolder },
		{ "stale locks and a FIFO at the removal lock of the removal lock", StaleChainWithFifo },
	};
	const QByteArray usersBytes = "Dear diary,\nthe wall is wet.\n";
	const QByteArray own = "[General]\nFontPointSize=9\nVisibleDockWidgets=Materials,Log\nBasicLengthUnit=mm\n";
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		ASSERT_TRUE(QDir(folder).removeRecursively());
		ASSERT_TRUE(QDir().mkpath(folder));
		{
			QFile out(file);
			ASSERT_TRUE(out.open(QIODevice::WriteOnly));
			out.write(own);
		}
		switch (c.kind) {
			case Fifo : ASSERT_EQ(0, ::mkfifo(QFile::encodeName(lock).constData(), 0644)); break;
			case Folder : ASSERT_TRUE(QDir().mkpath(lock)); break;
			case LinkToFifo :
				ASSERT_EQ(0, ::mkfifo(QFile::encodeName(folder + "/pipe").constData(), 0644));
				ASSERT_TRUE(QFile::link("pipe", lock));
				break;
			case DanglingLink : ASSERT_TRUE(QFile::link("nothing.lock", lock)); break;
			case LinkToDanglingLink :
				ASSERT_TRUE(QFile::link("nothing.lock", folder + "/middle.lock"));
				ASSERT_TRUE(QFile::link("middle.lock", lock));
				break;
			case LinkIntoMissingFolder : ASSERT_TRUE(QFile::link("missing/folder/x.lock", lock)); break;
			case LinkToFile : {
				QFile users(folder + "/diary.txt");
				ASSERT_TRUE(users.open(QIODevice::WriteOnly));
				users.write(usersBytes);
				users.close();
				ASSERT_TRUE(QFile::link("diary.txt", lock));
			} break;
			case StaleWithRemovalFolder :
			case StaleWithRemovalFifo :
			case StaleChainWithFolder :
			case StaleChainWithFifo : {
				const bool chain = c.kind == StaleChainWithFolder || c.kind == StaleChainWithFifo;
				for (const QString & name : chain ? QStringList{ lock, rmlock } : QStringList{ lock }) {
					QFile stale(name);
					ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
					stale.write("999999999\nnobody\nnowhere\n");
					stale.close();
					const struct timeval anHourAgo[2] = { { ::time(nullptr) - 3600, 0 }, { ::time(nullptr) - 3600, 0 } };
					ASSERT_EQ(0, ::utimes(QFile::encodeName(name).constData(), anHourAgo));
				}
				const QString blocked = chain ? rmrmlock : rmlock;
				if (c.kind == StaleWithRemovalFolder || c.kind == StaleChainWithFolder)
					ASSERT_TRUE(QDir().mkpath(blocked));
				else
					ASSERT_EQ(0, ::mkfifo(QFile::encodeName(blocked).constData(), 0644));
			} break;
		}
		const bool removalLock = c.kind == StaleWithRemovalFolder || c.kind == StaleWithRemovalFifo;
		const bool chain = c.kind == StaleChainWithFolder || c.kind == StaleChainWithFifo;
		const auto session = [&]() {
			settings().read();
			Panelo::LanguageHandler::setup("KorvinaTest", "EditorCoreTests", "KorvinaEditorCoreTests");
			Panelo::LanguageHandler::instance().storeLanguage("de");
			settings().m_fontPointSize = 14;
			settings().write(QByteArray(), QByteArray());
		};
		if (!KorvinaTest::endsInTime(session)) {
			ADD_FAILURE() << "a writer waits for ever on the lock";
			continue;
		}

		KorvinaTest::MessageRecorder recorder;
		session();
		const QString reason = "its lock file '" + (chain ? rmrmlock : removalLock ? rmlock : lock) + "' is no file";
		EXPECT_EQ("The settings could not be saved in '" + file + "': " + reason + ". The changes of this session "
			"are lost.", settings().writeProblem());
		EXPECT_EQ("The language choice 'de' could not be saved in '" + file + "': " + reason + ". The program "
			"starts in its former language next time.", Panelo::LanguageHandler::instance().writeProblem());
		EXPECT_EQ(own, bytesOf(file));
		EXPECT_TRUE(QFileInfo(lock).isSymLink() || c.kind == Fifo || c.kind == Folder || removalLock || chain);
		if (c.kind == LinkToFile) {
			EXPECT_EQ(usersBytes, bytesOf(folder + "/diary.txt"));
		}
		EXPECT_FALSE(QFileInfo::exists(folder + "/nothing.lock"));
	}
	ASSERT_TRUE(QDir(folder).removeRecursively());
}


/*! A lock of the settings file that another process holds all the while (or a stale one that cannot
	be removed) is waited for a few seconds, not for ever: every writer names it and the settings file
	keeps its bytes; once it is given back the settings are written. */
TEST_F(KorSettingsTest, ALockHeldAllTheWhileIsNamedNotWaitedOn) {
	const QString file = store().fileName();
	const QString folder = QFileInfo(file).absolutePath();
	ASSERT_TRUE(QDir(folder).removeRecursively());
	ASSERT_TRUE(QDir().mkpath(folder));
	const QByteArray own = "[General]\nFontPointSize=9\nVisibleDockWidgets=Materials,Log\nBasicLengthUnit=mm\n";
	{
		QFile out(file);
		ASSERT_TRUE(out.open(QIODevice::WriteOnly));
		out.write(own);
	}
	settings().read();
	Panelo::LanguageHandler::setup("KorvinaTest", "EditorCoreTests", "KorvinaEditorCoreTests");
	const auto session = [&]() {
		Panelo::LanguageHandler::instance().storeLanguage("de");
		settings().m_fontPointSize = 14;
		settings().write(QByteArray(), QByteArray());
	};
	{
		// the lock of a running process, taken the way QSettings takes it
		QLockFile held(file + ".lock");
		ASSERT_TRUE(held.tryLock(0));
		ASSERT_TRUE(KorvinaTest::endsInTime(session)) << "a writer waits for ever on the lock";
		session();
		const QString reason = QString("its lock file '%1.lock' of process %2 could not be taken within 3 s")
			.arg(file).arg(QCoreApplication::applicationPid());
		EXPECT_EQ("The settings could not be saved in '" + file + "': " + reason + ". The changes of this session "
			"are lost.", settings().writeProblem());
		EXPECT_EQ("The language choice 'de' could not be saved in '" + file + "': " + reason + ". The program "
			"starts in its former language next time.", Panelo::LanguageHandler::instance().writeProblem());
		EXPECT_EQ(own, bytesOf(file));
	}
	session();
	EXPECT_TRUE(settings().writeProblem().isEmpty()) << settings().writeProblem().toStdString();
	EXPECT_TRUE(Panelo::LanguageHandler::instance().writeProblem().isEmpty());
	EXPECT_EQ(14, store().value("FontPointSize").toInt());
	EXPECT_EQ(QString("de"), store().value("LangID").toString());
	ASSERT_TRUE(QDir(folder).removeRecursively());
}


/*! A settings file that becomes a FIFO (or a link to one) while the program runs is no longer
	opened by the readers: they end at once with the defaults instead of waiting for ever. */
TEST_F(KorSettingsTest, AStoreThatBecameNoFileWhileRunningIsNotReadNorWaitedOn) {
	const QString file = store().fileName();
	const QString folder = QFileInfo(file).absolutePath();
	const char * kinds[] = { "a FIFO", "a link to a FIFO" };
	for (const char * kind : kinds) {
		SCOPED_TRACE(kind);
		ASSERT_TRUE(QDir(folder).removeRecursively());
		store().setValue("MainWindowGeometry", QByteArray("geometry"));
		store().setValue("VisibleDockWidgets", "Materials");
		settings().read();
		ASSERT_TRUE(settings().storeReadable());

		ASSERT_TRUE(QFile::remove(file));
		const bool link = QByteArray(kind) == "a link to a FIFO";
		ASSERT_EQ(0, ::mkfifo(QFile::encodeName(link ? folder + "/pipe" : file).constData(), 0644));
		if (link) {
			ASSERT_TRUE(QFile::link("pipe", file));
		}

		QByteArray geometry;
		QByteArray state;
		if (!KorvinaTest::endsInTime([&]() { settings().readMainWindowSettings(geometry, state); })) {
			ADD_FAILURE() << "the main window's settings wait for ever";
			continue;
		}
		EXPECT_TRUE(KorvinaTest::endsInTime([&]() { Panelo::LanguageHandler::setup("KorvinaTest", "EditorCoreTests",
			"KorvinaEditorCoreTests"); Panelo::LanguageHandler::langId(); })) << "the language waits for ever";

		EXPECT_FALSE(settings().storeReadable());
		geometry = "old";
		settings().readMainWindowSettings(geometry, state);
		EXPECT_TRUE(geometry.isEmpty());
		EXPECT_EQ(11, settings().m_visibleDockWidgets.size());
	}
	ASSERT_TRUE(QDir(folder).removeRecursively());
}


/*! The organization's file is only read: a link there to a file without the program's settings
	keeps the program's own good file in use (read and written); what is no file there is refused
	unopened. The organization's file keeps its bytes. */
TEST_F(KorSettingsTest, TheOrganizationsFileIsRefusedOnlyWhenItIsNoFile) {
	const QString file = store().fileName();
	const QString folder = QFileInfo(file).absolutePath();
	const QString orgFile = QFileInfo(folder).absolutePath() + "/KorvinaTest.conf";
	const QString target = QFileInfo(folder).absolutePath() + "/org-target.txt";
	enum Kind { LinkToText, LinkToOtherProgram, Fifo, LinkToFifo };
	const struct {
		const char *	name;
		Kind			kind;
		bool			used;
	} cases[] = {
		{ "a link to a user's text", LinkToText, true },
		{ "a link to another program's settings", LinkToOtherProgram, true },
		{ "a FIFO", Fifo, false },
		{ "a link to a FIFO", LinkToFifo, false },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		ASSERT_TRUE(QDir(folder).removeRecursively());
		QFile::remove(orgFile);
		QFile::remove(target);
		store().setValue("FontPointSize", 9);
		store().setValue("VisibleDockWidgets", "Materials,Log");
		const QByteArray orgBytes = c.kind == LinkToText ? "Dear diary,\nthe wall is wet.\n" : "[General]\nfoo=1\n";
		if (c.kind == Fifo || c.kind == LinkToFifo) {
			ASSERT_EQ(0, ::mkfifo(QFile::encodeName(c.kind == Fifo ? orgFile : target).constData(), 0644));
		}
		else {
			QFile out(target);
			ASSERT_TRUE(out.open(QIODevice::WriteOnly));
			out.write(orgBytes);
		}
		if (c.kind != Fifo) {
			ASSERT_TRUE(QFile::link(target, orgFile));
		}

		KorvinaTest::MessageRecorder recorder;
		settings().m_fontPointSize = 0;
		if (!KorvinaTest::endsInTime([&]() { settings().read(); settings().write(QByteArray(), QByteArray()); })) {
			ADD_FAILURE() << "the settings wait for ever";
			QFile::remove(orgFile);
			continue;
		}
		settings().read();
		settings().m_fontPointSize = 14;
		settings().write(QByteArray(), QByteArray());
		if (c.used) {
			EXPECT_TRUE(settings().writeProblem().isEmpty()) << settings().writeProblem().toStdString();
			EXPECT_EQ(14u, QSettings(file, QSettings::IniFormat).value("FontPointSize").toUInt());
			EXPECT_EQ(orgBytes, bytesOf(target));
		}
		else {
			EXPECT_NE(nullptr, recorder.find(ZEK::MessageType::Warning, "The settings in '" + orgFile.toStdString()
				+ "' are not read: it is no file."));
			EXPECT_EQ("The settings could not be saved in '" + orgFile + "': it is no file. The changes of this "
				"session are lost.", settings().writeProblem());
		}
		// the rest of the run uses the usual store again
		QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QFileInfo(folder).absolutePath());
	}
	QFile::remove(orgFile);
	QFile::remove(target);
	ASSERT_TRUE(QDir(folder).removeRecursively());
}


/*! A link at the settings name that names no file (the folder it names is there): from the first
	write on, whichever writer comes first (the language choice or the end of the session), the
	link is refused and named as one to a file that does not exist, as at every later start; the
	file it names is never created. */
TEST_F(KorSettingsTest, ALinkToNothingAtTheSettingsNameIsRefusedFromTheFirstWrite) {
	const QString file = store().fileName();
	const QString folder = QFileInfo(file).absolutePath();
	const QString root = QFileInfo(folder).absolutePath();
	const QString target = root + "/dotfiles/korvina.conf";
	const struct {
		const char *	name;
		bool			languageFirst;
		bool			throughAnotherLink;
	} cases[] = {
		{ "the language stored first", true, false },
		{ "the session's end first", false, false },
		{ "through a link to such a link", true, true },
	};
	const QString reason = "it is a symbolic link to '" + target + "', which does not exist";
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		ASSERT_TRUE(QDir(folder).removeRecursively());
		ASSERT_TRUE(QDir(root + "/dotfiles").removeRecursively());
		ASSERT_TRUE(QDir().mkpath(folder));
		ASSERT_TRUE(QDir().mkpath(root + "/dotfiles"));
		if (c.throughAnotherLink) {
			ASSERT_TRUE(QFile::link("../dotfiles/korvina.conf", folder + "/middle.conf"));
			ASSERT_TRUE(QFile::link("middle.conf", file));
		}
		else {
			ASSERT_TRUE(QFile::link("../dotfiles/korvina.conf", file));
		}
		Panelo::LanguageHandler::setup("KorvinaTest", "EditorCoreTests", "KorvinaEditorCoreTests");
		const QString languageProblem = "The language choice 'de' could not be saved in '" + file + "': " + reason
			+ ". The program starts in its former language next time.";
		const QString settingsProblem = "The settings could not be saved in '" + file + "': " + reason
			+ ". The changes of this session are lost.";
		for (int session = 0; session < 2; ++session) {
			SCOPED_TRACE(session == 0 ? "first session" : "next session");
			KorvinaTest::MessageRecorder recorder;
			if (c.languageFirst) {
				Panelo::LanguageHandler::instance().storeLanguage("de");
				EXPECT_EQ(languageProblem.toStdString(), Panelo::LanguageHandler::instance().writeProblem().toStdString());
			}
			settings().read();
			EXPECT_NE(nullptr, recorder.find(ZEK::MessageType::Warning, "The settings in '" + file.toStdString()
				+ "' are not read: " + reason.toStdString() + "."));
			settings().m_fontPointSize = 14;
			settings().write(QByteArray(), QByteArray());
			EXPECT_EQ(settingsProblem.toStdString(), settings().writeProblem().toStdString());
			Panelo::LanguageHandler::instance().storeLanguage("de");
			EXPECT_EQ(languageProblem.toStdString(), Panelo::LanguageHandler::instance().writeProblem().toStdString());
			EXPECT_FALSE(QFileInfo::exists(target));
			EXPECT_TRUE(QFileInfo(file).isSymLink());
			// the next start reads the usual store again
			QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, root);
		}
	}
	ASSERT_TRUE(QDir(folder).removeRecursively());
	ASSERT_TRUE(QDir(root + "/dotfiles").removeRecursively());
}


/*! A language choice the store could not keep (named as not saved) is dropped: when the store can
	be written again before the end of the session, the end writes the session's settings, but not
	the refused choice. */
TEST_F(KorSettingsTest, ARefusedLanguageChoiceIsNotStoredLater) {
	const QString file = store().fileName();
	const QString folder = QFileInfo(file).absolutePath();
	enum Blocker { ClosedFolder, FileAsFolder };
	const struct {
		const char *	name;
		Blocker			blocker;
		const char *	stored;		// nullptr: whatever it is, not the refused choice
	} cases[] = {
		{ "a folder closed to new files", ClosedFolder, "en" },
		{ "a file in place of the folder", FileAsFolder, nullptr },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		ASSERT_TRUE(QDir(folder).removeRecursively());
		store().setValue("LangID", "en");
		store().setValue("FontPointSize", 9);
		settings().read();
		ASSERT_EQ("en", settings().m_langId);
		if (c.blocker == ClosedFolder) {
			if (!setImmutable(folder, true))
				GTEST_SKIP() << "the file system keeps no immutable folders";
		}
		else {
			ASSERT_TRUE(QDir(folder).removeRecursively());
			QFile blocker(folder);
			ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
		}
		Panelo::LanguageHandler::setup("KorvinaTest", "EditorCoreTests", "KorvinaEditorCoreTests");
		settings().m_langId = "de";
		Panelo::LanguageHandler::instance().storeLanguage("de");
		const QString problem = Panelo::LanguageHandler::instance().writeProblem();
		EXPECT_TRUE(problem.startsWith("The language choice 'de' could not be saved in '" + file + "': "))
			<< problem.toStdString();
		settings().takeLanguageChoice(problem.isEmpty());

		// space or write access comes back before the end of the session
		if (c.blocker == ClosedFolder) {
			ASSERT_TRUE(setImmutable(folder, false));
		}
		else {
			ASSERT_TRUE(QFile::remove(folder));
		}
		settings().m_fontPointSize = 14;
		settings().write(QByteArray(), QByteArray());
		EXPECT_TRUE(settings().writeProblem().isEmpty()) << settings().writeProblem().toStdString();
		// the bytes on disk: a store of this process would also show what it has still to write
		const QByteArray written = bytesOf(file);
		EXPECT_TRUE(written.contains("FontPointSize=14")) << written.toStdString();
		if (c.stored != nullptr) {
			EXPECT_TRUE(written.contains(QByteArray("LangID=") + c.stored)) << written.toStdString();
		}
		EXPECT_FALSE(written.contains("LangID=de")) << written.toStdString();
		EXPECT_EQ("en", settings().m_langId);
	}
	ASSERT_TRUE(QDir(folder).removeRecursively());
}
