#ifndef KORVINA_MODEL_AirSolverH
#define KORVINA_MODEL_AirSolverH

#include <vector>

#include <ZEKMK/BandMatrix.h>

namespace KORVINA {
	class BoundaryCond;
}

namespace KORVINA_MODEL {

struct Element;
struct Side;

/*! Quasi-steady air pressure field of the construction. Air holds no state of its own: at every
	time point the pressures are solved so that the air mass flowing into every element equals the
	mass flowing out. Side fluxes follow Darcy's law with optional thermal buoyancy in y; boundary
	sides exchange air with the ambient pressure of their air-convection Exchange conditions. The
	equations are solved by Newton iteration with a band matrix that is factorised once per time
	point. All vectors are sized in init(), so an update allocates nothing.
*/
class AirSolver {
public:
	/*! Reference pressure and start value in Pa. */
	static constexpr double P_REF = 101325;
	/*! Gravitational acceleration in m/s2. */
	static constexpr double GRAVITY = 9.807;
	/*! Gas constant of dry air in J/(kg K). */
	static constexpr double R_AIR = 287.1;

	/*! Keeps references to the model's state rows, element and side records; the state indices of
		temperature and air permeability; the half bandwidths of the element numbering; the absolute
		tolerance of the air balance in kg and the relative tolerance; the buoyancy switch. */
	AirSolver(const std::vector<std::vector<double> > & states, const std::vector<Element> & elements,
			  const std::vector<Side> & sides, unsigned int temperatureIndex, unsigned int permeabilityIndex,
			  int lowerBandwidth, int upperBandwidth, double absTol, double relTol, bool buoyancy);

	/*! Sizes all vectors and the band matrix and starts with the reference pressure everywhere. */
	void init();

	/*! Air mass flux density across the side at the current pressures in kg/(m2 s), positive in the
		direction of increasing coordinate. Throws when an active Exchange condition lacks its
		gas-pressure climate reference. */
	double buildAirMatrix(unsigned int side) const;

	/*! Fills the band matrix with the negative derivatives of the element air balances with respect
		to the pressures and factorises it. Throws for a zero pivot. */
	void setupJacobian();

	/*! Solves the pressure field at time t. On failure the pressures of the previous call are
		restored and an exception is thrown. */
	void updateAirFlowField(double t);

	/*! Absolute air pressure per element in Pa. */
	std::vector<double>		m_pressure;
	/*! Air mass flux density per side in kg/(m2 s). */
	std::vector<double>		m_fluxes;
	/*! Pressures at the start of the current update. */
	std::vector<double>		m_previousPressure;
	/*! Negative Jacobian of the element balances with its LU factors. */
	ZEKMK::BandMatrix		m_jacobian;
	/*! Residual, then Newton correction. */
	std::vector<double>		m_correction;
	/*! Time of the current update (schedules of the boundary conditions); -1 before the first. */
	double					m_time = -1;
	/*! Thermal buoyancy in y direction. */
	bool					m_buoyancy = false;

	const std::vector<std::vector<double> > &	m_states;
	const std::vector<Element> &				m_elements;
	const std::vector<Side> &					m_sides;

	unsigned int			m_temperatureIndex = 0;
	unsigned int			m_permeabilityIndex = 0;
	int						m_lowerBandwidth = 0;
	int						m_upperBandwidth = 0;
	unsigned int			m_n = 0;
	unsigned int			m_m = 0;
	double					m_absTol = 0;
	double					m_relTol = 0;
	int						m_maxIterations = 3;

private:
	/*! True when the air-convection condition exchanges air with the ambient at the solver's time. */
	bool exchangeActive(const KORVINA::BoundaryCond & bc) const;
	/*! Permeability of an inner side from the two element permeabilities, floored at minimum. */
	double sidePermeability(const Side & side, double minimum) const;
	/*! Derivatives of the side flux with respect to the pressures of its left and right element. */
	void fluxDerivatives(const Side & side, double & dLeft, double & dRight) const;
	/*! Fluxes of all sides and the net air inflow of every element into m_correction. */
	void computeResidual();
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_AirSolverH
