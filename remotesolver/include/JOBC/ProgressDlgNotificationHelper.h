#ifndef JOBC_ProgressDlgNotificationHelperH
#define JOBC_ProgressDlgNotificationHelperH

#include "JOBC/RemoteSolverClientCommands.h"

class QProgressDialog;

namespace JOBC {

/*! Moves a progress dialog along with an upload and lets the event loop run after every chunk,
	so that the socket sends, the dialog repaints and a click on Cancel arrives. */
class ProgressDlgNotificationHelper : public RemoteSolverClientCommands::ProgressNotification {
public:
	explicit ProgressDlgNotificationHelper(QProgressDialog * dlg) : m_dlg(dlg) {}
	void notify(qint64 bytesSent, qint64 totalBytes) override;

private:
	QProgressDialog *	m_dlg;
};

} // namespace JOBC

#endif // JOBC_ProgressDlgNotificationHelperH
