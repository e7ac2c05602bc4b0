#ifndef KorGeneratedIndoorClimatePreviewH
#define KorGeneratedIndoorClimatePreviewH

#include <functional>

#include <KORVINA/Interface.h>
#include <ZEK/UnitVector.h>

class QLabel;

namespace GRAFO {
	class LineSeriesContentModel;
}

namespace WTX {
	class ClimateDataLoader;
}

/*! The indoor climate that an adaptive indoor model generates from the project's location
	climate, previewed in an indoor widget: the widget's inputs are written into a temporary
	interface, the project model generates its climate conditions and completes them from the
	location climate file (read anew on every run), and the temperature and humidity series are
	charted. The widget fills in what it supplies and calls run(); the project is never changed.
*/
class KorGeneratedIndoorClimatePreview {
public:
	/*! The generated series handed to the widget's additional charting. */
	struct Result {
		/*! Time points in d. */
		ZEK::UnitVector					m_time;
		/*! Indoor temperature in K and relative humidity as a fraction, one value per time point. */
		std::vector<double>				m_temperature;
		std::vector<double>				m_relativeHumidity;
		/*! The loaded location climate. */
		const WTX::ClimateDataLoader *	m_climateData = nullptr;
	};

	/*! Label that stands in place of the charts while no preview can be shown. */
	QLabel *									m_labelCalculationError = nullptr;
	GRAFO::LineSeriesContentModel *				m_chartModelIndoorT = nullptr;
	GRAFO::LineSeriesContentModel *				m_chartModelIndoorRH = nullptr;
	/*! Indoor climate model of the temporary interface. */
	KORVINA::Interface::climateTypeIndoor_t		m_indoorType = KORVINA::Interface::NUM_CTI;
	/*! Silent validity test of the widget's inputs. */
	std::function<bool()>						m_inputsValid;
	/*! Runs after the validity test, before the climate file is looked up (may be empty). */
	std::function<void()>						m_beforeClimateFile;
	/*! Writes the widget's inputs into the temporary interface. */
	std::function<void(KORVINA::Interface &)>	m_storeInterface;
	/*! Shows or hides the widget's preview charts. */
	std::function<void(bool)>					m_setChartsVisible;
	/*! Checks the loaded climate data; throws a ZEK::Exception for data it cannot use (may be empty). */
	std::function<void(const WTX::ClimateDataLoader &)>	m_checkClimateData;
	/*! When set, a climate file that cannot be read or checked is written to the message log. */
	bool										m_logClimateDataErrors = false;
	/*! Charts more of the result after the two series (may be empty). */
	std::function<void(const Result &)>			m_additionalCharting;

	/*! Runs the preview: shows the charts with the new series, or the label with the reason. */
	void run() const;

	/*! Adds the series as data set 0 with the pen colour on first use, else replaces its values. */
	static void setSeries(GRAFO::LineSeriesContentModel * model, const ZEK::UnitVector & x, const ZEK::UnitVector & y,
		const char * color);
};

#endif // KorGeneratedIndoorClimatePreviewH
