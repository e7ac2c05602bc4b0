#ifndef KORVINA_PhysicalRangeH
#define KORVINA_PhysicalRangeH

#include <string>

namespace KORVINA {

/*! The range of physically meaningful values of each quantity a user or a host enters.
	One rule per quantity: the editor's forms, the imports, the co-simulation inputs and the
	solver's set-up all ask here, so a value one of them takes is a value the others take too.
	Values are given in the quantity's base unit (K, ---, Pa, W/m2, ...).
*/
class PhysicalRange {
public:
	/*! Quantities with a range rule. New quantities are appended. */
	enum Quantity {
		Temperature,				///< K, from absolute zero to 200 C
		RelativeHumidity,			///< ---, 0 to 1 (0 to 100 %)
		CloudCover,					///< ---, 0 to 1 (0 to 100 %)
		VaporPressure,				///< Pa, 0 to 1e6
		GasPressure,				///< Pa, 0 to 1e7
		WindVelocity,				///< m/s, 0 to 150
		ShortWaveRadiation,			///< W/m2, 0 to 5000
		LongWaveRadiation,			///< W/m2, 0 to 5000
		RainFlux,					///< kg/m2s, 0 to 1
		HeatTransferCoefficient,	///< W/m2K, 0 to 10000
		MassFlow,					///< kg/s, 0 to 1000
		SdValue,					///< m, 0 to 100000
		VOCTransferCoefficient,		///< m/s, 0 to 1000
		MoistureContent,			///< kg/m3, 0 to 1000
		VaporTransferCoefficient,	///< s/m, 0 to 100
		SurfaceCoefficient,			///< ---, 0 to 1 (absorption and emission coefficients of a surface)
		VolumetricMoistureContent,	///< m3/m3, 0 to 1
		OutputStepSize,				///< s, 1 (a finer output step only fills the disk) to 1e12
		CellWidth,					///< m, 1 um (as the imports) to 1e6
		SimulationDuration,			///< s, 1 s to 1000 a (a longer run never ends in any useful time)
		HeatExchangerCoefficient,	///< W/K, 0 to 1e6 (a larger exchanger only makes the run too stiff to solve)
		AirPermeance,				///< m3/m2sPa, 0 to 100 m3/m2hPa (a wall with open joints lies far below)
		BuildingHeight,				///< m, 0 to 1000 (above the tallest building)
		MechanicalPressure,			///< Pa, 0 to 10000 (far above any ventilation system or storm)
		TemperatureDifference,		///< K, 0 to 473.15 (the span of the temperature range)
		NUM_Quantity
	};

	/*! Empty when the value lies in the quantity's range, else the reason as the end of a
		sentence, for example "below absolute zero (-273.15 C)." or "not a finite number.".
	*/
	static std::string problem(Quantity q, double baseValue);

	/*! Lowest accepted value in the base unit. */
	static double minimum(Quantity q);
	/*! Highest accepted value in the base unit. */
	static double maximum(Quantity q);
	/*! Name of the base unit the limits are given in. */
	static const char * baseUnit(Quantity q);
};

} // namespace KORVINA

#endif // KORVINA_PhysicalRangeH
