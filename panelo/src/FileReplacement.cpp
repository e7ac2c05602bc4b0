/*
 * Replaces a file's content through ZEK::SafeFileReplacement and turns a ZEK::Exception into a
 * translated message for the user; an empty string means success.
 */
#include "Panelo/FileReplacement.h"

#include <QCoreApplication>

#include <ZEK/Exception.h>
#include <ZEK/SafeFileReplacement.h>

namespace Panelo {

QString replaceFile(const QString & fileName, const QByteArray & bytes) {
	const char * const FUNC_ID = "[Panelo::replaceFile]";
	try {
		// The explicit size keeps zero bytes inside the data, at which a plain C string would end.
		ZEK::SafeFileReplacement::replace(ZEK::Path(fileName.toStdString()),
			std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())), FUNC_ID);
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
		return QCoreApplication::translate("Panelo::FileReplacement",
			"Cannot create/write file '%1' (disk full, path does not exist or missing permissions).").arg(fileName);
	}
	return QString();
}


} // namespace Panelo
