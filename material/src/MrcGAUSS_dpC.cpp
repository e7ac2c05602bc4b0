#include <PORA/MrcGAUSS_dpC.h>

#include <algorithm>
#include <cmath>

#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/MathFunctions.h>
#include <ZEK/MessageFormatter.h>

namespace PORA {

namespace {

/*! Decimal logarithm of the capillary pressure times radius value of a mode (pC = 0.152 / r). */
const double LOG_PC_RADIUS_FACTOR = std::log10(0.152);
/*! Normalisation factor of the normal density (close to sqrt(2 pi)). */
const double SQRT_TWO_PI = 2.506628;

/*! The numbers at the start of a white-space separated text, up to the first word that is no number. */
std::vector<double> leadingNumbers(const std::string & text) {
	std::vector<double> values;
	try {
		ZEK::string2numberVector(text, values);
	}
	catch (ZEK::Exception &) {
		// the numbers before the unreadable word stay in the vector
	}
	return values;
}

} // namespace


double MrcGAUSS_dpC::value(double x) const {
	double res = 0;
	const std::size_t n = m_modes.size() / 3;
	for (std::size_t i = 0; i < n; ++i) {
		const double w = m_modes[3 * i];
		const double r = m_modes[3 * i + 1];
		const double s = m_modes[3 * i + 2];
		// centre log10(0.152 / r); the logarithm of r throws for r <= 0
		const double c = LOG_PC_RADIUS_FACTOR - ZEK::f_log10(r);
		const double d = x - c;
		res += w / (s * SQRT_TWO_PI) * std::exp(-d * d / (2 * s * s));
	}
	return res;
}


void MrcGAUSS_dpC::setData(const std::string & w, const std::string & r, const std::string & s) {
	m_modes.clear();
	const std::vector<double> wv = leadingNumbers(w);
	const std::vector<double> rv = leadingNumbers(r);
	const std::vector<double> sv = leadingNumbers(s);
	const std::size_t n = std::min(wv.size(), std::min(rv.size(), sv.size()));
	double sum = 0;
	for (std::size_t i = 0; i < n; ++i) {
		m_modes.push_back(wv[i]);
		m_modes.push_back(rv[i]);
		m_modes.push_back(sv[i]);
		sum += wv[i];
	}
	if (std::fabs(sum - 1) > 1e-4)
		throw ZEK::Exception(ZEK::MessageFormatter("Weight factors for MRC Gauss model sum up to %1, but sum should be 1.")
							 .arg(sum), "[MrcGAUSS_dpC::setData]");
}

} // namespace PORA
