/*
 * Runs the built editor as a child process and checks what it prints and which log files it
 * leaves. Both tests create a Program, whose constructor points home and the XDG folders into a
 * scratch directory, then start m_process themselves and read its output. logFiles() searches that
 * same directory, so logs from a user's real home don't count.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QProcessEnvironment>

#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"

namespace {

/*! The program with home and settings in a scratch directory. */
struct Program {
	Program() {
		QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
		const QString root = QString::fromStdString(m_dir.str());
		env.insert("HOME", root + "/home");
		env.insert("XDG_CONFIG_HOME", root + "/config");
		env.insert("XDG_DATA_HOME", root + "/data");
		env.insert("XDG_CACHE_HOME", root + "/cache");
		env.insert("QT_QPA_PLATFORM", "offscreen");
		env.insert("ASAN_OPTIONS", "detect_leaks=0");	// Qt's platform plugin keeps its screens
		QDir().mkpath(root + "/home");
		m_process.setProcessEnvironment(env);
		m_process.setProcessChannelMode(QProcess::MergedChannels);
	}
	// Ends an editor that is still running, as after the language test, which stops reading once
	// its message has come, or after a failed ASSERT that leaves a test early.
	~Program() {
		if (m_process.state() != QProcess::NotRunning) {
			m_process.kill();
			m_process.waitForFinished(10000);
		}
	}
	QStringList logFiles() const {
		QStringList found;
		QDirIterator it(QString::fromStdString(m_dir.str()), QStringList() << "Korvina6.log", QDir::Files,
			QDirIterator::Subdirectories);
		while (it.hasNext())
			found << it.next();
		return found;
	}
	// Declared before m_process, so it is destroyed after it.
	KorvinaTest::ScratchDir	m_dir;
	QProcess				m_process;
};

} // namespace


TEST(Korvina6, HelpPrintsTheSyntaxAndWritesNoLog) {
	Program p;
	p.m_process.start(KORVINA_EDITOR_PROGRAM, QStringList() << "--help");
	ASSERT_TRUE(p.m_process.waitForFinished(60000));
	EXPECT_EQ(p.m_process.exitCode(), 0);
	const QString out = QString::fromLocal8Bit(p.m_process.readAll());
	// the program's own name and what it takes, the editor's options among the flags
	EXPECT_TRUE(out.contains(QRegularExpression("(^|\n)Syntax: Korvina6 \\[flags\\] \\[options\\] \\[project file\\]\n")))
		<< out.toStdString();
	for (const char * part : { "--no-splash", "--lang=<en;de;it;...>" })
		EXPECT_NE(out.indexOf(part), -1) << part << "\n" << out.toStdString();
	for (const char * wrong : { "arg1", "Korvina 6.1", "- =" })
		EXPECT_EQ(out.indexOf(wrong), -1) << wrong << "\n" << out.toStdString();
	EXPECT_TRUE(p.logFiles().isEmpty());
}


TEST(Korvina6, LanguageOptionIsLogged) {
	Program p;
	p.m_process.start(KORVINA_EDITOR_PROGRAM, QStringList() << "--no-splash=true" << "--lang=de");
	QString out;
	const QString expected = "Installing translator for language: 'de'.";
	// bounded: the message comes before the window is built
	for (int i = 0; i < 60 && !out.contains(expected); ++i) {
		// A false result can also mean a second passed without output, so the loop gives up only
		// if the process has ended too; 60 rounds bound the wait to about a minute.
		if (!p.m_process.waitForReadyRead(1000) && p.m_process.state() == QProcess::NotRunning)
			break;
		out += QString::fromLocal8Bit(p.m_process.readAll());
	}
	EXPECT_TRUE(out.contains(expected)) << out.toStdString();
	// Fatal on failure, because front() below needs a non-empty list.
	ASSERT_EQ(p.logFiles().size(), 1);
	QFile log(p.logFiles().front());
	ASSERT_TRUE(log.open(QIODevice::ReadOnly));
	EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(expected));
}
