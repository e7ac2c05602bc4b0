#ifndef PORA_MoistureTransportH
#define PORA_MoistureTransportH

#include <ZEK/LinearSpline.h>

#include <PORA/MaterialFunctionBase.h>

namespace PORA {

class Material;
class MoistureStorage;

/*! Liquid and vapour transport of a material in one direction (U, V or W).

	Liquid transport is given by the liquid conductivity "lgKl(Theta_l)" or the liquid diffusivity
	"lgDl(Theta_l)"; preparation tabulates from it the Kirchhoff potential Psi(Theta_l), the integral
	of the conductivity over the liquid pressure. Vapour transport is given by "lgKv(Theta_l)", by
	"mew(RH)" or by the constant diffusion resistance factor MEW of the direction.

	The moisture storage group of the same material must be prepared before this group.
	Evaluation is const and stateless.
*/
class MoistureTransport : public MaterialFunctionBase {
public:
	/*! Tabulated functions of the section (keywords of "MoistureTransport::Functions"). */
	enum Functions {
		/*! log10 of the liquid conductivity in s over Theta_l. */
		F_lgKl_Thetal,
		/*! log10 of the liquid diffusivity in m2/s over Theta_l. */
		F_lgDl_Thetal,
		/*! log10 of the vapour permeability in s over Theta_l. */
		F_lgKv_Thetal,
		/*! Vapour diffusion resistance factor over RH. */
		F_mew_RH,
		NUM_F
	};

	/*! Liquid transport model. */
	enum class LiquidModel {
		/*! The liquid conductivity curve. */
		KL,
		/*! The liquid diffusivity curve. */
		DL,
		/*! No liquid transport. */
		NONE
	};

	/*! Vapour diffusion model. */
	enum class VaporModel {
		/*! The vapour permeability curve. */
		KV_SPLINE,
		/*! The still-air formula with mew(RH). */
		MEW_RH_SPLINE,
		/*! The still-air formula with the constant factor m_mew. */
		MEW_CONSTANT,
		/*! No vapour diffusion. */
		NONE
	};

	MoistureTransport();

	/*! Reads the section lines (without title). \throw ZEK::Exception "Error reading moisture transport material data!" */
	void read(const std::vector<std::string> & data) override;
	/*! Reads the section text (without title). \throw ZEK::Exception "Error reading moisture transport material data!" */
	void read(const std::string & data) override;
	/*! Reads the four splines and the model list. */
	void readBinary(std::istream & in) override;
	/*! Writes the section "[MOISTURE_TRANSPORT]", "[MOISTURE_TRANSPORT_V]" or "[MOISTURE_TRANSPORT_W]".
		\throw ZEK::Exception "Invalid material transport direction type!" for another direction.
	*/
	void write(std::ostream & out, unsigned int indent, int direction, bool writeEmpty) const override;
	/*! Writes the four splines and the model list (not the potential). */
	void writeBinary(std::ostream & out) const override;
	/*! Back to the constructed state: no functions, no potential, both models NONE. */
	void clear() override;

	/*! Liquid conductivity in s at Theta_l: 10^lgKl(Theta_l); 0 without lgKl curve. */
	double Kl_Thetal(double Thetal) const;
	/*! Vapour permeability in s at Theta_l and the relative humidity RH (0..1); 0 without model. */
	double Kv_Thetal(double Thetal, double RH) const;
	/*! Kirchhoff potential in kg/(m s) at Theta_l; 0 without liquid model. */
	double Psi_Thetal(double Thetal) const;

	/*! Scales normalised curves, selects the liquid and vapour models of the direction and
		tabulates the Kirchhoff potential.
		\param m The material. With m.m_materialErrorsFatal a falling liquid function is an error,
			otherwise a warning.
		\param direction 0 U, 1 V, 2 W.
		\param storage The material's moisture storage group, already prepared.
		\throw ZEK::Exception "Error initializing moisture transport functionality for calculation."
	*/
	void prepareCalculation(const Material & m, int direction, const MoistureStorage & storage);

	/*! Turns normalised lgKl, lgDl and lgKv curves into absolute ones with the parameters KLEFF,
		DLEFF and MEW of the direction (those of U when the direction's own are not set).
		\throw ZEK::Exception when a needed parameter is missing or not positive.
	*/
	void denormalize(const Material & m, int direction = 0);

	/*! Reports the first falling interval of the liquid function, as an error when the material's
		m_materialErrorsFatal is set, otherwise as a warning.
		\throw ZEK::Exception for a falling liquid function when material errors are fatal.
	*/
	void checkLiquidFunctionMonotony(const Material & m) const;

	/*! Tabulates the Kirchhoff potential m_psi from the liquid function and the material's
		moisture storage function (evaluated at 293.15 K).
		\param m The material (THETA_EFF is used).
		\param storage The material's moisture storage group, already prepared.
		\throw ZEK::Exception "Error while generating Psi spline!"
	*/
	void prepareKichhoffPotential(const Material & m, const MoistureStorage & storage);

	/*! Tabulated functions, indexed by Functions. */
	ZEK::LinearSpline	m_functions[NUM_F];
	/*! Kirchhoff potential: x Theta_l, y Psi in kg/(m s). */
	ZEK::LinearSpline	m_psi;
	/*! Liquid transport model of the direction. */
	LiquidModel			m_liquidModel = LiquidModel::NONE;
	/*! Vapour diffusion model of the direction. */
	VaporModel			m_vaporModel = VaporModel::NONE;
	/*! Vapour diffusion resistance factor for MEW_CONSTANT. */
	double				m_mew = 0;
	/*! Pore volume in m3/m3 used by the vapour formulas. */
	double				m_thetaPor = 0;

private:
	/*! Reads the lines of a section; lineForm selects the checks and messages of the line form. */
	void readLines(const std::vector<std::string> & lines, bool lineForm);
};

} // namespace PORA

#endif // PORA_MoistureTransportH
