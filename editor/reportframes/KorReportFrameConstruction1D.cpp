/*
 * Builds the report frame for a 1D construction: sketch, interfaces, location settings, materials
 * and thermal properties, in this order. update() drops the old items, makes a new view helper for
 * the sketch, then fills each table and adds it under its title. The interfaces table takes the
 * names of both sides from that view helper, while the thermal table takes resistances from the
 * project helper of the report. unknownConductivityLayers() decides both whether the thermal
 * values are shown and whether a note follows the table.
 */
#include "KorReportFrameConstruction1D.h"

#include <KORVINA/Interface.h>
#include <KORVINA/Project.h>
#include <Panelo/ReportFrameItemTable.h>
#include <Panelo/ReportFrameItemTextFrame.h>
#include <Panelo/TableCell.h>
#include <PORA/Material.h>

#include <cmath>

#include "KorReportBase.h"
#include "KorReportFrameConstructionTables.h"
#include "KorReportSettings.h"

namespace {

const int ALIGN_LEFT = 1;
const int ALIGN_RIGHT = 2;
const int ALIGN_CENTER = 132;

/*! Surface resistances from 10 m2K/W on stand for "no surface resistance given". */
const double UNDEFINED_RESISTANCE = 10;

/*! A resistance below 0 (from a negative exchange coefficient) is none a surface can have. */

QString heading(const QString & title) {
	// The title is inserted without escaping, so it may not contain characters that are meant
	// literally but read as markup.
	return QString("<h2>%1</h2>").arg(title);
}

// Accepts 0 up to but not including 10: 0.13 and 9.99 are defined, 10 and -0.1 are not. The cell
// texts and their alignment both rest on this test and so agree.
bool isDefinedResistance(double resistance) {
	return resistance >= 0 && resistance < UNDEFINED_RESISTANCE;	// also false for NaN
}

} // namespace


// The view helper made here keeps the pointer filled until update() replaces it. The tables stay
// empty until then.
KorReportFrameConstruction1D::KorReportFrameConstruction1D(KorReportBase * report, QTextDocument * textDocument) :
	Panelo::ReportFrameBase(report, textDocument),
	m_korReport(report),
	m_sketchTitle(textDocument),
	m_viewHelper(new KorReportFrameConstructionView1DHelper(report, textDocument)),
	m_interfacesTitle(textDocument),
	m_interfacesTable(textDocument, true, QSize(), nullptr),
	m_locationTitle(textDocument),
	m_locationTable(textDocument, true, QSize(), nullptr),
	m_materialsTitle(textDocument),
	m_materialsTable(textDocument, true, QSize(), nullptr),
	m_thermalTitle(textDocument),
	m_thermalTable(textDocument, true, QSize(), nullptr),
	m_thermalNote(textDocument)
{
}


QString KorReportFrameConstruction1D::surfaceResistanceText(double resistance) {
	if (!isDefinedResistance(resistance))
		return tr("Not defined");
	return tr("%L1 m2K/W").arg(resistance, 0, 'f', 3);
}


// Adds the three resistances in series and takes the reciprocal: 0.13 + 3.00 + 0.04 = 3.17 m2K/W
// gives 0.315 W/m2K.
QString KorReportFrameConstruction1D::uValueText(double layersResistance, double surfaceResistance1,
												 double surfaceResistance2)
{
	// One undefined surface is enough to leave the U-value undefined; the resistance of the layers
	// alone is not used as a substitute.
	if (!isDefinedResistance(surfaceResistance1) || !isDefinedResistance(surfaceResistance2))
		return tr("Not defined");
	const double total = surfaceResistance1 + layersResistance + surfaceResistance2;
	// Rejects NaN and infinity from the layers as well as a sum of 0, which could not be divided
	// by.
	if (!std::isfinite(total) || !(total > 0))
		return tr("Not defined");
	const double uValue = 1.0 / total;
	return tr("%L1 W/m2K").arg(uValue, 0, 'f', 3);
}


void KorReportFrameConstruction1D::update(QPaintDevice * device, double width) {
	// a second layout starts afresh: no item of the first one stays
	m_items.clear();
	deleteSubFrames();
	// A new helper is made for each layout, and the old one goes after the items have been
	// cleared. It has to exist before the interfaces table is filled, which asks it for the
	// interface names.
	m_viewHelper.reset(new KorReportFrameConstructionView1DHelper(m_korReport, m_textDocument));

	const double spacing = m_korReport->m_textProperties.m_h1.descent;

	m_sketchTitle.setText(heading(tr("Construction sketch")));
	addItem(new Panelo::ReportFrameItemTextFrame(&m_sketchTitle, device, width, spacing, 3 * spacing, false));
	m_viewHelper->setViewFlags(7);
	m_viewHelper->addConstructionView(this, device, width, true);

	fillInterfacesTable(width);
	m_interfacesTitle.setText(heading(tr("Interfaces (boundary conditions)")));
	addItem(new Panelo::ReportFrameItemTextFrame(&m_interfacesTitle, device, width, spacing, 0, false));
	addItem(new Panelo::ReportFrameItemTable(&m_interfacesTable, device, width, 2 * spacing, 0, true));

	m_locationTitle.setText(heading(tr("Location settings")));
	addItem(new Panelo::ReportFrameItemTextFrame(&m_locationTitle, device, width, spacing, 3 * spacing, false));
	KorReportFrameConstructionTables::fillLocationTable(m_locationTable, m_korReport, width);
	addItem(new Panelo::ReportFrameItemTable(&m_locationTable, device, width, spacing, 0, true));

	m_materialsTitle.setText(heading(tr("Materials")));
	KorReportFrameConstructionTables::fillMaterialsTable(m_materialsTable, m_korReport, width, true);
	addItem(new Panelo::ReportFrameItemTextFrame(&m_materialsTitle, device, width, spacing, 0, false));
	addItem(new Panelo::ReportFrameItemTable(&m_materialsTable, device, width, 3 * spacing, 0, false));

	m_thermalTitle.setText(heading(tr("Thermal properties of the construction")));
	fillThermalTable(width);
	addItem(new Panelo::ReportFrameItemTextFrame(&m_thermalTitle, device, width, spacing, 0, false));
	// An empty list means each layer has a usable conductivity; otherwise the lines explain why
	// the table says "Not defined".
	const QStringList unknownLayers = unknownConductivityLayers();
	if (unknownLayers.isEmpty()) {
		addItem(new Panelo::ReportFrameItemTable(&m_thermalTable, device, width, 3 * spacing, 0, false));
	}
	else {
		// The wide gap of 3 * spacing belongs below the last item. When a note follows, the table
		// gets the small gap and the note the wide one.
		addItem(new Panelo::ReportFrameItemTable(&m_thermalTable, device, width, spacing, 0, false));
		m_thermalNote.setText(unknownLayers.join("<br>"));
		addItem(new Panelo::ReportFrameItemTextFrame(&m_thermalNote, device, width, 3 * spacing, 0, false));
	}

	Panelo::ReportFrameBase::update(device, width);
}


void KorReportFrameConstruction1D::fillInterfacesTable(double width) {
	const KorReportSettings * settings = m_korReport->reportSettings();
	// Four columns and three rows: the headings, the left or bottom side, and the right or top
	// side.
	m_interfacesTable.setFormat(settings->m_tableFormat.adjusted(4, 3, 1, width));
	m_interfacesTable.setColumnWidthsPercent({15, 15, 35, 35});
	// The line below the headings gets the width of the outer border to set them apart from the
	// two sides.
	for (unsigned int col = 0; col < 4; ++col)
		m_interfacesTable.cell(col, 0).setBorderWidth(Panelo::TableCell::BottomEdge, settings->m_outerBorderWidth);

	// Construction1DX is laid out from left to right; for another type the same two sides are
	// called bottom and top.
	const bool horizontal =
		m_korReport->projectHelper().m_constructionType == KorReportProjectHelper::Construction1DX;
	const std::string & leftName = m_viewHelper->leftInterfaceName();
	const std::string & rightName = m_viewHelper->rightInterfaceName();
	KorReportFrameConstructionTables::InterfaceTexts leftTexts;
	KorReportFrameConstructionTables::InterfaceTexts rightTexts;
	// Without a project the position and type cells stay at their default texts, while the names
	// still come from the view helper.
	if (m_korReport->project() != nullptr) {
		for (const KORVINA::Interface & iface : m_korReport->project()->m_conditions.m_interfaces) {
			// Interfaces are matched to the sides by name. The loop does not stop at a match, so
			// among several interfaces of the same name the last one supplies the texts.
			if (iface.m_name == leftName)
				leftTexts = KorReportFrameConstructionTables::interfaceTexts1D(iface);
			else if (iface.m_name == rightName)
				rightTexts = KorReportFrameConstructionTables::interfaceTexts1D(iface);
		}
	}

	m_interfacesTable.setCellText(0, 0, tr("<b>Side</b>"), ALIGN_CENTER);
	m_interfacesTable.setCellText(1, 0, tr("<b>Position</b>"), ALIGN_CENTER);
	m_interfacesTable.setCellText(2, 0, tr("<b>Name</b>"), ALIGN_CENTER);
	m_interfacesTable.setCellText(3, 0, tr("<b>Type</b>"), ALIGN_CENTER);
	m_interfacesTable.setCellText(0, 1, horizontal ? tr("left") : tr("bottom"), ALIGN_CENTER);
	m_interfacesTable.setCellText(1, 1, leftTexts.m_position, ALIGN_CENTER);
	// Names come from the project and are escaped, because the cells take markup, as the bold
	// headings show.
	m_interfacesTable.setCellText(2, 1, QString::fromStdString(leftName).toHtmlEscaped(), ALIGN_LEFT);
	m_interfacesTable.setCellText(3, 1, leftTexts.m_type.toHtmlEscaped(), ALIGN_LEFT);
	m_interfacesTable.setCellText(0, 2, horizontal ? tr("right") : tr("top"), ALIGN_CENTER);
	m_interfacesTable.setCellText(1, 2, rightTexts.m_position, ALIGN_CENTER);
	m_interfacesTable.setCellText(2, 2, QString::fromStdString(rightName).toHtmlEscaped(), ALIGN_LEFT);
	m_interfacesTable.setCellText(3, 2, rightTexts.m_type.toHtmlEscaped(), ALIGN_LEFT);
}


// Fills four rows: resistance of the layers, both surface resistances and the U-value. The surface
// resistances do not depend on the layers and are shown even when a conductivity is unknown.
void KorReportFrameConstruction1D::fillThermalTable(double width) {
	const KorReportSettings * settings = m_korReport->reportSettings();
	m_thermalTable.setFormat(settings->m_tableFormat.adjusted(2, 4, 1, width));
	m_thermalTable.setColumnWidthsPercent({80, 20});
	for (unsigned int col = 0; col < 2; ++col)
		m_thermalTable.cell(col, 1).setBorderWidth(Panelo::TableCell::BottomEdge, settings->m_outerBorderWidth);

	const KorReportProjectHelper & helper = m_korReport->projectHelper();
	const bool horizontal = helper.m_constructionType == KorReportProjectHelper::Construction1DX;
	// a layer of unknown conductivity leaves the resistance of the layers unknown, and with it the U-value
	const bool layersDefined = unknownConductivityLayers().isEmpty();
	const double r = helper.m_layersResistance;
	const double rs1 = helper.m_leftSurfaceResistance;
	const double rs2 = helper.m_rightSurfaceResistance;

	m_thermalTable.setCellText(0, 0, tr("Thermal resistance"), ALIGN_CENTER);
	// When a layer is unknown the computed resistance is held back, since it would not describe
	// the whole construction.
	if (layersDefined)
		m_thermalTable.setCellText(1, 0, tr("%L1 m2K/W").arg(r, 0, 'f', 3), ALIGN_RIGHT);
	else
		m_thermalTable.setCellText(1, 0, tr("Not defined"), ALIGN_CENTER);
	m_thermalTable.setCellText(0, 1, tr("Surface resistance %1").arg(horizontal ? tr("left") : tr("bottom")),
							   ALIGN_CENTER);
	// A number is set to the right, the words "Not defined" to the centre.
	m_thermalTable.setCellText(1, 1, surfaceResistanceText(rs1), isDefinedResistance(rs1) ? ALIGN_RIGHT : ALIGN_CENTER);
	m_thermalTable.setCellText(0, 2, tr("Surface resistance %1").arg(horizontal ? tr("right") : tr("top")),
							   ALIGN_CENTER);
	m_thermalTable.setCellText(1, 2, surfaceResistanceText(rs2), isDefinedResistance(rs2) ? ALIGN_RIGHT : ALIGN_CENTER);
	m_thermalTable.setCellText(0, 3, tr("U-value"), ALIGN_CENTER);
	// The U-value needs known layers and two defined surface resistances. uValueText() knows
	// nothing of unknown layers, so that case is handled before it is called.
	const bool uDefined = layersDefined && isDefinedResistance(rs1) && isDefinedResistance(rs2);
	m_thermalTable.setCellText(1, 3, layersDefined ? uValueText(r, rs1, rs2) : tr("Not defined"),
							   uDefined ? ALIGN_RIGHT : ALIGN_CENTER);
}


// Goes through the layers in order and sorts each into one of four cases: conductivity known (no
// line), material without a conductivity, no material of that name in the project, or a material
// file that could not be read.
QStringList KorReportFrameConstruction1D::unknownConductivityLayers() const {
	QStringList texts;
	const KorReportProjectHelper & helper = m_korReport->projectHelper();
	const KORVINA::Project * project = m_korReport->project();
	int number = 0;
	for (const KorReportProjectHelper::Layer1D & layer : helper.m_layers1D) {
		// Counted before anything can skip the rest of the loop, so the numbers match the position
		// of the layer, starting at 1, even when earlier layers give no line.
		++number;
		const QString name = QString::fromStdString(layer.m_name).toHtmlEscaped();
		// the helper keeps every material it could read, under the name of its first reference
		const auto material = helper.m_materials.find(layer.m_name);
		if (material != helper.m_materials.end()) {
			const ZEK::Parameter & lambda = material->second.m_paraTransport[PORA::Material::MP_LAMBDA];
			double value = 0;
			try {
				// A parameter without a name counts as not given and leaves the value at 0, which
				// the check below reports.
				if (!lambda.name.empty())
					value = lambda.get_value(ZEK::Unit("W/mK"));
			}
			catch (std::exception &) {
				// A value that cannot be read or converted to W/mK is treated like a missing one,
				// so that one bad material does not stop the report.
				value = 0;
			}
			// The negated comparison also catches NaN, the second test infinity; 0 and negative
			// conductivities are reported too.
			if (!(value > 0) || !std::isfinite(value))
				texts << tr("Layer %1 (%2): the material defines no thermal conductivity.").arg(number).arg(name);
			// The material was read, so the search below for the reason of its absence does not
			// apply.
			continue;
		}
		// The layer's material was not read. Whether the project has a reference of this name
		// tells the two reasons apart; without a project it stays null and the first text is used.
		const KORVINA::MaterialReference * reference = nullptr;
		if (project != nullptr) {
			for (const KORVINA::MaterialReference & candidate : project->m_materials.m_materials) {
				// The first reference with this display name is taken, and its file name appears
				// in the text.
				if (candidate.m_displayName == layer.m_name) {
					reference = &candidate;
					break;
				}
			}
		}
		if (reference == nullptr)
			texts << tr("Layer %1 (%2): the project holds no material of this name, "
						"its thermal conductivity is unknown.").arg(number).arg(name);
		else
			texts << tr("Layer %1 (%2): the material file '%3' could not be read, "
						"its thermal conductivity is unknown.").arg(number).arg(name)
						.arg(QString::fromStdString(reference->m_filename.str()).toHtmlEscaped());
	}
	return texts;
}
