/*
 * Supplies what is specific to field conditions in the 2D condition frame: the texts, the colours,
 * the highlighting and the description of a source. describe turns a name into its assignments and
 * its stored source, and returns a helper already filled into this frame.
 */
#include "KorReportFrameFieldCondition2D.h"

#include <KORVINA/FieldCond.h>
#include <KORVINA/Project.h>

#include "KorReportBase.h"

namespace {

const int FRAME_ID = 8;

} // namespace


KorReportFrameFieldCondition2D::KorReportFrameFieldCondition2D(KorReportBase * report, QTextDocument * textDocument) :
	KorReportFrameConditions2D<KorReportFrameFieldConditionHelper>(report, textDocument, KORVINA::Assignment::AT_FieldCondition, FRAME_ID)
{
}


QString KorReportFrameFieldCondition2D::title() const {
	return tr("Field conditions (sources)");
}


QString KorReportFrameFieldCondition2D::noneAssignedText() const {
	return tr("No field conditions assigned.");
}


const QMap<QString, QColor> & KorReportFrameFieldCondition2D::conditionColors() const {
	return m_korReport->projectHelper().m_fieldConditionColors;
}


void KorReportFrameFieldCondition2D::markCondition(PLANO::Sketch2DData & data, const KorColorMap & colors, const QString & name,
		bool storedOptions) const
{
	// stored options are used unchanged
	if (!storedOptions)
		highlightFieldCondition(data, colors, name);
}


// Returns null if the name has no assignment, there is no project or the source is not found; no
// description is then added.
std::unique_ptr<KorReportFrameFieldConditionHelper> KorReportFrameFieldCondition2D::describe(const QString & name, const QString & number,
		QPaintDevice * device, double width)
{
	const std::vector<KORVINA::Assignment> assignments = assignmentsWithReference(
		m_korReport->projectHelper().m_assignments, KORVINA::Assignment::AT_FieldCondition, name);
	const KORVINA::Project * project = m_korReport->project();
	if (assignments.empty() || project == nullptr)
		return nullptr;
	const KORVINA::FieldCond * source = conditionNamed(project->m_conditions.m_fieldConditions, name);
	if (source == nullptr)
		return nullptr;
	std::unique_ptr<KorReportFrameFieldConditionHelper> helper(
		new KorReportFrameFieldConditionHelper(m_korReport, m_textDocument));
	// The first assignment is enough: the helper uses it only to draw the range of a 1D
	// construction.
	helper->addFieldCondition(*source, assignments.front(), this, device, width, true, number);
	// The new items point into the helper, so the caller must keep it as long as they are shown.
	return helper;
}
