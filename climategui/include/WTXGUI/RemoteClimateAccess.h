#ifndef WTXGUI_RemoteClimateAccessH
#define WTXGUI_RemoteClimateAccessH

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

class QAuthenticator;
class QNetworkAccessManager;
class QNetworkReply;

namespace WTXGUI {

class ClimateGuiSettings;

/*! Requests to the remote climate catalogue.

	Only https addresses are used; plain http is accepted for loopback addresses only (local
	test servers). The account's credentials never appear in a URL: they are handed to Qt only
	when the server asks for them, at most once per request, and only over TLS or loopback.
	Replies are limited to MAX_REPLY_SIZE bytes; larger ones are aborted and reported as errors.
*/
class RemoteClimateAccess : public QObject {
	Q_OBJECT
public:
	/*! Largest accepted reply body (64 MiB). */
	static const qint64 MAX_REPLY_SIZE = 64 * 1024 * 1024;

	explicit RemoteClimateAccess(QObject * parent = nullptr);
	~RemoteClimateAccess() override;

	/*! Starts a GET request for base address + "/" + the (already encoded) relative path.
		\return The reply (deleted by the caller, later), or null when no request is made; then
			errorText holds the reason (empty when no base address is set).
	*/
	QNetworkReply * get(const ClimateGuiSettings & settings, const QString & encodedRelativePath, QString & errorText);

	/*! The error text of a failed reply (the size limit has its own text). */
	static QString errorText(QNetworkReply * reply);
	/*! The address as it may be shown or logged: without user name and password. */
	static QString displayUrl(const QUrl & url);
	/*! True for https addresses, and for http addresses of a loopback host. */
	static bool isAcceptedUrl(const QUrl & url);

	QNetworkAccessManager * manager() const { return m_manager; }

private slots:
	void onAuthenticationRequired(QNetworkReply * reply, QAuthenticator * authenticator);

private:
	struct Credentials {
		QString	m_user;
		QString	m_password;
		bool	m_used = false;
	};

	QNetworkAccessManager *				m_manager;
	QHash<QNetworkReply *, Credentials>	m_credentials;
};

/*! True when the text can be used as one plain directory or file name: no "/", "\\", control
	character or NUL, not "." or "..", and no leading ".". An empty text is accepted (it adds no
	directory level). */
bool isPlainPathComponent(const QString & text);

/*! True when the path lies strictly inside the directory (both made absolute and cleaned). */
bool isInsideDirectory(const QString & path, const QString & directory);

} // namespace WTXGUI

#endif // WTXGUI_RemoteClimateAccessH
