/*
 * Builds, sends and decodes the binary messages a client exchanges with a job server. A message
 * starts with two big-endian 64-bit integers, its total size (header included) and its type, then
 * a body whose layout depends on the type. Builders write the header with size 0, append the body
 * and patch the size in last; the sending functions check the connection before they build and
 * write. The read functions expect a reply received as a whole and report failure only by
 * returning false, while the sending functions also store a text for lastErrorText().
 */
#include "JOBC/RemoteSolverClientCommands.h"

#include <algorithm>
#include <limits>

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTcpSocket>

#include <ZEK/Exception.h>
#include <ZEK/MD5Context.h>
#include <ZEK/SafeFileReplacement.h>

namespace JOBC {
namespace RemoteSolverClientCommands {

namespace {

// One text for the whole program. Success does not clear it, so it describes a failure only right
// after a sending function has returned false.
QString & errorText() {
	static QString text;
	return text;
}

QString tr(const char * text) {
	return QCoreApplication::translate("RemoteSolverClientCommands", text);
}

bool fail(const QString & text) {
	errorText() = text;
	return false;
}

/*! Stream on the message with the protocol's number layout. */
void setupStream(QDataStream & stream) {
	stream.setVersion(QDataStream::Qt_4_0);		// stream version 7
	stream.setByteOrder(QDataStream::BigEndian);
}

/*! Overwrites the total size at the start of the message. */
void setTotalSize(QByteArray & msg, qint64 totalSize) {
	// A stream opened WriteOnly on a byte array starts at position 0 without truncating, so only
	// the first 8 bytes change and the rest of the message stays.
	QDataStream out(&msg, QIODevice::WriteOnly);
	setupStream(out);
	out << totalSize;
}

/*! Starts a message: an empty array with a header of total size 0. */
void startMessage(QByteArray & msg, qint64 msgType) {
	msg.clear();
	QDataStream out(&msg, QIODevice::WriteOnly);
	setupStream(out);
	out << qint64(0) << msgType;
}

void appendInt64(QByteArray & msg, qint64 value) {
	// Goes through an array of its own, since a stream opened on msg would write at its start,
	// over the header.
	QByteArray bytes;
	QDataStream out(&bytes, QIODevice::WriteOnly);
	setupStream(out);
	out << value;
	msg.append(bytes);
}

bool writeAll(QTcpSocket * socket, const QByteArray & data) {
	if (socket->write(data) != data.size())
		return fail(tr("Error writing data to socket."));
	return true;
}

bool isConnected(QTcpSocket * socket) {
	if (socket == nullptr || socket->state() != QAbstractSocket::ConnectedState)
		return fail(tr("Socket not connected."));
	return true;
}

/*! Hands the texts of a list message (count, then length-prefixed entries) one by one to
	take(bytes, length), which returns false for a text it refuses. Every count and length is
	checked against the bytes of the message before it is used; nothing is copied. The entries
	must end exactly where the message ends: bytes after them mean a list of another layout.
	Returns false for an invalid message (the texts before the faulty one have been handed over). */
template <typename Take>
bool forEachText(const QByteArray & msg, Take && take) {
	qint64 totalSize = 0;
	qint64 msgType = 0;
	if (!readHeader(msg, totalSize, msgType))
		return false;
	// lists hold at least the count; the header must describe exactly what was received
	if (totalSize < HEADER_SIZE + 8 || totalSize != msg.size() || totalSize > MAX_MESSAGE_SIZE)
		return false;
	QDataStream in(msg);
	setupStream(in);
	in.skipRawData(HEADER_SIZE);
	qint64 count = 0;
	in >> count;
	// Runs in step with the stream's read position. Example: a single entry "abc" makes 16 + 8 + 8
	// + 3 = 35 bytes; pos starts at 24, (35 - 24)/8 allows one entry, and pos moves to 32 and then
	// to 35, the total size.
	qint64 pos = HEADER_SIZE + 8;
	// every entry needs at least its length field
	if (count < 0 || count > (totalSize - pos)/8)
		return false;
	for (qint64 i = 0; i < count; ++i) {
		if (totalSize - pos < 8)
			return false;
		qint64 length = 0;
		in >> length;
		pos += 8;
		if (in.status() != QDataStream::Ok || length < 0 || length > totalSize - pos)
			return false;
		// The pointer leads into msg, so take must copy what it wants to keep. The casts rely on
		// MAX_MESSAGE_SIZE fitting an int.
		if (!take(msg.constData() + pos, static_cast<int>(length)))
			return false;
		in.skipRawData(static_cast<int>(length));
		pos += length;
	}
	return pos == totalSize;
}

} // namespace


qint64 maxMessageSize(qint64 msgType) {
	return msgType == MSG_DOWNLOAD ? MAX_DOWNLOAD_MESSAGE_SIZE : MAX_MESSAGE_SIZE;
}


void buildHeaderOnlyMessage(QByteArray & msg, qint64 msgType) {
	startMessage(msg, msgType);
	setTotalSize(msg, msg.size());
}


void buildHeader(QByteArray & msg, qint64 totalSize, qint64 msgType) {
	startMessage(msg, msgType);
	setTotalSize(msg, totalSize);
}


// The body has no length field: a line feed ends the name and the digest runs to the end of the
// message. That is why sendLogin() refuses a name with control characters. Name "anna" and a
// 32-character digest give 16 + 4 + 1 + 32 = 53 bytes.
void buildLoginMessage(QByteArray & msg, const QString & userName, const QString & passwordDigest) {
	startMessage(msg, MSG_LOGIN);
	msg.append((userName + "\n" + passwordDigest).toUtf8());
	setTotalSize(msg, msg.size());
}


void buildJobCommandMessage(QByteArray & msg, const QString & jobPath, qint64 msgType) {
	buildJobCommandMessageBytes(msg, jobPath.toUtf8(), msgType);
}


// The path is preceded by its byte count: a 10-byte path gives 16 + 8 + 10 = 34 bytes. It is taken
// as bytes because a path that is not valid UTF-8 would not survive a conversion to QString and
// back.
void buildJobCommandMessageBytes(QByteArray & msg, const QByteArray & jobPathBytes, qint64 msgType) {
	startMessage(msg, msgType);
	appendInt64(msg, jobPathBytes.size());
	msg.append(jobPathBytes);
	setTotalSize(msg, msg.size());
}


// Looks at the first 16 bytes only and does not judge the values, so callers must compare the
// total size with what they hold. Data that is too short leaves both outputs unchanged.
bool readHeader(const QByteArray & data, qint64 & totalSize, qint64 & msgType) {
	if (data.size() < HEADER_SIZE)
		return false;
	QDataStream in(data);
	setupStream(in);
	in >> totalSize >> msgType;
	return in.status() == QDataStream::Ok;
}


bool holdsControlCharacter(const QString & text) {
	// U+2028 and U+2029 are not in the control category and need their own tests; tab, line feed
	// and NUL are in it.
	for (const QChar c : text)
		if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
			return true;
	return false;
}


QString passwordDigest(const QString & password) {
	const QByteArray utf8 = password.toUtf8();
	return QString::fromStdString(ZEK::md5_hex(std::string(utf8.constData(), static_cast<size_t>(utf8.size()))));
}


bool sendCommand(QTcpSocket * socket, qint64 msgType) {
	if (!isConnected(socket))
		return false;
	QByteArray msg;
	buildHeaderOnlyMessage(msg, msgType);
	return writeAll(socket, msg);
}


bool sendLogin(QTcpSocket * socket, const QString & userName, const QString & passwordDigest) {
	if (!isConnected(socket))
		return false;
	if (holdsControlCharacter(userName))
		return fail(tr("The user name holds a line break or another control character."));
	QByteArray msg;
	buildLoginMessage(msg, userName, passwordDigest);
	return writeAll(socket, msg);
}


bool sendJobCommand(QTcpSocket * socket, qint64 msgType, const QString & jobPath) {
	return sendJobCommandBytes(socket, msgType, jobPath.toUtf8());
}


bool sendJobCommandBytes(QTcpSocket * socket, qint64 msgType, const QByteArray & jobPathBytes) {
	if (!isConnected(socket))
		return false;
	QByteArray msg;
	buildJobCommandMessageBytes(msg, jobPathBytes, msgType);
	return writeAll(socket, msg);
}


bool submitJob(QTcpSocket * socket, const QString & packageFilePath, bool slowQueue,
	const QString & projectFileName, const QString & solverArguments, const QString & solverName,
	bool * abortFlag, ProgressNotification * notification)
{
	if (!isConnected(socket))
		return false;
	const QFileInfo packageInfo(packageFilePath);
	if (!packageInfo.exists() || !packageInfo.isFile())
		return fail(tr("File '%1' not found or cannot be accessed.").arg(packageFilePath));

	SubmitJobData data;
	data.packageFileName = packageInfo.fileName();
	data.solverName = solverName;
	data.projectFileName = projectFileName;
	data.solverArguments = solverArguments;
	data.slowQueue = slowQueue ? 1 : 0;
	// nothing is sent that would shift the values of the head
	const QString problem = data.problem();
	if (!problem.isEmpty())
		return fail(problem);
	QByteArray head;
	data.buildMessageHead(head);
	const qint64 fileSize = packageInfo.size();
	// The archive follows the head without a length of its own; only the total size marks its end.
	// A 64-byte head and a 1000-byte file give 1064.
	setTotalSize(head, head.size() + fileSize);

	// Opened before the head goes out, so that a file that cannot be read does not leave a message
	// begun on the socket.
	QFile package(packageFilePath);
	if (!package.open(QIODevice::ReadOnly))
		return fail(tr("Cannot open/access file '%1'.").arg(packageFilePath));
	if (!writeAll(socket, head))
		return false;

	// Drops a request made earlier: an abort counts only if the flag is set during the transfer,
	// for instance by code that notify() runs.
	if (abortFlag != nullptr)
		*abortFlag = false;
	if (notification != nullptr)
		notification->notify(0, fileSize);
	qint64 remaining = fileSize;
	while (remaining > 0) {
		const qint64 chunkSize = qMin(remaining, SUBMIT_CHUNK_SIZE);
		const QByteArray chunk = package.read(chunkSize);
		if (chunk.size() != chunkSize)
			return fail(tr("Error reading file while sending content."));
		if (!writeAll(socket, chunk))
			return false;
		remaining -= chunkSize;
		if (notification != nullptr)
			notification->notify(fileSize - remaining, fileSize);
		if (abortFlag != nullptr && *abortFlag) {
			// The connection cannot carry another message after one broken off midway, as the new
			// bytes would count towards the size announced in the head.
			socket->disconnectFromHost();
			return fail(tr("User aborted sending."));
		}
	}
	return true;
}


bool readDownload(const QByteArray & msg, const QString & targetFilePath) {
	qint64 totalSize = 0;
	qint64 msgType = 0;
	// readHeader() has ensured at least 16 bytes, so the length written below is never negative; a
	// message of just the header gives an empty file.
	if (!readHeader(msg, totalSize, msgType) || totalSize != msg.size())
		return false;
	// an existing file is replaced only by the complete archive (a link followed, a
	// write-protected, hard-linked or special file refused)
	const char * const FUNC_ID = "[RemoteSolverClientCommands::readDownload]";
	try {
		ZEK::SafeFileReplacement target(ZEK::Path(targetFilePath.toStdString()));
		target.open(FUNC_ID).write(msg.constData() + HEADER_SIZE, totalSize - HEADER_SIZE);
		target.commit(FUNC_ID);
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
		return false;
	}
	return true;
}


bool readSolverList(const QByteArray & msg, QStringList & solverNames) {
	solverNames.clear();
	// After a faulty entry the names before it remain in the list, so the result must be checked
	// before they are used.
	return forEachText(msg, [&](const char * text, int length) {
		solverNames.append(QString::fromUtf8(text, length));
		return true;
	});
}


bool readJobList(const QByteArray & msg, QList<JobInfo> & jobs) {
	return readJobList(msg, jobs, std::numeric_limits<int>::max(), nullptr);
}


// Entries beyond maxJobs are still checked and counted: five valid entries with maxJobs 2 give two
// jobs and a jobCount of 5. For an invalid message jobCount holds the entries accepted before the
// fault.
bool readJobList(const QByteArray & msg, QList<JobInfo> & jobs, int maxJobs, qint64 * jobCount) {
	jobs.clear();
	qint64 count = 0;
	const bool valid = forEachText(msg, [&](const char * text, int length) {
		// four or six fields (a line feed never occurs inside a UTF-8 sequence)
		const auto lineFeeds = std::count(text, text + length, '\n');
		if (lineFeeds != 3 && lineFeeds != 5)
			return false;
		++count;
		if (jobs.size() >= maxJobs)
			return true;		// checked, not kept
		const QStringList fields = QString::fromUtf8(text, length).split('\n', Qt::KeepEmptyParts);
		// the path goes back to the server as it came, whatever its bytes
		const QList<QByteArray> rawFields = QByteArray::fromRawData(text, length).split('\n');
		JobInfo job;
		// Three line feeds make four fields with the path at index 1; five make six fields, where
		// a leading user ID moves it to index 2. In "anna\nS1\n/j/a\nRunning\n40%\nyes" the path
		// is "/j/a".
		const QByteArray & rawPath = rawFields[fields.size() == 4 ? 1 : 2];
		job.pathBytes = QByteArray(rawPath.constData(), rawPath.size());		// a copy of its own
		// The short form names no user and carries no access flag, so userId is not set and the
		// job counts as accessible. In the long form only an exact "yes" does.
		if (fields.size() == 4) {
			job.accessible = true;
			job.solverId = fields[0];
			job.path = fields[1];
			job.status = fields[2];
			job.progressMessages = fields[3];
		}
		else {
			job.userId = fields[0];
			job.solverId = fields[1];
			job.path = fields[2];
			job.status = fields[3];
			job.progressMessages = fields[4];
			job.accessible = fields[5] == "yes";
		}
		jobs.append(job);
		return true;
	});
	if (jobCount != nullptr)
		*jobCount = count;
	return valid;
}


QString lastErrorText() {
	return errorText();
}

} // namespace RemoteSolverClientCommands


QString SubmitJobData::text() const {
	return packageFileName + "\n" + solverName + "\n" + projectFileName + "\n" + solverArguments + "\n"
		+ QString::number(slowQueue);
}


QString SubmitJobData::problem() const {
	// The names are only marked here and translated in the loop, so the context in the marks must
	// equal the one tr() uses.
	const struct { const QString & value; const char * what; } fields[] = {
		{ projectFileName, QT_TRANSLATE_NOOP("RemoteSolverClientCommands", "project file name") },
		{ packageFileName, QT_TRANSLATE_NOOP("RemoteSolverClientCommands", "package file name") },
		{ solverName, QT_TRANSLATE_NOOP("RemoteSolverClientCommands", "solver name") },
		{ solverArguments, QT_TRANSLATE_NOOP("RemoteSolverClientCommands", "solver arguments") }
	};
	// The first field that fails decides the text. Both values go into one arg() call, so that a
	// "%1" inside a field is not taken for a placeholder.
	for (const auto & f : fields)
		if (RemoteSolverClientCommands::holdsControlCharacter(f.value))
			return RemoteSolverClientCommands::tr("The %1 '%2' holds a line break or another control character.")
				.arg(RemoteSolverClientCommands::tr(f.what), QString(f.value).replace(QRegularExpression("\\p{Cc}"), "?"));
	return QString();
}


// Lays out header, byte count of text() and the text itself. The size set here covers the head
// alone; submitJob() replaces it with one that includes the archive.
void SubmitJobData::buildMessageHead(QByteArray & msg) const {
	msg.clear();
	{
		QDataStream out(&msg, QIODevice::WriteOnly);
		out.setVersion(QDataStream::Qt_4_0);
		out << qint64(0) << qint64(RemoteSolverClientCommands::MSG_SUBMIT_JOB);
		const QByteArray utf8 = text().toUtf8();
		out << qint64(utf8.size());
		out.writeRawData(utf8.constData(), utf8.size());
	}
	// The second stream starts again at position 0 and overwrites the size of 0 written above, now
	// that the length is known.
	QDataStream out(&msg, QIODevice::WriteOnly);
	out.setVersion(QDataStream::Qt_4_0);
	out << qint64(msg.size());
}

} // namespace JOBC
