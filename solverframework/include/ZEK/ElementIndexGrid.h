#ifndef ZEK_ElementIndexGridH
#define ZEK_ElementIndexGridH

#include <vector>

#include <ZEK/matrix_3d.h>

namespace ZEK {

/*! Looks up the elements of the calculation grid by their grid position and derives the
	element orders along x and y lines (for the ADI methods) and the element index table of
	the sparse Jacobian (element-index layout of ZEKMK::SparseMatrixEID).

	Types: 1 (1D, 3-point stencil) and 2 (2D, 5-point stencil) use a 2D table [j][i];
	type 3 (3D, 7-point stencil) a 3D table [k][j][i]. Every element must have its own
	position in the table of its type.
*/
class ElementIndexGrid {
public:
	/*! An element with its grid position and element number. */
	struct Element {
		Element() = default;
		Element(unsigned int ci, unsigned int cj, unsigned int ck, unsigned int num) :
			i(ci), j(cj), k(ck), number(num) {}
		unsigned int	i = 0;		///< column
		unsigned int	j = 0;		///< row
		unsigned int	k = 0;		///< stack
		unsigned int	number = 0;	///< element number
	};

	/*! Marks a table position without element. */
	static const unsigned int NO_ELEMENT = 4294967295u;

	/*! Stores the elements and builds the lookup table of the type (1, 2 or 3; any other
		type builds no table). Of two elements at the same position the later one stays. */
	void setup(const std::vector<Element> & elements, int type);

	/*! Fills xOrder with the element numbers row by row (j ascending, within a row i
		ascending) and yOrder column by column (i ascending, within a column j ascending).
		Both lists get one entry per element; empty positions are skipped, entries not
		visited keep their value. Types 1 and 2 only. */
	void adiOrderings(std::vector<unsigned int> & xOrder, std::vector<unsigned int> & yOrder) const;

	/*! Fills the element index table for n unknowns per element: entriesPerRow = stencil
		size * n; row n*f+m of element number f lists the columns of the element itself and of
		its face neighbours, ascending, padded by repeating the last column. */
	void sparsityPattern(std::vector<unsigned int> & index, unsigned int & entriesPerRow, unsigned int n) const;

	/*! Copy of the caller's elements. */
	std::vector<Element>		m_elements;
	/*! Types 1 and 2: position of the element at [j][i] in m_elements, row by row
		(entry j*m_columns + i), NO_ELEMENT where there is none. */
	std::vector<unsigned int>	m_table2D;
	/*! Number of rows of m_table2D. */
	unsigned int				m_rows = 0;
	/*! Number of columns of m_table2D. */
	unsigned int				m_columns = 0;
	/*! Type 3: position of the element at [k][j][i] in m_elements, NO_ELEMENT where there is none. */
	matrix_3d<unsigned int>		m_table3D;
	/*! The type passed to setup(). */
	int							m_type = 0;

private:
	/*! Position in m_elements of the element at (i, j, k) of the table, NO_ELEMENT when there is
		none or the position lies outside the table. */
	unsigned int elementAt(long long i, long long j, long long k) const;
};

} // namespace ZEK

#endif // ZEK_ElementIndexGridH
