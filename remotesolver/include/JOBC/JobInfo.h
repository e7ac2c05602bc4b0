#ifndef JOBC_JobInfoH
#define JOBC_JobInfoH

#include <QByteArray>
#include <QString>

namespace JOBC {

/*! One job of the server's job list. */
struct JobInfo {
	/*! True when the user may act on the job (kill, remove, fetch results). */
	bool		accessible = false;
	/*! Owner of the job; empty in the short (four-field) form of an entry. */
	QString		userId;
	QString		solverId;
	/*! The job's path as the server names it, as text (bytes that are no UTF-8 shown as
		replacement characters). */
	QString		path;
	/*! The job's path as the server sent it, byte for byte: the job commands send these bytes back. */
	QByteArray	pathBytes;
	QString		status;
	/*! Progress messages, pieces separated by "\|". */
	QString		progressMessages;
};

} // namespace JOBC

#endif // JOBC_JobInfoH
