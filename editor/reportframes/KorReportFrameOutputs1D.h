#ifndef KorReportFrameOutputs1DH
#define KorReportFrameOutputs1DH

#include <memory>
#include <vector>

#include <QCoreApplication>

#include <Panelo/ReportFrameBase.h>
#include <Panelo/Table.h>
#include <Panelo/TextFrame.h>

#include "KorReportFrameConstructionView1DHelper.h"
#include "KorReportFrameFunctions.h"
#include "KorReportFrameOutputAssignment2DHelper.h"

class KorReportBase;

/*! The outputs chapter of a 1D input report: the output grids, the outputs of the whole
	construction and one numbered section per assigned area with its position, the construction
	with the area marked and its outputs. */
class KorReportFrameOutputs1D : public Panelo::ReportFrameBase {
	Q_DECLARE_TR_FUNCTIONS(KorReportFrameOutputs1D)
public:
	KorReportFrameOutputs1D(KorReportBase * report, QTextDocument * textDocument);
	~KorReportFrameOutputs1D() override;

	/*! Builds the items anew (the items of an earlier layout are dropped first). */
	void update(QPaintDevice * device, double width) override;
	/*! Groups the output assignments of the report's project anew. */
	void updateOutputGroups();

	const Panelo::Table & gridTable() const { return m_gridTable; }
	const std::vector<OutputAssignmentGroup> & wholeConstructionGroups() const { return m_wholeGroups; }
	const std::vector<OutputAssignmentGroup> & areaGroups() const { return m_areaGroups; }
	/*! Null until the first layout that has whole-construction outputs. */
	const KorReportFrameOutputAssignment2DHelper * wholeConstructionHelper() const { return m_wholeHelper.get(); }
	const std::vector<std::unique_ptr<Panelo::Table> > & areaPositionTables() const { return m_areaTables; }
	const std::vector<std::unique_ptr<KorReportFrameConstructionView1DHelper> > & areaViewHelpers() const {
		return m_areaViews;
	}
	const std::vector<std::unique_ptr<KorReportFrameOutputAssignment2DHelper> > & areaOutputHelpers() const {
		return m_areaHelpers;
	}

private:
	void clearAreaObjects();
	void addAreaPicture(const OutputAssignmentGroup & group, QPaintDevice * device, double width);

	KorReportBase *															m_korReport;
	Panelo::TextFrame														m_title;
	Panelo::TextFrame														m_gridsTitle;
	Panelo::TextFrame														m_wholeTitle;
	Panelo::TextFrame														m_areasTitle;
	Panelo::TextFrame														m_noGridsText;
	Panelo::TextFrame														m_noWholeText;
	Panelo::TextFrame														m_noAreasText;
	Panelo::Table															m_gridTable;
	std::vector<OutputAssignmentGroup>										m_wholeGroups;
	std::vector<OutputAssignmentGroup>										m_areaGroups;
	std::vector<std::unique_ptr<Panelo::TextFrame> >						m_areaTitles;
	std::vector<std::unique_ptr<Panelo::Table> >							m_areaTables;
	std::vector<std::unique_ptr<KorReportFrameConstructionView1DHelper> >	m_areaViews;
	std::vector<std::unique_ptr<KorReportFrameOutputAssignment2DHelper> >	m_areaHelpers;
	std::unique_ptr<KorReportFrameOutputAssignment2DHelper>					m_wholeHelper;
};

#endif // KorReportFrameOutputs1DH
