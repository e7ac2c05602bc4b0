#ifndef Panelo_AsciiDocReportWriterH
#define Panelo_AsciiDocReportWriterH

#include <Panelo/ReportDocumentWriter.h>

namespace Panelo {

/*! Writes a report as an AsciiDoc document with its images in a directory beside it. Texts of the
	report never act as AsciiDoc markup: characters that could form directives, macros, attribute
	references, passthroughs or block delimiters are written as numeric character references. */
class AsciiDocReportWriter : public ReportDocumentWriter {
public:
	QString id() const override;
	QString displayName() const override;
	QString fileFilter() const override;
	QStringList extensions() const override;
	bool write(const std::vector<ReportDocumentFrame> & frames, const QString & fileName,
			   QString * errorMessage) const override;
};

} // namespace Panelo

#endif // Panelo_AsciiDocReportWriterH
