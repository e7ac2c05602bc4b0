#ifndef ODEKIT_ILUTH
#define ODEKIT_ILUTH

#include <iosfwd>

namespace ODEKIT {

/*! A square sparse matrix stored row by row.

	Row i has rowLength[i] entries with the column indices columns[i][0 ...] and the values
	values[i][0 ...], in any column order. As input of ilut() it may be a view into another
	matrix; as part of ILUFactors its arrays are owned by the factors. A row without entries
	has no arrays.
*/
struct SparseRowMatrix {
	int			n = 0;
	int *		rowLength = nullptr;
	int **		columns = nullptr;
	double **	values = nullptr;
};

/*! The factors of the threshold incomplete LU factorisation.

	lower: strictly lower part of the unit lower factor L; invDiagonal: the inverses of the
	diagonal of the upper factor; upper: strictly upper part of U. Each row keeps at most
	lfil entries per factor, not sorted by column. An empty record has null pointers.
	The record owns its arrays: they are released by freeILUFactors() or by the destructor.
*/
struct ILUFactors {
	ILUFactors() = default;
	~ILUFactors();
	ILUFactors(const ILUFactors &) = delete;
	ILUFactors & operator=(const ILUFactors &) = delete;

	int					n = 0;
	SparseRowMatrix *	lower = nullptr;
	double *			invDiagonal = nullptr;
	SparseRowMatrix *	upper = nullptr;
};

/*! Threshold incomplete LU factorisation (dual dropping: fill-in below tol times the average
	entry magnitude of the row is dropped, and at most lfil entries per row are kept in L and
	in U) of A into factors (released first when not empty).

	Returns 0 on success; -1 for lfil < 0 (writes "ilut: Illegal value for lfil.\n" to out,
	factors untouched); -2 for a row without non-zero values ("ilut: zero row encountered.\n")
	or a zero pivot after elimination ("zero diagonal encountered.\n"). After -2 the rows
	before the failing row are complete, the failing row and all later rows are empty and
	their inverse diagonal entries are 0, so the factors never hold a division by zero.
*/
int ilut(const SparseRowMatrix & A, ILUFactors & factors, int lfil, double tol, std::ostream & out);

/*! Solves L*U*x = b with the factors; x may be the same array as b. Returns 0.
	Empty factors leave x unchanged. */
int luSolve(const double * b, double * x, const ILUFactors & factors);

/*! Reorders the first count entries of values (and indices alongside) so that the ncut
	entries of largest magnitude come first, in no particular order. Does nothing unless
	1 <= ncut <= count. */
void selectLargest(double * values, int * indices, int count, int ncut);

/*! Releases all arrays of the factors and sets the three pointers to null. */
void freeILUFactors(ILUFactors & factors);

} // namespace ODEKIT

#endif // ODEKIT_ILUTH
