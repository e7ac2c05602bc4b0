/*
 * Renumbers the used cells of the element matrix by Cuthill-McKee, so that neighbouring elements
 * get close numbers, and returns the resulting half-bandwidth. Used cells first get provisional
 * numbers, which index the neighbour lists handed to the grid; after its reordering the final
 * numbers are written back. Cells without a material keep their number untouched.
 */
#include <KORVINA_MODEL/ModelImpl.h>

#include <ZEK/Exception.h>
#include <ZEK/Grid.h>

namespace KORVINA_MODEL {

int ModelImpl::gridNumberingCuthillMcKee(ZEK::matrix_3d<Element> & elementMatrix, unsigned int & usedCount) {
	const char * const FUNC_ID = "[ModelImpl::gridNumberingCuthillMcKee]";
	const unsigned int nx = elementMatrix.xSize();
	const unsigned int ny = elementMatrix.ySize();
	const unsigned int nz = elementMatrix.zSize();
	const auto used = [&elementMatrix](unsigned int i, unsigned int j, unsigned int k) {
		return elementMatrix[k][j][i].m_material != nullptr;
	};

	// provisional numbers: column outermost, stack fastest
	ZEK::Grid grid;
	usedCount = 0;
	for (unsigned int i = 0; i < nx; ++i)
		for (unsigned int j = 0; j < ny; ++j)
			for (unsigned int k = 0; k < nz; ++k) {
				if (!used(i, j, k))
					continue;
				elementMatrix[k][j][i].m_number = usedCount++;
				// The place in this list equals the provisional number, which is how a cell is
				// found again after the reordering.
				grid.m_coordinates.emplace_back(i, j, k);
			}
	if (usedCount == 0)
		throw ZEK::Exception("Calculation grid doesn't contain any elements.", FUNC_ID);
	if (usedCount == 1)
		throw ZEK::Exception("Just one element specified. Discretization missing?", FUNC_ID);

	// neighbour lists in the order x-1, x+1, y-1, y+1, z-1, z+1
	grid.m_neighbours.assign(usedCount, std::vector<unsigned int>());
	for (unsigned int i = 0; i < nx; ++i)
		for (unsigned int j = 0; j < ny; ++j)
			for (unsigned int k = 0; k < nz; ++k) {
				if (!used(i, j, k))
					continue;
				// Provisional numbers must be complete before this pass, as a list also names
				// later cells: in a 3x2x1 grid cell 2 at (1,0,0) lists 0, 4, 3.
				std::vector<unsigned int> & list = grid.m_neighbours[elementMatrix[k][j][i].m_number];
				const auto add = [&](bool inside, unsigned int ni, unsigned int nj, unsigned int nk) {
					// At i = 0 the unsigned i - 1 wraps around; testing inside first keeps that
					// index from being used.
					if (inside && used(ni, nj, nk))
						list.push_back(elementMatrix[nk][nj][ni].m_number);
				};
				add(i > 0, i - 1, j, k);
				add(i + 1 < nx, i + 1, j, k);
				add(j > 0, i, j - 1, k);
				add(j + 1 < ny, i, j + 1, k);
				add(k > 0, i, j, k - 1);
				add(k + 1 < nz, i, j, k + 1);
			}

	grid.generate();

	// the coordinate list is now in the order of the final numbers
	for (unsigned int n = 0; n < usedCount; ++n) {
		const ZEK::Grid::CellIndex & c = grid.m_coordinates[n];
		elementMatrix[c.k][c.j][c.i].m_number = n;
	}
	return static_cast<int>(grid.maxHalfBandwidth());
}

} // namespace KORVINA_MODEL
