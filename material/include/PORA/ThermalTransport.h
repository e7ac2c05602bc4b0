#ifndef PORA_ThermalTransportH
#define PORA_ThermalTransportH

#include <ZEK/LinearSpline.h>

#include <PORA/MaterialFunctionBase.h>

namespace PORA {

class Material;

/*! Thermal conductivity of a material in one direction (U, V or W).

	The conductivity lambda in W/mK depends on the liquid moisture content Theta_l, the temperature
	and the ice content. It is given by up to three tabulated functions or by the dry value LAMBDA
	alone (standard model: LAMBDA + 0.56 Theta_l + 2.33 Theta_ice). Functions given relative to the
	dry value are scaled by prepareCalculation().
*/
class ThermalTransport : public MaterialFunctionBase {
public:
	/*! Tabulated functions of the section (keywords of "ThermalTransport::Functions"). */
	enum Functions {
		/*! lambda over Theta_l in m3/m3. */
		F_lambda_Thetal,
		/*! lambda over temperature in C. */
		F_lambda_T,
		/*! lambda of the frozen material over the water content in m3/m3. */
		F_lambda_Thetaice,
		NUM_F
	};

	/*! Model selected by prepareCalculation() (m_modelType). */
	enum ModelType {
		/*! lambda(Theta_l). */
		MT_THETAL		= 0,
		/*! lambda(T). */
		MT_T			= 1,
		/*! lambda(Theta_l) combined with lambda(T). */
		MT_THETAL_T		= 2,
		/*! Standard model from the dry value. */
		MT_STANDARD		= 3,
		/*! No conductivity model; the conductivity is 0. */
		MT_NONE			= 4
	};

	ThermalTransport();

	/*! Reads the section lines (without title). \throw ZEK::Exception "Error reading thermal transport data!" */
	void read(const std::vector<std::string> & data) override;
	/*! Reads the section text (without title). \throw ZEK::Exception "Error reading thermal transport data!" */
	void read(const std::string & data) override;
	/*! Reads the three splines and the model list. */
	void readBinary(std::istream & in) override;
	/*! Writes the section "[HEAT_TRANSPORT]", "[HEAT_TRANSPORT_V]" or "[HEAT_TRANSPORT_W]".
		\throw ZEK::Exception "Invalid material transport direction type!" for another direction.
	*/
	void write(std::ostream & out, unsigned int indent, int direction, bool writeEmpty) const override;
	/*! Writes the three splines and the model list. */
	void writeBinary(std::ostream & out) const override;
	/*! Back to the constructed state: no functions, no model. */
	void clear() override;

	/*! Scales relative functions, chooses the model for the direction (0 U, 1 V, 2 W) and checks it.
		A missing LAMBDA of the direction is no error: the object stays without model.
		\throw ZEK::Exception "Error initializing thermal transport functionality for calculation."
	*/
	void prepareCalculation(const Material & m, int direction);

	/*! Turns a relative lambda(Theta_l) (over the saturation degree, 1 at 0) or a relative lambda(T)
		(1 at 23 C) into absolute functions with THETA_POR and LAMBDA.
		\throw ZEK::Exception when the scaled function cannot be stored.
	*/
	void denormalize(const Material & m);

	/*! Warns about functions that do not match the base parameters.
		\throw ZEK::Exception for a dry value <= 0 where the model needs it.
	*/
	void checkLimits(const Material & m) const;

	/*! Thermal conductivity in W/mK.
		\param Thetal Liquid moisture content in m3/m3.
		\param T Temperature in K.
		\param Thetaice Ice content in m3/m3 (ice mass density / 916.7 kg/m3).
	*/
	double lambda_Thetal_T(double Thetal, double T, double Thetaice) const;

	/*! Tabulated functions, indexed by Functions. */
	ZEK::LinearSpline	m_functions[NUM_F];
	/*! Selected model (ModelType). */
	int					m_modelType = MT_NONE;
	/*! Dry conductivity of the direction in W/mK. */
	double				m_lambda = 0;
	/*! If true, THETA_EFF is not usable and the moisture content is taken as 0. */
	bool				m_noThetaEff = true;
	/*! If true (model 2 with two relative functions), lambda = LAMBDA f(Theta_l) f(T). */
	bool				m_scaled = false;
};

} // namespace PORA

#endif // PORA_ThermalTransportH
