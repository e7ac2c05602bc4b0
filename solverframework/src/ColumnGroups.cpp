#include "ODEKIT/ColumnGroups.h"

#include <algorithm>
#include <cmath>

#include <ZEKMK/SparseMatrix.h>

#include "ODEKIT/ModelInterface.h"
#include "ODEKIT/TimingSlots.h"

namespace ODEKIT {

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
	for (unsigned int c = 0; c < n; ++c)
		m_colStart[c+1] += m_colStart[c];
	m_colRows.resize(m_colStart[n]);
	m_colPositions.resize(m_colStart[n]);
	std::vector<unsigned int> fill(m_colStart.begin(), m_colStart.end() - 1);
	for (unsigned int i = 0; i < n; ++i)
		for (unsigned int p = rowStart[i]; p < rowStart[i+1]; ++p) {
			const unsigned int c = columns[p];
			m_colRows[fill[c]] = i;
			m_colPositions[fill[c]] = matrix.storageIndex(i, c);
			++fill[c];
		}
}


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
		while (k < n && mark[k])
			++k;
		color[c] = k;
		if (m_groups.size() < k)
			m_groups.resize(k);
		m_groups[k-1].push_back(c);
	}
}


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


unsigned int ColumnGroups::generate(ModelInterface & model, const double * y, const double * ydot,
									double relTol, double absTol, double * yMod, double * ydotMod, double * dy,
									double * values, bool zeroIncrements) const
{
	const unsigned int n = static_cast<unsigned int>(m_colStart.size()) - 1;
	std::copy(y, y + n, yMod);
	unsigned int evals = 0;
	for (const std::vector<unsigned int> & group : m_groups) {
		for (unsigned int c : group) {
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
