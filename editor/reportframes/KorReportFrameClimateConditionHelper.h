#ifndef KorReportFrameClimateConditionHelperH
#define KorReportFrameClimateConditionHelperH

#include <QCoreApplication>
#include <QString>

#include "KorReportFrameTableHelper.h"

class QPaintDevice;

namespace KORVINA {
	class ClimateCond;
}
namespace Panelo {
	class ReportFrameBase;
}

/*! Describes one climate condition in a report frame: a two-column table of its name, kind and
	parameters and, for a data-file condition whose file can be read, a chart of its values.
	The table item draws the helper's table: keep the helper as long as the frame shows it.
*/
class KorReportFrameClimateConditionHelper : public KorReportFrameTableHelper {
	Q_DECLARE_TR_FUNCTIONS(KorReportFrameClimateConditionHelper)
public:
	KorReportFrameClimateConditionHelper(KorReportBase * report, QTextDocument * textDocument);

	/*! Appends the table and, for a readable data file, the chart. Nothing for the kinds External
		and WTX and for an undefined condition. */
	void addClimateConditionTable(const KORVINA::ClimateCond & condition, Panelo::ReportFrameBase * frame,
								  QPaintDevice * device, double width, bool splitAfter);

	/*! Short symbol of a quantity (ClimateCond::condition_t); empty for other values. */
	static QString quantitySymbol(int quantity);
	/*! Title of a quantity; empty for other values. */
	static QString quantityTitle(int quantity);

private:
	void addDataChart(const KORVINA::ClimateCond & condition, Panelo::ReportFrameBase * frame,
					  QPaintDevice * device, double width);
};

#endif // KorReportFrameClimateConditionHelperH
