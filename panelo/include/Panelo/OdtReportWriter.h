#ifndef Panelo_OdtReportWriterH
#define Panelo_OdtReportWriterH

#include <Panelo/ReportDocumentWriter.h>

namespace Panelo {

/*! Writes a report as an OpenDocument Text package with its images embedded. */
class OdtReportWriter : public ReportDocumentWriter {
public:
	QString id() const override;
	QString displayName() const override;
	QString fileFilter() const override;
	QStringList extensions() const override;
	bool write(const std::vector<ReportDocumentFrame> & frames, const QString & fileName,
			   QString * errorMessage) const override;
};

} // namespace Panelo

#endif // Panelo_OdtReportWriterH
