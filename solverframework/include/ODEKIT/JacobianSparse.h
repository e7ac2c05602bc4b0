#ifndef ODEKIT_JacobianSparseH
#define ODEKIT_JacobianSparseH

#include <memory>

#include <ODEKIT/JacobianInterface.h>

namespace ZEKMK {
	class SparseMatrix;
}

namespace ODEKIT {

/*! A Jacobian generator that keeps J as a sparse matrix. */
class JacobianSparse : public JacobianInterface {
public:
	/*! A new matrix with the Jacobian's sparsity pattern and all values 0. */
	virtual std::unique_ptr<ZEKMK::SparseMatrix> createSparseMatrix() const = 0;
	/*! The Jacobian's own matrix (null for a null Jacobian). */
	virtual const ZEKMK::SparseMatrix * sparseMatrix() const = 0;
};

} // namespace ODEKIT

#endif // ODEKIT_JacobianSparseH
