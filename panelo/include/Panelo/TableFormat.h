#ifndef Panelo_TableFormatH
#define Panelo_TableFormatH

#include <QColor>

namespace Panelo {

/*! The table style that the report settings keep and frames pass to Table::setFormat. */
struct TableFormat {
	int		columns = 0;
	int		rows = 0;
	double	outerBorderWidth = 0;
	double	innerBorderWidth = 1.0;
	double	margin = 2.0;
	/*! Wanted width in pixels. */
	double	width = 0;
	QColor	backgroundColor = Qt::white;
	int		headerRows = 0;

	/*! A copy with columns, rows, header rows and width replaced. */
	TableFormat adjusted(int newColumns, int newRows, int newHeaderRows, double newWidth) const {
		TableFormat format(*this);
		format.columns = newColumns;
		format.rows = newRows;
		format.headerRows = newHeaderRows;
		format.width = newWidth;
		return format;
	}
};

} // namespace Panelo

#endif // Panelo_TableFormatH
