/*
 * Measures and paints a piece of html through a QTextDocument that may be shared. setText only
 * stores the html; frameRect and draw each load it into the document again, so neither relies on
 * what the document held before or on the other having run.
 */
#include <Panelo/TextFrame.h>

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>

namespace Panelo {

// Without a document passed in, the frame creates one and deletes it in the destructor; a passed
// one stays the caller's and has to outlive the frame.
TextFrame::TextFrame(QTextDocument * textDocument, QObject * parent) :
	QObject(parent),
	m_textDocument(textDocument),
	m_ownsDocument(textDocument == nullptr)
{
	if (m_ownsDocument)
		m_textDocument = new QTextDocument;
}

TextFrame::~TextFrame() {
	if (m_ownsDocument)
		delete m_textDocument;
}

void TextFrame::setText(const QString & html) {
	m_text = html;
	emit changed();
}

void TextFrame::setDefaultFont(const QFont & font) {
	m_textDocument->setDefaultFont(font);
}

QFont TextFrame::documentFont() const {
	return m_textDocument->firstBlock().charFormat().font();
}

// A width of zero or less means the full device width. A missing device or an empty text gives an
// empty rect.
QRectF TextFrame::frameRect(QPaintDevice * device, double width) const {
	QRectF rect;
	if (device == nullptr)
		return rect;
	if (width <= 0)
		width = device->width();
	// Font metrics depend on the paint device, so it is set before the text is laid out and
	// measured.
	m_textDocument->documentLayout()->setPaintDevice(device);
	if (m_text.isEmpty())
		return rect;
	m_textDocument->setTextWidth(width);
	m_textDocument->setDocumentMargin(0);
	m_textDocument->setHtml(m_text);
	const double idealWidth = m_textDocument->idealWidth();
	const QSizeF size = m_textDocument->documentLayout()->documentSize();
	return QRectF(0, 0, idealWidth, size.height());
}

void TextFrame::draw(QPainter * painter, const QPointF & position, double width) const {
	if (painter == nullptr || painter->device() == nullptr)
		return;
	m_textDocument->documentLayout()->setPaintDevice(painter->device());
	m_textDocument->setTextWidth(width);
	m_textDocument->setDocumentMargin(0);
	m_textDocument->setHtml(m_text);
	m_textDocument->idealWidth();
	painter->save();
	painter->setBackgroundMode(Qt::OpaqueMode);
	painter->setBackground(QBrush(m_backgroundColor));
	painter->setPen(m_textColor);
	painter->translate(position);
	m_textDocument->drawContents(painter, QRectF());
	painter->restore();
}

} // namespace Panelo
