/*
 * Arranges report frames on pages and paints them, or hands their contents over as document
 * elements. Each output route sets the paint device, font and page size first, because paginate()
 * measures with them; paginate() then fills m_placements, from which drawPage() and
 * collectDocumentElements() read. Header and footer are kept apart from the list of content frames
 * and take their height from every page. The report owns its content frames and the text document,
 * while placements merely point to frames or to pieces of them.
 */
#include <Panelo/Report.h>

#include <QAbstractTextDocumentLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <QTextOption>

namespace Panelo {

QTextDocument * Report::createDocument() {
	QTextDocument * document = new QTextDocument;
	// This is a copy, so the changed option has to be set back on the document below.
	QTextOption option = document->defaultTextOption();
	// a word longer than its line (a file path) breaks instead of being cut off at the edge
	option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
	document->setDefaultTextOption(option);
	return document;
}

// The settings are read right here, so the pointer must not be null; the destructor does not
// delete them. Members are initialised in the order of their declaration, so m_textDocument must
// be declared before the members that receive it.
Report::Report(ReportSettingsBase * settings, int fontPointSize) :
	m_textDocument(createDocument()),
	m_reportSettings(settings),
	m_textProperties(settings->m_defaultFontFamily, fontPointSize, m_textDocument, nullptr, 0),
	m_headerFrame(this, m_textDocument),
	m_footerFrame(this, m_textDocument)
{
}

Report::~Report() {
	clearFrames();
	// the header and footer tables only borrow the document and leave it alone when destroyed
	delete m_textDocument;
}

// Takes ownership: clearFrames() deletes the frame. The order of the calls is the order on the
// pages.
void Report::addFrame(ReportFrameBase * newFrame, int frameType) {
	Q_ASSERT(newFrame != nullptr);
	newFrame->setHidden(!m_reportSettings->isFrameActivated(frameType));
	m_frames.emplace_back(frameType, newFrame);
}

// Asked by applyFrameActivation() when several frames share a type. This implementation shows them
// all, whatever the activated flag says.
bool Report::isFrameVisible(ReportFrameBase * /*frame*/, int /*frameType*/, bool /*activated*/) {
	return true;
}

// The placements point into the deleted frames, so both lists have to be emptied together.
void Report::clearFrames() {
	for (auto & entry : m_frames)
		delete entry.second;
	m_frames.clear();
	m_placements.clear();
}

void Report::applyFrameActivation() {
	m_headerFrame.setHidden(!m_reportSettings->isFrameActivated(0));
	m_footerFrame.setHidden(!m_reportSettings->isFrameActivated(1));
	m_showPageNumbers = m_reportSettings->m_showPageNumbers;
	const int n = m_reportSettings->numberOfFrameTypes();
	// Without frame types there is nothing to switch off, so all content frames are shown.
	if (n < 1) {
		for (auto & entry : m_frames)
			entry.second->setHidden(false);
		return;
	}
	// Types 0 and 1 are the header and the footer, so content types start at 2: n = 3 covers 2, 3
	// and 4.
	for (int type = 2; type <= n + 1; ++type) {
		const bool activated = m_reportSettings->isFrameActivated(type);
		std::vector<ReportFrameBase *> ofType;
		for (auto & entry : m_frames)
			if (entry.first == type)
				ofType.push_back(entry.second);
		if (ofType.size() == 1) {
			ofType.front()->setHidden(!activated);
		}
		else {
			for (ReportFrameBase * frame : ofType)
				frame->setHidden(!isFrameVisible(frame, type, activated));
		}
	}
}

// Takes a strip from the top of the free area. QRect::setTop() keeps the bottom edge, so the free
// height shrinks: with rest at top 100 and height 700, a frame of height 250.6 becomes 250 high
// and leaves top 350 and height 450.
void Report::placeFrame(ReportFramePlacement & placement, double height, int page, QRect & rest) {
	placement.rect = QRect(0, rest.top(), m_pageSize.width(), static_cast<int>(height));
	placement.page = page;
	rest.setTop(rest.top() + static_cast<int>(height));
}

// Walks through the frames in order with two areas: body is the room between header and footer on
// a fresh page, rest is what is still free on the current one. It rebuilds m_placements from
// scratch, so it can be repeated for another device or size.
void Report::paginate(QPaintDevice * device) {
	m_textProperties.update(m_textDocument, device);
	const int pageWidth = m_pageSize.width();
	const int pageHeight = m_pageSize.height();
	if (m_headerFrame.isHidden()) {
		m_headerRect = QRect(0, 0, 0, 0);
	}
	else {
		m_headerFrame.update(device, pageWidth);
		m_headerRect = m_headerFrame.wholeFrameRect().toRect();
	}
	if (m_footerFrame.isHidden()) {
		m_footerRect = QRect(0, pageHeight, 0, 0);
	}
	else {
		m_footerFrame.update(device, pageWidth);
		m_footerRect = m_footerFrame.wholeFrameRect().toRect();
	}
	// Example: a page height of 1000 with a header of 80 and a footer of 50 gives a body from 80
	// with height 870. Hidden ones count as 0.
	const QRect body(0, m_headerRect.height(), pageWidth, pageHeight - m_footerRect.height() - m_headerRect.height());
	QRect rest = body;
	int page = 1;
	m_placements.clear();

	for (std::size_t i = 0; i < m_frames.size(); ++i) {
		ReportFrameBase * frame = m_frames[i].second;
		const int frameType = m_frames[i].first;
		// Hidden frames keep this entry with page 0, which matches no real page because counting
		// starts at 1.
		m_placements.push_back(ReportFramePlacement{QRect(0, 0, 0, 0), 0, frame, frameType});
		if (frame->isHidden())
			continue;
		frame->update(device, pageWidth);
		const double h = frame->wholeFrameRect().height();
		const int r = rest.height();
		const int b = body.height();
		if (h <= r) {
			placeFrame(m_placements.back(), h, page, rest);
		}
		else {
			const int pieces = frame->numberOfSubFrames(device, r, b);
			// The frame cannot be cut. It moves to a new page unless the current one is still
			// unused; there it stays even if it is too tall, as another page would offer no more
			// room.
			if (pieces == 1) {
				if (r < b) {
					++page;
					rest = body;
				}
				placeFrame(m_placements.back(), h, page, rest);
			}
			else {
				const std::vector<ReportFrameBase *> subFrames = frame->subFrames(device, r, b);
				Q_ASSERT(!subFrames.empty());
				// The pieces are new frames without a size, so they must be measured before their
				// heights are read.
				for (ReportFrameBase * sub : subFrames)
					sub->update(device, pageWidth);
				if (!subFrames.empty()) {
					// This reference is valid only until the next push_back(), which may move the
					// vector's contents; it is not used in the loop below.
					ReportFramePlacement & first = m_placements.back();
					first.frame = subFrames.front();
					const double firstHeight = subFrames.front()->wholeFrameRect().height();
					if (rest.height() < firstHeight) {
						++page;
						rest = body;
					}
					placeFrame(first, firstHeight, page, rest);
					// Each further piece opens a new page, and the next frame continues below the
					// last piece.
					for (std::size_t k = 1; k < subFrames.size(); ++k) {
						++page;
						rest = body;
						m_placements.push_back(ReportFramePlacement{QRect(), 0, subFrames[k], frameType});
						placeFrame(m_placements.back(), subFrames[k]->wholeFrameRect().height(), page, rest);
					}
				}
			}
		}
		emit progress(i + 1);
	}
	m_pageCount = page;
}

void Report::drawPage(QPainter * painter, int page) {
	if (!m_headerFrame.isHidden())
		m_headerFrame.print(painter, QRectF(m_headerRect));
	if (!m_footerFrame.isHidden()) {
		// Must come before print(), as the same footer frame serves all pages.
		m_footerFrame.setPageNumber(page);
		m_footerFrame.print(painter, QRectF(m_footerRect));
	}
	for (std::size_t j = 0; j < m_placements.size(); ++j) {
		const ReportFramePlacement & placement = m_placements[j];
		if (placement.page != page || placement.frame == nullptr || placement.frame->isHidden())
			continue;
		placement.frame->print(painter, QRectF(placement.rect));
		// Continues counting above the values sent by paginate(): with 5 placements the first one
		// painted reports 6.
		emit progress(m_placements.size() + j + 1);
	}
}

void Report::showPrintFailure() {
	QMessageBox::critical(nullptr, tr("Cannot print report."), tr("Creating paint device failed."), QMessageBox::Ok);
}

void Report::print(QPrinter * printer, QFont font) {
	applyFrameActivation();
	m_textDocument->documentLayout()->setPaintDevice(printer);
	m_textDocument->setDefaultFont(font);
	const QPageLayout layout = printer->pageLayout();
	m_pageSize = layout.paintRectPixels(printer->resolution()).size();
	m_pixelPerMM = m_pageSize.width() / layout.paintRect(QPageLayout::Millimeter).width();
	// Has to run before the page range is worked out, since it sets m_pageCount.
	paginate(printer);
	QPainter painter;
	if (!painter.begin(printer)) {
		showPrintFailure();
		return;
	}
	painter.setRenderHint(QPainter::Antialiasing, true);
	painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
	// QPrinter returns 0 for both limits when no range is set, which here means the whole report.
	const int first = printer->fromPage() == 0 ? 1 : printer->fromPage();
	const int last = printer->toPage() == 0 ? m_pageCount : printer->toPage();
	for (int page = first; page <= last; ++page) {
		// The painter already starts on a fresh page, so a new one is requested only between
		// pages.
		if (page > first)
			printer->newPage();
		drawPage(&painter, page);
	}
	painter.end();
}

// Lays out the whole report again on each call and then paints one page of it. The hidden flags
// stay as they were last set, because applyFrameActivation() is not called here.
bool Report::paintPage(QPaintDevice * device, int page, QFont font) {
	m_textDocument->documentLayout()->setPaintDevice(device);
	m_textDocument->setDefaultFont(font);
	m_pageSize = QSize(device->width(), device->height());
	// Some devices report no physical width; the factor 1.0 then avoids a division by zero.
	m_pixelPerMM = device->widthMM() > 0 ? double(device->width()) / device->widthMM() : 1.0;
	paginate(device);
	QPainter painter;
	if (!painter.begin(device))
		return false;
	drawPage(&painter, page);
	painter.end();
	return true;
}

// Rebuilds the frames and paginates without painting. Activation follows initFrames() because it
// works on the frames in m_frames. A frame cut into pieces gives one entry per piece, each with
// its own page number.
std::vector<ReportDocumentFrame> Report::collectDocumentElements(QPaintDevice * device, QFont font) {
	clearFrames();
	initFrames();
	applyFrameActivation();
	m_textDocument->documentLayout()->setPaintDevice(device);
	m_textDocument->setDefaultFont(font);
	if (QPrinter * printer = dynamic_cast<QPrinter *>(device)) {
		const QPageLayout layout = printer->pageLayout();
		m_pageSize = layout.paintRectPixels(printer->resolution()).size();
		m_pixelPerMM = m_pageSize.width() / layout.paintRect(QPageLayout::Millimeter).width();
	}
	else {
		m_pageSize = QSize(device->width(), device->height());
		m_pixelPerMM = device->widthMM() > 0 ? double(device->width()) / device->widthMM() : 1.0;
	}
	paginate(device);
	std::vector<ReportDocumentFrame> frames;
	for (const ReportFramePlacement & placement : m_placements) {
		if (placement.frame == nullptr || placement.page == 0 || placement.frame->isHidden())
			continue;
		ReportDocumentFrame frame;
		frame.frameType = placement.frameType;
		frame.page = placement.page;
		frame.elements = placement.frame->documentElements();
		frames.push_back(frame);
	}
	return frames;
}

void Report::setDefaultFont(QFont font) {
	m_textDocument->setDefaultFont(font);
}

// paginate() measures both frames, so new content has to be set before the output call that should
// show it.
void Report::setHeaderFooterData(const QString & headerText, const QString & footerText,
								 const QString & disclaimerText, const QPixmap & logo)
{
	m_headerFrame.setContent(disclaimerText, headerText, logo);
	m_footerFrame.setFooterText(footerText);
}

} // namespace Panelo
