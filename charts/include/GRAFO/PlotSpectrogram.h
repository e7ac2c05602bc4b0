#ifndef GRAFO_PlotSpectrogramH
#define GRAFO_PlotSpectrogramH

#include <QBrush>
#include <QFont>
#include <QPen>

#include <vector>

#include <qwt_plot_spectrogram.h>

#include <TABLO/GridCoordinates.h>

namespace GRAFO {

class ColorGrid3DData;

/*! The spectrogram of a colour-grid series: paints the cells of its grid into the image itself,
	computes contour lines on the grid (not on a screen raster), labels them and draws the
	construction lines of the model over image and contours.
*/
class PlotSpectrogram : public QwtPlotSpectrogram {
public:
	/*! Label flag bits. */
	enum LabelFlags { LabelsEvenlySpaced = 1, LabelLeftmost = 2, LabelRightmost = 4, LabelLowest = 8,
					  LabelHighest = 16 };

	explicit PlotSpectrogram(const QString & title = QString());
	~PlotSpectrogram() override;

	/*! Takes the data (owned through Qwt), stores the interpolation flag and computes the nodes. */
	void setGridData(ColorGrid3DData * data, bool interpolated);
	void setInterpolated(bool interpolated) { m_interpolated = interpolated; }
	/*! The displayed value at a plot position; positions outside the grid use the border cells. */
	double valueAt(double x, double y) const;
	/*! The displayed value inside a known cell (index row * x value count + column). */
	double cellValue(int cellIndex, double x, double y) const;

	void setConstructionLines(const TABLO::GridCoordinates & lines) { m_constructionLines = lines; }
	void setConstructionLinePen(const QPen & pen) { m_constructionLinePen = pen; }
	void setContourPenTemplate(const QPen & pen) { m_contourPenTemplate = pen; }
	void setLabelFlags(int flags) { m_labelFlags = flags; }
	int labelFlags() const { return m_labelFlags; }

	/*! Grid extent; invalid without data. */
	QRectF boundingRect() const override;
	/*! The template pen in the colour map's colour of the level. */
	QPen contourPen(double level) const override;
	/*! Contour segments on the grid, two points per segment, per level. */
	QwtRasterData::ContourLines renderContourLines(const QRectF & rect, const QSize & raster) const override;

	/*! Grid nodes (y grid size rows of x grid size values). */
	const std::vector<double> & gridNodes() const { return m_gridNodes; }

protected:
	QImage renderImage(const QwtScaleMap & xMap, const QwtScaleMap & yMap, const QRectF & area,
					   const QSize & imageSize) const override;
	void drawContourLines(QPainter * painter, const QwtScaleMap & xMap, const QwtScaleMap & yMap,
						  const QwtRasterData::ContourLines & lines) const override;

private:
	void drawConstructionLines(QPainter * painter, const QwtScaleMap & xMap, const QwtScaleMap & yMap,
							   const QRectF & rect) const;
	void drawLabels(QPainter * painter, const QwtScaleMap & xMap, const QwtScaleMap & yMap,
					const QwtRasterData::ContourLines & lines) const;

	int						m_xGridSize = 0;
	const double *			m_xGrid = nullptr;
	int						m_yGridSize = 0;
	const double *			m_yGrid = nullptr;
	int						m_xValueCount = 0;
	int						m_yValueCount = 0;
	int						m_valueCount = 0;
	const double *			m_values = nullptr;
	/*! Per value row, the value at every x grid line. */
	std::vector<double>		m_rowNodes;
	/*! The value at every grid node. */
	std::vector<double>		m_gridNodes;
	bool					m_interpolated = false;
	TABLO::GridCoordinates	m_constructionLines;
	QPen					m_constructionLinePen = QPen(Qt::black, 1);
	QPen					m_contourPenTemplate;
	QFont					m_labelFont = QFont("Helvetica", 8, 75, false);
	QBrush					m_labelBrush = QBrush(QColor(0, 0, 0, 0), Qt::SolidPattern);
	int						m_labelsPerLine = 2;
	int						m_labelMargin = 15;
	int						m_labelLevelStep = 1;
	int						m_labelFlags = LabelHighest;
};

} // namespace GRAFO

#endif // GRAFO_PlotSpectrogramH
