#include <TABLO/GridCoordinates.h>

#include <limits>

#include <TABLO/GeoFile.h>

namespace TABLO {

namespace {

/*! Edge marks of the outline. */
enum EdgeMark {
	EM_None = 0,		///< between elements of the same material
	EM_Material = 1,	///< between elements of different materials
	EM_Border = 2		///< on the grid border or towards a cell without element
};

/*! Boundaries of the cells: the stored ones, or computed upwards from 0 when not available. */
std::vector<double> boundaries(const std::vector<double> & widths, const std::vector<double> & stored) {
	if (stored.size() == widths.size() + 1)
		return stored;
	std::vector<double> b(widths.size() + 1, 0.0);
	for (std::size_t k = 0; k < widths.size(); ++k)
		b[k + 1] = b[k] + widths[k];
	return b;
}

/*! Joins neighbouring edges with the same non-zero mark along one grid line into segments. */
void collectSegments(const std::vector<int> & marks, double position, const std::vector<double> & along,
	std::vector<GridCoordinates::Segment> & materialLines, std::vector<GridCoordinates::Segment> & borderLines)
{
	std::size_t runStart = 0;
	int runMark = EM_None;
	for (std::size_t n = 0; n <= marks.size(); ++n) {
		const int mark = (n < marks.size()) ? marks[n] : EM_None;
		if (mark == runMark)
			continue;
		if (runMark != EM_None) {
			GridCoordinates::Segment s;
			s.m_position = position;
			s.m_start = along[runStart];
			s.m_end = along[n];
			(runMark == EM_Material ? materialLines : borderLines).push_back(s);
		}
		runStart = n;
		runMark = mark;
	}
}

} // namespace


GridCoordinates::GridCoordinates(const std::string & unit) :
	m_xUnit(unit),
	m_yUnit(unit)
{
}


bool GridCoordinates::isEmpty() const {
	return m_verticalMaterialLines.empty() && m_horizontalMaterialLines.empty()
		&& m_verticalBorderLines.empty() && m_horizontalBorderLines.empty();
}


void GridCoordinates::update(const GeoFile & geometry) {
	m_verticalMaterialLines.clear();
	m_horizontalMaterialLines.clear();
	m_verticalBorderLines.clear();
	m_horizontalBorderLines.clear();

	const GeoFile::GridData & grid = geometry.m_grid;
	const std::size_t nx = grid.m_xWidths.size();
	const std::size_t ny = grid.m_yWidths.size();
	if (nx == 0 || ny == 0)
		return;

	// element position per cell (row j, column i), -1 for a cell without element
	std::vector<long long> cells(nx * ny, -1);
	const std::vector<GeoFile::ElementGeometry> & elements = geometry.m_elementsVector;
	for (std::size_t e = 0; e < elements.size(); ++e) {
		const GeoFile::ElementGeometry & el = elements[e];
		if (el.m_number == std::numeric_limits<std::uint32_t>::max() || el.m_i >= nx || el.m_j >= ny)
			continue;
		cells[el.m_j * nx + el.m_i] = static_cast<long long>(e);
	}

	auto markTowards = [&](std::size_t e, long long jn, long long in) -> int {
		if (jn < 0 || in < 0 || jn >= static_cast<long long>(ny) || in >= static_cast<long long>(nx))
			return EM_Border;
		const long long other = cells[static_cast<std::size_t>(jn) * nx + static_cast<std::size_t>(in)];
		if (other < 0)
			return EM_Border;
		return elements[static_cast<std::size_t>(other)].m_matIdx == elements[e].m_matIdx ? EM_None : EM_Material;
	};

	// horizontal edges: (ny + 1) lines of nx edges; vertical edges: (nx + 1) lines of ny edges
	std::vector<std::vector<int>> horizontal(ny + 1, std::vector<int>(nx, EM_None));
	std::vector<std::vector<int>> vertical(nx + 1, std::vector<int>(ny, EM_None));
	for (std::size_t j = 0; j < ny; ++j) {
		for (std::size_t i = 0; i < nx; ++i) {
			const long long e = cells[j * nx + i];
			if (e < 0)
				continue;
			const std::size_t el = static_cast<std::size_t>(e);
			const long long jj = static_cast<long long>(j);
			const long long ii = static_cast<long long>(i);
			horizontal[j][i] = markTowards(el, jj - 1, ii);
			horizontal[j + 1][i] = markTowards(el, jj + 1, ii);
			vertical[i][j] = markTowards(el, jj, ii - 1);
			vertical[i + 1][j] = markTowards(el, jj, ii + 1);
		}
	}

	const std::vector<double> xb = boundaries(grid.m_xWidths, grid.m_xBoundaries);
	const std::vector<double> yb = boundaries(grid.m_yWidths, grid.m_yBoundaries);
	for (std::size_t j = 0; j <= ny; ++j)
		collectSegments(horizontal[j], yb[j], xb, m_horizontalMaterialLines, m_horizontalBorderLines);
	for (std::size_t i = 0; i <= nx; ++i)
		collectSegments(vertical[i], xb[i], yb, m_verticalMaterialLines, m_verticalBorderLines);
}

} // namespace TABLO
