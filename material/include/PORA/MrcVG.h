#ifndef PORA_MrcVGH
#define PORA_MrcVGH

#include <vector>

#include <ZEK/ScalarFunction.h>

namespace PORA {

/*! Multimodal van Genuchten moisture retention function.

	Mode i has the weight w_i, the scaling factor alpha_i in 1/Pa and the exponent n_i. Without modes
	the function is 0 everywhere.
*/
class MrcVG : public ZEK::ScalarFunction {
public:
	/*! Water content at x = log10(pC): m_scale * saturation(-10^x). */
	double value(double x) const override;

	/*! Degree of saturation at the liquid pressure pl in Pa (negative when unsaturated):
		sum of w_i (1 + (alpha_i (-pl))^n_i)^((1 - n_i) / n_i); 0 without modes.
		\throw ZEK::Exception for a negative base or an exponent above 50.
	*/
	double saturation(double pl) const;

	/*! Factor of the function. */
	double				m_scale = 1.0;
	/*! Number of modes. */
	unsigned int		m_modeCount = 0;
	/*! Modes as consecutive triples (w_i, alpha_i, n_i). */
	std::vector<double>	m_modes;
};

} // namespace PORA

#endif // PORA_MrcVGH
