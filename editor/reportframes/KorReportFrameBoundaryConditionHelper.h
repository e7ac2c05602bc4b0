#ifndef KorReportFrameBoundaryConditionHelperH
#define KorReportFrameBoundaryConditionHelperH

#include <QCoreApplication>

#include "KorReportFrameTableHelper.h"

class QPaintDevice;

namespace KORVINA {
	class BoundaryCond;
}
namespace Panelo {
	class ReportFrameBase;
}

/*! Describes one boundary condition as a two-column table: type and kind, the parameters with
	their values and units, and the climate conditions that feed it. The table is reused by every
	call and drawn by the items added: keep the helper as long as the frame shows them.
*/
class KorReportFrameBoundaryConditionHelper : public KorReportFrameTableHelper {
	Q_DECLARE_TR_FUNCTIONS(KorReportFrameBoundaryConditionHelper)
public:
	KorReportFrameBoundaryConditionHelper(KorReportBase * report, QTextDocument * textDocument);

	/*! Appends the table item; nothing for a type and kind without a description. */
	void addBoundaryConditionTable(const KORVINA::BoundaryCond & condition, Panelo::ReportFrameBase * frame,
								   QPaintDevice * device, double width, bool splitAfter);
};

#endif // KorReportFrameBoundaryConditionHelperH
