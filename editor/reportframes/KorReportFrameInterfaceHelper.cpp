/*
 * Turns one interface of the project into report items: addInterface picks the description by
 * interface type, and that description fills member tables and appends them to the frame. Every
 * table goes through the same steps here: shapeTable sets format and size, setHeading and
 * setCellText fill it, and addTableItem hands it to the frame. The order matters, because the
 * heading is merged over the column count that shapeTable has just set. The tables are shared by
 * all descriptions, so a second call changes what items of an earlier call draw. Without a report
 * the code falls back to a default table format, zero spacing and the text for a missing location
 * climate.
 */
#include "KorReportFrameInterfaceHelper.h"

#include <exception>

#include <KORVINA/Interface.h>
#include <Panelo/ReportFrameBase.h>
#include <Panelo/ReportFrameItemTable.h>
#include <Panelo/Table.h>
#include <Panelo/TableFormat.h>
#include <Panelo/TextFrame.h>
#include <ZEK/Parameter.h>
#include <ZEK/Path.h>
#include <ZEK/Unit.h>

#include "KorReportBase.h"
#include "KorReportFrameClimateData.h"
#include "KorReportSettings.h"


// The tables start with an empty size and get their columns and rows from shapeTable before each
// use.
KorReportFrameInterfaceHelper::KorReportFrameInterfaceHelper(KorReportBase * report, QTextDocument * textDocument) :
	m_report(report),
	m_textDocument(textDocument),
	m_mainTable(new Panelo::Table(textDocument, true, QSize())),
	m_secondTable(new Panelo::Table(textDocument, true, QSize())),
	m_liquidTransportTable(new Panelo::Table(textDocument, true, QSize())),
	m_messageTable(new Panelo::Table(textDocument, true, QSize())),
	m_boundaryConditionHeading(new Panelo::TextFrame(textDocument)),
	m_climateConditionHeading(new Panelo::TextFrame(textDocument))
{
}


KorReportFrameInterfaceHelper::~KorReportFrameInterfaceHelper() {
	// The condition helpers go first, then the tables and headings in reverse order of their
	// creation. The report and the text document are not owned and stay untouched.
	clearConditionHelpers();
	delete m_climateConditionHeading;
	delete m_boundaryConditionHeading;
	delete m_messageTable;
	delete m_liquidTransportTable;
	delete m_secondTable;
	delete m_mainTable;
}


void KorReportFrameInterfaceHelper::addInterface(const KORVINA::Interface & iface, Panelo::ReportFrameBase * frame,
												 QPaintDevice * device, double width, bool splitAfter)
{
	if (frame == nullptr)
		return;
	switch (iface.m_type) {
		case KORVINA::Interface::IT_EngineeringIndoor:
			addIndoorInterface(iface, frame, device, width, splitAfter);
			break;
		case KORVINA::Interface::IT_EngineeringOutdoor:
			addOutdoorInterface(iface, frame, device, width, splitAfter);
			break;
		case KORVINA::Interface::IT_Detailed:
			// The only description that takes no splitAfter; it decides itself where the frame may
			// split.
			addDetailedInterface(iface, frame, device, width);
			break;
		case KORVINA::Interface::IT_GroundContact:
			addGroundInterface(iface, frame, device, width, splitAfter);
			break;
		case KORVINA::Interface::IT_External:
			addExternalInterface(iface, frame, device, width, splitAfter);
			break;
		default:
			break;
	}
}


double KorReportFrameInterfaceHelper::parameterValueOr(const ZEK::Parameter & para, const std::string & unitName,
													   double defaultValue)
{
	// An empty name is the mark of a parameter that was never set, so a stored 0 is still returned
	// as a real value.
	if (para.name.empty())
		return defaultValue;
	// Both building the unit from its name and converting to it may throw, so both happen inside
	// the try block.
	try {
		return para.get_value(ZEK::Unit(unitName));
	}
	catch (std::exception &) {
		// unknown or incompatible unit: the value as stored
		return para.value;
	}
}


void KorReportFrameInterfaceHelper::addExternalInterface(const KORVINA::Interface & iface, Panelo::ReportFrameBase * frame,
														 QPaintDevice * device, double width, bool splitAfter)
{
	typedef KORVINA::Interface I;
	// Any interface type other than FMU_Hygrothermal is shown as thermal.
	const bool hygrothermal = iface.m_fmuInterfaceType == I::FMU_Hygrothermal;

	shapeTable(*m_mainTable, 2, 3, width);
	setHeading(*m_mainTable, tr("<b>External FMU Interface</b>"), true);
	m_mainTable->setCellText(0, 1, tr("FMU interface type"), Qt::AlignLeft);
	m_mainTable->setCellText(1, 1, hygrothermal ? tr("Hygrothermal") : tr("Thermal"), Qt::AlignLeft);
	m_mainTable->setCellText(0, 2, tr("Interface area"), Qt::AlignLeft);
	// A missing area is written as text, because a 0 would read like an entered value.
	const QString area = iface.paraSet(I::IP_Area)
			? QString("%L1 m<sup>2</sup>").arg(parameterValueOr(iface.m_para[I::IP_Area], "m2", 0), 0, 'g', -1)
			: tr("Not set");
	m_mainTable->setCellText(1, 2, area, Qt::AlignLeft);
	addTableItem(m_mainTable, frame, device, width, false);

	// One heading row plus the inputs: 1 + 4 rows for hygrothermal, 1 + 2 for thermal.
	shapeTable(*m_secondTable, 2, hygrothermal ? 5 : 3, width);
	setHeading(*m_secondTable, tr("<b>FMU default input values</b>"), true);
	// The order counts: a thermal interface shows just the first two entries, so temperature and
	// relative humidity must stay in front.
	const struct {
		int				input;
		const char *	label;
		const char *	unit;
		double			defaultValue;
	} rows[] = {
		{ I::FIV_Temperature, QT_TR_NOOP("Temperature"), "C", 20 },
		{ I::FIV_RelativeHumidity, QT_TR_NOOP("Relative humidity"), "%", 50 },
		{ I::FIV_WaterFlux, QT_TR_NOOP("Water flux"), "kg/m2s", 0 },
		{ I::FIV_WaterFluxTemperature, QT_TR_NOOP("Water flux temperature"), "C", 20 }
	};
	const unsigned int rowCount = hygrothermal ? 4 : 2;
	for (unsigned int i = 0; i < rowCount; ++i) {
		const double value = parameterValueOr(iface.m_fmuInputs[rows[i].input], rows[i].unit, rows[i].defaultValue);
		// Entry i goes to table row i + 1, as row 0 holds the heading. Cells are addressed by
		// column first, then row.
		m_secondTable->setCellText(0, i + 1, tr(rows[i].label), Qt::AlignLeft);
		m_secondTable->setCellText(1, i + 1, QString("%L1").arg(value, 0, 'g', -1), Qt::AlignLeft);
	}
	addTableItem(m_secondTable, frame, device, width, splitAfter);
}


// Only fills the table; the caller must append it with addTableItem.
void KorReportFrameInterfaceHelper::fillSurfacePropertiesTable(const KORVINA::Interface & iface, double width) {
	typedef KORVINA::Interface I;
	shapeTable(*m_secondTable, 2, 4, width);
	setHeading(*m_secondTable, tr("<b>Surface properties</b>"), true);
	m_secondTable->setCellText(0, 1, tr("Orientation"), Qt::AlignLeft);
	m_secondTable->setCellText(1, 1, QString("%L1 Deg").arg(parameterValueOr(iface.m_para[I::IP_Orientation], "Deg", 0),
															 0, 'g', -1), Qt::AlignLeft);
	m_secondTable->setCellText(0, 2, tr("Inclination"), Qt::AlignLeft);
	// An inclination that is not set is shown as 90 Deg, while a missing orientation is shown as 0
	// Deg.
	m_secondTable->setCellText(1, 2, QString("%L1 Deg").arg(parameterValueOr(iface.m_para[I::IP_Inclination], "Deg", 90),
															 0, 'g', -1), Qt::AlignLeft);
	// The location line has no label, so its row becomes one cell over both columns.
	m_secondTable->mergeCells(0, 3, 2, 1);
	m_secondTable->setCellText(0, 3, locationLine(), Qt::AlignLeft);
}


QString KorReportFrameInterfaceHelper::locationLine() const {
	const ZEK::Path path = KorReportFrameClimateData::climateFile(m_report != nullptr ? m_report->project() : nullptr);
	if (!path.isValid())
		return tr("No location climate set");
	// Cell texts carry HTML tags, so characters such as & or < in the path must be escaped to
	// appear as they are.
	return tr("Climate: %1").arg(QString::fromStdString(path.str()).toHtmlEscaped());
}


void KorReportFrameInterfaceHelper::shapeTable(Panelo::Table & table, int columns, int rows, double width,
											   const std::vector<double> & columnWidths) const
{
	Panelo::TableFormat format;
	const KorReportSettings * settings = m_report != nullptr ? m_report->reportSettings() : nullptr;
	if (settings != nullptr)
		format = settings->m_tableFormat;
	// The 1 is the number of header rows.
	table.setFormat(format.adjusted(columns, rows, 1, width));
	// The default list 65, 35 fits two columns; a table with another column count has to pass its
	// own list or an empty one.
	if (!columnWidths.empty())
		table.setColumnWidthsPercent(columnWidths);
}


void KorReportFrameInterfaceHelper::setHeading(Panelo::Table & table, const QString & text, bool merged) {
	if (merged)
		table.mergeCells(0, 0, table.columnCount(), 1);
	table.setCellText(0, 0, text, Qt::AlignHCenter | Qt::AlignVCenter);
}


void KorReportFrameInterfaceHelper::addTableItem(Panelo::Table * table, Panelo::ReportFrameBase * frame,
												 QPaintDevice * device, double width, bool splitAfter) const
{
	frame->addItem(new Panelo::ReportFrameItemTable(table, device, width, spacing(), 0, splitAfter));
}


double KorReportFrameInterfaceHelper::spacing() const {
	if (m_report == nullptr)
		return 0;
	return m_report->m_textProperties.m_h1.descent;
}
