#ifndef KorReportBaseH
#define KorReportBaseH

#include <Panelo/Report.h>

class KorReportSettings;

/*! Base of the editor's reports: keeps the report data it was given. This version creates no
	frames yet. */
class KorReportBase : public Panelo::Report {
	Q_OBJECT
public:
	KorReportBase(KorReportSettings * settings, int fontPointSize);

	void setReportData(const Panelo::ReportData * data) override;
	void initFrames() override;

	/*! The data given with setReportData (not owned). */
	const Panelo::ReportData * reportData() const { return m_reportData; }

private:
	const Panelo::ReportData *	m_reportData = nullptr;
};

#endif // KorReportBaseH
