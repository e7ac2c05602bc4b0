#ifndef Panelo_TableBorderLineH
#define Panelo_TableBorderLineH

#include <QLineF>

namespace Panelo {

/*! One grid line of a table; a width of 0 is not drawn. */
struct TableBorderLine {
	QLineF	line;
	/*! Width in device-independent pixels. */
	double	width = 0;
};

} // namespace Panelo

#endif // Panelo_TableBorderLineH
