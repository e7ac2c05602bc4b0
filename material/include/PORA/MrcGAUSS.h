#ifndef PORA_MrcGAUSSH
#define PORA_MrcGAUSSH

#include <ZEK/ScalarFunction.h>

#include <PORA/MrcGAUSS_dpC.h>

namespace PORA {

class ModelDataContainer;

/*! Moisture retention function of the Gauss multimodal model.

	The water content at x = log10(pC) is m_scale * max(0, 1 - I(x)), where I(x) is the integral of
	the Gauss density from 0 to x. At x = 0 the value is m_scale; it falls towards 0 as the
	integrated density approaches 1. Evaluation is expensive (one Romberg integration); the function
	is only used to tabulate a retention curve once.
*/
class MrcGAUSS : public ZEK::ScalarFunction {
public:
	/*! Water content at x = log10(pC) with pC in Pa. */
	double value(double x) const override;

	/*! Takes the parameters GAUSS_Wi, GAUSS_Ri and GAUSS_Si of a model block.
		\param scale Water content at pC = 1 Pa (the material's effective saturation).
		\param block The model block with TYPE GAUSS.
		\throw ZEK::Exception when a parameter is missing or the weights do not sum up to 1.
	*/
	void setData(double scale, const ModelDataContainer & block);

	/*! Factor of the function. */
	double			m_scale = 1.0;
	/*! The Gauss density. */
	MrcGAUSS_dpC	m_dpC;
	/*! Relative tolerance of the integration. */
	double			m_tolerance = 1e-7;
};

} // namespace PORA

#endif // PORA_MrcGAUSSH
