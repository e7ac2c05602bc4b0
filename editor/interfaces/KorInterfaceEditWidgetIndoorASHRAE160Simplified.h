#ifndef KorInterfaceEditWidgetIndoorASHRAE160SimplifiedH
#define KorInterfaceEditWidgetIndoorASHRAE160SimplifiedH

#include "KorInterfaceEditWidgetBase.h"

namespace Ui {
	class KorInterfaceEditWidgetIndoorASHRAE160Simplified;
}

namespace WTX {
	class ClimateDataLoader;
}

namespace GRAFO {
	class Chart;
	class LineSeriesContentModel;
}

/*! Vapour pressure in Pa at the temperature T in K and the relative humidity phi (fraction). */
double vaporPressure(double T, double phi);

/*! Editor of an indoor interface with the simplified indoor model of ASHRAE Standard 160: indoor
	temperature from the 24-hour running average outdoor temperature (optionally with the heating
	and air conditioning branch), indoor humidity from the daily average outdoor temperature. Shows
	both design functions, the indoor climate generated from the location climate and a
	comparison of indoor and outdoor vapour pressure.
*/
class KorInterfaceEditWidgetIndoorASHRAE160Simplified : public KorInterfaceEditWidgetBase {
	Q_OBJECT
public:
	explicit KorInterfaceEditWidgetIndoorASHRAE160Simplified(QWidget * parent = nullptr);
	~KorInterfaceEditWidgetIndoorASHRAE160Simplified() override;

	void populateUi(const KORVINA::Interface & iface) override;
	void storeInterface(KORVINA::Interface & iface) override;
	bool checkInput() override;

	/*! Back to the model's defaults; updates the preview. */
	void resetDefaults();
	/*! Draws the design functions and runs the generated climate preview. */
	void updateASHRAE160View();

	/*! Throws a ZEK::Exception unless the climate data are hourly annual data (8760 values) or
		carry their own time points. */
	static void checkHourlyAnnualData(const WTX::ClimateDataLoader & data);

private slots:
	void onInputEdited();

private:
	/*! Shows or hides the three time-series charts. */
	void setExtraChartsVisible(bool visible);
	/*! Both coefficient edits hold valid numbers. */
	bool inputsValid();
	/*! Draws the temperature and humidity design functions. */
	void updateDesignFunctions();

	Ui::KorInterfaceEditWidgetIndoorASHRAE160Simplified *	m_ui;
	GRAFO::LineSeriesContentModel *	m_chartModelTemperatureFunction;
	GRAFO::LineSeriesContentModel *	m_chartModelHumidityFunction;
	GRAFO::LineSeriesContentModel *	m_chartModelIndoorT;
	GRAFO::LineSeriesContentModel *	m_chartModelIndoorRH;
	GRAFO::LineSeriesContentModel *	m_chartModelVaporPressure;
};

#endif // KorInterfaceEditWidgetIndoorASHRAE160SimplifiedH
