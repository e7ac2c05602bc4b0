// The settings store of the remote solver client: a store that is no file of the program's is
// neither opened nor written through, and a refused write is named.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTimer>

#include <Panelo/Dialogs.h>
#include <Panelo/SettingsWriteReason.h>

#include <KorvinaTest/EndsInTime.h>
#include <KorvinaTest/MessageRecorder.h>

#include "JOBC/LoginWidget.h"
#include "JOBC/StatusWidget.h"
#include "JobcTestEnvironment.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

const char * const ORGANIZATION = "KorvinaTest";
const char * const APPLICATION = "JOBCStoreTests";
const QByteArray USER_TEXT = "my own notes, no settings\n";

enum StoreKind { FifoAtStore, FolderAtStore, LinkToUserFile, FifoAtLock, FolderAtLock };

struct StoreCase {
	const char *	name;
	StoreKind		kind;
};

void PrintTo(const StoreCase & c, std::ostream * os) {
	*os << c.name;
}

/*! The store file of the tests' application, its folder made. */
QString storeFile() {
	const QString file = Panelo::SettingsWriteReason::userFilesOf(ORGANIZATION, APPLICATION).value(0);
	QDir().mkpath(QFileInfo(file).absolutePath());
	return file;
}

/*! The user's file a link at the store names. */
QString userFile() {
	return QFileInfo(storeFile()).absolutePath() + "/notes.txt";
}

void removeAll(const QString & name) {
	const QFileInfo info(name);
	if (info.isDir() && !info.isSymLink())
		QDir(name).removeRecursively();
	else
		QFile::remove(name);
}

class RemoteSolverSettingsStore : public ::testing::TestWithParam<StoreCase> {
protected:
	void SetUp() override {
		JobcTest::recordBoxes();
		clean();
		const QString file = storeFile();
		const QByteArray name = QFile::encodeName(file);
		switch (GetParam().kind) {
			case FifoAtStore	: ASSERT_EQ(0, ::mkfifo(name.constData(), 0644)); break;
			case FolderAtStore	: ASSERT_TRUE(QDir().mkpath(file)); break;
			case FifoAtLock		: ASSERT_EQ(0, ::mkfifo((name + ".lock").constData(), 0644)); break;
			case FolderAtLock	: ASSERT_TRUE(QDir().mkpath(file + ".lock")); break;
			case LinkToUserFile	: {
				QFile user(userFile());
				ASSERT_TRUE(user.open(QIODevice::WriteOnly));
				user.write(USER_TEXT);
				user.close();
				ASSERT_TRUE(QFile::link("notes.txt", file));
			} break;
		}
	}
	void TearDown() override { clean(); }
	void clean() {
		removeAll(storeFile());
		removeAll(storeFile() + ".lock");
		removeAll(userFile());
	}
};

/*! The exit code of the child for the first expectation missed (0: all met). */
enum ChildFailure { Passed, LoginDefaults, StatusDefaults, LoginNotNamed, StatusNotNamed, DownloadLost };

int readAndWrite() {
	KorvinaTest::MessageRecorder log;
	const std::string named = QString("The settings could not be saved in '%1'")
		.arg(QDir::toNativeSeparators(storeFile())).toStdString();

	JOBC::LoginWidget login;
	login.readSettings(ORGANIZATION, APPLICATION);
	// nothing was read: the first-run values
	if (login.findChild<QComboBox *>("comboBoxServerIP")->currentText() != "127.0.0.1"
		|| login.findChild<QLineEdit *>("lineEditServerPort")->text() != "10000"
		|| !login.findChild<QLineEdit *>("lineEditUser")->text().isEmpty())
		return LoginDefaults;
	login.findChild<QLineEdit *>("lineEditUser")->setText("anna");
	login.writeSettings();
	if (log.count(ZEK::MessageType::Error, named) != 1
		|| !login.findChild<QPlainTextEdit *>("plainTextEditStatus")->toPlainText().contains(QString::fromStdString(named)))
		return LoginNotNamed;

	JOBC::StatusWidget status;
	status.readSettings(ORGANIZATION, APPLICATION);
	if (status.findChild<QSpinBox *>("spinBoxAutoRefresh")->value() != 0
		|| status.m_autoRefreshTimer->isActive())
		return StatusDefaults;
	const QString target = QDir::tempPath() + "/results/job.7z";
	Panelo::Dialogs::hooks().getSaveFileName = [&](QWidget *, const QString &, const QString &, const QString &,
		QFileDialog::Options) { return target; };
	// the download goes on: only the folder it was stored in is not kept
	if (status.downloadFileName(0, "job.7z", "job") != target)
		return DownloadLost;
	if (log.count(ZEK::MessageType::Error, named) != 2)
		return StatusNotNamed;
	return Passed;
}

} // namespace


TEST_P(RemoteSolverSettingsStore, isNeitherOpenedNorWrittenThrough) {
	// run in a child, so that a store that would hold the widgets for ever is ended; the child
	// leaves the first expectation it missed in a file (no file: it was ended)
	const QString result = JobcTest::processRoot() + "/store-result";
	QFile::remove(result);
	KorvinaTest::endsInTime([&]() {
		const int failure = readAndWrite();
		QFile f(result);
		if (f.open(QIODevice::WriteOnly))
			f.write(QByteArray::number(failure));
		f.close();
		::_exit(0);
	});
	QFile outcome(result);
	ASSERT_TRUE(outcome.open(QIODevice::ReadOnly)) << "the widgets wait on the store";
	EXPECT_EQ(outcome.readAll().toInt(), Passed) << "see ChildFailure";
	outcome.remove();

	// what is at the store's names stays as it was
	const QFileInfo store(storeFile());
	switch (GetParam().kind) {
		case FolderAtStore	: EXPECT_TRUE(store.isDir()); break;
		case FolderAtLock	: EXPECT_TRUE(QFileInfo(storeFile() + ".lock").isDir()); break;
		case LinkToUserFile	: {
			EXPECT_TRUE(store.isSymLink());
			QFile user(userFile());
			ASSERT_TRUE(user.open(QIODevice::ReadOnly));
			EXPECT_EQ(user.readAll().toStdString(), USER_TEXT.toStdString());
		} break;
		default : break;
	}
}

INSTANTIATE_TEST_SUITE_P(Kinds, RemoteSolverSettingsStore, ::testing::Values(
	StoreCase{ "FifoAtStore", FifoAtStore },
	StoreCase{ "FolderAtStore", FolderAtStore },
	StoreCase{ "LinkToUserFile", LinkToUserFile },
	StoreCase{ "FifoAtLock", FifoAtLock },
	StoreCase{ "FolderAtLock", FolderAtLock }),
	[](const ::testing::TestParamInfo<StoreCase> & info) { return std::string(info.param.name); });
