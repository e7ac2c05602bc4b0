#include "KorReportFrameFieldCondition1D.h"

#include <algorithm>

#include <KORVINA/Assignment.h>
#include <KORVINA/FieldCond.h>
#include <KORVINA/Project.h>
#include <Panelo/ReportFrameItemTextFrame.h>

#include "KorReportBase.h"

KorReportFrameFieldCondition1D::KorReportFrameFieldCondition1D(KorReportBase * report, QTextDocument * textDocument) :
	Panelo::ReportFrameBase(report, textDocument),
	m_korReport(report),
	m_title(textDocument),
	m_note(textDocument)
{
}


KorReportFrameFieldCondition1D::~KorReportFrameFieldCondition1D() {
	// the items draw the helpers' text frames and tables: they go first
	m_items.clear();
	deleteSubFrames();
	clearHelpers();
}


void KorReportFrameFieldCondition1D::clearHelpers() {
	m_helpers.clear();
}


void KorReportFrameFieldCondition1D::update(QPaintDevice * device, double width) {
	// a second layout starts afresh: no item may keep drawing a helper deleted below
	m_items.clear();
	deleteSubFrames();
	clearHelpers();

	const double spacing = m_korReport->m_textProperties.m_h1.descent;
	m_title.setText(QString("<h3>%1</h3>").arg(tr("Field conditions (sources)")));
	addItem(new Panelo::ReportFrameItemTextFrame(&m_title, device, width, spacing, 0, false));

	const std::vector<KORVINA::Assignment> & assignments =
		m_korReport->projectHelper().m_assignments[KORVINA::Assignment::AT_FieldCondition];
	const KORVINA::Project * project = m_korReport->project();
	if (assignments.empty()) {
		m_note.setText(QString("%1").arg(tr("No field conditions (sources) used.")));
		addItem(new Panelo::ReportFrameItemTextFrame(&m_note, device, width, spacing, 0, false));
	}
	else if (project != nullptr) {
		const std::vector<KORVINA::FieldCond> & sources = project->m_conditions.m_fieldConditions;
		// one description per assignment: a source used twice is shown with each of its ranges
		for (const KORVINA::Assignment & a : assignments) {
			const auto source = std::find_if(sources.begin(), sources.end(),
											 [&](const KORVINA::FieldCond & f) { return f.m_name == a.m_reference; });
			if (source == sources.end())
				continue;
			m_helpers.emplace_back(new KorReportFrameFieldConditionHelper(m_korReport, m_textDocument));
			m_helpers.back()->addFieldCondition(*source, a, this, device, width, true, QString());
		}
	}

	Panelo::ReportFrameBase::update(device, width);
}
