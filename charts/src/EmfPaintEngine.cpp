/*
 * Turns QPainter calls into the records of an EMF or WMF metafile. begin() creates a Writer that
 * collects the records; a typical draw call maps its shape to device coordinates, selects pen and
 * brush, sets the painter's clip, writes the shape and removes the clip again. end() completes the
 * metafile and puts it on the clipboard or into the named file. Without a file name, drawing is
 * repeated on a mirror image, which goes to the clipboard beside the metafile. Gradient and
 * texture fills are written as images.
 */
#include "GRAFO/EmfPaintEngine.h"

#include <QApplication>
#include <QBitmap>
#include <QBuffer>
#include <QClipboard>
#include <QDebug>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QMimeData>
#include <QPainter>
#include <QTextItem>
#include <QtMath>

#include <Panelo/FileReplacement.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" {
#include <uemf.h>
#include <uwmf.h>
}

namespace {

/*! Records are written in pixels; a metafile keeps whole numbers. */
int32_t px(double v) {
	// lround rounds halves away from zero, so 10.5 becomes 11 and -10.5 becomes -11.
	return static_cast<int32_t>(std::lround(v));
}

U_COLORREF colorRef(const QColor & c) {
	return colorref3_set(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
						 static_cast<uint8_t>(c.blue()));
}

/*! The GDI hatch of a Qt line pattern, or -1. */
int hatchOf(Qt::BrushStyle style) {
	switch (style) {
		case Qt::HorPattern:		return 0;
		case Qt::VerPattern:		return 1;
		case Qt::FDiagPattern:		return 2;
		case Qt::BDiagPattern:		return 3;
		case Qt::CrossPattern:		return 4;
		case Qt::DiagCrossPattern:	return 5;
		// Solid and dense styles end here as well; selectBrush treats them separately.
		default:					return -1;
	}
}

bool isDense(Qt::BrushStyle style) {
	return style >= Qt::Dense1Pattern && style <= Qt::Dense7Pattern;
}

} // namespace


/*! Writes EMF or WMF records: GDI objects, primitives, clipping and text. */
class EmfPaintEngine::Writer {
public:
	// Creates the object table of the chosen format and writes the header before any other record,
	// because finish() patches it at fixed offsets from the start of the data.
	Writer(bool wmf, int width, int height) : m_wmf(wmf), m_width(width), m_height(height) {
		if (m_wmf) {
			wmf_htable_create(128, 128, &m_wht);
			U_PAIRF * noPlaceable = nullptr;
			appendHeader(U_WMRHEADER_set(noPlaceable, 96));
			// With this mode and a window as large as the device, records stay in pixels while a
			// player can stretch the picture to any size.
			append(U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC));
			append(U_WMRSETWINDOWORG_set(point16(0, 0)));
			append(U_WMRSETWINDOWEXT_set(point16(width, height)));
			append(U_WMRSETBKMODE_set(U_TRANSPARENT));
		}
		else {
			emf_htable_create(128, 128, &m_eht);
			// The bounds include their last pixel, so a width of 100 runs from 0 to 99.
			const U_RECTL bounds = rectl_set(point32_set(0, 0), point32_set(width - 1, height - 1));
			// frame in 0.01 mm at 96 dpi
			const U_RECTL frame = rectl_set(point32_set(0, 0),
				point32_set(px(width * 2540.0 / 96), px(height * 2540.0 / 96)));
			// The reference device must have the same 96 dpi as the frame: 1920 pixels are 508 mm.
			// A player derives the pixel size from this pair.
			const U_SIZEL device = sizel_set(1920, 1080);
			const U_SIZEL mm = sizel_set(px(1920 * 25.4 / 96), px(1080 * 25.4 / 96));
			append(U_EMRHEADER_set(bounds, frame, nullptr, 0, nullptr, device, mm, 0));
			append(U_EMRSETBKMODE_set(U_TRANSPARENT));
			// text() passes baseline points. In WMF it sets the alignment with each text instead.
			append(U_EMRSETTEXTALIGN_set(U_TA_BASELINE));
		}
	}

	~Writer() {
		// Only the table of the format in use was created; the other pointer is still null.
		if (m_eht != nullptr)
			emf_htable_free(&m_eht);
		if (m_wht != nullptr)
			wmf_htable_free(&m_wht);
	}

	bool wmf() const { return m_wmf; }

	/*! The finished metafile. */
	QByteArray finish() {
		if (m_wmf) {
			// The end record has to be appended before the totals are read, since it counts in the
			// size.
			append(U_WMREOF_set());
			// header: size in 16-bit words, object count, largest record
			uint32_t words = static_cast<uint32_t>(m_data.size() / 2);
			uint16_t objects = static_cast<uint16_t>(m_wht->peak + 1);
			patchHeader(6, words);
			patchHeader(10, objects);
			patchHeader(12, m_maxRecord);
		}
		else {
			EMFTRACK track;
			std::memset(&track, 0, sizeof(track));
			append(U_EMREOF_set(0, nullptr, &track));
			uint32_t bytes = static_cast<uint32_t>(m_data.size());
			uint16_t handles = static_cast<uint16_t>(m_eht->peak + 1);
			// The EMF totals: bytes, records and handles. m_records covers the header and the end
			// record too, as both went through append().
			patchHeader(48, bytes);
			patchHeader(52, m_records);
			patchHeader(56, handles);
		}
		return m_data;
	}

	/*! Overwrites a field of the header record (written first) with the value's bytes. */
	template <typename T>
	void patchHeader(int offset, T value) {
		// The type of value decides how many bytes are replaced, so it must match the field: 16
		// bits for the object and handle counts, 32 bits for sizes and the record count. The data
		// keeps its length.
		if (m_data.size() < offset + static_cast<int>(sizeof(T)))
			return;
		m_data.replace(offset, static_cast<int>(sizeof(T)), reinterpret_cast<const char *>(&value),
					   static_cast<int>(sizeof(T)));
	}

	// ---- objects ----

	/*! Selects a pen; false when it draws nothing. */
	bool selectPen(const QPen & pen, double scale) {
		const QColor color = pen.color();
		const bool visible = pen.style() != Qt::NoPen && color.alpha() != 0;
		double width = pen.widthF();
		// Pen widths are logical and grow with the drawing: width 2 at scale 1.5 gives 3 pixels.
		if (scale != 1.0)
			width *= scale;
		uint32_t style = U_PS_GEOMETRIC;
		switch (pen.capStyle()) {
			case Qt::SquareCap: style |= U_PS_ENDCAP_SQUARE; break;
			case Qt::FlatCap:	style |= U_PS_ENDCAP_FLAT; break;
			default:			style |= U_PS_ENDCAP_ROUND; break;
		}
		switch (pen.joinStyle()) {
			case Qt::BevelJoin: style |= U_PS_JOIN_BEVEL; break;
			case Qt::RoundJoin: style |= U_PS_JOIN_ROUND; break;
			default:			style |= U_PS_JOIN_MITER; break;
		}
		uint32_t dash = 0; // solid
		switch (pen.style()) {
			case Qt::DashLine:		dash = 1; break;
			case Qt::DotLine:		dash = 2; break;
			case Qt::DashDotLine:	dash = 3; break;
			case Qt::DashDotDotLine:dash = 4; break;
			default: break;
		}
		// An invisible pen is still selected, as a null pen. GDI outlines shapes with the current
		// pen, so leaving the previous one in place would draw its outline.
		if (!visible)
			dash = U_PS_NULL;
		// Deletes the previous pen so that handles do not pile up, one for each primitive.
		releasePen();
		if (m_wmf) {
			// The WMF pen carries dash, width and colour only; caps and joins go into the EMF pen
			// below.
			const U_PEN p = U_PEN_set(static_cast<uint16_t>(dash), static_cast<uint16_t>(std::max(0, px(width))),
									  colorRef(color));
			append(wcreatepenindirect_set(&m_pen, m_wht, p));
			append(wselectobject_set(m_pen, m_wht));
		}
		else {
			PU_EXTLOGPEN elp = extlogpen_set(style | dash, static_cast<uint32_t>(std::max(0, px(width))), U_BS_SOLID,
											 colorRef(color), 0, 0, nullptr);
			append(extcreatepen_set(&m_pen, m_eht, nullptr, 0, nullptr, elp));
			// extlogpen_set allocates the description, and it is released here once the record has
			// been built. The record itself is released by append().
			std::free(elp);
			append(selectobject_set(m_pen, m_eht));
		}
		return visible;
	}

	/*! Selects a brush GDI can express; false for no visible fill. */
	bool selectBrush(const QBrush & brush) {
		releaseBrush();
		const QColor color = brush.color();
		const Qt::BrushStyle style = brush.style();
		const bool visible = style != Qt::NoBrush && color.alpha() != 0;
		const int hatch = hatchOf(style);
		// GDI has no brush for Qt's dense patterns, so EMF gets a small bitmap brush. In WMF they
		// fall through to the code below and become solid.
		if (!m_wmf && visible && isDense(style)) {
			// 8 x 8 pattern: the Qt pattern painted on white
			QImage pattern(8, 8, QImage::Format_ARGB32);
			pattern.fill(Qt::white);
			{
				QPainter p(&pattern);
				p.fillRect(QRect(0, 0, 8, 8), QBrush(QColor(color.red(), color.green(), color.blue()), style));
			}
			std::vector<char> pixels(8 * 8 * 4);
			for (int y = 0; y < 8; ++y)
				std::memcpy(&pixels[static_cast<std::size_t>(y) * 32], pattern.constScanLine(7 - y), 32);
			// 3780 pixels per metre correspond to 96 dpi.
			const U_BITMAPINFOHEADER bih = bitmapinfoheader_set(8, 8, 1, 32, U_BI_RGB, 8 * 8 * 4, 3780, 3780, 0, 0);
			PU_BITMAPINFO bmi = bitmapinfo_set(bih, nullptr);
			append(createdibpatternbrushpt_set(&m_brush, m_eht, U_DIB_RGB_COLORS, bmi, 8 * 8 * 4, pixels.data()));
			std::free(bmi);
			append(selectobject_set(m_brush, m_eht));
			return true;
		}
		// When the result is false a null brush is selected, so closed shapes keep their interior
		// untouched instead of using the previous fill.
		uint32_t gdiStyle = visible ? (hatch >= 0 ? U_BS_HATCHED : U_BS_SOLID) : U_BS_NULL;
		if (m_wmf) {
			append(wcreatebrushindirect_set(&m_brush, m_wht,
				U_WLOGBRUSH_set(static_cast<uint16_t>(gdiStyle), colorRef(color), static_cast<uint16_t>(std::max(0, hatch)))));
			append(wselectobject_set(m_brush, m_wht));
		}
		else {
			append(createbrushindirect_set(&m_brush, m_eht, logbrush_set(gdiStyle, colorRef(color), std::max(0, hatch))));
			append(selectobject_set(m_brush, m_eht));
		}
		return visible;
	}

	void setFillMode(bool winding) {
		const uint32_t mode = winding ? U_WINDING : U_ALTERNATE;
		if (m_wmf)
			append(U_WMRSETPOLYFILLMODE_set(static_cast<uint16_t>(mode)));
		else
			append(U_EMRSETPOLYFILLMODE_set(mode));
	}

	// ---- clipping ----

	void clip(const QPainterPath & devicePath) {
		// Saves the state and then narrows the clip. Each call needs one unclip(), which restores
		// the state saved last. EMF clips to the path itself, WMF to its bounding rectangle.
		if (m_wmf) {
			append(U_WMRSAVEDC_set());
			const QRect r = devicePath.boundingRect().toAlignedRect();
			// QRect::right() is the last pixel inside, the record wants the edge after it: left 10
			// and width 5 give right() 14 and an edge of 15.
			append(U_WMRINTERSECTCLIPRECT_set(U_RECT16_set(point16(r.left(), r.top()), point16(r.right() + 1, r.bottom() + 1))));
			return;
		}
		append(U_EMRSAVEDC_set());
		pathRecords(devicePath);
		append(U_EMRSELECTCLIPPATH_set(U_RGN_COPY));
	}

	void unclip() {
		if (m_wmf)
			append(U_WMRRESTOREDC_set(-1));
		else
			append(U_EMRRESTOREDC_set(-1));
		// the saved state holds other objects: select ours again
		if (m_pen != 0)
			append(m_wmf ? wselectobject_set(m_pen, m_wht) : selectobject_set(m_pen, m_eht));
		if (m_brush != 0)
			append(m_wmf ? wselectobject_set(m_brush, m_wht) : selectobject_set(m_brush, m_eht));
	}

	// ---- primitives (device coordinates) ----

	void polyline(const QPolygonF & points) {
		// One point makes no line, so nothing is written.
		if (points.size() < 2)
			return;
		if (m_wmf) {
			std::vector<U_POINT16> pts = points16(points);
			append(U_WMRPOLYLINE_set(static_cast<uint16_t>(pts.size()), pts.data()));
			return;
		}
		std::vector<U_POINTL> pts = points32(points);
		append(U_EMRPOLYLINE_set(bounds(points), static_cast<uint32_t>(pts.size()), pts.data()));
	}

	void polygon(const QPolygonF & points) {
		if (points.size() < 2)
			return;
		if (m_wmf) {
			std::vector<U_POINT16> pts = points16(points);
			append(U_WMRPOLYGON_set(static_cast<uint16_t>(pts.size()), pts.data()));
			return;
		}
		std::vector<U_POINTL> pts = points32(points);
		append(U_EMRPOLYGON_set(bounds(points), static_cast<uint32_t>(pts.size()), pts.data()));
	}

	void ellipse(const QRectF & r) {
		if (m_wmf)
			append(U_WMRELLIPSE_set(U_RECT16_set(point16(px(r.left()), px(r.top())), point16(px(r.right()), px(r.bottom())))));
		else
			append(U_EMRELLIPSE_set(rectl_set(point32_set(px(r.left()), px(r.top())),
											  point32_set(px(r.right()), px(r.bottom())))));
	}

	/*! A path: filled and/or stroked with the selected objects. */
	void path(const QPainterPath & devicePath, bool fill, bool stroke) {
		if (m_wmf) {
			// WMF has no path records, so each subpath is flattened to straight lines and written
			// alone. A filled polygon is outlined with the selected pen by GDI, so stroke matters
			// only without fill.
			for (const QPolygonF & poly : devicePath.toSubpathPolygons()) {
				if (fill)
					polygon(poly);
				else if (stroke)
					polyline(poly);
			}
			return;
		}
		pathRecords(devicePath);
		const U_RECTL b = bounds(devicePath.boundingRect());
		if (fill && stroke)
			append(U_EMRSTROKEANDFILLPATH_set(b));
		else if (fill)
			append(U_EMRFILLPATH_set(b));
		else
			append(U_EMRSTROKEPATH_set(b));
	}

	/*! A 32-bit image with straight alpha into a device rectangle. */
	void image(const QImage & source, const QRectF & target) {
		if (m_wmf || source.isNull() || target.isEmpty())
			return;
		// Alpha blending in GDI expects colours already multiplied by their alpha; straight values
		// would come out too bright.
		const QImage img = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
		const int w = img.width(), h = img.height();
		std::vector<char> pixels(static_cast<std::size_t>(w) * h * 4);
		for (int y = 0; y < h; ++y)
			std::memcpy(&pixels[static_cast<std::size_t>(y) * w * 4], img.constScanLine(h - 1 - y),
						static_cast<std::size_t>(w) * 4);
		const U_BITMAPINFOHEADER bih = bitmapinfoheader_set(w, h, 1, 32, U_BI_RGB, static_cast<uint32_t>(pixels.size()),
															3780, 3780, 0, 0);
		PU_BITMAPINFO bmi = bitmapinfo_set(bih, nullptr);
		U_BLEND blend;
		blend.Operation = 0;
		blend.Flags = 0;
		// 255 leaves the alpha of the single pixels as the only transparency.
		blend.Global = 255;
		blend.Op = U_AC_SRC_ALPHA;
		const QRect t = target.toAlignedRect();
		append(U_EMRALPHABLEND_set(bounds(target), point32_set(t.left(), t.top()), point32_set(t.width(), t.height()),
			point32_set(0, 0), point32_set(w, h), xform_set(1, 0, 0, 1, 0, 0), colorref3_set(0, 0, 0),
			U_DIB_RGB_COLORS, blend, bmi, static_cast<uint32_t>(pixels.size()), pixels.data()));
		std::free(bmi);
	}

	/*! Text at a device baseline point: family, pixel height, weight, italic, rotation (degrees,
		counter-clockwise on screen). */
	void text(const QPointF & at, const QString & text, const QString & family, double pixelHeight, bool bold,
			  bool italic, double angle, const QColor & color) {
		// GDI counts rotation in tenths of a degree, so 90 degrees become 900.
		const int escapement = px(angle * 10);
		if (m_wmf) {
			// 31 bytes leave room for the closing zero in the 32-byte face name.
			const QByteArray face = family.toLatin1().left(31);
			// A negative height asks GDI for the character height, a positive one for the taller
			// cell height.
			U_FONT * font = U_FONT_set(static_cast<int16_t>(-px(pixelHeight)), 0, static_cast<int16_t>(escapement),
				static_cast<int16_t>(escapement), bold ? U_FW_BOLD : 400, italic ? 1 : 0, 0, 0, U_DEFAULT_CHARSET, 0, 0, 0, 0,
				const_cast<char *>(face.constData()));
			uint32_t ih = 0;
			append(wcreatefontindirect_set(&ih, m_wht, font));
			std::free(font);
			append(wselectobject_set(ih, m_wht));
			append(U_WMRSETTEXTCOLOR_set(colorRef(color)));
			append(U_WMRSETTEXTALIGN_set(U_TA_BASELINE));
			const QByteArray latin = text.toLatin1();
			append(U_WMREXTTEXTOUT_set(point16(px(at.x()), px(at.y())), static_cast<int16_t>(latin.size()), 0,
									   latin.constData(), nullptr, U_RECT16_set(point16(0, 0), point16(0, 0))));
			append(wdeleteobject_set(&ih, m_wht));
			return;
		}
		uint16_t face[U_LF_FACESIZE];
		std::memset(face, 0, sizeof(face));
		// The array is zeroed and one element stays free, so the name is terminated even when it
		// is cut.
		const QString f = family.left(U_LF_FACESIZE - 1);
		for (int i = 0; i < f.size(); ++i)
			face[i] = f[i].unicode();
		const U_LOGFONT lf = logfont_set(-px(pixelHeight), 0, escapement, escapement, bold ? U_FW_BOLD : 400,
			italic ? 1 : 0, 0, 0, U_DEFAULT_CHARSET, 0, 0, 0, 0, face);
		uint32_t ih = 0;
		append(extcreatefontindirectw_set(&ih, m_eht, reinterpret_cast<const char *>(&lf), nullptr));
		append(selectobject_set(ih, m_eht));
		append(U_EMRSETTEXTCOLOR_set(colorRef(color)));
		std::vector<uint16_t> utf16(text.utf16(), text.utf16() + text.size());
		utf16.push_back(0);
		// The advance of each character is stored with the text, so the spacing stays the same
		// when a player renders the font a little differently. The advances are measured at the
		// pixel height the text is written with.
		std::vector<uint32_t> dx(static_cast<std::size_t>(text.size()), 0);
		const QFont qf(family, 1);
		QFont sized(family);
		// A pixel size must be at least 1; Qt rejects 0.
		sized.setPixelSize(std::max(1, px(pixelHeight)));
		sized.setBold(bold);
		const QFontMetricsF fm(sized);
		for (int i = 0; i < text.size(); ++i)
			dx[static_cast<std::size_t>(i)] = static_cast<uint32_t>(std::max(0, px(fm.horizontalAdvance(text[i]))));
		char * emrtext = emrtext_set(point32_set(px(at.x()), px(at.y())), static_cast<uint32_t>(text.size()), 2,
			utf16.data(), U_ETO_NONE, rectl_set(point32_set(0, 0), point32_set(-1, -1)), dx.data());
		append(U_EMREXTTEXTOUTW_set(rectl_set(point32_set(0, 0), point32_set(-1, -1)), U_GM_COMPATIBLE, 1, 1,
									reinterpret_cast<PU_EMRTEXT>(emrtext)));
		std::free(emrtext);
		append(selectobject_set(m_pen, m_eht)); // keeps a valid selection while the font goes
		append(deleteobject_set(&ih, m_eht));
		(void)qf;
	}

	// Has to run before finish(), so that the delete records precede the end record.
	void releaseObjects() {
		releasePen();
		releaseBrush();
	}

private:
	static U_POINT16 point16(int x, int y) {
		U_POINT16 p;
		// WMF coordinates have 16 bits. Without the limit 40000 would wrap to -25536 and appear on
		// the opposite side; with it the point stays at 32767.
		p.x = static_cast<int16_t>(qBound(-32768, x, 32767));
		p.y = static_cast<int16_t>(qBound(-32768, y, 32767));
		return p;
	}

	static std::vector<U_POINT16> points16(const QPolygonF & points) {
		std::vector<U_POINT16> pts;
		for (const QPointF & p : points)
			pts.push_back(point16(px(p.x()), px(p.y())));
		return pts;
	}

	static std::vector<U_POINTL> points32(const QPolygonF & points) {
		std::vector<U_POINTL> pts;
		for (const QPointF & p : points)
			pts.push_back(point32_set(px(p.x()), px(p.y())));
		return pts;
	}

	static U_RECTL bounds(const QPolygonF & points) {
		return bounds(points.boundingRect());
	}

	static U_RECTL bounds(const QRectF & r) {
		return rectl_set(point32_set(px(r.left()), px(r.top())), point32_set(px(r.right()), px(r.bottom())));
	}

	/*! BEGINPATH, the figures, ENDPATH (EMF only). */
	void pathRecords(const QPainterPath & path) {
		append(U_EMRBEGINPATH_set());
		int i = 0;
		while (i < path.elementCount()) {
			const QPainterPath::Element e = path.elementAt(i);
			if (e.isMoveTo()) {
				append(U_EMRMOVETOEX_set(point32_set(px(e.x), px(e.y))));
				++i;
			}
			else if (e.isLineTo()) {
				// Joins consecutive lines into one record. It continues from the current point, so
				// the start point is not repeated.
				QPolygonF run;
				while (i < path.elementCount() && path.elementAt(i).isLineTo()) {
					run << QPointF(path.elementAt(i).x, path.elementAt(i).y);
					++i;
				}
				std::vector<U_POINTL> pts = points32(run);
				append(U_EMRPOLYLINETO_set(bounds(run), static_cast<uint32_t>(pts.size()), pts.data()));
			}
			else {
				QPolygonF run;
				// Qt stores a cubic curve as three elements, two control points and the end point,
				// while the start is the current point. The index therefore advances by three per
				// curve.
				while (i + 2 < path.elementCount() && path.elementAt(i).isCurveTo()) {
					for (int k = 0; k < 3; ++k)
						run << QPointF(path.elementAt(i + k).x, path.elementAt(i + k).y);
					i += 3;
				}
				// No complete curve was found at this element. It is skipped, since otherwise the
				// index would stay put and the loop would not end.
				if (run.isEmpty()) {
					++i;
					continue;
				}
				std::vector<U_POINTL> pts = points32(run);
				append(U_EMRPOLYBEZIERTO_set(bounds(run), static_cast<uint32_t>(pts.size()), pts.data()));
			}
		}
		append(U_EMRENDPATH_set());
	}

	void releasePen() {
		// 0 means that no pen is selected, so a second release writes nothing.
		if (m_pen == 0)
			return;
		append(m_wmf ? wdeleteobject_set(&m_pen, m_wht) : deleteobject_set(&m_pen, m_eht));
		m_pen = 0;
	}

	void releaseBrush() {
		if (m_brush == 0)
			return;
		append(m_wmf ? wdeleteobject_set(&m_brush, m_wht) : deleteobject_set(&m_brush, m_eht));
		m_brush = 0;
	}

	// append() reads a record length from the first bytes. The WMF header has none there, so its
	// size is given here.
	void appendHeader(char * rec) {
		// the WMF header without placeable part is 18 bytes
		m_data.append(rec, 18);
		std::free(rec);
	}

	// Takes ownership of the record: copies its bytes and frees it. A null record is ignored.
	void append(char * rec) {
		if (rec == nullptr)
			return;
		uint32_t size = 0;
		if (m_wmf) {
			// A WMF record starts with its length in 16-bit words, so 7 words are 14 bytes. An EMF
			// record has its type first and then the length in bytes.
			uint32_t words = 0;
			std::memcpy(&words, rec, 4);
			size = words * 2;
			m_maxRecord = std::max(m_maxRecord, words);
		}
		else
			std::memcpy(&size, rec + 4, 4);
		m_data.append(rec, static_cast<int>(size));
		std::free(rec);
		++m_records;
	}

	bool			m_wmf;
	int				m_width;
	int				m_height;
	QByteArray		m_data;
	uint32_t		m_records = 0;
	// In 16-bit words, as the WMF header wants it; stays 0 for EMF.
	uint32_t		m_maxRecord = 0;
	// One of the two tables exists, depending on m_wmf. They assign the handles that the records
	// refer to.
	EMFHANDLES *	m_eht = nullptr;
	WMFHANDLES *	m_wht = nullptr;
	// Handles of the selected pen and brush, 0 for none. unclip() needs them to select the objects
	// again.
	uint32_t		m_pen = 0;
	uint32_t		m_brush = 0;
};


// ---- engine ----

std::function<bool(const QString &)> & EmfPaintEngine::familyAvailable() {
	// The function is returned by reference, so another check can be assigned to it; drawTextItem
	// calls whichever is stored. The same holds for fallbackFamily().
	static std::function<bool(const QString &)> f = [](const QString & family) {
		return QFontDatabase().families().contains(family, Qt::CaseInsensitive);
	};
	return f;
}


std::function<QString()> & EmfPaintEngine::fallbackFamily() {
	static std::function<QString()> f = []() {
		const QStringList families = QFontDatabase().families();
		return families.isEmpty() ? QString() : families.first();
	};
	return f;
}


EmfPaintEngine::EmfPaintEngine(const QString & fileName) :
	QPaintEngine(QPaintEngine::AllFeatures),
	m_fileName(fileName),
	m_wmf(fileName.endsWith(".wmf", Qt::CaseInsensitive))
{
}


EmfPaintEngine::~EmfPaintEngine() = default;


bool EmfPaintEngine::begin(QPaintDevice * device) {
	setPaintDevice(device);
	// A new writer for each painting, so records of an earlier one do not carry over.
	m_writer.reset(new Writer(m_wmf, device->width(), device->height()));
	m_data.clear();
	if (m_fileName.isEmpty()) {
		// Starts transparent, so parts that are not painted stay see-through in the clipboard
		// image.
		m_image = QImage(device->width(), device->height(), QImage::Format_ARGB32_Premultiplied);
		m_image.fill(Qt::transparent);
		m_mirror.reset(new QPainter(&m_image));
	}
	setActive(true);
	return true;
}


bool EmfPaintEngine::end() {
	if (!m_writer)
		return false;
	// The order matters: the objects are deleted first, then the end record and the totals are
	// written, and the writer can go once its data is copied.
	m_writer->releaseObjects();
	m_data = m_writer->finish();
	m_writer.reset();
	setActive(false);
	if (m_fileName.isEmpty()) {
		// The mirror painter has to finish before its image is handed on.
		m_mirror.reset();
		QMimeData * mime = new QMimeData;
		mime->setData("image/x-emf", m_data);
		mime->setImageData(m_image);
		// The clipboard takes ownership of the mime data.
		QApplication::clipboard()->setMimeData(mime);
		return true;
	}
	// the old file stays unless every byte reached the disk
	return Panelo::replaceFile(m_fileName, m_data).isEmpty();
}


QTransform EmfPaintEngine::transform() const {
	const QPainter * p = painter();
	const QTransform combined = p->combinedTransform();
	if (p->deviceTransform() != combined)
		return p->deviceTransform() * combined;
	return combined;
}


QPainter * EmfPaintEngine::mirror() {
	// Null when writing to a file, so callers test the result before drawing.
	if (!m_mirror)
		return nullptr;
	const QPainter * p = painter();
	// The mirror painter does not follow state changes, so the state is copied before each use.
	// The transform comes before the clip, because the clip path is in logical coordinates and is
	// read through the current transform.
	m_mirror->setTransform(p->combinedTransform());
	m_mirror->setPen(p->pen());
	m_mirror->setBrush(p->brush());
	m_mirror->setOpacity(p->opacity());
	m_mirror->setRenderHints(p->renderHints());
	m_mirror->setFont(p->font());
	if (p->hasClipping())
		m_mirror->setClipPath(p->clipPath(), Qt::ReplaceClip);
	else
		m_mirror->setClipping(false);
	return m_mirror.get();
}


// Prepares pen, brush and clip for one shape and must be followed by endPrimitive(), which removes
// the clip. Without usesBrush the selected brush is left alone, which suits open lines.
void EmfPaintEngine::beginPrimitive(bool usesBrush) {
	const QPainter * p = painter();
	const QTransform t = transform();
	const double s = std::abs(std::max(t.m11(), t.m22()));
	m_writer->selectPen(p->pen(), s);
	if (usesBrush)
		m_writer->selectBrush(p->brush());
	m_clipped = p->hasClipping();
	if (m_clipped)
		m_writer->clip(t.map(p->clipPath()));
}


void EmfPaintEngine::endPrimitive() {
	if (m_clipped)
		m_writer->unclip();
	m_clipped = false;
}


void EmfPaintEngine::fillWithImage(const QPainterPath & devicePath, const QBrush & brush) {
	const QRect box = devicePath.boundingRect().toAlignedRect();
	// An empty box would give a null image that cannot be painted on.
	if (box.isEmpty())
		return;
	QImage img(box.size(), QImage::Format_ARGB32);
	img.fill(Qt::transparent);
	{
		QPainter p(&img);
		p.setRenderHints(painter()->renderHints());
		// The combined transform acts before this shift: logical points go to device coordinates
		// and then to the image's corner. For a box at (50, 20) the device point (60, 25) lands on
		// (10, 5).
		p.translate(-box.topLeft());
		p.setTransform(transform(), true);
		QBrush b = brush;
		p.setPen(Qt::NoPen);
		p.setBrush(b);
		// The path is already in device coordinates, but the painter applies the transform again,
		// so the path and box are first mapped back.
		p.setClipPath(transform().inverted().map(devicePath));
		p.drawRect(transform().inverted().mapRect(QRectF(box)));
	}
	// drawImageAt reduces the alpha by the opacity. At full opacity the image is written directly,
	// with the path as clip.
	if (painter()->opacity() < 1.0)
		drawImageAt(img, QPolygonF() << box.topLeft() << box.topRight() << box.bottomLeft());
	else {
		m_writer->clip(devicePath);
		m_writer->image(img, QRectF(box));
		m_writer->unclip();
	}
}


void EmfPaintEngine::drawImageAt(const QImage & image, const QPolygonF & target) {
	// opacity multiplies the alpha of images only
	QImage img = image.convertToFormat(QImage::Format_ARGB32);
	const double opacity = painter()->opacity();
	if (opacity < 1.0) {
		for (int y = 0; y < img.height(); ++y) {
			QRgb * line = reinterpret_cast<QRgb *>(img.scanLine(y));
			for (int x = 0; x < img.width(); ++x) {
				// Adding 0.5 before floor rounds to nearest: alpha 255 at opacity 0.5 gives 128.
				const int a = qBound(0, static_cast<int>(std::floor(qAlpha(line[x]) * opacity + 0.5)), 255);
				line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), a);
			}
		}
	}
	m_writer->image(img, target.boundingRect());
}


void EmfPaintEngine::drawRects(const QRectF * rects, int rectCount) {
	if (QPainter * m = mirror())
		m->drawRects(rects, rectCount);
	const QTransform t = transform();
	const QBrush brush = painter()->brush();
	// selectBrush knows plain colours and patterns only. Gradients and textures are painted into
	// an image first, and the outline is drawn over it.
	const bool gdiBrush = brush.gradient() == nullptr && brush.style() != Qt::TexturePattern;
	for (int i = 0; i < rectCount; ++i) {
		const QPolygonF poly = t.map(QPolygonF(rects[i]));
		if (!gdiBrush) {
			QPainterPath path;
			path.addPolygon(poly);
			fillWithImage(path, brush);
		}
		beginPrimitive(gdiBrush);
		if (gdiBrush)
			m_writer->polygon(poly);
		else {
			QPolygonF closed = poly;
			closed << poly.first();
			m_writer->polyline(closed);
		}
		endPrimitive();
	}
}


void EmfPaintEngine::drawLines(const QLineF * lines, int lineCount) {
	if (QPainter * m = mirror())
		m->drawLines(lines, lineCount);
	const QTransform t = transform();
	// All lines share one pen and one clip, so these are written once.
	beginPrimitive(false);
	for (int i = 0; i < lineCount; ++i)
		m_writer->polyline(QPolygonF() << t.map(lines[i].p1()) << t.map(lines[i].p2()));
	endPrimitive();
}


void EmfPaintEngine::drawEllipse(const QRectF & rect) {
	if (QPainter * m = mirror())
		m->drawEllipse(rect);
	const QRectF r = transform().mapRect(rect);
	beginPrimitive(true);
	m_writer->ellipse(r);
	endPrimitive();
}


void EmfPaintEngine::drawPath(const QPainterPath & path) {
	if (QPainter * m = mirror())
		m->drawPath(path);
	if (path.isEmpty())
		return;
	const QPainterPath device = transform().map(path);
	const QBrush brush = painter()->brush();
	const bool fill = brush.style() != Qt::NoBrush && brush.color().alpha() != 0;
	const bool gdiBrush = brush.gradient() == nullptr && brush.style() != Qt::TexturePattern;
	// The image goes first so that the outline lies on top; the path is then stroked without a
	// fill.
	if (fill && !gdiBrush)
		fillWithImage(device, brush);
	beginPrimitive(true);
	// Decides whether overlapping parts of the path are filled or left as holes.
	m_writer->setFillMode(path.fillRule() == Qt::WindingFill);
	m_writer->path(device, fill && gdiBrush, true);
	endPrimitive();
}


void EmfPaintEngine::drawPoints(const QPointF * points, int pointCount) {
	if (QPainter * m = mirror())
		m->drawPoints(points, pointCount);
	const QPen pen = painter()->pen();
	const double w = pen.widthF();
	if (w <= 0)
		return; // a cosmetic point is invisible in the metafile
	const QTransform t = transform();
	QPainterPath squares;
	for (int i = 0; i < pointCount; ++i)
		squares.addRect(QRectF(t.map(points[i]), QSizeF(w, w)));
	// Points become filled squares as wide as the pen. The pen colour acts as the fill, and the
	// null pen keeps an outline from enlarging them.
	m_writer->selectPen(QPen(Qt::NoPen), 1.0);
	m_writer->selectBrush(QBrush(pen.color()));
	m_writer->path(squares, true, false);
}


void EmfPaintEngine::drawPolygon(const QPointF * points, int pointCount, PolygonDrawMode mode) {
	if (QPainter * m = mirror()) {
		if (mode == PolylineMode)
			m->drawPolyline(points, pointCount);
		else
			m->drawPolygon(points, pointCount, mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
	}
	const QTransform t = transform();
	QPolygonF poly;
	for (int i = 0; i < pointCount; ++i)
		poly << t.map(points[i]);
	// 600 points give pieces starting at 0, 255 and 510 with 256, 256 and 90 points. The shared
	// points keep the line unbroken.
	if (mode == PolylineMode) {
		beginPrimitive(false);
		// pieces of at most 256 points; each next piece starts at the last point of the previous
		for (int start = 0; start < poly.size() - 1; start += 255)
			m_writer->polyline(poly.mid(start, 256));
		endPrimitive();
		return;
	}
	const QBrush brush = painter()->brush();
	const bool gdiBrush = brush.gradient() == nullptr && brush.style() != Qt::TexturePattern;
	if (!gdiBrush) {
		QPainterPath path;
		path.addPolygon(poly);
		path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
		fillWithImage(path, brush);
	}
	beginPrimitive(true);
	m_writer->setFillMode(mode == WindingMode);
	// beginPrimitive() selected the painter's brush, which would come out as a solid colour and
	// cover the image just drawn. The empty brush leaves only the outline.
	if (!gdiBrush)
		m_writer->selectBrush(QBrush(Qt::NoBrush));
	m_writer->polygon(poly);
	endPrimitive();
}


void EmfPaintEngine::drawPixmap(const QRectF & r, const QPixmap & pm, const QRectF & sr) {
	if (QPainter * m = mirror())
		m->drawPixmap(r, pm, sr);
	const QImage image = pm.copy(sr.toAlignedRect()).toImage();
	const QTransform t = transform();
	const QPolygonF target = QPolygonF() << t.map(r.topLeft()) << t.map(r.topRight()) << t.map(r.bottomLeft())
										 << t.map(r.bottomRight());
	// An image needs no pen or brush, so only the clip is set here; endPrimitive() removes it
	// through m_clipped.
	m_clipped = painter()->hasClipping();
	if (m_clipped)
		m_writer->clip(t.map(painter()->clipPath()));
	drawImageAt(image, target);
	endPrimitive();
}


void EmfPaintEngine::drawImage(const QRectF & r, const QImage & pm, const QRectF & sr, Qt::ImageConversionFlags flags) {
	drawPixmap(r, QPixmap::fromImage(pm, flags), sr);
}


void EmfPaintEngine::drawTiledPixmap(const QRectF & rect, const QPixmap & pixmap, const QPointF & p) {
	const QRectF target = transform().mapRect(rect);
	const int pw = pixmap.width(), ph = pixmap.height();
	if (pw <= 0 || ph <= 0)
		return;
	if (QPainter * m = mirror())
		m->drawTiledPixmap(rect, pixmap, p);
	const QImage image = pixmap.toImage();
	// Rounded up so that a partly covered last column counts: 250 pixels with tiles of 100 take 3
	// columns.
	const int cols = static_cast<int>(std::ceil(target.width() / pw));
	const int rows = static_cast<int>(std::ceil(target.height() / ph));
	for (int i = 0; i < rows; ++i)
		for (int j = 0; j < cols; ++j) {
			const QRectF tile(target.left() + p.x() + j * pw, target.top() + p.y() + i * ph, pw, ph);
			drawImageAt(image, QPolygonF(tile));
		}
}


void EmfPaintEngine::drawTextItem(const QPointF & p, const QTextItem & textItem) {
	if (QPainter * m = mirror())
		m->drawTextItem(p, textItem);
	const QFont font = textItem.font();
	// QFontInfo names the family Qt really uses, which can differ from the one requested.
	QString family = QFontInfo(font).family();
	if (!familyAvailable()(family)) {
		qWarning().noquote() << QString("EmfEngine::drawTextItem(): font family '%1' is not available.").arg(family);
		family = fallbackFamily()();
		// Without any family to fall back on the text is left out of the metafile.
		if (family.isEmpty())
			return;
		qWarning().noquote() << QString("Font replaced with: '%1'").arg(family);
	}
	QString text = textItem.text();
	// GDI fonts have no setting for capitals, so the characters themselves are changed. Small
	// capitals become full ones.
	switch (font.capitalization()) {
		case QFont::AllUppercase:
		case QFont::SmallCaps:		text = text.toUpper(); break;
		case QFont::AllLowercase:	text = text.toLower(); break;
		case QFont::Capitalize:		if (text.size() == 1) text = text.toUpper(); break;
		default: break;
	}
	const QTransform t = transform();
	// pixel height at 96 dpi, scaled with the transform
	double pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
	// the size shrinks only when the text at its own size is wider than the item
	QFont measure = font;
	measure.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
	const double natural = QFontMetricsF(measure).horizontalAdvance(text);
	const double itemWidth = textItem.width();
	// A 20 pixel font whose text measures 100 in an item 90 wide shrinks to 18. The small margin
	// ignores rounding differences.
	if (itemWidth > 0 && natural > itemWidth * 1.0001)
		pixels *= itemWidth / natural;
	// The determinant is the factor by which areas grow, so its root is the factor for lengths:
	// doubling both axes gives 4 and then 2, while a pure rotation gives 1.
	const double scale = std::sqrt(std::abs(t.determinant()));
	// With y pointing down, a positive Qt angle turns clockwise. Text records count the other way,
	// so the sign is changed: rotate(90) gives -90.
	const double angle = -qRadiansToDegrees(std::atan2(t.m12(), t.m11()));
	m_clipped = painter()->hasClipping();
	if (m_clipped)
		m_writer->clip(t.map(painter()->clipPath()));
	const QColor color = painter()->pen().color();
	if (color.alpha() != 0)
		m_writer->text(t.map(p), text, family, pixels * scale, font.weight() > 57, font.style() != QFont::StyleNormal,
					   angle, color);
	endPrimitive();
}
