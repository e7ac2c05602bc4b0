/*
 * Approximates a sparse Jacobian by difference quotients, perturbing columns that share no row
 * together to save model evaluations. setPattern() has to run first, because the grouping methods
 * and generate() work on the pattern it stores both by rows and by columns. A grouping method then
 * fills m_groups, replacing an earlier grouping; stencilColors() only computes colours that
 * adoptColors() can check and take over. generate() finally spends one right-hand side evaluation
 * per group.
 */
#include "ODEKIT/ColumnGroups.h"

#include <algorithm>
#include <cmath>

#include <ZEKMK/SparseMatrix.h>

#include "ODEKIT/ModelInterface.h"
#include "ODEKIT/TimingSlots.h"

namespace ODEKIT {

// Column indices must be below n and ascending within a row, and rowStart[0] must be 0, since
// later scans apply the row offsets directly to the copied columns.
void ColumnGroups::setPattern(unsigned int n, const unsigned int * rowStart, const unsigned int * columns,
							  const ZEKMK::SparseMatrix & matrix)
{
	m_rowStart.assign(rowStart, rowStart + n + 1);
	m_rowColumns.assign(columns + rowStart[0], columns + rowStart[n]);
	// count the entries of every column, then fill the column lists in row order
	m_colStart.assign(n + 1, 0);
	for (unsigned int i = 0; i < n; ++i)
		for (unsigned int p = rowStart[i]; p < rowStart[i+1]; ++p)
			++m_colStart[columns[p] + 1];
	// Running sums turn the counts into offsets: column counts 2, 3, 1 give m_colStart = 0, 2, 5,
	// 6.
	for (unsigned int c = 0; c < n; ++c)
		m_colStart[c+1] += m_colStart[c];
	m_colRows.resize(m_colStart[n]);
	m_colPositions.resize(m_colStart[n]);
	std::vector<unsigned int> fill(m_colStart.begin(), m_colStart.end() - 1);
	for (unsigned int i = 0; i < n; ++i)
		for (unsigned int p = rowStart[i]; p < rowStart[i+1]; ++p) {
			const unsigned int c = columns[p];
			m_colRows[fill[c]] = i;
			// Looking up the storage place once here lets generate() write straight into the
			// matrix values.
			m_colPositions[fill[c]] = matrix.storageIndex(i, c);
			++fill[c];
		}
}


// Greedy colouring in column order: a column takes the smallest colour, counted from 1, that no
// earlier column sharing a row with it has. In a tridiagonal pattern columns 0, 1, 2 get colours
// 1, 2, 3, and column 3 gets 1 again.
void ColumnGroups::colorColumns() {
	m_groups.clear();
	const unsigned int n = static_cast<unsigned int>(m_colStart.size()) - 1;
	std::vector<unsigned int> color(n, 0);
	std::vector<char> mark(n + 1, 0);
	for (unsigned int c = 0; c < n; ++c) {
		std::fill(mark.begin(), mark.end(), 0);
		for (unsigned int p = m_colStart[c]; p < m_colStart[c+1]; ++p) {
			const unsigned int r = m_colRows[p];
			// columns of row r are ascending: the scan ends at the first index >= c
			for (unsigned int q = m_rowStart[r]; q < m_rowStart[r+1]; ++q) {
				const unsigned int j = m_rowColumns[q];
				if (j >= c)
					break;
				mark[color[j]] = 1;
			}
		}
		unsigned int k = 1;
		// At most c earlier colours can be marked, so a free one is found at k = n at the latest.
		while (k < n && mark[k])
			++k;
		color[c] = k;
		if (m_groups.size() < k)
			m_groups.resize(k);
		m_groups[k-1].push_back(c);
	}
}


// The conflict check is finished before m_groups is touched, so a false return leaves the previous
// grouping in place.
bool ColumnGroups::adoptColors(const std::vector<unsigned int> & colors) {
	const unsigned int n = static_cast<unsigned int>(m_colStart.size()) - 1;
	if (colors.size() != n || n == 0)
		return false;
	const unsigned int nColors = *std::max_element(colors.begin(), colors.end()) + 1;
	// the row in which each colour was seen last: a second column of that colour in the same row
	// would make the difference quotients of the two columns interfere
	std::vector<unsigned int> lastRow(nColors, n);
	for (unsigned int r = 0; r < n; ++r) {
		for (unsigned int q = m_rowStart[r]; q < m_rowStart[r+1]; ++q) {
			const unsigned int color = colors[m_rowColumns[q]];
			if (lastRow[color] == r)
				return false;
			lastRow[color] = r;
		}
	}
	std::vector<unsigned int> groupOfColor(nColors, 0);
	unsigned int nGroups = 0;
	std::vector<unsigned int> used(nColors, 0);
	for (unsigned int c = 0; c < n; ++c)
		used[colors[c]] = 1;
	// Unused colour numbers are skipped, as an empty group would cost an evaluation for nothing:
	// colours 0, 2, 2 become groups 0 and 1.
	for (unsigned int k = 0; k < nColors; ++k)
		if (used[k])
			groupOfColor[k] = nGroups++;
	m_groups.assign(nGroups, std::vector<unsigned int>());
	for (unsigned int c = 0; c < n; ++c)
		m_groups[groupOfColor[colors[c]]].push_back(c);
	return true;
}


std::vector<unsigned int> ColumnGroups::stencilColors(const std::vector<unsigned int> & cellPositions, unsigned int m) {
	const std::size_t nCells = cellPositions.size() / 3;
	// weights 1, 2, 3 for the directions in which the grid extends
	unsigned int weights[3] = { 0, 0, 0 };
	unsigned int nDirections = 0;
	for (unsigned int d = 0; d < 3; ++d) {
		for (std::size_t c = 1; c < nCells; ++c) {
			if (cellPositions[3*c + d] != cellPositions[d]) {
				weights[d] = ++nDirections;
				break;
			}
		}
	}
	// This modulus separates a cell from its direct neighbours. In 2D the weights are 1 and 2 and
	// q is 5: cell (1,1) has key 3, its neighbours have 2, 4, 1 and 5, which leave 2, 4, 1 and 0.
	const unsigned int q = 2*std::max(nDirections, 1u) + 1;
	std::vector<unsigned int> colors(nCells*m);
	for (std::size_t c = 0; c < nCells; ++c) {
		const unsigned long long key = static_cast<unsigned long long>(weights[0])*cellPositions[3*c] +
				static_cast<unsigned long long>(weights[1])*cellPositions[3*c + 1] +
				static_cast<unsigned long long>(weights[2])*cellPositions[3*c + 2];
		// Each cell colour spans m column colours, so unknowns of one cell are not perturbed
		// together: with m = 2, cell colour 3 yields 6 and 7.
		const unsigned int base = static_cast<unsigned int>(key % q)*m;
		for (unsigned int b = 0; b < m; ++b)
			colors[c*m + b] = base + b;
	}
	return colors;
}


// Puts every b-th column into the same group: n = 7 and b = 3 give {0,3,6}, {1,4}, {2,5}. The
// caller must choose b at least as large as the full bandwidth, since no row conflicts are checked
// here.
void ColumnGroups::bandGroups(unsigned int b) {
	m_groups.clear();
	const unsigned int n = static_cast<unsigned int>(m_colStart.size()) - 1;
	m_groups.resize(b);
	for (unsigned int g = 0; g < b; ++g)
		for (unsigned int c = g; c < n; c += b)
			m_groups[g].push_back(c);
}


void ColumnGroups::singleColumns() {
	m_groups.clear();
	const unsigned int n = static_cast<unsigned int>(m_colStart.size()) - 1;
	m_groups.resize(n);
	for (unsigned int c = 0; c < n; ++c)
		m_groups[c].push_back(c);
}


// ydot must be the right-hand side at y. On return yMod equals y again, but the model still holds
// the last perturbed state.
unsigned int ColumnGroups::generate(ModelInterface & model, const double * y, const double * ydot,
									double relTol, double absTol, double * yMod, double * ydotMod, double * dy,
									double * values, bool zeroIncrements) const
{
	const unsigned int n = static_cast<unsigned int>(m_colStart.size()) - 1;
	std::copy(y, y + n, yMod);
	unsigned int evals = 0;
	for (const std::vector<unsigned int> & group : m_groups) {
		for (unsigned int c : group) {
			// absTol keeps the divisor above zero where y[c] is 0; y = 2 with tolerances 1e-3 and
			// 1e-6 gives 0.002001.
			const double delta = std::fabs(y[c])*relTol + absTol;
			dy[c] = delta;
			yMod[c] += delta;
		}
		timingStart(TS_JacobianRHSEvals);
		model.setY(yMod);
		model.ydot(ydotMod);
		timingStop(TS_JacobianRHSEvals);
		++evals;
		for (unsigned int c : group) {
			for (unsigned int p = m_colStart[c]; p < m_colStart[c+1]; ++p) {
				const unsigned int r = m_colRows[p];
				// No other column of the group has an entry in row r, so the whole change there is
				// due to column c.
				values[m_colPositions[p]] = (ydotMod[r] - ydot[r])/dy[c];
			}
			yMod[c] = y[c];
			if (zeroIncrements)
				dy[c] = 0;
		}
	}
	return evals;
}

} // namespace ODEKIT
