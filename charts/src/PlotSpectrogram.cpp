/*
 * Draws gridded values as a colour image, as contour lines with labels, or both. setGridData
 * caches raw pointers into the data object and spreads the values onto the grid lines: first along
 * x into m_rowNodes, then along y into m_gridNodes. Colour lookup goes through cellValue, which
 * interpolates between nodes or picks the stored value, while contours are traced on the nodes
 * alone. NaN marks missing values throughout. Construction lines are painted into the image, or
 * with the contours when no image is shown.
 */
#include "GRAFO/PlotSpectrogram.h"

#include "GRAFO/ColorGrid3DData.h"

#include <ZEK/MessageRouter.h>

#include <QPainter>
#include <QtMath>

#include <qwt_color_map.h>
#include <qwt_scale_map.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace GRAFO {

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();

/*! CONREC case table: index by the signs (+1) of the three triangle vertices against the level. */
const int CASE_TABLE[3][3][3] = {
	{ { 0, 0, 8 }, { 0, 2, 5 }, { 7, 6, 9 } },
	{ { 0, 3, 4 }, { 1, 3, 1 }, { 4, 3, 0 } },
	{ { 9, 6, 7 }, { 5, 2, 0 }, { 8, 0, 0 } }
};

/*! Index of the grid interval holding v: first entry not below v, minus one unless it is the first. */
int intervalIndex(const double * grid, int size, double v) {
	int i = 0;
	while (i < size - 1 && grid[i] < v)
		++i;
	return i > 0 ? i - 1 : 0;
}

} // namespace


PlotSpectrogram::PlotSpectrogram(const QString & title) :
	QwtPlotSpectrogram(title)
{
}


PlotSpectrogram::~PlotSpectrogram() = default;


void PlotSpectrogram::setGridData(ColorGrid3DData * data, bool interpolated) {
	// The plot item takes ownership of data. The pointers cached below lead into its vectors, so
	// these must not be resized while the item uses them.
	setData(data);
	m_interpolated = interpolated;
	m_xGridSize = static_cast<int>(data->xGrid().size());
	m_xGrid = data->xGrid().data();
	m_yGridSize = static_cast<int>(data->yGrid().size());
	m_yGrid = data->yGrid().data();
	m_xValueCount = data->xValueCount();
	m_yValueCount = data->yValueCount();
	m_valueCount = m_xValueCount * m_yValueCount;
	m_values = data->values().data();

	const int nx = m_xGridSize;
	// m_rowNodes has one row per row of values and m_gridNodes one per y grid line; both have one
	// column per x grid line.
	m_rowNodes.assign(static_cast<std::size_t>(m_yValueCount) * nx, NaN);
	m_gridNodes.assign(static_cast<std::size_t>(m_yGridSize) * nx, NaN);
	// With as many values as x lines, the values lie on the lines and need no spreading. Otherwise
	// they belong to cells, and there must be one more line than values.
	const bool valuesAtLines = m_xGridSize == m_xValueCount;
	for (int r = 0; r < m_yValueCount; ++r) {
		double * row = &m_rowNodes[static_cast<std::size_t>(r) * nx];
		const double * vals = m_values + static_cast<std::size_t>(r) * m_xValueCount;
		if (valuesAtLines) {
			std::copy(vals, vals + m_xValueCount, row);
			continue;
		}
		for (int c = 0; c < m_xValueCount; ++c) {
			const double v = vals[c];
			// The node left of a missing cell is not lost: the previous cell has already written
			// it as its right edge.
			if (std::isnan(v))
				continue;
			if (c > 0 && !std::isnan(vals[c - 1])) {
				const double wL = m_xGrid[c] - m_xGrid[c - 1];
				const double wR = m_xGrid[c + 1] - m_xGrid[c];
				// Interpolates between the cell centres at their common line. For widths 1 and 3,
				// h is 0.25, so the nearer left value weighs 0.75.
				const double h = wL / (wL + wR);
				row[c] = (1 - h) * vals[c - 1] + h * v;
			}
			else
				row[c] = v;
			// At the end of a row or before a gap there is no right neighbour, so the value is
			// carried unchanged to the cell's right edge.
			if (c == m_xValueCount - 1 || std::isnan(vals[c + 1]))
				row[c + 1] = v;
		}
	}
	// The outermost y lines have rows on one side only and take them over unchanged. This needs
	// one more y line than rows of values.
	if (m_yValueCount > 0) {
		std::copy(m_rowNodes.begin(), m_rowNodes.begin() + nx, m_gridNodes.begin());
		std::copy(m_rowNodes.end() - nx, m_rowNodes.end(),
				  m_gridNodes.begin() + static_cast<std::ptrdiff_t>(m_yValueCount) * nx);
	}
	for (int k = m_yValueCount - 1; k >= 1; --k) {
		const double * e = &m_rowNodes[static_cast<std::size_t>(k - 1) * nx];
		const double * f = &m_rowNodes[static_cast<std::size_t>(k) * nx];
		const double wL = m_yGrid[k] - m_yGrid[k - 1];
		const double wU = m_yGrid[k + 1] - m_yGrid[k];
		// Here h is the weight of the lower row e. For a lower height of 1 and an upper one of 3
		// it is 0.75, since the lower centre is nearer.
		const double h = wU / (wL + wU);
		double * node = &m_gridNodes[static_cast<std::size_t>(k) * nx];
		for (int i = 0; i < nx; ++i) {
			// A missing row is replaced by the other one; the node stays NaN only if both are
			// missing.
			if (!std::isnan(e[i]) && !std::isnan(f[i]))
				node[i] = (1 - h) * f[i] + h * e[i];
			else if (!std::isnan(e[i]))
				node[i] = e[i];
			else
				node[i] = f[i];
		}
	}
}


double PlotSpectrogram::cellValue(int cellIndex, double x, double y) const {
	if (cellIndex < 0 || cellIndex >= m_valueCount)
		return NaN;
	// Values are stored row by row. The range check above also rules out a column count of 0 in
	// this division.
	const int row = cellIndex / m_xValueCount;
	const int col = cellIndex % m_xValueCount;
	const int nx = m_xGridSize;
	if (m_interpolated) {
		const double * n0 = &m_gridNodes[static_cast<std::size_t>(row) * nx];
		// With a single line in either direction there is no interval to interpolate over.
		if (m_xGridSize == 1 || m_yGridSize == 1)
			return n0[col];
		const double * n1 = n0 + nx;
		const int c1 = std::min(col + 1, nx - 1);
		// The column must have a line to its right, or this divides by zero. valueAt and
		// renderImage keep to that by never passing the last line as column.
		const double a = (x - m_xGrid[col]) / (m_xGrid[c1] - m_xGrid[col]);
		const double b = (y - m_yGrid[row]) / (m_yGrid[row + 1] - m_yGrid[row]);
		// Bilinear weights: a = 0.25 and b = 0.5 give 0.375 to each left node and 0.125 to each
		// right node.
		return (1 - a) * (1 - b) * n0[col] + a * (1 - b) * n0[c1] + a * b * n1[c1] + (1 - a) * b * n1[col];
	}
	if (m_xGridSize != m_xValueCount || m_xGridSize == 1)
		return m_values[cellIndex];
	const int c1 = std::min(col + 1, nx - 1);
	const double a = (x - m_xGrid[col]) / (m_xGrid[c1] - m_xGrid[col]);
	const double * rowNodes = &m_rowNodes[static_cast<std::size_t>(row) * nx];
	// Values on lines are coloured by the nearest line in x. Between lines at 10 and 20, x = 15
	// still takes the left value and 16 the right one.
	return a <= 0.5 ? rowNodes[col] : rowNodes[c1];
}


double PlotSpectrogram::valueAt(double x, double y) const {
	if (m_valueCount == 0)
		return NaN;
	// Positions outside the grid are assigned to the border cells, so no index runs out of range.
	const int col = intervalIndex(m_xGrid, m_xGridSize, x);
	const int row = intervalIndex(m_yGrid, m_yGridSize, y);
	return cellValue(row * m_xValueCount + col, x, y);
}


QRectF PlotSpectrogram::boundingRect() const {
	if (m_xGridSize == 0 || m_yGridSize == 0)
		return QRectF(1, 1, -2, -2);
	const double x0 = std::min(m_xGrid[0], m_xGrid[m_xGridSize - 1]);
	const double x1 = std::max(m_xGrid[0], m_xGrid[m_xGridSize - 1]);
	const double y0 = std::min(m_yGrid[0], m_yGrid[m_yGridSize - 1]);
	const double y1 = std::max(m_yGrid[0], m_yGrid[m_yGridSize - 1]);
	return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}


QPen PlotSpectrogram::contourPen(double level) const {
	QPen pen = m_contourPenTemplate;
	// The template supplies width and style; the colour comes from the colour map at this level if
	// there is one.
	if (colorMap() != nullptr && data() != nullptr)
		pen.setColor(QColor::fromRgba(colorMap()->rgb(data()->interval(Qt::ZAxis), level)));
	return pen;
}


QImage PlotSpectrogram::renderImage(const QwtScaleMap & xMap, const QwtScaleMap & yMap, const QRectF & area,
	const QSize & imageSize) const
{
	if (m_gridNodes.empty() || area.isEmpty() || imageSize.isEmpty() || colorMap() == nullptr)
		return QImage();
	const bool rgb = colorMap()->format() == QwtColorMap::RGB;
	QImage image(imageSize, rgb ? QImage::Format_ARGB32 : QImage::Format_Indexed8);
	if (!rgb) {
		image.setColorTable(colorMap()->colorTable(data()->interval(Qt::ZAxis)));
		image.fill(0);
		return image;
	}
	// Cells without a value are skipped below and let the canvas show through.
	image.fill(Qt::transparent);
	const QwtInterval range = data()->interval(Qt::ZAxis);
	if (!range.isValid()) {
		ZEK::postMessage("Invalid data/z-value range.", ZEK::MessageType::Error,
						 "[GrafoSpectrogramChart::renderImage]", -1);
		return image;
	}
	const QRect imageRect(0, 0, imageSize.width(), imageSize.height());
	const bool valuesAtLines = m_xGridSize == m_xValueCount;
	for (int idx = 0; idx < m_valueCount; ++idx) {
		if (std::isnan(m_values[idx]))
			continue;
		const int row = idx / m_xValueCount;
		const int col = idx % m_xValueCount;
		// Values on lines form one cell fewer than there are columns, so the last column has no
		// right edge.
		if (valuesAtLines && col == m_xValueCount - 1)
			continue;
		int px0 = static_cast<int>(xMap.transform(m_xGrid[col]));
		int px1 = static_cast<int>(xMap.transform(m_xGrid[col + 1]));
		int py0 = static_cast<int>(yMap.transform(m_yGrid[row]));
		int py1 = static_cast<int>(yMap.transform(m_yGrid[row + 1]));
		// Pixel rows usually grow against the y axis, so the edges can arrive in reverse order.
		if (px0 > px1)
			std::swap(px0, px1);
		if (py0 > py1)
			std::swap(py0, py1);
		// The far edge is left to the neighbour: edges at 10, 20 and 30 give pixels 10 to 19 and
		// 20 to 29. Cells narrower than a pixel can come out empty.
		const QRect cell = QRect(QPoint(px0, py0), QPoint(px1 - 1, py1 - 1)).intersected(imageRect);
		if (cell.isEmpty())
			continue;
		for (int py = cell.top(); py <= cell.bottom(); ++py) {
			QRgb * line = reinterpret_cast<QRgb *>(image.scanLine(py));
			const double y = yMap.invTransform(py);
			for (int px = cell.left(); px <= cell.right(); ++px) {
				// The colour is evaluated per pixel, not per cell. A NaN here, such as from a
				// missing neighbour line, is painted opaque white.
				const double v = cellValue(idx, xMap.invTransform(px), y);
				line[px] = std::isnan(v) ? 0xffffffffu : colorMap()->rgb(range, v);
			}
		}
	}
	QPainter painter(&image);
	drawConstructionLines(&painter, xMap, yMap, QRectF(imageRect));
	return image;
}


QwtRasterData::ContourLines PlotSpectrogram::renderContourLines(const QRectF & rect, const QSize & raster) const {
	QwtRasterData::ContourLines lines;
	const QList<double> levels = contourLevels();
	// The raster size is only checked for validity; the lines are traced on the data grid, so
	// their detail does not depend on it.
	if (levels.isEmpty() || !rect.isValid() || !raster.isValid() || m_gridNodes.empty())
		return lines;
	const QwtInterval range = data()->interval(Qt::ZAxis);
	const bool ignoreOutOfRange = testConrecFlag(QwtRasterData::IgnoreOutOfRange) && range.isValid();
	const bool ignoreOnLevel = testConrecFlag(QwtRasterData::IgnoreAllVerticesOnLevel);
	const int nx = m_xGridSize;
	const int cornerI[4] = { 0, 1, 1, 0 };
	const int cornerK[4] = { 0, 0, 1, 1 };
	for (int i = 0; i + 1 < m_xGridSize; ++i) {
		for (int k = 0; k + 1 < m_yGridSize; ++k) {
			double z[5], xs[5], ys[5];
			bool valid = true;
			// Corners are numbered 1 to 4 around the cell, starting at line i, k; index 0 is
			// reserved for the centre.
			for (int j = 0; j < 4; ++j) {
				z[j + 1] = m_gridNodes[static_cast<std::size_t>(k + cornerK[j]) * nx + i + cornerI[j]];
				xs[j + 1] = m_xGrid[i + cornerI[j]];
				ys[j + 1] = m_yGrid[k + cornerK[j]];
				valid = valid && !std::isnan(z[j + 1]);
			}
			// A cell with a missing corner yields no lines, which leaves a gap in the contour.
			if (!valid)
				continue;
			const double zMin = std::min(std::min(z[1], z[2]), std::min(z[3], z[4]));
			const double zMax = std::max(std::max(z[1], z[2]), std::max(z[3], z[4]));
			if (ignoreOutOfRange && !(range.contains(zMin) && range.contains(zMax)))
				continue;
			// Relies on the levels being sorted in ascending order.
			if (zMax < levels.first() || zMin > levels.last())
				continue;
			// The mean of the corners gives the cell a centre vertex, which splits it into four
			// triangles, each crossed by a level in at most one straight segment.
			z[0] = 0.25 * (z[1] + z[2] + z[3] + z[4]);
			xs[0] = 0.5 * (m_xGrid[i] + m_xGrid[i + 1]);
			ys[0] = 0.5 * (m_yGrid[k] + m_yGrid[k + 1]);
			for (double level : levels) {
				if (level < zMin || level > zMax)
					continue;
				double h[5];
				int sh[5];
				for (int m = 0; m < 5; ++m) {
					h[m] = z[m] - level;
					sh[m] = h[m] > 0 ? 1 : (h[m] < 0 ? -1 : 0);
				}
				// Finds the zero of h along an edge: h = -1 at x = 0 and h = 3 at x = 4 give x =
				// 1. The table selects it only for edges whose ends have opposite signs, so the
				// divisor is not 0.
				auto xsect = [&](int p1, int p2) { return (h[p2] * xs[p1] - h[p1] * xs[p2]) / (h[p2] - h[p1]); };
				auto ysect = [&](int p1, int p2) { return (h[p2] * ys[p1] - h[p1] * ys[p2]) / (h[p2] - h[p1]); };
				for (int m = 1; m <= 4; ++m) {
					// Each triangle joins two neighbouring corners to the centre; the fourth wraps
					// round to corner 1.
					const int m1 = m, m2 = 0, m3 = m != 4 ? m + 1 : 1;
					if (ignoreOnLevel && sh[m1] == 0 && sh[m2] == 0 && sh[m3] == 0)
						continue;
					// Signs -1, -1, +1 look up entry [0][0][2], which is 8: the segment runs from
					// edge m2-m3 to edge m3-m1.
					const int caseValue = CASE_TABLE[sh[m1] + 1][sh[m2] + 1][sh[m3] + 1];
					QPointF p1, p2;
					switch (caseValue) {
						case 1: p1 = QPointF(xs[m1], ys[m1]); p2 = QPointF(xs[m2], ys[m2]); break;
						case 2: p1 = QPointF(xs[m2], ys[m2]); p2 = QPointF(xs[m3], ys[m3]); break;
						case 3: p1 = QPointF(xs[m3], ys[m3]); p2 = QPointF(xs[m1], ys[m1]); break;
						case 4: p1 = QPointF(xs[m1], ys[m1]); p2 = QPointF(xsect(m2, m3), ysect(m2, m3)); break;
						case 5: p1 = QPointF(xs[m2], ys[m2]); p2 = QPointF(xsect(m3, m1), ysect(m3, m1)); break;
						case 6: p1 = QPointF(xs[m3], ys[m3]); p2 = QPointF(xsect(m1, m2), ysect(m1, m2)); break;
						case 7: p1 = QPointF(xsect(m1, m2), ysect(m1, m2)); p2 = QPointF(xsect(m2, m3), ysect(m2, m3)); break;
						case 8: p1 = QPointF(xsect(m2, m3), ysect(m2, m3)); p2 = QPointF(xsect(m3, m1), ysect(m3, m1)); break;
						case 9: p1 = QPointF(xsect(m3, m1), ysect(m3, m1)); p2 = QPointF(xsect(m1, m2), ysect(m1, m2)); break;
						// Case 0 has no segment; continue moves on to the next triangle.
						default: continue;
					}
					// Points are appended in pairs, so the polygon is a set of separate segments
					// and not a path. drawLabels depends on each even index starting a segment.
					lines[level] << p1 << p2;
				}
			}
		}
	}
	return lines;
}


void PlotSpectrogram::drawContourLines(QPainter * painter, const QwtScaleMap & xMap, const QwtScaleMap & yMap,
	const QwtRasterData::ContourLines & lines) const
{
	QwtPlotSpectrogram::drawContourLines(painter, xMap, yMap, lines);
	// With an image, renderImage has already painted these lines.
	if (!testDisplayMode(QwtPlotSpectrogram::ImageMode))
		drawConstructionLines(painter, xMap, yMap, QRectF(painter->window()));
	if (m_labelFlags != 0)
		drawLabels(painter, xMap, yMap, lines);
}


void PlotSpectrogram::drawLabels(QPainter * painter, const QwtScaleMap & xMap, const QwtScaleMap & yMap,
	const QwtRasterData::ContourLines & lines) const
{
	const QRectF window(painter->window());
	const QRectF labelRect = window.adjusted(m_labelMargin, m_labelMargin, -m_labelMargin, -m_labelMargin);
	const QList<double> levels = contourLevels();
	const double xRange = xMap.s2() - xMap.s1();
	const double yRange = yMap.s2() - yMap.s1();
	// Turns a slope in plot units into one on screen. With ranges 10 and 100 on a 200 x 100 window
	// the factor is 20, so dx = 1 and dy = 20, both 20 pixels, give 45 degrees.
	const double aspect = (xRange != 0 && window.height() != 0)
		? (yRange / xRange) * (window.width() / window.height()) : 1.0;
	const int step = std::max(1, m_labelLevelStep);
	for (int li = 0; li < levels.size(); li += step) {
		const double level = levels[li];
		// The default pen takes precedence; without one the pen of the level is used, and a level
		// with neither gets no label.
		QPen pen = defaultContourPen();
		if (pen.style() == Qt::NoPen)
			pen = contourPen(level);
		if (pen.style() == Qt::NoPen)
			continue;
		const QPolygonF poly = lines.value(level);
		const int n = poly.size();
		if (n < 2)
			continue;
		std::vector<int> segments; // index of the segment start point
		if (m_labelFlags & LabelsEvenlySpaced) {
			// Spreads the labels evenly over the points: n = 40 with 2 per line gives s = 10 and
			// labels at 10 and 30. An odd s is lowered by one so that the index remains a segment
			// start.
			int s = (n / 2) / std::max(1, m_labelsPerLine);
			if (s % 2 == 1)
				--s;
			if (s > 0)
				for (int i = s; i < n - 1; i += 2 * s)
					segments.push_back(i);
		}
		int extreme[4] = { -1, -1, -1, -1 };
		for (int i = 0; i + 1 < n; i += 2) {
			const QPointF p(xMap.transform(poly[i].x()), yMap.transform(poly[i].y()));
			if (!labelRect.contains(p))
				continue;
			auto px = [&](int j) { return QPointF(xMap.transform(poly[j].x()), yMap.transform(poly[j].y())); };
			if (extreme[0] < 0 || p.x() < px(extreme[0]).x()) extreme[0] = i;
			if (extreme[1] < 0 || p.x() > px(extreme[1]).x()) extreme[1] = i;
			// Height is compared in plot units, so lowest means the smallest y value even though
			// pixel rows grow downwards.
			if (extreme[2] < 0 || poly[i].y() < poly[extreme[2]].y()) extreme[2] = i;
			if (extreme[3] < 0 || poly[i].y() > poly[extreme[3]].y()) extreme[3] = i;
		}
		const int flagBits[4] = { LabelLeftmost, LabelRightmost, LabelLowest, LabelHighest };
		for (int f = 0; f < 4; ++f)
			if ((m_labelFlags & flagBits[f]) && extreme[f] >= 0)
				segments.push_back(extreme[f]);

		const QString text = QString::number(level, 'g', 6);
		painter->save();
		painter->setFont(m_labelFont);
		const QFontMetricsF fm(m_labelFont);
		const QRectF textRect = fm.boundingRect(text);
		for (int i : segments) {
			if (i + 1 >= n)
				continue;
			const double dx = poly[i + 1].x() - poly[i].x();
			const double dy = poly[i + 1].y() - poly[i].y();
			// Negated because the painter turns clockwise for positive angles.
			double angle = -qRadiansToDegrees(std::atan2(dy, dx * aspect));
			// A segment running leftwards would put the text upside down; the extra half turn
			// keeps it readable.
			if (dx < 0)
				angle -= 180;
			painter->save();
			painter->translate(xMap.transform(poly[i].x()), yMap.transform(poly[i].y()));
			painter->rotate(angle);
			painter->translate(-textRect.width() / 2, textRect.top() / 10);
			// The background box goes first so that the text is drawn over it.
			painter->setPen(Qt::NoPen);
			painter->setBrush(m_labelBrush);
			painter->drawRect(textRect);
			painter->setPen(pen);
			painter->drawText(QPointF(0, 0), text);
			painter->restore();
		}
		painter->restore();
	}
}


void PlotSpectrogram::drawConstructionLines(QPainter * painter, const QwtScaleMap & xMap, const QwtScaleMap & yMap,
	const QRectF & rect) const
{
	if (m_constructionLinePen.style() == Qt::NoPen)
		return;
	typedef std::vector<TABLO::GridCoordinates::Segment> Segments;
	auto horizontal = [&](const Segments & segs) {
		for (const TABLO::GridCoordinates::Segment & s : segs) {
			const double y = yMap.transform(s.m_position);
			if (y < rect.top() || y > rect.bottom())
				continue;
			double x0 = xMap.transform(s.m_start), x1 = xMap.transform(s.m_end);
			// An inverted axis swaps the ends; they must be in order for the clipping to the
			// rectangle.
			if (x0 > x1)
				std::swap(x0, x1);
			painter->drawLine(QPointF(std::max(x0, rect.left()), y), QPointF(std::min(x1, rect.right()), y));
		}
	};
	auto vertical = [&](const Segments & segs) {
		for (const TABLO::GridCoordinates::Segment & s : segs) {
			const double x = xMap.transform(s.m_position);
			if (x < rect.left() || x > rect.right())
				continue;
			double y0 = yMap.transform(s.m_start), y1 = yMap.transform(s.m_end);
			if (y0 > y1)
				std::swap(y0, y1);
			painter->drawLine(QPointF(x, std::max(y0, rect.top())), QPointF(x, std::min(y1, rect.bottom())));
		}
	};
	painter->save();
	QPen pen = m_constructionLinePen;
	painter->setPen(pen);
	horizontal(m_constructionLines.m_horizontalMaterialLines);
	vertical(m_constructionLines.m_verticalMaterialLines);
	// Border lines are twice as wide as material lines. A pen of width 0 stays at 0, which Qt
	// draws one pixel wide.
	pen.setWidthF(pen.widthF() * 2);
	painter->setPen(pen);
	horizontal(m_constructionLines.m_horizontalBorderLines);
	vertical(m_constructionLines.m_verticalBorderLines);
	painter->restore();
}

} // namespace GRAFO
