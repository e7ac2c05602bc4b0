#ifndef WTXGUI_ClimateViewWidgetH
#define WTXGUI_ClimateViewWidgetH

#include <array>

#include <QWidget>

#include <ZEK/UnitVector.h>

class QLabel;
class QScrollArea;
class QwtPlot;
class QwtPlotCurve;

namespace WTXGUI {

class StationInformation;

/*! Preview of one station's climate data: annual mean temperature, annual rain load and one
	chart per quantity (temperature, short-wave, relative humidity, long-wave, rain). */
class ClimateViewWidget : public QWidget {
	Q_OBJECT
public:
	explicit ClimateViewWidget(QWidget * parent = nullptr);
	~ClimateViewWidget() override;

	/*! Shows the station's data; the same file is not drawn twice. */
	void setStation(const StationInformation & station);

	/*! The form. */
	struct Ui {
		QLabel *		labelMeanTemperature = nullptr;
		QLabel *		labelRainLoad = nullptr;
		QScrollArea *	scrollArea = nullptr;
		QwtPlot *		widgetChartTemperature = nullptr;
		QwtPlot *		widgetChartShortwaveRadiation = nullptr;
		QwtPlot *		widgetChartRelativeHumidity = nullptr;
		QwtPlot *		widgetChartLongwaveRadiation = nullptr;
		QwtPlot *		widgetChartRain = nullptr;
	};
	const Ui & ui() const { return m_ui; }

	/*! Curves, in the order temperature, relative humidity, direct, diffuse, long-wave, rain. */
	enum CurveIndex { C_Temperature, C_RelHum, C_Direct, C_Diffuse, C_Longwave, C_Rain, NUM_C };
	const QwtPlotCurve * curve(CurveIndex i) const { return m_curves[static_cast<size_t>(i)]; }

private:
	void formatChart(QwtPlot * plot, const QString & title);
	QwtPlotCurve * addCurve(QwtPlot * plot, const QString & title, const QColor & color);
	/*! Draws a component on its curve, or empties the curve. */
	void showComponent(const StationInformation & station, CurveIndex c, int component, bool show);

	Ui								m_ui;
	std::array<QwtPlotCurve *, NUM_C>	m_curves;
	std::array<ZEK::UnitVector, 9>	m_seriesData;
	ZEK::UnitVector					m_timePoints;
	QString							m_currentFile;
};

} // namespace WTXGUI

#endif // WTXGUI_ClimateViewWidgetH
