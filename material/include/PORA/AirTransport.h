#ifndef PORA_AirTransportH
#define PORA_AirTransportH

#include <ZEK/LinearSpline.h>

#include <PORA/MaterialFunctionBase.h>

namespace PORA {

class Material;

/*! Air permeability of a material in one direction (U, V or W).

	The permeability Kg in s is given over the liquid moisture content Theta_l in m3/m3, either as
	the tabulated function "Kg(Theta_l)" or by the standard airflow model, which falls linearly from
	the dry value KG at Theta_l = 0 to 0 at the pore volume.

	Usage: read() the section, prepareCalculation() once, then evaluate Kg_Thetal().
*/
class AirTransport : public MaterialFunctionBase {
public:
	/*! Tabulated functions of the section (keywords of "AirTransport::Functions"). */
	enum Functions {
		/*! Kg over Theta_l: x in m3/m3, y in s. */
		F_Kg_Thetal,
		NUM_F
	};

	/*! Model selected by prepareCalculation() (m_modelType). */
	enum ModelType {
		/*! The tabulated function Kg(Theta_l). */
		MT_SPLINE	= 0,
		/*! Linear in Theta_l between KG at 0 and 0 at the pore volume. */
		MT_STANDARD	= 1,
		/*! No air transport model. */
		MT_NONE		= 2
	};

	AirTransport();

	/*! Reads the section lines (without title). \throw ZEK::Exception "Error reading air transport data!" */
	void read(const std::vector<std::string> & data) override;
	/*! Reads the section text (without title). \throw ZEK::Exception "Error reading air transport data!" */
	void read(const std::string & data) override;
	/*! Reads the binary form: the spline, then the model list. */
	void readBinary(std::istream & in) override;
	/*! Writes the section "[AIR_TRANSPORT]", "[AIR_TRANSPORT_V]" or "[AIR_TRANSPORT_W]".
		\throw ZEK::Exception "Invalid material transport direction type!" for another direction.
	*/
	void write(std::ostream & out, unsigned int indent, int direction, bool writeEmpty) const override;
	/*! Writes the binary form: the spline, then the model list. */
	void writeBinary(std::ostream & out) const override;
	/*! Back to the constructed state: no function, no model, constant with Kg 0. */
	void clear() override;

	/*! Chooses the model for the direction (0 U, 1 V, 2 W) from the material's parameters.
		Air-tight materials stay without model. An air material without usable THETA_POR and
		THETA_EFF gets both set to 1 m3/m3.
		\throw ZEK::Exception "Error initializing air transport functionality for calculation."
	*/
	void prepareCalculation(Material & m, int direction);

	/*! Checks the tabulated function against KG and the pore volume (spline model only).
		\throw ZEK::Exception describing the first violated limit.
	*/
	void checkLimits(const Material & m) const;

	/*! Air permeability in s at the liquid moisture content Theta_l in m3/m3. */
	double Kg_Thetal(double Thetal) const;

	/*! Tabulated functions, indexed by Functions. */
	ZEK::LinearSpline	m_functions[NUM_F];
	/*! Selected model (ModelType). */
	int					m_modelType = MT_NONE;
	/*! Pore volume in m3/m3 used by the standard model and the limit check. */
	double				m_thetaPor = 0;
	/*! Air permeability of the dry material in s. */
	double				m_kgDry = 0;
	/*! If true, Kg_Thetal() returns m_kgDry. */
	bool				m_constant = true;
};

} // namespace PORA

#endif // PORA_AirTransportH
