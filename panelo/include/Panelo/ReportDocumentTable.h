#ifndef Panelo_ReportDocumentTableH
#define Panelo_ReportDocumentTableH

#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>

#include <vector>

#include <Panelo/ReportDocumentTableCell.h>
#include <Panelo/TableConstraint.h>

namespace Panelo {

/*! The table part of a table element: a copy of a laid-out table for the document writers. */
struct ReportDocumentTable {
	int			rows = 0;
	int			columns = 0;
	int			headerRows = 0;
	/*! The table's wanted size in pixels. */
	QSize		size;
	double		cellPadding = 0;
	double		margin = 0;
	double		outerBorderWidth = 0;
	double		innerBorderWidth = 0;
	QColor		backgroundColor = Qt::transparent;
	/*! Default font of the table's text document. */
	QFont		font;
	/*! Default style sheet of the table's text document. */
	QString		styleSheet;
	std::vector<TableConstraint>	columnConstraints;
	std::vector<TableConstraint>	rowConstraints;
	/*! The cells, row first. */
	std::vector<std::vector<ReportDocumentTableCell> >	cells;
};

} // namespace Panelo

#endif // Panelo_ReportDocumentTableH
