#ifndef PORA_VaporContactResistanceModelH
#define PORA_VaporContactResistanceModelH

#include <ZEK/LinearSpline.h>

#include <PORA/MaterialFunctionBase.h>

namespace PORA {

/*! Vapour diffusion resistance of a thin layer between two materials (for example a foil).

	The layer is described by the sd value over relative humidity for both sides ("sd+(rh)" and
	"sd-(rh)"), a weight factor and three scaling coefficients per side. The simulation engine only
	reads, writes and copies this group; the project editor uses it for contact conditions.
	The group keeps no model blocks.
*/
class VaporContactResistanceModel : public MaterialFunctionBase {
public:
	/*! Tabulated functions (keywords of "VaporContactResistanceModel::Functions"). */
	enum Functions {
		/*! sd value over RH, positive side. */
		F_sdPos_rh,
		/*! sd value over RH, negative side. */
		F_sdNeg_rh,
		NUM_F
	};

	/*! Parameters (keywords of "VaporContactResistanceModel::Param"). */
	enum Param {
		P_WeightFactorPos,
		P_WeightFactorNeg,
		P_ScalingAPos,
		P_ScalingBPos,
		P_ScalingCPos,
		P_ScalingANeg,
		P_ScalingBNeg,
		P_ScalingCNeg,
		NUM_P
	};

	VaporContactResistanceModel();

	/*! Reads the section lines (without title).
		\throw ZEK::Exception "Error reading material vapor transport resistance section!"
	*/
	void read(const std::vector<std::string> & data) override;
	/*! Reads the section text (without title).
		\throw ZEK::Exception "Error reading vapor transport resistance section!"
	*/
	void read(const std::string & data) override;
	/*! Reads both splines and the eight parameters as raw doubles. */
	void readBinary(std::istream & in) override;
	/*! Writes the section "[VAPOR_CONTACT_RESISTANCE]" (always, also when empty); the direction is
		ignored.
	*/
	void write(std::ostream & out, unsigned int indent, int direction, bool writeEmpty) const override;
	/*! Writes both splines and the eight parameters as raw doubles. */
	void writeBinary(std::ostream & out) const override;
	/*! Empties both functions and sets the parameters to their initial values. */
	void clear() override;

	/*! Tabulated functions, indexed by Functions. */
	ZEK::LinearSpline	m_functions[NUM_F];
	/*! Parameters, indexed by Param (weight factors 1, scaling coefficients 0 initially). */
	double				m_para[NUM_P];

private:
	/*! Reads the lines of a section; lineForm selects the checks of the line form. */
	void readLines(const std::vector<std::string> & lines, bool lineForm);
};

} // namespace PORA

#endif // PORA_VaporContactResistanceModelH
