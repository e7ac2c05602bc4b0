#ifndef PORA_MaterialCheckEntryH
#define PORA_MaterialCheckEntryH

#include <string>
#include <vector>

namespace PORA {

class Material;

/*! One finding of the plausibility checks of a material (checkMaterial()): an error, a warning or
	a confirmation that something is present and usable, about a subject (a parameter, a function,
	a material kind) and possibly a related subject.

	The material database keeps the list of findings with each material and derives from it whether
	the material can be used for thermal or for hygrothermal calculations.
*/
class MaterialCheckEntry {
public:
	/*! Kinds of finding. */
	enum Code {
		C_FirstValueMismatch	= 0,	///< first function value does not match the base parameter
		C_FirstXNotZero			= 1,	///< first x value is not 0
		C_LastValueMismatch		= 2,	///< last function value is not the expected value
		C_LastXMismatch			= 3,	///< last x value is not the expected value
		C_ValueOutOfRange		= 4,	///< a function value is out of range
		C_UnusedData			= 5,	///< data given that the material's kind does not use
		C_NotMonotonic			= 6,	///< function values not monotonic
		C_NotValid				= 8,	///< function present but not valid
		C_ModelNotSupported		= 10,	///< moisture storage model not supported
		C_MultipleModels		= 11,	///< more than one moisture storage model
		C_UnknownModel			= 12,	///< unknown moisture storage model
		C_FunctionFromModel		= 13,	///< moisture storage function created from a model
		C_PorSmallerThanEff		= 15,	///< THETA_POR smaller than THETA_EFF
		C_Missing				= 16,	///< missing
		C_Excluded				= 17,	///< given although the kind excludes it, or value too small
		C_NoLiquidTransport		= 18,	///< no liquid transport function
		C_NoAirTransport		= 20,	///< no air transport data
		C_NoMoistureStorage		= 21,	///< no moisture storage function or model
		C_KlAndDl				= 22,	///< both liquid conductivity and diffusivity functions given
		C_Usable				= 23	///< present and usable (confirmation)
	};

	/*! What a finding is about. Functions are those of the U direction. */
	enum Subject {
		S_LambdaThetal			= 0,
		S_LambdaThetaIce		= 1,
		S_LambdaT				= 2,
		S_UT					= 3,
		S_MoistureStorageFunction = 4,	///< related subject only
		S_ThetalPC				= 5,
		S_PCThetal				= 6,
		S_RHThetal				= 7,	///< inverse of Theta_l(RH)
		S_ThetalRH				= 8,
		S_MwuT					= 9,
		S_LgKl					= 10,
		S_LgDl					= 11,
		S_LiquidTransport		= 12,
		S_LgKv					= 13,
		S_VaporTransport		= 14,	///< related subject only
		S_KgThetal				= 15,
		S_ThetaEff				= 16,
		S_ThetaPor				= 17,
		S_Lambda				= 18,
		S_Kleff					= 19,
		S_Dleff					= 20,
		S_Aw					= 21,
		S_Mew					= 22,
		S_Ce					= 23,
		S_Rho					= 24,
		S_Kg					= 25,
		S_MwuZeroEnd			= 26,	///< related subject only
		S_GaussModel			= 28,
		S_VanGenuchtenModel		= 29,
		S_StorageModel			= 30,
		S_MoistureStorage		= 31,
		S_KindAir				= 32,
		S_KindVaporTight		= 33,
		S_KindWaterTight		= 34,
		S_KindAirTight			= 35,
		S_KindWaterVaporTight	= 36,
		S_None					= 37
	};

	/*! A finding without subject, detail 3 and no message. */
	MaterialCheckEntry(bool error, bool warning, int code) :
		m_error(error), m_warning(warning), m_code(code)
	{
	}

	/*! Subject groups by material section. */
	static bool isThermalStorageSubject(int subject);
	static bool isThermalTransportSubject(int subject);
	static bool isMoistureStorageSubject(int subject);
	static bool isMoistureTransportSubject(int subject);
	static bool isAirTransportSubject(int subject);

	/*! True when no pure error (error without warning) concerns thermal storage, thermal transport,
		moisture storage, moisture transport or the dry air permeability KG (which every run of a
		material that is not air tight needs). */
	static bool hygrothermalUsable(const std::vector<MaterialCheckEntry> & entries);
	/*! True when no pure error concerns thermal storage, thermal transport or KG. */
	static bool thermalUsable(const std::vector<MaterialCheckEntry> & entries);

	/*! The finding is an error. */
	bool		m_error;
	/*! The finding is a warning (monotony errors are both). */
	bool		m_warning;
	/*! Kind of finding (Code). */
	int			m_code;
	/*! Subject of the finding (Subject). */
	int			m_subject = S_None;
	/*! A second subject the finding refers to (Subject). */
	int			m_relatedSubject = S_None;
	/*! 3 by default; 1 on monotony findings of function values; 0 on findings about the 0 C end of
		the unfrozen water function. */
	int			m_detail = 3;
	/*! Explanation; empty on most confirmations. */
	std::string	m_message;
};


/*! Checks base parameters and functions of a material for completeness and consistency with each
	other and with the material's kind (air, air tight, vapour tight, water tight).
	\param m The material (read, not necessarily prepared).
	\param thermalOnly If true, only the thermal checks run.
	\return The findings in the order they were made. Bad data never throws.
*/
std::vector<MaterialCheckEntry> checkMaterial(const Material & m, bool thermalOnly);

/*! Mean relative deviation of selected base parameters of a material from reference values, for the
	similarity filter of the material database.
	\param m The material.
	\param references r0 ... r6 for RHO, LAMBDA, MEW, AW, THETA_80, THETA_POR, THETA_EFF (base units);
		-1 means "not given"; missing entries count as not given.
	\param selection Bits 2 RHO, 4 LAMBDA, 8 MEW, 16 AW, 32 THETA_80, 64 THETA_POR, 128 THETA_EFF.
	\return The mean of |m - r| / m over the counted pairs; the largest double when none counts.
*/
double meanRelativeDeviation(const Material & m, const std::vector<double> & references, unsigned int selection);

} // namespace PORA

#endif // PORA_MaterialCheckEntryH
