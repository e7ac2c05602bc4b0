/*
 * Lays out the outputs chapter: grids, outputs of the whole construction, then a numbered section
 * per area. update drops the previous items and their objects, regroups the assignments from the
 * project and adds new items from top to bottom. Derived frames take part through three hooks,
 * which clear their area objects, add area details and translate texts. The items draw text frames
 * and tables owned by the frame, so items are always removed before the objects they draw.
 */
#include "KorReportFrameOutputsBase.h"

#include <KORVINA/Assignment.h>
#include <KORVINA/Project.h>
#include <Panelo/ReportFrameItemTable.h>
#include <Panelo/ReportFrameItemTextFrame.h>

#include "KorReportBase.h"
#include "KorReportFrameOutputsGridTable.h"


KorReportFrameOutputsBase::KorReportFrameOutputsBase(KorReportBase * report, QTextDocument * textDocument,
													 bool sketchPerArea) :
	KorReportFrameBase(report, textDocument),
	m_korReport(report),
	m_sketchPerArea(sketchPerArea),
	m_title(textDocument),
	m_gridsTitle(textDocument),
	m_wholeTitle(textDocument),
	m_areasTitle(textDocument),
	m_noGridsText(textDocument),
	m_noWholeText(textDocument),
	m_noAreasText(textDocument),
	m_gridTable(textDocument, true, QSize(), nullptr)
{
	// Grouping here makes the groups and sketch numbers available before the first layout.
	// Headings have to wait for update, because translate is still pure virtual while this
	// constructor runs.
	updateOutputGroups();
}


// The derived part is already gone at this point, so a derived frame whose own objects are drawn
// by items must clear the items in its own destructor.
KorReportFrameOutputsBase::~KorReportFrameOutputsBase() {
	// the items draw the tables and text frames below: they go first
	m_items.clear();
	deleteSubFrames();
}


void KorReportFrameOutputsBase::updateOutputGroups() {
	m_wholeGroups.clear();
	m_areaGroups.clear();
	if (m_sketchPerArea)
		m_sketchNumbers.clear();
	const KORVINA::Project * project = m_korReport->project();
	// The groups stay empty without a project, and update then shows the "no outputs" texts.
	if (project == nullptr)
		return;
	const KorAssignmentLists & assignments = m_korReport->projectHelper().m_assignments;
	// The last argument separates assignments that cover the whole construction (true) from those
	// for a part of it (false).
	m_wholeGroups = groupOutputAssignments(assignments, project->m_disc, true);
	m_areaGroups = groupOutputAssignments(assignments, project->m_disc, false);
	if (m_sketchPerArea) {
		// Three area groups give the numbers 1, 2, 3, matching the section numbers in update.
		for (std::size_t i = 1; i <= m_areaGroups.size(); ++i)
			m_sketchNumbers.push_back(static_cast<int>(i));
	}
}


// Precondition: m_items is already empty, since the items draw the titles, details and tables
// released here.
void KorReportFrameOutputsBase::clearAreaObjects() {
	m_areaTitles.clear();
	clearAreaDetails();
	m_areaHelpers.clear();
}


void KorReportFrameOutputsBase::update(QPaintDevice * device, double width) {
	// a second layout starts afresh: no item may keep drawing an object deleted below
	m_items.clear();
	deleteSubFrames();
	clearAreaObjects();
	// Regrouping on each layout picks up assignments changed since the constructor or the last
	// update.
	updateOutputGroups();

	const double spacing = m_korReport->m_textProperties.m_h1.descent;
	m_title.setText(QString("<h2>%1</h2>").arg(translate("Outputs")));
	addItem(new Panelo::ReportFrameItemTextFrame(&m_title, device, width, spacing, 3 * spacing, false));

	m_gridsTitle.setText(QString("<h3>%1</h3>").arg(translate("Output grids")));
	addItem(new Panelo::ReportFrameItemTextFrame(&m_gridsTitle, device, width, spacing, 2 * spacing, false));
	const KORVINA::Project * project = m_korReport->project();
	if (project == nullptr || project->m_outputs.m_grids.empty()) {
		m_noGridsText.setText(translate("No output grids defined."));
		addItem(new Panelo::ReportFrameItemTextFrame(&m_noGridsText, device, width, spacing, 0, false));
	}
	else {
		KorReportFrameOutputsGridTable::fill(m_gridTable, m_korReport, width);
		addItem(new Panelo::ReportFrameItemTable(&m_gridTable, device, width, 2 * spacing, 0, true));
	}

	m_wholeTitle.setText(QString("<h3>%1</h3>").arg(translate("Outputs for whole construction")));
	addItem(new Panelo::ReportFrameItemTextFrame(&m_wholeTitle, device, width, spacing, 2 * spacing, false));
	if (m_wholeGroups.empty()) {
		m_noWholeText.setText(translate("No outputs assigned to the whole construction."));
		addItem(new Panelo::ReportFrameItemTextFrame(&m_noWholeText, device, width, spacing, 0, false));
	}
	else {
		// Created on first need and then reused: clearAreaObjects leaves it alone, and a later
		// layout refills its table.
		if (!m_wholeHelper)
			m_wholeHelper.reset(new KorReportFrameOutputAssignment2DHelper(m_korReport, m_textDocument));
		m_wholeHelper->addOutputTable(outputDefinitionsByName(m_korReport, m_wholeGroups.front().first), this, device,
									  width, true);
	}

	m_areasTitle.setText(QString("<h3>%1</h3>").arg(translate("Outputs for assigned areas")));
	addItem(new Panelo::ReportFrameItemTextFrame(&m_areasTitle, device, width, spacing, 2 * spacing, false));
	if (m_areaGroups.empty()) {
		m_noAreasText.setText(translate("No additional area-based output assignments."));
		addItem(new Panelo::ReportFrameItemTextFrame(&m_noAreasText, device, width, spacing, 0, false));
	}
	for (std::size_t i = 0; i < m_areaGroups.size(); ++i) {
		const OutputAssignmentGroup & group = m_areaGroups[i];
		// Titles and helpers are allocated one by one because items keep their addresses, which
		// must not move as the vectors grow.
		m_areaTitles.emplace_back(new Panelo::TextFrame(m_textDocument));
		// The number is inserted after translation, so a translated text must keep the %1. Index 0
		// becomes "Assignment No. 1".
		m_areaTitles.back()->setText(QString("<h3>%1</h3>").arg(translate("Assignment No. %1").arg(i + 1)));
		addItem(new Panelo::ReportFrameItemTextFrame(m_areaTitles.back().get(), device, width, spacing, 2 * spacing,
													 false));
		// The order of calls is the order on the page: title, area details, output table.
		addAreaDetails(i, group, device, width);
		m_areaHelpers.emplace_back(new KorReportFrameOutputAssignment2DHelper(m_korReport, m_textDocument));
		m_areaHelpers.back()->addOutputTable(outputDefinitionsByName(m_korReport, group.first), this, device, width,
											 true);
	}

	// The inherited layout step comes last, once the item list is complete.
	Panelo::ReportFrameBase::update(device, width);
}
