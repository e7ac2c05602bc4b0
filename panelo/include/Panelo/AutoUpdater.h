#ifndef Panelo_AutoUpdaterH
#define Panelo_AutoUpdaterH

#include <string>

#include <QObject>
#include <QString>

#include <QNetworkReply>

class QNetworkAccessManager;
class QWidget;

namespace Panelo {

/*! Asks the update server whether a newer version of the program exists.

	The update information is fetched over HTTPS (plain HTTP only from a loopback address).
	A background check reports the result through updateInfoRetrieved(); an interactive check
	shows the no-update window or the update dialog, in which the installer is downloaded.
	installDownloadedUpdate() runs the installer at the next program start, but only when its
	digest equals the one recorded at the download.
*/
class AutoUpdater : public QObject {
	Q_OBJECT
public:
	explicit AutoUpdater(QObject * parent = nullptr);

	/*! Sends the request for the update information; the answer arrives in downloadFinished(). */
	void checkForUpdateInfo(const QString & updateInfoUrl, const char * currentVersion, bool interactive,
		QString downloadDir, QString skippedVersion);

	/*! Moves the installers ("*.run") of the updates directory into the private temporary
		directory, checks their digests there and starts the one that matches the expected
		digest; the others are deleted. True when an installer was started. */
	static bool installDownloadedUpdate(const QString & updatesDirectory, const std::string & expectedMd5);

	/*! The name of a network error code ("ConnectionRefusedError"), empty for unknown codes. */
	static QString networkErrorName(int code);

	std::string		m_installerMd5;
	bool			m_interactive = false;
	QString			m_changeLog;
	QString			m_newVersion;
	QString			m_currentVersion;
	QString			m_baseUrl;
	QString			m_installerUrl;
	QString			m_downloadDir;
	QString			m_skippedVersion;

signals:
	/*! 0: installer named (with its version), 1: no installer for this platform, 2: request failed. */
	void updateInfoRetrieved(int res, QString newVersion);
	/*! The user chose to skip the offered version. */
	void updateRejected(QString rejectedVersion);

public slots:
	void downloadFinished(QNetworkReply * reply);

private:
	/*! The widget on whose behalf the updater works (its parent), or null. */
	QWidget * parentWidget() const;
	/*! Reports a failed check: error message, then box or signal. */
	void reportFailure(const QString & errorText, const char * functionId);
	/*! Shows the modal no-update window with the change log from "CHANGES" on. */
	void showNoUpdateWindow();
	/*! Interactive handling of a named installer: compares versions, runs the update dialog. */
	void offerUpdate();

	QNetworkAccessManager *	m_networkManager;
};

} // namespace Panelo

#endif // Panelo_AutoUpdaterH
