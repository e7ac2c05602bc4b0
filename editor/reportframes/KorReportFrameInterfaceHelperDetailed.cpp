// The description of detailed interfaces: their boundary conditions and the climate conditions these use.

#include "KorReportFrameInterfaceHelper.h"

#include <set>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>
#include <KORVINA/Interface.h>
#include <KORVINA/Project.h>
#include <Panelo/ReportFrameBase.h>
#include <Panelo/ReportFrameItemTextFrame.h>
#include <Panelo/Table.h>
#include <Panelo/TextFrame.h>

#include "KorReportBase.h"
#include "KorReportFrameBoundaryConditionHelper.h"
#include "KorReportFrameClimateConditionHelper.h"


void KorReportFrameInterfaceHelper::clearConditionHelpers() {
	// Deleting the helpers leaves dangling pointers in the list, so each list is emptied right
	// after. The next call, at the latest the one from the destructor, then finds nothing to
	// delete twice.
	for (KorReportFrameBoundaryConditionHelper * helper : m_boundaryConditionHelpers)
		delete helper;
	m_boundaryConditionHelpers.clear();
	for (KorReportFrameClimateConditionHelper * helper : m_climateConditionHelpers)
		delete helper;
	m_climateConditionHelpers.clear();
}


void KorReportFrameInterfaceHelper::addDetailedInterface(const KORVINA::Interface & iface, Panelo::ReportFrameBase * frame,
														 QPaintDevice * device, double width)
{
	typedef KORVINA::Interface I;
	// Helpers of the previous detailed description end here, so items that still draw from them
	// must be gone before this call.
	clearConditionHelpers();

	// header: the side, then the surface properties
	QString side;
	// Any other side type leaves the text empty, and the heading then names no side.
	if (iface.m_otherSideType == I::OST_SideIndoor)
		side = tr("inside");
	else if (iface.m_otherSideType == I::OST_SideOutdoor)
		side = tr("outside");
	// Five rows: mode heading, subheading, orientation, inclination and location line. The table
	// is filled here because fillSurfacePropertiesTable would reshape it to four rows and write
	// its own heading into row 0.
	shapeTable(*m_secondTable, 2, 5, width);
	setHeading(*m_secondTable, tr("<b>Detailed mode %1</b> - all used boundary conditions will be listed below").arg(side),
			   true);
	m_secondTable->mergeCells(0, 1, 2, 1);
	m_secondTable->setCellText(0, 1, tr("<b>Surface properties</b>"), Qt::AlignHCenter | Qt::AlignVCenter);
	m_secondTable->setCellText(0, 2, tr("Orientation"), Qt::AlignLeft);
	m_secondTable->setCellText(1, 2, QString("%L1 Deg").arg(parameterValueOr(iface.m_para[I::IP_Orientation], "Deg", 0),
															 0, 'g', -1), Qt::AlignLeft);
	m_secondTable->setCellText(0, 3, tr("Inclination"), Qt::AlignLeft);
	m_secondTable->setCellText(1, 3, QString("%L1 Deg").arg(parameterValueOr(iface.m_para[I::IP_Inclination], "Deg", 90),
															 0, 'g', -1), Qt::AlignLeft);
	m_secondTable->mergeCells(0, 4, 2, 1);
	m_secondTable->setCellText(0, 4, locationLine(), Qt::AlignLeft);
	addTableItem(m_secondTable, frame, device, width, false);

	m_boundaryConditionHeading->setText(QString("<h3>%1</h3>").arg(tr("Used boundary conditions")));
	frame->addItem(new Panelo::ReportFrameItemTextFrame(m_boundaryConditionHeading, device, width, spacing(), 0, false));

	// boundary and climate conditions are looked up in the reported project
	const KORVINA::Project * project = m_report != nullptr ? m_report->project() : nullptr;
	// Without a project the frame keeps the header and the heading added above, with no conditions
	// below them.
	if (project == nullptr)
		return;

	// The set describes a climate condition once even if several boundary conditions use it, and
	// orders the descriptions by name, not by their order in the project.
	std::set<std::string> usedClimateConditions;
	for (const std::string & bcName : iface.m_bcReferences) {
		const KORVINA::BoundaryCond * bc = nullptr;
		// The first boundary condition with the name wins; a reference that matches none is
		// skipped without a message.
		for (const KORVINA::BoundaryCond & candidate : project->m_conditions.m_boundaryConditions)
			if (candidate.m_name == bcName) {
				bc = &candidate;
				break;
			}
		if (bc == nullptr)
			continue;
		KorReportFrameBoundaryConditionHelper * helper = new KorReportFrameBoundaryConditionHelper(m_report, m_textDocument);
		// Stored before it is used, so the helper is still deleted later if adding its table
		// throws.
		m_boundaryConditionHelpers.push_back(helper);
		helper->addBoundaryConditionTable(*bc, frame, device, width, true);

		// Each climate quantity q has its own reference slot, and the reference is compared with
		// the location data name of that same quantity.
		for (int q = 0; q < KORVINA::ClimateCond::NUM_CT; ++q) {
			const std::string & reference = bc->m_ccReferences[q];
			// the location climate is described elsewhere in the report
			if (reference.empty()
				|| reference == KORVINA::ClimateCond::locationDataName(static_cast<KORVINA::ClimateCond::condition_t>(q)))
				continue;
			usedClimateConditions.insert(reference);
		}
	}
	// Leaving here avoids a heading with nothing below it.
	if (usedClimateConditions.empty())
		return;

	m_climateConditionHeading->setText(QString("<h3>%1</h3>").arg(tr("Used climate conditions")));
	frame->addItem(new Panelo::ReportFrameItemTextFrame(m_climateConditionHeading, device, width, spacing(), 0, false));
	for (const std::string & name : usedClimateConditions) {
		// The scan goes on after a match, so each climate condition with this name gets a table
		// and a helper of its own. A name without a match adds nothing.
		for (const KORVINA::ClimateCond & cc : project->m_conditions.m_climateConditions) {
			if (cc.m_name != name)
				continue;
			KorReportFrameClimateConditionHelper * helper = new KorReportFrameClimateConditionHelper(m_report, m_textDocument);
			m_climateConditionHelpers.push_back(helper);
			helper->addClimateConditionTable(cc, frame, device, width, true);
		}
	}
}
