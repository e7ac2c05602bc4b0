#ifndef Panelo_AutoUpdateDialogH
#define Panelo_AutoUpdateDialogH

#include <string>

#include <QDialog>

#include <QNetworkReply>

class QNetworkAccessManager;

namespace Panelo {

/*! The dialog that offers a new software version: shows both version numbers and the change
	log, downloads the installer into the download directory with a progress bar and computes
	the MD5 digest of what it downloaded, or lets the user skip the version.
*/
class AutoUpdateDialog : public QDialog {
	Q_OBJECT
public:
	explicit AutoUpdateDialog(QWidget * parent = nullptr);
	~AutoUpdateDialog() override;

	/*! Shows the offer and runs the dialog modally; returns the dialog's result.
		Afterwards m_updateSkipped and m_md5 tell what the user did. */
	int run(const QString & currentVersion, const QString & newVersion, const QString & changeLog,
		const QString & installerUrl, const QString & downloadDir);

	/*! True after the user confirmed skipping the offered version. */
	bool			m_updateSkipped = false;
	/*! MD5 digest of the last stored installer; empty until a download was stored. */
	std::string		m_md5;

private slots:
	void on_pushButtonDownload_clicked();
	void on_pushButtonSkipUpdate_clicked();
	void onDownloadProgress(qint64 bytesReceived, qint64 bytesTotal);
	void onDownloadFinished(QNetworkReply * reply);

private:
	struct Form;

	/*! Writes the bytes to the target through a temporary file; true when complete. */
	static bool storeInstaller(const QString & target, const QByteArray & data);

	Form *					m_ui;
	QString					m_installerUrl;
	QString					m_downloadDir;
	QNetworkAccessManager *	m_networkManager;
};

} // namespace Panelo

#endif // Panelo_AutoUpdateDialogH
