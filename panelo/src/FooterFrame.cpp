/*
 * Lays out and draws the footer of a report page as a table of one row: date on the left, footer
 * text in the middle, page number on the right. update() builds the table and places the frame at
 * the bottom of the page, so it has to run before print(), which adds the page number and paints.
 */
#include <Panelo/FooterFrame.h>

#include <Panelo/Report.h>

#include <QCoreApplication>
#include <QDate>
#include <QLocale>

namespace Panelo {

FooterFrame::FooterFrame(Report * report, QTextDocument * textDocument) :
	ReportFrameBase(report, textDocument),
	m_table(textDocument, false, QSize())
{
}

void FooterFrame::update(QPaintDevice * device, double width) {
	m_table.clear();
	m_table.setSize(QSize(static_cast<int>(width), m_report->m_pageSize.height()));
	m_table.resize(3, 1, 0);
	m_table.setOuterBorderWidth(0);
	m_table.setInnerBorderWidth(0);
	m_table.setCellPadding(0);
	m_table.setBackgroundColor(Qt::white, true);
	m_table.setCellText(0, 0, QString("<small>%1</small>").arg(QLocale().toString(QDate::currentDate(),
						QLocale::ShortFormat)), Qt::AlignLeft);
	m_table.setCellText(1, 0, QString("<small>%1</small>").arg(m_footerText), Qt::AlignHCenter);
	for (unsigned int c = 0; c < 3; ++c) {
		m_table.cell(c, 0).setBorderWidth(TableCell::TopEdge, m_report->m_reportSettings->m_innerBorderWidth);
		m_table.cell(c, 0).setTopMargin(1);
	}
	QRect rect = m_table.tableRect(device, m_report->m_pageSize.width()).toRect();
	const int normal = m_report->m_textProperties.m_normal.height;
	// the table is drawn one line of text lower, so that it ends at the bottom of the page
	rect.moveTo(0, m_report->m_pageSize.height() - (rect.height() + normal));
	m_wholeFrameRect = rect;
}

void FooterFrame::print(QPainter * painter, const QRectF & rect) {
	// Filled in only now because the text differs from page to page and needs the total count.
	if (m_report->m_showPageNumbers)
		m_table.setCellText(2, 0, QCoreApplication::translate("FooterFrame", "<small>Page %1 of %2</small>")
							.arg(m_pageNumber).arg(m_report->m_pageCount), Qt::AlignRight);
	m_table.paint(painter, rect.topLeft() + QPointF(0, m_report->m_textProperties.m_normal.height));
}

} // namespace Panelo
