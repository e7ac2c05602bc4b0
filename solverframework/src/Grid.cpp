/*
 * Renumbers the nodes of a grid graph so that neighbours get close numbers, which keeps the half
 * bandwidth of a matrix on it small. generate() first runs CMK() over everything, which splits the
 * graph into connected domains with contiguous number ranges. It then tries a coordinate-based
 * numbering and further CMK() starts in each domain and keeps the best. renumber() applies a
 * result to coordinates and neighbour lists, while m_numbering maps the original node indices to
 * the final ones.
 */
#include <ZEK/Grid.h>

#include <algorithm>
#include <utility>

#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/matrix_3d.h>

namespace ZEK {

namespace {
const unsigned int NONE = 4294967295u;
}

// Cuthill-McKee numbering: a breadth-first walk that hands out numbers offset, offset + 1 and so
// on. The start node must lie in the range, and no node of the range may have a neighbour outside
// it, because numbering and queue are only prepared for these nodes.
void Grid::CMK(unsigned int count, unsigned int start, unsigned int offset,
			   std::vector<Domain> & domains, std::vector<unsigned int> & numbering) const
{
	const unsigned int N = static_cast<unsigned int>(m_neighbours.size());
	const unsigned int end = offset + count;
	std::vector<unsigned int> queue(N, NONE);
	// queued[v]: v has been put into the queue (then it is pending or already numbered)
	std::vector<char> queued(N, 0);
	for (unsigned int v = offset; v < end; ++v)
		numbering[v] = NONE;
	domains.clear();
	if (count == 0)
		return;

	queue[offset] = start;
	queued[start] = 1;
	Domain current(1, 6, offset);
	unsigned int c = offset;
	unsigned int p = offset;
	unsigned int pending = 1;
	std::vector<std::pair<unsigned int, unsigned int> > candidates; // (neighbour count, node)

	while (c < end) {
		// p and c advance together, so the new start node lands exactly at the next read position
		// of the queue. With nothing pending, an unnumbered node is also unqueued, and one must
		// exist while c < end.
		if (pending == 0) {
			// the queue ran dry: the rest of the range is not connected to what was numbered
			current.last = c - 1;
			domains.push_back(current);
			postFormattedMessage(MessageFormatter("Starting new domain after %1 nodes.\n").arg(c),
								 MessageType::Progress, "[ZEK::Grid::CMK]", 1);
			current = Domain(1, 6, c);
			unsigned int j = offset;
			while (numbering[j] != NONE)
				++j;
			queue[p] = j;
			queued[j] = 1;
			pending = 1;
		}

		const unsigned int v = queue[p];
		++p;
		--pending;
		numbering[v] = c;
		const std::vector<unsigned int> & nb = m_neighbours[v];
		current.minNeighbours = std::min(current.minNeighbours, static_cast<unsigned int>(nb.size()));

		candidates.clear();
		for (unsigned int w : nb) {
			if (numbering[w] == NONE) {
				// A neighbour may already be waiting in the queue without a number; queueing it
				// twice would number it twice.
				if (!queued[w]) {
					queued[w] = 1;
					candidates.emplace_back(static_cast<unsigned int>(m_neighbours[w].size()), w);
				}
			}
			else {
				// Each edge is measured when its second end gets a number: node 7 with a neighbour
				// numbered 4 needs a half bandwidth of at least 3.
				current.halfBandwidth = std::max(current.halfBandwidth, c - numbering[w]);
			}
		}
		// fewest neighbours first, ties by ascending node index
		std::sort(candidates.begin(), candidates.end());
		// The pending nodes occupy queue[p] to queue[p + pending - 1], so new ones are appended
		// behind them.
		for (const std::pair<unsigned int, unsigned int> & cand : candidates)
			queue[p + pending++] = cand.second;
		++c;
	}
	current.last = end - 1;
	domains.push_back(current);
}


// Numbers the nodes in nested loops over their bounding box, longest axis outermost and shortest
// innermost, and returns the product of the two shorter extents as a bound for the half bandwidth.
// For 10 x 4 x 3 the order is i, j, k: neighbours along k differ by at most 1, along j by 3 and
// along i by 12, which is the result. Holes in the box only reduce these distances.
unsigned int Grid::rectilinearNumbering(unsigned int count, unsigned int offset, std::vector<unsigned int> & numbering) const {
	if (count == 0)
		return 0;
	const unsigned int end = offset + count;
	CellIndex lo = m_coordinates[offset];
	CellIndex hi = lo;
	for (unsigned int v = offset; v < end; ++v) {
		const CellIndex & ci = m_coordinates[v];
		lo.i = std::min(lo.i, ci.i);  hi.i = std::max(hi.i, ci.i);
		lo.j = std::min(lo.j, ci.j);  hi.j = std::max(hi.j, ci.j);
		lo.k = std::min(lo.k, ci.k);  hi.k = std::max(hi.k, ci.k);
	}
	const unsigned int nI = hi.i - lo.i + 1;
	const unsigned int nJ = hi.j - lo.j + 1;
	const unsigned int nK = hi.k - lo.k + 1;

	matrix_3d<unsigned int> table(nI, nJ, nK);
	for (unsigned int k = 0; k < nK; ++k)
		for (unsigned int j = 0; j < nJ; ++j)
			std::fill(table[k][j].begin(), table[k][j].end(), NONE);
	for (unsigned int v = offset; v < end; ++v) {
		const CellIndex & ci = m_coordinates[v];
		// Coordinates must be unique within the range, since a node overwritten here would not be
		// numbered below.
		table.at(ci.i - lo.i, ci.j - lo.j, ci.k - lo.k) = v;
	}

	// loop order, outermost first, as axes 0 = i (col), 1 = j (row), 2 = k (stack)
	unsigned int order[3];
	unsigned int R;
	const char * msg;
	if (nI < nJ) {
		if (nK < nI) {
			order[0] = 1; order[1] = 0; order[2] = 2;
			msg = "Numbering Order: row, col, stack [JIK] (loop order)\n";
			R = nK*nI;
		}
		else if (nJ < nK) {
			order[0] = 2; order[1] = 1; order[2] = 0;
			msg = "Numbering Order: stack, row, col [KJI] (loop order)\n";
			R = nJ*nI;
		}
		else {
			order[0] = 1; order[1] = 2; order[2] = 0;
			msg = "Numbering Order: row, stack, col [JKI] (loop order)\n";
			R = nK*nI;
		}
	}
	else {
		if (nK < nJ) {
			order[0] = 0; order[1] = 1; order[2] = 2;
			msg = "Numbering Order: col, row, stack [IJK] (loop order)\n";
			R = nK*nJ;
		}
		else if (nI < nK) {
			order[0] = 2; order[1] = 0; order[2] = 1;
			msg = "Numbering Order: stack, col, row [KIJ] (loop order)\n";
			R = nJ*nI;
		}
		else {
			order[0] = 0; order[1] = 2; order[2] = 1;
			msg = "Numbering Order: col, stack, row [IKJ] (loop order)\n";
			R = nK*nJ;
		}
	}
	postMessage(msg, MessageType::Progress, "[Grid::rectilinearNumbering]", 1);

	const unsigned int extent[3] = { nI, nJ, nK };
	unsigned int idx[3];
	unsigned int next = offset;
	for (unsigned int a = 0; a < extent[order[0]]; ++a) {
		idx[order[0]] = a;
		for (unsigned int b = 0; b < extent[order[1]]; ++b) {
			idx[order[1]] = b;
			for (unsigned int c = 0; c < extent[order[2]]; ++c) {
				idx[order[2]] = c;
				const unsigned int node = table[idx[2]][idx[1]][idx[0]];
				if (node != NONE)
					numbering[node] = next++;
			}
		}
	}
	return R;
}


// newNumber must be a permutation of 0..N-1. Both the position of each list and the indices inside
// it are translated; building new arrays first avoids overwriting nodes that still have to be
// moved.
void Grid::renumber(const std::vector<unsigned int> & newNumber) {
	const std::size_t N = m_neighbours.size();
	std::vector<CellIndex> coords(N);
	std::vector<std::vector<unsigned int> > neighbours(N);
	for (std::size_t v = 0; v < N; ++v) {
		const unsigned int target = newNumber[v];
		coords[target] = m_coordinates[v];
		std::vector<unsigned int> & list = neighbours[target];
		list.reserve(m_neighbours[v].size());
		for (unsigned int w : m_neighbours[v])
			list.push_back(newNumber[w]);
	}
	m_coordinates.swap(coords);
	m_neighbours.swap(neighbours);
}


void Grid::generate() {
	const char * const FUNC_ID = "[Grid::generate]";
	const unsigned int N = static_cast<unsigned int>(m_neighbours.size());
	m_domains.clear();
	m_numbering.clear();
	if (N == 0)
		return;

	// first pass over the whole grid: finds the domains and their half bandwidths
	std::vector<unsigned int> B(N);
	CMK(N, 0, 0, m_domains, B);
	renumber(B);
	m_numbering = B;

	// From here on, node indices mean the numbers of the first pass. B receives the trial
	// numberings and S the best one so far; S starts as the identity, so a domain without
	// improvement keeps its numbers.
	for (unsigned int n = 0; n < N; ++n)
		B[n] = n;
	std::vector<unsigned int> S(B);
	std::vector<Domain> scratch;
	bool improved = false;

	for (std::size_t g = 0; g < m_domains.size(); ++g) {
		Domain & dom = m_domains[g];
		postFormattedMessage(MessageFormatter("Optimizing numbering in domain #%1.\n").arg(static_cast<unsigned int>(g + 1)),
							 MessageType::Progress, FUNC_ID, 1);
		MessageIndentor domainIndent;
		const unsigned int size = dom.last - dom.first + 1;
		unsigned int best = dom.halfBandwidth;
		postFormattedMessage(MessageFormatter("Domain element range: %1..%2, size = %3\n")
							 .arg(dom.first).arg(dom.last).arg(size),
							 MessageType::Progress, FUNC_ID, 1);

		const unsigned int R = rectilinearNumbering(size, dom.first, B);
		// The strict comparison keeps the earlier numbering on a tie, here and in the loop below.
		if (R < best) {
			best = R;
			std::copy(B.begin() + dom.first, B.begin() + dom.last + 1, S.begin() + dom.first);
		}

		postMessage("Optimizing CMK numbering starting from node:\n", MessageType::Progress, FUNC_ID, 1);
		MessageIndentor startNodeIndent;
		for (unsigned int s = dom.first; s <= dom.last; ++s) {
			// Only nodes with the fewest neighbours in the domain, typically corners or ends, are
			// tried as start nodes, which limits the number of passes.
			if (m_neighbours[s].size() != dom.minNeighbours)
				continue;
			CMK(size, s, dom.first, scratch, B);
			// The domain is connected, so the walk never restarts and scratch holds exactly one
			// entry.
			const unsigned int hbw = scratch.front().halfBandwidth;
			postFormattedMessage(MessageFormatter("%1 -> hbw = %2\n").arg(s).arg(hbw),
								 MessageType::Progress, FUNC_ID, 1);
			if (hbw < best) {
				best = hbw;
				std::copy(B.begin() + dom.first, B.begin() + dom.last + 1, S.begin() + dom.first);
			}
		}
		if (best < dom.halfBandwidth) {
			improved = true;
			dom.halfBandwidth = best;
		}
	}

	if (improved) {
		// The graph is renumbered only after all domains are done, so the trials work on an
		// unchanged graph. The two maps are then chained: an original node that became 2 in the
		// first pass and has S[2] = 4 ends up as 4.
		renumber(S);
		for (unsigned int & num : m_numbering)
			num = S[num];
	}
}


// Gives 0 when there are no domains, as for an empty grid.
unsigned int Grid::maxHalfBandwidth() const {
	unsigned int hbw = 0;
	for (const Domain & d : m_domains)
		hbw = std::max(hbw, d.halfBandwidth);
	return hbw;
}

} // namespace ZEK
