#ifndef KorReportBaseH
#define KorReportBaseH

#include <Panelo/Report.h>

#include "KorReportProjectHelper.h"
#include "KorReportSettings.h"

namespace KORVINA {
	class Project;
}

/*! Base of the editor's project reports (input and output, 1D and 2D). It knows the project it
	reports on and keeps the condensed description of that project that the frames read.

	The report documents override setReportData: they call this one first, prepare their own data
	and then call initFrames, which creates the frames anew.
*/
class KorReportBase : public Panelo::Report {
	Q_OBJECT
public:
	/*! The settings are the application's KorReportSettings; the font point size is theirs. */
	KorReportBase(Panelo::ReportSettingsBase * settings, int fontPointSize);
	~KorReportBase() override;

	/*! Takes the project from a Panelo::ReportData1<const KORVINA::Project> and describes it anew
		in the project helper. Creates no frames. */
	void setReportData(const Panelo::ReportData * data) override;
	/*! Drops all frames; report documents create theirs here. */
	void initFrames() override;

	/*! The reported project (not owned); null until the first setReportData. */
	const KORVINA::Project * project() const { return m_project; }
	/*! The condensed description of the project. */
	const KorReportProjectHelper & projectHelper() const { return m_projectHelper; }
	/*! Writable for the frames that cache climate conditions in it. */
	KorReportProjectHelper & projectHelper() { return m_projectHelper; }
	/*! The report settings as the editor's settings class. */
	KorReportSettings * reportSettings() const;

	/*! "<project>_<report>.pdf" in the project's folder. */
	QString suggestedFileName() const override;
	/*! "<project>_<tag>.pdf" in the folder of the project file; empty when the project has no file. */
	static QString pdfFileName(const KORVINA::Project * project, const QString & tag);

protected:
	/*! The report's part of the proposed file name. */
	QString						m_fileNameTag = "Report";

private:
	const KORVINA::Project *	m_project = nullptr;
	KorReportProjectHelper		m_projectHelper;
};

#endif // KorReportBaseH
