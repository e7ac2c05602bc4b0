/*
 * Fills the report tables for materials and location and chooses the wording for interfaces.
 * Materials go from the names used in the construction to the project's references and on to the
 * material file, whose parameters are written column by column. A missing project, reference, file
 * or parameter leaves cells empty instead of stopping the report. The functions keep no state:
 * each sizes the table it is given before writing to it, because the row count depends on the
 * data.
 */
#include "KorReportFrameConstructionTables.h"

#include <vector>

#include <KORVINA/Interface.h>
#include <KORVINA/Project.h>
#include <Panelo/Table.h>
#include <Panelo/TableCell.h>
#include <PORA/Material.h>
#include <ZEK/Path.h>
#include <ZEK/Unit.h>

#include "KorInterfaceData.h"
#include "KorProjectHandler.h"
#include "KorReportBase.h"
#include "KorReportSettings.h"

namespace {

const int ALIGN_LEFT = 1;
const int ALIGN_RIGHT = 2;
const int ALIGN_CENTER = 132;

/*! The material file with its placeholders resolved; an invalid path when they cannot be. */
ZEK::Path resolvedMaterialPath(const KORVINA::Project & project, const ZEK::Path & path) {
	try {
		// A valid project handler resolves the placeholders itself; otherwise the path is resolved
		// against the project that was passed in.
		const KorProjectHandler * handler = KorProjectHandler::instance();
		if (handler != nullptr && handler->isValid())
			return handler->replacePathPlaceholders(path);
		return KorProjectHandler::resolvePath(path, project, QString());
	}
	catch (std::exception &) {
		// Turning the exception into an invalid path lets the caller treat an unresolvable
		// placeholder like a missing file.
		return ZEK::Path();
	}
}

QString numberText(double value, int decimals) {
	// The L in the place marker applies the default locale's separators, and 'f' keeps a fixed
	// number of decimals: 1800 with one decimal reads 1,800.0 in US English and 1.800,0 in German.
	return QString("%L1").arg(value, 0, 'f', decimals);
}

/*! Writes the parameters of the material file into a row; stops silently at the first failure. */
void fillMaterialParameters(Panelo::Table & table, unsigned int row, const KORVINA::Project & project,
							const KORVINA::MaterialReference & reference)
{
	// The block covers path, file reading and unit conversion alike. Columns are written from left
	// to right, so an exception at column 4 leaves 2 and 3 filled and 5 to 7 empty.
	try {
		const ZEK::Path path = resolvedMaterialPath(project, reference.m_filename);
		if (!path.isValid() || !path.exists())
			return;
		PORA::Material material;
		material.read(path);
		// The parameters are held by reference, so material has to be declared before the array
		// and stay alive while the loop runs.
		struct Column {
			unsigned int			m_column;
			const ZEK::Parameter &	m_parameter;
			const char *			m_unit;	// nullptr: the parameter's own unit
			double					m_factor;
			int						m_decimals;
		};
		const Column columns[] = {
			{ 2, material.m_paraTransport[PORA::Material::MP_LAMBDA], "W/mK", 1, 4 },
			{ 3, material.m_paraStorage[PORA::Material::MP_RHO], "kg/m3", 1, 1 },
			{ 4, material.m_paraTransport[PORA::Material::MP_MEW], nullptr, 1, 1 },
			{ 5, material.m_paraTransport[PORA::Material::MP_AW], nullptr, 1, 5 },
			{ 6, material.m_paraStorage[PORA::Material::MP_THETA_80], "m3/m3", 1000, 1 },
			{ 7, material.m_paraStorage[PORA::Material::MP_THETA_EFF], "m3/m3", 1000, 1 },
		};
		for (const Column & column : columns) {
			// A parameter with an empty name counts as not present; its cell stays empty rather
			// than showing a number.
			if (column.m_parameter.name.empty())
				continue;
			const ZEK::Unit unit = column.m_unit != nullptr ? ZEK::Unit(column.m_unit) : column.m_parameter.IO_unit;
			// The factor turns a volume fraction into water mass per volume at 1000 kg/m3: a
			// moisture content of 0.2 m3/m3 is shown as 200.0, which fits the kg/m3 in the unit
			// row. The other columns use a factor of 1.
			const double value = column.m_parameter.get_value(unit) * column.m_factor;
			table.setCellText(column.m_column, row, numberText(value, column.m_decimals), ALIGN_RIGHT);
		}
	}
	catch (std::exception &) {
		// the row keeps what was written so far
	}
}

} // namespace


// Works in two passes: the names are collected first, since the table must have its final size
// before cells are addressed, and the rows are then filled by looking up each name in the project.
void KorReportFrameConstructionTables::fillMaterialsTable(Panelo::Table & table, KorReportBase * report, double width,
														  bool emptyNameRows)
{
	const KorReportProjectHelper & helper = report->projectHelper();
	std::vector<std::string> names;
	for (const std::string & name : helper.m_usedMaterials) {
		if (emptyNameRows || !name.empty())
			names.push_back(name);
	}

	const KorReportSettings * settings = report->reportSettings();
	// Two header rows, captions and units, precede the data: three names give five rows, and the
	// first material goes into row 2.
	const unsigned int rows = static_cast<unsigned int>(names.size()) + 2;
	table.setFormat(settings->m_tableFormat.adjusted(8, static_cast<int>(rows), 1, width));
	table.setColumnWidthsPercent({5, 35, 10, 10, 10, 10, 10, 10});
	// The thicker line belongs under row 1, the unit row, which is the last header row.
	for (unsigned int col = 0; col < 8; ++col)
		table.cell(col, 1).setBorderWidth(Panelo::TableCell::BottomEdge, settings->m_outerBorderWidth);

	table.setCellText(1, 0, tr("<b>Name</b>"), ALIGN_CENTER);
	table.setCellText(2, 0, "<b>&lambda;</b>", ALIGN_CENTER);
	table.setCellText(3, 0, "<b>&rho;</b>", ALIGN_CENTER);
	table.setCellText(4, 0, "<b>&mu;</b>", ALIGN_CENTER);
	table.setCellText(5, 0, "<b>Aw</b>", ALIGN_CENTER);
	table.setCellText(6, 0, "<b>w80</b>", ALIGN_CENTER);
	table.setCellText(7, 0, "<b>wsat</b>", ALIGN_CENTER);
	table.setCellText(2, 1, "W/mK", ALIGN_CENTER);
	table.setCellText(3, 1, "kg/m<sup>3</sup>", ALIGN_CENTER);
	table.setCellText(4, 1, "-", ALIGN_CENTER);
	table.setCellText(5, 1, "kg/m<sup>2</sup>s<sup>0.5</sup>", ALIGN_CENTER);
	table.setCellText(6, 1, "kg/m<sup>3</sup>", ALIGN_CENTER);
	table.setCellText(7, 1, "kg/m<sup>3</sup>", ALIGN_CENTER);

	const KORVINA::Project * project = report->project();
	// The header is complete at this point, so a report without a project still gets a readable
	// table.
	if (project == nullptr)
		return;
	unsigned int row = 2;
	for (const std::string & name : names) {
		const KORVINA::MaterialReference * reference = nullptr;
		for (const KORVINA::MaterialReference & candidate : project->m_materials.m_materials) {
			if (candidate.m_displayName == name) {
				reference = &candidate;
				// The first reference with the display name wins; later ones with the same name
				// are ignored.
				break;
			}
		}
		// The row counter does not move for a name without a reference, so the next material found
		// takes this row and no gap opens between the filled ones.
		if (reference == nullptr)
			continue;
		table.setCellText(1, row, QString::fromStdString(name).toHtmlEscaped(), ALIGN_LEFT);
		// fromRgba keeps the alpha part of the colour, which the QColor constructor taking a QRgb
		// would ignore.
		table.cell(0, row).setBackgroundColor(QColor::fromRgba(reference->m_color.toARGB()));
		fillMaterialParameters(table, row, *project, *reference);
		++row;
	}
}


void KorReportFrameConstructionTables::fillLocationTable(Panelo::Table & table, KorReportBase * report, double width) {
	const WTX::ClimateDataLoader & climate = report->projectHelper().m_climateDataLoader;
	bool hasValues = false;
	// One non-empty series is enough to count as location data. Country and town alone are not:
	// without any series the table shows just the message below.
	for (const std::vector<double> & series : climate.m_data)
		hasValues = hasValues || !series.empty();

	const Panelo::TableFormat & format = report->reportSettings()->m_tableFormat;
	if (!hasValues) {
		// The message needs a single cell, so the table shrinks to one column and one row.
		table.setFormat(format.adjusted(1, 1, 0, width));
		table.setInnerBorderWidth(0);
		table.setOuterBorderWidth(0);
		table.setCellText(0, 0, tr("No location data are set."), ALIGN_LEFT);
		return;
	}
	table.setFormat(format.adjusted(2, 3, 0, width));
	table.setInnerBorderWidth(0);
	table.setOuterBorderWidth(0);
	table.setColumnWidthsPercent({25, 75});
	table.setCellText(0, 0, tr("Country:"), ALIGN_LEFT);
	table.setCellText(0, 1, tr("Town:"), ALIGN_LEFT);
	table.setCellText(0, 2, tr("Remarks:"), ALIGN_LEFT);
	table.setCellText(1, 0, QString::fromStdString(climate.m_country).toHtmlEscaped(), ALIGN_LEFT);
	table.setCellText(1, 1, QString::fromStdString(climate.m_city).toHtmlEscaped(), ALIGN_LEFT);
	table.setCellText(1, 2, QString::fromStdString(climate.m_comment).toHtmlEscaped(), ALIGN_LEFT);
}


KorReportFrameConstructionTables::InterfaceTexts KorReportFrameConstructionTables::interfaceTexts1D(
	const KORVINA::Interface & iface)
{
	InterfaceTexts texts;
	switch (iface.m_type) {
		case KORVINA::Interface::IT_EngineeringIndoor:
			texts.m_position = tr("inside");
			texts.m_type = KorInterfaceData::indoorTypeName(iface.m_climateTypeIndoor);
			break;
		case KORVINA::Interface::IT_EngineeringOutdoor:
			texts.m_position = tr("outside");
			texts.m_type = KorInterfaceData::outdoorTypeName(iface.m_climateTypeOutdoor);
			break;
		case KORVINA::Interface::IT_GroundContact:
			texts.m_position = tr("ground");
			texts.m_type = KorInterfaceData::groundTypeName(iface.m_climateTypeGround);
			break;
		default:
			// Detailed and external interfaces have no climate model name to show, so they share
			// the 2D wording.
			texts = interfaceTexts2D(iface);
			break;
	}
	return texts;
}


KorReportFrameConstructionTables::InterfaceTexts KorReportFrameConstructionTables::interfaceTexts2D(
	const KORVINA::Interface & iface)
{
	InterfaceTexts texts;
	switch (iface.m_type) {
		case KORVINA::Interface::IT_EngineeringIndoor:
			texts.m_position = tr("inside");
			texts.m_type = tr("engineering indoor");
			break;
		case KORVINA::Interface::IT_EngineeringOutdoor:
			texts.m_position = tr("outside");
			texts.m_type = tr("engineering outdoor");
			break;
		case KORVINA::Interface::IT_GroundContact:
			texts.m_position = tr("ground");
			texts.m_type = tr("engineering ground");
			break;
		// A detailed interface has no side of its own, so the position follows the type of its
		// other side. If that is none of the three, the position stays empty while the type is
		// still given.
		case KORVINA::Interface::IT_Detailed:
			if (iface.m_otherSideType == KORVINA::Interface::OST_SideOutdoor)
				texts.m_position = tr("outside");
			else if (iface.m_otherSideType == KORVINA::Interface::OST_SideIndoor)
				texts.m_position = tr("inside");
			else if (iface.m_otherSideType == KORVINA::Interface::OST_SideGround)
				texts.m_position = tr("ground");
			texts.m_type = tr("detailed");
			break;
		case KORVINA::Interface::IT_External:
			texts.m_type = tr("external FMU");
			break;
		default:
			break;
	}
	return texts;
}
