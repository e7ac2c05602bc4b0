#ifndef Panelo_HeaderFrameH
#define Panelo_HeaderFrameH

#include <QPixmap>
#include <QString>

#include <Panelo/ReportFrameBase.h>
#include <Panelo/Table.h>

namespace Panelo {

/*! The page header: a one-line table with the header text and a rule below it, and an optional logo
	at the top right corner. */
class HeaderFrame : public ReportFrameBase {
public:
	HeaderFrame(Report * report, QTextDocument * textDocument);

	void update(QPaintDevice * device, double width) override;
	void print(QPainter * painter, const QRectF & rect) override;

	/*! Stores the texts and the logo; the disclaimer is kept but not shown. */
	void setContent(const QString & disclaimerText, const QString & headerText, const QPixmap & logo);

	const Table & table() const { return m_table; }

private:
	Table	m_table;
	QString	m_headerText;
	QString	m_disclaimerText;
	QPixmap	m_logo;
};

} // namespace Panelo

#endif // Panelo_HeaderFrameH
