/*
 * Maps integer grid coordinates to element indices and derives orderings and a matrix pattern from
 * that map. setup() copies the elements and fills a 2D table for types 1 and 2 or a 3D table for
 * type 3; the other methods only read these. Table entries are positions in m_elements, whereas
 * the orderings and the pattern are expressed in the elements' own numbers.
 */
#include <ZEK/ElementIndexGrid.h>

#include <algorithm>
#include <cstddef>

namespace ZEK {

// Functions such as std::fill take the value by reference, which needs a definition outside the
// class before C++17.
const unsigned int ElementIndexGrid::NO_ELEMENT;

// If two elements share a table place, the later one wins. An empty element list still gives a
// table of one place, holding NO_ELEMENT.
void ElementIndexGrid::setup(const std::vector<Element> & elements, int type) {
	m_elements = elements;
	m_type = type;
	m_table2D.clear();
	m_rows = 0;
	m_columns = 0;
	m_table3D.resize(0, 0, 0);

	unsigned int maxI = 0;
	unsigned int maxJ = 0;
	unsigned int maxK = 0;
	for (const Element & e : m_elements) {
		maxI = std::max(maxI, e.i);
		maxJ = std::max(maxJ, e.j);
		maxK = std::max(maxK, e.k);
	}

	if (type == 1 || type == 2) {
		m_rows = maxJ + 1;
		m_columns = maxI + 1;
		m_table2D.assign(static_cast<std::size_t>(m_rows)*m_columns, NO_ELEMENT);
		for (std::size_t e = 0; e < m_elements.size(); ++e)
			m_table2D[static_cast<std::size_t>(m_elements[e].j)*m_columns + m_elements[e].i] = static_cast<unsigned int>(e);
	}
	else if (type == 3) {
		m_table3D.resize(maxI + 1, maxJ + 1, maxK + 1);
		for (unsigned int k = 0; k <= maxK; ++k)
			for (unsigned int j = 0; j <= maxJ; ++j)
				std::fill(m_table3D[k][j].begin(), m_table3D[k][j].end(), NO_ELEMENT);
		for (std::size_t e = 0; e < m_elements.size(); ++e)
			m_table3D.at(m_elements[e].i, m_elements[e].j, m_elements[e].k) = static_cast<unsigned int>(e);
	}
}


// Signed arguments let callers step below zero: the left neighbour of i = 0 arrives as -1 and is
// rejected instead of wrapping to a huge index.
unsigned int ElementIndexGrid::elementAt(long long i, long long j, long long k) const {
	if (i < 0 || j < 0 || k < 0)
		return NO_ELEMENT;
	if (m_type == 1 || m_type == 2) {
		if (k != 0 || i >= m_columns || j >= m_rows)
			return NO_ELEMENT;
		return m_table2D[static_cast<std::size_t>(j)*m_columns + static_cast<std::size_t>(i)];
	}
	if (m_type == 3) {
		if (i >= m_table3D.xSize() || j >= m_table3D.ySize() || k >= m_table3D.zSize())
			return NO_ELEMENT;
		return m_table3D[static_cast<unsigned int>(k)][static_cast<std::size_t>(j)][static_cast<std::size_t>(i)];
	}
	return NO_ELEMENT;
}


// Lists element numbers row by row for x and column by column for y, skipping holes. A full 2 x 2
// grid numbered 0, 1 in the first row and 2, 3 in the second gives 0, 1, 2, 3 and 0, 2, 1, 3.
// Without a 2D table the vectors are only resized.
void ElementIndexGrid::adiOrderings(std::vector<unsigned int> & xOrder, std::vector<unsigned int> & yOrder) const {
	xOrder.resize(m_elements.size(), 0);
	yOrder.resize(m_elements.size(), 0);
	if (m_table2D.empty())
		return;
	std::size_t pos = 0;
	for (unsigned int j = 0; j < m_rows; ++j)
		for (unsigned int i = 0; i < m_columns; ++i) {
			const unsigned int e = m_table2D[static_cast<std::size_t>(j)*m_columns + i];
			if (e != NO_ELEMENT && pos < xOrder.size())
				xOrder[pos++] = m_elements[e].number;
		}
	pos = 0;
	for (unsigned int i = 0; i < m_columns; ++i)
		for (unsigned int j = 0; j < m_rows; ++j) {
			const unsigned int e = m_table2D[static_cast<std::size_t>(j)*m_columns + i];
			if (e != NO_ELEMENT && pos < yOrder.size())
				yOrder[pos++] = m_elements[e].number;
		}
}


// Builds rows of equal length for n unknowns per element: a 2D grid with n = 2 has 10 entries per
// row. Rows are placed by element number, not by position in m_elements.
void ElementIndexGrid::sparsityPattern(std::vector<unsigned int> & index, unsigned int & entriesPerRow, unsigned int n) const {
	unsigned int stencil = 0;
	switch (m_type) {
		case 1 : stencil = 3; break;
		case 2 : stencil = 5; break;
		case 3 : stencil = 7; break;
		default : ;
	}
	entriesPerRow = stencil*n;
	const std::size_t rowCount = m_elements.size()*n;
	index.assign(rowCount*entriesPerRow, NO_ELEMENT);
	if (entriesPerRow == 0)
		return;

	// neighbour offsets (di, dj, dk): columns i-1, i+1, rows j-1, j+1, stacks k-1, k+1
	const int offsets[6][3] = { {-1,0,0}, {1,0,0}, {0,-1,0}, {0,1,0}, {0,0,-1}, {0,0,1} };
	const unsigned int neighbourCount = (m_type == 3) ? 6 : 4;

	for (const Element & e : m_elements) {
		// only elements that are found in the table of the type
		const unsigned int self = elementAt(e.i, e.j, m_type == 3 ? e.k : 0);
		// An element whose table place was taken by a later one is skipped, so it doesn't write
		// rows of its own.
		if (self == NO_ELEMENT || &m_elements[self] != &e)
			continue;
		unsigned int members[7];
		unsigned int memberCount = 0;
		// The element itself comes first, so its own block is kept when the row length cuts off
		// the rest.
		members[memberCount++] = e.number;
		for (unsigned int d = 0; d < neighbourCount; ++d) {
			const unsigned int g = elementAt(static_cast<long long>(e.i) + offsets[d][0],
											 static_cast<long long>(e.j) + offsets[d][1],
											 static_cast<long long>(m_type == 3 ? e.k : 0) + offsets[d][2]);
			if (g != NO_ELEMENT)
				members[memberCount++] = m_elements[g].number;
		}
		for (unsigned int m = 0; m < n; ++m) {
			const std::size_t r = static_cast<std::size_t>(e.number)*n + m;
			if (r >= rowCount)
				continue; // an element number beyond the element count has no row
			unsigned int * row = index.data() + r*entriesPerRow;
			unsigned int filled = 0;
			// a 1D table sized for 3 elements takes no more than fits in its row
			for (unsigned int g = 0; g < memberCount; ++g)
				for (unsigned int q = 0; q < n && filled < entriesPerRow; ++q)
					row[filled++] = members[g]*n + q;
		}
	}

	for (std::size_t r = 0; r < rowCount; ++r) {
		unsigned int * row = index.data() + r*entriesPerRow;
		// Missing neighbours are padded by repeating the last real index, which relies on
		// NO_ELEMENT sorting behind the real ones. At the left end of a 1D grid with n = 1, {0, 1,
		// NO_ELEMENT} becomes {0, 1, 1}. A row that was never filled stays all NO_ELEMENT.
		std::sort(row, row + entriesPerRow);
		for (unsigned int p = 1; p < entriesPerRow; ++p)
			if (row[p] == NO_ELEMENT)
				row[p] = row[p - 1];
	}
}

} // namespace ZEK
