#ifndef PORA_ThermalStorageH
#define PORA_ThermalStorageH

#include <ZEK/LinearSpline.h>

#include <PORA/MaterialFunctionBase.h>

namespace PORA {

class Material;

/*! Heat storage of a material: the heat content u in J/m3 over the temperature T in K.

	When the tabulated function "u(T)" is given, prepareCalculation() builds its inverse T(u).
	Without it the heat balance uses the standard storage from RHO and CE, which
	prepareCalculation() only checks.
*/
class ThermalStorage : public MaterialFunctionBase {
public:
	/*! Tabulated functions of the section (keywords of "ThermalStorage::Functions"). */
	enum Functions {
		/*! Heat content over temperature: x in K, y in J/m3. */
		F_u_T,
		NUM_F
	};

	ThermalStorage();

	/*! Reads the section lines (without title). \throw ZEK::Exception wrapping the cause. */
	void read(const std::vector<std::string> & data) override;
	/*! Reads the section text (without title). \throw ZEK::Exception wrapping the cause. */
	void read(const std::string & data) override;
	/*! Reads u(T) and T(u) in the binary spline form. */
	void readBinary(std::istream & in) override;
	/*! Writes the section "[THERMAL_STORAGE]" with u(T) only, 12 significant digits, no model blocks.
		The direction is ignored.
	*/
	void write(std::ostream & out, unsigned int indent, int direction, bool writeEmpty) const override;
	/*! Writes u(T) and T(u) in the binary spline form. */
	void writeBinary(std::ostream & out) const override;
	/*! Empties u(T) and T(u). */
	void clear() override;

	/*! Builds T(u) from u(T), or checks RHO and CE when u(T) is not given.
		\throw ZEK::Exception "Error initializing thermal storage functionality for calculation."
	*/
	void prepareCalculation(const Material & m);

	/*! Tabulated functions, indexed by Functions. */
	ZEK::LinearSpline	m_functions[NUM_F];
	/*! Inverse of u(T): x = u in J/m3, y = T in K; empty unless prepared with a given u(T). */
	ZEK::LinearSpline	m_Tu;
};

} // namespace PORA

#endif // PORA_ThermalStorageH
