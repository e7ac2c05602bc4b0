#include <HALITE/SaltLibrary.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <ZEK/MathFunctions.h>

namespace HALITE {

namespace {

/*! Molar mass of water used for water masses, kg/mol. */
const double MOLAR_MASS_WATER = 0.01801528;

/*! Fade factor: 1 for contents of 1e-4 and above, smoothly down to 0 at content 0. A negative
	content (an overshoot of the integrator) counts as 0: the cubic would grow again below 0.
*/
double fade(double x) {
	return ZEK::smoothStepUnit(1.0 - std::max(1e-4 - std::max(x, 0.0), 0.0)/1e-4);
}

} // namespace


void SaltLibrary::calculateCrystallizationRates(unsigned int n, const double * c, double w, const double * S,
												const double * lnK, double phi, double thetaL, double thetaG,
												double * q, double & r) const
{
	// the outputs must hold every calculation species; a shorter array would be overrun
	if (n < m_calcSpeciesCount)
		throw std::runtime_error("[SaltLibrary::calculateCrystallizationRates]  Output array too small for the calculation species.");
	std::fill(q, q + n, 0.0);
	r = 0;
	const double sl = thetaL/(thetaL + thetaG);
	const double * M = m_molarMasses.data();

	// hydrate transitions
	for (unsigned int j = 0; j < m_solidCount; ++j) {
		const unsigned int e = static_cast<unsigned int>(m_firstSolidIndex) + j;
		const Species * solid = m_calcSpecies[e];
		const SaltBaseData * base = solid->m_saltBaseData;
		const double nu_j = base->waterCount();
		for (int h : base->m_higherHydrates) {
			const unsigned int hIdx = static_cast<unsigned int>(h);
			const double nu_h = m_calcSpecies[hIdx]->m_saltBaseData->waterCount();
			if (nu_h == nu_j)
				throw std::runtime_error("Invalid stoichiometry for water in species '" + solid->m_name + "' and '" +
										 m_calcSpecies[hIdx]->m_name + "'.");
			const double phiEq = std::exp((lnK[hIdx - static_cast<unsigned int>(m_firstSolidIndex)] - lnK[j])/(nu_h - nu_j));
			const double R = phi/phiEq;
			// a form turns into the other only while it is present
			double t = 0;
			if (R > 1) {
				if (c[e] > 0)
					t = -0.001*(R - 1)*std::min(fade(c[e]), fade(w));
			}
			else if (c[hIdx] > 0)
				t = 0.001*(1 - R)*fade(c[hIdx]);
			t *= (1 - sl);
			q[e] += t*M[e];
			q[hIdx] -= t*M[hIdx];
			r += (nu_h - nu_j)*t*MOLAR_MASS_WATER;
		}
	}

	// precipitation and dissolution
	for (unsigned int j = 0; j < m_solidCount; ++j) {
		const unsigned int e = static_cast<unsigned int>(m_firstSolidIndex) + j;
		const Species * solid = m_calcSpecies[e];
		const SaltBaseData * base = solid->m_saltBaseData;
		const double nu_j = base->waterCount();
		const double Sj = S[j];
		double rho = 0;
		if (Sj < 1 && c[e] > 0) {
			if (base->m_K_sol == UNSET_VALUE || base->m_g_sol == UNSET_VALUE)
				throw std::runtime_error("Solution kinetics parameters K_sol and g_sol missing for salt species '" + solid->m_name + "'.");
			rho = -base->m_K_sol*std::pow(1 - Sj, base->m_g_sol)/M[e]*fade(c[e]);
		}
		else if (Sj > 1) {
			for (const DissociationTerm & term : base->m_dissociationTerms)
				if (term.m_index < 0 || static_cast<std::size_t>(term.m_index) >= m_calcIndex.size())
					throw std::runtime_error("Invalid species index in dissociation vector for solid '" + solid->m_name + "'.");
			double lambda = 1000;
			bool allowed = true;
			if (m_singleSaltModel) {
				if (c[0] < 1e-4)
					lambda = c[0];
				if (nu_j != 0 && w < 0.001)
					lambda = std::min(lambda, 0.1*w);
				if (c[0] < 1e-6 || (nu_j != 0 && w < 1e-6))
					allowed = false;
			}
			if (allowed) {
				if (base->m_K_p == UNSET_VALUE || base->m_g_p == UNSET_VALUE)
					throw std::runtime_error("Solution kinetics parameters K_p and g_p missing for salt species '" + solid->m_name + "'.");
				double g = base->m_g_p;
				if (Sj > 10)
					g += Sj - 10;
				const double f = lambda < 1e-5 ? 0.0 : fade(lambda);
				rho = base->m_K_p*std::pow(Sj - 1, g)/M[e]*f;
			}
		}
		rho *= sl;
		if (m_singleSaltModel) {
			if (nu_j != 0)
				r -= rho*nu_j*MOLAR_MASS_WATER;
			q[0] -= rho*M[0];
		}
		else {
			// mixture: the ions of one formula unit leave or enter the solution with the solid,
			// the crystal water leaves or enters the moisture
			if (nu_j != 0)
				r -= rho*nu_j*MOLAR_MASS_WATER;
			for (const DissociationTerm & term : base->m_dissociationTerms) {
				if (term.m_index < 0 || static_cast<std::size_t>(term.m_index) >= m_calcIndex.size())
					continue;
				const int k = m_calcIndex[static_cast<std::size_t>(term.m_index)];
				if (k >= 0 && k < m_ionCount)
					q[k] -= rho*term.m_count*M[k];
			}
		}
		q[e] += rho*M[e];
	}
}

} // namespace HALITE
