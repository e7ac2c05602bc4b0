#ifndef KorReportFrameInitialConditionHelperH
#define KorReportFrameInitialConditionHelperH

#include <QCoreApplication>
#include <QString>

#include <Panelo/Table.h>
#include <Panelo/TextFrame.h>

#include "KorReportFrameConstructionView1DHelper.h"

class KorReportBase;
class QPaintDevice;
class QTextDocument;

namespace KORVINA {
	class Assignment;
	class InitialCond;
}
namespace Panelo {
	class ReportFrameBase;
}

/*! Describes one initial condition: a heading, in 1D reports the construction with the assigned
	range marked, and a table with the initial value. The items draw the helper's members: the
	frame owns the helper while it shows them. */
class KorReportFrameInitialConditionHelper {
	Q_DECLARE_TR_FUNCTIONS(KorReportFrameInitialConditionHelper)
public:
	KorReportFrameInitialConditionHelper(KorReportBase * report, QTextDocument * textDocument);

	KorReportFrameInitialConditionHelper(const KorReportFrameInitialConditionHelper &) = delete;
	KorReportFrameInitialConditionHelper & operator=(const KorReportFrameInitialConditionHelper &) = delete;

	/*! Appends the section; a non-empty number is put in front of the heading (2D reports). */
	void addInitialCondition(const KORVINA::InitialCond & condition, const KORVINA::Assignment & assignment,
							 Panelo::ReportFrameBase * frame, QPaintDevice * device, double width, bool splitAfter,
							 const QString & number);

	/*! Label and value text of the condition's initial value; both empty for an unknown kind. */
	static void valueTexts(const KORVINA::InitialCond & condition, QString & label, QString & value);

	const Panelo::TextFrame & heading() const { return m_heading; }
	const KorReportFrameConstructionView1DHelper & viewHelper() const { return m_viewHelper; }
	const Panelo::Table & table() const { return m_table; }

private:
	KorReportBase *							m_report;
	QTextDocument *							m_textDocument;
	Panelo::TextFrame						m_heading;
	KorReportFrameConstructionView1DHelper	m_viewHelper;
	Panelo::Table							m_table;
};

#endif // KorReportFrameInitialConditionHelperH
