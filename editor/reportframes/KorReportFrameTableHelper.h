#ifndef KorReportFrameTableHelperH
#define KorReportFrameTableHelperH

#include <Panelo/Table.h>

class KorReportBase;
class QTextDocument;

/*! A frame helper that owns one table on the report's text document. Frames and description
	helpers that need a table of their own hold one; the report and the document are borrowed.
*/
class KorReportFrameTableHelper {
public:
	KorReportFrameTableHelper(KorReportBase * report, QTextDocument * textDocument);
	virtual ~KorReportFrameTableHelper();

	KorReportFrameTableHelper(const KorReportFrameTableHelper &) = delete;
	KorReportFrameTableHelper & operator=(const KorReportFrameTableHelper &) = delete;

	KorReportBase * report() const { return m_report; }
	QTextDocument * textDocument() const { return m_textDocument; }
	Panelo::Table & table() { return m_table; }

protected:
	KorReportBase *		m_report;
	QTextDocument *		m_textDocument;
	Panelo::Table		m_table;
};

#endif // KorReportFrameTableHelperH
