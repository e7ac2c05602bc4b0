#ifndef detectImportFormatH
#define detectImportFormatH

#include <QString>

#include "KorImportFormatInfo.h"

/*! Reads the file's XML root element and its version and classifies the file by the root's name.
	False with the error text when the file cannot be read or its root is not known. */
bool detectImportFormat(const QString & filePath, KorImportFormatInfo & info, QString & errorText);

#endif // detectImportFormatH
