#ifndef KorRemoteSolverSubmitWidgetH
#define KorRemoteSolverSubmitWidgetH

#include <JOBC/RemoteSolverClientBase.h>

namespace Ui {
	class KorRemoteSolverSubmitWidget;
}

/*! The remote solver page of the start widget: the client itself, with the login form, the
	choice of a solver the server offers, the job queue, the Submit button and the job table.

	Submitting saves the project, packs it into a package file beside the project and streams it
	to the server; the package is deleted once the server has accepted it. Downloaded results are
	handed to KorRemoteSolverResultDownloadDialog.
*/
class KorRemoteSolverSubmitWidget : public JOBC::RemoteSolverClientBase {
	Q_OBJECT
public:
	/*! The editor's version for the compatibility test of the server's solvers. */
	static const char * const EDITOR_VERSION;
	/*! The program word of compatible solver names ("<word>_<major>.<minor>"). */
	static const char * const SOLVER_PROGRAM_WORD;

	explicit KorRemoteSolverSubmitWidget(QWidget * parent = nullptr);
	~KorRemoteSolverSubmitWidget() override;

	/*! The package last sent and not yet acknowledged; empty otherwise. */
	const QString & packageFile() const { return m_packageFile; }

public slots:
	void onMsgReceived(int msgType);
	void onConnectionStateChanged(bool connected);
	void onDownloadComplete(QString fname);

private slots:
	void on_pushButtonSubmit_clicked();

private:
	/*! Rebuilds the solver choice from a solver list reply. */
	void readSolverList();
	/*! Forgets the solvers of the last solver list: the login they belong to has ended, or a
		new one has begun. */
	void clearSolverChoice();
	/*! Deletes the package the server has accepted. */
	void removeSubmittedPackage();
	/*! True when no request is outstanding and the connection stands; otherwise the reason is
		in the status messages. */
	bool readyToSend();

	Ui::KorRemoteSolverSubmitWidget *	m_ui;
	QString								m_packageFile;
	/*! True from a valid solver list of the current login until the login ends. */
	bool								m_solverListRead = false;
};

#endif // KorRemoteSolverSubmitWidgetH
