#ifndef ODEKIT_ColumnGroupsH
#define ODEKIT_ColumnGroupsH

#include <vector>

namespace ZEKMK {
	class SparseMatrix;
}

namespace ODEKIT {

class ModelInterface;

/*! The column structure of a square sparse pattern that the difference-quotient Jacobians
	need: for every column the rows with an entry and their storage positions in the matrix,
	and the groups of columns that share no row and are perturbed together.

	The column lists are built from the rows of the pattern (a true transpose), so they are
	right also for patterns that are not structurally symmetric.
*/
class ColumnGroups {
public:
	/*! Builds the column lists from a compressed row pattern (rowStart: n+1 entries). */
	void setPattern(unsigned int n, const unsigned int * rowStart, const unsigned int * columns,
					const ZEKMK::SparseMatrix & matrix);

	/*! First-fit grouping of the columns in natural order: a column gets the smallest colour
		k >= 1 (at most n) not used by a column j < c that shares a row with it. */
	void colorColumns();
	/*! Groups by the given colours, one per column (any values; a colour without columns makes
		no group; groups in ascending colour order). Adopted only when no two columns with an
		entry in the same row share a colour: then true; else the groups stay as they were and
		false. */
	bool adoptColors(const std::vector<unsigned int> & colors);
	/*! Colours of the unknowns of a regular grid (cell c has the unknowns c*m ... c*m+m-1,
		cells at the grid positions cellPositions[3*c ... 3*c+2]): unknown b of a cell gets
		m*((w.p) mod q) + b, with the weights w = 1, 2, 3 over the directions in which the
		positions vary and q = 3, 5, 7 for one, two, three such directions. For the three-,
		five- and seven-point stencil no two unknowns coupled through a common row share a
		colour, with the fewest colours possible (q*m). */
	static std::vector<unsigned int> stencilColors(const std::vector<unsigned int> & cellPositions, unsigned int m);
	/*! Groups {g, g+b, g+2b, ...} below n for g = 0 ... b-1 (groups with g >= n stay empty). */
	void bandGroups(unsigned int b);
	/*! Every column alone. */
	void singleColumns();
	/*! No groups. */
	void clearGroups() { m_groups.clear(); }

	/*! Difference quotients over the groups: for each group the columns are perturbed by
		|y_c|*relTol + absTol, the model is set to the perturbed state and evaluated, and the
		values of the group's columns become (ydotMod_r - ydot_r)/dy_c.
		yMod, ydotMod and dy are work arrays of n values. Returns the number of evaluations.
		With zeroIncrements the increments of a group are set back to 0 after it. */
	unsigned int generate(ModelInterface & model, const double * y, const double * ydot,
						  double relTol, double absTol, double * yMod, double * ydotMod, double * dy,
						  double * values, bool zeroIncrements) const;

	/*! Column lists: rows of column c at m_colStart[c] ... m_colStart[c+1]-1. */
	std::vector<unsigned int>				m_colStart;
	std::vector<unsigned int>				m_colRows;
	/*! Storage position of each entry of m_colRows. */
	std::vector<unsigned int>				m_colPositions;
	/*! Row lists (copy of the pattern without repeats). */
	std::vector<unsigned int>				m_rowStart;
	std::vector<unsigned int>				m_rowColumns;
	/*! Column groups; list k-1 holds the columns of colour k in ascending order. */
	std::vector<std::vector<unsigned int> >	m_groups;
};

} // namespace ODEKIT

#endif // ODEKIT_ColumnGroupsH
