/*
 * Tests the numbering that ModelImpl::gridNumberingCuthillMcKee gives the material cells of a
 * calculation grid. matrixOf turns a picture of characters into an element matrix, the numbering
 * writes m_number into its elements and returns the half bandwidth, and halfBandwidth measures the
 * same value independently from the finished numbers. The grids are a full rectangle, a grid split
 * by void cells, and grids with too few elements.
 */
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <PORA/Material.h>

#include <KORVINA_MODEL/ModelImpl.h>

#include <KorvinaTest/MessageRecorder.h>

#include "FakeModules.h"

using namespace KORVINA_MODEL;

namespace {

/*! An element matrix from a picture of rows (top row last): '#' material, '.' void. */
ZEK::matrix_3d<Element> matrixOf(const std::vector<std::string> & rows, const PORA::Material * material) {
	// The first string sets nx for the whole matrix, so rows must not be empty and no string may
	// be shorter than the first.
	const unsigned int ny = static_cast<unsigned int>(rows.size());
	const unsigned int nx = static_cast<unsigned int>(rows[0].size());
	ZEK::matrix_3d<Element> m(nx, ny, 1);
	for (unsigned int j = 0; j < ny; ++j)
		for (unsigned int i = 0; i < nx; ++i) {
			Element & e = m[0][j][i];
			e.m_i = i;
			e.m_j = j;
			e.m_material = rows[j][i] == '#' ? material : nullptr;
		}
	return m;
}

/*! The largest difference of the numbers of two face neighbours. */
unsigned int halfBandwidth(const ZEK::matrix_3d<Element> & m) {
	unsigned int hbw = 0;
	// Looking from a cell towards i + 1 and j + 1 meets a pair of neighbours once. The numbers
	// become int before the subtraction because unsigned values would wrap: 2 - 5 has to end as 3,
	// not as a huge number.
	for (unsigned int j = 0; j < m.ySize(); ++j)
		for (unsigned int i = 0; i < m.xSize(); ++i) {
			const Element & e = m[0][j][i];
			if (e.m_material == nullptr)
				continue;
			if (i + 1 < m.xSize() && m[0][j][i + 1].m_material != nullptr)
				hbw = std::max(hbw, static_cast<unsigned int>(std::abs(static_cast<int>(e.m_number) -
																	   static_cast<int>(m[0][j][i + 1].m_number))));
			if (j + 1 < m.ySize() && m[0][j + 1][i].m_material != nullptr)
				hbw = std::max(hbw, static_cast<unsigned int>(std::abs(static_cast<int>(e.m_number) -
																	   static_cast<int>(m[0][j + 1][i].m_number))));
		}
	return hbw;
}

} // namespace


TEST(GridNumbering, PermutationAndHalfBandwidth) {
	KorvinaTest::MessageRecorder rec;
	PORA::Material material;
	// a 10 x 3 grid: numbering across the short direction keeps the half bandwidth at 3
	ZEK::matrix_3d<Element> m = matrixOf({ "##########", "##########", "##########" }, &material);
	unsigned int used = 0;
	const int hbw = ModelImpl::gridNumberingCuthillMcKee(m, used);
	EXPECT_EQ(used, 30u);
	EXPECT_EQ(hbw, static_cast<int>(halfBandwidth(m)));
	EXPECT_LE(hbw, 3);
	std::vector<unsigned int> numbers;
	for (unsigned int j = 0; j < 3; ++j)
		for (unsigned int i = 0; i < 10; ++i)
			numbers.push_back(m[0][j][i].m_number);
	// After sorting, position n must hold n, so a duplicate or a gap among 0 to 29 fails the test.
	std::sort(numbers.begin(), numbers.end());
	for (unsigned int n = 0; n < numbers.size(); ++n)
		EXPECT_EQ(numbers[n], n);
}


TEST(GridNumbering, VoidCellsAndSeparateDomains) {
	KorvinaTest::MessageRecorder rec;
	PORA::Material material;
	ZEK::matrix_3d<Element> m = matrixOf({ "##.###", "##.###" }, &material);
	unsigned int used = 0;
	ModelImpl::gridNumberingCuthillMcKee(m, used);
	EXPECT_EQ(used, 10u);
	EXPECT_EQ(m[0][0][2].m_number, Element::NO_NUMBER);
	EXPECT_EQ(m[0][1][2].m_number, Element::NO_NUMBER);
	// each domain is numbered consecutively
	std::vector<unsigned int> left = { m[0][0][0].m_number, m[0][0][1].m_number, m[0][1][0].m_number, m[0][1][1].m_number };
	// Four distinct numbers with a span of 3 leave no gap. Which domain comes first stays open: 0
	// to 3 and 6 to 9 both pass.
	std::sort(left.begin(), left.end());
	EXPECT_EQ(left.back() - left.front(), 3u);
}


TEST(GridNumbering, TooFewElements) {
	KorvinaTest::MessageRecorder rec;
	PORA::Material material;
	unsigned int used = 0;
	ZEK::matrix_3d<Element> none = matrixOf({ "...", "..." }, &material);
	EXPECT_EQ(KorvinaModelTest::thrownText([&] { ModelImpl::gridNumberingCuthillMcKee(none, used); }),
			  "Calculation grid doesn't contain any elements.");
	ZEK::matrix_3d<Element> one = matrixOf({ "..#", "..." }, &material);
	EXPECT_EQ(KorvinaModelTest::thrownText([&] { ModelImpl::gridNumberingCuthillMcKee(one, used); }),
			  "Just one element specified. Discretization missing?");
	// The two cells share no face, so two domains of one cell are accepted: the limit counts
	// elements, not neighbours.
	ZEK::matrix_3d<Element> two = matrixOf({ "#.#", "..." }, &material);
	EXPECT_NO_THROW(ModelImpl::gridNumberingCuthillMcKee(two, used));
	EXPECT_EQ(used, 2u);
}
