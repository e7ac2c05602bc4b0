#ifndef KorReportFrameInitialCondition1DH
#define KorReportFrameInitialCondition1DH

#include <memory>
#include <vector>

#include <QCoreApplication>

#include <Panelo/ReportFrameBase.h>
#include <Panelo/Table.h>
#include <Panelo/TextFrame.h>

#include "KorReportFrameInitialConditionHelper.h"

class KorReportBase;

/*! The initial conditions of a 1D construction: the project's default temperature and relative
	humidity, then one section per initial-condition assignment. */
class KorReportFrameInitialCondition1D : public Panelo::ReportFrameBase {
	Q_DECLARE_TR_FUNCTIONS(KorReportFrameInitialCondition1D)
public:
	KorReportFrameInitialCondition1D(KorReportBase * report, QTextDocument * textDocument);
	~KorReportFrameInitialCondition1D() override;

	/*! Builds the items anew (the items of an earlier layout are dropped first). */
	void update(QPaintDevice * device, double width) override;

	const Panelo::Table & defaultTable() const { return m_defaultTable; }
	const std::vector<std::unique_ptr<KorReportFrameInitialConditionHelper> > & helpers() const { return m_helpers; }

private:
	void fillDefaultTable(double width);

	KorReportBase *														m_korReport;
	Panelo::TextFrame													m_title;
	Panelo::TextFrame													m_defaultTitle;
	Panelo::Table														m_defaultTable;
	std::vector<std::unique_ptr<KorReportFrameInitialConditionHelper> >	m_helpers;
};

#endif // KorReportFrameInitialCondition1DH
