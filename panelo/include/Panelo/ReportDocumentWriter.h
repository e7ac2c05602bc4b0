#ifndef Panelo_ReportDocumentWriterH
#define Panelo_ReportDocumentWriterH

#include <QString>
#include <QStringList>

#include <vector>

#include <Panelo/ReportDocumentFrame.h>

namespace Panelo {

/*! Writes the document frames of a laid-out report into an editable document of one format. */
class ReportDocumentWriter {
public:
	virtual ~ReportDocumentWriter();

	/*! Short identifier of the format. */
	virtual QString id() const = 0;
	/*! Name of the format shown to the user. */
	virtual QString displayName() const = 0;
	/*! Filter for file dialogs. */
	virtual QString fileFilter() const = 0;
	/*! File suffixes without dot; the first is the default. */
	virtual QStringList extensions() const = 0;
	/*! Writes the frames into the file; false with the reason in errorMessage (when given) on failure. */
	virtual bool write(const std::vector<ReportDocumentFrame> & frames, const QString & fileName,
					   QString * errorMessage) const = 0;
};

} // namespace Panelo

#endif // Panelo_ReportDocumentWriterH
