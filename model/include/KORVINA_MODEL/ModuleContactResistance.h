#ifndef KORVINA_MODEL_ModuleContactResistanceH
#define KORVINA_MODEL_ModuleContactResistanceH

namespace KORVINA {
	class ContactCond;
}

namespace KORVINA_MODEL {

struct Side;

/*! Contact resistances of inner sides for heat and vapour transport: exchange coefficients
	between an air cavity and a material (constant or depending on the air velocity), foils,
	additional resistances and humidity-adaptive foils.
*/
class ModuleContactResistance {
public:
	/*! Quantity slots that the velocity-dependent exchange reads; valid is false when the model
		has no velocity-dependent contact (the velocity is then taken as 0). */
	struct AirFlowSlots {
		bool			m_valid = false;
		unsigned int	m_temperature = 0;
		unsigned int	m_gasPressure = 0;
		unsigned int	m_airFlux = 0;
	};

	/*! Resolves the slots when the model has a velocity-dependent contact condition. */
	static AirFlowSlots resolveAirFlowSlots();

	/*! Air velocity in m/s along the contact side in the air element of the side (the left one
		when it is an air material, else the right one); air fluxes of missing or boundary sides
		count as 0. */
	static double airVelocity(const Side & side, const AirFlowSlots & slots);

	/*! True when the side joins two different materials of which one is an air material and the
		contact is an air/material boundary. */
	static bool isAirMaterialExchange(const Side & side, const KORVINA::ContactCond & contact);

	/*! Heat exchange coefficient of an air/material boundary in W/(m2 K) for its kind. */
	static double heatExchangeCoefficient(const Side & side, const KORVINA::ContactCond & contact,
										  const AirFlowSlots & slots);
	/*! Vapour exchange coefficient of an air/material boundary in s/m for its kind. */
	static double vaporExchangeCoefficient(const Side & side, const KORVINA::ContactCond & contact,
										   const AirFlowSlots & slots);

	/*! True when the contact stops the flux kind (ContactCond::fluxKind_t). An air/material
		boundary stops heat or vapour only when its coefficient for its kind is 0. */
	static bool blocks(const Side & side, const KORVINA::ContactCond & contact, int fluxKind,
					   const AirFlowSlots & slots);

	/*! Contact heat resistance in m2 K/W (0 without contact). */
	static double heatResistance(const Side & side, const KORVINA::ContactCond * contact, const AirFlowSlots & slots);
	/*! Contact vapour resistance in m/s and the exchange coefficient beta (0 unless the contact is
		an air/material boundary); phiL and phiR are the relative humidities of both elements. */
	static double vaporResistance(const Side & side, const KORVINA::ContactCond * contact, const AirFlowSlots & slots,
								  double phiL, double phiR, double & beta);
	/*! Vapour resistance in m/s of a humidity-adaptive foil between the relative humidities phiL
		(lower coordinate) and phiR (upper coordinate), as fractions, on a side of the grid
		direction 0/1/2; used by inner sides and by boundary sides with a foil contact. */
	static double adaptiveFoilVaporResistance(int direction, const KORVINA::ContactCond & contact, double phiL,
											  double phiR);
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleContactResistanceH
