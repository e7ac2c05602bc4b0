/*
 * Lays out the initial conditions of a 1D construction: title, table of default values, then a
 * section for each assignment whose reference names an existing condition. update() does all the
 * building, and the base class's update() runs once the items are in place. The items hold
 * pointers to the text frames, the table and the helpers of this object, so they have to be
 * dropped before any of these go.
 */
#include "KorReportFrameInitialCondition1D.h"

#include <algorithm>

#include <KORVINA/Assignment.h>
#include <KORVINA/InitialCond.h>
#include <KORVINA/Project.h>
#include <Panelo/ReportFrameItemTable.h>
#include <Panelo/ReportFrameItemTextFrame.h>
#include <ZEK/Unit.h>

#include "KorReportBase.h"
#include "KorReportSettings.h"

namespace {

const int ALIGN_LEFT = 1;

} // namespace


KorReportFrameInitialCondition1D::KorReportFrameInitialCondition1D(KorReportBase * report, QTextDocument * textDocument) :
	Panelo::ReportFrameBase(report, textDocument),
	m_korReport(report),
	m_title(textDocument),
	m_defaultTitle(textDocument),
	m_defaultTable(textDocument, true, QSize(), nullptr)
{
}


// The inherited m_items would outlive the members declared here, since the base class is destroyed
// after them; hence the clearing in this body.
KorReportFrameInitialCondition1D::~KorReportFrameInitialCondition1D() {
	// the items draw the helpers' text frames and tables: they go first
	m_items.clear();
	deleteSubFrames();
}


void KorReportFrameInitialCondition1D::update(QPaintDevice * device, double width) {
	// a second layout starts afresh: no item may keep drawing a helper deleted below
	m_items.clear();
	deleteSubFrames();
	m_helpers.clear();

	const double spacing = m_korReport->m_textProperties.m_h1.descent;
	m_title.setText(QString("<h2>%1</h2>").arg(tr("Initial conditions")));
	addItem(new Panelo::ReportFrameItemTextFrame(&m_title, device, width, spacing, 0, false));
	m_defaultTitle.setText(QString("<h3>%1</h3>").arg(tr("Default setting for whole construction")));
	addItem(new Panelo::ReportFrameItemTextFrame(&m_defaultTitle, device, width, spacing, 0, false));
	fillDefaultTable(width);
	addItem(new Panelo::ReportFrameItemTable(&m_defaultTable, device, width, spacing, spacing, true));

	const KORVINA::Project * project = m_korReport->project();
	if (project != nullptr) {
		const std::vector<KORVINA::InitialCond> & conditions = project->m_conditions.m_initialConditions;
		// one section per assignment: a condition used twice is shown with each of its ranges
		for (const KORVINA::Assignment & a :
			 m_korReport->projectHelper().m_assignments[KORVINA::Assignment::AT_InitialCondition])
		{
			const auto ic = std::find_if(conditions.begin(), conditions.end(),
										 [&](const KORVINA::InitialCond & c) { return c.m_name == a.m_reference; });
			// A reference that matches no condition gets no section; the remaining assignments are
			// still shown.
			if (ic == conditions.end())
				continue;
			// Each helper is allocated separately, so its address stays the same when the vector
			// grows and the items can go on pointing into it.
			m_helpers.emplace_back(new KorReportFrameInitialConditionHelper(m_korReport, m_textDocument));
			// The empty label gives a heading without a number.
			m_helpers.back()->addInitialCondition(*ic, a, this, device, width, true, QString());
		}
	}

	Panelo::ReportFrameBase::update(device, width);
}


void KorReportFrameInitialCondition1D::fillDefaultTable(double width) {
	const KorReportSettings * settings = m_korReport->reportSettings();
	const Panelo::TableFormat format = settings != nullptr ? settings->m_tableFormat : Panelo::TableFormat();
	m_defaultTable.setFormat(format.adjusted(2, 2, 1, width));
	m_defaultTable.setColumnWidthsPercent({ 45, 55 });
	m_defaultTable.setCellText(0, 0, tr("Temperature"), ALIGN_LEFT);
	m_defaultTable.setCellText(0, 1, tr("Relative humidity"), ALIGN_LEFT);
	const KORVINA::Project * project = m_korReport->project();
	// Without a project only the header row is written.
	if (project == nullptr)
		return;
	const ZEK::Parameter * defaults = project->m_init.m_defaultInitialCondition;
	const double temperature = defaults[KORVINA::Init::DIC_DefaultTemperature].get_value(ZEK::Unit("C"));
	const double humidity = defaults[KORVINA::Init::DIC_DefaultRelativeHumidity].get_value(ZEK::Unit("%"));
	// %L1 formats with the default locale: 20 becomes "20.0 °C" in an English one and "20,0 °C" in
	// a German one.
	m_defaultTable.setCellText(1, 0, QString("%L1 °C").arg(temperature, 0, 'f', 1), ALIGN_LEFT);
	m_defaultTable.setCellText(1, 1, QString("%L1 %").arg(humidity, 0, 'f', 1), ALIGN_LEFT);
}
