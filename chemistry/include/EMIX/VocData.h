#ifndef EMIX_VocDataH
#define EMIX_VocDataH

#include <string>

#include <ZEK/LinearSpline.h>

namespace EMIX {

/*! Marker of a number that the VOC database does not give. */
constexpr double UNSET_VALUE = -1e-100;

/*! Physical data of one volatile organic compound (an entry of table VOC_DATA). */
class VocData {
public:
	/*! Reads one entry (nine lines); appends a message to errmsg and returns false on failure.
		A value of lines 6 to 9 that is not a number throws ZEK::Exception.
	*/
	bool read(const std::string & entryText, std::string & errmsg);

	/*! Back to the empty state: texts empty, numbers unset, splines empty. */
	void clear();

	/*! Specific gas constant in J/(kg K): 8.314472 / m_molarMass. */
	double R() const;

	/*! Diffusion coefficient in air at T (K) in m2/s; throws ZEK::Exception without data. */
	double Dair(double T) const;

	/*! Saturation density at T (K); throws ZEK::Exception without data. */
	double rhosat(double T) const;

	/*! VOC identifier (case-sensitive). */
	std::string			m_id;
	std::string			m_description;
	std::string			m_formula;
	/*! Molar mass in kg/mol. */
	double				m_molarMass = UNSET_VALUE;
	/*! Liquid density in kg/m3. */
	double				m_liquidDensity = UNSET_VALUE;
	/*! Saturation density over temperature in K. */
	ZEK::LinearSpline	m_saturationDensity;
	/*! Diffusion coefficient in air (m2/s) over temperature in K. */
	ZEK::LinearSpline	m_diffusionCoefficient;
};

} // namespace EMIX

#endif // EMIX_VocDataH
