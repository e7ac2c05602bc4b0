/*
 * Derives a description of a construction from a project: assignments by type, materials read from
 * their files, colors, climate conditions and, for a one-dimensional grid, layers with their
 * thermal resistances. setProject() drives it all: it clears the old results, sorts the
 * assignments, takes ranges or rectangles from them and builds the layers or the set of used
 * materials on those. The steps pass their results on through members, so their order matters. The
 * project is held by pointer and not copied, so it has to stay alive while gridSteps1D() is in
 * use. Files that cannot be read leave gaps instead of raising exceptions.
 */
#include "KorReportProjectHelper.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <KORVINA/KeywordList.h>
#include <KORVINA/Project.h>
#include <ZEK/Unit.h>

#include "KorProjectHandler.h"
#include "KorSettings.h"
#include "KorStyle.h"

namespace {

/*! The construction type from the numbers of grid steps. */
KorReportProjectHelper::constructionType_t constructionTypeOf(const KORVINA::Disc & disc) {
	const std::size_t nx = disc.XSteps.m_data.size();
	const std::size_t ny = disc.YSteps.m_data.size();
	const std::size_t nz = disc.ZSteps.m_data.size();
	// A grid with more than one step in z is not described further. Of the flat ones, 20 x 1 steps
	// give Construction1DX, 1 x 5 Construction1DY and 20 x 5 Construction2D, while a single
	// element (1 x 1) or an empty x or y axis ends as ConstructionOther.
	if (nz > 1)
		return KorReportProjectHelper::ConstructionOther;
	if (nx >= 2 && ny == 1)
		return KorReportProjectHelper::Construction1DX;
	if (nx >= 2 && ny >= 2)
		return KorReportProjectHelper::Construction2D;
	if (nx == 1 && ny >= 2)
		return KorReportProjectHelper::Construction1DY;
	return KorReportProjectHelper::ConstructionOther;
}


/*! An index of a range as int (an index that was never set becomes -1). */
int toInt(unsigned int index) {
	return index == KORVINA::Range::NOT_SET ? -1 : static_cast<int>(index);
}


// The sides are element indices and both ends belong to the rectangle; x runs from left to right,
// y from bottom to top. A side that was never set arrives as -1.
KorReportProjectHelper::Rect2D rectOf(const KORVINA::Assignment & a) {
	KorReportProjectHelper::Rect2D r;
	r.m_name = a.m_reference;
	r.m_x1 = toInt(a.m_range.m_left);
	r.m_x2 = toInt(a.m_range.m_right);
	r.m_y1 = toInt(a.m_range.m_bottom);
	r.m_y2 = toInt(a.m_range.m_top);
	return r;
}


// The color follows the type and not the name, so an energy source and a heat exchanger are both
// red; a type without a case comes out white.
QColor fieldConditionColor(int type) {
	switch (type) {
		case KORVINA::FieldCond::FT_EnergySource :
		case KORVINA::FieldCond::FT_HeatExchanger :
		case KORVINA::FieldCond::FT_VolumeAbsorption :	return KorStyle::Red;
		case KORVINA::FieldCond::FT_WaterSource :
		case KORVINA::FieldCond::FT_WaterConvection :	return KorStyle::DarkBlue;
		case KORVINA::FieldCond::FT_LongWaveRadiation :	return KorStyle::Purple;
		case KORVINA::FieldCond::FT_AirChange :			return QColor("#1ac2f3");
		case KORVINA::FieldCond::FT_ConvectiveSource :	return KorStyle::LightBlue;
		case KORVINA::FieldCond::FT_GroundWaterFlow :	return QColor("#df8e2d");
		case KORVINA::FieldCond::FT_VOCSource :			return KorStyle::DarkBrown;
		case KORVINA::FieldCond::FT_RainSource :		return QColor("#7fff00");
		default :										return QColor(Qt::white);
	}
}


// Quantities of one nature share a color, such as the moisture contents and the capillary
// pressure; a type without a case comes out white.
QColor initialConditionColor(int type) {
	switch (type) {
		case KORVINA::InitialCond::IT_Temperature :			return KorStyle::Red;
		case KORVINA::InitialCond::IT_MoistureContent :
		case KORVINA::InitialCond::IT_MoistureMass :
		case KORVINA::InitialCond::IT_MoistureMassByMass :
		case KORVINA::InitialCond::IT_CapillaryPressure :	return KorStyle::DarkBlue;
		case KORVINA::InitialCond::IT_RelativeHumidity :	return KorStyle::LightBlue;
		case KORVINA::InitialCond::IT_VOCMass :				return KorStyle::DarkBrown;
		case KORVINA::InitialCond::IT_SolutionMass :
		case KORVINA::InitialCond::IT_SolutionContent :
		case KORVINA::InitialCond::IT_SaltMass :			return KorStyle::Grey;
		default :											return QColor(Qt::white);
	}
}


/*! The value of a parameter in the unit; 0 when it is not set or cannot be converted. */
double valueOrZero(const ZEK::Parameter & p, const char * unit) {
	// In the surface resistances a 0 from here reads as no heat exchange: reciprocal() turns it
	// into INFINITE_VALUE.
	try {
		return p.get_value_or(ZEK::Unit(unit), 0);
	}
	catch (std::exception &) {
		return 0;
	}
}


/*! The heat transfer coefficient in W/m2K a run takes at an engineering or ground interface: the
	exchange coefficient of the heat condition its model generates (a standard model's own, a load
	class's own, the stored one where the model takes it over), 0 when it generates none (heat
	conduction switched off); the fallback when the model cannot generate its conditions (none
	chosen, a parameter the check refuses: no run takes the record then). */
double generatedHeatTransferCoefficient(const KORVINA::Interface & iface, double fallback) {
	try {
		KORVINA::Interface detailed;
		std::vector<KORVINA::BoundaryCond> bcs;
		std::vector<KORVINA::ClimateCond> ccs;
		// The generated interface and conditions go into local objects, and the project's own
		// interface is const here, so asking for the coefficient does not alter the project.
		iface.generateDetailedInterface(detailed, bcs, ccs);
		// The first heat condition of exchange kind decides; conditions after it are not looked
		// at.
		for (const KORVINA::BoundaryCond & bc : bcs) {
			if (bc.m_type == KORVINA::BoundaryCond::BT_HeatConduction && bc.m_kind == KORVINA::BoundaryCond::BK_Exchange)
				return valueOrZero(bc.m_para[KORVINA::BoundaryCond::BP_ExchangeCoefficient], "W/m2K");
		}
		return 0;
	}
	catch (std::exception &) {
		return fallback;
	}
}


/*! The heat transfer coefficient of the interface in W/m2K, as a run takes it. */
double heatTransferCoefficient(const KORVINA::Interface & iface, const KORVINA::Project & project) {
	const double INF = KorReportProjectHelper::INFINITE_VALUE;
	switch (iface.m_type) {
		case KORVINA::Interface::IT_EngineeringIndoor :
			return generatedHeatTransferCoefficient(iface,
				valueOrZero(iface.m_para[KORVINA::Interface::IP_CustomIndoorHeatTransferCoefficient], "W/m2K"));
		case KORVINA::Interface::IT_EngineeringOutdoor :
			return generatedHeatTransferCoefficient(iface,
				valueOrZero(iface.m_para[KORVINA::Interface::IP_OutdoorHeatTransferCoefficient], "W/m2K"));
		case KORVINA::Interface::IT_Detailed :
			// Contact with the ground counts as having no surface resistance: the coefficient
			// INFINITE_VALUE becomes 0 in reciprocal(), whatever conditions the interface refers
			// to.
			if (iface.m_otherSideType == KORVINA::Interface::OST_SideGround)
				return INF;
			// the exchange coefficient of the heat condition, whatever side the interface faces
			for (const std::string & bcName : iface.m_bcReferences) {
				// The outer loop follows the interface's references, so their order and not that
				// of the project's list decides which heat condition is taken. A reference that
				// matches no such condition is passed over, and when none matches the result is 0.
				for (const KORVINA::BoundaryCond & bc : project.m_conditions.m_boundaryConditions) {
					if (bc.m_name == bcName && bc.m_type == KORVINA::BoundaryCond::BT_HeatConduction &&
						(bc.m_kind == KORVINA::BoundaryCond::BK_Exchange || bc.m_kind == KORVINA::BoundaryCond::BK_ExchangeVelocity))
					{
						return valueOrZero(bc.m_para[KORVINA::BoundaryCond::BP_ExchangeCoefficient], "W/m2K");
					}
				}
			}
			return 0;
		case KORVINA::Interface::IT_GroundContact :
			// The fallback here is INF and not a stored parameter as for the engineering types, so
			// a ground interface whose conditions cannot be generated ends with a surface
			// resistance of 0.
			return generatedHeatTransferCoefficient(iface, INF);
		default :
			return 0;
	}
}


/*! The resistance of a heat transfer coefficient. */
double reciprocal(double h) {
	// The limits are caught before the division: 8 W/m2K gives 0.125 m2K/W, INFINITE_VALUE or more
	// gives 0, and a coefficient within 1e-10 of zero gives INFINITE_VALUE instead of a division
	// by zero.
	if (h >= KorReportProjectHelper::INFINITE_VALUE)
		return 0;
	if (h >= -1e-10 && h <= 1e-10)
		return KorReportProjectHelper::INFINITE_VALUE;
	return 1/h;
}


/*! The kind of climate the interface faces. */
int sideType(const KORVINA::Interface & iface) {
	// Either the interface type or the type of the other side is enough for a match. Where the two
	// name different sides, the order of the tests decides: indoor before outdoor before ground.
	if (iface.m_type == KORVINA::Interface::IT_EngineeringIndoor || iface.m_otherSideType == KORVINA::Interface::OST_SideIndoor)
		return KorReportProjectHelper::SideIndoor;
	if (iface.m_type == KORVINA::Interface::IT_EngineeringOutdoor || iface.m_otherSideType == KORVINA::Interface::OST_SideOutdoor)
		return KorReportProjectHelper::SideOutdoor;
	if (iface.m_type == KORVINA::Interface::IT_GroundContact || iface.m_otherSideType == KORVINA::Interface::OST_SideGround)
		return KorReportProjectHelper::SideGround;
	return KorReportProjectHelper::SideOther;
}

} // namespace


KorReportProjectHelper::KorReportProjectHelper() {
}


void KorReportProjectHelper::setProject(const KORVINA::Project * project) {
	m_project = project;
	m_constructionType = project != nullptr ? constructionTypeOf(project->m_disc) : ConstructionOther;
	// Runs for a null project too, so that nothing of the previous project is left to be read.
	clear();
	if (project == nullptr)
		return;

	// Each step builds on earlier ones: collectRanges() reads the merged assignments, describe1D()
	// the ranges and describe2D() the rectangles. Moving a step ahead of its source would make it
	// work on the empty lists that clear() left.
	collectAssignments();
	collectRanges();
	readMaterials();
	assignColors();
	if (m_constructionType == Construction1DX || m_constructionType == Construction1DY)
		describe1D();
	else if (m_constructionType == Construction2D)
		describe2D();
	setupClimate();
}


ZEK::UnitVector KorReportProjectHelper::gridSteps1D() const {
	ZEK::UnitVector steps;
	if (m_project == nullptr)
		return steps;
	if (m_constructionType == Construction1DX)
		steps = m_project->m_disc.XSteps;
	else if (m_constructionType == Construction1DY)
		steps = m_project->m_disc.YSteps;
	else
		return steps;
	// The steps are a copy, so the conversion to metres leaves the project's grid in its own unit.
	// fillElementMaterials1D() catches the exception of a unit that cannot be converted; another
	// caller has to do so itself.
	steps.convert(ZEK::Unit("m"));
	return steps;
}


void KorReportProjectHelper::clear() {
	// Only the contents go: the lists themselves stay, since collectAssignments() uses the
	// assignment type as an index into them.
	for (std::vector<KORVINA::Assignment> & list : m_assignments)
		list.clear();
	// A new loader drops the time points of the previous file; setupClimate() branches on whether
	// that list is empty.
	m_climateDataLoader = WTX::ClimateDataLoader();
	m_climateConditions.clear();
	m_usedMaterials.clear();
	m_materials.clear();
	m_woodMaterials.clear();
	m_woodBasedMaterials.clear();
	m_interfaceColors.clear();
	m_contactConditionColors.clear();
	m_fieldConditionColors.clear();
	m_initialConditionColors.clear();
	m_outputColors.clear();
	m_errors.clear();
	m_warnings.clear();
	m_materialRanges1D.clear();
	m_elementMaterials1D.clear();
	m_layers1D.clear();
	m_leftInterface.clear();
	m_rightInterface.clear();
	m_leftSideType = SideOther;
	m_rightSideType = SideOther;
	m_layersResistance = 0;
	// Until findEndInterfaces() finds an interface for an end, that end counts as one without heat
	// exchange.
	m_leftSurfaceResistance = INFINITE_VALUE;
	m_rightSurfaceResistance = INFINITE_VALUE;
	m_materialRects2D.clear();
	m_interfaceRects2D.clear();
	m_contactConditionRects2D.clear();
	m_fieldConditionRects2D.clear();
	m_initialConditionRects2D.clear();
}


void KorReportProjectHelper::collectAssignments() {
	// The type becomes an index into m_assignments, so a value outside 0 to NUM_AT - 1 has to be
	// dropped before the access.
	for (const KORVINA::Assignment & a : m_project->m_assignments.m_assignments)
		if (static_cast<int>(a.m_type) >= 0 && a.m_type < KORVINA::Assignment::NUM_AT)
			m_assignments[a.m_type].push_back(a);
	std::vector<KORVINA::Assignment> & materials = m_assignments[KORVINA::Assignment::AT_Material];
	// Only the material list is replaced by its merged form; the other types keep their entries as
	// assigned. The ranges and rectangles of the materials are made from the merged list.
	materials = KORVINA::Assignments::mergedMaterialAssignments(materials);
}


void KorReportProjectHelper::collectRanges() {
	switch (m_constructionType) {
		case Construction1DX :
		case Construction1DY :
			for (const KORVINA::Assignment & a : m_assignments[KORVINA::Assignment::AT_Material]) {
				MaterialRange1D r;
				r.m_name = a.m_reference;
				const bool alongX = m_constructionType == Construction1DX;
				// First and last follow the axis of the construction, left to right or bottom to
				// top; the other axis has a single element and is not looked at. An unset side
				// gives -1, on which fillElementMaterials1D() skips the range.
				r.m_first = toInt(alongX ? a.m_range.m_left : a.m_range.m_bottom);
				r.m_last = toInt(alongX ? a.m_range.m_right : a.m_range.m_top);
				m_materialRanges1D.push_back(r);
			}
			break;

		case Construction2D : {
			// Pairs each assignment type with the member that takes its rectangles. A further list
			// needs a row here and a line in clear(), or it would grow with each project set.
			const std::pair<KORVINA::Assignment::type_t, std::vector<Rect2D> *> lists[] = {
				{ KORVINA::Assignment::AT_Material, &m_materialRects2D },
				{ KORVINA::Assignment::AT_Interface, &m_interfaceRects2D },
				{ KORVINA::Assignment::AT_ContactCondition, &m_contactConditionRects2D },
				{ KORVINA::Assignment::AT_FieldCondition, &m_fieldConditionRects2D },
				{ KORVINA::Assignment::AT_InitialCondition, &m_initialConditionRects2D }
			};
			for (const auto & list : lists)
				for (const KORVINA::Assignment & a : m_assignments[list.first])
					list.second->push_back(rectOf(a));
		} break;

		case ConstructionOther :
			break;
	}
}


void KorReportProjectHelper::readMaterials() {
	for (const KORVINA::MaterialReference & ref : m_project->m_materials.m_materials) {
		// the first reference of a name stands for it, as in the layer resistances
		if (m_materials.find(ref.m_displayName) != m_materials.end())
			continue;
		const ZEK::Path path = resolvedPath(ref.m_filename);
		// A missing file is passed over without a warning or an error entry.
		if (!path.isValid() || !path.exists())
			continue;
		try {
			// Reads into a local object, so that a file that fails halfway leaves no half-filled
			// entry in m_materials.
			PORA::Material material;
			material.read(path);
			m_materials[ref.m_displayName] = material;
		}
		catch (std::exception &) {
			// a material that cannot be read leaves a gap in the description, no more
		}
	}
	for (const auto & m : m_materials) {
		// The two flags are tested separately, so a material that carries both stands in both
		// lists.
		if (m.second.m_identification.hasFlag(PORA::MaterialIdentification::WOOD))
			m_woodMaterials.push_back(m.first);
		if (m.second.m_identification.hasFlag(PORA::MaterialIdentification::WOOD_BASED))
			m_woodBasedMaterials.push_back(m.first);
	}
}


void KorReportProjectHelper::assignColors() {
	// The index counts assignments and not names. With the interfaces A, B, A assigned in this
	// order, A first gets color 0, B gets 1, and the second A overwrites the first color with 2.
	std::size_t paletteIndex = 0;
	for (const KORVINA::Assignment & a : m_assignments[KORVINA::Assignment::AT_Interface])
		m_interfaceColors[QString::fromStdString(a.m_reference)] = KorStyle::paletteColor(paletteIndex++);
	// The count starts again, so contact conditions run through the same palette colors as the
	// interfaces.
	paletteIndex = 0;
	for (const KORVINA::Assignment & a : m_assignments[KORVINA::Assignment::AT_ContactCondition])
		m_contactConditionColors[QString::fromStdString(a.m_reference)] = KorStyle::paletteColor(paletteIndex++);

	for (const KORVINA::FieldCond & fc : m_project->m_conditions.m_fieldConditions)
		m_fieldConditionColors[QString::fromStdString(fc.m_name)] = fieldConditionColor(fc.m_type);
	for (const KORVINA::InitialCond & ic : m_project->m_conditions.m_initialConditions)
		m_initialConditionColors[QString::fromStdString(ic.m_name)] = initialConditionColor(ic.m_type);

	const KorSettings * settings = KorSettings::instance();
	for (const KORVINA::OutputFile & of : m_project->m_outputs.m_outputFiles) {
		// Gray stays when there are no settings to look the quantity up in, so an output file has
		// an entry in m_outputColors in any case.
		QColor color(Qt::gray);
		if (settings != nullptr) {
			try {
				const ZEK::Color & c = settings->m_quantityManager.firstQuantityWithName(of.m_quantity).m_color;
				color = QColor::fromRgba(c.toARGB());
			}
			catch (std::exception &) {
				// unknown quantity: gray
			}
		}
		m_outputColors[QString::fromStdString(of.m_name)] = color;
	}
}


void KorReportProjectHelper::describe1D() {
	std::vector<double> widths;
	int first = 0;
	int last = 0;
	// On false no layer is made, and the resistances, side types and interface names stay as
	// clear() set them.
	if (!fillElementMaterials1D(widths, first, last))
		return;

	// consecutive elements of one material form a layer
	for (std::size_t i = 0; i < m_elementMaterials1D.size(); ++i) {
		const std::string & name = m_elementMaterials1D[i];
		// The elements A, A, B, A with widths of 0.01, 0.01, 0.05 and 0.02 m add 0.02, 0.05 and
		// 0.02 m to three layers A, B and A. The last A is a layer of its own, since only the
		// layer before it is compared.
		if (m_layers1D.empty() || m_layers1D.back().m_name != name) {
			Layer1D layer;
			layer.m_name = name;
			m_layers1D.push_back(layer);
		}
		// Names and widths were trimmed by the same counts, so index i means the same element in
		// both.
		m_layers1D.back().m_thickness += widths[i];
		// an element without material (a gap between two constructions) is no material in use
		if (!name.empty())
			m_usedMaterials.insert(name);
	}
	sumLayersResistance();
	// Takes first and last as indices in the whole grid, because the interface assignments count
	// from there and not from the trimmed lists.
	findEndInterfaces(first, last);
}


// Gives each grid element the name of its material, then cuts the empty elements at both ends off
// m_elementMaterials1D and widths alike. On true, first and last are the grid indices of the
// elements that remain at the ends; on false they keep the caller's values.
bool KorReportProjectHelper::fillElementMaterials1D(std::vector<double> & widths, int & first, int & last) {
	try {
		widths = gridSteps1D().m_data;
	}
	catch (std::exception &) {
		// widths in a unit that is no length: nothing to describe
		widths.clear();
	}
	const int n = static_cast<int>(widths.size());
	m_elementMaterials1D.assign(widths.size(), std::string());
	// later assignments win: they are applied first and only fill empty elements
	for (auto it = m_materialRanges1D.rbegin(); it != m_materialRanges1D.rend(); ++it) {
		if (it->m_first < 0 || it->m_last < 0)
			continue;
		// The test against n cuts off a range that reaches beyond the grid.
		for (int i = it->m_first; i <= it->m_last && i < n; ++i)
			if (m_elementMaterials1D[i].empty())
				m_elementMaterials1D[i] = it->m_name;
	}

	const bool alongX = m_constructionType == Construction1DX;
	const QString lowEnd = alongX ? tr("left") : tr("bottom");
	const QString highEnd = alongX ? tr("right") : tr("top");
	const QString emptyEndWarning = tr("%1 empty elements %2 of the construction found. Elements will not be considered in report.");

	const int emptyCount = static_cast<int>(std::count(m_elementMaterials1D.begin(), m_elementMaterials1D.end(), std::string()));
	if (n == 0)
		return false;
	if (emptyCount == n) {
		// nothing but empty elements: one warning for all of them, nothing is left to describe
		m_warnings << emptyEndWarning.arg(n).arg(lowEnd);
		m_elementMaterials1D.clear();
		widths.clear();
		return false;
	}

	// At least one element has a material from here on, so the leading and trailing counts cannot
	// overlap and their sum can be compared with emptyCount.
	int leading = 0;
	while (leading < n && m_elementMaterials1D[leading].empty())
		++leading;
	int trailing = 0;
	while (trailing < n && m_elementMaterials1D[n - 1 - trailing].empty())
		++trailing;
	if (leading > 0)
		m_warnings << emptyEndWarning.arg(leading).arg(lowEnd);
	if (trailing > 0)
		m_warnings << emptyEndWarning.arg(trailing).arg(highEnd);
	// For the elements -, -, A, B, -, C, - there are 4 empty ones, but only 2 leading and 1
	// trailing, so one lies inside. The error is noted and the description goes on, with the gap
	// as a layer without a name.
	if (emptyCount != leading + trailing)
		m_errors << tr("Two separated 1D constructions found");

	m_elementMaterials1D.erase(m_elementMaterials1D.end() - trailing, m_elementMaterials1D.end());
	m_elementMaterials1D.erase(m_elementMaterials1D.begin(), m_elementMaterials1D.begin() + leading);
	widths.erase(widths.end() - trailing, widths.end());
	widths.erase(widths.begin(), widths.begin() + leading);
	// In the example above, with n = 7, this gives first = 2 and last = 7 - 1 - 1 = 5, the places
	// of A and C in the whole grid.
	first = leading;
	last = n - 1 - trailing;
	return true;
}


// Adds thickness over conductivity for the layers. A layer without a reference or a file adds
// nothing, while a file that cannot be read or a conductivity that cannot be used makes the whole
// result 0.
void KorReportProjectHelper::sumLayersResistance() {
	const std::vector<KORVINA::MaterialReference> & refs = m_project->m_materials.m_materials;
	double sum = 0;
	bool failed = false;
	for (const Layer1D & layer : m_layers1D) {
		const auto ref = std::find_if(refs.begin(), refs.end(),
			[&layer](const KORVINA::MaterialReference & r) { return r.m_displayName == layer.m_name; });
		if (ref == refs.end())
			continue;
		const ZEK::Path path = resolvedPath(ref->m_filename);
		if (!path.isValid() || !path.exists())
			continue;
		try {
			PORA::Material material;
			// The file is read here again for each layer: m_materials lacks an entry both for a
			// missing and for an unreadable file, and the sum treats these two cases differently.
			material.read(path);
			const double lambda = material.m_paraTransport[PORA::Material::MP_LAMBDA].get_value(ZEK::Unit("W/mK"));
			// a conductivity of zero would give an infinite sum: as unusable as an unreadable file
			if (!(lambda > 0) || !std::isfinite(lambda))
				failed = true;
			else
				sum += layer.m_thickness/lambda;
		}
		catch (std::exception &) {
			failed = true;
		}
	}
	// Layers of 0.2 m at 0.5 W/mK and 0.1 m at 0.04 W/mK give 0.4 + 2.5 = 2.9 m2K/W.
	m_layersResistance = failed ? 0 : sum;
}


void KorReportProjectHelper::findEndInterfaces(int first, int last) {
	// the ends are the first and the last element that remain after trimming, at their indices in the grid
	const bool alongX = m_constructionType == Construction1DX;
	for (const KORVINA::Assignment & a : m_assignments[KORVINA::Assignment::AT_Interface]) {
		const int low = toInt(alongX ? a.m_range.m_left : a.m_range.m_bottom);
		const int high = toInt(alongX ? a.m_range.m_right : a.m_range.m_top);
		// An interface marks an end only when it covers a single element along the axis. The test
		// for low < 0 sorts out ranges with both sides unset, which would pass as equal at -1.
		if (low != high || low < 0)
			continue;
		// Where several interfaces are assigned to the same end element, the last one stays. When
		// a single element remains after trimming, first equals last and one assignment names both
		// ends.
		if (low == first)
			m_leftInterface = a.m_reference;
		if (low == last)
			m_rightInterface = a.m_reference;
	}

	for (const KORVINA::Interface & iface : m_project->m_conditions.m_interfaces) {
		// The name of an end without an interface is empty, so an interface without a name would
		// match it and lend the end its resistance.
		if (iface.m_name.empty())
			continue;
		// one interface may close both ends
		if (iface.m_name == m_leftInterface) {
			m_leftSurfaceResistance = reciprocal(heatTransferCoefficient(iface, *m_project));
			m_leftSideType = sideType(iface);
		}
		if (iface.m_name == m_rightInterface) {
			m_rightSurfaceResistance = reciprocal(heatTransferCoefficient(iface, *m_project));
			m_rightSideType = sideType(iface);
		}
	}
}


void KorReportProjectHelper::describe2D() {
	// the material rectangles on a grid compressed to their distinct edges
	std::vector<int> xs;
	std::vector<int> ys;
	for (const Rect2D & r : m_materialRects2D) {
		xs.push_back(r.m_x1);
		xs.push_back(r.m_x2);
		ys.push_back(r.m_y1);
		ys.push_back(r.m_y2);
	}
	// Sorting comes first because std::unique removes only neighbouring duplicates and
	// std::lower_bound in indexOf needs ascending values. The edges 4, 0, 9, 4 become 0, 4, 9, and
	// edge 4 gets index 1.
	std::sort(xs.begin(), xs.end());
	xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
	std::sort(ys.begin(), ys.end());
	ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
	auto indexOf = [](const std::vector<int> & values, int v) {
		return static_cast<std::size_t>(std::lower_bound(values.begin(), values.end(), v) - values.begin());
	};

	std::vector<std::vector<std::string> > grid(xs.size(), std::vector<std::string>(ys.size()));
	// The rectangles are entered in the order of their assignment, so a later one overwrites the
	// names of an earlier one where they meet, in keeping with the rule for 1D ranges.
	for (const Rect2D & r : m_materialRects2D)
		for (std::size_t i = indexOf(xs, r.m_x1); i <= indexOf(xs, r.m_x2) && i < xs.size(); ++i)
			for (std::size_t j = indexOf(ys, r.m_y1); j <= indexOf(ys, r.m_y2) && j < ys.size(); ++j)
				grid[i][j] = r.m_name;
	for (const std::vector<std::string> & column : grid)
		for (const std::string & name : column)
			if (!name.empty())
				m_usedMaterials.insert(name);
}


void KorReportProjectHelper::setupClimate() {
	const ZEK::Path path = resolvedPath(m_project->m_init.m_climateDataFilePath);
	if (!path.isValid() || !path.exists())
		return;

	struct Series {
		KORVINA::ClimateCond::condition_t				type;
		WTX::ClimateDataLoader::ClimateComponents		component;
		const char *									unit;
	};
	// Each row ties a condition type to the loader's data column and to the unit in which
	// setData() is told to take its values. The order counts when a series fails: the rows after
	// it are not reached.
	static const Series SERIES[] = {
		{ KORVINA::ClimateCond::CT_Temperature,				WTX::ClimateDataLoader::Temperature,				"C" },
		{ KORVINA::ClimateCond::CT_RelativeHumidity,		WTX::ClimateDataLoader::RelativeHumidity,			"%" },
		{ KORVINA::ClimateCond::CT_GasPressure,				WTX::ClimateDataLoader::AirPressure,				"Pa" },
		{ KORVINA::ClimateCond::CT_RainFluxHorizontal,		WTX::ClimateDataLoader::Rain,						"l/m2h" },
		{ KORVINA::ClimateCond::CT_WindDirection,			WTX::ClimateDataLoader::WindDirection,				"Deg" },
		{ KORVINA::ClimateCond::CT_WindVelocity,			WTX::ClimateDataLoader::WindVelocity,				"m/s" },
		{ KORVINA::ClimateCond::CT_SWRadiationDirect,		WTX::ClimateDataLoader::DirectRadiationNormal,		"W/m2" },
		{ KORVINA::ClimateCond::CT_SWRadiationDiffuse,		WTX::ClimateDataLoader::DiffuseRadiationHorizontal,	"W/m2" },
		{ KORVINA::ClimateCond::CT_LWRadiationSkyEmission,	WTX::ClimateDataLoader::LongWaveCounterRadiation,	"W/m2" }
	};

	try {
		m_climateDataLoader.readClimateData(path, false);
		std::vector<double> timePoints;
		// Without time points of its own the file is taken as hourly values of one year: value i
		// stands at i*3600 s, so value 24 at 86400 s, and the start year comes from the project.
		// Otherwise the loader's own time points and start year are used.
		if (m_climateDataLoader.m_dataTimePoints.empty()) {
			m_climateDataLoader.m_startYear = m_project->m_init.m_intpara[KORVINA::Init::IP_StartYear].value;
			timePoints.resize(WTX::ClimateDataLoader::HOURS_PER_YEAR);
			for (std::size_t i = 0; i < timePoints.size(); ++i)
				timePoints[i] = i*3600.0;
		}
		else {
			timePoints = m_climateDataLoader.m_dataTimePoints;
		}

		for (const Series & s : SERIES) {
			KORVINA::ClimateCond cc(s.type);
			cc.m_kind = KORVINA::ClimateCond::CK_TabulatedData;
			cc.m_flag[KORVINA::ClimateCond::CF_Cyclic].set(KORVINA::KeywordList::Keyword("ClimateCond::flag_t", KORVINA::ClimateCond::CF_Cyclic), true);
			cc.setData(m_climateDataLoader.m_startYear, timePoints, m_climateDataLoader.m_data[s.component],
					   KORVINA::KeywordList::Keyword("ClimateCond::condition_t", s.type), ZEK::Unit(s.unit));
			// Kind, flag and data have to be set by now. The condition enters the map only after
			// this call, so one that throws here is not stored.
			cc.prepareCalculation();
			m_climateConditions[s.type] = cc;
		}
	}
	catch (std::exception &) {
		// the location climate stays incomplete: the conditions made so far are kept
	}
}


// Turns placeholders in a path into directories, with the open project's handler where there is
// one. Failure comes back as an empty path and not as an exception, so callers test isValid() and
// exists() before reading. m_project must be set, as it is dereferenced when no project is open.
ZEK::Path KorReportProjectHelper::resolvedPath(const ZEK::Path & path) const {
	try {
		const KorProjectHandler * handler = KorProjectHandler::instance();
		if (handler != nullptr && handler->isValid())
			return handler->replacePathPlaceholders(path);
		// without an open project there is no project directory
		return KorProjectHandler::resolvePath(path, *m_project, QString());
	}
	catch (std::exception &) {
		// unresolvable placeholders: no file
		return ZEK::Path();
	}
}
