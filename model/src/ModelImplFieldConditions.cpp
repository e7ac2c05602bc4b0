/*
 * Derives, from the grid and the range assignments, the geometric data that field conditions need
 * during the simulation. collectFieldConditionElementIndexes first resets the old results and
 * gathers elements and volumes per condition, then goes through the assignments and lets the
 * helpers check materials, link radiation faces or measure thicknesses. Absorption depths and
 * water-convection links come last, since they are built from all ranges of a condition together.
 * The helpers read cells by grid position from the element matrix; results go to the model's
 * elements, the regions or the condition itself. Invalid setups end in an exception, while
 * unsuitable materials for air change and water convection only give warnings.
 */
#include <KORVINA_MODEL/ModelImpl.h>

#include <algorithm>
#include <cmath>
#include <array>
#include <map>
#include <set>
#include <tuple>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>

#include <PORA/MaterialIdentification.h>

namespace KORVINA_MODEL {

namespace {

const char * const FUNC_ID = "[ModelImpl::collectFieldConditionElementIndexes]";

/*! Ranges of one field condition measured along the flow direction may differ by this relative
	amount (rounding of summed cell widths) and still count as the same thickness. */
const double THICKNESS_TOLERANCE = 1e-9;

/*! Physical height of the water-convection probe points when the condition sets none, in m. */
const double DEFAULT_PHYSICAL_HEIGHT = 0.05;

typedef KORVINA::FieldCond FC;
typedef ZEK::matrix_3d<Element> ElementMatrix;

// False for an absent material, so callers that must tell "no material" from "wrong material" have
// to test for null themselves.
bool hasFlag(const PORA::Material * m, unsigned int flag) {
	return m != nullptr && (m->m_identification.m_flags & flag) != 0;
}

/*! Absent materials and AIR materials let long-wave radiation pass. */
bool airLike(const PORA::Material * m) {
	return m == nullptr || hasFlag(m, PORA::MaterialIdentification::AIR);
}

void warn(const ZEK::MessageFormatter & msg) {
	ZEK::postFormattedMessage(msg, ZEK::MessageType::Warning, FUNC_ID, -1);
}

/*! Axis (0 x, 1 y, 2 z) of a FlowDirection value. */
int flowAxis(int flowDirection) {
	// Each pair of values shares one axis, and the parity tells the side, as used in
	// measureDepths. Values other than 0 to 3 end up at z.
	if (flowDirection == 0 || flowDirection == 1)
		return 0;
	if (flowDirection == 2 || flowDirection == 3)
		return 1;
	return 2;
}

/*! Centre coordinate and width of a cell along an axis. */
double centreAlong(const Element & e, int axis) {
	return axis == 0 ? e.m_x : (axis == 1 ? e.m_y : e.m_z);
}
double widthAlong(const Element & e, int axis) {
	return axis == 0 ? e.m_dx : (axis == 1 ? e.m_dy : e.m_dz);
}

/*! The cell of the range at position p along axis, with the other two indices of (i, j, k). */
const Element & cellAlong(const ElementMatrix & m, int axis, unsigned int p, unsigned int i, unsigned int j,
						  unsigned int k)
{
	return axis == 0 ? m.at(p, j, k) : (axis == 1 ? m.at(i, p, k) : m.at(i, j, p));
}

/*! Checks the cavity of one direction (0 x, 1 y) of a long-wave radiation assignment and links
	the two faces of each line across it. */
void linkCavity(std::vector<Element> & elements, const ElementMatrix & matrix, const KORVINA::Range & r, int axis) {
	// The cells at both ends of the range carry the radiating faces and the cells between them
	// form the cavity. With lower = 3 and upper = 7, elements 3 and 7 of a line become partners
	// across the cells 4 to 6.
	const char * const dirName = axis == 0 ? "X" : "Y";
	const unsigned int lower = axis == 0 ? r.m_left : r.m_bottom;
	const unsigned int upper = axis == 0 ? r.m_right : r.m_top;
	// At least one cavity cell must lie between the two face cells: 3 to 5 passes, 3 to 4 throws.
	// Adding 2 to lower avoids the unsigned wrap-around that upper - lower would give for a
	// reversed range.
	if (upper < lower + 2)
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid field condition assignment of type LW_RADIATION: Range must "
												   "have at least 3 elements in %1-direction.").arg(dirName), FUNC_ID);
	const int upLink = axis == 0 ? Element::SL_UpperX : Element::SL_UpperY;
	const int downLink = axis == 0 ? Element::SL_LowerX : Element::SL_LowerY;
	// the lines across the direction: rows (x) or columns (y), in every stack
	const unsigned int first = axis == 0 ? r.m_bottom : r.m_left;
	const unsigned int last = axis == 0 ? r.m_top : r.m_right;
	for (unsigned int k = r.m_back; k <= r.m_front; ++k) {
		for (unsigned int n = first; n <= last; ++n) {
			const Element & L = axis == 0 ? matrix.at(lower, n, k) : matrix.at(n, lower, k);
			const Element & U = axis == 0 ? matrix.at(upper, n, k) : matrix.at(n, upper, k);
			// A negative neighbour index means there is no element on that side. The test must
			// come before the indices are used to look up materials below.
			if (L.m_neighbors[upLink] < 0 || U.m_neighbors[downLink] < 0)
				throw ZEK::Exception("Invalid field condition assignment of type LW_RADIATION: Range should not be at "
									 "a boundary.", FUNC_ID);
			const bool border = n == first || n == last || k == r.m_back || r.m_front == 0;
			const PORA::Material * mL = elements[static_cast<unsigned int>(L.m_neighbors[upLink])].m_material;
			const PORA::Material * mU = elements[static_cast<unsigned int>(U.m_neighbors[downLink])].m_material;
			if (!airLike(mL) || !airLike(mU)) {
				// On a border line a neighbour that is not air only leaves the line unlinked, so
				// the selection may include the frame around the cavity. On an inner line the same
				// finding is an error.
				if (border)
					continue;
				throw ZEK::Exception(ZEK::MessageFormatter("Invalid field condition assignment of type LW_RADIATION, "
														   "%1-direction: Selection must enclose edges of materials "
														   "with radiation exchange.").arg(dirName), FUNC_ID);
			}
			// The inward neighbour of L was tested above, so this loop starts one cell further and
			// ends before the upper face cell. It is stricter than airLike: a cell without
			// material is rejected here. For a range of three cells it does not run.
			for (unsigned int p = lower + 2; p + 1 <= upper; ++p) {
				const Element & c = axis == 0 ? matrix.at(p, n, k) : matrix.at(n, p, k);
				if (!hasFlag(c.m_material, PORA::MaterialIdentification::AIR))
					throw ZEK::Exception("Invalid field condition assignment of type LW_RADIATION, different internal "
										 "materials used.", FUNC_ID);
			}
			// The link is symmetric and kept per axis, so an element can have one partner in x and
			// another in y. The matrix is read-only here; m_number leads to the same cell in the
			// element list.
			elements[L.m_number].m_radiationPartners[axis] = static_cast<int>(U.m_number);
			elements[U.m_number].m_radiationPartners[axis] = static_cast<int>(L.m_number);
		}
	}
}

/*! Warns about every cell of the range without a material or whose material lacks the flag. */
void checkRegionMaterials(const ElementMatrix & matrix, const KORVINA::Range & r, unsigned int flag,
						  const char * noMaterialText, const char * wrongMaterialText, const std::string & name)
{
	// Gives one warning per unsuitable cell, not one per range, and lets the setup go on. Both
	// texts need a %1 for the name of the condition.
	for (unsigned int k = r.m_back; k <= r.m_front; ++k)
		for (unsigned int j = r.m_bottom; j <= r.m_top; ++j)
			for (unsigned int i = r.m_left; i <= r.m_right; ++i) {
				const PORA::Material * m = matrix.at(i, j, k).m_material;
				if (m == nullptr)
					warn(ZEK::MessageFormatter(noMaterialText).arg(name));
				else if (!hasFlag(m, flag))
					warn(ZEK::MessageFormatter(wrongMaterialText).arg(name));
			}
}

/*! Extent of the range along the axis of the condition's FlowDirection; all ranges of one
	condition must agree. */
void measureThickness(FieldCondRegion & region, const FC & fc, const ElementMatrix & matrix, const KORVINA::Range & r) {
	const int axis = flowAxis(fc.m_intPara[FC::FI_FlowDirection].value);
	const Element & a = matrix.at(r.m_left, r.m_bottom, r.m_back);
	const Element & b = axis == 0 ? matrix.at(r.m_right, r.m_bottom, r.m_back) :
						(axis == 1 ? matrix.at(r.m_left, r.m_top, r.m_back) : matrix.at(r.m_left, r.m_bottom, r.m_front));
	// Measures from outer face to outer face, not between centres. Three cells of width 0.1 with
	// centres 0.05, 0.15 and 0.25 give (0.25 + 0.05) - (0.05 - 0.05) = 0.3. Only the line through
	// the range's first corner is measured.
	const double t = (centreAlong(b, axis) + widthAlong(b, axis)/2) - (centreAlong(a, axis) - widthAlong(a, axis)/2);
	// A thickness of 0 means that no range has been measured yet, so the first one sets the value
	// and the later ones are compared with it.
	if (region.m_thickness != 0 &&
		std::fabs(region.m_thickness - t) > THICKNESS_TOLERANCE*std::max(std::fabs(region.m_thickness), std::fabs(t)))
	{
		const char * const axisName[] = { "x", "y", "z" };
		throw ZEK::Exception(ZEK::MessageFormatter("Cannot assign the same field condition to multiple ranges with "
												   "different %1-thickness!").arg(axisName[axis]), FUNC_ID);
	}
	region.m_thickness = t;
}

/*! Surface positions and element depths of one volume-absorption range. */
void measureDepths(FC & fc, const ElementMatrix & matrix, const KORVINA::Range & r) {
	const int flowDirection = fc.m_intPara[FC::FI_FlowDirection].value;
	const int axis = flowAxis(flowDirection);
	// an even FlowDirection irradiates the range's upper face, an odd one its lower face
	const bool upperSurface = flowDirection % 2 == 0;
	const unsigned int lo[3] = { r.m_left, r.m_bottom, r.m_back };
	const unsigned int hi[3] = { r.m_right, r.m_top, r.m_front };
	// the two axes across the flow direction, in grid order
	const int a1 = axis == 0 ? 1 : 0;
	const int a2 = axis == 2 ? 1 : 2;
	for (unsigned int u = lo[a1]; u <= hi[a1]; ++u)
		for (unsigned int v = lo[a2]; v <= hi[a2]; ++v) {
			// Indexing by axis number lets one loop serve all three flow directions: idx[axis]
			// runs along the flow, while u and v stay fixed for a line of cells.
			unsigned int idx[3];
			idx[a1] = u;
			idx[a2] = v;
			double s;
			if (upperSurface) {
				const Element & e = cellAlong(matrix, axis, hi[axis], idx[0], idx[1], idx[2]);
				s = centreAlong(e, axis) + widthAlong(e, axis)/2;
			}
			else {
				const Element & e = cellAlong(matrix, axis, lo[axis], idx[0], idx[1], idx[2]);
				s = centreAlong(e, axis) - widthAlong(e, axis)/2;
			}
			// The key holds the two indices across the flow in grid order: (j, k) for flow along
			// x, (i, k) for y and (i, j) for z. Readers of the map must build it the same way.
			fc.m_surfaceLevel[std::make_pair(u, v)] = s;
			for (unsigned int p = lo[axis]; p <= hi[axis]; ++p) {
				idx[axis] = p;
				const Element & e = matrix.at(idx[0], idx[1], idx[2]);
				const double c = centreAlong(e, axis);
				const double w = widthAlong(e, axis);
				// Stores the cell width, then the depths of its nearer and farther face below the
				// irradiated surface. With the upper surface at s = 0.3, a cell of width 0.1
				// centred at 0.15 gets { 0.1, 0.1, 0.2 }. Both branches count depth positive into
				// the range.
				std::array<double, 3> & d = fc.m_elementDepths[FC::GridIndex(idx[0], idx[1], idx[2])];
				if (upperSurface)
					d = { w, s - (c + w/2), s - (c - w/2) };
				else
					d = { w, (c - w/2) - s, (c + w/2) - s };
			}
		}
}

/*! The probe links of the cells of one water-convection condition. */
void linkWaterConvection(FC & fc, const ElementMatrix & matrix, const std::vector<const KORVINA::Assignment*> & ranges) {
	// For each cell, finds the cells around two probe points half the physical height below and
	// above its centre. The links are cleared first, so a height of 0 leaves the condition without
	// links, and a negative height throws.
	fc.m_waterConvectionLinks.clear();
	const double h = fc.paraSet(FC::FP_PhysicalHeight) ? fc.m_para[FC::FP_PhysicalHeight].value : DEFAULT_PHYSICAL_HEIGHT;
	if (h < 0)
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid PhysicalHeight parameter for water convection field "
												   "condition '%1'. Value must be >= 0 m.").arg(fc.m_name), FUNC_ID);
	if (h == 0)
		return;

	// the used cells of all ranges, each once, per vertical column of cells (column, stack)
	std::map<std::pair<unsigned int, unsigned int>, std::set<unsigned int> > columns;
	for (const KORVINA::Assignment * a : ranges) {
		const KORVINA::Range & r = a->m_range;
		for (unsigned int k = r.m_back; k <= r.m_front; ++k)
			for (unsigned int j = r.m_bottom; j <= r.m_top; ++j)
				for (unsigned int i = r.m_left; i <= r.m_right; ++i)
					if (matrix.at(i, j, k).m_number != Element::NO_NUMBER)
						columns[std::make_pair(i, k)].insert(j);
	}

	for (const auto & column : columns) {
		const unsigned int i = column.first.first;
		const unsigned int k = column.first.second;
		const std::set<unsigned int> & rows = column.second;
		// runs of consecutive collected rows
		std::vector<unsigned int> run;
		// Links the cells of one gap-free run and then empties it for the next. The lowest cell
		// keeps a default link below and the top cell a default link above. The searches rely on
		// centres that rise with the row index.
		const auto linkRun = [&]() {
			const auto centre = [&](std::size_t n) { return matrix.at(i, run[n], k).m_y; };
			const auto number = [&](std::size_t n) { return static_cast<int>(matrix.at(i, run[n], k).m_number); };
			for (std::size_t n = 0; n < run.size(); ++n) {
				const double y = centre(n);
				FC::WaterConvectionLink below;
				if (n > 0) {
					const double probe = y - h/2;
					int upperCell = -1;
					int lowerCell = -1;
					// Walks down from the cell itself, moving upperCell along until a centre lies
					// at or below the probe. With centres 0.01, 0.03 and 0.05 and h = 0.05, the
					// top cell has its probe at 0.025: upperCell is the one at 0.03, lowerCell the
					// one at 0.01, and the distances are 0.015 and 0.005. The condition m-- > 0
					// lets the unsigned counter reach 0 without wrapping.
					for (std::size_t m = n + 1; m-- > 0; ) {
						if (centre(m) >= probe)
							upperCell = static_cast<int>(m);
						if (centre(m) <= probe) {
							lowerCell = static_cast<int>(m);
							break;
						}
					}
					// The probe lies below the lowest centre of the run, so both indices name the
					// lowest cell and only the distance up to its centre is set. For the cell at
					// 0.03 in the example, the probe at 0.005 gives 0 and 0.005.
					if (lowerCell < 0) {
						below.m_elementIndex1 = below.m_elementIndex2 = number(0);
						below.m_values[0] = 0;
						below.m_values[1] = centre(0) - probe;
					}
					else {
						below.m_elementIndex1 = number(static_cast<std::size_t>(lowerCell));
						below.m_elementIndex2 = number(static_cast<std::size_t>(upperCell));
						below.m_values[0] = probe - centre(static_cast<std::size_t>(lowerCell));
						below.m_values[1] = centre(static_cast<std::size_t>(upperCell)) - probe;
					}
					// The third value is the signed offset of the probe from the cell centre,
					// negative below and positive above.
					below.m_values[2] = -h/2;
				}
				FC::WaterConvectionLink above;
				if (n + 1 < run.size()) {
					const double probe = y + h/2;
					int lowerCell = -1;
					int upperCell = -1;
					// Mirror image of the search below: it starts at the cell itself, whose centre
					// is at or under the probe, so lowerCell is set in any case. Only upperCell
					// can stay -1, when the probe is above the top centre.
					for (std::size_t m = n; m < run.size(); ++m) {
						if (centre(m) <= probe)
							lowerCell = static_cast<int>(m);
						if (centre(m) >= probe) {
							upperCell = static_cast<int>(m);
							break;
						}
					}
					const std::size_t top = run.size() - 1;
					if (upperCell < 0) {
						above.m_elementIndex1 = above.m_elementIndex2 = number(top);
						above.m_values[0] = probe - centre(top);
						above.m_values[1] = 0;
					}
					else {
						above.m_elementIndex1 = number(static_cast<std::size_t>(lowerCell));
						above.m_elementIndex2 = number(static_cast<std::size_t>(upperCell));
						above.m_values[0] = probe - centre(static_cast<std::size_t>(lowerCell));
						above.m_values[1] = centre(static_cast<std::size_t>(upperCell)) - probe;
					}
					above.m_values[2] = h/2;
				}
				// Each cell of a run gets an entry, even a cell standing alone, whose two links
				// both keep their defaults. The key is the grid position, not the element number.
				fc.m_waterConvectionLinks[FC::GridIndex(i, run[n], k)] = std::make_pair(below, above);
			}
			run.clear();
		};
		for (unsigned int j : rows) {
			// The set delivers the rows in ascending order, so a jump marks a gap. Rows 2, 3, 4,
			// 7, 8 give the run 2 to 4 when 7 arrives; the call after the loop links 7 and 8.
			// Probes therefore do not reach across a gap.
			if (!run.empty() && j != run.back() + 1)
				linkRun();
			run.push_back(j);
		}
		linkRun();
	}
}

} // namespace


void ModelImpl::collectFieldConditionElementIndexes(const ZEK::matrix_3d<Element> & elementMatrix) {
	ZEK::postMessage("Checking field conditions\n", ZEK::MessageType::Progress, FUNC_ID, 1);
	ZEK::MessageIndentor indent;

	std::vector<FC> & fcs = m_project.m_conditions.m_fieldConditions;
	// the condition of the model that an element's (const) entry refers to
	const auto indexOf = [&](const FC * fc) {
		// Compares addresses, not names, so the elements must point into this very vector.
		for (std::size_t n = 0; n < fcs.size(); ++n)
			if (&fcs[n] == fc)
				return n;
		throw ZEK::Exception(ZEK::MessageFormatter("Field condition '%1' is not one of the model.").arg(fc->m_name),
							 FUNC_ID);
	};

	// element lists and volumes
	m_sourceElementSets.m_regions.assign(fcs.size(), FieldCondRegion());
	for (std::size_t n = 0; n < fcs.size(); ++n) {
		fcs[n].m_elementIndices.clear();
		// The region keeps a pointer into the vector of conditions, which must not be resized or
		// reordered while the regions are in use.
		m_sourceElementSets.m_regions[n].m_fieldCond = &fcs[n];
	}
	for (Element & e : m_elements)
		for (int d = 0; d < 3; ++d)
			e.m_radiationPartners[d] = -1;
	// The lists must be complete before the volumes are summed and before the ground water case
	// below reads them.
	for (const Element & e : m_elements)
		for (const FC * fc : e.m_fieldConds)
			fcs[indexOf(fc)].m_elementIndices.push_back(e.m_number);
	for (std::size_t n = 0; n < fcs.size(); ++n) {
		double volume = 0;
		for (unsigned int e : fcs[n].m_elementIndices)
			volume += m_elements[e].m_volume;
		m_sourceElementSets.m_regions[n].m_volume = volume;
		ZEK::postFormattedMessage(ZEK::MessageFormatter("Volume for field condition '%1' computed as %2 m3.\n")
								  .arg(fcs[n].m_name).arg(volume), ZEK::MessageType::Progress, FUNC_ID, 2);
	}

	// checks and derived data per assignment
	std::vector<std::vector<const KORVINA::Assignment*> > rangesOf(fcs.size());
	for (const KORVINA::Assignment & a : m_project.m_assignments.m_assignments) {
		if (a.m_type != KORVINA::Assignment::AT_FieldCondition)
			continue;
		std::size_t n = 0;
		// Assignments refer to conditions by name, and the first condition with that name is
		// taken.
		while (n < fcs.size() && fcs[n].m_name != a.m_reference)
			++n;
		if (n == fcs.size())
			continue;	// the cell assignment has rejected unknown references already
		FC & fc = fcs[n];
		FieldCondRegion & region = m_sourceElementSets.m_regions[n];
		const KORVINA::Range & r = a.m_range;
		rangesOf[n].push_back(&a);
		switch (fc.m_type) {
			case FC::FT_LongWaveRadiation :
				if (fc.flagOn(FC::FF_LongWaveRadiationX))
					linkCavity(m_elements, elementMatrix, r, 0);
				if (fc.flagOn(FC::FF_LongWaveRadiationY))
					linkCavity(m_elements, elementMatrix, r, 1);
				if (fc.flagOn(FC::FF_LongWaveRadiationZ))
					throw ZEK::Exception("Condition assignment of type LW_RADIATION for Z-direction currently not "
										 "supported.", FUNC_ID);
				break;

			case FC::FT_AirChange :
				checkRegionMaterials(elementMatrix, r, PORA::MaterialIdentification::AIR,
									 "No material assigned on elements for field condition air change'%1'.",
									 "Material assigned on elements for field condition air change '%1' should be "
									 "an AIR material.", fc.m_name);
				break;

			case FC::FT_WaterConvection :
				checkRegionMaterials(elementMatrix, r, PORA::MaterialIdentification::LIQUID,
									 "No material assigned on elements for field condition water convection'%1'.",
									 "Material assigned on elements for field condition water convection '%1' "
									 "should be a LIQUID material.", fc.m_name);
				break;

			case FC::FT_ConvectiveSource :
			case FC::FT_RainSource :
				measureThickness(region, fc, elementMatrix, r);
				break;

			case FC::FT_GroundWaterFlow : {
				// Finds the smallest effective value among the materials that are not water-tight;
				// 0.4 and 0.3 give 0.3. Starting at 1.0 caps the result and is what remains if no
				// element qualifies. All elements of the condition are scanned, so further
				// assignments of it repeat the same result.
				double thetaMin = 1.0;
				for (unsigned int e : fc.m_elementIndices) {
					const PORA::Material * m = m_elements[e].m_material;
					if (m != nullptr && !hasFlag(m, PORA::MaterialIdentification::WATER_TIGHT))
						thetaMin = std::min(thetaMin, m->m_paraStorage[PORA::Material::MP_THETA_EFF].value);
				}
				region.m_minThetaEff = thetaMin;
			} break;

			default : ;
		}
	}

	// absorption depths, then water-convection links, each from all ranges of the condition
	for (std::size_t n = 0; n < fcs.size(); ++n) {
		// Done after the assignment loop because the maps are cleared once and then filled from
		// all ranges; clearing them per assignment would lose the earlier ranges.
		if (fcs[n].m_type != FC::FT_VolumeAbsorption)
			continue;
		fcs[n].m_surfaceLevel.clear();
		fcs[n].m_elementDepths.clear();
		for (const KORVINA::Assignment * a : rangesOf[n])
			measureDepths(fcs[n], elementMatrix, a->m_range);
	}
	// The ranges are passed together so that adjoining ones join into one run: rows 2 to 4 and 5
	// to 7 of the same column are linked as 2 to 7.
	for (std::size_t n = 0; n < fcs.size(); ++n)
		if (fcs[n].m_type == FC::FT_WaterConvection)
			linkWaterConvection(fcs[n], elementMatrix, rangesOf[n]);
}

} // namespace KORVINA_MODEL
