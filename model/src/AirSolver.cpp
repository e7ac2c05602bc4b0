/*
 * Solves the air mass balance for one pressure per element and derives the air flux through each
 * side. After init, updateAirFlowField is called with the time; it factors the pressure matrix
 * once and then repeats fluxes, residual and correction until the correction is small.
 * Temperatures and permeabilities are read from the element states. Fluxes are positive along the
 * coordinate direction, from the left to the right element, and flux, derivative and matrix code
 * all rely on this sign. Air-tight elements take no part in the flow.
 */
#include <KORVINA_MODEL/AirSolver.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageRouter.h>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>
#include <KORVINA/Interface.h>
#include <KORVINA/Schedule.h>

#include <PORA/Material.h>

#include <KORVINA_MODEL/AbstractModule.h>
#include <KORVINA_MODEL/Element.h>
#include <KORVINA_MODEL/Side.h>

namespace KORVINA_MODEL {

namespace {

// An element without a material is not treated as air-tight.
bool airTight(const Element & e) {
	return e.m_material != nullptr && e.m_material->m_identification.hasFlag(PORA::MaterialIdentification::AIR_TIGHT);
}

/*! Number of the only element of a boundary side. */
unsigned int boundaryElement(const Side & s) {
	return static_cast<unsigned int>(s.m_leftElement >= 0 ? s.m_leftElement : s.m_rightElement);
}

} // namespace


AirSolver::AirSolver(const std::vector<std::vector<double> > & states, const std::vector<Element> & elements,
					 const std::vector<Side> & sides, unsigned int temperatureIndex, unsigned int permeabilityIndex,
					 int lowerBandwidth, int upperBandwidth, double absTol, double relTol, bool buoyancy) :
	m_buoyancy(buoyancy),
	m_states(states),
	m_elements(elements),
	m_sides(sides),
	m_temperatureIndex(temperatureIndex),
	m_permeabilityIndex(permeabilityIndex),
	m_lowerBandwidth(lowerBandwidth),
	m_upperBandwidth(upperBandwidth),
	m_n(static_cast<unsigned int>(elements.size())),
	m_m(static_cast<unsigned int>(sides.size())),
	m_absTol(absTol),
	m_relTol(relTol)
{
}


// Must run before updateAirFlowField, as it allocates the matrix and the vectors and sets the
// starting pressures.
void AirSolver::init() {
	const char * const FUNC_ID = "[AirSolver::init]";
	try {
		if (m_n == 0)
			throw ZEK::Exception("Air flow solver needs at least one element.", FUNC_ID);
		// the band must hold every pair of elements coupled by a side, whatever bandwidth the
		// numbering reported; entries outside it would be written beyond the stored band
		int coupled = 0;
		for (const Side & s : m_sides)
			if (s.m_leftElement >= 0 && s.m_rightElement >= 0)
				coupled = std::max(coupled, std::abs(s.m_rightElement - s.m_leftElement));
		const int last = static_cast<int>(m_n) - 1;
		// Example: a reported bandwidth of 1 and a side between elements 2 and 7 give 5. An n by n
		// matrix has at most n - 1 diagonals on either side, hence the cap.
		m_lowerBandwidth = std::min(std::max(m_lowerBandwidth, coupled), last);
		m_upperBandwidth = std::min(std::max(m_upperBandwidth, coupled), last);
		m_pressure.assign(m_n, P_REF);
		m_previousPressure.assign(m_n, P_REF);
		const unsigned int ml = static_cast<unsigned int>(m_lowerBandwidth);
		const unsigned int mu = static_cast<unsigned int>(m_upperBandwidth);
		// Elimination with row exchanges can widen the upper band to ml + mu diagonals, so the
		// storage is made that wide, up to n - 1.
		m_jacobian.resize(m_n, mu, ml, std::min(ml + mu, m_n - 1));
		m_correction.assign(m_n, 0.0);
		m_fluxes.assign(m_m, 0.0);
	}
	catch (std::exception &) {
		ZEK::postMessage("Caught exception while initialising air flow solver.", ZEK::MessageType::Error, FUNC_ID, 0);
		throw;
	}
}


// Uses m_time, which updateAirFlowField has to set before any flux or derivative is computed.
bool AirSolver::exchangeActive(const KORVINA::BoundaryCond & bc) const {
	return bc.m_kind == KORVINA::BoundaryCond::BK_Exchange &&
		   (bc.m_schedule == nullptr || bc.m_schedule->isActive(m_time));
}


// Only for sides with an element on both sides. Example: K1 = 1, K2 = 3 and weights of 0.5 give 3
// / (1.5 + 0.5) = 1.5. If just one value is 0 the result is the minimum; if both are 0 it is 0,
// which also avoids dividing 0 by 0.
double AirSolver::sidePermeability(const Side & side, double minimum) const {
	const double K1 = m_states[static_cast<unsigned int>(side.m_leftElement)][m_permeabilityIndex];
	const double K2 = m_states[static_cast<unsigned int>(side.m_rightElement)][m_permeabilityIndex];
	if (K1 == 0 && K2 == 0)
		return 0;
	// series resistance of the two half elements: d/K = (dL/2)/K1 + (dR/2)/K2
	return std::max(K1 * K2 / (K2 * side.m_weightLeft + K1 * side.m_weightRight), minimum);
}


// Returns the flux density through one side at the present pressures; it builds no matrix.
// fluxDerivatives must mirror its cases, or the corrections no longer fit the residual.
double AirSolver::buildAirMatrix(unsigned int side) const {
	const Side & s = m_sides[side];
	if (s.m_interface == nullptr) {
		if (s.m_leftElement < 0 || s.m_rightElement < 0)
			return 0;
		const unsigned int e1 = static_cast<unsigned int>(s.m_leftElement);
		const unsigned int e2 = static_cast<unsigned int>(s.m_rightElement);
		if (airTight(m_elements[e1]) || airTight(m_elements[e2]))
			return 0;
		const double K = sidePermeability(s, 1e-23);
		// Air flows towards the lower pressure: with K = 2e-5, a left pressure 10 Pa higher and a
		// distance of 0.1 m, the flux is +2e-3.
		double flux = -K * (m_pressure[e2] - m_pressure[e1]) / s.m_distance;
		if (s.m_direction == 1 && m_buoyancy) {
			// The densities use the reference pressure, not the computed one. The gravity term
			// therefore does not depend on the unknowns, and fluxDerivatives needs no term for it.
			const double rho1 = P_REF / (R_AIR * m_states[e1][m_temperatureIndex]);
			const double rho2 = P_REF / (R_AIR * m_states[e2][m_temperatureIndex]);
			flux -= K * GRAVITY * (s.m_weightLeft * rho1 + s.m_weightRight * rho2);
		}
		return flux;
	}
	const unsigned int e = boundaryElement(s);
	if (airTight(m_elements[e]))
		return 0;
	double inflow = 0;
	for (const KORVINA::BoundaryCond * bc :
		 s.m_interface->m_assignedBoundaryConds[KORVINA::BoundaryCond::BT_AirConvection])
	{
		if (!exchangeActive(*bc))
			continue;
		const KORVINA::ClimateCond * pressure = bc->m_climateConds[KORVINA::ClimateCond::CT_GasPressure];
		if (pressure == nullptr)
			AbstractModule::raiseInvalidClimateReference("[AirSolver::buildAirMatrix]",
														 KORVINA::ClimateCond::CT_GasPressure, *bc);
		const double c = bc->m_para[KORVINA::BoundaryCond::BP_ExchangeCoefficient].value;
		// Inflow is positive into the element when the outside pressure is higher. Contributions
		// of all active exchange conditions add up.
		inflow += c * (pressure->m_currentValue - m_pressure[e]);
	}
	// a boundary on the element's upper face lets inflow run against the coordinate direction
	return s.m_leftElement >= 0 ? -inflow : inflow;
}


// Derivatives of the flux of buildAirMatrix with respect to the left and right pressure; both stay
// 0 where no air can pass.
void AirSolver::fluxDerivatives(const Side & s, double & dLeft, double & dRight) const {
	dLeft = 0;
	dRight = 0;
	if (s.m_interface == nullptr) {
		if (s.m_leftElement < 0 || s.m_rightElement < 0)
			return;
		if (airTight(m_elements[static_cast<unsigned int>(s.m_leftElement)]) ||
			airTight(m_elements[static_cast<unsigned int>(s.m_rightElement)]))
			return;
		// The minimum is larger than in buildAirMatrix. It affects only the size of the
		// corrections, since the fluxes themselves are not taken from here.
		const double KperD = sidePermeability(s, 1e-15) / s.m_distance;
		dLeft = KperD;
		dRight = -KperD;
		return;
	}
	if (airTight(m_elements[boundaryElement(s)]))
		return;
	double S = 0;
	for (const KORVINA::BoundaryCond * bc :
		 s.m_interface->m_assignedBoundaryConds[KORVINA::BoundaryCond::BT_AirConvection])
		if (exchangeActive(*bc))
			S += bc->m_para[KORVINA::BoundaryCond::BP_ExchangeCoefficient].value;
	// The sign follows the side's orientation: at an upper face the flux is -S * (outside - p),
	// which grows with p, while at a lower face it falls with p.
	if (s.m_leftElement >= 0)
		dLeft = S;
	else
		dRight = -S;
}


// Row i holds the negative derivative of element i's net inflow, so solving with the inflow as
// right-hand side gives the pressure correction directly. An inner side with area 1 and K/d = 2
// adds 2 to the diagonal and -2 to the neighbour's column. These entries cancel within the row, so
// only exchange conditions fix the pressure level of connected elements.
void AirSolver::setupJacobian() {
	const char * const FUNC_ID = "[AirSolver::setupJacobian]";
	// The matrix still holds the factors of the previous call, and the entries below are
	// accumulated.
	std::fill(m_jacobian.m_data.begin(), m_jacobian.m_data.end(), 0.0);
	for (unsigned int i = 0; i < m_n; ++i) {
		const Element & e = m_elements[i];
		bool coupled = false;
		// all six faces: the z sides carry air as well, so they must enter the mass balance
		for (int link = 0; link < Element::NUM_SL; ++link) {
			if (e.m_sides[link] < 0)
				continue;
			const Side & s = m_sides[static_cast<unsigned int>(e.m_sides[link])];
			double dLeft = 0;
			double dRight = 0;
			fluxDerivatives(s, dLeft, dRight);
			if (dLeft == 0 && dRight == 0)
				continue;
			coupled = true;
			const bool lower = (link % 2) == 0;
			if (lower) {
				m_jacobian(i, i) -= s.m_area * dRight;
				if (s.m_leftElement >= 0)
					m_jacobian(i, static_cast<unsigned int>(s.m_leftElement)) -= s.m_area * dLeft;
			}
			else {
				m_jacobian(i, i) += s.m_area * dLeft;
				if (s.m_rightElement >= 0)
					m_jacobian(i, static_cast<unsigned int>(s.m_rightElement)) += s.m_area * dRight;
			}
		}
		// No air reaches this element, so its residual is 0; the 1 keeps the matrix solvable and
		// leaves the pressure unchanged.
		if (!coupled)
			m_jacobian(i, i) = 1;
	}
	const int code = m_jacobian.lu();
	if (code == static_cast<int>(2 * m_n))
		throw ZEK::Exception("Error while decomposition of pressure field update matrix! "
							 "Zero element found in diagonal (last element)!", FUNC_ID);
	if (code != 0)
		throw ZEK::Exception(ZEK::MessageFormatter("Error while decomposition of pressure field update matrix! "
												   "Zero element found in diagonal (column k: %1)!").arg(code), FUNC_ID);
}


// Stores the net inflow of each element in m_correction, where backsolve replaces it by the
// pressure correction. All fluxes come first, because an inner side is shared by two elements.
void AirSolver::computeResidual() {
	for (unsigned int k = 0; k < m_m; ++k)
		m_fluxes[k] = buildAirMatrix(k);
	for (unsigned int i = 0; i < m_n; ++i) {
		const Element & e = m_elements[i];
		double inflow = 0;
		for (int link = 0; link < Element::NUM_SL; ++link) {
			if (e.m_sides[link] < 0)
				continue;
			const unsigned int k = static_cast<unsigned int>(e.m_sides[link]);
			const double q = m_sides[k].m_area * m_fluxes[k];
			inflow += (link % 2) == 0 ? q : -q;
		}
		m_correction[i] = inflow;
	}
}


void AirSolver::updateAirFlowField(double t) {
	m_time = t;
	m_previousPressure = m_pressure; // same size: no allocation
	// Factored once per call: the flux is linear in the pressures, so the derivatives do not
	// change between iterations.
	setupJacobian();
	for (int iter = 0; iter < m_maxIterations; ++iter) {
		computeResidual();
		m_jacobian.backsolve(m_correction.data());
		double sum = 0;
		for (unsigned int i = 0; i < m_n; ++i) {
			m_pressure[i] += m_correction[i];
			// Weighs the correction against the tolerance: 10 Pa off the reference with relTol
			// 1e-5 and absTol 1e-3 allows 1.1e-3 Pa, so a correction of 5.5e-4 counts as 0.5.
			const double scaled = m_correction[i] / (std::fabs(m_pressure[i] - P_REF) * m_relTol + m_absTol);
			sum += scaled * scaled;
		}
		if (std::sqrt(sum / m_n) < 1) {
			// The stored fluxes belong to the pressures before the last correction, so they are
			// computed again.
			for (unsigned int k = 0; k < m_m; ++k)
				m_fluxes[k] = buildAirMatrix(k);
			return;
		}
	}
	// Puts back the pressures from before the call, so that a later attempt does not start from a
	// diverged field.
	m_pressure = m_previousPressure;
	throw ZEK::Exception(ZEK::MessageFormatter("Error in air balance: Newton iteration did not converge after %1 iterations!")
						 .arg(m_maxIterations), "[AirSolver::updateAirFlowField]");
}

} // namespace KORVINA_MODEL
