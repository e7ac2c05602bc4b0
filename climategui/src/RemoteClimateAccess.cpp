#include "WTXGUI/RemoteClimateAccess.h"

#include <QAuthenticator>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <Panelo/UpdateUrlPolicy.h>

#include "WTXGUI/ClimateGuiSettings.h"

namespace WTXGUI {

namespace {
const char * const TOO_LARGE_PROPERTY = "wtxguiReplyTooLarge";
}

RemoteClimateAccess::RemoteClimateAccess(QObject * parent) :
	QObject(parent),
	m_manager(new QNetworkAccessManager(this))
{
	// redirects are not followed: credentials and requests stay with the configured server
	m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
	connect(m_manager, &QNetworkAccessManager::authenticationRequired, this, &RemoteClimateAccess::onAuthenticationRequired);
}

RemoteClimateAccess::~RemoteClimateAccess() = default;

bool RemoteClimateAccess::isAcceptedUrl(const QUrl & url) {
	// the catalogue also accepts the loopback host by name; otherwise the rule of the updater
	if (url.isValid() && url.scheme().toLower() == "http"
		&& url.host().compare("localhost", Qt::CaseInsensitive) == 0)
		return true;
	return Panelo::isTrustedUpdateUrl(url);
}

QString RemoteClimateAccess::displayUrl(const QUrl & url) {
	return url.toString(QUrl::RemoveUserInfo);
}

QNetworkReply * RemoteClimateAccess::get(const ClimateGuiSettings & settings, const QString & encodedRelativePath,
	QString & errorText)
{
	errorText.clear();
	const QString base = settings.m_remoteServerUrl.trimmed();
	if (base.isEmpty())
		return nullptr;
	QString text = base;
	while (text.endsWith('/'))
		text.chop(1);
	QUrl url(text + "/" + encodedRelativePath, QUrl::TolerantMode);
	// user info written into the address is never sent nor shown
	url.setUserInfo(QString());
	if (!isAcceptedUrl(url)) {
		errorText = tr("Insecure or unsupported remote address '%1': https is required.").arg(displayUrl(url));
		return nullptr;
	}
	QNetworkReply * reply = m_manager->get(QNetworkRequest(url));
	Credentials c;
	c.m_user = settings.m_remoteUserName;
	c.m_password = settings.m_remotePassword;
	m_credentials.insert(reply, c);
	connect(reply, &QObject::destroyed, this, [this, reply]() { m_credentials.remove(reply); });
	// the announced length is checked as soon as the headers arrive, the received bytes on every read
	auto checkSize = [reply](qint64 received, qint64 total) {
		if (received > MAX_REPLY_SIZE || total > MAX_REPLY_SIZE) {
			reply->setProperty(TOO_LARGE_PROPERTY, true);
			reply->abort();
		}
	};
	connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, checkSize]() {
		bool ok = false;
		const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
		checkSize(0, ok ? length : -1);
	});
	connect(reply, &QNetworkReply::readyRead, reply, [reply, checkSize]() { checkSize(reply->bytesAvailable(), -1); });
	connect(reply, &QNetworkReply::downloadProgress, reply, checkSize);
	return reply;
}

void RemoteClimateAccess::onAuthenticationRequired(QNetworkReply * reply, QAuthenticator * authenticator) {
	auto it = m_credentials.find(reply);
	// credentials only once per request (a refused login ends the request) and only over TLS or loopback
	if (it == m_credentials.end() || it->m_used || !isAcceptedUrl(reply->url()))
		return;
	it->m_used = true;
	authenticator->setUser(it->m_user);
	authenticator->setPassword(it->m_password);
}

QString RemoteClimateAccess::errorText(QNetworkReply * reply) {
	if (reply == nullptr)
		return tr("Unknown network error");
	if (reply->property(TOO_LARGE_PROPERTY).toBool())
		return tr("The reply of the remote server exceeds %1 MiB.").arg(MAX_REPLY_SIZE / (1024 * 1024));
	// Qt's error texts may hold the address; never show user info
	QString text = reply->errorString();
	const QString withUser = reply->url().toString();
	if (!reply->url().userInfo().isEmpty())
		text.replace(withUser, displayUrl(reply->url()));
	return text;
}

bool isPlainPathComponent(const QString & text) {
	if (text.isEmpty())
		return true;
	if (text.startsWith('.') || text.contains('/') || text.contains('\\'))
		return false;
	// "X:" would make a drive path of it (project files written on Windows keep that rule)
	if (text.size() >= 2 && text[1] == ':')
		return false;
	for (const QChar c : text)
		if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control)
			return false;
	return true;
}

bool isInsideDirectory(const QString & path, const QString & directory) {
	if (directory.trimmed().isEmpty())
		return false;
	const QString dir = QDir::cleanPath(QDir(directory).absolutePath());
	const QString p = QDir::cleanPath(QDir(directory).absoluteFilePath(path));
	return p.startsWith(dir + "/") && p.size() > dir.size() + 1;
}

} // namespace WTXGUI
