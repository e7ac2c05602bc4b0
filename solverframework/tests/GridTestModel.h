#ifndef ODEKIT_GridTestModelH
#define ODEKIT_GridTestModelH

#include <cmath>
#include <vector>

#include <ODEKIT/ModelInterfaceADI.h>

namespace ODEKIT_Test {

/*! Nonlinear diffusion of m coupled quantities on an nx x ny grid (elements numbered row by row,
	unknowns element by element), driven by a fixed value at the left boundary (x = 0).
	Diffusivity grows with the mean of the two neighbour values; with m = 2 both quantities
	exchange with each other in every element. The exchange belongs to the x direction, so
	that the directions 0 and 1 add up to direction 3 (all couplings).
*/
class GridTestModel : public ODEKIT::ModelInterfaceADI {
public:
	GridTestModel(unsigned int nx, unsigned int ny, unsigned int m) :
		m_nx(nx), m_ny(ny), m_m(m), m_y0(nx*ny*m), m_y(nx*ny*m), m_orderX(nx*ny), m_orderY(nx*ny)
	{
		for (unsigned int e = 0; e < nx*ny; ++e) {
			m_orderX[e] = e;
			for (unsigned int c = 0; c < m; ++c)
				m_y0[e*m + c] = 1.0 + 0.1*c + 0.05*std::sin(0.7*e);
		}
		unsigned int k = 0;
		for (unsigned int i = 0; i < nx; ++i)
			for (unsigned int j = 0; j < ny; ++j)
				m_orderY[k++] = j*nx + i;
	}

	unsigned int n() const override { return m_nx*m_ny*m_m; }
	const double * y0() const override { return m_y0.data(); }
	double t0() const override { return 0; }
	double dt0() const override { return m_dt0; }
	double tEnd() const override { return m_tEnd; }
	int setTime(double t) override { m_t = t; return 0; }
	double t() const override { return m_t; }
	int setY(const double * y) override { m_y.assign(y, y + n()); return 0; }
	int ydot(double * ydot) override {
		++m_ydotCalls;
		if (ydot != nullptr)
			rhs(m_y.data(), ydot);
		return 0;
	}

	void setADIDirection(int direction) override { m_direction = direction; }
	int adiDirection() const override { return m_direction; }
	const unsigned int * elementOrderingX() const override { return m_orderX.data(); }
	const unsigned int * elementOrderingY() const override { return m_orderY.data(); }
	unsigned int nElements() const override { return m_nx*m_ny; }
	unsigned int nBalanceEquations() const override { return m_m; }

	ODEKIT::IntegratorInterface * integratorInterface() override { return m_integrator; }
	ODEKIT::LESInterface * lesInterface() override { return m_les; }
	ODEKIT::PrecondInterface * preconditionerInterface() override { return m_precond; }
	ODEKIT::JacobianInterface * jacobianInterface() override { return m_jacobian; }

	/*! Diffusive flux into element a from neighbour b for quantity c. */
	double flux(const double * y, unsigned int a, unsigned int b, unsigned int c) const {
		const double ya = y[a*m_m + c], yb = y[b*m_m + c];
		return m_k[c]*(1 + 0.2*(ya + yb))*(yb - ya);
	}

	void rhs(const double * y, double * ydot) const {
		const bool withX = (m_direction != 1) && m_xCoupling;
		const bool withY = (m_direction != 0);
		for (unsigned int j = 0; j < m_ny; ++j)
			for (unsigned int i = 0; i < m_nx; ++i) {
				const unsigned int e = j*m_nx + i;
				for (unsigned int c = 0; c < m_m; ++c) {
					double f = 0;
					if (withX) {
						if (i > 0)
							f += flux(y, e, e - 1, c);
						else
							f += 2*m_k[c]*(m_boundary[c] - y[e*m_m + c]);
						if (i + 1 < m_nx)
							f += flux(y, e, e + 1, c);
						if (m_m == 2) // exchange between the two quantities
							f += (c == 0 ? -1.0 : 1.0)*m_exchange*(y[e*m_m] - y[e*m_m + 1]);
					}
					if (withY) {
						if (j > 0)
							f += flux(y, e, e - m_nx, c);
						if (j + 1 < m_ny)
							f += flux(y, e, e + m_nx, c);
					}
					ydot[e*m_m + c] = f;
				}
			}
	}

	/*! Element index table of the grid's 5-point (1D: 3-point) pattern for one unknown per
		element (m = 1): columns ascending, short rows padded with their last column. */
	void sparsityPattern(std::vector<unsigned int> & index, unsigned int & perRow) const {
		perRow = (m_ny > 1) ? 5 : 3;
		index.clear();
		for (unsigned int j = 0; j < m_ny; ++j)
			for (unsigned int i = 0; i < m_nx; ++i) {
				const unsigned int e = j*m_nx + i;
				std::vector<unsigned int> row;
				if (j > 0) row.push_back(e - m_nx);
				if (i > 0) row.push_back(e - 1);
				row.push_back(e);
				if (i + 1 < m_nx) row.push_back(e + 1);
				if (j + 1 < m_ny) row.push_back(e + m_nx);
				while (row.size() < perRow)
					row.push_back(row.back());
				index.insert(index.end(), row.begin(), row.end());
			}
	}

	unsigned int						m_nx;
	unsigned int						m_ny;
	unsigned int						m_m;
	std::vector<double>					m_y0;
	std::vector<double>					m_y;
	std::vector<unsigned int>			m_orderX;
	std::vector<unsigned int>			m_orderY;
	double								m_k[2] = {0.02, 0.01};
	double								m_boundary[2] = {2.0, 1.5};
	double								m_exchange = 0.005;
	double								m_t = 0;
	double								m_dt0 = 1;
	double								m_tEnd = 600;
	int									m_direction = 3;
	/*! False: no couplings along x lines (and no boundary and exchange terms). */
	bool								m_xCoupling = true;
	unsigned int						m_ydotCalls = 0;
	ODEKIT::IntegratorInterface *		m_integrator = nullptr;
	ODEKIT::LESInterface *				m_les = nullptr;
	ODEKIT::PrecondInterface *			m_precond = nullptr;
	ODEKIT::JacobianInterface *			m_jacobian = nullptr;
};

} // namespace ODEKIT_Test

#endif // ODEKIT_GridTestModelH
