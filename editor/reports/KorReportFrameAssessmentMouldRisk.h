#ifndef KorReportFrameAssessmentMouldRiskH
#define KorReportFrameAssessmentMouldRiskH

#include <memory>
#include <utility>

#include <QCoreApplication>
#include <QStringList>

#include <Panelo/ReportFrameBase.h>
#include <ZEK/Path.h>
#include <ZEK/UnitVector.h>

namespace Panelo {
	class TextFrame;
}

class KorReportBase;
class KorReportFrameConstructionView1DHelper;

/*! "Check for mould risk at inner surface" of a 1D construction (frame id 11): the hourly surface
	temperature and relative humidity of the last simulated year are judged by the 80 % test, the
	germination isopleths and the VTT mould index, each with a chart and a verdict.
*/
namespace ZEK {
	class Exception;
}

class KorReportFrameAssessmentMouldRisk : public Panelo::ReportFrameBase {
	Q_DECLARE_TR_FUNCTIONS(KorReportFrameAssessmentMouldRisk)
public:
	/*! The surface data of the last year of the results. */
	struct SurfaceData {
		ZEK::UnitVector	m_times;
		ZEK::UnitVector	m_temperatures;
		ZEK::UnitVector	m_relativeHumidities;
		/*! What the reader left out (a cut last row), one sentence each. */
		QStringList		m_notes;
	};

	/*! Reads the mould result files of the results directory; returns the reason why they cannot be
		used, or an empty text with the data (times in s, temperatures in C, humidities in %). */
	static QString readSurfaceData(const ZEK::Path & resultsDirectory, SurfaceData & data);
	/*! "The result file '<file>' could not be read: <the reader's messages>" (the messages alone
		for an invalid path). */
	static QString unreadableFileText(const ZEK::Path & file, const ZEK::Exception & ex);

	/*! The samples from one year before the last time point (not before 0) to the end. */
	static SurfaceData lastYear(const SurfaceData & data);

	/*! The first gap between two neighbouring times that may hide rows (hidesRows): its start and end; (0, 0) when there is none. Only the steps from
		times[fromStep] to times[fromStep + 1] on are looked at. */
	static std::pair<double, double> firstGap(const std::vector<double> & times, std::size_t fromStep = 0);

	/*! The index of the first step (from times[i] to times[i + 1]) that reaches into the last year
		(lastYear): the step into its first row when that row lies after the year's start (the step
		then hides the year's first hours), else the step after that row. */
	static std::size_t firstStepOfLastYear(const std::vector<double> & times);

	/*! The own step of the times around the span from times[from] to times[to] (from < to): the
		longer of the middle one of the three steps before it and the middle one of the three steps
		after it (whole seconds), so that a change of the output step is no gap while a row missing
		at either step is. Fewer than eight times, or a span without steps on either side, take the
		own step of all of them too. */
	static double ownStepAround(const std::vector<double> & times, std::size_t from, std::size_t to);

	/*! The span from times[from] to times[to] (from < to) may hide rows: it is longer than 1.5 times
		the own step of the grid it belongs to. Around a change of the output step that is the finer
		of the two sides' steps (middle of the three steps before and after, whole seconds), except for
		a span of just the coarser step next to a coarse step on at least one side: a step of the coarser
		grid or the one between the two grids. Between fine steps on both sides it hides rows. */
	static bool hidesRows(const std::vector<double> & times, std::size_t from, std::size_t to);

	/*! The step most neighbouring times have (whole seconds; the longer one on a tie); 0 for fewer
		than two times. */
	static double ownStep(const std::vector<double> & times);

	/*! A run of neighbouring samples that are left out (no number, or outside the physical range). */
	struct LeftOutRun {
		/*! Times of its first and last sample. */
		double		m_from = 0;
		double		m_to = 0;
		/*! Number of its samples; 0 when there is no such run. */
		std::size_t	m_samples = 0;
		/*! The time it covers: from the sample before it to its last one (a run at the start
			covers the own step for its first sample). */
		double		m_covered = 0;
	};
	/*! The first run of samples that are not usable (usable[i] 0) and cover more than the own step
		around them: to the checks it is a gap like missing rows. A single sample left out between
		usable ones covers one step and is no gap. Only runs that reach times[from] or later count. */
	static LeftOutRun firstLongLeftOutRun(const std::vector<double> & times, const std::vector<char> & usable,
										  std::size_t from = 0);

	/*! The samples of data with each lone left-out sample (usable[i] 0 between two usable ones)
		bridged: its temperature and humidity, where they have no number, are interpolated linearly
		in time from its neighbours, so that the checks skip no step for it. A sample whose step to a
		neighbour could hide a sample (more than 1.5 times the own step around it) is not
		bridged. Returns their number. */
	static std::size_t bridgeLoneLeftOut(SurfaceData & data, const std::vector<char> & usable);

	/*! 0 when the index stays below 1, 1 when it reaches 1 but not 2, 2 when it reaches 2. */
	static int vttRiskLevel(const ZEK::UnitVector & mouldIndex);

	/*! The report is a KorReportOutput1D. */
	KorReportFrameAssessmentMouldRisk(KorReportBase * report, QTextDocument * textDocument);
	~KorReportFrameAssessmentMouldRisk() override;

	/*! Rebuilds the items (earlier ones are dropped) and measures the frame. */
	void update(QPaintDevice * device, double width) override;

private:
	/*! Adds the text frame's item with 2s after and 3s before it. */
	void addText(Panelo::TextFrame * text, const QString & html, QPaintDevice * device, double width, bool split);

	KorReportBase *		m_baseReport;
	Panelo::TextFrame *	m_title;
	Panelo::TextFrame *	m_message;
	Panelo::TextFrame *	m_sketchCaption;
	Panelo::TextFrame *	m_rhHeading;
	Panelo::TextFrame *	m_rhResult;
	Panelo::TextFrame *	m_isoplethHeading;
	Panelo::TextFrame *	m_isoplethResult;
	Panelo::TextFrame *	m_vttHeading;
	Panelo::TextFrame *	m_vttResult;
	Panelo::TextFrame *	m_vttExplanation;
	/*! Names the span the checks judged and what the reader left out. */
	std::unique_ptr<Panelo::TextFrame>	m_spanNote;
	/*! Says that the results belong to another project or are older than it. */
	std::unique_ptr<Panelo::TextFrame>	m_resultsNotice;
	std::unique_ptr<KorReportFrameConstructionView1DHelper>	m_viewHelper;
	/*! Spacing unit of the current update. */
	unsigned int		m_spacing = 0;
};

#endif // KorReportFrameAssessmentMouldRiskH
