#ifndef KorReportFrameContactCondition1DH
#define KorReportFrameContactCondition1DH

#include <memory>
#include <vector>

#include <QCoreApplication>

#include <Panelo/ReportFrameBase.h>
#include <Panelo/TextFrame.h>

#include "KorReportFrameConstructionView1DHelper.h"
#include "KorReportFrameContactConditionHelper.h"

class KorReportBase;

/*! The contact conditions of a 1D construction: the drawing with a numbered, dashed line at every
	assigned place, then the description of each contact condition in the order of first use. */
class KorReportFrameContactCondition1D : public Panelo::ReportFrameBase {
	Q_DECLARE_TR_FUNCTIONS(KorReportFrameContactCondition1D)
public:
	KorReportFrameContactCondition1D(KorReportBase * report, QTextDocument * textDocument);
	~KorReportFrameContactCondition1D() override;

	/*! Builds the items anew (the items of an earlier layout are dropped first). */
	void update(QPaintDevice * device, double width) override;

	/*! The drawing of the last layout; null before the first or when nothing is assigned. */
	const KorReportFrameConstructionView1DHelper * viewHelper() const { return m_viewHelper.get(); }
	/*! The descriptions of the last layout, one per described contact condition. */
	const std::vector<std::unique_ptr<KorReportFrameContactConditionHelper> > & helpers() const { return m_helpers; }

private:
	KorReportBase *														m_korReport;
	Panelo::TextFrame													m_title;
	Panelo::TextFrame													m_message;
	std::unique_ptr<KorReportFrameConstructionView1DHelper>				m_viewHelper;
	std::vector<std::unique_ptr<KorReportFrameContactConditionHelper> >	m_helpers;
};

#endif // KorReportFrameContactCondition1DH
