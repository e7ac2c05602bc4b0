#ifndef PORA_MrcGAUSS_dpCH
#define PORA_MrcGAUSS_dpCH

#include <string>
#include <vector>

#include <ZEK/ScalarFunction.h>

namespace PORA {

/*! Density of the Gauss multimodal pore-size distribution over log pC.

	The density is a weighted sum of normal densities; mode i has the weight w_i, the radius value
	r_i (its capillary pressure is 0.152 / r_i Pa, so its centre lies at log10(0.152 / r_i)) and the
	standard deviation s_i in decades of pC. The weights of a valid distribution sum up to 1.
*/
class MrcGAUSS_dpC : public ZEK::ScalarFunction {
public:
	/*! Density at x = log10(pC) with pC in Pa; 0 without modes.
		\throw ZEK::Exception for a mode with a radius value <= 0 (logarithm of a non-positive number).
	*/
	double value(double x) const override;

	/*! Replaces the modes by those given as texts of white-space separated numbers.
		Numbers are taken from the three texts in lockstep until one of them has no further number;
		surplus numbers of a longer text are dropped.
		\param w Weights.
		\param r Radius values.
		\param s Standard deviations.
		\throw ZEK::Exception when the weights do not sum up to 1 (within 1e-4); the modes stay stored.
	*/
	void setData(const std::string & w, const std::string & r, const std::string & s);

	/*! Number of modes. */
	unsigned int modeCount() const { return static_cast<unsigned int>(m_modes.size() / 3); }

	/*! Modes as consecutive triples (w_i, r_i, s_i). */
	std::vector<double>	m_modes;
};

} // namespace PORA

#endif // PORA_MrcGAUSS_dpCH
