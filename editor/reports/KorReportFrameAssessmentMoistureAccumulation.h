#ifndef KorReportFrameAssessmentMoistureAccumulationH
#define KorReportFrameAssessmentMoistureAccumulationH

#include <memory>

#include <vector>

#include <QCoreApplication>

#include <Panelo/ReportFrameBase.h>
#include <ZEK/UnitVector.h>

namespace Panelo {
	class Table;
	class TextFrame;
}

class KorReportBase;
class KorOutputReportData;

/*! The moisture-accumulation check of a 1D construction (frame id 9): a construction has no risk
	of further moistening when its moisture mass grows from year to year by less than a threshold
	within 10 years. Evaluates the total construction or the sum of the selected layers, shows
	the status with its verdict and charts the moisture mass (and, on request, every layer).
*/
class KorReportFrameAssessmentMoistureAccumulation : public Panelo::ReportFrameBase {
	Q_DECLARE_TR_FUNCTIONS(KorReportFrameAssessmentMoistureAccumulation)
public:
	/*! The outcome of the year-by-year comparison. */
	struct Evaluation {
		/*! First year k whose relative change lies below the threshold; -1 when there is none. */
		int		m_steadyYear = -1;
		/*! Every change of the series was negative: the construction loses water in every year. */
		bool	m_drying = false;
		/*! First year after the steady year whose mass gains the threshold or more again; -1 when none. */
		int		m_laterGainYear = -1;
		/*! The relative gain of that year in percent. */
		double	m_laterGainPercent = 0;
		/*! First year whose change lies within the rounding of its masses on both sides of the
			threshold, where that decides the verdict: then no verdict is given; -1 when there is none. */
		int		m_openYear = -1;
		/*! The steady year is the latest one the rounding of the changes allows: it may be reached earlier. */
		bool	m_steadyAtTheLatest = false;
		/*! The least and the largest relative change of the open year in percent. */
		double	m_openLowPercent = 0;
		double	m_openHighPercent = 0;
	};

	/*! Compares the yearly masses m(k) with m(k-1) against the threshold in percent per year. */
	static Evaluation evaluate(const std::vector<double> & yearlyMasses, double thresholdPercent);

	/*! As above for masses each stored within half of its unit in the last stored digit (units in the
		order of the masses, 0 for a mass stored whole): the change of a year lies between
		(m2 - h2)/(m1 + h1) - 1 and (m2 + h2)/(m1 - h1) - 1. A year counts as below or above the
		threshold only when that whole span does (a bound on it keeps the year open); the verdict is the
		one every reading of the other years gives, however many they are, else m_openYear names the
		first of them. A steady state is looked for within
		the criterion's years. */
	static Evaluation evaluate(const std::vector<double> & yearlyMasses, const std::vector<double> & units,
							   double thresholdPercent);

	/*! "%1 a %2 d %3 h" for a time in s above 0, else "No output data". */
	static QString availableTimeText(double seconds);

	/*! The report is a KorReportOutput1D. */
	KorReportFrameAssessmentMoistureAccumulation(KorReportBase * report, QTextDocument * textDocument);
	~KorReportFrameAssessmentMoistureAccumulation() override;

	/*! Rebuilds the items (earlier ones are dropped) and measures the frame. */
	void update(QPaintDevice * device, double width) override;

protected:
	/*! For the 2D frame: the report is a KorReportOutput2D and only the yearly total series counts. */
	KorReportFrameAssessmentMoistureAccumulation(KorReportBase * report, QTextDocument * textDocument,
												 bool twoDimensional);

private:
	/*! The result data of the concrete output report; null for any other report. */
	const KorOutputReportData * outputData() const;
	/*! Chooses the yearly masses (and for the layer evaluation the summed hourly line): the yearly
		series, else the hourly values at whole years. False with the reason when there are fewer
		than two yearly masses to compare: hourly values are never taken for yearly ones. The masses are
		those at the start and at every whole year from it up to the available time; a missing one is
		named. units: one unit in the last stored digit of each mass (0 for masses stored whole). span
		tells what was compared; tooShort that the run holds fewer than two of them; noMoisture that
		every mass is 0 (nothing to judge). */
	bool collectMasses(const KorOutputReportData & data, bool fromTotal, std::vector<double> & yearly,
					   std::vector<double> & units, ZEK::UnitVector & sumTimes, ZEK::UnitVector & sumValues, QString & reason, QString & span,
					   bool & tooShort, bool & noMoisture) const;
	/*! Adds a time-line chart of the moisture mass. */
	void addChart(QPaintDevice * device, double width, unsigned int s, const ZEK::UnitVector & times,
				  const ZEK::UnitVector & values, const QString & title, const QFont * titleFont);

	KorReportBase *		m_baseReport;
	bool				m_twoDimensional;
	Panelo::TextFrame *	m_heading;
	Panelo::TextFrame *	m_body;
	Panelo::Table *		m_table;
	Panelo::TextFrame *	m_layerHeading;
	/*! Names the moisture-mass result files that could not be read, and why. */
	Panelo::TextFrame *	m_readErrors;
	/*! Says that the results belong to another project or are older than it. */
	std::unique_ptr<Panelo::TextFrame>	m_resultsNotice;
};

#endif // KorReportFrameAssessmentMoistureAccumulationH
