/*
 * Puts a text frame into a report as a frame item: measuring and drawing are passed on with the
 * item's width, and export turns the frame's text into a document element. With a null text frame
 * nothing is drawn and m_currentRect keeps its value.
 */
#include <Panelo/ReportFrameItemTextFrame.h>

#include <Panelo/TextFrame.h>

namespace Panelo {

ReportFrameItemTextFrame::ReportFrameItemTextFrame(TextFrame * textFrame, QPaintDevice * paintDevice, double width,
												   double spaceAfter, double spaceBefore, bool splitAfter) :
	ReportFrameItemBase(paintDevice, width, spaceAfter, spaceBefore, splitAfter),
	m_textFrame(textFrame)
{
}

void ReportFrameItemTextFrame::appendDocumentElements(std::vector<ReportDocumentElement> & elements) {
	ReportDocumentElement element;
	element.kind = ReportDocumentElement::Text;
	element.itemType = "ReportFrameItemTextFrame";
	if (m_textFrame != nullptr) {
		element.plainText = m_textFrame->text();
		element.htmlText = m_textFrame->text();
	}
	// Appended even without a text frame, so a call adds exactly one element in either case.
	elements.push_back(element);
}

void ReportFrameItemTextFrame::draw(QPainter * painter, const QPointF & position) {
	if (m_textFrame != nullptr)
		m_textFrame->draw(painter, position, m_width);
}

void ReportFrameItemTextFrame::setCurrentRect() {
	if (m_textFrame != nullptr)
		m_currentRect = m_textFrame->frameRect(m_paintDevice, m_width);
}

} // namespace Panelo
