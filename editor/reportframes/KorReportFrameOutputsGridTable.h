#ifndef KorReportFrameOutputsGridTableH
#define KorReportFrameOutputsGridTableH

#include <QCoreApplication>

class KorReportBase;

namespace Panelo {
	class Table;
}

/*! The table of the output grids of the outputs chapters: one row per interval with start time,
	duration and step size, the grid's name in its first row. */
class KorReportFrameOutputsGridTable {
	Q_DECLARE_TR_FUNCTIONS(KorReportFrameOutputsGridTable)
public:
	/*! Writes the grids of the report's project into the table (full width). */
	static void fill(Panelo::Table & table, const KorReportBase * report, double width);
};

#endif // KorReportFrameOutputsGridTableH
