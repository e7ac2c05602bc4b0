#ifndef KorReportFrameFieldCondition2DH
#define KorReportFrameFieldCondition2DH

#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QStringList>

#include <Panelo/Table.h>
#include <Panelo/TextFrame.h>

#include <PLANO/Sketch2DData.h>

#include "KorReportFrameBase.h"
#include "KorReportFrameFieldConditionHelper.h"

class KorReportBase;

/*! The sources of a 2D construction: a numbered table with their colours, then per assigned
	source a sketch with its areas and its description. Sketch i belongs to the i-th name (names
	sorted, fixed at construction). */
class KorReportFrameFieldCondition2D : public KorReportFrameBase {
	Q_DECLARE_TR_FUNCTIONS(KorReportFrameFieldCondition2D)
public:
	KorReportFrameFieldCondition2D(KorReportBase * report, QTextDocument * textDocument);
	~KorReportFrameFieldCondition2D() override;

	/*! Builds the items anew (the items of an earlier layout are dropped first). */
	void update(QPaintDevice * device, double width) override;

	const QStringList & names() const { return m_names; }
	const Panelo::Table & overviewTable() const { return m_overviewTable; }
	/*! The data of the sketches of the last layout, in sketch order. */
	const std::vector<PLANO::Sketch2DData> & sketchData() const { return m_sketchData; }
	const std::vector<std::unique_ptr<KorReportFrameFieldConditionHelper> > & helpers() const { return m_helpers; }

private:
	void fillOverviewTable(double width);

	KorReportBase *														m_korReport;
	QStringList															m_names;
	Panelo::TextFrame													m_title;
	Panelo::TextFrame													m_note;
	Panelo::Table														m_overviewTable;
	std::vector<PLANO::Sketch2DData>									m_sketchData;
	std::vector<std::unique_ptr<KorReportFrameFieldConditionHelper> >	m_helpers;
};

#endif // KorReportFrameFieldCondition2DH
