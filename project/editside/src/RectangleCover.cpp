/*
 * Shrinks the key table to one cell per block of equal columns and rows, covers those cells with
 * rectangles and translates the cell indices back to element indices. The two start lists serve
 * both the key lookup and this translation.
 */
#include "RectangleCover.h"

namespace KORVINA {

std::vector<RectangleCover::Rect> RectangleCover::cover(const std::vector<std::vector<std::string> > & keys) {
	std::vector<Rect> rects;
	if (keys.empty() || keys[0].empty())
		return rects;
	const std::size_t nx = keys.size();
	// The first column sets the row count for the whole table, so no other column may be shorter.
	const std::size_t ny = keys[0].size();

	// column groups: a column starts a group when its keys differ from the previous column's
	std::vector<unsigned int> colStart;
	for (std::size_t x = 0; x < nx; ++x)
		if (x == 0 || keys[x] != keys[x - 1])
			colStart.push_back(static_cast<unsigned int>(x));
	// The end entry lets the last group be closed like the others: starts 0 and 2 with nx = 5 give
	// 0, 2, 5, hence columns 0-1 and 2-4.
	colStart.push_back(static_cast<unsigned int>(nx));
	const std::size_t nc = colStart.size() - 1;

	// row groups over the compressed table (one cell per column group)
	auto rowDiffers = [&](std::size_t y) {
		for (std::size_t c = 0; c < nc; ++c)
			if (keys[colStart[c]][y] != keys[colStart[c]][y - 1])
				return true;
		return false;
	};
	std::vector<unsigned int> rowStart;
	for (std::size_t y = 0; y < ny; ++y)
		if (y == 0 || rowDiffers(y))
			rowStart.push_back(static_cast<unsigned int>(y));
	rowStart.push_back(static_cast<unsigned int>(ny));
	const std::size_t nr = rowStart.size() - 1;

	auto key = [&](std::size_t c, std::size_t r) -> const std::string & { return keys[colStart[c]][rowStart[r]]; };
	std::vector<std::vector<char> > covered(nr, std::vector<char>(nc, 0));
	for (std::size_t r = 0; r < nr; ++r) {
		for (std::size_t c = 0; c < nc; ++c) {
			if (covered[r][c])
				continue;
			const std::string & k = key(c, r);
			std::size_t c1 = c;
			while (c1 + 1 < nc && !covered[r][c1 + 1] && key(c1 + 1, r) == k)
				++c1;
			std::size_t r1 = r;
			// A row joins only if its cells from c to c1 are all uncovered and hold k; otherwise
			// rectangles would overlap or mix keys.
			while (r1 + 1 < nr) {
				bool same = true;
				for (std::size_t cc = c; cc <= c1 && same; ++cc)
					same = !covered[r1 + 1][cc] && key(cc, r1 + 1) == k;
				if (!same)
					break;
				++r1;
			}
			for (std::size_t rr = r; rr <= r1; ++rr)
				for (std::size_t cc = c; cc <= c1; ++cc)
					covered[rr][cc] = 1;
			rects.push_back(Rect{ colStart[c], rowStart[r], colStart[c1 + 1] - 1, rowStart[r1 + 1] - 1, k });
		}
	}
	return rects;
}

} // namespace KORVINA
