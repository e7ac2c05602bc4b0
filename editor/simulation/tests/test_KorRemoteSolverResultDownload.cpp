// Installing the result archive of a remote job: checks, replacement of the output root and the
// custom target directory. The archives are made with the real 7z program.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <Panelo/BrowseFilenameWidget.h>
#include <Panelo/Dialogs.h>
#include <Panelo/Directories.h>

#include <ZEK/OutputRootLock.h>

#include <KorvinaTest/DeadProcess.h>
#include <KorvinaTest/RunningSolver.h>
#include <KorvinaTest/WriteFailures.h>
#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include "KorRemoteSolverArchive.h"
#include "KorRemoteSolverResultDownloadDialog.h"
#include "KorSettings.h"
#include "SimulationTestEnvironment.h"

using KorvinaTest::RunningSolver;

namespace {

void writeFile(const QString & path, const QByteArray & content) {
	QDir().mkpath(QFileInfo(path).absolutePath());
	QFile f(path);
	ASSERT_TRUE(f.open(QIODevice::WriteOnly));
	f.write(content);
}

/*! Every entry of the directory, hidden ones included, in byte order. */
QStringList entries(const QString & dir) {
	QStringList names = QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
	names.sort();
	return names;
}

QByteArray readFile(const QString & path) {
	QFile f(path);
	return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

/*! Runs 7z in the directory; true for exit code 0. */
bool run7z(const QString & workDir, const QStringList & args) {
	QProcess p;
	p.setWorkingDirectory(workDir);
	p.setStandardInputFile(QProcess::nullDevice());
	p.start("7z", args);
	return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

/*! The extraction folders named in the log's progress lines that still exist. */
QStringList extractionFoldersLeft(const KorvinaTest::MessageRecorder & log) {
	QStringList left;
	const QRegularExpression line("into directory '(.*)'\\.");
	for (const KorvinaTest::MessageRecorder::Entry & e : log.m_entries) {
		const QRegularExpressionMatch m = line.match(QString::fromStdString(e.msg));
		if (e.type == ZEK::MessageType::Progress && m.hasMatch() && QFileInfo::exists(m.captured(1)))
			left << m.captured(1);
	}
	return left;
}

quint32 crc32(const QByteArray & data) {
	quint32 crc = 0xFFFFFFFF;
	for (char c : data) {
		crc ^= static_cast<unsigned char>(c);
		for (int k = 0; k < 8; ++k)
			crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
	}
	return ~crc;
}

quint32 readLE32(const QByteArray & d, int pos) {
	quint32 v = 0;
	for (int i = 3; i >= 0; --i)
		v = (v << 8) | static_cast<unsigned char>(d[pos + i]);
	return v;
}

quint64 readLE64(const QByteArray & d, int pos) {
	return (quint64(readLE32(d, pos + 4)) << 32) | readLE32(d, pos);
}

void writeLE32(QByteArray & d, int pos, quint32 v) {
	for (int i = 0; i < 4; ++i)
		d[pos + i] = char((v >> (8*i)) & 0xFF);
}

/*! Renames the entry names in a 7z archive with an uncompressed header ("-mhc=off"): every
	UTF-16 occurrence of 'from' becomes 'to' (same length); the header checksums are renewed. 7z
	itself never writes names such as "../x", but an archive from elsewhere may hold them. */
bool patchEntryNames(const QString & archive, const QString & from, const QString & to) {
	QFile f(archive);
	if (!f.open(QIODevice::ReadOnly))
		return false;
	QByteArray d = f.readAll();
	f.close();
	const QByteArray a(reinterpret_cast<const char *>(from.utf16()), from.size()*2);
	const QByteArray b(reinterpret_cast<const char *>(to.utf16()), to.size()*2);
	const int at = d.indexOf(a, 32);
	if (at == -1)
		return false;
	d.replace(at, a.size(), b);
	const quint64 offset = readLE64(d, 12);
	const quint64 size = readLE64(d, 20);
	writeLE32(d, 28, crc32(d.mid(static_cast<int>(32 + offset), static_cast<int>(size))));
	writeLE32(d, 8, crc32(d.mid(12, 20)));
	if (!f.open(QIODevice::WriteOnly))
		return false;
	return f.write(d) == d.size();
}

/*! Every file and folder below the directory, hidden ones included, in byte order: a folder's
	name ends in '/', a file's is followed by its contents (a checksum for a long one). */
QStringList tree(const QString & dir) {
	QStringList items;
	QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
	while (it.hasNext()) {
		const QString path = it.next();
		const QByteArray content = readFile(path);
		items << QDir(dir).relativeFilePath(path) + (it.fileInfo().isDir() ? QString("/") : "=" + (content.size() <= 40
			? QString::fromUtf8(content) : QString::number(crc32(content), 16)));
	}
	items.sort();
	return items;
}

std::string lines(const QStringList & items) {
	return items.join("\n").toStdString();
}

/*! A process of its own that tries the run lock of a folder as a run starting there would, and
	says what the run is told; it is started before the test takes any lock, so that it shares none
	of this process's. */
class LockProbe {
public:
	LockProbe() {
		if (::pipe(m_ask) != 0 || ::pipe(m_answer) != 0)
			return;
		m_pid = ::fork();
		if (m_pid != 0)
			return;
		::close(m_ask[1]);
		::close(m_answer[0]);
		std::string folder;
		char c = 0;
		while (::read(m_ask[0], &c, 1) == 1) {
			if (c != '\n') {
				folder += c;
				continue;
			}
			ZEK::OutputRootLock lock;
			long holder = 0;
			std::string errmsg;
			if (lock.acquire(folder, holder, errmsg))
				errmsg.clear();
			lock.release();
			errmsg += '\n';
			if (::write(m_answer[1], errmsg.data(), errmsg.size()) != ssize_t(errmsg.size()))
				break;
			folder.clear();
		}
		::_exit(0);
	}
	~LockProbe() {
		if (m_pid <= 0)
			return;
		::close(m_ask[1]);
		::close(m_answer[0]);
		int status = 0;
		::waitpid(m_pid, &status, 0);
	}
	LockProbe(const LockProbe &) = delete;
	LockProbe & operator=(const LockProbe &) = delete;

	bool isRunning() const { return m_pid > 0; }
	/*! The message of a run refused in the folder; empty when it got the lock. */
	QString refusal(const QString & folder) {
		const QByteArray request = QFile::encodeName(folder) + '\n';
		if (::write(m_ask[1], request.constData(), std::size_t(request.size())) != request.size())
			return "<probe gone>";
		QByteArray answer;
		char c = 0;
		while (::read(m_answer[0], &c, 1) == 1 && c != '\n')
			answer += c;
		return QString::fromLocal8Bit(answer);
	}

private:
	pid_t	m_pid = -1;
	int		m_ask[2] = { -1, -1 };
	int		m_answer[2] = { -1, -1 };
};

/*! The text of the mark the editor writes into its staging folders, naming the process. */
QByteArray stagingMark(long pid, unsigned long long startTicks) {
	return "Staging folder of a result download of the Korvina editor; removed when the download ends.\n"
		+ QByteArray::number(qlonglong(pid)) + " " + QByteArray::number(qulonglong(startTicks)) + "\n";
}

/*! The mark of this process. */
QByteArray ownStagingMark() {
	QFile stat("/proc/self/stat");
	const unsigned long long ticks = stat.open(QIODevice::ReadOnly)
		? ZEK::OutputRootLock::startTicksFromStat(stat.readAll().toStdString()) : 0;
	return stagingMark(::getpid(), ticks);
}

const QString UNSAFE_TEXT("' contains absolute paths, '..', links or names with control characters and was not extracted.");

/*! A project in its own folder with an output root, and the archives for it. */
class KorRemoteSolverResultDownload : public ::testing::Test {
protected:
	void SetUp() override {
		m_projectFile = m_objects.openWall1D(m_dir.path("project"));
		m_projectDir = QFileInfo(m_projectFile).absolutePath();
		m_outputRoot = m_projectDir + "/Wall1D";
		writeFile(m_outputRoot + "/log/old.txt", "old results");
		m_stage = QString::fromStdString(m_dir.path("stage"));
		m_downloads = QString::fromStdString(m_dir.path("downloads"));
		QDir().mkpath(m_downloads);
		Panelo::Dialogs::hooks().critical = [this](QWidget *, const QString & t, const QString & x) { m_boxes << t + "|" + x; };
		Panelo::Dialogs::hooks().information = Panelo::Dialogs::hooks().critical;
		answerWith(true, false, QString(), false);
	}

	/*! The dialog is answered with OK (or Cancel) and the given choice. */
	void answerWith(bool ok, bool customDir, const QString & field, bool keepArchive) {
		Panelo::Dialogs::hooks().exec = [=](QDialog & dialog) {
			m_initialField = dialog.findChild<Panelo::BrowseFilenameWidget *>("lineEditExtractDir")->filename();
			if (customDir) {
				dialog.findChild<QRadioButton *>("radioButtonSelectDir")->setChecked(true);
				if (!field.isEmpty())
					dialog.findChild<Panelo::BrowseFilenameWidget *>("lineEditExtractDir")->setFilename(field);
				dialog.findChild<QCheckBox *>("checkBoxKeepArchive")->setChecked(keepArchive);
			}
			return static_cast<int>(ok ? QDialog::Accepted : QDialog::Rejected);
		};
	}

	/*! Packs the stage folder's entries into an archive in the downloads folder. */
	QString pack(const QString & name, const QStringList & entries, const QStringList & extraArgs = QStringList()) {
		const QString archive = m_downloads + "/" + name;
		QStringList args = QStringList() << "a" << extraArgs << archive;
		args << entries;
		EXPECT_TRUE(run7z(m_stage, args)) << name.toStdString();
		return archive;
	}

	/*! Results of the project file name in the top-level folder X of the stage. */
	void stageResults(const QString & projectFile, bool withLog = true, const QString & top = "X") {
		const QString base = QFileInfo(projectFile).completeBaseName();
		writeFile(m_stage + "/" + top + "/" + projectFile, "project");
		writeFile(m_stage + "/" + top + "/" + base + "/results/T.d6o", "new results");
		if (withLog)
			writeFile(m_stage + "/" + top + "/" + base + "/log/screenlog.txt", "log");
	}

	/*! Packs the stage folder's X with the tar program (links kept as links). */
	QString tarArchive(const QString & name) {
		const QString archive = m_downloads + "/" + name;
		QProcess p;
		p.setWorkingDirectory(m_stage);
		p.setStandardInputFile(QProcess::nullDevice());
		p.start("tar", QStringList() << "cf" << archive << "X");
		EXPECT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0) << name.toStdString();
		return archive;
	}

	void process(const QString & archive) {
		KorRemoteSolverResultDownloadDialog dlg;
		dlg.processDownloadedFile(archive);
	}

	bool oldResultsUntouched() {
		return readFile(m_outputRoot + "/log/old.txt") == "old results" && !QFileInfo::exists(m_outputRoot + "/results");
	}

	KorvinaTest::ScratchDir			m_dir;
	SimulationTest::EditorObjects	m_objects;
	QString							m_projectFile;
	QString							m_projectDir;
	QString							m_outputRoot;
	QString							m_stage;
	QString							m_downloads;
	QStringList						m_boxes;
	QString							m_initialField;
};

} // namespace


TEST_F(KorRemoteSolverResultDownload, resultsReplaceTheOutputRoot) {
	stageResults("Wall1D.k6p");
	const QString archive = pack("job17.7z", QStringList() << "X");
	KorvinaTest::MessageRecorder log;
	process(archive);
	EXPECT_EQ(m_initialField, m_projectDir + "/job17.7z");
	EXPECT_EQ(m_boxes, QStringList() << "Download successful|Extracted results of project 'Wall1D.k6p' into project "
		"result directory '" + m_outputRoot + "'.");
	EXPECT_EQ(readFile(m_outputRoot + "/results/T.d6o"), "new results");
	EXPECT_EQ(readFile(m_outputRoot + "/log/screenlog.txt"), "log");
	EXPECT_FALSE(QFileInfo::exists(m_outputRoot + "/log/old.txt"));
	// nothing is left beside the output root; the archive stays where it was stored
	EXPECT_EQ(QDir(m_projectDir).entryList(QStringList() << "Wall1D.previous*", QDir::AllEntries | QDir::Hidden), QStringList());
	EXPECT_TRUE(QFileInfo::exists(archive));
	EXPECT_NE(log.find(ZEK::MessageType::Progress, "Found project file 'Wall1D.k6p' and matching results subdirectory."), nullptr);

	// a project without output root yet gets the extracted one moved in
	ASSERT_TRUE(QDir(m_outputRoot).removeRecursively());
	m_boxes.clear();
	process(archive);
	ASSERT_EQ(m_boxes.size(), 1);
	EXPECT_TRUE(m_boxes.front().startsWith("Download successful|"));
	EXPECT_EQ(readFile(m_outputRoot + "/results/T.d6o"), "new results");
}


TEST_F(KorRemoteSolverResultDownload, archivesThatDoNotFitAreRefused) {
	struct Case {
		const char *	name;
		std::function<void()>	stage;
		const char *	box;		// empty: no box
		const char *	logged;
	};
	const Case cases[] = {
		{ "two top-level directories", [this]() { stageResults("Wall1D.k6p"); stageResults("Wall1D.k6p", true, "Y"); },
		  "Download error|Expected a single top-level directory within the archive, found 2.",
		  "Expected a single top-level directory within the archive, found 2." },
		{ "no top-level directory", [this]() { writeFile(m_stage + "/Wall1D.k6p", "project"); },
		  "Download error|Expected a single top-level directory within the archive, found 0.", "" },
		{ "results of another project", [this]() { stageResults("Other.k6p"); },
		  "Download error|Downloaded results are not for the current project (project file mismatch).", "" },
		{ "results without log", [this]() { stageResults("Wall1D.k6p", false); },
		  "Download error|Archive does not contain project file with correct results directory.",
		  "does not contain a log subdir." },
		{ "no project file", [this]() { writeFile(m_stage + "/X/readme.txt", "x"); },
		  "Download error|Downloaded archive does not contain a valid project file.", "" },
	};
	int n = 0;
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		QDir(m_stage).removeRecursively();
		c.stage();
		const QString archive = pack(QString("case%1.7z").arg(++n), QDir(m_stage).entryList(QDir::AllEntries | QDir::NoDotAndDotDot));
		KorvinaTest::MessageRecorder log;
		m_boxes.clear();
		process(archive);
		EXPECT_EQ(m_boxes.join(""), c.box);
		// the private extraction folder goes with the refusal
		EXPECT_EQ(extractionFoldersLeft(log), QStringList());
		if (*c.logged != '\0') {
			EXPECT_GE(log.count(ZEK::MessageType::Error, c.logged) + log.count(ZEK::MessageType::Progress, c.logged), 1);
		}
		EXPECT_TRUE(oldResultsUntouched());
	}
	// the missing-log line names the results directory
	KorvinaTest::MessageRecorder log;
	QDir(m_stage).removeRecursively();
	stageResults("Wall1D.k6p", false);
	process(pack("nolog.7z", QStringList() << "X"));
	const auto * line = log.find(ZEK::MessageType::Progress, "does not contain a log subdir.");
	ASSERT_NE(line, nullptr);
	EXPECT_NE(line->msg.find("Results subdirectory '"), std::string::npos);
	EXPECT_NE(line->msg.find("/X/Wall1D'"), std::string::npos);
}


TEST_F(KorRemoteSolverResultDownload, unsafeEntriesAreNeverExtracted) {
	// "../x": a name 7z would not write itself, patched into the archive's header
	stageResults("Wall1D.k6p");
	writeFile(m_stage + "/qq/x", "escaped");
	const QString dotdot = pack("dotdot.7z", QStringList() << "X" << "qq/x", QStringList() << "-mhc=off");
	ASSERT_TRUE(patchEntryNames(dotdot, "qq", ".."));
	// an absolute path (the file itself removed after packing)
	const QString outside = QString::fromStdString(m_dir.path("outside/abs.txt"));
	writeFile(outside, "absolute");
	const QString absolute = pack("absolute.7z", QStringList() << outside, QStringList() << "-spf");
	ASSERT_TRUE(QFile::remove(outside));
	// a symbolic link that points out of the archive
	QDir(m_stage).removeRecursively();
	stageResults("Wall1D.k6p");
	ASSERT_TRUE(QFile::link(QString::fromStdString(m_dir.path("outside")), m_stage + "/X/Wall1D/results/link"));
	const QString link = pack("link.7z", QStringList() << "X", QStringList() << "-snl");
	// tar archives under a ".7z" name list their links in other properties
	const QString tarLink = tarArchive("tarlink.7z");
	QDir(m_stage).removeRecursively();
	stageResults("Wall1D.k6p");
	ASSERT_TRUE(QFile::link("/etc/hostname", m_stage + "/X/Wall1D/results/abs"));
	const QString tarAbsoluteLink = tarArchive("tarabslink.7z");
	QDir(m_stage).removeRecursively();
	stageResults("Wall1D.k6p");
	ASSERT_EQ(::link(QFile::encodeName(m_stage + "/X/Wall1D/results/T.d6o").constData(),
		QFile::encodeName(m_stage + "/X/Wall1D/log/hard").constData()), 0);
	const QString tarHardLink = tarArchive("tarhard.7z");

	for (const QString & archive : { dotdot, absolute, link, tarLink, tarAbsoluteLink, tarHardLink }) {
		SCOPED_TRACE(archive.toStdString());
		m_boxes.clear();
		KorvinaTest::MessageRecorder log;
		process(archive);
		EXPECT_EQ(m_boxes, QStringList() << "Download error|Archive '" + archive + UNSAFE_TEXT);
		EXPECT_TRUE(oldResultsUntouched());
		EXPECT_EQ(extractionFoldersLeft(log), QStringList());
	}
	EXPECT_FALSE(QFileInfo::exists(outside));
	EXPECT_FALSE(QFileInfo::exists(QDir(Panelo::Directories::tmpDir()).filePath("x")));
}


TEST_F(KorRemoteSolverResultDownload, failuresKeepTheOldResults) {
	stageResults("Wall1D.k6p");
	const QString archive = pack("job.7z", QStringList() << "X");

	// the move and the copy fail: the previous results come back
	class FailingMove : public KorRemoteSolverResultDownloadDialog {
	protected:
		bool moveResultsDirectory(const QString &, const QString &) override { return false; }
	};
	KorvinaTest::MessageRecorder log;
	{
		FailingMove dlg;
		dlg.processDownloadedFile(archive);
	}
	EXPECT_EQ(m_boxes, QStringList() << "Download error|Cannot rename temporary results directory into current directory.");
	EXPECT_EQ(extractionFoldersLeft(log), QStringList());
	EXPECT_TRUE(oldResultsUntouched());
	EXPECT_EQ(QDir(m_projectDir).entryList(QStringList() << "Wall1D.previous*", QDir::AllEntries | QDir::Hidden), QStringList());

	// the move fails after another program made the output root anew: the previous results
	// cannot go back, and the box says where they are
	class FailingMoveRootMade : public KorRemoteSolverResultDownloadDialog {
	protected:
		bool moveResultsDirectory(const QString &, const QString & target) override {
			writeFile(target + "/log/screenlog.txt", "another program's");
			return false;
		}
	};
	m_boxes.clear();
	{
		FailingMoveRootMade dlg;
		dlg.processDownloadedFile(archive);
	}
	EXPECT_EQ(m_boxes, QStringList() << "Download error|Cannot rename temporary results directory into current directory.\n"
		"The previous results are kept in '" + m_outputRoot + ".previous'.");
	EXPECT_EQ(readFile(m_outputRoot + ".previous/log/old.txt"), "old results");
	EXPECT_EQ(readFile(m_outputRoot + "/log/screenlog.txt"), "another program's");
	ASSERT_TRUE(QDir(m_outputRoot).removeRecursively());
	ASSERT_TRUE(QDir().rename(m_outputRoot + ".previous", m_outputRoot));

	// a run or another program makes the output root anew just before the results go in: nothing
	// goes into it or over it, whatever it is, and the box says why and where the previous results are
	class RootMadeMeanwhile : public KorRemoteSolverResultDownloadDialog {
	public:
		std::function<void(const QString &)>	m_make;
	protected:
		bool moveResultsDirectory(const QString & source, const QString & target) override {
			m_make(target);
			return KorRemoteSolverResultDownloadDialog::moveResultsDirectory(source, target);
		}
	};
	const struct { const char * what; std::function<void(const QString &)> make; QStringList made; } madeMeanwhile[] = {
		{ "a folder holding a run's log", [](const QString & t) { writeFile(t + "/log/screenlog.txt", "the run's log"); },
		  QStringList() << "log/" << "log/screenlog.txt=the run's log" },
		{ "an empty folder", [](const QString & t) { QDir().mkpath(t); }, QStringList() },
	};
	for (const auto & c : madeMeanwhile) {
		SCOPED_TRACE(c.what);
		m_boxes.clear();
		{
			RootMadeMeanwhile dlg;
			dlg.m_make = c.make;
			dlg.processDownloadedFile(archive);
		}
		EXPECT_EQ(lines(m_boxes), lines(QStringList() << "Download error|Cannot rename temporary results directory into current "
			"directory: " + QString::fromLocal8Bit(std::strerror(EEXIST)) + ".\nThe previous results are kept in '" + m_outputRoot
			+ ".previous'."));
		EXPECT_EQ(lines(tree(m_outputRoot)), lines(c.made));
		EXPECT_EQ(readFile(m_outputRoot + ".previous/log/old.txt"), "old results");
		EXPECT_EQ(entries(m_projectDir).filter(QRegularExpression("^\\.")), QStringList());
		EXPECT_EQ(extractionFoldersLeft(log), QStringList());
		ASSERT_TRUE(QDir(m_outputRoot).removeRecursively());
		ASSERT_TRUE(QDir().rename(m_outputRoot + ".previous", m_outputRoot));
	}

	// the old output root cannot be set aside (the project folder is immutable, where the system
	// lets the test make it so): the box gives the system's reason and guesses nothing
	if (QProcess::execute("chattr", QStringList() << "+i" << m_projectDir) == 0) {
		m_boxes.clear();
		process(archive);
		QProcess::execute("chattr", QStringList() << "-i" << m_projectDir);
		EXPECT_EQ(lines(m_boxes), lines(QStringList() << "Download error|Cannot move the previous results directory '" + m_outputRoot
			+ "' aside: " + QString::fromLocal8Bit(std::strerror(EPERM)) + "."));
		EXPECT_TRUE(oldResultsUntouched());
		EXPECT_EQ(extractionFoldersLeft(log), QStringList());
	}

	// a 7z that cannot be started
	m_boxes.clear();
	m_objects.m_settings->m_7zExecutable = QString::fromStdString(m_dir.path("bin/7z-missing"));
	process(archive);
	EXPECT_EQ(m_boxes, QStringList() << "Download error|Error running the 7z executable '" + m_objects.m_settings->m_7zExecutable
		+ "'. Check if 7z is correctly installed! You can configure the path to the 7z executable in the preferences dialog.");
	EXPECT_TRUE(oldResultsUntouched());

	// a damaged archive
	m_boxes.clear();
	m_objects.m_settings->m_7zExecutable = "7z";
	writeFile(m_downloads + "/broken.7z", "no archive at all");
	process(m_downloads + "/broken.7z");
	EXPECT_EQ(m_boxes, QStringList() << "Download error|Error extracting archive. Store the archive in a different location "
		"and attempt extraction manually!");
	EXPECT_TRUE(oldResultsUntouched());
	EXPECT_EQ(extractionFoldersLeft(log), QStringList());

	// Cancel: nothing happens, the archive stays
	m_boxes.clear();
	answerWith(false, false, QString(), false);
	process(archive);
	EXPECT_TRUE(m_boxes.isEmpty());
	EXPECT_TRUE(QFileInfo::exists(archive));
	EXPECT_TRUE(oldResultsUntouched());
}


// Results unpacked on another file system are copied beside the output root and renamed in
// whole: an output root someone made meanwhile is never merged into, and no copy stays behind.
TEST_F(KorRemoteSolverResultDownload, resultsFromAnotherFileSystemGoInWholeOrNotAtAll) {
	char shmDir[] = "/dev/shm/korvina-results-XXXXXX";
	if (::mkdtemp(shmDir) == nullptr)
		GTEST_SKIP() << "no second file system at /dev/shm";
	class Mover : public KorRemoteSolverResultDownloadDialog {
	public:
		using KorRemoteSolverResultDownloadDialog::moveResultsDirectory;
		QString error() const { return m_moveError; }
	};
	const QString source = QString::fromLocal8Bit(shmDir) + "/Wall1D";
	const QStringList copied = QStringList() << "log/" << "log/screenlog.txt=log" << "results/" << "results/T.d6o=new results";
	const QStringList runs = QStringList() << "log/" << "log/screenlog.txt=the run's log";
	const struct { const char * what; bool madeMeanwhile; } cases[] = {
		{ "no output root", false },
		{ "an output root made meanwhile", true },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.what);
		ASSERT_TRUE(QDir(m_outputRoot).removeRecursively());
		writeFile(source + "/results/T.d6o", "new results");
		writeFile(source + "/log/screenlog.txt", "log");
		if (c.madeMeanwhile)
			writeFile(m_outputRoot + "/log/screenlog.txt", "the run's log");
		Mover mover;
		EXPECT_EQ(mover.moveResultsDirectory(source, m_outputRoot), !c.madeMeanwhile);
		EXPECT_EQ(lines(tree(m_outputRoot)), lines(c.madeMeanwhile ? runs : copied));
		EXPECT_EQ(mover.error(), c.madeMeanwhile ? QString::fromLocal8Bit(std::strerror(EEXIST)) : QString());
		EXPECT_EQ(entries(m_projectDir).filter(QRegularExpression("^\\.")), QStringList());
		QDir(source).removeRecursively();
	}
	QDir(QString::fromLocal8Bit(shmDir)).removeRecursively();
}


TEST_F(KorRemoteSolverResultDownload, customDirectory) {
	stageResults("Wall1D.k6p");
	const QString target = QString::fromStdString(m_dir.path("custom"));

	// keep the archive: it is only moved
	QString archive = pack("keep.7z", QStringList() << "X");
	answerWith(true, true, target + "/keep.7z", true);
	process(archive);
	EXPECT_TRUE(m_boxes.isEmpty());
	EXPECT_FALSE(QFileInfo::exists(archive));
	EXPECT_TRUE(QFileInfo::exists(target + "/keep.7z"));
	EXPECT_EQ(entries(target), QStringList() << "keep.7z");

	// unpacked into the chosen directory, never into the working directory; a 7z that copies the
	// staging folder it is given as it starts keeps two of them, as a crash would leave them
	const QString copying7z = QString::fromStdString(m_dir.path("bin/7z-copying"));
	const QString left = QString::fromStdString(m_dir.path("left"));
	writeFile(copying7z, "#!/bin/sh\nfor a; do case \"$a\" in -o*) d=\"${a#-o}\";; esac; done\n"
		"s=$(printf %s \"$d\" | sed 's#\\(.*/\\.extract-[^/]*\\).*#\\1#')\n"
		"[ -n \"$d\" ] && cp -a \"$s\" \"" + QFile::encodeName(left) + "1\" && cp -a \"$s\" \"" + QFile::encodeName(left) + "2\"\n"
		"exec 7z \"$@\"\n");
	ASSERT_TRUE(QFile::setPermissions(copying7z, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
	m_objects.m_settings->m_7zExecutable = copying7z;
	archive = pack("unpack.7z", QStringList() << "X");
	answerWith(true, true, target, false);
	process(archive);
	m_objects.m_settings->m_7zExecutable = "7z";
	EXPECT_TRUE(m_boxes.isEmpty());
	EXPECT_EQ(readFile(target + "/X/Wall1D/results/T.d6o"), "new results");
	EXPECT_FALSE(QFileInfo::exists(QDir::currentPath() + "/X/Wall1D.k6p"));
	EXPECT_EQ(entries(target), QStringList() << "X" << "keep.7z" << "unpack.7z");

	// a staging folder an interrupted extraction left there goes with the next extraction; one of
	// a running process (another extraction may be running) stays, and so do the user's own hidden
	// folders, whatever their names and age
	ASSERT_TRUE(QDir().rename(left + "1", target + "/.extract-Ab12Cd"));
	ASSERT_TRUE(QDir().rename(left + "2", target + "/.extract-Zz99yy"));
	writeFile(target + "/.extract-Ab12Cd/entries/X/Wall1D.k6p", "left over");
	writeFile(target + "/.extract-Zz99yy/entries/X/Wall1D.k6p", "running");
	// the one left by a crash names a process that has ended
	writeFile(target + "/.extract-Ab12Cd/.korvina-staging", stagingMark(KorvinaTest::deadProcessId(), 1));
	const QStringList usersOwn = QStringList() << ".extract-mine/notes.txt=mine" << ".extract-photos/img1.jpg=photo"
		<< ".extract-Backup/db.sql=data";
	const struct timespec times[2] = { { time(nullptr) - 24 * 3600, 0 }, { time(nullptr) - 24 * 3600, 0 } };
	for (const QString & f : usersOwn) {
		writeFile(target + "/" + f.section('=', 0, 0), f.section('=', 1).toUtf8());
		ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(target + "/" + f.section('/', 0, 0)).constData(), times, 0), 0);
	}
	ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(target + "/.extract-Ab12Cd").constData(), times, 0), 0);
	archive = pack("tidy.7z", QStringList() << "X");
	ASSERT_TRUE(QDir(target + "/X").removeRecursively());
	process(archive);
	EXPECT_TRUE(m_boxes.isEmpty());
	EXPECT_EQ(lines(entries(target)), lines(QStringList() << ".extract-Backup" << ".extract-Zz99yy" << ".extract-mine"
		<< ".extract-photos" << "X" << "keep.7z" << "tidy.7z" << "unpack.7z"));
	for (const QString & f : usersOwn) {
		EXPECT_EQ(readFile(target + "/" + f.section('=', 0, 0)), f.section('=', 1).toUtf8());
		ASSERT_TRUE(QDir(target + "/" + f.section('/', 0, 0)).removeRecursively());
	}
	ASSERT_TRUE(QDir(target + "/.extract-Zz99yy").removeRecursively());
	ASSERT_TRUE(QFile::remove(target + "/tidy.7z"));

	// what is there already is not replaced
	writeFile(target + "/X/Wall1D.k6p", "mine");
	archive = pack("again.7z", QStringList() << "X");
	process(archive);
	EXPECT_EQ(m_boxes, QStringList() << "Download error|Archive '" + target + "/again.7z' was not unpacked: '"
		+ target + "/X' exists already.");
	EXPECT_EQ(readFile(target + "/X/Wall1D.k6p"), "mine");
	EXPECT_EQ(entries(target), QStringList() << "X" << "again.7z" << "keep.7z" << "unpack.7z");
	EXPECT_TRUE(oldResultsUntouched());
}


// What a download cut short by a crash leaves in a folder (the copy of an archive from another file
// system, an extraction) goes with the next download there, before anything is copied: a folder
// of the editor's names and mark, naming a process that has ended, that holds nothing but what the
// editor puts there. A folder of a running process stays, and so does every folder holding
// anything else, whatever its name and mark.
TEST_F(KorRemoteSolverResultDownload, whatACrashLeftOfADownloadGoesWithTheNext) {
	const QByteArray dead = stagingMark(KorvinaTest::deadProcessId(), 1);
	const QByteArray oldMark = "Staging folder of a result download of the Korvina editor; removed when the download ends.\n";
	const QByteArray part(110 * 1024, 'p');
	const struct { const char * name; QByteArray mark; QStringList content; bool dayOld; bool goes; } folders[] = {
		{ ".download-Ab12Cd", dead, QStringList() << "part", false, true },
		{ ".download-Ab12Ce", dead, QStringList(), false, true },
		{ ".download-Ab12Cf", dead, QStringList() << "part/log/screenlog.txt", false, true },
		{ ".extract-Qq11Ww", dead, QStringList() << "entries/X/Wall1D.k6p", false, true },
		{ ".extract-Ff44Tt", oldMark, QStringList() << "entries/X/Wall1D.k6p", true, true },
		{ ".download-Zz99yy", ownStagingMark(), QStringList() << "part", true, false },
		{ ".extract-Gg55Yy", oldMark, QStringList() << "entries/X/Wall1D.k6p", false, false },
		{ ".extract-Dd02bb", oldMark, QStringList() << "entries/" << "img.jpg", true, false },
		{ ".extract-Dd02bc", dead, QStringList() << "entries/" << "img.jpg", false, false },
		{ ".download-Ee33Rr", dead, QStringList() << "part" << "notes.txt", false, false },
		{ ".download-Hh66Uu", "my own mark\n", QStringList() << "part", true, false },
		{ ".download-Hh66Uv", dead + "more\n", QStringList() << "part", true, false },
		{ ".extract-Ii77Oo", dead, QStringList() << "entries=a file", false, false },
		{ ".extract-Jj88Pp", dead, QStringList() << "part", false, false },
		{ ".download-abc", dead, QStringList() << "part", false, false },
		{ "download-Kk99Aa", dead, QStringList() << "part", false, false },
	};
	const QString target = QString::fromStdString(m_dir.path("custom"));
	const struct timespec dayOld[2] = { { time(nullptr) - 24 * 3600, 0 }, { time(nullptr) - 24 * 3600, 0 } };
	auto leave = [&](const QString & dir) {
		for (const auto & f : folders) {
			const QString folder = dir + "/" + f.name;
			writeFile(folder + "/.korvina-staging", f.mark);
			for (const QString & c : f.content) {
				if (c.endsWith('/'))
					QDir().mkpath(folder + "/" + c);
				else
					writeFile(folder + "/" + c.section('=', 0, 0), c.contains('=') ? c.section('=', 1).toUtf8() : part);
			}
			if (f.dayOld) {
				ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), dayOld, 0), 0);
			}
		}
		// the user's own file of such a name
		writeFile(dir + "/.download-abc123", "mine");
	};
	QStringList staying = QStringList() << ".download-abc123";
	for (const auto & f : folders)
		if (!f.goes)
			staying << f.name;
	staying.sort();

	// a download into the folder, the archive kept
	leave(target);
	stageResults("Wall1D.k6p");
	const QString archive = pack("r.7z", QStringList() << "X");
	answerWith(true, true, target, true);
	process(archive);
	EXPECT_EQ(lines(m_boxes), "");
	EXPECT_EQ(lines(entries(target)), lines(QStringList(staying) << "r.7z"));

	// results copied from another file system beside the output root
	char shmDir[] = "/dev/shm/korvina-left-XXXXXX";
	if (::mkdtemp(shmDir) == nullptr)
		GTEST_SKIP() << "no second file system at /dev/shm";
	class Mover : public KorRemoteSolverResultDownloadDialog {
	public:
		using KorRemoteSolverResultDownloadDialog::moveResultsDirectory;
	};
	const QString source = QString::fromLocal8Bit(shmDir) + "/Wall1D";
	writeFile(source + "/results/T.d6o", "new results");
	leave(m_projectDir);
	ASSERT_TRUE(QDir(m_outputRoot).removeRecursively());
	Mover mover;
	EXPECT_TRUE(mover.moveResultsDirectory(source, m_outputRoot));
	EXPECT_EQ(lines(entries(m_projectDir).filter(QRegularExpression("^\\.|^download-"))), lines(staying));
	EXPECT_EQ(readFile(m_outputRoot + "/results/T.d6o"), "new results");
	QDir(QString::fromLocal8Bit(shmDir)).removeRecursively();
}


// A full disk (a file size limit stands in for it) is named with the system's reason: when the
// mark of the folder to unpack into cannot be written, when 7z cannot write what it unpacks, and
// when results from another file system cannot be copied beside the output root. Nothing of
// the attempt stays.
TEST_F(KorRemoteSolverResultDownload, aFullDiskIsNamedWithTheSystemsReason) {
	const QString target = QString::fromStdString(m_dir.path("custom"));
	QByteArray noise(256 * 1024, '\0');
	for (int i = 0; i < noise.size(); ++i)
		noise[i] = char((i * 2654435761u) >> 13);
	writeFile(m_stage + "/big.bin", noise);
	const QString tooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));
	const struct { const char * what; rlim_t limit; QString box; } cases[] = {
		{ "the mark", 16, "Download error|Error extracting archive. Attempt extraction of archive '" + target + "/r.7z' manually!\n"
		  "The folder to unpack into cannot be made in '" + target + "': " + tooLarge + "." },
		{ "the unpacked file", 64 * 1024, "Download error|Error extracting archive. Attempt extraction of archive '" + target
		  + "/r.7z' manually!\nReason: " + tooLarge + "." },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.what);
		QDir(target).removeRecursively();
		const QString archive = pack("r.7z", QStringList() << "big.bin", QStringList() << "-mx0");
		// on the same file system as the folder: it is renamed, not copied
		writeFile(target + "/notes.txt", "user notes");
		m_boxes.clear();
		answerWith(true, true, target, false);
		{
			const KorvinaTest::FullDisk full(c.limit);
			process(archive);
		}
		EXPECT_EQ(lines(m_boxes), lines(QStringList() << c.box));
		EXPECT_EQ(lines(entries(target)), lines(QStringList() << "notes.txt" << "r.7z"));
		QFile::remove(archive);
	}

	char shmDir[] = "/dev/shm/korvina-full-XXXXXX";
	if (::mkdtemp(shmDir) == nullptr)
		GTEST_SKIP() << "no second file system at /dev/shm";
	class Mover : public KorRemoteSolverResultDownloadDialog {
	public:
		using KorRemoteSolverResultDownloadDialog::moveResultsDirectory;
		QString error() const { return m_moveError; }
	};
	const QString source = QString::fromLocal8Bit(shmDir) + "/Wall1D";
	writeFile(source + "/results/big.d6o", noise);
	ASSERT_TRUE(QDir(m_outputRoot).removeRecursively());
	Mover mover;
	{
		const KorvinaTest::FullDisk full(64 * 1024);
		EXPECT_FALSE(mover.moveResultsDirectory(source, m_outputRoot));
	}
	EXPECT_EQ(mover.error(), tooLarge);
	EXPECT_FALSE(QFileInfo::exists(m_outputRoot));
	EXPECT_EQ(entries(m_projectDir).filter(QRegularExpression("^\\.")), QStringList());
	QDir(QString::fromLocal8Bit(shmDir)).removeRecursively();
}


TEST_F(KorRemoteSolverResultDownload, archivesBeyondPlausibleSizesAndEndlessRunsAreStopped) {
	// the limits of project packages: 4 GiB in all, or beyond 16 MiB at most 200 times the archive's size
	const qint64 MiB = 1024 * 1024;
	const struct { qint64 unpacked; qint64 archive; bool plausible; } sizes[] = {
		{ 16 * MiB, 1, true }, { 17 * MiB, 17 * MiB / 200, true }, { 17 * MiB, 17 * MiB / 200 - 1000, false },
		{ qint64(4) * 1024 * MiB, qint64(4) * 1024 * MiB, true }, { qint64(4) * 1024 * MiB + 1, qint64(4) * 1024 * MiB, false },
		{ -1, 100, false },
	};
	for (const auto & c : sizes)
		EXPECT_EQ(KorRemoteSolverArchive::isPlausibleSize(c.unpacked, c.archive), c.plausible) << c.unpacked << " in " << c.archive;
	const QString listing = "Path = a.7z\nType = 7z\nPhysical Size = 900\n\n----------\nPath = X\nSize = 0\n"
		"Attributes = D\n\nPath = X/a\nSize = 5000000000\n\nPath = X/b\nSize = 12\n\nPath = X/c\nSize = \n";
	// X/c lists no size: the sum cannot be checked; listed as 0 it can
	EXPECT_EQ(KorRemoteSolverArchive::listedSize(listing), -1);
	const QString listed = QString(listing).replace("Size = \n", "Size = 0\n");
	EXPECT_GT(KorRemoteSolverArchive::listedSize(listed), KorRemoteSolverArchive::MAX_UNPACKED_SIZE);
	EXPECT_EQ(KorRemoteSolverArchive::listedSize(QString(listed).replace("5000000000", "30")), 42);

	// a bomb: 40 MiB of zeros packed into some kB is refused before anything is unpacked
	stageResults("Wall1D.k6p");
	writeFile(m_stage + "/X/Wall1D/results/zeros.d6o", QByteArray(40 * 1024 * 1024, '\0'));
	const QString bomb = pack("bomb.7z", QStringList() << "X");
	ASSERT_LT(QFileInfo(bomb).size(), 40 * 1024 * 1024 / 200);
	KorvinaTest::MessageRecorder log;
	process(bomb);
	EXPECT_EQ(m_boxes, QStringList() << "Download error|Archive '" + bomb
		+ "' would unpack to more than results can plausibly take up and was not extracted.");
	EXPECT_EQ(extractionFoldersLeft(log), QStringList());
	EXPECT_TRUE(oldResultsUntouched());

	// a 7z that never ends is stopped by the time limit, and the event loop ran meanwhile
	const QString endless = QString::fromStdString(m_dir.path("bin/7z-endless"));
	writeFile(endless, "#!/bin/sh\nexec sleep 60\n");
	ASSERT_TRUE(QFile::setPermissions(endless, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
	m_objects.m_settings->m_7zExecutable = endless;
	QDir(m_stage).removeRecursively();
	stageResults("Wall1D.k6p");
	const QString archive = pack("slow.7z", QStringList() << "X");
	int ticks = 0;
	QTimer ticker;
	QObject::connect(&ticker, &QTimer::timeout, [&]() { ++ticks; });
	ticker.start(10);
	m_boxes.clear();
	KorRemoteSolverResultDownloadDialog dlg;
	dlg.setExtractionTimeLimit(500);
	dlg.processDownloadedFile(archive);
	EXPECT_EQ(m_boxes, QStringList() << "Download error|Extraction of archive '" + archive + "' was cancelled or took too long.");
	EXPECT_GT(ticks, 0);
	EXPECT_TRUE(oldResultsUntouched());
	m_objects.m_settings->m_7zExecutable = "7z";
}


namespace {

/*! The formats this 7z can write, from its own list ("7z i": "C" first in the flags). */
QStringList creatableFormats() {
	QProcess p;
	p.setStandardInputFile(QProcess::nullDevice());
	p.start("7z", QStringList() << "i");
	if (!p.waitForFinished(60000))
		return QStringList();
	QStringList names;
	bool inFormats = false;
	static const QRegularExpression extraFlags("^[wudn.]{4}[0-9]$");
	for (const QString & line : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
		if (line.startsWith("Formats:"))
			inFormats = true;
		else if (line.startsWith("Codecs:") || line.trimmed().isEmpty())
			inFormats = inFormats && !line.startsWith("Codecs:");
		else if (inFormats) {
			QStringList tokens = line.split(' ', Qt::SkipEmptyParts);
			if (!tokens.isEmpty() && tokens[0].toInt() >= 0 && tokens[0].at(0).isDigit())
				tokens.removeFirst();
			if (tokens.size() < 2 || !tokens[0].startsWith('C'))
				continue;
			const QString name = extraFlags.match(tokens[1]).hasMatch() && tokens.size() > 2 ? tokens[2] : tokens[1];
			if (name != "Hash")		// checksums, no archive
				names << name;
		}
	}
	return names;
}

/*! Runs a program with arguments in a directory, standard output into a file when given. */
bool runTool(const QString & dir, const QString & program, const QStringList & args, const QString & outputFile = QString()) {
	QProcess p;
	p.setWorkingDirectory(dir);
	p.setStandardInputFile(QProcess::nullDevice());
	if (!outputFile.isEmpty())
		p.setStandardOutputFile(outputFile);
	p.start(program, args);
	return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace


TEST_F(KorRemoteSolverResultDownload, onlySevenZipArchivesWithListedSizesAreExtracted) {
	// the project's results with 2 MiB of zeros, in every format this 7z writes and in the streams
	// other programs here write, each under a ".7z" name; a stream holds the zeros alone
	stageResults("Wall1D.k6p");
	const QString zeros = "X/Wall1D/results/zeros.d6o";
	writeFile(m_stage + "/" + zeros, QByteArray(2 * 1024 * 1024, '\0'));
	struct Archive { QString format; QString path; };
	QList<Archive> archives;
	const QStringList formats = creatableFormats();
	for (const QString & f : formats) {
		const QString path = m_downloads + "/fmt-" + f + ".7z";
		if (runTool(m_stage, "7z", QStringList() << "a" << "-t" + f << path << "X")
			|| runTool(m_stage, "7z", QStringList() << "a" << "-t" + f << path << zeros))
			archives << Archive{ f, path };
		else
			ADD_FAILURE() << "7z does not write the format it lists: " << f.toStdString();
	}
	EXPECT_GE(formats.size(), 7) << formats.join(' ').toStdString();
	const struct { const char * format; const char * program; QStringList args; } streams[] = {
		{ "lzma (alone)", "xz", QStringList() << "--format=lzma" << "-c" << zeros },
		{ "xz (stream)", "xz", QStringList() << "-c" << zeros },
		{ "gzip (stream)", "gzip", QStringList() << "-c" << zeros },
		{ "bzip2 (stream)", "bzip2", QStringList() << "-c" << zeros },
		{ "zstd", "zstd", QStringList() << "-c" << zeros },
		{ "compress", "compress", QStringList() << "-c" << zeros },
	};
	for (const auto & st : streams) {
		const QString path = m_downloads + "/stream-" + QString(st.program) + QString::number(archives.size()) + ".7z";
		if (!QStandardPaths::findExecutable(st.program).isEmpty() && runTool(m_stage, st.program, st.args, path))
			archives << Archive{ st.format, path };
	}
	const QString custom = QString::fromStdString(m_dir.path("custom"));
	QDir().mkpath(custom);
	int sevenZips = 0;
	for (const Archive & a : archives) {
		SCOPED_TRACE(a.format.toStdString());
		const bool sevenZip = a.format == "7z";
		sevenZips += sevenZip ? 1 : 0;
		const QString refused = "Download error|Archive '%1' is no 7z archive whose sizes can be checked and was not extracted.";
		// into the project's results
		m_boxes.clear();
		KorvinaTest::MessageRecorder log;
		process(a.path);
		ASSERT_EQ(m_boxes.size(), 1);
		if (sevenZip) {
			EXPECT_TRUE(m_boxes[0].startsWith("Download successful|")) << m_boxes[0].toStdString();
			EXPECT_EQ(QFileInfo(m_outputRoot + "/results/zeros.d6o").size(), 2 * 1024 * 1024);
			ASSERT_TRUE(QDir(m_outputRoot).removeRecursively());
			writeFile(m_outputRoot + "/log/old.txt", "old results");
		}
		else {
			EXPECT_EQ(m_boxes[0], refused.arg(a.path));
			EXPECT_TRUE(oldResultsUntouched());
		}
		EXPECT_EQ(extractionFoldersLeft(log), QStringList());
		// into a custom folder: nothing but the archive is added there
		m_boxes.clear();
		const QStringList before = entries(custom);
		answerWith(true, true, custom, false);
		process(a.path);
		const QString moved = custom + "/" + QFileInfo(a.path).fileName();
		if (sevenZip) {
			EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("\n").toStdString();
			EXPECT_EQ(QFileInfo(custom + "/X/Wall1D/results/zeros.d6o").size(), 2 * 1024 * 1024);
			ASSERT_TRUE(QDir(custom + "/X").removeRecursively());
		}
		else
			EXPECT_EQ(m_boxes, QStringList() << refused.arg(moved));
		EXPECT_EQ(entries(custom), QStringList(before) << QFileInfo(a.path).fileName());
		QFile::rename(moved, a.path);
		answerWith(true, false, QString(), false);
	}
	EXPECT_EQ(sevenZips, 1);
}


TEST_F(KorRemoteSolverResultDownload, anExtractionThatWritesMoreThanListedIsStopped) {
	// A 7z that lists a 7z archive of one small file, and then writes far more (in pieces, until
	// stopped, at most 24 MiB), or lists the file without a size.
	const QString fake = QString::fromStdString(m_dir.path("bin/7z-liar"));
	writeFile(fake, "#!/bin/sh\n"
		"if [ \"$1\" = l ]; then\n"
		"  printf 'Listing archive: a\\n\\n--\\nPath = a\\nType = 7z\\n\\n----------\\nPath = X/Wall1D.k6p\\n"
		"Size = %s\\nAttributes = A -rw-r--r--\\n\\n' \"$LIAR_SIZE\"\n"
		"  exit 0\n"
		"fi\n"
		"for a in \"$@\"; do case \"$a\" in -o*) dir=\"${a#-o}\";; esac; done\n"
		"mkdir -p \"$dir/X\"\n"
		"i=0\n"
		"while [ $i -lt 96 ]; do head -c 262144 /dev/zero >> \"$dir/X/Wall1D.k6p\"; printf x >> \"$LIAR_LOG\"; sleep 0.02; "
		"i=$((i+1)); done\n");
	ASSERT_TRUE(QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
	m_objects.m_settings->m_7zExecutable = fake;
	stageResults("Wall1D.k6p");
	const QString archive = pack("liar.7z", QStringList() << "X");
	const QString custom = QString::fromStdString(m_dir.path("custom"));
	QDir().mkpath(custom);
	const struct { const char * size; QString box; } cases[] = {
		{ "1000", "Download error|Archive '%1' would unpack to more than results can plausibly take up and was not extracted." },
		{ "", "Download error|Archive '%1' is no 7z archive whose sizes can be checked and was not extracted." },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.size);
		qputenv("LIAR_SIZE", c.size);
		const QString pieces = QString::fromStdString(m_dir.path("pieces.log"));
		QFile::remove(pieces);
		qputenv("LIAR_LOG", QFile::encodeName(pieces));
		m_boxes.clear();
		KorvinaTest::MessageRecorder log;
		process(archive);
		EXPECT_EQ(m_boxes, QStringList() << c.box.arg(archive));
		// stopped long before it wrote all it would (or, without sizes, not started)
		EXPECT_LT(QFileInfo(pieces).size(), 48);
		EXPECT_EQ(extractionFoldersLeft(log), QStringList());
		EXPECT_TRUE(oldResultsUntouched());
		// the custom folder's staging folder goes as well
		m_boxes.clear();
		answerWith(true, true, custom, false);
		process(archive);
		EXPECT_EQ(m_boxes, QStringList() << c.box.arg(custom + "/liar.7z"));
		EXPECT_EQ(entries(custom), QStringList() << "liar.7z");
		QFile::rename(custom + "/liar.7z", archive);
		answerWith(true, false, QString(), false);
	}
	qunsetenv("LIAR_SIZE");
	qunsetenv("LIAR_LOG");
	m_objects.m_settings->m_7zExecutable = "7z";
}


TEST_F(KorRemoteSolverResultDownload, namesWithControlCharactersAreNeverWritten) {
	// 7z lists such a name with the character replaced, but writes it as it is: every control
	// character, patched into the header, on the project road; a line break on the custom road too
	stageResults("Wall1D.k6p");
	writeFile(m_stage + "/X/Wall1D/results/qZq", "odd name");
	const QString plain = pack("plain.7z", QStringList() << "X", QStringList() << "-mhc=off");
	const QString target = QString::fromStdString(m_dir.path("custom"));
	QDir().mkpath(target);
	std::vector<int> controls;
	for (int c = 1; c < 0x20; ++c)
		controls.push_back(c);
	controls.push_back(0x7f);
	for (int c : controls) {
		SCOPED_TRACE(c);
		const QString archive = m_downloads + QString("/ctl%1.7z").arg(c);
		ASSERT_TRUE(QFile::copy(plain, archive));
		ASSERT_TRUE(patchEntryNames(archive, "qZq", QString("q") + QChar(c) + "q"));
		for (bool custom : { false, true }) {
			if (custom && c != '\n')
				continue;
			m_boxes.clear();
			KorvinaTest::MessageRecorder log;
			answerWith(true, custom, target, false);
			process(archive);
			const QString shown = custom ? target + QString("/ctl%1.7z").arg(c) : archive;
			EXPECT_EQ(m_boxes, QStringList() << "Download error|Archive '" + shown + UNSAFE_TEXT);
			EXPECT_TRUE(oldResultsUntouched());
			EXPECT_EQ(extractionFoldersLeft(log), QStringList());
			if (custom) {
				EXPECT_EQ(entries(target), QStringList() << QString("ctl%1.7z").arg(c));
			}
		}
	}
}


TEST_F(KorRemoteSolverResultDownload, refusedExtractionsAreRemovedWithTheEventLoopRunning) {
	// many files: removing them takes longer than a step, and the editor goes on meanwhile
	stageResults("Other.k6p");
	for (int i = 0; i < 5000; ++i)
		writeFile(m_stage + QString("/X/Other/results/r%1.txt").arg(i), "r");
	const QString archive = pack("many.7z", QStringList() << "X");
	const QString target = QString::fromStdString(m_dir.path("custom"));
	writeFile(target + "/X/mine.txt", "mine");
	for (bool custom : { false, true }) {
		SCOPED_TRACE(custom);
		m_boxes.clear();
		KorvinaTest::MessageRecorder log;
		const QString copy = m_downloads + "/copy.7z";
		QFile::remove(copy);
		ASSERT_TRUE(QFile::copy(archive, copy));
		answerWith(true, custom, target, false);
		// true once the event loop ran after the refusal, while the extracted files were still there
		bool ranDuringRemoval = false;
		QTimer tick;
		QObject::connect(&tick, &QTimer::timeout, [&]() {
			if (m_boxes.isEmpty())
				return;
			const QStringList staging = QDir(target).entryList(QStringList() << ".extract-*", QDir::Dirs | QDir::Hidden);
			if (!extractionFoldersLeft(log).isEmpty() || !staging.isEmpty())
				ranDuringRemoval = true;
		});
		tick.start(0);
		process(copy);
		tick.stop();
		ASSERT_EQ(m_boxes.size(), 1);
		EXPECT_TRUE(m_boxes.front().startsWith(custom ? "Download error|Archive '" + target + "/copy.7z' was not unpacked"
			: "Download error|Downloaded results are not for the current project")) << m_boxes.front().toStdString();
		EXPECT_TRUE(ranDuringRemoval);
		EXPECT_EQ(extractionFoldersLeft(log), QStringList());
		EXPECT_TRUE(oldResultsUntouched());
		if (custom) {
			EXPECT_EQ(entries(target), QStringList() << "X" << "copy.7z");
			EXPECT_EQ(entries(target + "/X"), QStringList() << "mine.txt");
		}
	}
}


TEST_F(KorRemoteSolverResultDownload, customDirectoryHoldingTheArchiveNameOrBeingItsFolder) {
	stageResults("Wall1D.k6p");
	const QString target = QString::fromStdString(m_dir.path("custom"));
	// the user's archive of an earlier download of the job, and a link of the next free name
	writeFile(target + "/job17.7z", "my earlier archive");
	ASSERT_TRUE(QFile::link(target + "/nowhere", target + "/job17.1.7z"));

	// kept: stored under the first free name, the earlier one untouched
	KorvinaTest::MessageRecorder log;
	QString archive = pack("job17.7z", QStringList() << "X");
	answerWith(true, true, target, true);
	process(archive);
	EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("\n").toStdString();
	EXPECT_EQ(readFile(target + "/job17.7z"), "my earlier archive");
	EXPECT_TRUE(QFileInfo(target + "/job17.1.7z").isSymLink());
	EXPECT_EQ(entries(target), QStringList() << "job17.1.7z" << "job17.2.7z" << "job17.7z");
	EXPECT_FALSE(QFileInfo::exists(archive));
	EXPECT_NE(log.find(ZEK::MessageType::Progress, "Stored downloaded archive as '" + (target + "/job17.2.7z").toStdString()
		+ "' (the original name is taken)."), nullptr);

	// unpacked: likewise, and the results are there
	archive = pack("job17.7z", QStringList() << "X");
	answerWith(true, true, target, false);
	process(archive);
	EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("\n").toStdString();
	EXPECT_EQ(readFile(target + "/X/Wall1D/results/T.d6o"), "new results");
	EXPECT_EQ(readFile(target + "/job17.7z"), "my earlier archive");
	EXPECT_EQ(entries(target), QStringList() << "X" << "job17.1.7z" << "job17.2.7z" << "job17.3.7z" << "job17.7z");

	// the folder the archive already lies in (named as a folder, or by the archive itself)
	for (const QString & field : { m_downloads, m_downloads + "/../downloads/job17.7z" }) {
		SCOPED_TRACE(field.toStdString());
		ASSERT_TRUE(QDir(m_downloads).removeRecursively());
		QDir().mkpath(m_downloads);
		archive = pack("job17.7z", QStringList() << "X");
		answerWith(true, true, field, false);
		process(archive);
		EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("\n").toStdString();
		EXPECT_EQ(entries(m_downloads), QStringList() << "X" << "job17.7z");
		EXPECT_EQ(readFile(m_downloads + "/X/Wall1D/results/T.d6o"), "new results");
	}

	// a directory nothing can be moved into: the message says why, the archive stays
	m_boxes.clear();
	answerWith(true, true, "/proc/self", false);
	process(m_downloads + "/job17.7z");
	ASSERT_EQ(m_boxes.size(), 1);
	const QString start = "Download error|Couldn't move downloaded archive '" + m_downloads + "/job17.7z' into target directory '/proc/self': ";
	EXPECT_TRUE(m_boxes.front().startsWith(start)) << m_boxes.front().toStdString();
	EXPECT_GT(m_boxes.front().size(), start.size() + 3) << m_boxes.front().toStdString();
	EXPECT_TRUE(QFileInfo::exists(m_downloads + "/job17.7z"));
	EXPECT_TRUE(oldResultsUntouched());

	// a folder that does not exist yet is the folder to make (with or without a trailing slash);
	// only the initial value, the project folder and the archive's name, means its folder
	const QString fresh = QString::fromStdString(m_dir.path("fresh"));
	ASSERT_TRUE(QDir().mkpath(fresh));
	const struct { const char * what; QString field; QString folder; } newFolders[] = {
		{ "a new folder", fresh + "/new", fresh + "/new" },
		{ "a new folder with a trailing slash", fresh + "/new2/", fresh + "/new2" },
		{ "two new levels", fresh + "/a/b", fresh + "/a/b" },
		{ "the initial value", QString(), m_projectDir },
	};
	for (const auto & c : newFolders) {
		SCOPED_TRACE(c.what);
		m_boxes.clear();
		archive = pack("job17.7z", QStringList() << "X");
		answerWith(true, true, c.field, false);
		process(archive);
		EXPECT_TRUE(m_boxes.isEmpty()) << lines(m_boxes);
		EXPECT_EQ(readFile(c.folder + "/X/Wall1D/results/T.d6o"), "new results");
		EXPECT_TRUE(QFileInfo(c.folder + "/job17.7z").isFile());
		EXPECT_FALSE(QFileInfo::exists(fresh + "/X"));
		EXPECT_FALSE(QFileInfo::exists(fresh + "/job17.7z"));
	}
	// a link to a folder not made yet is neither that folder nor its own folder: refused, naming
	// the link and where it points, nothing written beside it and nothing made where it points
	const QString dangling = QString::fromStdString(m_dir.path("dl"));
	ASSERT_TRUE(QDir().mkpath(dangling));
	ASSERT_TRUE(QFile::link(dangling + "/newdir", dangling + "/lnk"));
	m_boxes.clear();
	archive = pack("job17.7z", QStringList() << "X");
	answerWith(true, true, dangling + "/lnk", false);
	process(archive);
	ASSERT_EQ(m_boxes.size(), 1) << lines(m_boxes);
	EXPECT_TRUE(m_boxes.front().contains("'" + dangling + "/lnk'")) << lines(m_boxes);
	EXPECT_TRUE(m_boxes.front().contains("'" + dangling + "/newdir'")) << lines(m_boxes);
	EXPECT_EQ(entries(dangling), QStringList() << "lnk");
	EXPECT_TRUE(QFileInfo::exists(archive));
	EXPECT_TRUE(oldResultsUntouched());

	// an archive on another file system that does not fit into the folder (a file size limit
	// stands in for a full disk): no cut copy stays, the box gives the system's reason
	char shmDir[] = "/dev/shm/korvina-download-XXXXXX";
	if (::mkdtemp(shmDir) == nullptr)
		GTEST_SKIP() << "no second file system at /dev/shm";
	const QString elsewhere = QString::fromLocal8Bit(shmDir) + "/big.7z";
	QByteArray noise(256 * 1024, '\0');
	for (int i = 0; i < noise.size(); ++i)
		noise[i] = char((i * 2654435761u) >> 13);
	writeFile(elsewhere, noise);
	const QString full = QString::fromStdString(m_dir.path("full"));
	writeFile(full + "/notes.txt", "user notes");
	answerWith(true, true, full, true);
	m_boxes.clear();
	struct rlimit limit;
	ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
	const struct rlimit small = { 64 * 1024, limit.rlim_max };
	const sighandler_t oldHandler = ::signal(SIGXFSZ, SIG_IGN);
	ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
	process(elsewhere);
	::setrlimit(RLIMIT_FSIZE, &limit);
	::signal(SIGXFSZ, oldHandler);
	EXPECT_EQ(lines(m_boxes), lines(QStringList() << "Download error|Couldn't move downloaded archive '" + elsewhere
		+ "' into target directory '" + full + "': " + QString::fromLocal8Bit(std::strerror(EFBIG))));
	EXPECT_EQ(lines(tree(full)), lines(QStringList() << "notes.txt=user notes"));
	EXPECT_EQ(readFile(elsewhere), noise);
	QDir(QString::fromLocal8Bit(shmDir)).removeRecursively();
}


TEST_F(KorRemoteSolverResultDownload, anOutputRootThatIsALinkIsNamedInTheMessage) {
	// the output root leads to another disk: that folder stays as it is, and the message says
	// where the new results and the link are
	stageResults("Wall1D.k6p");
	const QString elsewhere = QString::fromStdString(m_dir.path("otherdisk/Wall1D"));
	writeFile(elsewhere + "/log/old.txt", "old results elsewhere");
	writeFile(elsewhere + "/mine/keep.txt", "user file beside results");
	ASSERT_TRUE(QDir(m_outputRoot).removeRecursively());
	ASSERT_TRUE(QFile::link(elsewhere, m_outputRoot));
	const QString archive = pack("job17.7z", QStringList() << "X");
	process(archive);
	EXPECT_EQ(m_boxes, QStringList() << "Download successful|Extracted results of project 'Wall1D.k6p' into project "
		"result directory '" + m_outputRoot + "'.\n\nThe previous result directory was a link to '" + elsewhere + "'. The new "
		"results are in the project directory; the link was kept as '" + m_outputRoot + ".previous' and the linked directory "
		"was not changed.");
	EXPECT_FALSE(QFileInfo(m_outputRoot).isSymLink());
	EXPECT_EQ(readFile(m_outputRoot + "/results/T.d6o"), "new results");
	EXPECT_EQ(QFileInfo(m_outputRoot + ".previous").symLinkTarget(), elsewhere);
	EXPECT_EQ(entries(elsewhere), QStringList() << "log" << "mine");
	EXPECT_EQ(readFile(elsewhere + "/mine/keep.txt"), "user file beside results");
	EXPECT_EQ(readFile(elsewhere + "/log/old.txt"), "old results elsewhere");
}


TEST_F(KorRemoteSolverResultDownload, downloadsInThePrivateTemporaryDirectoryDoNotStayThere) {
	// the editor stores downloads in its private temporary directory, where nobody finds them
	// and nothing ever offers them again: once installed, refused on the project road or
	// cancelled they are removed; one the user has chosen a directory for goes there; an archive
	// elsewhere is the user's and stays
	const QString tmp = Panelo::Directories::tmpDir();
	ASSERT_TRUE(Panelo::Directories::makePrivateDir(tmp));
	stageResults("Wall1D.k6p");
	const QString good = pack("good.7z", QStringList() << "X");
	writeFile(m_stage + "/Y/Other.k6p", "project");
	writeFile(m_stage + "/Y/Other/log/screenlog.txt", "log");
	const QString other = pack("other.7z", QStringList() << "Y");
	writeFile(m_downloads + "/broken.7z", "no archive at all");
	const QString custom = QString::fromStdString(m_dir.path("custom"));
	ASSERT_TRUE(QDir().mkpath(custom));
	// refused on the custom road before the archive went anywhere, it goes as well
	const QString dangling = QString::fromStdString(m_dir.path("dl/dang"));
	ASSERT_TRUE(QDir().mkpath(QFileInfo(dangling).absolutePath()));
	ASSERT_TRUE(QFile::link("newdir", dangling));
	const QString removed = "\n\nThe downloaded archive has been removed; Get Results fetches it again from the server.";
	const struct { const char * label; QString archive; bool ok; bool customDir; QString boxStart; bool keptInTmp;
		QString field; bool runInField; } cases[] = {
		{ "installed", good, true, false, "Download successful|", false, QString(), false },
		{ "another project", other, true, false, "Download error|Downloaded results are not for the current project", false,
		  QString(), false },
		{ "damaged", m_downloads + "/broken.7z", true, false, "Download error|Error extracting archive.", false, QString(), false },
		{ "cancelled", good, false, false, QString(), false, QString(), false },
		{ "custom directory", good, true, true, QString(), false, QString(), false },
		{ "custom: a link to nothing", good, true, true, "Download error|The target '" + dangling + "' is a link to", false,
		  dangling, false },
		{ "custom: the output root of a running solver", good, true, true, "Download error|The folder '" + m_outputRoot
		  + "' is the output folder of a running solver", false, m_outputRoot, true },
		{ "custom: a folder nothing can be moved into", good, true, true, "Download error|Couldn't move downloaded archive",
		  false, "/proc/self", false },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.label);
		m_boxes.clear();
		const QString inTmp = tmp + "/job17.k88.7z";
		QFile::remove(inTmp);
		ASSERT_TRUE(QFile::copy(c.archive, inTmp));
		answerWith(c.ok, c.customDir, c.field.isEmpty() ? custom : c.field, true);
		{
			std::unique_ptr<RunningSolver> run;
			if (c.runInField) {
				run.reset(new RunningSolver(QFile::encodeName(c.field).toStdString()));
				ASSERT_TRUE(run->held());
			}
			process(inTmp);
		}
		EXPECT_EQ(QFileInfo::exists(inTmp), c.keptInTmp);
		if (c.boxStart.isEmpty())
			EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("\n").toStdString();
		else {
			ASSERT_EQ(m_boxes.size(), 1);
			EXPECT_TRUE(m_boxes.front().startsWith(c.boxStart)) << m_boxes.front().toStdString();
			// a box of a failure says that the archive is gone
			EXPECT_EQ(c.boxStart.startsWith("Download error|"), m_boxes.front().endsWith(removed)) << m_boxes.front().toStdString();
		}
		// the archive the copy came from stays
		EXPECT_TRUE(QFileInfo::exists(c.archive));
	}
	EXPECT_TRUE(QFileInfo::exists(custom + "/job17.k88.7z")) << entries(custom).join(",").toStdString() << " " << entries(QString::fromStdString(m_dir.path(""))).join(",").toStdString();

	// cancelled, an archive the user placed elsewhere stays where it is
	SCOPED_TRACE("cancelled elsewhere");
	m_boxes.clear();
	answerWith(false, false, QString(), false);
	process(good);
	EXPECT_TRUE(QFileInfo::exists(good));
	EXPECT_TRUE(m_boxes.isEmpty());
}


// An entry whose path below the folder it is unpacked into would be PATH_MAX bytes or longer
// (counted in the bytes written, its ending NUL included), or one with a name longer than
// NAME_MAX bytes, refuses the archive before 7z writes anything; one byte shorter it fits.
TEST_F(KorRemoteSolverResultDownload, entriesLongerThanTheFileSystemTakesAreRefusedBeforeExtraction) {
	const QString target = "/tmp/t";		// "/tmp/t/" and the entry's path
	auto listing = [](const QString & path) {
		return "Path = a.7z\nType = 7z\n\n----------\nPath = X\nSize = 0\nAttributes = D\n\nPath = " + path
			+ "\nSize = 3\n";
	};
	auto deep = [](int bytes, const QString & part) {
		QString path;
		while (QFile::encodeName(path + part).size() < bytes - 1)
			path += part;
		while (QFile::encodeName(path).size() < bytes)
			path += "f";
		return path;
	};
	const int room = PATH_MAX - 1 - int(qstrlen("/tmp/t/"));
	const struct { const char * what; QString path; bool fits; } cases[] = {
		{ "just fits", deep(room, "d/"), true },
		{ "one byte too long", deep(room + 1, "d/"), false },
		{ "two-byte characters counted as written", deep(room + 1, QString::fromUtf8("\xc3\xa4/")), false },
		// a folder's or a file's name longer than a name may be (NAME_MAX), however short the path
		{ "a name of 255 bytes", "X/" + QString(255, 'n'), true },
		{ "a folder name of 256 bytes", "X/" + QString(256, 'n') + "/r.txt", false },
		{ "a name of 128 two-byte characters", "X/" + QString(128, QChar(0xe4)), false },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.what);
		EXPECT_EQ(KorRemoteSolverArchive::fitsPathLimit(listing(c.path), target), c.fits);
	}
	// a long name of the archive itself (before the entries) is no entry's
	EXPECT_TRUE(KorRemoteSolverArchive::fitsPathLimit(listing("X/a").replace("Path = a.7z", "Path = " + deep(room + 10, "a/")),
		target));
}


// A chosen folder so deep that the folder to unpack into cannot be made beside the archive there
// (its path would pass PATH_MAX) ends with the system's reason, and nothing is unpacked.
TEST_F(KorRemoteSolverResultDownload, aFolderToUnpackIntoThatCannotBeMadeIsNamedWithItsReason) {
	stageResults("Wall1D.k6p");
	// the archive "d.7z" still fits below the folder, ".extract-XXXXXX" no longer does
	QString target = QString::fromStdString(m_dir.path("deep"));
	const int length = PATH_MAX - 11;
	while (QFile::encodeName(target).size() + 201 < length)
		target += "/" + QString(200, 'd');
	target += "/" + QString(length - QFile::encodeName(target).size() - 1, 'e');
	ASSERT_EQ(length, QFile::encodeName(target).size());
	ASSERT_TRUE(QDir().mkpath(target));
	const QString archive = pack("d.7z", QStringList() << "X");
	answerWith(true, true, target, false);
	process(archive);
	ASSERT_EQ(1, m_boxes.size());
	EXPECT_EQ("Download error|Error extracting archive. Attempt extraction of archive '" + target + "/d.7z' manually!\n"
		"The folder to unpack into cannot be made in '" + target + "': " + QString::fromLocal8Bit(std::strerror(ENAMETOOLONG))
		+ ".", m_boxes.front());
	EXPECT_EQ(entries(target), QStringList() << "d.7z");
}



// While a solver runs in the project's output root (a live process holds its lock), results
// downloaded into the project directory or into a folder of the root are refused, whether the
// run held the root before the download or took it while the archive was unpacked: the box
// names the folder and the process, and the run's files stay as they are. Once the run has ended
// the same archive goes in.
TEST_F(KorRemoteSolverResultDownload, nothingIsWrittenIntoTheOutputRootOfARunningSolver) {
	stageResults("Wall1D.k6p");
	const QString archive = pack("job17.7z", QStringList() << "X");
	writeFile(m_outputRoot + "/results/T.d6o", "the run's results");
	writeFile(m_outputRoot + "/var/restart.bin", "the run's check point");
	writeFile(m_outputRoot + "/test-init/log/screenlog.txt", "the test's log");
	// a 7z that leaves a mark when it starts to unpack, and takes its time
	const QString slow = QString::fromStdString(m_dir.path("bin/7z-slow"));
	const QString mark = QString::fromStdString(m_dir.path("unpacking"));
	writeFile(slow, "#!/bin/sh\nif [ \"$1\" = x ]; then : > \"" + QFile::encodeName(mark) + "\"; sleep 1; fi\nexec 7z \"$@\"\n");
	ASSERT_TRUE(QFile::setPermissions(slow, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
	const QString results = m_outputRoot + "/results";
	const QString linkToResults = QString::fromStdString(m_dir.path("links")) + "/results";
	ASSERT_TRUE(QDir().mkpath(QFileInfo(linkToResults).absolutePath()));
	ASSERT_TRUE(QFile::link(results, linkToResults));
	const struct { const char * what; bool custom; QString field; QString locked; bool whileUnpacking; } cases[] = {
		{ "project directory, the root held", false, QString(), m_outputRoot, false },
		{ "project directory, the set-up test's root held", false, QString(), m_outputRoot + "/test-init", false },
		{ "project directory, the root taken while unpacking", false, QString(), m_outputRoot, true },
		{ "custom folder: the root", true, m_outputRoot, m_outputRoot, false },
		{ "custom folder: a folder of the root", true, results, m_outputRoot, false },
		{ "custom folder: a link to a folder of the root", true, linkToResults, m_outputRoot, false },
		{ "custom folder: a folder to be made below a link to a folder of the root", true, linkToResults + "/new", m_outputRoot, false },
	};
	const QStringList projectTree = tree(m_projectDir);
	for (const auto & c : cases) {
		SCOPED_TRACE(c.what);
		m_boxes.clear();
		QFile::remove(mark);
		m_objects.m_settings->m_7zExecutable = c.whileUnpacking ? slow : QString("7z");
		std::unique_ptr<RunningSolver> run;
		if (!c.whileUnpacking) {
			run.reset(new RunningSolver(QFile::encodeName(c.locked).toStdString()));
			ASSERT_TRUE(run->held());
		}
		QTimer watch;
		QObject::connect(&watch, &QTimer::timeout, [&]() {
			if (run == nullptr && QFileInfo::exists(mark)) {
				run.reset(new RunningSolver(QFile::encodeName(c.locked).toStdString()));
			}
		});
		watch.start(5);
		KorvinaTest::MessageRecorder log;
		answerWith(true, c.custom, c.field, false);
		process(archive);
		watch.stop();
		ASSERT_NE(run, nullptr);
		ASSERT_TRUE(run->held());
		ASSERT_EQ(m_boxes.size(), 1);
		const QString start = "Download error|The folder '" + c.locked + "' is the output folder of a running solver (";
		EXPECT_TRUE(m_boxes.front().startsWith(start)) << m_boxes.front().toStdString();
		EXPECT_TRUE(m_boxes.front().contains(QString("process %1): nothing is written into it while the run holds it. "
			"Try again once the run has ended.").arg(run->pid()))) << m_boxes.front().toStdString();
		EXPECT_GE(log.count(ZEK::MessageType::Error, "is the output folder of a running solver"), 1);
		EXPECT_EQ(extractionFoldersLeft(log), QStringList());
		// the run's files as they were
		const QStringList now = tree(m_projectDir).filter(QRegularExpression("^(?!.*solver\\.lock=)"));
		EXPECT_EQ(lines(now), lines(projectTree));
		EXPECT_TRUE(QFileInfo::exists(archive));
	}

	// the run has ended (its lock file stays): the results go in
	m_boxes.clear();
	m_objects.m_settings->m_7zExecutable = "7z";
	answerWith(true, false, QString(), false);
	process(archive);
	ASSERT_EQ(m_boxes.size(), 1);
	EXPECT_TRUE(m_boxes.front().startsWith("Download successful|")) << m_boxes.front().toStdString();
	EXPECT_EQ(readFile(m_outputRoot + "/results/T.d6o"), "new results");
}


// While the results go in, the download holds the run lock of every output root it writes into or
// below: a run starting meanwhile (while 7z unpacks, between two entries, while the previous results
// are set aside) is refused with the lock's own message and the results go in whole. Once the
// download has ended no lock file of it is left and a run takes the folder.
TEST_F(KorRemoteSolverResultDownload, aRunStartingWhileResultsGoInIsRefused) {
	writeFile(m_outputRoot + "/test-init/log/screenlog.txt", "the test's log");
	const QString results = m_outputRoot + "/results";
	const QString custom = QString::fromStdString(m_dir.path("custom"));
	ASSERT_TRUE(QDir().mkpath(results));
	ASSERT_TRUE(QDir().mkpath(custom));
	// a 7z that leaves a mark when it starts to unpack, and takes its time
	const QString slow = QString::fromStdString(m_dir.path("bin/7z-slow"));
	const QString mark = QString::fromStdString(m_dir.path("unpacking"));
	writeFile(slow, "#!/bin/sh\nif [ \"$1\" = x ]; then : > \"" + QFile::encodeName(mark) + "\"; sleep 1; fi\nexec 7z \"$@\"\n");
	ASSERT_TRUE(QFile::setPermissions(slow, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

	// what a run in a folder is told: empty when it gets the lock
	LockProbe probe;
	ASSERT_TRUE(probe.isRunning());
	class StartingRun : public KorRemoteSolverResultDownloadDialog {
	public:
		std::function<void()>	m_run;
	protected:
		bool moveEntry(const QString & source, const QString & target, QString & error) override {
			if (++m_moves == 2)
				m_run();
			return KorRemoteSolverResultDownloadDialog::moveEntry(source, target, error);
		}
		bool moveResultsDirectory(const QString & source, const QString & target) override {
			m_run();
			return KorRemoteSolverResultDownloadDialog::moveResultsDirectory(source, target);
		}
		int	m_moves = 0;
	};

	enum When { WhileUnpacking, BetweenEntries, RootSetAside };
	const struct { const char * what; bool custom; QString field; When when; QString runIn; } cases[] = {
		{ "custom folder of the root, the run in the root while unpacking", true, results, WhileUnpacking, m_outputRoot },
		{ "custom folder of the root, the run in the root", true, results, BetweenEntries, m_outputRoot },
		{ "custom folder of the root, the run in the folder itself", true, results, BetweenEntries, results },
		{ "a new folder below the root, the run in the root", true, results + "/new", BetweenEntries, m_outputRoot },
		{ "a custom folder of no project, the run in it", true, custom, BetweenEntries, custom },
		{ "project directory, the run in the previous results set aside", false, QString(), RootSetAside,
		  m_outputRoot + ".previous" },
		{ "project directory, the run in the set-up test's root set aside", false, QString(), RootSetAside,
		  m_outputRoot + ".previous/test-init" },
	};
	int n = 0;
	for (const auto & c : cases) {
		SCOPED_TRACE(c.what);
		m_boxes.clear();
		QFile::remove(mark);
		QDir(m_stage).removeRecursively();
		QString archive;
		if (c.custom) {
			writeFile(m_stage + "/a/x.txt", "x");
			writeFile(m_stage + "/b.txt", "b");
			writeFile(m_stage + "/c.txt", "c");
			archive = pack(QString("r%1.7z").arg(++n), QStringList() << "a" << "b.txt" << "c.txt");
		}
		else {
			stageResults("Wall1D.k6p");
			writeFile(m_stage + "/X/Wall1D/test-init/log/screenlog.txt", "new test log");
			archive = pack(QString("r%1.7z").arg(++n), QStringList() << "X");
		}
		m_objects.m_settings->m_7zExecutable = c.when == WhileUnpacking ? slow : QString("7z");
		bool tried = false;
		QString refusal;
		auto run = [&]() {
			if (!tried)
				refusal = probe.refusal(c.runIn);
			tried = true;
		};
		QTimer watch;
		QObject::connect(&watch, &QTimer::timeout, [&]() {
			if (c.when == WhileUnpacking && QFileInfo::exists(mark))
				run();
		});
		watch.start(5);
		answerWith(true, c.custom, c.field, false);
		{
			StartingRun dlg;
			dlg.m_run = [&]() {
				if (c.when != WhileUnpacking)
					run();
			};
			dlg.processDownloadedFile(archive);
		}
		watch.stop();
		ASSERT_TRUE(tried);
		EXPECT_EQ(refusal.toStdString(), ("The output directory '" + c.runIn + "' is in use by another solver run or FMU instance (process "
			+ QString::number(::getpid()) + "): a second run would write into its files.").toStdString());
		if (c.custom) {
			EXPECT_EQ(lines(m_boxes), "");
			QStringList expected = QStringList() << "a/" << "a/x.txt=x" << "b.txt=b" << "c.txt=c"
				<< QFileInfo(archive).fileName() + "=" + QString::number(crc32(readFile(c.field + "/" + QFileInfo(archive).fileName())), 16);
			expected.sort();
			EXPECT_EQ(lines(tree(c.field)), lines(expected));
		}
		else {
			ASSERT_EQ(m_boxes.size(), 1);
			EXPECT_TRUE(m_boxes.front().startsWith("Download successful|")) << m_boxes.front().toStdString();
			EXPECT_EQ(readFile(m_outputRoot + "/results/T.d6o"), "new results");
			EXPECT_EQ(readFile(m_outputRoot + "/test-init/log/screenlog.txt"), "new test log");
		}
		// no lock file is left, and a run takes the folder now
		EXPECT_EQ(lines(tree(QString::fromStdString(m_dir.str())).filter("solver.lock")), "");
		EXPECT_EQ(probe.refusal(QFileInfo::exists(c.runIn) ? c.runIn : m_outputRoot).toStdString(), "");
		if (c.custom)
			for (const QString & e : entries(c.field)) {
				const QString path = c.field + "/" + e;
				ASSERT_TRUE(QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path));
			}
	}
}


// Unpacked into a custom folder, the archive's entries are moved in all or none: when the move of
// one fails, those moved before are taken back, and the box names the entry and the system's
// reason (and what could not be taken back). The user's own files there stay untouched.
TEST_F(KorRemoteSolverResultDownload, entriesAreMovedIntoACustomFolderAllOrNone) {
	writeFile(m_stage + "/a/x.txt", "x");
	writeFile(m_stage + "/b.txt", "b");
	writeFile(m_stage + "/c.txt", "c");
	const QString target = QString::fromStdString(m_dir.path("custom"));

	class FailingMove : public KorRemoteSolverResultDownloadDialog {
	public:
		QString	m_target;
		QString	m_failing;		// the entry whose move in fails
		QString	m_failingBack;	// the entry whose move back fails
		bool	m_putInPlace = false;	// another program puts a file of the failing name in its place first
	protected:
		bool moveEntry(const QString & source, const QString & to, QString & error) override {
			const bool back = QFileInfo(source).absolutePath() == m_target;
			const QString name = QFileInfo(source).fileName();
			if (!back && name == m_failing && m_putInPlace)
				writeFile(to, "another program's");
			else if ((!back && name == m_failing) || (back && name == m_failingBack)) {
				error = "Operation not permitted";
				return false;
			}
			return KorRemoteSolverResultDownloadDialog::moveEntry(source, to, error);
		}
	};
	const QString notTakenBack = "\nThese entries could not be taken back and stay in the folder: '%1' (Operation not permitted).";
	const struct { const char * what; const char * failing; const char * failingBack; bool putInPlace; const char * reason;
		QStringList left; QString tail; } cases[] = {
		{ "the first entry", "a", "", false, "Operation not permitted", QStringList(), QString() },
		{ "the second entry", "b.txt", "", false, "Operation not permitted", QStringList(), QString() },
		{ "the last entry", "c.txt", "", false, "Operation not permitted", QStringList(), QString() },
		{ "a file put in its place meanwhile", "b.txt", "", true, std::strerror(EEXIST),
		  QStringList() << "b.txt=another program's", QString() },
		{ "the second entry, the first not taken back", "b.txt", "a", false, "Operation not permitted",
		  QStringList() << "a/" << "a/x.txt=x", notTakenBack.arg(target + "/a") },
	};
	int n = 0;
	for (const auto & c : cases) {
		SCOPED_TRACE(c.what);
		QDir(target).removeRecursively();
		writeFile(target + "/notes.txt", "user notes");
		const QString name = QString("r%1.7z").arg(++n);
		const QString archive = pack(name, QStringList() << "a" << "b.txt" << "c.txt");
		m_boxes.clear();
		answerWith(true, true, target, false);
		{
			FailingMove dlg;
			dlg.m_target = target;
			dlg.m_failing = c.failing;
			dlg.m_failingBack = c.failingBack;
			dlg.m_putInPlace = c.putInPlace;
			dlg.processDownloadedFile(archive);
		}
		EXPECT_EQ(lines(m_boxes), lines(QStringList() << "Download error|Archive '" + target + "/" + name + "' was unpacked, but '" + target
			+ "/" + c.failing + "' could not be moved into the folder '" + target + "': " + QString::fromLocal8Bit(c.reason) + "."
			+ (c.tail.isEmpty() ? "\nNothing of it was left in the folder." : c.tail)));
		QStringList expected = QStringList() << "notes.txt=user notes" << name + "=" + QString::number(crc32(readFile(target + "/" + name)), 16)
			<< c.left;
		expected.sort();
		EXPECT_EQ(lines(tree(target)), lines(expected));
	}
}


// A field whose link leads to no folder is refused for what it is: a link to nothing names where
// it points, a loop of links is called a loop, and a chain of links names its end that is missing.
// Nothing is written beside the links, and nothing is made where they point.
TEST_F(KorRemoteSolverResultDownload, aFieldLinkThatLeadsToNoFolderIsNamedForWhatItIs) {
	stageResults("Wall1D.k6p");
	const QString dl = QString::fromStdString(m_dir.path("dl"));
	ASSERT_TRUE(QDir().mkpath(dl));
	writeFile(dl + "/notes.txt", "user notes");
	ASSERT_TRUE(QFile::link("newdir", dl + "/dang"));
	ASSERT_TRUE(QFile::link("self", dl + "/self"));
	ASSERT_TRUE(QFile::link("b", dl + "/a"));
	ASSERT_TRUE(QFile::link("a", dl + "/b"));
	ASSERT_TRUE(QFile::link("l2", dl + "/l1"));
	ASSERT_TRUE(QFile::link("../nowhere/deep", dl + "/l2"));
	const QString choose = ": choose an existing folder or a new name.";
	const struct { const char * what; QString field; QString says; } cases[] = {
		{ "a link to nothing", dl + "/dang", "The target '" + dl + "/dang' is a link to '" + dl + "/newdir', which does not exist" + choose },
		{ "a link to itself", dl + "/self", "The target '" + dl + "/self' is a loop of links, which leads to no folder" + choose },
		{ "two links to each other", dl + "/a", "The target '" + dl + "/a' is a loop of links, which leads to no folder" + choose },
		{ "a chain to nothing", dl + "/l1", "The target '" + dl + "/l1' is a chain of links ending at '"
		  + QString::fromStdString(m_dir.path("nowhere/deep")) + "', which does not exist" + choose },
	};
	const QStringList before = entries(dl);
	for (const auto & c : cases) {
		SCOPED_TRACE(c.what);
		m_boxes.clear();
		const QString archive = pack("job17.7z", QStringList() << "X");
		answerWith(true, true, c.field, false);
		process(archive);
		EXPECT_EQ(lines(m_boxes), lines(QStringList() << "Download error|" + c.says));
		EXPECT_EQ(lines(entries(dl)), lines(before));
		EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(m_dir.path("nowhere"))));
		EXPECT_TRUE(QFileInfo::exists(archive));
	}
}


// The folder of the field may change while the results go in (its link led elsewhere meanwhile,
// or another folder took its place): nothing goes where it leads then, the unpacked entries and
// the folder they were unpacked into do not stay in the folder first meant, and the box says that
// the folder changed and where the archive is.
TEST_F(KorRemoteSolverResultDownload, aFolderThatChangesWhileResultsGoInIsRefused) {
	writeFile(m_stage + "/a/x.txt", "x");
	writeFile(m_stage + "/b.txt", "b");
	writeFile(m_stage + "/c.txt", "c");
	const QString dl = QString::fromStdString(m_dir.path("dl"));
	const QString other = QString::fromStdString(m_dir.path("other"));
	const QString third = QString::fromStdString(m_dir.path("third"));
	const QString script = QString::fromStdString(m_dir.path("bin/change"));
	// a 7z that runs the script once it has unpacked
	const QString changing7z = QString::fromStdString(m_dir.path("bin/7z-changing"));
	writeFile(changing7z, "#!/bin/sh\n7z \"$@\"; rc=$?\n[ \"$1\" = x ] && sh \"" + QFile::encodeName(script) + "\"\nexit $rc\n");
	ASSERT_TRUE(QFile::setPermissions(changing7z, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
	class ChangingMove : public KorRemoteSolverResultDownloadDialog {
	public:
		int						m_before = 0;	// the script runs before this entry move (1: the first)
		std::function<void()>	m_change;
	protected:
		bool moveEntry(const QString & source, const QString & target, QString & error) override {
			if (++m_moves == m_before)
				m_change();
			return KorRemoteSolverResultDownloadDialog::moveEntry(source, target, error);
		}
		int	m_moves = 0;
	};
	const QByteArray relink = "ln -sfn ../third '" + QFile::encodeName(dl) + "/lnk'\n";
	const QByteArray unlink = "rm '" + QFile::encodeName(dl) + "/lnk'\n";
	const QByteArray replace = "mv '" + QFile::encodeName(other) + "' '" + QFile::encodeName(other) + ".moved' && mkdir '"
		+ QFile::encodeName(other) + "'\n";
	const QString leadsElsewhere = "it leads to '" + third + "' now instead of '" + other + "'.";
	const struct { const char * what; QByteArray change; bool whileUnpacking; int beforeMove; QString field; QString how;
		QString keptIn; } cases[] = {
		{ "the link led elsewhere while 7z unpacked", relink, true, 0, dl + "/lnk", leadsElsewhere, other },
		{ "the link led elsewhere before the first entry", relink, false, 1, dl + "/lnk", leadsElsewhere, other },
		{ "the link led elsewhere between two entries", relink, false, 2, dl + "/lnk", leadsElsewhere, other },
		{ "the link was removed while 7z unpacked", unlink, true, 0, dl + "/lnk", "it no longer leads to a folder.", other },
		{ "another folder took its place while 7z unpacked", replace, true, 0, other, "another folder took its place.",
		  other + ".moved" },
	};
	int n = 0;
	for (const auto & c : cases) {
		SCOPED_TRACE(c.what);
		for (const QString & d : { dl, other, other + ".moved", third })
			QDir(d).removeRecursively();
		writeFile(other + "/notes.txt", "user notes");
		writeFile(third + "/mine.txt", "third's");
		ASSERT_TRUE(QDir().mkpath(dl));
		ASSERT_TRUE(QFile::link("../other", dl + "/lnk"));
		writeFile(script, c.change);
		const QString name = QString("r%1.7z").arg(++n);
		const QString archive = pack(name, QStringList() << "a" << "b.txt" << "c.txt");
		m_objects.m_settings->m_7zExecutable = c.whileUnpacking ? changing7z : QString("7z");
		m_boxes.clear();
		answerWith(true, true, c.field, false);
		{
			ChangingMove dlg;
			dlg.m_before = c.beforeMove;
			dlg.m_change = [&]() { ASSERT_EQ(0, std::system(("sh '" + QFile::encodeName(script) + "'").constData())); };
			dlg.processDownloadedFile(archive);
		}
		m_objects.m_settings->m_7zExecutable = "7z";
		EXPECT_EQ(lines(m_boxes), lines(QStringList() << "Download error|The folder '" + c.field + "' changed while the "
			"results went in: " + c.how + "\nNothing of the archive was left in '" + c.keptIn + "'; the archive is kept in '"
			+ c.keptIn + "/" + name + "'."));
		EXPECT_EQ(lines(tree(c.keptIn)), lines(QStringList() << "notes.txt=user notes"
			<< name + "=" + QString::number(crc32(readFile(c.keptIn + "/" + name)), 16)));
		EXPECT_EQ(lines(tree(third)), "mine.txt=third's");
		if (QFileInfo::exists(other + ".moved")) {
			EXPECT_EQ(lines(tree(other)), "");
		}
	}
}
