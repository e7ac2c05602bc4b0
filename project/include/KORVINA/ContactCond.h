#ifndef KORVINA_ContactCondH
#define KORVINA_ContactCondH

#include <string>

#include <ZEK/Flag.h>
#include <ZEK/LinearSpline.h>
#include <ZEK/Parameter.h>

class TiXmlElement;

namespace KORVINA {

/*! What happens at the contact between two neighbouring elements: an exchange coefficient
	between air and material, a vapour barrier foil (constant or moisture-dependent sd-value),
	additional transfer resistances between layers, or a VOC mass transfer coefficient.

	prepareCalculation() derives the resistances implied by foils and fills a cache of five
	resistances that the flux modules read.
*/
class ContactCond {
public:
	/*! Types (keywords of "ContactCond::condition_t"). */
	enum condition_t {
		CT_AirMaterialBoundary,
		CT_Foil,
		CT_FoilAdaptive,
		CT_AdditionalResistance,
		CT_VOCMassTransfer,
		NUM_CT
	};

	/*! Kinds (keywords of "ContactCond::kind_t"). The undefined kind NUM_CK is the required
		kind of Foil and AdditionalResistance. */
	enum kind_t {
		CK_Exchange,
		CK_ExchangeVelocityDependent,
		CK_DirectionDependent,
		CK_DirectionIndependent,
		NUM_CK
	};

	/*! Parameters (keywords of "ContactCond::para_t"). */
	enum para_t {
		CP_HeatConductionResistance,		// m2K/W
		CP_VaporDiffusionResistance,		// m/s
		CP_VaporDiffusionSD,				// m
		CP_WaterConductionResistance,		// m/s
		CP_AirConvectionResistance,			// m/s
		CP_SaltDiffusionResistance,			// m2s/kg
		CP_VOCMassTransferCoefficient,		// m/s
		CP_HeatExchangeCoefficient,			// W/m2K
		CP_HeatExchangeSlope,				// J/m3K
		CP_HeatExchangeExponent,			// ---
		CP_VaporExchangeCoefficient,		// s/m
		CP_VaporExchangeSlope,				// s2/m2
		CP_VaporExchangeExponent,			// ---
		CP_WEIGHT_FACTOR_POS,				// ---
		CP_WEIGHT_FACTOR_NEG,				// ---
		CP_SCALING_A_POS,					// ---
		CP_SCALING_B_POS,					// ---
		CP_SCALING_C_POS,					// ---
		CP_SCALING_A_NEG,					// ---
		CP_SCALING_B_NEG,					// ---
		CP_SCALING_C_NEG,					// ---
		NUM_CP
	};

	/*! Flags (keywords of "ContactCond::flag_t"). */
	enum flag_t {
		CF_SDPositiveDirection,
		NUM_CF
	};

	/*! sd-value functions over relative humidity (keywords "sd+(rh)" and "sd-(rh)"). */
	enum function_t {
		FT_SdPositive,
		FT_SdNegative,
		NUM_FT
	};

	/*! Flux kinds of blocksFlux(). */
	enum fluxKind_t {
		FK_Heat			= 0,
		FK_Vapor		= 1,
		FK_LiquidWater	= 2,
		FK_Air			= 3,
		FK_Salt			= 4
	};

	/*! Slots of the resistance cache (note: not the order of the flux kinds). */
	enum resistance_t {
		R_HeatConduction,
		R_VaporDiffusion,
		R_AirConvection,
		R_WaterConduction,
		R_SaltDiffusion,
		NUM_R
	};

	/*! Vapour permeability of still air at 20 C in s: 2.662e-05 / (461.89 * 293.15). */
	static const double STILL_AIR_VAPOR_PERMEABILITY;

	/*! Reads a ContactCondition element. */
	void readXML(const TiXmlElement * element);

	/*! Validates by type; throws a ZEK::Exception on the first violation. */
	void checkParameters() const;

	/*! Derives the foil resistances and fills m_resistances. */
	void prepareCalculation();

	/*! True when the contact blocks the given flux kind (fluxKind_t). */
	bool blocksFlux(int fluxKind) const;

	/*! True for every type except AirMaterialBoundary. */
	// ---- Writers that come with the editor-side library (KORVINAEDIT); defined there ----

	/*! Appends an empty comment and the ContactCondition element. Throws for an undefined type. */
	void writeXML(TiXmlElement * parent) const;

	bool isNotAirMaterialBoundary() const { return m_type != CT_AirMaterialBoundary; }

	/*! True when the parameter is set. */
	bool paraSet(para_t p) const { return !m_para[p].name.empty(); }

	/*! Identifies the condition. */
	std::string			m_name;
	/*! The type. */
	condition_t			m_type = NUM_CT;
	/*! The kind. */
	kind_t				m_kind = NUM_CK;
	/*! Parameters, indexed by para_t. */
	ZEK::Parameter		m_para[NUM_CP];
	/*! Name of the foil product (required for the foil types). */
	std::string			m_foilName;
	/*! Flags, indexed by flag_t. */
	ZEK::Flag			m_flag[NUM_CF];
	/*! sd-value in m over relative humidity (fraction), indexed by function_t. */
	ZEK::LinearSpline	m_sdFunctions[NUM_FT];
	/*! Cached resistances in base units, indexed by resistance_t; filled by prepareCalculation(). */
	double				m_resistances[NUM_R] = {0, 0, 0, 0, 0};
};

} // namespace KORVINA

#endif // KORVINA_ContactCondH
