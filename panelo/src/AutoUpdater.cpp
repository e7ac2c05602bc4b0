/*
 * Fetches the update information, tells whether there is a newer version and, in a separate step,
 * starts an installer downloaded earlier. checkForUpdateInfo() keeps its arguments in members,
 * since the answer arrives later in downloadFinished(). An interactive check ends in windows;
 * otherwise updateInfoRetrieved carries 0 with the version if an installer is listed, 1 if none
 * is, and 2 on failure. installDownloadedUpdate() uses none of these members: it gets the
 * directory and the expected hash from its caller.
 */
#include "Panelo/AutoUpdater.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPlainTextEdit>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <ZEK/Exception.h>
#include <ZEK/MD5Context.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/MessageType.h>
#include <ZEK/Version.h>

#include "Panelo/AutoUpdateDialog.h"
#include "Panelo/Dialogs.h"
#include "Panelo/Directories.h"
#include "Panelo/ProcessStarter.h"
#include "Panelo/UpdateInfo.h"
#include "Panelo/UpdateUrlPolicy.h"

namespace Panelo {

AutoUpdater::AutoUpdater(QObject * parent) :
	QObject(parent),
	m_networkManager(new QNetworkAccessManager(this))
{
	connect(m_networkManager, &QNetworkAccessManager::finished, this, &AutoUpdater::downloadFinished);
}

// Null if the parent is not a widget; the windows then open without a parent.
QWidget * AutoUpdater::parentWidget() const {
	return qobject_cast<QWidget *>(parent());
}

void AutoUpdater::checkForUpdateInfo(const QString & updateInfoUrl, const char * currentVersion, bool interactive,
	QString downloadDir, QString skippedVersion)
{
	m_currentVersion = QString::fromUtf8(currentVersion);
	// Must be set before the address is checked, because reportFailure() chooses between window
	// and signal by it. A second check started before the first has answered overwrites these
	// members for both.
	m_interactive = interactive;
	m_downloadDir = downloadDir;
	m_skippedVersion = skippedVersion;
	// Everything before the last slash: "updates/info.txt" gives "updates". The installer is
	// expected beside the information file.
	m_baseUrl = updateInfoUrl.left(updateInfoUrl.lastIndexOf('/'));

	const QUrl url(updateInfoUrl);
	if (!isTrustedUpdateUrl(url)) {
		reportFailure(QString("Insecure update address '%1', only HTTPS is accepted.").arg(updateInfoUrl),
			"[AutoUpdater::checkForUpdateInfo]");
		return;
	}
	m_networkManager->get(QNetworkRequest(url));
}

QString AutoUpdater::networkErrorName(int code) {
	if (code == QNetworkReply::NoError)
		return QString();
	const QMetaEnum e = QMetaEnum::fromType<QNetworkReply::NetworkError>();
	const char * key = e.valueToKey(code);
	// A code that the enumeration does not know has no key and gives an empty name.
	return key == nullptr ? QString() : QString::fromLatin1(key);
}

void AutoUpdater::reportFailure(const QString & errorText, const char * functionId) {
	// Logged in both modes; the window shows only a general text without the cause.
	ZEK::postMessage(errorText.toStdString(), ZEK::MessageType::Error, functionId, -1);
	if (m_interactive)
		Dialogs::critical(parentWidget(), tr("Connection error"), tr("Could not retrieve update information."));
	else
		emit updateInfoRetrieved(2, QString());
}

void AutoUpdater::downloadFinished(QNetworkReply * reply) {
	reply->deleteLater();
	if (reply->error() != QNetworkReply::NoError) {
		reportFailure(QString("Network error: %1").arg(networkErrorName(reply->error())),
			"[AutoUpdater::downloadFinished]");
		return;
	}

	UpdateInfo info;
	info.parse(QString::fromUtf8(reply->readAll()));
	// Taken over before the installer is checked, since the window for "no update" shows the
	// change log too. Without a new one, the text of an earlier check stays.
	if (info.m_hasChangeLog)
		m_changeLog = info.m_changeLog;

	if (!info.m_hasInstaller) {
		if (m_interactive)
			showNoUpdateWindow();
		else
			emit updateInfoRetrieved(1, QString());
		return;
	}
	m_newVersion = info.m_newVersion;
	m_installerUrl = m_baseUrl + "/" + info.m_installerFileName;

	// No versions are compared on this path: 0 means that an installer is listed, and the receiver
	// has to judge the number.
	if (!m_interactive) {
		emit updateInfoRetrieved(0, m_newVersion);
		return;
	}
	try {
		offerUpdate();
	}
	catch (ZEK::Exception & ex) {
		// a malformed version number must not escape into the event loop
		ex.writeMessageStack();
		Dialogs::critical(parentWidget(), tr("Update error"), QString::fromStdString(ex.what()));
	}
}

// Compares versions and opens the update dialog if the new one is worth offering. Malformed
// numbers raise a ZEK::Exception, which downloadFinished() catches.
void AutoUpdater::offerUpdate() {
	const std::string current = m_currentVersion.toStdString();
	const std::string newVersion = m_newVersion.toStdString();
	if (!ZEK::Version::lesserVersionNumber(current, newVersion)) {
		showNoUpdateWindow();
		return;
	}
	std::string reference = current;
	// A skipped version counts only if it is newer than the current one. With current 1.2, skipped
	// 1.3 and new 1.3 the method ends without a window; a new 1.4 is offered.
	if (!m_skippedVersion.isEmpty() && ZEK::Version::lesserVersionNumber(current, m_skippedVersion.toStdString()))
		reference = m_skippedVersion.toStdString();
	if (!ZEK::Version::lesserVersionNumber(reference, newVersion))
		return;

	AutoUpdateDialog dlg(parentWidget());
	dlg.run(m_currentVersion, m_newVersion, m_changeLog, m_installerUrl, m_downloadDir);
	// Must be read while the local dialog still exists.
	m_installerMd5 = dlg.m_md5;
	if (dlg.m_updateSkipped)
		emit updateRejected(m_newVersion);
}

void AutoUpdater::showNoUpdateWindow() {
	QWidget * parent = parentWidget();
	QDialog dlg(parent, Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
		| Qt::WindowCloseButtonHint);
	dlg.setWindowTitle(tr("No update available"));
	QVBoxLayout * lay = new QVBoxLayout(&dlg);
	lay->addWidget(new QLabel(tr("There is currently no update available for this software and platform/OS."), &dlg));
	QPlainTextEdit * text = new QPlainTextEdit(&dlg);
	text->setReadOnly(true);
	text->setFont(QFont("Consolas"));
	text->setLineWrapMode(QPlainTextEdit::NoWrap);
	// Whatever precedes the first "CHANGES" is cut off; without that word the whole text is shown.
	const int pos = m_changeLog.indexOf("CHANGES");
	text->setPlainText(pos == -1 ? m_changeLog : m_changeLog.mid(pos));
	lay->addWidget(text);
	QScreen * screen = (parent != nullptr && parent->screen() != nullptr) ? parent->screen()
		: QGuiApplication::primaryScreen();
	if (screen != nullptr) {
		const QSize s = screen->size();
		dlg.resize(int(s.width() * 0.6), int(s.height() * 0.8));
	}
	Dialogs::exec(dlg);
}

// Moves the installers to the temporary directory, keeps one whose MD5 matches and starts it. True
// means that it was started, not that the installation succeeded.
bool AutoUpdater::installDownloadedUpdate(const QString & updatesDirectory, const std::string & expectedMd5) {
	QDir updates(updatesDirectory);
	if (!updates.exists())
		return false;
	// links are left alone: only the bytes that are hashed may be run
	const QFileInfoList installers = updates.entryInfoList(QStringList() << "*.run",
		QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDir::Unsorted);
	if (installers.isEmpty())
		return false;

	const QString tmp = Directories::tmpDir();
	if (!Directories::makePrivateDir(tmp)) {
		ZEK::postMessage("Error installing update.", ZEK::MessageType::Error, static_cast<const char *>(nullptr), -1);
		return false;
	}

	QString chosen;
	for (const QFileInfo & info : installers) {
		const QString target = tmp + "/" + info.fileName();
		// exists() follows links and is false for a dangling one, hence the second test. The old
		// entry has to go because QFile::rename() does not overwrite.
		if (QFileInfo(target).exists() || QFileInfo(target).isSymLink())
			QFile::remove(target);
		if (!QFile::rename(info.absoluteFilePath(), target))
			continue;
		// Hashed after the move, at the place it will be started from. A mismatch is deleted
		// there, so it is not found again at the next call; a file that could not be moved stays.
		QFile f(target);
		bool match = false;
		if (f.open(QIODevice::ReadOnly)) {
			const QByteArray data = f.readAll();
			f.close();
			// An empty expected hash matches no file, so nothing is started then.
			match = !expectedMd5.empty()
				&& ZEK::md5_hex(std::string(data.constData(), std::size_t(data.size()))) == expectedMd5;
		}
		if (match) {
			// Several files may match; the last one is kept and the one before it deleted.
			if (!chosen.isEmpty())
				QFile::remove(chosen);
			chosen = target;
		}
		else {
			QFile::remove(target);
		}
	}

	if (chosen.isEmpty()) {
		ZEK::postMessage("Mismatching md5 hash of installer file.", ZEK::MessageType::Error,
			static_cast<const char *>(nullptr), -1);
		return false;
	}
	// The right to execute is given only after the hash matched.
	QFile::setPermissions(chosen, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
	if (!ProcessStarter::startDetached(chosen, QStringList())) {
		ZEK::postMessage("Error installing update.", ZEK::MessageType::Error, static_cast<const char *>(nullptr), -1);
		return false;
	}
	return true;
}

} // namespace Panelo
