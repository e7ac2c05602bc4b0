/*
 * Builds the opening block of a report: a borderless two-column table with the project fields that
 * have a value, followed by the HTML description if there is one. The table and both text frames
 * live as long as the frame; each update() refills them and wraps them in new items. Since the
 * items are made from pointers to these members, items are dropped first, both before a refill and
 * in the destructor. The base class update runs last, once all items are in place.
 */
#include "KorReportFrameProjectInfo.h"

#include <KORVINA/Project.h>
#include <Panelo/ReportFrameItemTable.h>
#include <Panelo/ReportFrameItemTextFrame.h>
#include <Panelo/Table.h>
#include <Panelo/TextFrame.h>
#include <Panelo/TextStyle.h>

#include "KorNewsHtmlFilter.h"
#include "KorReportBase.h"
#include "KorReportLocationClimate.h"

namespace {

/*! Text style of the report titles. */
const int TITLE_TEXT_STYLE = Panelo::Heading1;

} // namespace


KorReportFrameProjectInfo::KorReportFrameProjectInfo(Panelo::Report * report, QTextDocument * textDocument) :
	Panelo::ReportFrameBase(report, textDocument),
	m_table(new Panelo::Table(textDocument, true, QSize())),
	m_descriptionHeading(new Panelo::TextFrame(textDocument)),
	m_description(new Panelo::TextFrame(textDocument))
{
}


KorReportFrameProjectInfo::~KorReportFrameProjectInfo() {
	// The items refer to the table and the text frames, so they go before the objects deleted
	// below.
	m_items.clear();
	deleteSubFrames();
	delete m_description;
	delete m_descriptionHeading;
	delete m_table;
}


// Two casts are needed because KorReportLocationClimate derives directly from Panelo::Report and
// has its own project(). A null report also ends in null, as dynamic_cast passes null through.
const KORVINA::Project * KorReportFrameProjectInfo::reportProject(const Panelo::Report * report) {
	if (const KorReportLocationClimate * location = dynamic_cast<const KorReportLocationClimate *>(report))
		return location->project();
	if (const KorReportBase * base = dynamic_cast<const KorReportBase *>(report))
		return base->project();
	return nullptr;
}


void KorReportFrameProjectInfo::update(QPaintDevice * device, double width) {
	m_items.clear();
	deleteSubFrames();
	const double s = m_report->m_textProperties.m_h2.descent;
	const double p = m_report->m_textProperties.m_normal.descent;
	const int t = TITLE_TEXT_STYLE;
	const int smaller = Panelo::smallerTextStyle(t);

	const KORVINA::Project * project = reportProject(m_report);
	struct Row {
		QString	label;
		QString	value;
		int		style;
	};
	std::vector<Row> rows;
	if (project != nullptr) {
		// Rows are collected before the table is sized, so an empty field leaves no gap. With only
		// a name and a user set, rows holds two entries.
		const Row candidates[] = {
			{ tr("Project:"), QString::fromStdString(project->m_projectName), t },
			{ tr("Variant:"), QString::fromStdString(project->m_constructionID), t },
			{ tr("User:"), QString::fromStdString(project->m_userName), smaller },
			{ tr("Company:"), QString::fromStdString(project->m_company), smaller }
		};
		for (const Row & row : candidates)
			if (!row.value.isEmpty())
				rows.push_back(row);
	}

	m_table->clear();
	m_table->setSize(QSize(static_cast<int>(width), m_report->m_pageSize.height()));
	// Two rows come on top of the fields, the title and a spacer: two fields give 2 columns by 4
	// rows, with the fields in rows 2 and 3.
	m_table->resize(2, static_cast<unsigned int>(2 + rows.size()), 0);
	m_table->setOuterBorderWidth(0);
	m_table->setInnerBorderWidth(0);
	m_table->setCellPadding(0);
	m_table->setMargin(0);
	m_table->setBackgroundColor(Qt::white, true);

	m_table->mergeCells(0, 0, 2, 1);
	m_table->setCellText(0, 0, Panelo::styledText(tr("Project data"), t), Qt::AlignLeft);
	m_table->mergeCells(0, 1, 2, 1);
	m_table->setCellText(0, 1, Panelo::styledText(tr(" "), t), Qt::AlignLeft);
	for (std::size_t i = 0; i < rows.size(); ++i) {
		const unsigned int row = static_cast<unsigned int>(2 + i);
		m_table->setCellText(0, row, Panelo::styledText(rows[i].label, rows[i].style), Qt::AlignLeft);
		// project texts are shown as written, never as markup
		m_table->setCellText(1, row, Panelo::styledText(rows[i].value.toHtmlEscaped(), rows[i].style), Qt::AlignLeft);
		m_table->cell(1, row).setLeftMargin(p);
	}
	addItem(new Panelo::ReportFrameItemTable(m_table, device, width, 3 * s, 0, false));

	// Heading and text depend on the same test, so a heading never stands without a description.
	if (project != nullptr && !project->m_description.empty()) {
		m_descriptionHeading->setText(QString("<h2>%1</h2>").arg(tr("Description")));
		addItem(new Panelo::ReportFrameItemTextFrame(m_descriptionHeading, device, width, s, 0, false));
		// the description is HTML; only formatting, lists, tables and web links pass
		m_description->setText(KorNewsHtmlFilter().filter(QString::fromStdString(project->m_description)));
		addItem(new Panelo::ReportFrameItemTextFrame(m_description, device, width, s, 0, false));
	}
	Panelo::ReportFrameBase::update(device, width);
}
