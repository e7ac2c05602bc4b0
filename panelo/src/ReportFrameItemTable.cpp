/*
 * Puts a table into a report as a frame item by passing measuring, painting and document export on
 * to the wrapped table. With a null table nothing is drawn and m_currentRect keeps its value, but
 * export still appends an element.
 */
#include <Panelo/ReportFrameItemTable.h>

#include <Panelo/Table.h>

namespace Panelo {

ReportFrameItemTable::ReportFrameItemTable(Table * table, QPaintDevice * paintDevice, double width, double spaceAfter,
										   double spaceBefore, bool splitAfter) :
	ReportFrameItemBase(paintDevice, width, spaceAfter, spaceBefore, splitAfter),
	m_table(table)
{
}

void ReportFrameItemTable::appendDocumentElements(std::vector<ReportDocumentElement> & elements) {
	ReportDocumentElement element;
	element.kind = ReportDocumentElement::TableKind;
	element.itemType = "ReportFrameItemTable";
	if (m_table != nullptr) {
		// The table is measured for m_width first, as in setCurrentRect(); the returned rectangle
		// is not needed here.
		m_table->tableRect(m_paintDevice, m_width);
		element.table = m_table->documentTable();
	}
	elements.push_back(element);
}

void ReportFrameItemTable::draw(QPainter * painter, const QPointF & position) {
	if (m_table != nullptr)
		m_table->paint(painter, position);
}

void ReportFrameItemTable::setCurrentRect() {
	if (m_table != nullptr)
		m_currentRect = m_table->tableRect(m_paintDevice, m_width);
}

} // namespace Panelo
