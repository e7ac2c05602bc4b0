/*
 * Base of the items in a report frame: it handles spacing, position and export, while the concrete
 * item supplies draw(). A frame calls wholeRect() to measure and drawAt() to paint, and both rest
 * on m_currentRect, which wholeRect() refreshes through setCurrentRect(). renderToPng() runs the
 * same draw() on an image, so an item can be exported as a picture without painting code of its
 * own.
 */
#include <Panelo/ReportFrameItemBase.h>

#include <QBuffer>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <locale>
#include <sstream>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace Panelo {

ReportFrameItemBase::ReportFrameItemBase(QPaintDevice * paintDevice, double width, double spaceAfter,
										 double spaceBefore, bool splitAfter) :
	m_paintDevice(paintDevice),
	m_width(width),
	m_spaceBefore(spaceBefore),
	m_spaceAfter(spaceAfter),
	m_splitAfter(splitAfter)
{
}

ReportFrameItemBase::~ReportFrameItemBase() = default;

std::string ReportFrameItemBase::debugText() const {
	// the fixed layout of "%f", independent of the user's locale
	std::ostringstream out;
	out.imbue(std::locale::classic());
	out << std::fixed << std::setprecision(6) << "b: " << m_spaceBefore << " h: " << m_currentRect.height()
		<< " a: " << m_spaceAfter;
	return out.str();
}

QString ReportFrameItemBase::itemTypeName() const {
	const char * mangled = typeid(*this).name();
	int status = 0;
	// __cxa_demangle() allocates its result with malloc(), hence std::free as the deleter.
	std::unique_ptr<char, void (*)(void *)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
	QString name = QString::fromLatin1(status == 0 && demangled ? demangled.get() : mangled);
	const int pos = name.lastIndexOf("::");
	if (pos >= 0)
		name = name.mid(pos + 2);
	return name;
}

void ReportFrameItemBase::appendDocumentElements(std::vector<ReportDocumentElement> & elements) {
	ReportDocumentElement element;
	element.itemType = itemTypeName();
	elements.push_back(element);
}

QRectF ReportFrameItemBase::wholeRect() {
	setCurrentRect();
	return QRectF(m_currentRect.left(), m_currentRect.top(), m_currentRect.width(),
				  m_currentRect.height() + m_spaceBefore + m_spaceAfter);
}

// Moves the caller's point down past the item: from y = 100 with 5 before, height 20 and 10 after,
// it draws at 105 and leaves 135. An item on the same line skips the last step so that its
// neighbour lands beside it.
void ReportFrameItemBase::drawAt(QPainter * painter, QPointF & point) {
	point.ry() += m_spaceBefore;
	m_savedX = point.x();
	point.setX(m_xPos);
	draw(painter, point);
	if (!m_onSameLine)
		point.ry() += m_currentRect.height() + m_spaceAfter;
	point.setX(m_savedX);
}

namespace {

/*! Dots per metre of a resolution in dots per inch; 0 below 1 dpi. */
int dotsPerMetre(int dpi) {
	if (dpi < 1)
		return 0;
	// An inch is 0.0254 m, so 96 dpi gives 3780.
	return static_cast<int>(std::lround(dpi / 0.0254));
}

} // namespace

bool ReportFrameItemBase::renderToPng(QByteArray & png) {
	setCurrentRect();
	// At least one pixel, because a QImage without area is null and cannot be painted or saved.
	const int w = std::max(1, static_cast<int>(m_currentRect.width()));
	const int h = std::max(1, static_cast<int>(m_currentRect.height()));
	QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
	image.fill(Qt::white);
	if (m_paintDevice != nullptr) {
		const int x = dotsPerMetre(m_paintDevice->logicalDpiX());
		const int y = dotsPerMetre(m_paintDevice->logicalDpiY());
		if (x > 0)
			image.setDotsPerMeterX(x);
		if (y > 0)
			image.setDotsPerMeterY(y);
	}
	{
		QPainter painter(&image);
		draw(&painter, QPointF(0, 0));
		// Painting has to end before the image is saved.
		painter.end();
	}
	png.clear();
	QBuffer buffer(&png);
	if (!buffer.open(QIODevice::WriteOnly))
		return false;
	return image.save(&buffer, "PNG");
}

void ReportFrameItemBase::setOnSameLine(bool onSameLine) {
	m_onSameLine = onSameLine;
	// A page break must not separate neighbours. Switching the flag off again does not bring the
	// old value back.
	if (onSameLine)
		m_splitAfter = false;
}

} // namespace Panelo
