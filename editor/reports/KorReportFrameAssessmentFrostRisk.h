#ifndef KorReportFrameAssessmentFrostRiskH
#define KorReportFrameAssessmentFrostRiskH

#include <memory>
#include <vector>

#include <QCoreApplication>

#include <Panelo/ReportFrameBase.h>
#include <TABLO/GeoFile.h>
#include <TABLO/Tablo.h>

namespace Panelo {
	class Table;
	struct TableFormat;
	class TextFrame;
}

class KorOutputReportData;
class KorReportBase;
class KorReportFrameConstructionView1DHelper;

/*! The frost-risk check of a 1D construction (frame id 10): a construction risks frost damage
	where more than 30 % of the pore space is filled with water while the temperature is below
	-5 C. Reads the values of the last output time of the solver's frost criterion per element,
	joins neighbouring marked elements into areas, lists them and draws one sketch per area.
*/
class KorReportFrameAssessmentFrostRisk : public Panelo::ReportFrameBase {
	Q_DECLARE_TR_FUNCTIONS(KorReportFrameAssessmentFrostRisk)
public:
	/*! First and last element index of a frost area, both inclusive. */
	typedef std::pair<int, int> Area;

	/*! Maximal runs of values above 0; undefined (NaN) values inside a run do not split it. */
	static std::vector<Area> frostAreas(const std::vector<double> & values);

	/*! The frost result file of the results directory and its geometry file; false with the
		error text when either is missing or unreadable (a row included), or the result holds no
		time point. A cut last row is left out; cutNote then says so. */
	static bool readFrostResult(const ZEK::Path & resultsDirectory, TABLO::Tablo & result,
								TABLO::GeoFile & geometry, QString & error, QString & cutNote);

	/*! The row the check judges: the last one. The solver integrates the criterion from the start
		of the run on and never resets it, so that row holds the frost hours of the whole run up to
		it. False with the reason when a row lies after the run's end (data's simulation duration),
		when a count is negative or a column's sum falls from one row to the next (element and rows
		named), when the last row is the one of the run's start (the run ends before its first year
		end: nothing was integrated) or when one of its cells holds no number. span
		gets the sentence that names the judged span, what the results hold after it and whether
		the run stopped. data may be null (the run then starts at 0 and is taken as finished). */
	static bool judgedRow(TABLO::Tablo & result, const KorOutputReportData * data, const double *& row,
						  QString & span, QString & error);

	/*! True when every element of the results' geometry has exactly one column in the frost
		result and every column names an element of that geometry; else false with the reason
		("No frost data: ..."), the elements or columns named. */
	static bool columnsWhole(const TABLO::Tablo & result, const TABLO::GeoFile & geometry, QString & error);

	/*! The 2 x 2 table telling that the frost check is switched off. */
	static void setNotActivatedTable(Panelo::Table & table, const Panelo::TableFormat & format, double width);
	/*! The 2 x 2 table of a construction without frost area. */
	static void setNoAreaTable(Panelo::Table & table, const Panelo::TableFormat & format, double width);
	/*! The seconds the judged (last) row integrates over: from the run's start up to the row. */
	static double judgedSeconds(const TABLO::Tablo & result, const KorOutputReportData * data);
	/*! The span in s from the run's start (runStart in s from 1 January of the start year) to
		the first calendar year end a whole year after it: the frost result is written at calendar
		year ends, so a run needs to reach this for a verdict. */
	static double neededSeconds(double runStart);
	/*! The 2 x 2 table of a construction without frost area, or, when the judged span is shorter
		than a year (judgedSeconds below a year), the table that gives no verdict and says why:
		the hours missing from a year can only hide frost; it names the span the run would have to
		reach (see neededSeconds()). */
	static void setNoAreaTable(Panelo::Table & table, const Panelo::TableFormat & format, double width,
							   double judgedSeconds, double runStart);
	/*! The 2 x 2 table of an evaluation error. */
	static void setErrorTable(Panelo::Table & table, const Panelo::TableFormat & format, double width,
							  const QString & error);

	/*! The report is a KorReportOutput1D. */
	KorReportFrameAssessmentFrostRisk(KorReportBase * report, QTextDocument * textDocument);
	~KorReportFrameAssessmentFrostRisk() override;

	/*! Rebuilds the items (earlier ones and their sketch helpers are dropped) and measures the frame. */
	void update(QPaintDevice * device, double width) override;

	/*! The sketch helpers of the last update, one per frost area. */
	const std::vector<std::unique_ptr<KorReportFrameConstructionView1DHelper> > & viewHelpers() const { return m_viewHelpers; }

private:
	/*! Frost areas of the construction along x (or y) with the element widths and materials of
		the results' own geometry; false with the error text on failure. span names the judged
		span; a cut last row is named in span or, on failure, in the error text. */
	bool evaluate(bool alongX, std::vector<Area> & areas, std::vector<double> & widths,
				  std::vector<std::string> & materials, QString & span, QString & error) const;
	/*! evaluate() without the note on a cut last row, which goes to cutNote. */
	bool evaluateResult(bool alongX, std::vector<Area> & areas, std::vector<double> & widths,
						std::vector<std::string> & materials, QString & span, QString & error,
						QString & cutNote) const;

	KorReportBase *		m_baseReport;
	Panelo::TextFrame *	m_heading;
	Panelo::TextFrame *	m_body;
	Panelo::Table *		m_table;
	Panelo::TextFrame *	m_sketchNote;
	/*! The seconds of the output year the last evaluation judged (see judgedSeconds()). */
	mutable double		m_judgedSeconds = 0;
	/*! Names the span the check judged. */
	std::unique_ptr<Panelo::TextFrame>	m_spanNote;
	/*! Says that the results belong to another project or are older than it. */
	std::unique_ptr<Panelo::TextFrame>	m_resultsNotice;
	std::vector<std::unique_ptr<KorReportFrameConstructionView1DHelper> >	m_viewHelpers;
};

#endif // KorReportFrameAssessmentFrostRiskH
