#ifndef KorImportMessageH
#define KorImportMessageH

#include <QString>
#include <QVector>

/*! One message of a project import. The steps of an import append to one list of them. */
struct KorImportMessage {
	/*! 0 information, 1 warning, 2 error. */
	int		m_kind = 0;
	QString	m_text;

	static void addInfo(QVector<KorImportMessage> & messages, const QString & text);
	static void addWarning(QVector<KorImportMessage> & messages, const QString & text);
	static void addError(QVector<KorImportMessage> & messages, const QString & text);
};

#endif // KorImportMessageH
