#ifndef KorMaterialSaveFailureH
#define KorMaterialSaveFailureH

#include <QCoreApplication>
#include <QString>

#include <ZEK/Exception.h>

/*! The text of a message box about a material file that could not be written: the file and the
	reason the write gave first (the file and what the system said, "No space left on device"). */
class KorMaterialSaveFailure {
	Q_DECLARE_TR_FUNCTIONS(KorMaterialSaveFailure)
public:
	/*! "Could not save material file '<file>'." followed by the reason on a line of its own. */
	static QString text(const QString & file, const ZEK::Exception & ex) {
		const QString saved = tr("Could not save material file '%1'.").arg(file);
		const QString why = reason(ex);
		return why.isEmpty() ? saved : saved + "\n" + why;
	}

	/*! The first (innermost) message of the exception, blanks simplified. */
	static QString reason(const ZEK::Exception & ex) {
		if (ex.messageStack().empty())
			return QString::fromStdString(ex.what()).simplified();
		return QString::fromStdString(ex.messageStack().front().m_message).simplified();
	}
};

#endif // KorMaterialSaveFailureH
