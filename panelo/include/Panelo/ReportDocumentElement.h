#ifndef Panelo_ReportDocumentElementH
#define Panelo_ReportDocumentElementH

#include <QByteArray>
#include <QString>

#include <Panelo/ReportDocumentTable.h>

namespace Panelo {

/*! One block of content of a laid-out report, as handed to the document writers. */
struct ReportDocumentElement {
	/*! Element kinds shared by the report items and the writers. */
	enum Kind {
		Unspecified = 0,
		Text = 1,
		TableKind = 2,
		ChartImage = 3,
		ConstructionSketchImage = 4,
		PageBreak = 5
	};

	int					kind = Unspecified;
	/*! Class name of the item that made the element. */
	QString				itemType;
	QString				plainText;
	QString				htmlText;
	ReportDocumentTable	table;
	/*! File of an image element; the writers use it when present. */
	QString				imageFileName;
	QByteArray			pngData;
	QString				caption;
};

} // namespace Panelo

#endif // Panelo_ReportDocumentElementH
