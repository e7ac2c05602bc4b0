#ifndef KorReportFrameContactConditionHelperH
#define KorReportFrameContactConditionHelperH

#include <QCoreApplication>
#include <QString>

#include <Panelo/TextFrame.h>

#include "KorReportFrameTableHelper.h"

class QPaintDevice;

namespace KORVINA {
	class ContactCond;
}
namespace Panelo {
	class ReportFrameBase;
}
namespace ZEK {
	class Parameter;
}

/*! Describes one contact condition: a heading with its number and name, a table of its parameters
	and, for a humidity-dependent foil, a chart of the sd-value over relative humidity.
	The items draw the helper's heading and table: the frame owns the helper while it shows them.
*/
class KorReportFrameContactConditionHelper : public KorReportFrameTableHelper {
	Q_DECLARE_TR_FUNCTIONS(KorReportFrameContactConditionHelper)
public:
	KorReportFrameContactConditionHelper(KorReportBase * report, QTextDocument * textDocument);

	/*! Appends the heading "number - name", the table and, for adaptive foils, the sd chart.
		A VOC mass transfer condition gets the heading only. */
	void addContactCondition(const KORVINA::ContactCond & condition, const QString & number,
							 Panelo::ReportFrameBase * frame, QPaintDevice * device, double width, bool splitAfter);

	/*! The heading's text frame. */
	Panelo::TextFrame & heading() { return m_heading; }

private:
	/*! A label row: label centred, text centred and, in three columns, merged over columns 1 and 2. */
	void setTextRow(unsigned int row, const QString & label, const QString & text, int columns);
	/*! A value row: label left, stored value right (format 'g') and the base unit left. */
	void setValueRow(unsigned int row, const QString & label, const ZEK::Parameter & para);
	/*! A resistance row: "Not set", "infinite - no flux" from 1e20 on, else a value row. */
	void setResistanceRow(unsigned int row, const QString & label, const ZEK::Parameter & para);
	void addSdChart(const KORVINA::ContactCond & condition, Panelo::ReportFrameBase * frame, QPaintDevice * device,
					double width, bool splitAfter);

	Panelo::TextFrame	m_heading;
};

#endif // KorReportFrameContactConditionHelperH
