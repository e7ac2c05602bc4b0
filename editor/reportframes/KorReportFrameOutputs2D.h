#ifndef KorReportFrameOutputs2DH
#define KorReportFrameOutputs2DH

#include <memory>
#include <vector>

#include <QCoreApplication>

#include <Panelo/Table.h>
#include <Panelo/TextFrame.h>

#include <PLANO/Sketch2DData.h>

#include "KorReportFrameBase.h"
#include "KorReportFrameFunctions.h"
#include "KorReportFrameOutputAssignment2DHelper.h"

class KorReportBase;

/*! The outputs chapter of a 2D input report: the output grids, the outputs of the whole
	construction and one numbered section per assigned area with its location, a sketch with the
	area's outputs and their table. Sketch i belongs to area group i. */
class KorReportFrameOutputs2D : public KorReportFrameBase {
	Q_DECLARE_TR_FUNCTIONS(KorReportFrameOutputs2D)
public:
	KorReportFrameOutputs2D(KorReportBase * report, QTextDocument * textDocument);
	~KorReportFrameOutputs2D() override;

	/*! Builds the items anew (the items of an earlier layout are dropped first). */
	void update(QPaintDevice * device, double width) override;
	/*! Groups the output assignments of the report's project anew and numbers the sketches 1..n. */
	void updateOutputGroups();

	const Panelo::Table & gridTable() const { return m_gridTable; }
	const std::vector<OutputAssignmentGroup> & wholeConstructionGroups() const { return m_wholeGroups; }
	const std::vector<OutputAssignmentGroup> & areaGroups() const { return m_areaGroups; }
	/*! Null until the first layout that has whole-construction outputs. */
	const KorReportFrameOutputAssignment2DHelper * wholeConstructionHelper() const { return m_wholeHelper.get(); }
	/*! The data of the sketches of the last layout, in sketch order. */
	const std::vector<PLANO::Sketch2DData> & sketchData() const { return m_sketchData; }
	const std::vector<std::unique_ptr<Panelo::Table> > & areaLocationTables() const { return m_areaTables; }
	const std::vector<std::unique_ptr<KorReportFrameOutputAssignment2DHelper> > & areaOutputHelpers() const {
		return m_areaHelpers;
	}

private:
	void clearAreaObjects();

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
	std::vector<std::unique_ptr<KorReportFrameOutputAssignment2DHelper> >	m_areaHelpers;
	std::unique_ptr<KorReportFrameOutputAssignment2DHelper>					m_wholeHelper;
	std::vector<PLANO::Sketch2DData>										m_sketchData;
};

#endif // KorReportFrameOutputs2DH
