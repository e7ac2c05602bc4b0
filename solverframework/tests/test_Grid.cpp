#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <ZEK/Grid.h>
#include <ZEK/MessageHandler.h>

namespace {

/*! Collects the messages instead of writing them. */
class RecordingHandler : public ZEK::MessageHandler {
public:
	void writeMessage(const std::string & msg, ZEK::MessageType type, const std::string & functionID, int verbose) override {
		m_lines.push_back(std::string(2*std::max(0, m_indentation), ' ') + msg);
		m_types.push_back(type);
		m_ids.push_back(functionID);
		m_levels.push_back(verbose);
	}
	std::vector<std::string>		m_lines;
	std::vector<ZEK::MessageType>	m_types;
	std::vector<std::string>		m_ids;
	std::vector<int>				m_levels;
};

/*! Installs a recording handler for the duration of a test. */
class GridTest : public ::testing::Test {
protected:
	void SetUp() override {
		m_previous = ZEK::MessageRouter::instance().active();
		ZEK::MessageRouter::instance().setActive(&m_handler);
	}
	void TearDown() override {
		ZEK::MessageRouter::instance().setActive(m_previous);
	}

	/*! Fills the grid as the model does: active cells (i, j, k) visited column outermost,
		row next, stack innermost; neighbours in the order col-1, col+1, row-1, row+1,
		stack-1, stack+1. */
	static ZEK::Grid makeGrid(const std::set<std::tuple<unsigned, unsigned, unsigned> > & cells) {
		ZEK::Grid g;
		std::vector<std::tuple<unsigned, unsigned, unsigned> > ordered(cells.begin(), cells.end()); // set order: i, j, k
		auto number = [&](long long i, long long j, long long k) -> long long {
			if (i < 0 || j < 0 || k < 0)
				return -1;
			auto it = std::lower_bound(ordered.begin(), ordered.end(),
									   std::make_tuple(unsigned(i), unsigned(j), unsigned(k)));
			if (it == ordered.end() || *it != std::make_tuple(unsigned(i), unsigned(j), unsigned(k)))
				return -1;
			return it - ordered.begin();
		};
		for (const auto & c : ordered) {
			const long long i = std::get<0>(c), j = std::get<1>(c), k = std::get<2>(c);
			g.m_coordinates.emplace_back(std::get<0>(c), std::get<1>(c), std::get<2>(c));
			std::vector<unsigned int> nb;
			for (long long n : {number(i-1, j, k), number(i+1, j, k), number(i, j-1, k), number(i, j+1, k),
								number(i, j, k-1), number(i, j, k+1)})
				if (n >= 0)
					nb.push_back(static_cast<unsigned int>(n));
			g.m_neighbours.push_back(nb);
		}
		return g;
	}

	static std::set<std::tuple<unsigned, unsigned, unsigned> > box(unsigned nI, unsigned nJ, unsigned nK,
																	unsigned i0 = 0, unsigned j0 = 0, unsigned k0 = 0)
	{
		std::set<std::tuple<unsigned, unsigned, unsigned> > cells;
		for (unsigned i = 0; i < nI; ++i)
			for (unsigned j = 0; j < nJ; ++j)
				for (unsigned k = 0; k < nK; ++k)
					cells.insert(std::make_tuple(i0 + i, j0 + j, k0 + k));
		return cells;
	}

	/*! The grid after generate() is consistent with the one before: a permutation, coordinates
		and neighbours carried along, and no neighbour pair further apart than the domain's
		half bandwidth. */
	static void checkConsistent(const ZEK::Grid & before, const ZEK::Grid & after) {
		const std::size_t N = before.m_coordinates.size();
		ASSERT_EQ(after.m_numbering.size(), N);
		std::vector<unsigned int> sorted = after.m_numbering;
		std::sort(sorted.begin(), sorted.end());
		for (std::size_t n = 0; n < N; ++n)
			ASSERT_EQ(sorted[n], n);
		for (std::size_t v = 0; v < N; ++v) {
			const unsigned int f = after.m_numbering[v];
			EXPECT_EQ(after.m_coordinates[f].i, before.m_coordinates[v].i);
			EXPECT_EQ(after.m_coordinates[f].j, before.m_coordinates[v].j);
			EXPECT_EQ(after.m_coordinates[f].k, before.m_coordinates[v].k);
			std::vector<unsigned int> expected;
			for (unsigned int w : before.m_neighbours[v])
				expected.push_back(after.m_numbering[w]);
			std::vector<unsigned int> actual = after.m_neighbours[f];
			std::sort(expected.begin(), expected.end());
			std::sort(actual.begin(), actual.end());
			EXPECT_EQ(actual, expected);
		}
		for (const ZEK::Grid::Domain & d : after.m_domains)
			for (unsigned int n = d.first; n <= d.last; ++n)
				for (unsigned int w : after.m_neighbours[n]) {
					EXPECT_GE(w, d.first);
					EXPECT_LE(w, d.last);
					EXPECT_LE(std::max(n, w) - std::min(n, w), d.halfBandwidth);
				}
	}

	std::size_t count(const std::string & line) const {
		return static_cast<std::size_t>(std::count(m_handler.m_lines.begin(), m_handler.m_lines.end(), line));
	}

	RecordingHandler		m_handler;
	ZEK::MessageHandler *	m_previous = nullptr;
};

} // namespace


TEST_F(GridTest, straightRowKeepsFirstPassOrder) {
	ZEK::Grid g = makeGrid(box(12, 1, 1));
	const ZEK::Grid before = g;
	g.generate();
	EXPECT_EQ(g.maxHalfBandwidth(), 1u);
	ASSERT_EQ(g.m_domains.size(), 1u);
	for (unsigned int n = 0; n < 12; ++n)
		EXPECT_EQ(g.m_numbering[n], n);
	checkConsistent(before, g);
	// the rectilinear order gives 1 as well, not smaller; the two ends are the start nodes
	EXPECT_EQ(count("  Numbering Order: col, stack, row [IKJ] (loop order)\n"), 1u);
	EXPECT_EQ(count("    0 -> hbw = 1\n"), 1u);
	EXPECT_EQ(count("    11 -> hbw = 1\n"), 1u);
}


TEST_F(GridTest, blockOfFourColumnsAndFiftyRows) {
	ZEK::Grid g = makeGrid(box(4, 50, 1));
	const ZEK::Grid before = g;
	g.generate();
	checkConsistent(before, g);

	const std::vector<std::string> & lines = m_handler.m_lines;
	ASSERT_GE(lines.size(), 3u);
	EXPECT_EQ(lines[0], "Optimizing numbering in domain #1.\n");
	EXPECT_EQ(lines[1], "  Domain element range: 0..199, size = 200\n");
	EXPECT_EQ(lines[2], "  Numbering Order: row, col, stack [JIK] (loop order)\n");
	EXPECT_EQ(lines[3], "  Optimizing CMK numbering starting from node:\n");
	// the four corners are the start nodes
	std::size_t startLines = 0;
	for (std::size_t k = 4; k < lines.size(); ++k)
		if (lines[k].find(" -> hbw = ") != std::string::npos)
			++startLines;
	EXPECT_EQ(startLines, 4u);
	EXPECT_LE(g.maxHalfBandwidth(), 4u);
	for (std::size_t k = 0; k < m_handler.m_ids.size(); ++k) {
		EXPECT_EQ(m_handler.m_types[k], ZEK::MessageType::Progress);
		EXPECT_EQ(m_handler.m_levels[k], 1);
		EXPECT_TRUE(m_handler.m_ids[k] == "[Grid::generate]" || m_handler.m_ids[k] == "[Grid::rectilinearNumbering]");
	}
}


TEST_F(GridTest, rectilinearNumberingLoopOrders) {
	struct Case { unsigned nI, nJ, nK; const char * msg; unsigned R; };
	const Case cases[] = {
		{3, 5, 2, "Numbering Order: row, col, stack [JIK] (loop order)\n", 6},
		{2, 3, 4, "Numbering Order: stack, row, col [KJI] (loop order)\n", 6},
		{2, 4, 3, "Numbering Order: row, stack, col [JKI] (loop order)\n", 6},
		{5, 3, 2, "Numbering Order: col, row, stack [IJK] (loop order)\n", 6},
		{3, 2, 4, "Numbering Order: stack, col, row [KIJ] (loop order)\n", 6},
		{4, 2, 3, "Numbering Order: col, stack, row [IKJ] (loop order)\n", 6},
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.msg);
		m_handler.m_lines.clear();
		// a box away from the origin: positions count relative to the smallest coordinates
		ZEK::Grid g = makeGrid(box(c.nI, c.nJ, c.nK, 2, 3, 1));
		const unsigned int N = c.nI*c.nJ*c.nK;
		std::vector<unsigned int> num(N + 3, 777);
		EXPECT_EQ(g.rectilinearNumbering(N, 0, num), c.R);
		ASSERT_EQ(m_handler.m_lines.size(), 1u);
		EXPECT_EQ(m_handler.m_lines[0], c.msg);
		EXPECT_EQ(num[N], 777u);
		// on a full box the claimed half bandwidth is the true one
		unsigned int hbw = 0;
		for (unsigned int v = 0; v < N; ++v)
			for (unsigned int w : g.m_neighbours[v])
				hbw = std::max(hbw, std::max(num[v], num[w]) - std::min(num[v], num[w]));
		EXPECT_EQ(hbw, c.R);
	}
}


TEST_F(GridTest, separateGroupsAreOptimisedOnTheirOwn) {
	// a 1D row of 5 cells and, apart from it, a 3 x 6 block
	std::set<std::tuple<unsigned, unsigned, unsigned> > cells = box(1, 5, 1);
	for (const auto & c : box(3, 6, 1, 4, 0, 0))
		cells.insert(c);
	ZEK::Grid g = makeGrid(cells);
	const ZEK::Grid before = g;
	g.generate();
	checkConsistent(before, g);
	EXPECT_EQ(count("Starting new domain after 5 nodes.\n"), 1u);
	ASSERT_EQ(g.m_domains.size(), 2u);
	EXPECT_EQ(g.m_domains[0].first, 0u);
	EXPECT_EQ(g.m_domains[0].last, 4u);
	EXPECT_EQ(g.m_domains[1].first, 5u);
	EXPECT_EQ(g.m_domains[1].last, 22u);
	EXPECT_EQ(g.m_domains[0].halfBandwidth, 1u);
	EXPECT_EQ(g.m_domains[0].minNeighbours, 1u);
	EXPECT_EQ(g.m_domains[1].minNeighbours, 2u);
	EXPECT_EQ(g.maxHalfBandwidth(), g.m_domains[1].halfBandwidth);
	EXPECT_LE(g.m_domains[1].halfBandwidth, 3u);
	EXPECT_EQ(count("Optimizing numbering in domain #2.\n"), 1u);
	// the second domain improved on its first pass ...
	std::vector<ZEK::Grid::Domain> firstPass;
	std::vector<unsigned int> firstNumbers(23);
	before.CMK(23, 0, 0, firstPass, firstNumbers);
	ASSERT_EQ(firstPass.size(), 2u);
	EXPECT_LT(g.m_domains[1].halfBandwidth, firstPass[1].halfBandwidth);
	// ... while the first domain did not improve and keeps its first-pass order
	for (unsigned int n = 0; n < 5; ++n)
		EXPECT_EQ(g.m_numbering[n], firstNumbers[n]);
}


TEST_F(GridTest, CMKOrderAndDomains) {
	// a 3 x 3 block started in the centre
	ZEK::Grid g = makeGrid(box(3, 3, 1));
	std::vector<ZEK::Grid::Domain> domains;
	std::vector<unsigned int> num(9);
	g.CMK(9, 4, 0, domains, num);	// start in the centre (node 4 = (1,1))
	ASSERT_EQ(domains.size(), 1u);
	EXPECT_EQ(domains[0].minNeighbours, 2u);
	EXPECT_EQ(domains[0].first, 0u);
	EXPECT_EQ(domains[0].last, 8u);
	// centre first, then its four neighbours by ascending node index (all have 3 neighbours)
	EXPECT_EQ(num[4], 0u);
	EXPECT_EQ(num[1], 1u);
	EXPECT_EQ(num[3], 2u);
	EXPECT_EQ(num[5], 3u);
	EXPECT_EQ(num[7], 4u);
	// corner node 2 (number 6) touches node 1 (number 1)
	EXPECT_EQ(domains[0].halfBandwidth, 5u);
}


TEST_F(GridTest, boxWithHolesIn3D) {
	std::set<std::tuple<unsigned, unsigned, unsigned> > cells = box(4, 3, 5);
	cells.erase(std::make_tuple(1u, 1u, 2u));
	cells.erase(std::make_tuple(2u, 1u, 2u));
	cells.erase(std::make_tuple(0u, 0u, 0u));
	ZEK::Grid g = makeGrid(cells);
	const ZEK::Grid before = g;
	g.generate();
	checkConsistent(before, g);
	EXPECT_EQ(g.m_domains.size(), 1u);
	EXPECT_EQ(ZEK::MessageRouter::instance().active()->m_indentation, 0);
}
