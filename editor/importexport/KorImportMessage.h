#ifndef KorImportMessageH
#define KorImportMessageH

#include <QString>

/*! One message of a project import. */
struct KorImportMessage {
	/*! 0 information, 1 warning, 2 error. */
	int		m_kind = 0;
	QString	m_text;
};

#endif // KorImportMessageH
