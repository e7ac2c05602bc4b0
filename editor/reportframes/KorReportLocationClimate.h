#ifndef KorReportLocationClimateH
#define KorReportLocationClimateH

#include <Panelo/Report.h>

namespace KORVINA {
	class Project;
}

/*! The location climate report: project information and the description, charts and additional
	information of the project's location climate file. Frames are built anew on every
	setReportData. */
class KorReportLocationClimate : public Panelo::Report {
	Q_OBJECT
public:
	/*! Frame ids of this report (shared with the other reports through the report settings). */
	enum FrameIds {
		FrameProjectInfo = 2,
		FrameClimateDescription = 12,
		FrameClimateCharts = 13,
		FrameClimateAdditional = 14
	};

	KorReportLocationClimate(Panelo::ReportSettingsBase * settings, int fontPointSize);

	/*! data must be a Panelo::ReportData1<const KORVINA::Project>; keeps its project and rebuilds the frames. */
	void setReportData(const Panelo::ReportData * data) override;
	void initFrames() override;

	/*! The reported project (not owned), null before the first setReportData. */
	const KORVINA::Project * project() const { return m_project; }
	/*! "<project>_LocationReport.pdf" in the project's folder. */
	QString suggestedFileName() const override;

private:
	const KORVINA::Project *	m_project = nullptr;
};

#endif // KorReportLocationClimateH
