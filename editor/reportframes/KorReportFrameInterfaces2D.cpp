/*
 * Lays out a report chapter with a title, a table and one section per assigned interface. The
 * constructor fixes the list of names, and update builds everything else from it. The position in
 * that list ties the parts together: name i - 1 has number i in the table, in its heading and in
 * the key of its sketch settings. The items draw texts, tables and helpers held as members, so
 * update and the destructor drop the items before anything they draw.
 */
#include "KorReportFrameInterfaces2D.h"

#include <algorithm>

#include <KORVINA/Interface.h>
#include <KORVINA/Project.h>
#include <Panelo/ReportFrameItemTable.h>
#include <Panelo/ReportFrameItemTextFrame.h>
#include <Panelo/TableCell.h>
#include <PLANO/ReportFrameItemConstruction2DView.h>

#include "KorReportBase.h"
#include "KorReportFrameFunctions.h"
#include "KorReportSettings.h"

namespace {

const int ALIGN_LEFT = 1;
const int ALIGN_CENTER = 132;

} // namespace


KorReportFrameInterfaces2D::KorReportFrameInterfaces2D(KorReportBase * report, QTextDocument * textDocument) :
	KorReportFrameBase(report, textDocument),
	m_korReport(report),
	m_title(textDocument),
	m_emptyText(textDocument),
	m_table(textDocument, true, QSize(), nullptr)
{
	m_interfaceNames = assignmentReferenceNames(report->projectHelper().m_assignments,
												KORVINA::Assignment::AT_Interface);
	// Numbers start at 1, as in the section loop of update, so that they match the sketch numbers
	// used there with FRAME_ID.
	for (int i = 1; i <= m_interfaceNames.size(); ++i)
		m_sketchNumbers.push_back(i);
}


// C++ destroys the members of this class before its base, which holds the items; left to that
// order, the items would outlive what they draw.
KorReportFrameInterfaces2D::~KorReportFrameInterfaces2D() {
	// the items draw the members: they go first
	m_items.clear();
	deleteSubFrames();
}


QString KorReportFrameInterfaces2D::interfaceKindText(const KORVINA::Interface & iface) {
	switch (iface.m_type) {
		case KORVINA::Interface::IT_EngineeringIndoor:	return tr("Engineering indoor");
		case KORVINA::Interface::IT_EngineeringOutdoor:	return tr("Engineering outdoor");
		case KORVINA::Interface::IT_Detailed:			return tr("Detailed");
		case KORVINA::Interface::IT_GroundContact:		return tr("Engineering ground");
		case KORVINA::Interface::IT_External:			return tr("External FMU");
		// Any other type still gets a text; an empty type cell is kept for names without a project
		// interface.
		default:										return tr("Unknown");
	}
}


// The pointer leads into the project's own list, so use it at once and do not keep it beyond a
// change of that list.
const KORVINA::Interface * KorReportFrameInterfaces2D::findInterface(const QString & name) const {
	const KORVINA::Project * project = m_korReport->project();
	if (project == nullptr)
		return nullptr;
	const std::string stdName = name.toStdString();
	for (const KORVINA::Interface & iface : project->m_conditions.m_interfaces) {
		if (iface.m_name == stdName)
			return &iface;
	}
	return nullptr;
}


void KorReportFrameInterfaces2D::update(QPaintDevice * device, double width) {
	// a second layout starts afresh: the items go before the helpers and texts they draw
	m_items.clear();
	deleteSubFrames();
	m_interfaceHelpers.clear();
	m_sectionHeadings.clear();
	m_sketchData.clear();

	// The descent of the h1 font is the unit for the gaps between items; a negative one counts as
	// 0.
	const double s = std::max(0, m_korReport->m_textProperties.m_h1.descent);
	m_title.setText(QString("<h2>%1</h2>").arg(tr("Interfaces")));
	addItem(new Panelo::ReportFrameItemTextFrame(&m_title, device, width, s, 3 * s, false));

	// Without names the chapter is the title and one sentence. The base update has to run on this
	// path too.
	if (m_interfaceNames.isEmpty()) {
		m_emptyText.setText(tr("No interfaces assigned."));
		addItem(new Panelo::ReportFrameItemTextFrame(&m_emptyText, device, width, s, 0, false));
		Panelo::ReportFrameBase::update(device, width);
		return;
	}

	fillTable(width);
	addItem(new Panelo::ReportFrameItemTable(&m_table, device, width, 2 * s, 0, true));

	KorReportSettings * settings = m_korReport->reportSettings();
	const KorColorMap colors = m_korReport->projectHelper().m_interfaceColors.toStdMap();
	for (int i = 1; i <= m_interfaceNames.size(); ++i) {
		const QString & name = m_interfaceNames[i - 1];
		// Each heading lives on the heap behind a unique_ptr, so the raw pointer given to the item
		// stays valid when the vector grows.
		m_sectionHeadings.emplace_back(new Panelo::TextFrame(m_textDocument));
		Panelo::TextFrame * heading = m_sectionHeadings.back().get();
		// The name is escaped because the text is HTML, and it is filled in after the number, so a
		// "%1" within a name is not taken for a marker.
		heading->setText(QString("<h3>%1</h3>").arg(tr("Nr. %1 - %2").arg(i).arg(name.toHtmlEscaped())));
		addItem(new Panelo::ReportFrameItemTextFrame(heading, device, width, s, 2 * s, false));

		// stored settings are used as they are, but the other interfaces are always greyed
		PLANO::Sketch2DData data = reportSketchData2D(m_korReport, settings, FRAME_ID, i);
		// Missing report settings count the same as no stored sketch.
		if (settings == nullptr || !settings->hasSketch2D(FRAME_ID, i))
			highlightInterface(data, colors, name);
		else
			data.m_setup.setInterfaceColors(grayOutColorsExcept(colors, name));
		// Added for every name, even one without a project interface, so entry i - 1 belongs to
		// name i - 1.
		m_sketchData.push_back(data);
		addItem(new PLANO::ReportFrameItemConstruction2DView(data, device, width, s, 0, false));

		const KORVINA::Interface * iface = findInterface(name);
		if (iface != nullptr) {
			// One helper per interface: describing the next one refills the helper's tables, which
			// the items of earlier sections still draw.
			m_interfaceHelpers.emplace_back(new KorReportFrameInterfaceHelper(m_korReport, m_textDocument));
			m_interfaceHelpers.back()->addInterface(*iface, this, device, width, true);
		}
	}
	Panelo::ReportFrameBase::update(device, width);
}


void KorReportFrameInterfaces2D::fillTable(double width) {
	const KorReportSettings * settings = m_korReport->reportSettings();
	Panelo::TableFormat format;
	if (settings != nullptr)
		format = settings->m_tableFormat;
	// The heading row comes on top of the names, so three interfaces make four rows, and row r
	// shows name r - 1.
	const int rows = m_interfaceNames.size() + 1;
	m_table.setFormat(format.adjusted(4, rows, 1, width));
	m_table.setColumnWidthsPercent({8, 6, 56, 30});
	m_table.setCellText(0, 0, tr("<b>Nr.</b>"), ALIGN_CENTER);
	// This column carries no text; its cells show the sketch colour as background.
	m_table.setCellText(1, 0, QString(), ALIGN_CENTER);
	m_table.setCellText(2, 0, tr("<b>Name</b>"), ALIGN_CENTER);
	m_table.setCellText(3, 0, tr("<b>Type</b>"), ALIGN_CENTER);

	const QMap<QString, QColor> & colors = m_korReport->projectHelper().m_interfaceColors;
	for (int r = 1; r < rows; ++r) {
		const unsigned int row = static_cast<unsigned int>(r);
		const QString & name = m_interfaceNames[r - 1];
		m_table.setCellText(0, row, QString::number(r), ALIGN_CENTER);
		// a name without colour gets an invalid one: no background
		m_table.cell(1, row).setBackgroundColor(colors.value(name, QColor()));
		m_table.setCellText(2, row, name.toHtmlEscaped(), ALIGN_LEFT);
		const KORVINA::Interface * iface = findInterface(name);
		m_table.setCellText(3, row, iface != nullptr ? interfaceKindText(*iface) : QString(), ALIGN_LEFT);
	}
}
