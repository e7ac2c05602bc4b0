#ifndef KORVINA_ClimateCondH
#define KORVINA_ClimateCondH

#include <string>
#include <vector>

#include <ZEK/Flag.h>
#include <ZEK/LinearSpline.h>
#include <ZEK/Parameter.h>
#include <ZEK/Path.h>

#include <KORVINA/PhysicalRange.h>

class TiXmlElement;

namespace KORVINA {

/*! One named, time-dependent scalar quantity of the surroundings of a construction
	(outdoor temperature, relative humidity, rain flux, source rate, ...).

	The values come from a constant, a (double) sine wave, tabulated data, an external model or
	the location climate. Boundary and field conditions refer to climate conditions by name.

	Life cycle: read (or constructed) -> data given with setData() (tabulated data only) ->
	prepareCalculation() -> calcCurrentValue() whenever the simulation time changes.

	The raw tabulated data (m_data) are never changed by the preparation: shift and clipping
	are applied to a prepared copy (m_preparedData), so preparing twice gives the same result.

	All values are held in the base unit of the quantity; times in s.
*/
class ClimateCond {
public:
	/*! The quantity (keywords of "ClimateCond::condition_t"). */
	enum condition_t {
		CT_Temperature,					// C
		CT_RelativeHumidity,			// %
		CT_VaporPressure,				// Pa
		CT_GasPressure,					// Pa
		CT_RainFluxNormal,				// l/m2s
		CT_RainFluxHorizontal,			// l/m2s
		CT_WindDirection,				// Deg
		CT_WindVelocity,				// m/s
		CT_SWRadiationImposed,			// W/m2
		CT_SWRadiationDirect,			// W/m2
		CT_SWRadiationDiffuse,			// W/m2
		CT_LWRadiationFlux,				// W/m2
		CT_CloudCoverage,				// %
		CT_SkyTemperature,				// C
		CT_LWRadiationSkyEmission,		// W/m2
		CT_LWRadiationGroundEmission,	// W/m2
		CT_PressureHead,				// m
		CT_SolutionConcentration,		// mol/kg
		CT_WaterFlux,					// kg/m2s
		CT_HeatFlux,					// W/m2
		CT_VOCDensity,					// ug/m3
		CT_WaterSource,					// kg/m3s
		CT_EnergySource,				// J/m3s
		CT_VOCSource,					// mg/m3s
		CT_FluidFlowRate,				// m3/s
		CT_MassFlowRate,				// kg/s
		CT_FluidChangeRate,				// 1/h
		CT_Percentage,					// %
		CT_HeatTransferCoefficient,		// W/m2K
		CT_Power,						// W
		CT_Velocity,					// m/s
		NUM_CT
	};

	/*! Source of the values (keywords of "ClimateCond::kind_t"). */
	enum kind_t {
		CK_Constant,
		CK_Sinus,
		CK_DoubleSinus,
		CK_TabulatedData,
		CK_External,
		CK_WTX,
		NUM_CK
	};

	/*! Parameters (keywords of "ClimateCond::para_t"). */
	enum para_t {
		CP_ConstantValue,
		CP_MeanValue,
		CP_Amplitude1,
		CP_OscPeriod1,
		CP_PhaseShift1,
		CP_Amplitude2,
		CP_OscPeriod2,
		CP_PhaseShift2,
		CP_ShiftValue,
		CP_MaxClippingValue,
		CP_MinClippingValue,
		NUM_CP
	};

	/*! Flags (keywords of "ClimateCond::flag_t"). */
	enum flag_t {
		CF_UseInterpolation,
		CF_ExtendData,
		CF_Cyclic,
		NUM_CF
	};

	/*! Seconds of one year of climate data (365 days, no leap days). */
	static const double SECONDS_PER_YEAR;

	/*! No quantity, no kind, empty name; UseInterpolation and Cyclic on. */
	ClimateCond();

	/*! A condition of the location climate: quantity q, name locationDataName(q) and kind WTX;
		for a quantity the location climate does not provide the name is empty and the kind
		undefined. No flag is set.
	*/
	explicit ClimateCond(condition_t q);

	/*! "[current location]::" + the quantity's keyword for the quantities of the location
		climate, the empty text for all others.
	*/
	static std::string locationDataName(condition_t q);

	/*! Reads a ClimateCondition element. */
	void readXML(const TiXmlElement * element);

	/*! Accepts loaded tabulated data.
		\param dataStartYear Calendar year at which the time axis begins (below 0: not set).
		\param timePoints Time points in s from the start of that year.
		\param values Values in unit.
		\param quantityKeyword The quantity the data file declares (a mismatch gives a warning).
		\param unit Unit of the values; they are stored in its base unit.
	*/
	void setData(int dataStartYear, const std::vector<double> & timePoints, const std::vector<double> & values,
				 const std::string & quantityKeyword, const ZEK::Unit & unit);

	/*! Checks the parameters of the kind and prepares the evaluation; throws on failure. */
	void prepareCalculation();

	/*! Why a value (in the base unit) of this quantity cannot be physical, by the shared range
		rule of its quantity (temperatures, humidity and cloud cover, pressures, wind speed, rain,
		radiation, heat transfer coefficients, mass flows); a quantity without a rule refuses only
		values that are no finite number. The empty text for a value that can be. */
	std::string physicalRangeProblem(double baseValue) const;
	/*! The quantity whose range rule physicalRangeProblem() applies, PhysicalRange::NUM_Quantity
		for a quantity without a rule. */
	PhysicalRange::Quantity physicalRangeQuantity() const;
	/*! The reason the clipping values cannot be used together (the lower one above the upper one,
		which would hold the condition at the lower value), naming both; empty when they fit or
		one of them is not set. */
	std::string clippingProblem() const;
	/*! The reason why the first value of a table (values in unit) lies outside the physical range
		of the condition's quantity, with index set to its position; empty (index = size) when every
		value lies inside. Measured relative humidities up to MEASURED_RH_TOLERANCE above 100 % are
		clipped to 100 % in values (a warning names the condition and the count). */
	std::string tabulatedValueProblem(std::vector<double> & values, const ZEK::Unit & unit,
									  std::size_t & index) const;
	/*! physicalRangeProblem() for a measured value (base unit): a relative humidity up to
		MEASURED_RH_TOLERANCE above 1 (100 %), as humidity sensors give it, is clipped to 1. */
	std::string measuredValueProblem(double & baseValue) const;
	/*! The check the location climate data are read with (WTX::ClimateDataLoader::ValueCheck):
		the component's value in the loader's unit by measuredValueProblem() of the location
		climate condition of that component. */
	static std::string locationValueProblem(unsigned int component, double & value);

	/*! How far above 100 % a measured relative humidity may lie to be clipped to 100 % instead
		of being refused (base unit: 0.03 = 3 %). */
	static const double MEASURED_RH_TOLERANCE;
	/*! A value of the quantity (base unit) in the unit parameter p is entered in, with that unit. */
	std::string valueText(double baseValue, para_t p) const;

	/*! Updates m_currentValue for time t (s since the start of simulationStartYear). */
	void calcCurrentValue(unsigned int simulationStartYear, double t);

	/*! Throws unless the extremes of a generated wave (mean value plus and minus amplitude, then
		clipped) lie in the physical range. */
	void checkGeneratedExtremes(double amplitude, const char * funcId) const;

	/*! Writes the raw tabulated data as a single-quantity climate data file, replacing a file
		at the path. Each line of header becomes a comment line. With convertToDefaultUnit the
		values are written in the quantity's default unit, otherwise in its base unit.
		Throws a ZEK::Exception when the file cannot be opened or written.
	*/
	void writeCCDFile(const ZEK::Path & fname, const std::string & header, bool convertToDefaultUnit) const;

	// ---- Writers that come with the editor-side library (KORVINAEDIT); defined there ----

	/*! Appends an empty comment and the ClimateCondition element; parameters and flags are
		written only where they differ from a new climate condition. Throws for an undefined
		type or kind. */
	void writeXML(TiXmlElement * parent) const;

	/*! True when the flag is set and on. */
	bool flagOn(flag_t f) const { return !m_flag[f].name.empty() && m_flag[f].state; }
	/*! True when the parameter is set. */
	bool paraSet(para_t p) const { return !m_para[p].name.empty(); }

	/*! The quantity. */
	condition_t				m_type = NUM_CT;
	/*! Identifies the condition; references from other definitions use it. */
	std::string				m_name;
	/*! Source of the values. */
	kind_t					m_kind = NUM_CK;
	/*! Parameters, indexed by para_t. */
	ZEK::Parameter			m_para[NUM_CP];
	/*! Flags, indexed by flag_t. */
	ZEK::Flag				m_flag[NUM_CF];
	/*! Data file of a TabulatedData condition (may hold placeholders). */
	ZEK::Path				m_filename;
	/*! Name of a substance, held for the users of the condition. */
	std::string				m_species;
	/*! Calendar year at which the time axis of the data begins; below 0 = not set. */
	int						m_dataStartYear = -1;
	/*! Raw tabulated data: x time points in s, y values in the base unit. */
	ZEK::LinearSpline		m_data;
	/*! The data used for evaluation: m_data with shift and clipping applied, made by prepareCalculation(). */
	ZEK::LinearSpline		m_preparedData;
	/*! Result of the last preparation or evaluation, base unit. */
	double					m_currentValue = 0;
	/*! 2 pi / OscPeriod1 in 1/s, set by prepareCalculation(). */
	double					m_angularFrequency1 = 0;
	/*! 2 pi / OscPeriod2 in 1/s, set by prepareCalculation(). */
	double					m_angularFrequency2 = 0;
};

/*! The name by which definitions refer to the location climate's condition of quantity q:
	the same text as ClimateCond::locationDataName().
*/
inline std::string locationClimateReference(ClimateCond::condition_t q) {
	return ClimateCond::locationDataName(q);
}

} // namespace KORVINA

#endif // KORVINA_ClimateCondH
