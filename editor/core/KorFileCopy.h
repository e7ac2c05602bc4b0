#ifndef KorFileCopyH
#define KorFileCopyH

#include <QByteArray>
#include <QString>

/*! Copies a file as a new one, each write checked, so that a failed copy names the system's
	reason (QFile::copy names none for a full disk) and leaves nothing of itself behind. */
class KorFileCopy {
public:
	/*! Copies source into destination, a file made new, with the permissions of source; false when
		that fails, with the system's reason (a full disk: "No space left on device") in reason. What
		was written of a failed copy is removed. With contents, those are written in place of the
		source's bytes (a copy whose references were rewritten). */
	static bool copyNewFile(const QString & source, const QString & destination, QString & reason,
		const QByteArray * contents = nullptr);
};

#endif // KorFileCopyH
