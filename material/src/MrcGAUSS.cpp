/*
 * Turns a density made of Gauss modes into a storage curve: value integrates it from 0 to x and
 * scales what is left of 1, cutting negative remainders to 0.
 */
#include <PORA/MrcGAUSS.h>

#include <algorithm>

#include <ZEK/Exception.h>

#include <PORA/ModelDataContainer.h>
#include <PORA/RombergIntegral.h>

namespace PORA {

double MrcGAUSS::value(double x) const {
	const double integral = rombergIntegral(m_dpC, 0, x, m_tolerance);
	return m_scale * std::max(0.0, 1 - integral);
}


void MrcGAUSS::setData(double scale, const ModelDataContainer & block) {
	const std::string w = block.parameter("GAUSS_Wi");
	const std::string s = block.parameter("GAUSS_Si");
	const std::string r = block.parameter("GAUSS_Ri");
	if (w.empty() || s.empty() || r.empty())
		throw ZEK::Exception("Mismatching or missing GAUSS model parameters.", "[MrcGAUSS::setData]");
	m_scale = scale;
	// The radii go before the deviations here.
	m_dpC.setData(w, r, s);
}

} // namespace PORA
