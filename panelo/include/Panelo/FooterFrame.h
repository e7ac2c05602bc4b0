#ifndef Panelo_FooterFrameH
#define Panelo_FooterFrameH

#include <QString>

#include <Panelo/ReportFrameBase.h>
#include <Panelo/Table.h>

namespace Panelo {

/*! The page footer: a one-line table with the date, the footer text and the page number below a rule. */
class FooterFrame : public ReportFrameBase {
public:
	FooterFrame(Report * report, QTextDocument * textDocument);

	void update(QPaintDevice * device, double width) override;
	void print(QPainter * painter, const QRectF & rect) override;

	void setFooterText(const QString & text) { m_footerText = text; }
	/*! Number of the page drawn next. */
	void setPageNumber(int page) { m_pageNumber = page; }

	const Table & table() const { return m_table; }

private:
	int		m_pageNumber = 0;
	Table	m_table;
	QString	m_footerText;
};

} // namespace Panelo

#endif // Panelo_FooterFrameH
