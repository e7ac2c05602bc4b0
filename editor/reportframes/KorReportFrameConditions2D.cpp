/*
 * Lays out the conditions assigned in a 2D construction: a title, a numbered overview table, then
 * a sketch and a description for each name. The constructor fixes the names and numbers their
 * sketches; update() rebuilds everything else from them and takes texts, colours, marking and
 * descriptions from the derived frame's virtual methods. Items draw text frames and tables that
 * belong to the helpers, so the items are removed before the helpers on each new layout and on
 * destruction.
 */
#include "KorReportFrameConditions2D.h"

#include <Panelo/ReportFrameItemTable.h>
#include <Panelo/ReportFrameItemTextFrame.h>
#include <Panelo/TableCell.h>
#include <PLANO/ReportFrameItemConstruction2DView.h>

#include "KorReportBase.h"
#include "KorReportFrameContactConditionHelper.h"
#include "KorReportFrameFieldConditionHelper.h"
#include "KorReportFrameInitialConditionHelper.h"
#include "KorReportSettings.h"

namespace {

const int ALIGN_LEFT = 1;
const int ALIGN_CENTER = 132;

} // namespace


template <class Helper>
KorReportFrameConditions2D<Helper>::KorReportFrameConditions2D(KorReportBase * report, QTextDocument * textDocument,
															   int assignmentType, int frameId) :
	KorReportFrameBase(report, textDocument),
	m_korReport(report),
	m_frameId(frameId),
	m_names(assignmentReferenceNames(report->projectHelper().m_assignments, assignmentType)),
	m_title(textDocument),
	m_message(textDocument),
	m_overviewTable(textDocument, true, QSize(), nullptr)
{
	// Sketch numbers start at 1, so the name at index 0 has sketch 1. They are the keys under
	// which stored sketch options are looked up.
	for (int i = 1; i <= m_names.size(); ++i)
		m_sketchNumbers.push_back(i);
}


template <class Helper>
KorReportFrameConditions2D<Helper>::~KorReportFrameConditions2D() {
	// the items draw the helpers' text frames and tables: they go first
	m_items.clear();
	deleteSubFrames();
}


template <class Helper>
void KorReportFrameConditions2D<Helper>::update(QPaintDevice * device, double width) {
	// a second layout starts afresh: no item may keep drawing a helper deleted below
	m_items.clear();
	deleteSubFrames();
	m_helpers.clear();
	m_sketchData.clear();

	const double spacing = m_korReport->m_textProperties.m_h1.descent;
	m_title.setText(QString("<h2>%1</h2>").arg(title()));
	addItem(new Panelo::ReportFrameItemTextFrame(&m_title, device, width, spacing, 3 * spacing, false));

	// Without names there is neither table nor sketch, but the base update still has to run before
	// the return.
	if (m_names.isEmpty()) {
		m_message.setText(noneAssignedText());
		addItem(new Panelo::ReportFrameItemTextFrame(&m_message, device, width, spacing, 0, false));
		Panelo::ReportFrameBase::update(device, width);
		return;
	}

	fillOverviewTable(width);
	addItem(new Panelo::ReportFrameItemTable(&m_overviewTable, device, width, 2 * spacing, 0, true));

	KorReportSettings * settings = m_korReport->reportSettings();
	// Converted once here, as each sketch needs the same map.
	const KorColorMap colors = conditionColors().toStdMap();
	for (int k = 0; k < m_names.size(); ++k) {
		const QString & name = m_names[k];
		const int sketchNumber = m_sketchNumbers[static_cast<std::size_t>(k)];
		PLANO::Sketch2DData data = reportSketchData2D(m_korReport, settings, m_frameId, sketchNumber);
		// Without settings no options can have been stored, and the sketch counts as one the user
		// has not changed.
		const bool storedOptions = settings != nullptr && settings->hasSketch2D(m_frameId, sketchNumber);
		markCondition(data, colors, name, storedOptions);
		// Kept after marking, so sketchData() returns the sketches with their condition
		// highlighted.
		m_sketchData.push_back(data);
		addItem(new PLANO::ReportFrameItemConstruction2DView(data, device, width, spacing, 0, false));

		// The number passed on is k + 1, the same as in the overview table, so a reader can match
		// the description to its row.
		std::unique_ptr<Helper> helper = describe(name, QString::number(k + 1), device, width);
		// A null helper means there is nothing to describe, and the sketch stands alone. Others
		// are kept until the next layout because the items still draw their contents.
		if (helper)
			m_helpers.push_back(std::move(helper));
	}

	Panelo::ReportFrameBase::update(device, width);
}


template <class Helper>
void KorReportFrameConditions2D<Helper>::fillOverviewTable(double width) {
	const KorReportSettings * settings = m_korReport->reportSettings();
	const Panelo::TableFormat format = settings != nullptr ? settings->m_tableFormat : Panelo::TableFormat();
	// One heading row plus one row per name: 3 names give 4 rows.
	m_overviewTable.setFormat(format.adjusted(3, m_names.size() + 1, 1, width));
	m_overviewTable.setColumnWidthsPercent({ 8, 6, 86 });
	m_overviewTable.setCellText(0, 0, translate("<b>Nr.</b>"), ALIGN_CENTER);
	m_overviewTable.setCellText(2, 0, translate("<b>Name</b>"), ALIGN_CENTER);
	const QMap<QString, QColor> & colors = conditionColors();
	for (int k = 0; k < m_names.size(); ++k) {
		// Row 0 holds the headings, so the name at index k goes to row k + 1, which is also its
		// printed number.
		const unsigned int row = static_cast<unsigned int>(k) + 1;
		m_overviewTable.setCellText(0, row, QString::number(row), ALIGN_CENTER);
		// a condition without colour gets no background
		m_overviewTable.cell(1, row).setBackgroundColor(colors.value(m_names[k], QColor()));
		m_overviewTable.setCellText(2, row, m_names[k].toHtmlEscaped(), ALIGN_LEFT);
	}
}


// The template's members are defined in this file, so a frame with another helper type needs its
// own line here, or it will not link.
template class KorReportFrameConditions2D<KorReportFrameContactConditionHelper>;
template class KorReportFrameConditions2D<KorReportFrameFieldConditionHelper>;
template class KorReportFrameConditions2D<KorReportFrameInitialConditionHelper>;
