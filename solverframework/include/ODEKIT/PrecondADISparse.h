#ifndef ODEKIT_PrecondADISparseH
#define ODEKIT_PrecondADISparseH

#include <memory>
#include <vector>

#include <ZEKMK/SparseMatrixEID.h>

#include <ODEKIT/PrecondInterface.h>

namespace ODEKIT {

class ModelInterfaceADI;

/*! Alternating-direction preconditioner with sparse line matrices (three entries per row) in
	the natural numbering, factorised by ILU(0). For models with one unknown per element.
*/
class PrecondADISparse : public PrecondInterface {
public:
	PrecondADISparse(unsigned int n, side_t side);

	side_t preconditionerSide() const override { return m_side; }
	/*! Builds the line patterns from the model's element orderings, the matrices and vectors. */
	void init(ModelInterface * model, IntegratorInterface * integrator, JacobianInterface * jacobian) override;
	/*! Directional Jacobians by difference quotients (or the saved ones when jacobianOk), then
		I - gamma*J_x and I - gamma*J_y with ILU(0). Returns 0, or 1 (recoverable) for a zero pivot. */
	int setupODE(double t, const double * y, const double * ydot, bool jacobianOk,
				 bool & jacobianUpdated, double gamma) override;
	int solveODE(double t, const double * y, const double * ydot, const double * r, double * z,
				 double gamma, double delta, int lr) override;
	void writeStatisticsHeader(const ZEK::Path & logDir, bool restart) override;
	void writeStatistics(double t) override;
	unsigned int nRHSEvals() const override { return m_rhsEvals; }

	ModelInterfaceADI *						m_adiModel = nullptr;
	unsigned int							m_n;
	double									m_relTol = 1e-7;
	double									m_absTol = 1e-8;
	std::vector<unsigned int>				m_xIndex;
	std::vector<unsigned int>				m_yIndex;
	std::unique_ptr<ZEKMK::SparseMatrixEID>	m_matrixX;
	std::unique_ptr<ZEKMK::SparseMatrixEID>	m_matrixY;
	std::unique_ptr<ZEKMK::SparseMatrixEID>	m_savedX;
	std::unique_ptr<ZEKMK::SparseMatrixEID>	m_savedY;
	unsigned int							m_spacingX = 0;
	unsigned int							m_spacingY = 0;
	std::vector<double>						m_ydotX;
	std::vector<double>						m_ydotY;
	std::vector<double>						m_yMod;
	std::vector<double>						m_ydotMod;
	std::vector<double>						m_dy;
	std::vector<double>						m_work;
	unsigned int							m_jacEvals = 0;
	unsigned int							m_rhsEvals = 0;

private:
	/*! Index table of the line pattern of one ordering; returns the largest index distance. */
	unsigned int buildIndex(const unsigned int * order, std::vector<unsigned int> & index) const;
	/*! Difference quotients of one direction into M (model direction set before). */
	void generateDirection(unsigned int spacing, const std::vector<unsigned int> & index, const double * y,
						   const double * ydotRef, ZEKMK::SparseMatrixEID & M);
	bool									m_factorFailed = false;
};

} // namespace ODEKIT

#endif // ODEKIT_PrecondADISparseH
