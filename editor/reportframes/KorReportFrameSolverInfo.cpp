/*
 * Fills a five-row table of labels and values from the project's init data and from the
 * construction type that the report's project helper found. The calculation method is not stored
 * as such: it is put together from the keywords found in the name of the balance equation module,
 * and the ice row depends on the same result. A report without a project still gets its table,
 * built from a default project. As update() reuses the title and the table, the old items are
 * dropped before either is refilled.
 */
#include "KorReportFrameSolverInfo.h"

#include <KORVINA/Project.h>
#include <Panelo/ReportFrameItemTable.h>
#include <Panelo/ReportFrameItemTextFrame.h>
#include <Panelo/Table.h>
#include <Panelo/TextFrame.h>
#include <ZEK/Parameter.h>
#include <ZEK/StringUtils.h>
#include <ZEK/Time.h>

#include "KorReportBase.h"

namespace {

/*! Kinds of balance equations, in the order of the calculation-method sentence. */
enum BalanceKind {
	KindHeat,
	KindMoisture,
	KindSalt,
	KindPollutant,
	KindAir,
	// Stays last: its value is the number of kinds and sizes the arrays below.
	NUM_KINDS
};

// Indexed by BalanceKind, so a new kind needs its keyword at the same position, and its texts in
// single and words in update().
const char * const KIND_KEYWORDS[NUM_KINDS] = { "Heat", "Moisture", "Salt", "Pollutant", "Air" };

} // namespace


KorReportFrameSolverInfo::KorReportFrameSolverInfo(KorReportBase * report, QTextDocument * textDocument) :
	Panelo::ReportFrameBase(report, textDocument),
	m_baseReport(report),
	m_title(new Panelo::TextFrame(textDocument)),
	m_table(new Panelo::Table(textDocument, true, QSize()))
{
}


KorReportFrameSolverInfo::~KorReportFrameSolverInfo() {
	// The items refer to the title and the table and therefore go first.
	m_items.clear();
	deleteSubFrames();
	delete m_table;
	delete m_title;
}


void KorReportFrameSolverInfo::update(QPaintDevice * device, double width) {
	m_items.clear();
	deleteSubFrames();
	const double s = m_report->m_textProperties.m_h2.descent;

	m_title->setText(QString("<h2>%1</h2>").arg(tr("Solver and project settings")));
	addItem(new Panelo::ReportFrameItemTextFrame(m_title, device, width, s, 3 * s, false));

	const KorReportSettings * settings = m_baseReport->reportSettings();
	// Without report settings the default table format is used.
	Panelo::TableFormat format;
	if (settings != nullptr)
		format = settings->m_tableFormat;
	m_table->setFormat(format.adjusted(2, 5, 0, width));
	m_table->setColumnWidthsPercent({25, 75});
	m_table->setOuterBorderWidth(0);
	m_table->setInnerBorderWidth(0);

	const KORVINA::Project * project = m_baseReport->project();
	// Stands in when there is no project. It has to stay in this scope because init may refer to
	// its m_init until the end of the method.
	const KORVINA::Project empty;
	const KORVINA::Init & init = project != nullptr ? project->m_init : empty.m_init;

	// calculation method from the balance equation module
	bool present[NUM_KINDS];
	int count = 0;
	for (int k = 0; k < NUM_KINDS; ++k) {
		// The keyword may stand anywhere in the module name, in any case; a negative result means
		// not found.
		present[k] = ZEK::findNoCase(init.m_balanceEquationModule, KIND_KEYWORDS[k]) >= 0;
		if (present[k])
			++count;
	}
	QString method;
	if (count == 1) {
		const QString single[NUM_KINDS] = { tr("Pure thermal calculation"), tr("Pure hygric calculation"),
											 tr("Pure salt calculation"), tr("Pure VOC calculation"),
											 tr("Pure air calculation") };
		for (int k = 0; k < NUM_KINDS; ++k)
			if (present[k])
				method = single[k];
	}
	else {
		const QString words[NUM_KINDS] = { tr("heat"), tr("moisture"), tr("salt"), tr("VOC"), tr("air") };
		int remaining = count;
		// Joins the words with commas and a final "and". For heat, moisture and air, count is 3:
		// after "heat" 2 remain, giving ", "; after "moisture" 1 remains, giving " and "; "air"
		// ends the loop. The result is "heat, moisture and air calculation."
		for (int k = 0; k < NUM_KINDS; ++k) {
			if (!present[k])
				continue;
			method += words[k];
			--remaining;
			if (k == KindAir)
				break;
			if (remaining > 1)
				method += ", ";
			else if (remaining == 1)
				method += tr(" and ");
		}
		method += tr(" calculation.");
	}
	m_table->setCellText(0, 0, tr("Calculation method"), Qt::AlignLeft);
	m_table->setCellText(1, 0, method, Qt::AlignLeft);

	const ZEK::Flag & useIce = init.m_flags[KORVINA::Init::F_UseIce];
	// The ice model counts only when heat and moisture are both balanced. A flag with an empty
	// name was not set, so its state is ignored.
	const bool ice = present[KindHeat] && present[KindMoisture] && !useIce.name.empty() && useIce.state;
	m_table->setCellText(0, 1, tr("Ice:"), Qt::AlignLeft);
	m_table->setCellText(1, 1, ice ? tr("Ice model switched on") : tr("Ice model switched off"), Qt::AlignLeft);

	const ZEK::Parameter & start = init.m_interval.m_para[KORVINA::Interval::IP_START];
	const double startSeconds = start.name.empty() ? 0 : start.value;
	const ZEK::Time startTime(init.m_intpara[KORVINA::Init::IP_StartYear].value, startSeconds);
	m_table->setCellText(0, 2, tr("Start time:"), Qt::AlignLeft);
	m_table->setCellText(1, 2, QString::fromStdString(startTime.toFullDateTimeString('.')), Qt::AlignLeft);

	const double duration = init.m_interval.duration();
	QString durationText("-");
	// A duration of zero keeps the "-". Otherwise the seconds are converted to the unit chosen for
	// them: if that is "d", 129600 s reads "1.50 d".
	if (duration != 0) {
		const std::string unit = ZEK::Time::bestTimeUnit(duration);
		const ZEK::Parameter inSeconds("Duration", duration, "s");
		durationText = QString("%1 %2").arg(inSeconds.get_value(ZEK::Unit(unit)), 0, 'f', 2)
									   .arg(QString::fromStdString(unit));
	}
	m_table->setCellText(0, 3, tr("Project duration:"), Qt::AlignLeft);
	m_table->setCellText(1, 3, durationText, Qt::AlignLeft);

	QString dimension;
	switch (m_baseReport->projectHelper().m_constructionType) {
		case KorReportProjectHelper::Construction1DX:	dimension = tr("1D in x direction"); break;
		case KorReportProjectHelper::Construction1DY:	dimension = tr("1D in y direction"); break;
		case KorReportProjectHelper::Construction2D:	dimension = tr("2D"); break;
		case KorReportProjectHelper::ConstructionOther:	dimension = tr("Dimension not valid"); break;
	}
	m_table->setCellText(1, 4, dimension, Qt::AlignLeft);

	addItem(new Panelo::ReportFrameItemTable(m_table, device, width, 3 * s, 0, false));
	Panelo::ReportFrameBase::update(device, width);
}
