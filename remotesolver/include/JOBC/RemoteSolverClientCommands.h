#ifndef JOBC_RemoteSolverClientCommandsH
#define JOBC_RemoteSolverClientCommandsH

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "JOBC/JobInfo.h"
#include "JOBC/SubmitJobData.h"

class QTcpSocket;

namespace JOBC {

/*! Builders, senders and readers of the messages of the remote solver protocol.

	Every message is a 16-byte header (int64 total size including the header, int64 type, both
	big-endian) followed by the payload. The senders require a connected socket and return false
	(with lastErrorText() set) when the socket is not connected or refuses the bytes. The readers
	check every count and length against the received message before they use it.
*/
namespace RemoteSolverClientCommands {

/*! Message types sent by the client. */
enum ClientMessage {
	MSG_LOGIN = 1,
	MSG_LOGOUT = 2,
	MSG_SUBMIT_JOB = 3,
	MSG_REQUEST_JOB_LIST = 4,
	MSG_FETCH_RESULTS = 5,
	MSG_KILL_JOB = 6,
	MSG_REMOVE_JOB = 7,
	MSG_REQUEST_SOLVER_LIST = 8
};

/*! Message types sent by the server. */
enum ServerMessage {
	MSG_LOGGED_IN = 100,
	MSG_LOGGED_OUT = 101,
	MSG_JOB_LIST = 102,
	MSG_JOB_SUBMITTED = 103,
	MSG_DOWNLOAD = 104,
	MSG_JOB_KILLED = 105,
	MSG_JOB_REMOVED = 106,
	MSG_SOLVER_LIST = 107,
	MSG_COMMAND_FAILED = 204,
	MSG_COMMAND_FAILED2 = 205
};

/*! Size of the message header in bytes. */
const qint64 HEADER_SIZE = 16;
/*! Largest total size accepted for a result archive message (type 104). */
const qint64 MAX_DOWNLOAD_MESSAGE_SIZE = 0x7FFFFFFF;		// 2 GiB - 1
/*! Largest total size accepted for every other server message. */
const qint64 MAX_MESSAGE_SIZE = 16*1024*1024;
/*! Size of the chunks in which a package file is streamed. */
const qint64 SUBMIT_CHUNK_SIZE = 64000;

/*! Receives the progress of an upload. */
class ProgressNotification {
public:
	virtual ~ProgressNotification() = default;
	virtual void notify(qint64 bytesSent, qint64 totalBytes) = 0;
};

/*! The largest total size accepted for a server message of that type. */
qint64 maxMessageSize(qint64 msgType);

/*! Writes a header-only message of the type into msg. */
void buildHeaderOnlyMessage(QByteArray & msg, qint64 msgType);
/*! Writes a bare 16-byte header with the given total size and type into msg. */
void buildHeader(QByteArray & msg, qint64 totalSize, qint64 msgType);
/*! Writes the login message (user name, line feed, password digest) into msg. */
void buildLoginMessage(QByteArray & msg, const QString & userName, const QString & passwordDigest);
/*! Writes a job command (5, 6 or 7) with the job path into msg. */
void buildJobCommandMessage(QByteArray & msg, const QString & jobPath, qint64 msgType);
/*! Writes a job command (5, 6 or 7) with the job path's bytes, unchanged, into msg. */
void buildJobCommandMessageBytes(QByteArray & msg, const QByteArray & jobPathBytes, qint64 msgType);
/*! Reads total size and type from the first 16 bytes of data; false when there are fewer. */
bool readHeader(const QByteArray & data, qint64 & totalSize, qint64 & msgType);

/*! True when the text holds a line break or another control character: in a message whose
	values are separated by line feeds (login, submit) it would shift the values after it. */
bool holdsControlCharacter(const QString & text);

/*! The MD5 digest of the password's UTF-8 bytes as 32 lower-case hexadecimal digits. */
QString passwordDigest(const QString & password);

/*! Sends a header-only message (log out, job list, solver list). */
bool sendCommand(QTcpSocket * socket, qint64 msgType);
/*! Sends the login message; a user name that holds a control character is refused. */
bool sendLogin(QTcpSocket * socket, const QString & userName, const QString & passwordDigest);
/*! Sends a job command (5, 6 or 7) for the job path. */
bool sendJobCommand(QTcpSocket * socket, qint64 msgType, const QString & jobPath);
/*! Sends a job command (5, 6 or 7) for the job path as the server sent it (JobInfo::pathBytes). */
bool sendJobCommandBytes(QTcpSocket * socket, qint64 msgType, const QByteArray & jobPathBytes);
/*! Sends the submit message and streams the package file in chunks of 64000 bytes. After every
	chunk the notification (if any) is called; an abort flag set then stops the upload and
	disconnects the socket. True when all bytes were handed to the socket. */
bool submitJob(QTcpSocket * socket, const QString & packageFilePath, bool slowQueue,
	const QString & projectFileName, const QString & solverArguments, const QString & solverName,
	bool * abortFlag, ProgressNotification * notification);

/*! Writes the archive bytes of a download message (104) into the file, which is replaced only
	once they are all written; false when the file cannot be written or the message is malformed. */
bool readDownload(const QByteArray & msg, const QString & targetFilePath);
/*! Reads a solver list (107); false for an invalid reply (one whose bytes are not exactly the
	counted entries among them). */
bool readSolverList(const QByteArray & msg, QStringList & solverNames);
/*! Reads a job list (102); false for an invalid reply, as for the solver list (the jobs read
	before the faulty entry stay in the list). */
bool readJobList(const QByteArray & msg, QList<JobInfo> & jobs);
/*! Reads a job list (102) as above, keeping at most maxJobs jobs; the rest is checked only.
	jobCount (if given) receives the number of valid entries. */
bool readJobList(const QByteArray & msg, QList<JobInfo> & jobs, int maxJobs, qint64 * jobCount);

/*! The error text of the last failed send of this process. */
QString lastErrorText();

} // namespace RemoteSolverClientCommands
} // namespace JOBC

#endif // JOBC_RemoteSolverClientCommandsH
