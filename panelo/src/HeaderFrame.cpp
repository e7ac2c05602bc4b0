/*
 * Lays out and draws the header of a report page: a table with the header text on the left and the
 * logo at the right edge. setContent() only stores the parts, update() builds the table and
 * computes the frame, and print() paints both, so they are needed in this order.
 */
#include <Panelo/HeaderFrame.h>

#include <Panelo/Report.h>

#include <QPaintDevice>
#include <QPainter>

namespace Panelo {

HeaderFrame::HeaderFrame(Report * report, QTextDocument * textDocument) :
	ReportFrameBase(report, textDocument),
	m_table(textDocument, false, QSize())
{
}

void HeaderFrame::setContent(const QString & disclaimerText, const QString & headerText, const QPixmap & logo) {
	m_disclaimerText = disclaimerText;
	m_headerText = headerText;
	m_logo = logo;
}

void HeaderFrame::update(QPaintDevice * device, double width) {
	m_table.clear();
	m_table.setSize(QSize(static_cast<int>(width), m_report->m_pageSize.height()));
	m_table.resize(2, 1, 0);
	m_table.setOuterBorderWidth(0);
	m_table.setInnerBorderWidth(0);
	m_table.setCellPadding(0);
	m_table.setBackgroundColor(Qt::white, true);
	// Keeps the row as high as the logo on the device: 60 pixels at 96 dpi become 120 at 192 dpi.
	if (!m_logo.isNull())
		m_table.setRowConstraint(0, TableConstraint::FixedSize,
								 m_logo.height() * (double(device->logicalDpiX()) / m_logo.logicalDpiX()));
	m_table.setCellText(0, 0, m_headerText, Qt::AlignLeft);
	for (unsigned int c = 0; c < 2; ++c) {
		m_table.cell(c, 0).setBorderWidth(TableCell::BottomEdge, m_report->m_reportSettings->m_innerBorderWidth);
		m_table.cell(c, 0).setBottomMargin(1);
	}
	QRect rect = m_table.tableRect(device, m_report->m_pageSize.width()).toRect();
	rect.moveTo(0, 0);
	// Leaves one line of text free between the header table and what follows.
	rect.setHeight(rect.height() + m_report->m_textProperties.m_normal.height);
	m_wholeFrameRect = rect;
}

void HeaderFrame::print(QPainter * painter, const QRectF & rect) {
	m_table.paint(painter, rect.topLeft());
	if (!m_logo.isNull()) {
		const double f = double(painter->device()->logicalDpiX()) / m_logo.logicalDpiX();
		// The logo ends at the right edge: with the edge at 1000, a logo 100 pixels wide and a
		// factor of 2, it starts at 800.
		const QRect target(static_cast<int>(rect.right() - m_logo.width() * f), static_cast<int>(rect.top()),
						   static_cast<int>(m_logo.width() * f), static_cast<int>(m_logo.height() * f));
		painter->drawPixmap(target, m_logo);
	}
}

} // namespace Panelo
