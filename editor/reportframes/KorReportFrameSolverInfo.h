#ifndef KorReportFrameSolverInfoH
#define KorReportFrameSolverInfoH

#include <QCoreApplication>

#include <Panelo/ReportFrameBase.h>

namespace Panelo {
	class Table;
	class TextFrame;
}

class KorReportBase;

/*! The solver and project settings of a report: calculation method, ice model, start time,
	duration and dimension of the construction. */
class KorReportFrameSolverInfo : public Panelo::ReportFrameBase {
	Q_DECLARE_TR_FUNCTIONS(KorReportFrameSolverInfo)
public:
	KorReportFrameSolverInfo(KorReportBase * report, QTextDocument * textDocument);
	~KorReportFrameSolverInfo() override;

	/*! Rebuilds the items (earlier ones are dropped) and measures the frame. */
	void update(QPaintDevice * device, double width) override;

private:
	KorReportBase *		m_baseReport;
	Panelo::TextFrame *	m_title;
	Panelo::Table *		m_table;
};

#endif // KorReportFrameSolverInfoH
