/*
 * Builds the computational grid from the step widths and stores it as flat lists of elements and
 * sides. setupDiscretization controls the order: cells get geometry, materials and conditions,
 * then numbers and neighbours, and only then can sides refer to them. It works on full 3D matrices
 * that include void cells, and copies the parts in use to m_elements and m_sides, where the
 * position equals the number. The links from elements to sides come next, because
 * computeExtrapolation follows them inwards from a boundary.
 */
#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/GridMemoryLimit.h>

#include <algorithm>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>

namespace KORVINA_MODEL {

namespace {

const char * const FUNC_ID = "[ModelImpl::setupDiscretization]";
const double PI = 3.14159265359;

void progress(const ZEK::MessageFormatter & msg, const char * location = FUNC_ID) {
	ZEK::postFormattedMessage(msg, ZEK::MessageType::Progress, location, 1);
}

/*! Sum of the first count widths. */
double sumOf(const std::vector<double> & widths, std::size_t count) {
	double sum = 0;
	for (std::size_t i = 0; i < count && i < widths.size(); ++i)
		sum += widths[i];
	return sum;
}

/*! Width of an element in a direction. */
double widthOf(const Element & e, int direction) {
	return direction == 0 ? e.m_dx : (direction == 1 ? e.m_dy : e.m_dz);
}

} // namespace


// The matrix must already have the size of the step lists, since its indices are used on them
// directly. A cell gets its position, widths, centre and volume here, whether or not it later
// receives a material.
void ModelImpl::initElementMatrix3D(ZEK::matrix_3d<Element> & elementMatrix) const {
	const char * const LOCATION = "[ModelImpl::initElementMatrix3D]";
	const KORVINA::Disc & disc = m_project.m_disc;
	const std::vector<double> & dx = disc.XSteps.m_data;
	const std::vector<double> & dy = disc.YSteps.m_data;
	const std::vector<double> & dz = disc.ZSteps.m_data;
	// Writing the test as !(sum > 0) makes a NaN total fail as well. In z only a negative total is
	// refused.
	if (dx.empty() || !(sumOf(dx, dx.size()) > 0))
		throw ZEK::Exception("Invalid discretization data in x-direction!", LOCATION);
	if (dy.empty() || !(sumOf(dy, dy.size()) > 0))
		throw ZEK::Exception("Invalid discretization data in y-direction!", LOCATION);
	if (sumOf(dz, dz.size()) < 0)
		throw ZEK::Exception("Invalid discretization data in z-direction!", LOCATION);

	const bool rsym = disc.geometry() == KORVINA::Disc::GT_RSym;
	for (unsigned int k = 0; k < elementMatrix.zSize(); ++k)
		for (unsigned int j = 0; j < elementMatrix.ySize(); ++j)
			for (unsigned int i = 0; i < elementMatrix.xSize(); ++i) {
				Element & e = elementMatrix[k][j][i];
				e.m_i = i;
				e.m_j = j;
				e.m_k = k;
				e.m_dx = dx[i];
				e.m_dy = dy[j];
				e.m_dz = dz[k];
				// The totals above can hide a bad cell: widths of 0.03 and -0.01 add up to 0.02,
				// but the second cell is refused here.
				if (!(e.m_dx > 0) || !(e.m_dy > 0))
					throw ZEK::Exception(ZEK::MessageFormatter("Invalid dimensions for element %1,%2 !").arg(i).arg(j),
										 LOCATION);
				// The centre is the sum of the widths before the cell plus half its own: with dx =
				// 0.01, 0.03 the second cell has its centre at 0.01 + 0.015 = 0.025.
				e.m_x = sumOf(dx, i) + dx[i] / 2;
				e.m_y = sumOf(dy, j) + dy[j] / 2;
				e.m_z = sumOf(dz, k) + dz[k] / 2;
				if (rsym) {
					// With rotational symmetry a cell is a full ring around the axis, so depth
					// plays no part in its volume. An outer radius of 0.03, a width of 0.01 and a
					// height of 1 give PI * (0.0009 - 0.0004) = 0.00157 m3.
					e.m_dz = 0;
					const double ro = sumOf(dx, i + 1);
					e.m_volume = PI * e.m_dy * (ro*ro - (ro - e.m_dx)*(ro - e.m_dx));
				}
				else
					e.m_volume = e.m_dx * e.m_dy * e.m_dz;
			}

	progress(ZEK::MessageFormatter("Grid width  (x-dim, radius) = %1 m\n").arg(sumOf(dx, dx.size())), LOCATION);
	progress(ZEK::MessageFormatter("Grid height (y-dim, height) = %1 m\n").arg(sumOf(dy, dy.size())), LOCATION);
	if (rsym)
		progress(ZEK::MessageFormatter("Rotation symmetric geometry\n"), LOCATION);
	else
		progress(ZEK::MessageFormatter("Grid depth  (z-dimension)   = %1 m\n").arg(sumOf(dz, dz.size())), LOCATION);
}


// Creates the faces normal to one direction, one more than there are cells in it: 3 cells in x
// have faces 0 to 3, where face 0 has no left cell and face 3 no right one. Materials and element
// numbers must be set before, as both are read from the matrix.
void ModelImpl::initSideMatrix3D(const ZEK::matrix_3d<Element> & elementMatrix, int direction,
								 ZEK::matrix_3d<Side> & sideMatrix) const
{
	const KORVINA::Disc & disc = m_project.m_disc;
	const std::vector<double> & dx = disc.XSteps.m_data;
	const std::vector<double> & dy = disc.YSteps.m_data;
	const std::vector<double> & dz = disc.ZSteps.m_data;
	const bool rsym = disc.geometry() == KORVINA::Disc::GT_RSym;
	const unsigned int nx = elementMatrix.xSize(), ny = elementMatrix.ySize(), nz = elementMatrix.zSize();
	const unsigned int sx = nx + (direction == 0 ? 1 : 0);
	const unsigned int sy = ny + (direction == 1 ? 1 : 0);
	const unsigned int sz = nz + (direction == 2 ? 1 : 0);
	sideMatrix.resize(sx, sy, sz);
	const unsigned int count = direction == 0 ? nx : (direction == 1 ? ny : nz);

	for (unsigned int k = 0; k < sz; ++k)
		for (unsigned int j = 0; j < sy; ++j)
			for (unsigned int i = 0; i < sx; ++i) {
				Side & s = sideMatrix[k][j][i];
				// Resets the fields that the code below fills only in some cases, such as the
				// element numbers on both sides.
				s = Side();
				s.m_column = i;
				s.m_row = j;
				s.m_stack = k;
				s.m_direction = direction;
				const unsigned int m = direction == 0 ? i : (direction == 1 ? j : k);
				// A face lies on the cell border in its own direction and at the cell centre in
				// the others. The distinction also keeps the index valid, because dx has no entry
				// for the last face at i = nx.
				s.m_x = direction == 0 ? sumOf(dx, i) : sumOf(dx, i) + dx[i] / 2;
				s.m_y = direction == 1 ? sumOf(dy, j) : sumOf(dy, j) + dy[j] / 2;
				s.m_z = direction == 2 ? sumOf(dz, k) : sumOf(dz, k) + dz[k] / 2;
				if (rsym) {
					// Faces normal to the radius are cylinder shells, so the one on the axis has
					// radius 0 and area 0. The other faces are flat rings between the inner and
					// outer radius of the cell.
					if (direction == 0)
						s.m_area = 2 * PI * s.m_x * dy[j];
					else {
						const double ro = sumOf(dx, i + 1);
						s.m_area = PI * (ro*ro - (ro - dx[i])*(ro - dx[i]));
					}
				}
				else {
					s.m_area = direction == 0 ? dy[j] * dz[k] : (direction == 1 ? dx[i] * dz[k] : dx[i] * dy[j]);
				}

				// A cell without material counts as absent, so a face next to a void is treated
				// like one at the edge of the grid.
				const Element * left = nullptr;
				const Element * right = nullptr;
				if (m > 0) {
					const Element & e = direction == 0 ? elementMatrix[k][j][i - 1] :
										(direction == 1 ? elementMatrix[k][j - 1][i] : elementMatrix[k - 1][j][i]);
					if (e.m_material != nullptr)
						left = &e;
				}
				if (m < count) {
					const Element & e = elementMatrix[k][j][i];
					if (e.m_material != nullptr)
						right = &e;
				}
				if (left != nullptr)
					s.m_leftElement = static_cast<int>(left->m_number);
				if (right != nullptr)
					s.m_rightElement = static_cast<int>(right->m_number);
				if (left != nullptr && right != nullptr) {
					// Each weight is the element's own share of the two widths, and the distance
					// runs from centre to centre. Widths of 0.01 and 0.03 give weights of 0.25 and
					// 0.75 and a distance of 0.02.
					const double wL = widthOf(*left, direction);
					const double wR = widthOf(*right, direction);
					if (wL + wR == 0)
						throw ZEK::Exception("Invalid element dimensions would cause division by 0!", FUNC_ID);
					s.m_weightLeft = wL / (wL + wR);
					s.m_weightRight = wR / (wL + wR);
					s.m_distance = (wL + wR) / 2;
				}
				else if (left != nullptr || right != nullptr) {
					// With a single element the distance is its full width, not the half width to
					// its centre.
					s.m_distance = widthOf(left != nullptr ? *left : *right, direction);
				}
			}
}


// Finds the next element inwards from a boundary side and takes over the boundary element's weight
// at the side between the two. If that side has an inner width of 0.01 and a boundary width of
// 0.03, the weight is 0.75. It needs the neighbours and side links in m_elements, and fails if the
// boundary element has no neighbour in this direction.
void ModelImpl::computeExtrapolation(Side & side) const {
	const int d = side.m_direction;
	// the boundary element is the side's only element; its other face in the direction leads inwards
	const bool leftOnly = side.m_leftElement >= 0;
	const Element & b = m_elements[static_cast<unsigned int>(leftOnly ? side.m_leftElement : side.m_rightElement)];
	// Slot 2*d leads to the lower neighbour and 2*d + 1 to the upper one. An element left of the
	// boundary side therefore looks down, one to its right looks up. The SL_ constants used for
	// the neighbours must keep this layout.
	const int link = 2*d + (leftOnly ? 0 : 1);
	const int inner = b.m_neighbors[link];
	const int innerSide = b.m_sides[link];
	if (inner < 0 || innerSide < 0)
		throw ZEK::Exception(leftOnly ? "Extrapolation of temperature boundary value failed: refine discretization grid!" :
							 "Calculation of weight factors failed (single element material layer at boundary): "
							 "refine discretization grid!", FUNC_ID);
	const Side & s = m_sides[static_cast<unsigned int>(innerSide)];
	side.m_extrapolationWeight = leftOnly ? s.m_weightRight : s.m_weightLeft;
	side.m_boundaryElement = b.m_number;
	side.m_innerElement = static_cast<unsigned int>(inner);
}


void ModelImpl::setupDiscretization() {
	progress(ZEK::MessageFormatter("Discretization and Grid Generation\n"));
	ZEK::MessageIndentor indent;

	const KORVINA::Disc & disc = m_project.m_disc;
	const unsigned int nx = static_cast<unsigned int>(disc.XSteps.m_data.size());
	const unsigned int ny = static_cast<unsigned int>(disc.YSteps.m_data.size());
	const unsigned int nz = static_cast<unsigned int>(disc.ZSteps.m_data.size());
	const bool rsym = disc.geometry() == KORVINA::Disc::GT_RSym;
	if (rsym) {
		if (nx == 0 || ny == 0)
			throw ZEK::Exception("Invalid or missing discretization (dx and dy vectors)!", FUNC_ID);
	}
	else if (nx == 0 || ny == 0 || nz == 0)
		throw ZEK::Exception("Invalid or missing discretization of dx, dy or dz vector!", FUNC_ID);
	// a grid beyond the memory is refused before its elements are made
	const std::string memoryProblem = GridMemoryLimit::problem(nx, ny, nz, GridMemoryLimit::physicalMemory());
	if (!memoryProblem.empty())
		throw ZEK::Exception(memoryProblem, FUNC_ID);

	ZEK::matrix_3d<Element> elements(nx, ny, nz);
	initElementMatrix3D(elements);
	assignMaterials(elements);
	assignConditionsToCells(elements);

	progress(ZEK::MessageFormatter("Grid numbering:\n"));
	unsigned int used = 0;
	{
		ZEK::MessageIndentor numberingIndent;
		// The returned count sizes m_elements, so the numbers of cells with material must run from
		// 0 to used - 1 for the copy below.
		m_halfBandwidth = gridNumberingCuthillMcKee(elements, used);
		progress(ZEK::MessageFormatter("CMK (optimized) - max. half bandwidth: %1\n").arg(m_halfBandwidth));
		m_elements.assign(used, Element());
		progress(ZEK::MessageFormatter("Total elements count : %1\n").arg(nx*ny*nz));
		progress(ZEK::MessageFormatter("Used elements count  : %1\n").arg(used));

		// Tracks the bounding box of the cells with material. If they occupy columns 2 to 6, the
		// used size in x is 6 - 2 + 1 = 5, however wide the whole grid is.
		unsigned int minIdx[3] = { nx, ny, nz };
		unsigned int maxIdx[3] = { 0, 0, 0 };
		for (unsigned int k = 0; k < nz; ++k)
			for (unsigned int j = 0; j < ny; ++j)
				for (unsigned int i = 0; i < nx; ++i) {
					Element & e = elements[k][j][i];
					if (e.m_material == nullptr)
						continue;
					const unsigned int idx[3] = { i, j, k };
					for (int d = 0; d < 3; ++d) {
						minIdx[d] = std::min(minIdx[d], idx[d]);
						maxIdx[d] = std::max(maxIdx[d], idx[d]);
					}
					// The flag must be tested before the indices are used: at i = 0 the unsigned i
					// - 1 wraps around to a huge number. Voids give -1, just like the edge of the
					// grid.
					const auto neighbour = [&](bool inside, unsigned int ni, unsigned int nj, unsigned int nk) {
						if (!inside)
							return -1;
						const Element & n = elements[nk][nj][ni];
						return n.m_material != nullptr ? static_cast<int>(n.m_number) : -1;
					};
					e.m_neighbors[Element::SL_LowerX] = neighbour(i > 0, i - 1, j, k);
					e.m_neighbors[Element::SL_UpperX] = neighbour(i + 1 < nx, i + 1, j, k);
					e.m_neighbors[Element::SL_LowerY] = neighbour(j > 0, i, j - 1, k);
					e.m_neighbors[Element::SL_UpperY] = neighbour(j + 1 < ny, i, j + 1, k);
					e.m_neighbors[Element::SL_LowerZ] = neighbour(k > 0, i, j, k - 1);
					e.m_neighbors[Element::SL_UpperZ] = neighbour(k + 1 < nz, i, j, k + 1);
					// The copy is taken after the neighbours are set, and the element's number is
					// its position in the list.
					m_elements[e.m_number] = e;
				}
		for (int d = 0; d < 3; ++d)
			m_usedGridSize[d] = static_cast<int>(maxIdx[d]) - static_cast<int>(minIdx[d]) + 1;
	}

	m_sides.clear();
	unsigned int totalSides = 0;
	// This order fixes the side numbers: faces normal to y come first, then x, then z. Within a
	// direction the loops below let j run fastest.
	const int directions[] = { 1, 0, 2 };
	for (int d : directions) {
		if (d == 2 && rsym)
			continue;
		ZEK::matrix_3d<Side> sides;
		initSideMatrix3D(elements, d, sides);
		totalSides += sides.xSize() * sides.ySize() * sides.zSize();
		if (m_project.m_conditions.m_interfaces.empty())
			ZEK::postMessage("No interfaces assigned, construction is tight/adiabatic at all boundaries.",
							 ZEK::MessageType::Warning, FUNC_ID, 1);
		else
			assignInterfacesToSides(d, sides);
		if (!m_project.m_conditions.m_contactConditions.empty())
			assignContactConditionsToSides(d, sides);

		progress(ZEK::MessageFormatter("Removing unused sides\n"));
		for (unsigned int k = 0; k < sides.zSize(); ++k)
			for (unsigned int i = 0; i < sides.xSize(); ++i)
				for (unsigned int j = 0; j < sides.ySize(); ++j) {
					Side & s = sides[k][j][i];
					const bool both = s.m_leftElement >= 0 && s.m_rightElement >= 0;
					const bool any = s.m_leftElement >= 0 || s.m_rightElement >= 0;
					// Keeps faces between two elements and boundary faces with an interface. A
					// boundary face without one is dropped, which makes the construction tight
					// there. Interfaces must therefore be assigned before this loop, and the
					// number given here is the position in m_sides.
					if (both || (s.m_interface != nullptr && any)) {
						s.m_number = static_cast<int>(m_sides.size());
						m_sides.push_back(s);
					}
				}
		// Called after the loop above, so that the sides kept already carry their final numbers.
		assignOutputFilesToSides(elements, d, sides);
	}

	collectAssessmentElementSets(elements);

	progress(ZEK::MessageFormatter("Total side count   : %1\n").arg(totalSides));
	progress(ZEK::MessageFormatter("Reduced side count : %1\n").arg(static_cast<unsigned int>(m_sides.size())));

	progress(ZEK::MessageFormatter("Creating Element -> Side links\n"));
	// A side is the upper side of its left element and the lower side of its right one, so a side
	// normal to y goes into slots 3 and 2. The links are written to m_elements only, not to the
	// matrix passed on below.
	for (const Side & s : m_sides) {
		const int upper = 2*s.m_direction + 1;
		if (s.m_leftElement >= 0)
			m_elements[static_cast<unsigned int>(s.m_leftElement)].m_sides[upper] = s.m_number;
		if (s.m_rightElement >= 0)
			m_elements[static_cast<unsigned int>(s.m_rightElement)].m_sides[upper - 1] = s.m_number;
	}

	progress(ZEK::MessageFormatter("Computing weight-factors for boundary value extrapolation\n"));
	m_nBoundarySides = 0;
	m_nInnerSides = 0;
	// Must follow the link loop, because computeExtrapolation starts from the links of the
	// boundary element. A side counts as a boundary side if it has an interface.
	for (Side & s : m_sides) {
		if (s.m_interface != nullptr) {
			computeExtrapolation(s);
			++m_nBoundarySides;
		}
		else
			++m_nInnerSides;
	}
	// These are the reduced counts, without voids and dropped sides; stateDescription uses
	// m_nElements as its upper limit.
	m_nElements = static_cast<int>(m_elements.size());
	m_nSides = static_cast<int>(m_sides.size());

	writeGeometryInfo();
	progress(ZEK::MessageFormatter("Grid complete.\n"));
	writeGridSummary();
	collectFieldConditionElementIndexes(elements);
	collectInterfaceSidesAndProfiles(elements);
}


} // namespace KORVINA_MODEL
