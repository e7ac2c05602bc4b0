#ifndef KorReportFrameFieldCondition1DH
#define KorReportFrameFieldCondition1DH

#include <memory>
#include <vector>

#include <QCoreApplication>

#include <Panelo/ReportFrameBase.h>
#include <Panelo/TextFrame.h>

#include "KorReportFrameFieldConditionHelper.h"

class KorReportBase;

/*! The sources of a 1D construction: one description per source assignment, each with the
	drawing of its own range. */
class KorReportFrameFieldCondition1D : public Panelo::ReportFrameBase {
	Q_DECLARE_TR_FUNCTIONS(KorReportFrameFieldCondition1D)
public:
	KorReportFrameFieldCondition1D(KorReportBase * report, QTextDocument * textDocument);
	~KorReportFrameFieldCondition1D() override;

	/*! Builds the items anew (the items of an earlier layout are dropped first). */
	void update(QPaintDevice * device, double width) override;
	/*! Deletes the descriptions of the last layout. */
	void clearHelpers();

	const std::vector<std::unique_ptr<KorReportFrameFieldConditionHelper> > & helpers() const { return m_helpers; }

private:
	KorReportBase *														m_korReport;
	Panelo::TextFrame													m_title;
	Panelo::TextFrame													m_note;
	std::vector<std::unique_ptr<KorReportFrameFieldConditionHelper> >	m_helpers;
};

#endif // KorReportFrameFieldCondition1DH
