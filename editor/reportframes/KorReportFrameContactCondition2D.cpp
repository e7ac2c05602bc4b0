/*
 * Supplies what is specific to contact conditions to the shared frame for conditions of a
 * two-dimensional construction: texts, colour map, the marking in a sketch and the description.
 * The assignment type passed to the base class and the colours and conditions used here must all
 * concern the same kind of condition.
 */
#include "KorReportFrameContactCondition2D.h"

#include <KORVINA/ContactCond.h>
#include <KORVINA/Project.h>

#include "KorReportBase.h"

namespace {

const int FRAME_ID = 6;

} // namespace


KorReportFrameContactCondition2D::KorReportFrameContactCondition2D(KorReportBase * report, QTextDocument * textDocument) :
	KorReportFrameConditions2D<KorReportFrameContactConditionHelper>(report, textDocument, KORVINA::Assignment::AT_ContactCondition, FRAME_ID)
{
}


QString KorReportFrameContactCondition2D::title() const {
	return tr("Contact conditions");
}


QString KorReportFrameContactCondition2D::noneAssignedText() const {
	return tr("No contact conditions assigned.");
}


const QMap<QString, QColor> & KorReportFrameContactCondition2D::conditionColors() const {
	return m_korReport->projectHelper().m_contactConditionColors;
}


void KorReportFrameContactCondition2D::markCondition(PLANO::Sketch2DData & data, const KorColorMap & colors, const QString & name,
		bool storedOptions) const
{
	// stored options keep everything but the colours: only this condition keeps its own
	data.m_setup.setContactConditionColors(grayOutColorsExcept(colors, name));
	// Only a sketch without stored options is highlighted further, so options the user has stored
	// are not overridden.
	if (!storedOptions)
		highlightContactCondition(data, colors, name);
}


// The condition is looked up by name in the project; without a project or a match the result is
// null and nothing is added to the frame. Otherwise the caller owns the helper and must keep it as
// long as the frame's items, which draw its contents.
std::unique_ptr<KorReportFrameContactConditionHelper> KorReportFrameContactCondition2D::describe(const QString & name, const QString & number,
		QPaintDevice * device, double width)
{
	const KORVINA::Project * project = m_korReport->project();
	if (project == nullptr)
		return nullptr;
	const KORVINA::ContactCond * condition = conditionNamed(project->m_conditions.m_contactConditions, name);
	if (condition == nullptr)
		return nullptr;
	std::unique_ptr<KorReportFrameContactConditionHelper> helper(
		new KorReportFrameContactConditionHelper(m_korReport, m_textDocument));
	helper->addContactCondition(*condition, number, this, device, width, true);
	return helper;
}
