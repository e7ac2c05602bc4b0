/*
 * Fills in what the general 2D condition frame needs for initial conditions: texts, colours, the
 * marking in the sketch and the description of one condition. The base class template is given the
 * assignment type and frame number at construction, and the functions here override its hooks.
 */
#include "KorReportFrameInitialCondition2D.h"

#include <KORVINA/InitialCond.h>
#include <KORVINA/Project.h>

#include "KorReportBase.h"

namespace {

const int FRAME_ID = 7;

} // namespace


KorReportFrameInitialCondition2D::KorReportFrameInitialCondition2D(KorReportBase * report, QTextDocument * textDocument) :
	KorReportFrameConditions2D<KorReportFrameInitialConditionHelper>(report, textDocument, KORVINA::Assignment::AT_InitialCondition, FRAME_ID)
{
}


QString KorReportFrameInitialCondition2D::title() const {
	return tr("Initial conditions");
}


QString KorReportFrameInitialCondition2D::noneAssignedText() const {
	return tr("No initial conditions assigned.");
}


const QMap<QString, QColor> & KorReportFrameInitialCondition2D::conditionColors() const {
	return m_korReport->projectHelper().m_initialConditionColors;
}


void KorReportFrameInitialCondition2D::markCondition(PLANO::Sketch2DData & data, const KorColorMap & colors, const QString & name,
		bool storedOptions) const
{
	// Stored sketch options are left untouched; the highlighting would overwrite their
	// visibilities and styles.
	if (!storedOptions)
		highlightInitialCondition(data, colors, name);
}


std::unique_ptr<KorReportFrameInitialConditionHelper> KorReportFrameInitialCondition2D::describe(const QString & name, const QString & number,
		QPaintDevice * device, double width)
{
	const std::vector<KORVINA::Assignment> assignments = assignmentsWithReference(
		m_korReport->projectHelper().m_assignments, KORVINA::Assignment::AT_InitialCondition, name);
	const KORVINA::Project * project = m_korReport->project();
	// Both null returns come before anything is appended, so a name that cannot be described
	// leaves no partial section in the frame.
	if (assignments.empty() || project == nullptr)
		return nullptr;
	const KORVINA::InitialCond * condition = conditionNamed(project->m_conditions.m_initialConditions, name);
	if (condition == nullptr)
		return nullptr;
	std::unique_ptr<KorReportFrameInitialConditionHelper> helper(
		new KorReportFrameInitialConditionHelper(m_korReport, m_textDocument));
	// The first assignment stands for all with this name; the helper reads its range only for 1D
	// constructions. The added items point into the helper, so the caller must keep the returned
	// object while they are shown.
	helper->addInitialCondition(*condition, assignments.front(), this, device, width, true, number);
	return helper;
}
