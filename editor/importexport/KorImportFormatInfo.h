#ifndef KorImportFormatInfoH
#define KorImportFormatInfoH

#include <QString>

#include "KorImportVersion.h"

/*! What the format detection found out about a file to be imported. */
struct KorImportFormatInfo {
	/*! 0 no known format, 1 TREVO project, 2 Calidor project. */
	int					m_kind = 0;
	/*! Name of the file's first start element. */
	QString				m_rootElement;
	/*! The root's version attribute as written in the file (may be empty). */
	QString				m_version;
	/*! m_version parsed. */
	KorImportVersion	m_parsedVersion;
	/*! "TREVO" or "Calidor". */
	QString				m_formatName;
	/*! The support message of the importer that matches the kind. */
	QString				m_message;
};

#endif // KorImportFormatInfoH
