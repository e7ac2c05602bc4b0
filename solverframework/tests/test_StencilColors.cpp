// Colour groups of the difference-quotient Jacobians by grid position: the fewest groups for the
// regular stencils, the same matrix as the greedy colouring, and the greedy colouring wherever the
// pattern is not the regular stencil.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <ZEKMK/SparseMatrixCSR.h>

#include <ODEKIT/ColumnGroups.h>
#include <ODEKIT/JacobianSparseCSR.h>
#include <ODEKIT/JacobianSparseEID.h>

#include <KorvinaTest/MessageRecorder.h>

#include "GridTestModel.h"

namespace {

/*! A regular nx x ny x nz grid with m unknowns per cell, cells numbered x fastest: the cell
	positions and the EID pattern of the stencil (every unknown of a cell is coupled with all
	unknowns of the cell and of its face neighbours). */
struct StencilGrid {
	StencilGrid(unsigned int nx, unsigned int ny, unsigned int nz, unsigned int m) : m_m(m) {
		const unsigned int nCells = nx*ny*nz;
		m_perRow = 7*m;
		for (unsigned int k = 0; k < nz; ++k)
			for (unsigned int j = 0; j < ny; ++j)
				for (unsigned int i = 0; i < nx; ++i)
					m_positions.insert(m_positions.end(), { i, j, k });
		for (unsigned int c = 0; c < nCells; ++c) {
			const unsigned int i = c % nx, j = (c / nx) % ny, k = c / (nx*ny);
			std::vector<unsigned int> cells;
			if (k > 0) cells.push_back(c - nx*ny);
			if (j > 0) cells.push_back(c - nx);
			if (i > 0) cells.push_back(c - 1);
			cells.push_back(c);
			if (i + 1 < nx) cells.push_back(c + 1);
			if (j + 1 < ny) cells.push_back(c + nx);
			if (k + 1 < nz) cells.push_back(c + nx*ny);
			for (unsigned int b = 0; b < m; ++b) {
				std::vector<unsigned int> row;
				for (unsigned int cell : cells)
					for (unsigned int u = 0; u < m; ++u)
						row.push_back(cell*m + u);
				while (row.size() < m_perRow)
					row.push_back(row.back());
				m_index.insert(m_index.end(), row.begin(), row.end());
			}
		}
	}

	unsigned int n() const { return static_cast<unsigned int>(m_positions.size() / 3)*m_m; }

	unsigned int				m_m;
	unsigned int				m_perRow = 0;
	std::vector<unsigned int>	m_positions;
	std::vector<unsigned int>	m_index;
};

} // namespace


TEST(StencilColors, RegularStencilsGetTheFewestGroups) {
	KorvinaTest::MessageRecorder recorder;
	const struct {
		unsigned int nx, ny, nz, m, groups;
	} cases[] = {
		{ 12, 1, 1, 1, 3 },		// three-point line
		{ 1, 9, 1, 2, 6 },		// a line along y, two unknowns per cell
		{ 9, 8, 1, 1, 5 },		// five-point stencil
		{ 6, 1, 7, 2, 10 },		// five-point stencil in x-z, two unknowns per cell
		{ 5, 6, 7, 1, 7 },		// seven-point stencil
		{ 4, 5, 3, 2, 14 }		// seven-point stencil, two unknowns per cell
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(testing::Message() << c.nx << "x" << c.ny << "x" << c.nz << " m=" << c.m);
		const StencilGrid grid(c.nx, c.ny, c.nz, c.m);
		ODEKIT::JacobianSparseEID jac(grid.n(), grid.m_perRow, grid.m_index.data(), true);
		jac.m_stencilColors = ODEKIT::ColumnGroups::stencilColors(grid.m_positions, c.m);
		jac.setColoringType(2);
		EXPECT_EQ(jac.m_columns.m_groups.size(), c.groups);
		unsigned int columns = 0;
		for (const std::vector<unsigned int> & group : jac.m_columns.m_groups)
			columns += static_cast<unsigned int>(group.size());
		EXPECT_EQ(columns, grid.n());
		// the greedy colouring needs more groups on the two- and three-dimensional stencils
		ODEKIT::JacobianSparseEID greedy(grid.n(), grid.m_perRow, grid.m_index.data(), true);
		greedy.setColoringType(2);
		EXPECT_GE(greedy.m_columns.m_groups.size(), jac.m_columns.m_groups.size());
	}
}


TEST(StencilColors, OtherPatternsKeepTheGreedyColouring) {
	KorvinaTest::MessageRecorder recorder;
	StencilGrid grid(6, 5, 1, 1);
	// an extra coupling between two cells that share a colour by position
	const std::vector<unsigned int> colors = ODEKIT::ColumnGroups::stencilColors(grid.m_positions, 1);
	unsigned int partner = 1;
	while (colors[partner] != colors[0])
		++partner;
	ASSERT_GT(partner, 2u);
	// rows 0 and partner get each other as additional column (replacing their padding)
	grid.m_perRow += 1;
	std::vector<unsigned int> index;
	for (unsigned int r = 0; r < grid.n(); ++r) {
		std::vector<unsigned int> row(grid.m_index.begin() + r*(grid.m_perRow - 1),
									  grid.m_index.begin() + (r + 1)*(grid.m_perRow - 1));
		std::vector<unsigned int> unique;
		for (unsigned int c : row)
			if (unique.empty() || unique.back() != c)
				unique.push_back(c);
		if (r == 0) {
			unique.push_back(partner);
			std::sort(unique.begin(), unique.end());
		}
		while (unique.size() < grid.m_perRow)
			unique.push_back(unique.back());
		index.insert(index.end(), unique.begin(), unique.end());
	}
	ODEKIT::JacobianSparseEID jac(grid.n(), grid.m_perRow, index.data(), true);
	jac.m_stencilColors = colors;
	jac.setColoringType(2);
	ODEKIT::JacobianSparseEID greedy(grid.n(), grid.m_perRow, index.data(), true);
	greedy.setColoringType(2);
	EXPECT_EQ(jac.m_columns.m_groups, greedy.m_columns.m_groups);

	// colours of the wrong count are not taken either
	ODEKIT::ColumnGroups groups = greedy.m_columns;
	EXPECT_FALSE(groups.adoptColors(std::vector<unsigned int>(grid.n() - 1, 0)));
	EXPECT_EQ(groups.m_groups, greedy.m_columns.m_groups);
}


TEST(StencilColors, JacobianEqualsTheGreedyOne) {
	KorvinaTest::MessageRecorder recorder;
	ODEKIT_Test::GridTestModel model(9, 7, 1);
	std::vector<unsigned int> index;
	unsigned int perRow = 0;
	model.sparsityPattern(index, perRow);
	const unsigned int n = model.n();
	std::vector<unsigned int> positions;
	for (unsigned int e = 0; e < n; ++e)	// GridTestModel numbers its elements row by row
		positions.insert(positions.end(), { e % 9, e / 9, 0u });
	std::vector<double> y(model.m_y0), f(n);
	for (unsigned int i = 0; i < n; ++i)
		y[i] += 0.3*std::cos(1.0 + 0.37*i);
	model.setY(y.data());
	model.ydot(f.data());

	ZEKMK::SparseMatrixCSR pattern;
	pattern.resizeFromEID(n, perRow, index.data());
	ODEKIT::JacobianSparseCSR greedy(n, pattern.m_nnz, pattern.m_ia.data(), pattern.m_ja.data(), nullptr, nullptr);
	ODEKIT::JacobianSparseCSR byPosition(n, pattern.m_nnz, pattern.m_ia.data(), pattern.m_ja.data(), nullptr, nullptr);
	byPosition.m_stencilColors = ODEKIT::ColumnGroups::stencilColors(positions, 1);
	greedy.init(&model);
	byPosition.init(&model);
	EXPECT_EQ(byPosition.m_columns.m_groups.size(), 5u);
	EXPECT_GT(greedy.m_columns.m_groups.size(), 5u);
	ASSERT_EQ(greedy.setup(0, y.data(), f.data(), 0), 0);
	ASSERT_EQ(byPosition.setup(0, y.data(), f.data(), 0), 0);
	EXPECT_EQ(byPosition.nRHSEvals(), 5u);
	// every entry comes from the same single perturbed column: bit for bit the same matrix
	EXPECT_EQ(byPosition.m_data, greedy.m_data);
}
