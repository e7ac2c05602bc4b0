#ifndef KorReportFrameOutputsBaseH
#define KorReportFrameOutputsBaseH

#include <cstddef>
#include <memory>
#include <vector>

#include <QString>

#include <Panelo/Table.h>
#include <Panelo/TextFrame.h>

#include "KorReportFrameBase.h"
#include "KorReportFrameFunctions.h"
#include "KorReportFrameOutputAssignment2DHelper.h"

class KorReportBase;

/*! The outputs chapter of an input report as the 1D and 2D reports share it: the output grids,
	the outputs of the whole construction and one numbered section per assigned area, which ends
	with the area's outputs. What a section shows of the area itself before its outputs is the
	derived frame's part.
*/
class KorReportFrameOutputsBase : public KorReportFrameBase {
public:
	~KorReportFrameOutputsBase() override;

	/*! Builds the items anew (the items of an earlier layout are dropped first). */
	void update(QPaintDevice * device, double width) override;
	/*! Groups the output assignments of the report's project anew; with numbered sketches the
		sketches are numbered 1..n, one per area group. */
	void updateOutputGroups();

	const Panelo::Table & gridTable() const { return m_gridTable; }
	const std::vector<OutputAssignmentGroup> & wholeConstructionGroups() const { return m_wholeGroups; }
	const std::vector<OutputAssignmentGroup> & areaGroups() const { return m_areaGroups; }
	/*! Null until the first layout that has whole-construction outputs. */
	const KorReportFrameOutputAssignment2DHelper * wholeConstructionHelper() const { return m_wholeHelper.get(); }
	const std::vector<std::unique_ptr<KorReportFrameOutputAssignment2DHelper> > & areaOutputHelpers() const {
		return m_areaHelpers;
	}

protected:
	/*! With \a sketchPerArea each area group gets a sketch number. */
	KorReportFrameOutputsBase(KorReportBase * report, QTextDocument * textDocument, bool sketchPerArea);

	/*! Drops the area objects of the derived frame (its items are gone already). */
	virtual void clearAreaDetails() = 0;
	/*! Adds what the section of area group \a index shows between its title and its outputs. */
	virtual void addAreaDetails(std::size_t index, const OutputAssignmentGroup & group, QPaintDevice * device,
								double width) = 0;
	/*! Translates \a text in the context of the derived frame. */
	virtual QString translate(const char * text) const = 0;

	KorReportBase *															m_korReport;

private:
	void clearAreaObjects();

	bool																	m_sketchPerArea;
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
	std::vector<std::unique_ptr<KorReportFrameOutputAssignment2DHelper> >	m_areaHelpers;
	std::unique_ptr<KorReportFrameOutputAssignment2DHelper>					m_wholeHelper;
};

#endif // KorReportFrameOutputsBaseH
