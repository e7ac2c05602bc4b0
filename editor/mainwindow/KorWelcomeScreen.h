#ifndef KorWelcomeScreenH
#define KorWelcomeScreenH

#include <QString>
#include <QWidget>

class QNetworkAccessManager;
class QNetworkReply;
class QUrl;

namespace Ui {
	class KorWelcomeScreen;
}

namespace Panelo {
	class AutoUpdater;
}

/*! The start page shown while no project is open: three tool buttons above a generated HTML page
	with the recently opened projects, the examples or the project templates, and a side bar with
	the update notice and the news.

	The links of the page use the schemes "k6project:", "k6example:", "k6template:", "k6remove:",
	"update:" and "page:"; a click on one of them becomes a signal or switches the list. The news
	comes from the news address of the settings (HTTPS, or HTTP from a loopback address), is asked
	for once per run and is cut down to formatting, lists, tables and web links before it is shown,
	so that only the page built here can carry the custom schemes.
*/
class KorWelcomeScreen : public QWidget {
	Q_OBJECT
public:
	/*! The version of the running program, compared with the version that the update check offers. */
	static const char * const VERSION;

	/*! Builds the form and starts the silent update check (none without an update address). */
	explicit KorWelcomeScreen(QWidget * parent);
	~KorWelcomeScreen() override;

	/*! Builds the page anew; the first build with a news address requests the news. */
	void updateWelcomePage();

signals:
	void openProject(QString projectFile);
	void openExample(QString filename);
	void openTemplate(QString filename);
	void newProjectClicked();
	void openProjectClicked();
	void importK5ProjectClicked();
	/*! An entry of the recent-project list was removed (or a removal was asked for). */
	void updateRecentList();
	void softwareUpdateRequested();

public slots:
	/*! Answers a click on a link of the page. */
	void onAnchorClicked(const QUrl & link);
	void on_toolButtonNewProject_clicked();
	void on_toolButtonOpenProject_clicked();
	/*! Keeps the downloaded news (or the failure notice) and rebuilds the page. */
	void downloadFinished(QNetworkReply * reply);
	void on_toolButtonImportProject_clicked();
	/*! Shows the update notice when a newer version is offered; rebuilds the page. */
	void onUpdateInfoRetrieved(int result, QString newVersion);

private:
	/*! What the side bar shows: the update notice and the news (or its state). */
	QString sideBar();
	/*! Sends the one news request of this run, when there is a news address. */
	void requestNews();
	/*! The heading and the items of the list selected by m_currentPage. */
	QString fileList() const;

	Ui::KorWelcomeScreen *		m_ui;
	QNetworkAccessManager *		m_networkManager;
	/*! HTML of the update notice; empty when there is none. */
	QString						m_updateInfo;
	/*! HTML of the news (or of the failure notice); empty while none has been received. */
	QString						m_news;
	Panelo::AutoUpdater *		m_autoUpdater;
	/*! The list shown: 0 recently opened projects, 1 examples, 2 project templates. */
	int							m_currentPage = 0;
	/*! True once the news was asked for; the news is asked for at most once per run. */
	bool						m_newsRequested = false;
	/*! True while the news request has not been answered. */
	bool						m_newsPending = false;
	/*! Host of the news address, named in the side bar while downloading and after a failure. */
	QString						m_newsHost;
};

#endif // KorWelcomeScreenH
