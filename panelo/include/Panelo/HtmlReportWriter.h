#ifndef Panelo_HtmlReportWriterH
#define Panelo_HtmlReportWriterH

#include <Panelo/ReportDocumentWriter.h>

namespace Panelo {

/*! Writes a report as an XHTML document with its images in a directory beside it. */
class HtmlReportWriter : public ReportDocumentWriter {
public:
	QString id() const override;
	QString displayName() const override;
	QString fileFilter() const override;
	QStringList extensions() const override;
	bool write(const std::vector<ReportDocumentFrame> & frames, const QString & fileName,
			   QString * errorMessage) const override;
};

} // namespace Panelo

#endif // Panelo_HtmlReportWriterH
