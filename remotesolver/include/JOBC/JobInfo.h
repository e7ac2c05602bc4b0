#ifndef JOBC_JobInfoH
#define JOBC_JobInfoH

#include <QString>

namespace JOBC {

/*! One job of the server's job list. */
struct JobInfo {
	/*! True when the user may act on the job (kill, remove, fetch results). */
	bool		accessible = false;
	/*! Owner of the job; empty in the short (four-field) form of an entry. */
	QString		userId;
	QString		solverId;
	/*! The job's path as the server names it; the job commands send it back unchanged. */
	QString		path;
	QString		status;
	/*! Progress messages, pieces separated by "\|". */
	QString		progressMessages;
};

} // namespace JOBC

#endif // JOBC_JobInfoH
