#ifndef JOBC_StatusWidgetH
#define JOBC_StatusWidgetH

#include <QStringList>
#include <QWidget>

class QTimer;

namespace Ui {
	class StatusWidget;
}

namespace JOBC {

class RemoteSolverClientBase;

/*! The user's jobs on the remote solver server: a table refreshed on request or by a timer,
	and the commands Kill, Remove and Get Results for the selected job.

	Where a downloaded archive is stored decides downloadFileName(); when the archive has been
	written, downloadComplete() is emitted.
*/
class StatusWidget : public QWidget {
	Q_OBJECT
public:
	/*! Longest progress text shown; longer ones are reduced to their end (for display only). */
	static const int MAX_PROGRESS_LENGTH = 80;
	/*! Most jobs the table shows; a longer list shows its first ones (every table cell costs
		memory, and a list may hold a million entries). */
	static const int MAX_JOBS_SHOWN = 10000;
	/*! Longest suggested archive file name, in UTF-8 bytes: file systems take 255, and the
		caller may add a number to make the name unique. */
	static const int MAX_SUGGESTED_NAME_BYTES = 200;

	explicit StatusWidget(QWidget * parent = nullptr);
	~StatusWidget() override;

	/*! Remembers the client (not owned) and follows its messages and state. */
	void setClientBase(RemoteSolverClientBase * clientBase);
	/*! Reads the auto-refresh interval from the settings of that organisation and application. */
	void readSettings(const QString & organization, const QString & application);
	/*! Shows the progress messages of the current job. */
	void showProgressMessages();

	/*! The file the archive of the job in that row is written to; empty to give up.
		This version asks with a save dialog. */
	virtual QString downloadFileName(int row, const QString & suggestedFileName, const QString & jobPath);

	/*! The auto-refresh timer (repeating). */
	QTimer *					m_autoRefreshTimer;

signals:
	void downloadComplete(QString filePath);

public slots:
	void on_pushButtonStatus_clicked();
	void onAutoRefreshTimeout();
	void onNewMessageReceived(int msgType, qint64 totalSize);
	void onProgress(int bytesSoFar, bool enabled);
	void onMsgReceived(int msgType);
	void onConnectionStateChanged(bool connected);

private slots:
	void on_tableWidgetStatus_itemSelectionChanged();
	void on_pushButtonDownload_clicked();
	void on_pushButtonKill_clicked();
	void on_pushButtonRemove_clicked();
	void on_spinBoxAutoRefresh_valueChanged(int arg1);

protected:
	QString						m_organization;
	QString						m_application;

private:
	/*! Rebuilds the table from a job list reply. */
	void readJobList();
	/*! Enables the action buttons for the selected job. */
	void updateActionButtons();
	/*! False (after telling the user) when the client is not connected. */
	bool checkConnected();
	/*! Sends a job command for the selected row and waits for the reply. */
	void sendJobCommand(int msgType);
	/*! The row of the first selected cell, or -1. */
	int selectedRow() const;
	/*! The path of the job in the row as the server sent it. */
	QByteArray jobPathBytes(int row) const;
	/*! Remembers the job in the row (user and path) as the one selected last. */
	void rememberJob(int row);

	Ui::StatusWidget *			m_ui;
	RemoteSolverClientBase *	m_clientBase = nullptr;
	QString						m_downloadFileName;
	/*! Set from the Get Results click until its archive has arrived or the download ended. */
	bool						m_downloadOutstanding = false;
	/*! The job selected last, by its path as the server sent it (empty: none) and its user: a
		refresh selects that job again wherever the new list places it, and no other job when it
		is gone (another user's job of the same path included). */
	QByteArray					m_lastSelectedJob;
	QString						m_lastSelectedUser;
	QStringList					m_currentProgressMsgs;
};

} // namespace JOBC

#endif // JOBC_StatusWidgetH
