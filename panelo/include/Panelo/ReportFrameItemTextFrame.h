#ifndef Panelo_ReportFrameItemTextFrameH
#define Panelo_ReportFrameItemTextFrameH

#include <Panelo/ReportFrameItemBase.h>

namespace Panelo {

class TextFrame;

/*! A report item showing a rich-text block that belongs to its frame. */
class ReportFrameItemTextFrame : public ReportFrameItemBase {
public:
	ReportFrameItemTextFrame(TextFrame * textFrame, QPaintDevice * paintDevice, double width, double spaceAfter,
							 double spaceBefore, bool splitAfter);

	/*! One text element with the frame's HTML as plain and as HTML text. */
	void appendDocumentElements(std::vector<ReportDocumentElement> & elements) override;
	void draw(QPainter * painter, const QPointF & position) override;
	void setCurrentRect() override;

private:
	TextFrame *	m_textFrame;
};

} // namespace Panelo

#endif // Panelo_ReportFrameItemTextFrameH
