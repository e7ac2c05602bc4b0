#ifndef ODEKIT_LESKLUH
#define ODEKIT_LESKLUH

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <nvector/nvector_serial.h>
#include <sundials/sundials_matrix.h>

#include <ODEKIT/LESInterfaceDirect.h>

namespace ODEKIT {

class JacobianSparseCSR;

/*! Sparse direct solver: SuiteSparse KLU on a compressed-row SUNDIALS matrix, filled in CVODE's
	Jacobian callback from the model's JacobianSparseCSR. Works with the CVODE integrator only.
	Keeps diagnostics of the last Jacobian evaluation for the step-failure report.
*/
class LESKLU : public LESInterfaceDirect {
public:
	LESKLU();

	void init(ModelInterface * model, IntegratorInterface * integrator,
			  PrecondInterface * precond, JacobianInterface * jacobian) override;
	/*! Nothing to do: CVODE sets up and solves. */
	int setup(const double * y, const double * ydot, double gamma) override;
	int solve(double * b) override;
	/*! Jacobian evaluations from CVODE plus offset; right-hand side evaluations are the
		Jacobian's own count (it runs on across re-initialisations, so no offset is added). */
	void updateCounters() override;

	/*! 8 bytes: Jacobian evaluations and right-hand side evaluations (int32 each). */
	std::size_t serializationSize() const override { return 8; }
	void serialize(void *& dataPtr) const override;
	void deserialize(void *& dataPtr) override;

	/*! The diagnostics text of the last Jacobian evaluation. */
	std::string failureDiagnostics() const override { return jacobianDiagnostics(); }
	/*! "Last KLU Jacobian diagnostics at t=... s: nnz=..., ..." with a line break. */
	std::string jacobianDiagnostics() const;

	/*! Updates the diagnostics from a compressed-row matrix (row starts, columns, values). */
	template <typename IndexT>
	void updateDiagnostics(double t, unsigned int n, const IndexT * rowStart, const IndexT * columns,
						   const double * values);

	/*! CVODE Jacobian callback (CVLsJacFn); user data is the CVODE integrator's data block. */
	static int sparseJacFn(double t, N_Vector y, N_Vector fy, SUNMatrix J, void * userData,
						   N_Vector tmp1, N_Vector tmp2, N_Vector tmp3);

	/*! Borrowed: the model's Jacobian. */
	JacobianSparseCSR *	m_jacobian = nullptr;

	double			m_diagT = std::numeric_limits<double>::quiet_NaN();
	unsigned int	m_diagNnz = 0;
	unsigned int	m_diagNonFinite = 0;
	unsigned int	m_diagMissingDiagonal = 0;
	unsigned int	m_diagNearZeroDiagonal = 0;
	int				m_diagFirstMissingDiagonalRow = -1;
	int				m_diagFirstNearZeroDiagonalRow = -1;
	double			m_diagMinAbsDiagonal = std::numeric_limits<double>::quiet_NaN();
	double			m_diagMaxAbsDiagonal = std::numeric_limits<double>::quiet_NaN();
	double			m_diagMaxAbsEntry = std::numeric_limits<double>::quiet_NaN();

private:
	/*! Work vector of the model evaluation in the callback (CVODE's fy stays untouched). */
	std::vector<double>	m_ydot;
};


template <typename IndexT>
void LESKLU::updateDiagnostics(double t, unsigned int n, const IndexT * rowStart, const IndexT * columns,
							   const double * values)
{
	m_diagT = t;
	m_diagNnz = static_cast<unsigned int>(rowStart[n] - rowStart[0]);
	m_diagNonFinite = 0;
	m_diagMissingDiagonal = 0;
	m_diagNearZeroDiagonal = 0;
	m_diagFirstMissingDiagonalRow = -1;
	m_diagFirstNearZeroDiagonalRow = -1;
	double minDiag = std::numeric_limits<double>::infinity();
	double maxDiag = 0;
	double maxEntry = 0;
	bool finiteDiagonalSeen = false;
	for (unsigned int i = 0; i < n; ++i) {
		bool hasDiagonal = false;
		double diag = 0;
		for (IndexT p = rowStart[i]; p < rowStart[i+1]; ++p) {
			const double v = values[p];
			if (!std::isfinite(v))
				++m_diagNonFinite;
			else if (std::fabs(v) > maxEntry)
				maxEntry = std::fabs(v);
			if (static_cast<unsigned int>(columns[p]) == i) {
				hasDiagonal = true;
				diag = v;
			}
		}
		if (!hasDiagonal) {
			++m_diagMissingDiagonal;
			if (m_diagFirstMissingDiagonalRow < 0)
				m_diagFirstMissingDiagonalRow = static_cast<int>(i);
			continue;
		}
		if (!std::isfinite(diag)) {
			++m_diagNonFinite;
			continue;
		}
		finiteDiagonalSeen = true;
		minDiag = std::min(minDiag, std::fabs(diag));
		maxDiag = std::max(maxDiag, std::fabs(diag));
		if (std::fabs(diag) <= 1e-18) {
			++m_diagNearZeroDiagonal;
			if (m_diagFirstNearZeroDiagonalRow < 0)
				m_diagFirstNearZeroDiagonalRow = static_cast<int>(i);
		}
	}
	m_diagMinAbsDiagonal = finiteDiagonalSeen ? minDiag : std::numeric_limits<double>::quiet_NaN();
	m_diagMaxAbsDiagonal = maxDiag;
	m_diagMaxAbsEntry = maxEntry;
}

} // namespace ODEKIT

#endif // ODEKIT_LESKLUH
