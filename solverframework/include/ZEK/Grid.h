#ifndef ZEK_GridH
#define ZEK_GridH

#include <vector>

namespace ZEK {

/*! Renumbers the elements (nodes) of a calculation grid so that neighbouring elements get
	close numbers, which keeps the half bandwidth of the Jacobian small.

	The grid is split into domains (connected groups of nodes). For each domain the order of a
	first Cuthill-McKee pass is compared with a rectilinear loop order and with Cuthill-McKee
	orders started from every node with the fewest neighbours; the order with the strictly
	smallest half bandwidth wins, so on equal values the earlier candidate stays.

	The caller fills m_neighbours and m_coordinates (same length N; every neighbour relation
	listed on both sides, every index below N) and calls generate(). Afterwards both lists are
	in the final numbering, m_numbering maps every node, in the caller's order, to its final
	number, and m_domains holds the domains with their half bandwidths.
*/
class Grid {
public:
	/*! Grid position of a node. */
	struct CellIndex {
		CellIndex() = default;
		CellIndex(unsigned int ci, unsigned int cj, unsigned int ck) : i(ci), j(cj), k(ck) {}
		unsigned int	i = 0;	///< column
		unsigned int	j = 0;	///< row
		unsigned int	k = 0;	///< stack
	};

	/*! A connected group of nodes, numbered first ... last (inclusive). */
	struct Domain {
		Domain() = default;
		Domain(unsigned int hbw, unsigned int minNb, unsigned int f, unsigned int l = 0) :
			halfBandwidth(hbw), minNeighbours(minNb), first(f), last(l) {}
		/*! Largest difference of the numbers of two neighbouring nodes (at least 1). */
		unsigned int	halfBandwidth = 1;
		/*! Smallest neighbour count of a node of the domain. */
		unsigned int	minNeighbours = 6;
		unsigned int	first = 0;
		unsigned int	last = 0;
	};

	/*! Renumbers the grid (see class description). */
	void generate();

	/*! One Cuthill-McKee pass over the nodes offset ... offset+count-1, starting at node start.
		Writes their numbers into numbering and the domains found into domains (emptied first). */
	void CMK(unsigned int count, unsigned int start, unsigned int offset,
			 std::vector<Domain> & domains, std::vector<unsigned int> & numbering) const;

	/*! Numbers the nodes offset ... offset+count-1 in a loop order over their grid positions
		(largest extent outermost, smallest innermost) and returns the half bandwidth of that
		order on a full box (the product of the two smaller extents). */
	unsigned int rectilinearNumbering(unsigned int count, unsigned int offset, std::vector<unsigned int> & numbering) const;

	/*! The largest half bandwidth over all domains (0 without domains). */
	unsigned int maxHalfBandwidth() const;

	/*! Face neighbours of every node. */
	std::vector<std::vector<unsigned int> >	m_neighbours;
	/*! Grid position of every node. */
	std::vector<CellIndex>					m_coordinates;
	/*! After generate(): the final number of every node in the order the caller filled them. */
	std::vector<unsigned int>				m_numbering;
	/*! The domains in numbering order. */
	std::vector<Domain>						m_domains;

private:
	/*! Rebuilds coordinates and neighbour lists in the numbering newNumber (node v becomes
		node newNumber[v]). */
	void renumber(const std::vector<unsigned int> & newNumber);
};

} // namespace ZEK

#endif // ZEK_GridH
