/*
 * Evaluates a multi-modal van Genuchten curve: value turns the logarithm x into the pressure
 * -10^x, and saturation sums the weighted terms of the modes.
 */
#include <PORA/MrcVG.h>

#include <ZEK/MathFunctions.h>

namespace PORA {

double MrcVG::value(double x) const {
	return m_scale * saturation(-ZEK::f_pow10(x));
}


double MrcVG::saturation(double pl) const {
	double res = 0;
	for (unsigned int i = 0; i < m_modeCount && 3 * i + 2 < m_modes.size(); ++i) {
		const double w = m_modes[3 * i];
		const double alpha = m_modes[3 * i + 1];
		const double n = m_modes[3 * i + 2];
		res += w * ZEK::f_pow(1 + ZEK::f_pow(alpha * (-pl), n), (1 - n) / n);
	}
	return res;
}

} // namespace PORA
