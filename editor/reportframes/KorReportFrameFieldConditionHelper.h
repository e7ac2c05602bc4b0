#ifndef KorReportFrameFieldConditionHelperH
#define KorReportFrameFieldConditionHelperH

#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QString>

#include <Panelo/Table.h>
#include <Panelo/TextFrame.h>

#include "KorReportFrameConstructionView1DHelper.h"

class KorReportBase;
class KorReportFrameClimateConditionHelper;
class QPaintDevice;
class QTextDocument;

namespace KORVINA {
	class Assignment;
	class FieldCond;
}
namespace Panelo {
	class ReportFrameBase;
}

/*! Describes one source (field condition) in an input report: a heading, in a 1D report the
	construction with the source's elements marked, a table of its type, parameters and climate
	references and, when the report settings ask for it, the climate conditions it uses.
	The items draw the helper's heading, table and climate helpers: the frame owns the helper
	while it shows them.
*/
class KorReportFrameFieldConditionHelper {
	Q_DECLARE_TR_FUNCTIONS(KorReportFrameFieldConditionHelper)
public:
	KorReportFrameFieldConditionHelper(KorReportBase * report, QTextDocument * textDocument);
	~KorReportFrameFieldConditionHelper();

	KorReportFrameFieldConditionHelper(const KorReportFrameFieldConditionHelper &) = delete;
	KorReportFrameFieldConditionHelper & operator=(const KorReportFrameFieldConditionHelper &) = delete;

	/*! Appends the description of the source placed by the assignment. A non-empty label is put
		in front of the heading (the running number in 2D reports). */
	void addFieldCondition(const KORVINA::FieldCond & source, const KORVINA::Assignment & assignment,
						   Panelo::ReportFrameBase * frame, QPaintDevice * device, double width, bool splitAfter,
						   const QString & label);

	/*! Appends the heading of the used climate conditions and one description per non-empty
		climate reference of the source. */
	void addUsedClimateConditions(const KORVINA::FieldCond & source, Panelo::ReportFrameBase * frame,
								  QPaintDevice * device, double width);

	/*! Deletes the climate-condition helpers of the last call. */
	void clearClimateConditionHelpers();

	const KorReportFrameConstructionView1DHelper & viewHelper() const { return m_viewHelper; }
	const Panelo::TextFrame & heading() const { return m_heading; }

private:
	/*! Marks the source's elements and adds the 1D drawing (1D reports only). */
	void addDrawing(const KORVINA::Assignment & assignment, Panelo::ReportFrameBase * frame, QPaintDevice * device,
					double width);

	KorReportBase *													m_report;
	QTextDocument *													m_textDocument;
	Panelo::TextFrame												m_heading;
	KorReportFrameConstructionView1DHelper							m_viewHelper;
	Panelo::Table													m_table;
	std::vector<std::unique_ptr<KorReportFrameClimateConditionHelper> >	m_climateHelpers;
	Panelo::TextFrame												m_climateHeading;
};

#endif // KorReportFrameFieldConditionHelperH
