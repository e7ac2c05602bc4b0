#ifndef ODEKIT_BTridiagDQJacobianH
#define ODEKIT_BTridiagDQJacobianH

namespace ZEKMK {
	class BlockTridiagMatrix;
}

namespace ODEKIT {

/*! Difference-quotient Jacobian of a right-hand side whose Jacobian is block-tridiagonal
	(every element couples only with its predecessor and successor, plus the two corner
	couplings of ZEKMK::BlockTridiagMatrix).

	Blocks three apart never share a changed block row, so the blocks are perturbed in three
	groups g = 0, 1, 2 (blocks g, g+3, g+6, ...), one component at a time: 3*bs right-hand side
	evaluations give the whole matrix, whatever the number of blocks.
*/
class BTridiagDQJacobian {
public:
	/*! Right-hand side f(y) -> ydot; status 0 success, > 0 recoverable, < 0 unrecoverable. */
	typedef int (*RhsFunction)(const double * y, double * ydot, void * data);

	/*! Fills J (its values are overwritten where the pattern has entries).
		Increment of unknown j: max(sqrt(uround)*|y_j|, minInc/ewt_j), with
		minInc = 1000*|h|*uround*N*||fy||_wrms (1 when that norm is 0).
		ytemp and ftemp are work arrays of N values. rhsEvals grows by one per evaluation.
		Returns 0, or the first non-zero status of f (the evaluation loop stops there).
	*/
	static int generate(ZEKMK::BlockTridiagMatrix & J, const double * y, const double * fy,
						const double * ewt, double h, double * ytemp, double * ftemp,
						RhsFunction f, void * fdata, unsigned int & rhsEvals);
};

} // namespace ODEKIT

#endif // ODEKIT_BTridiagDQJacobianH
