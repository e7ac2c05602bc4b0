/*
 * Lays out the report section on a two-dimensional construction: sketch, materials, interfaces and
 * location, in that order. The titles, tables and sketch helper are members because the frame's
 * items are given pointers to their contents, so they have to outlive those items. A layout drops
 * the old items, replaces the helper, refills the tables from the report's project and settings,
 * and runs the base update last. The interface table is filled here; the other two tables come
 * from the shared table functions.
 */
#include "KorReportFrameConstruction2D.h"

#include <KORVINA/Interface.h>
#include <KORVINA/Project.h>
#include <Panelo/ReportFrameItemTable.h>
#include <Panelo/ReportFrameItemTextFrame.h>
#include <Panelo/TableCell.h>

#include "KorReportBase.h"
#include "KorReportFrameConstructionTables.h"
#include "KorReportSettings.h"

namespace {

// These equal Qt's alignment flags: 132 is 4 (horizontal centre) plus 128 (vertical centre), while
// 1 carries no vertical part.
const int ALIGN_LEFT = 1;
const int ALIGN_CENTER = 132;
// The constructor and update must pass the same number, because m_sketchNumbers is filled only
// once and has to keep naming the sketch that is drawn.
const int SKETCH_NUMBER = 1;

QString heading(const QString & title) {
	return QString("<h2>%1</h2>").arg(title);
}

} // namespace


KorReportFrameConstruction2D::KorReportFrameConstruction2D(KorReportBase * report, QTextDocument * textDocument) :
	KorReportFrameBase(report, textDocument),
	m_korReport(report),
	m_sketchTitle(textDocument),
	m_sketchHelper(new KorReportFrameConstructionView2DHelper(report, textDocument, SKETCH_NUMBER)),
	m_interfacesTitle(textDocument),
	m_interfacesTable(textDocument, true, QSize(), nullptr),
	m_locationTitle(textDocument),
	m_locationTable(textDocument, true, QSize(), nullptr),
	m_materialsTitle(textDocument),
	m_materialsTable(textDocument, true, QSize(), nullptr)
{
	m_sketchNumbers.push_back(m_sketchHelper->sketchNumber());
}


void KorReportFrameConstruction2D::update(QPaintDevice * device, double width) {
	// a second layout starts afresh: no item of the first one stays
	m_items.clear();
	deleteSubFrames();
	// The old helper may go only after the items are cleared, since its caption item was given a
	// pointer to the text frame inside it.
	m_sketchHelper.reset(new KorReportFrameConstructionView2DHelper(m_korReport, m_textDocument, SKETCH_NUMBER));

	const double spacing = m_korReport->m_textProperties.m_h1.descent;

	m_sketchTitle.setText(heading(tr("Construction sketch")));
	addItem(new Panelo::ReportFrameItemTextFrame(&m_sketchTitle, device, width, spacing, 3 * spacing, false));
	m_sketchHelper->addConstructionView(this, device, width, true);

	m_materialsTitle.setText(heading(tr("Materials")));
	KorReportFrameConstructionTables::fillMaterialsTable(m_materialsTable, m_korReport, width, false);
	addItem(new Panelo::ReportFrameItemTextFrame(&m_materialsTitle, device, width, spacing, 0, false));
	addItem(new Panelo::ReportFrameItemTable(&m_materialsTable, device, width, 3 * spacing, 0, false));

	m_interfacesTitle.setText(heading(tr("Interfaces (boundary conditions)")));
	fillInterfacesTable(width);
	addItem(new Panelo::ReportFrameItemTextFrame(&m_interfacesTitle, device, width, spacing, 0, false));
	addItem(new Panelo::ReportFrameItemTable(&m_interfacesTable, device, width, 2 * spacing, 0, true));

	m_locationTitle.setText(heading(tr("Location settings")));
	addItem(new Panelo::ReportFrameItemTextFrame(&m_locationTitle, device, width, spacing, 3 * spacing, false));
	KorReportFrameConstructionTables::fillLocationTable(m_locationTable, m_korReport, width);
	addItem(new Panelo::ReportFrameItemTable(&m_locationTable, device, width, spacing, 0, true));

	Panelo::ReportFrameBase::update(device, width);
}


void KorReportFrameConstruction2D::fillInterfacesTable(double width) {
	// With a static empty list both branches of the conditional are lvalues, so the reference
	// binds without a copy. Without a project the table then shows just its header row.
	static const std::vector<KORVINA::Interface> noInterfaces;
	const std::vector<KORVINA::Interface> & interfaces =
		m_korReport->project() != nullptr ? m_korReport->project()->m_conditions.m_interfaces : noInterfaces;

	const KorReportSettings * settings = m_korReport->reportSettings();
	// One header row comes on top: three interfaces give four rows, with data in rows 1 to 3.
	const unsigned int rows = static_cast<unsigned int>(interfaces.size()) + 1;
	m_interfacesTable.setFormat(settings->m_tableFormat.adjusted(4, static_cast<int>(rows), 1, width));
	m_interfacesTable.setColumnWidthsPercent({5, 15, 40, 40});
	for (unsigned int col = 0; col < 4; ++col)
		m_interfacesTable.cell(col, 0).setBorderWidth(Panelo::TableCell::BottomEdge, settings->m_outerBorderWidth);
	m_interfacesTable.setCellText(1, 0, tr("<b>Position</b>"), ALIGN_CENTER);
	m_interfacesTable.setCellText(2, 0, tr("<b>Name</b>"), ALIGN_CENTER);
	m_interfacesTable.setCellText(3, 0, tr("<b>Type</b>"), ALIGN_CENTER);

	const QMap<QString, QColor> & colors = m_korReport->projectHelper().m_interfaceColors;
	unsigned int row = 1;
	for (const KORVINA::Interface & iface : interfaces) {
		const QString name = QString::fromStdString(iface.m_name);
		// an interface without colour gets no background
		m_interfacesTable.cell(0, row).setBackgroundColor(colors.value(name, QColor()));
		// A type that interfaceTexts2D does not know yields two empty strings, so the row still
		// appears with its colour and name.
		const KorReportFrameConstructionTables::InterfaceTexts texts =
			KorReportFrameConstructionTables::interfaceTexts2D(iface);
		m_interfacesTable.setCellText(1, row, texts.m_position, ALIGN_CENTER);
		m_interfacesTable.setCellText(2, row, name.toHtmlEscaped(), ALIGN_LEFT);
		m_interfacesTable.setCellText(3, row, texts.m_type, ALIGN_LEFT);
		++row;
	}
}
