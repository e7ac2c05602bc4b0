#ifndef QVEXChartWidgetH
#define QVEXChartWidgetH

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRectF>
#include <QWidget>

class QAction;
class QDomDocument;
class QDomElement;
class QDomNode;
class QFontMetricsF;
class QPainter;
class QSizeF;

class QVEXAbstractChartSeries;
class QVEXChartAxis;

/*! A small 2D line chart: a framed plot area with tick marks on all four sides, a dotted grid,
	tick labels and titles of the primary X (bottom) and Y (left) axes and optionally of the
	secondary axes (X at the top, Y on the right). Each series is drawn against the axis pair
	it names.

	The chart lays itself out from its margins and fonts (growing the left and right margins
	until the Y tick labels fit) and renders axes, grid, series and frame into an off-screen
	pixmap; paint events only copy the pixmap and draw the titles. The user zooms with a
	rubber band (left button; dragging backwards returns to automatic scaling), pans with the
	middle button and exports the chart as an image from the context menu. The configuration
	(not the data) is the XML text of the property chartSettings.

	Diagnostics go to Qt's debug output; nothing is reported to the caller.
*/
class QVEXChartWidget : public QWidget {
	Q_OBJECT
	Q_PROPERTY(QFont tickLabelFont READ tickLabelFont WRITE setTickLabelFont)
	Q_PROPERTY(bool x2AxisVisible READ x2AxisVisible WRITE setX2AxisVisible)
	Q_PROPERTY(bool y2AxisVisible READ y2AxisVisible WRITE setY2AxisVisible)
	Q_PROPERTY(int marginTop READ marginTop WRITE setMarginTop)
	Q_PROPERTY(int marginBottom READ marginBottom WRITE setMarginBottom)
	Q_PROPERTY(int marginLeft READ marginLeft WRITE setMarginLeft)
	Q_PROPERTY(int marginRight READ marginRight WRITE setMarginRight)
	Q_PROPERTY(ZoomOption zoomOption READ zoomOption WRITE setZoomOption)
	Q_PROPERTY(QString chartSettings READ chartSettings WRITE setChartSettings)
public:
	/*! Which axes the rubber band zooms. */
	enum ZoomOption {
		NoZoom = 0,
		HorizontalZoom = 1,
		VerticalZoom = 2,
		BidirectionalZoom = 3
	};
	Q_ENUM(ZoomOption)

	explicit QVEXChartWidget(QWidget * parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());

	/*! An axis title held to length pixels in the metrics' font: whole where it fits, else cut
		with an ellipsis; a title that ends in its unit ("Time step size [h]") keeps the unit
		whole and gives up its name's end ("Time step… [h]") where there is room for the unit. */
	static QString elidedTitle(const QString & title, const QFontMetricsF & metrics, double length);

	QSize sizeHint() const override { return QSize(400, 300); }
	QSize minimumSizeHint() const override { return QSize(300, 200); }

	QVEXChartAxis * x1Axis() const { return m_x1Axis; }
	QVEXChartAxis * x2Axis() const { return m_x2Axis; }
	QVEXChartAxis * y1Axis() const { return m_y1Axis; }
	QVEXChartAxis * y2Axis() const { return m_y2Axis; }

	/*! Adds the series, which the chart then owns, and returns its ID in the chart: its own ID when
		no series of the chart has it, otherwise one more than the largest ID held (not below 1),
		which the series is given. A series already in the chart keeps its ID; null is refused
		with -1. Does not redraw. */
	int addSeries(QVEXAbstractChartSeries * series);
	/*! The series with that ID, or null. */
	QVEXAbstractChartSeries * series(int id) const;

	/*! The plot area of the last layout, in widget coordinates. */
	QRectF plotArea() const;

	QFont tickLabelFont() const { return m_tickLabelFont; }
	void setTickLabelFont(const QFont & font);

	bool x2AxisVisible() const { return m_x2AxisVisible; }
	/*! Showing the secondary X axis raises the top margin to the bottom margin. */
	void setX2AxisVisible(bool visible);
	bool y2AxisVisible() const { return m_y2AxisVisible; }
	/*! Showing the secondary Y axis raises the right margin to the left margin. */
	void setY2AxisVisible(bool visible);

	int marginTop() const { return m_marginTop; }
	void setMarginTop(int margin);
	int marginBottom() const { return m_marginBottom; }
	void setMarginBottom(int margin);
	int marginLeft() const { return m_marginLeft; }
	void setMarginLeft(int margin);
	int marginRight() const { return m_marginRight; }
	void setMarginRight(int margin);

	bool legendVisible() const { return m_legendVisible; }
	/*! Shows or hides the legend: the names of the series with their line samples, framed in the
		plot area's top-left corner. Hidden by default. */
	void setLegendVisible(bool visible);

	bool headroomAbove() const { return m_headroomAbove; }
	/*! With headroom the automatically scaled Y axes reach above the largest value (to the next
		tick where it is on one), so that no curve runs along the plot's top frame. Off by default. */
	void setHeadroomAbove(bool headroom);

	ZoomOption zoomOption() const { return m_zoomOption; }
	void setZoomOption(ZoomOption option) { m_zoomOption = option; }

	/*! The chart's configuration as an XML document text (root 'QVEXChartDocument'). */
	QString chartSettings() const;
	/*! Applies a document written by chartSettings(); the document's series are added to those of
		the chart. A text that is not such a document changes nothing. */
	void setChartSettings(const QString & settings);

public slots:
	/*! Lays out and renders the chart (rendering only while visible). */
	void updateChart();
	/*! Asks for a file name and saves the chart as an image; the format follows the suffix. */
	void exportChartAsPicture();
	/*! Files the sending series under the axes it now names. */
	void seriesAxisChanged();

protected:
	void mousePressEvent(QMouseEvent * event) override;
	void mouseReleaseEvent(QMouseEvent * event) override;
	void mouseMoveEvent(QMouseEvent * event) override;
	void paintEvent(QPaintEvent * event) override;
	void resizeEvent(QResizeEvent * event) override;
	void contextMenuEvent(QContextMenuEvent * event) override;
	void showEvent(QShowEvent * event) override;

private:
	enum Side { Bottom, Top, Left, Right };

	/*! Layout then rendering, when updates are enabled. */
	void layoutAndRender();
	/*! Computes the layout values; the left and right margins grow until the Y tick labels fit. */
	void layoutChart();
	/*! Draws axes, grid, series and frame into the pixmap (only while visible). */
	void renderChart();
	void adjustYScales(const QFontMetricsF & metrics);
	void adjustXScales(const QFontMetricsF & metrics);
	/*! Extent of the series with these IDs (x or y); 0..1 when none is found. */
	void dataRange(const QList<int> & ids, bool x, double & minimum, double & maximum) const;
	void drawTicks(QPainter & painter, const QVEXChartAxis & axis, Side side, const QSizeF & plotSize) const;
	void drawGrid(QPainter & painter, const QSizeF & plotSize) const;
	void drawLegend(QPainter & painter) const;
	/*! How far the bottom (and a shown top) tick labels reach beyond the plot's right edge, with the
		scales and plot width of the last layout. */
	double xLabelOverhang(const QFontMetricsF & metrics) const;
	/*! Pixmap, axis titles and rubber band: what paint events and the image export show. */
	void drawOverlay(QPainter & painter) const;
	void drawRubberBand(QPainter & painter) const;
	/*! Asks Qt to repaint the pixels of the rubber band's lines. */
	void updateRubberBand();
	/*! Removes entries of series deleted by someone else. */
	void dropDeletedSeries();
	void writeXML(QDomDocument & doc, QDomNode & parent) const;
	void readXML(const QDomElement & root);

	QVEXChartAxis *		m_x1Axis = nullptr;
	QVEXChartAxis *		m_x2Axis = nullptr;
	QVEXChartAxis *		m_y1Axis = nullptr;
	QVEXChartAxis *		m_y2Axis = nullptr;
	bool				m_x2AxisVisible = false;
	bool				m_y2AxisVisible = false;

	QPixmap				m_pixmap;
	/*! Width of frame, grid and tick pen; 0 draws a cosmetic one-pixel line. */
	double				m_penWidth = 0;

	/*! All series by ID, drawn in ascending ID order. */
	QMap<int, QPointer<QVEXAbstractChartSeries> >	m_series;
	QList<int>			m_x1List;
	QList<int>			m_x2List;
	QList<int>			m_y1List;
	QList<int>			m_y2List;

	QFont				m_tickLabelFont;
	int					m_marginTop = 30;
	int					m_marginBottom = 50;
	int					m_marginLeft = 50;
	int					m_marginRight = 50;

	bool				m_legendVisible = false;
	bool				m_headroomAbove = false;

	ZoomOption			m_zoomOption = BidirectionalZoom;
	QPoint				m_zoomStart;
	QPoint				m_zoomEnd;
	bool				m_zooming = false;
	QPoint				m_panStart;
	bool				m_panning = false;

	QAction *			m_editChartAction = nullptr;
	QAction *			m_editSeriesAction = nullptr;
	QAction *			m_exportAction = nullptr;

	/*! Layout and rendering are carried out (off during construction and inside one pan step). */
	bool				m_updatesEnabled = false;

	double				m_tickLabelHeight = 0;
	double				m_tickLabelWidth = 0;
	double				m_tickLabelGap = 0;
	double				m_plotTop = 0;
	double				m_plotBottom = 0;
	double				m_plotLeft = 0;
	double				m_plotRight = 0;
	double				m_topTitleBottom = 0;
	double				m_bottomTitleTop = 0;
	double				m_leftTitleRight = 0;
	double				m_rightTitleLeft = 0;
};

#endif // QVEXChartWidgetH
