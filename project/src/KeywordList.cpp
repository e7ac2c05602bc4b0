/*
 * Translates between enumeration indices and the keywords, descriptions and default units that
 * belong to them. Each enumeration type has a constant array whose row number is the index, and
 * ENUMERATIONS maps the type's name to that array. Lookups by index go through findEntry(),
 * lookups by keyword through scan(); the public functions turn a failed lookup into an exception,
 * except that IsValidKeyword() returns false for an unknown keyword. Callers such as Interval pass
 * their enumerators as the index, so moving, inserting or removing a row shifts the meaning of the
 * rows after it.
 */
#include <KORVINA/KeywordList.h>

#include <cstring>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

namespace KORVINA {
namespace KeywordList {

namespace {

/*! One value of an enumeration type. */
struct KeywordEntry {
	/*! The current keyword. */
	const char * keyword;
	/*! Blank-separated older keywords also accepted on reading, or nullptr. */
	const char * alternatives;
	/*! The description, or nullptr for the types without descriptions of their own. */
	const char * description;
	/*! The default unit, "" for none. */
	const char * unit;
};

/*! One enumeration type: its name and its values in index order (no gaps). */
struct EnumerationTable {
	// The name includes the class part, as in "Interval::para_t"; callers must pass exactly this
	// text.
	const char *			name;
	// Points to one of the constant arrays below, which live as long as the program, so nothing
	// has to be released.
	const KeywordEntry *	entries;
	// Number of rows, which is one more than the highest valid index.
	int						count;
};

// The second argument must be the array itself, because the row count comes from its size. For the
// four rows of Interval_para_t the division yields 4; a pointer in its place would still compile
// but give a wrong count.
#define ENUM_TABLE(name, entries) { name, entries, static_cast<int>(sizeof(entries)/sizeof(entries[0])) }

// The vocabulary. Each enumeration type's values are listed once, in index order; the
// enumeration table at the end gives the lookup order of the types.

const KeywordEntry Assessment_AssessmentType[] = {
	{ "MoistureAccumulation", nullptr, "Moisture Accumulation of the total construction", "" },
	{ "MoistureAccumulationSingle", nullptr, "Moisture Accumulation of each single layer", "" },
	{ "MoldGrowth", nullptr, "Mold growth", "" },
	{ "IceCriteriaDIN4108", nullptr, "Ice criteria according DIN 4108-3 D", "" },
	{ "WoodDegradation68800", nullptr, "Wood degradation test according DIN 68800", "" },
	{ "WoodDegradationWTA6_8", nullptr, "Wood degradation test according WTA 6.8", "" },
};

// Keywords are plain text and need not be valid C++ identifiers, which is why "1DLayer" can start
// with a digit.
const KeywordEntry Assessment_AssignmentType[] = {
	{ "TotalConstruction", nullptr, "Assignment to total construction", "" },
	{ "InnerSurface", nullptr, "Assignment to inner surface", "" },
	{ "OuterSurface", nullptr, "Assignment to outer surface", "" },
	{ "1DLayer", nullptr, "Assignment to each separate 1D material layer", "" },
};

// Several of these words occur again in Conditions_conditionType_t at other positions: "Interface"
// is 1 here and 5 there. An index therefore has a meaning only together with its type name.
const KeywordEntry Assignment_type_t[] = {
	{ "Material", nullptr, "Material", "" },
	{ "Interface", nullptr, "Construction Interface/Surface", "" },
	{ "InitialCondition", nullptr, "Initial condition", "" },
	{ "FieldCondition", nullptr, "Field condition (Source/Sink)", "" },
	{ "ContactCondition", nullptr, "Contact condition (Resistance)", "" },
	{ "Output", nullptr, "Output assignment", "" },
};

// These rows have no descriptions, so Description() falls back to the keyword. The six sides
// occupy indices 1 to 6, with "Bottom" (3) before "Top" (4).
const KeywordEntry Assignment_location_t[] = {
	{ "Element", nullptr, nullptr, "" },
	{ "Left", nullptr, nullptr, "" },
	{ "Right", nullptr, nullptr, "" },
	{ "Bottom", nullptr, nullptr, "" },
	{ "Top", nullptr, nullptr, "" },
	{ "Back", nullptr, nullptr, "" },
	{ "Front", nullptr, nullptr, "" },
	{ "Coordinate", nullptr, nullptr, "" },
};

// The order is not alphabetical: "UVV" is 3 and "UUV" is 4. Sorting the rows would silently
// reassign the indices.
const KeywordEntry Assignment_AnisotropyInitType[] = {
	{ "UUU", nullptr, nullptr, "" },
	{ "VVV", nullptr, nullptr, "" },
	{ "WWW", nullptr, nullptr, "" },
	{ "UVV", nullptr, nullptr, "" },
	{ "UUV", nullptr, nullptr, "" },
	{ "UVU", nullptr, nullptr, "" },
	{ "VUU", nullptr, nullptr, "" },
	{ "VUV", nullptr, nullptr, "" },
	{ "VVU", nullptr, nullptr, "" },
	{ "UVW", nullptr, nullptr, "" },
	{ "UWV", nullptr, nullptr, "" },
	{ "VUW", nullptr, nullptr, "" },
	{ "VWU", nullptr, nullptr, "" },
	{ "WUV", nullptr, nullptr, "" },
	{ "WVU", nullptr, nullptr, "" },
	{ "UserMatrix", nullptr, nullptr, "" },
};

// The condition names what is exchanged at the boundary; the kind table that follows names the
// model used for it. "LongWaveRadiation" is 4 here but 2 in FieldCond_condition_t.
const KeywordEntry BoundaryCond_condition_t[] = {
	{ "HeatConduction", nullptr, "Heat conduction", "" },
	{ "VaporDiffusion", nullptr, "Vapor diffusion", "" },
	{ "WindDrivenRain", nullptr, "Wind-driven rain", "" },
	{ "ShortWaveRadiation", nullptr, "Short wave radiation", "" },
	{ "LongWaveRadiation", nullptr, "Long wave radiation", "" },
	{ "WaterContact", nullptr, "Water contact", "" },
	{ "AirConvection", nullptr, "Air convection (complete gas phase)", "" },
	{ "VOCDiffusion", nullptr, "VOC diffusion", "" },
	{ "SolutionContact", nullptr, "Solution contact", "" },
};

// "Exchange" is the beginning of "ExchangeVelocity", yet the two cannot be confused, because
// matchWord() compares the length of the whole word as well as its characters.
const KeywordEntry BoundaryCond_kind_t[] = {
	{ "SurfaceValue", nullptr, "Surface value", "" },
	{ "ImposedFlux", nullptr, "Imposed flux", "" },
	{ "Exchange", nullptr, "Exchange coefficient", "" },
	{ "ExchangeVelocity", nullptr, "Boundary layer (variable air velocity)", "" },
	{ "PipeCollectorModel", nullptr, "Heat transfer from pipe with flowing fluid in a material", "" },
	{ "StandardRainModel", nullptr, "Wind driven rain model (DIN EN ISO 15927-3)", "" },
	{ "ASHRAE160RainModel", nullptr, "Wind driven rain model according ASHRAE 160", "" },
	{ "StandardRadiationModel", nullptr, "Standard direct and diffuse sun radiation model (WTX)", "" },
	{ "LongWaveComponents", nullptr, "Long-wave radiation components", "" },
	{ "HydrostaticProfile", nullptr, "Hydrostatic pressure profile", "" },
	{ "FlowCoefficientModel", nullptr, "Flow coefficient model", "" },
};

// No row carries a default unit, not even plain lengths such as the pipe diameter, so Unit()
// returns an empty text for this type. Code that needs a unit here has to get it from elsewhere.
const KeywordEntry BoundaryCond_para_t[] = {
	{ "ExchangeCoefficient", nullptr, "Exchange coefficient for still air", "" },
	{ "ExchangeSlope", nullptr, "Slope coefficient for moving air", "" },
	{ "ExchangeExponent", nullptr, "Exponent for moving air", "" },
	{ "ExposureCoefficient", nullptr, "Rain exposure coefficient (accounts for sheltering)", "" },
	{ "RainExposureFactor", nullptr, "Exposure factor FE for ASHRAE 160 rain model", "" },
	{ "RainDepositionFactor", nullptr, "Deposition factor FD for ASHRAE 160 rain model", "" },
	{ "MinRainTemperature", nullptr, "Minimum rain temperature (below rain falls as snow)", "" },
	{ "SurfaceAbsorptionCoefficient", nullptr, "Absorption coefficient of the building surface for short wave radiation", "" },
	{ "SurfaceEmissionCoefficient", nullptr, "Emission coefficient of the building surface for long wave radiation", "" },
	{ "SDValue", nullptr, "sd-value of painting / surface coating", "" },
	{ "PipeCollectorDiameter", nullptr, "Pipe collector model: outer diameter of pipe", "" },
	{ "PipeCollectorThickness", nullptr, "Pipe collector model: pipe wall thickness", "" },
	{ "PipeCollectorLength", nullptr, "Pipe collector model: pipe length", "" },
	{ "PipeCollectorThermalConductivity", nullptr, "Pipe collector model: thermal conductivity of pipe", "" },
	{ "PipeCollectorFluidHeatCapacity", nullptr, "Pipe collector model: heat capacity of fluid", "" },
	{ "PipeCollectorModelFraction", nullptr, "Pipe collector model: fraction of pipe included in model", "" },
	{ "PipeCollectorGlycolContent", nullptr, "Pipe collector model: content of glycol in the water as volume fraction", "" },
	{ "FlowCoefficient", nullptr, "Flow coefficient for air inlet and outlet", "" },
	{ "SurfaceLiquidFraction", nullptr, "Decrease liquid transport of surface by given value", "" },
};

// "IncludeRHandClouds" and "IncludeGround" describe two separate parts of the long wave exchange,
// the atmosphere and the surrounding ground, and have an index each.
const KeywordEntry BoundaryCond_flag_t[] = {
	{ "UseVaporPressure", nullptr, "Use vapour pressure", "" },
	{ "IncludeRHandClouds", nullptr, "Account for influence of humidity and cloudiness on atmospheric counter radiation", "" },
	{ "IncludeGround", nullptr, "Include long wave radiation interchange with surrounding ground", "" },
	{ "FluidSettingsHeatPipe", nullptr, "Use temperature dependent fluid properties in order to determine heat exchange and transport", "" },
};

// Unlike the parameters above, these result values do have default units: C for both temperatures,
// W for the total and W/m2K for the inner coefficient.
const KeywordEntry BoundaryCond_output_t[] = {
	{ "PipeCollectorTr", nullptr, "Return temperature from pipe collector", "C" },
	{ "PipeCollectorQdot", nullptr, "Total energy loss/gain from entire pipe", "W" },
	{ "PipeCollectorT0", nullptr, "Inlet temperature of pipe collector", "C" },
	{ "PipeCollectorHP", nullptr, "Inner heat exchange coefficient", "W/m2K" },
};

// The meaning of the numbers is given in the description texts only. "HeatingCooling" also exists
// in FieldCond_intpara_t with another coding: the value 1 means heating here but cooling there.
const KeywordEntry BoundaryCond_intpara_t[] = {
	{ "HeatingCooling", nullptr, "Heating, cooling or nothing for surface temperature (0-normal, 1-heating, 2-cooling)", "" },
	{ "HP_GlycolKind", nullptr, "Glycol kind according ZEK::FluidPhysics (0-Water, 1-EthylenGlycol, 2-PropylenGlycol)", "" },
};

// Each row has a default unit. The unit of "VOCDensity" contains a character outside ASCII, so its
// bytes depend on the encoding in which this source is saved and compiled; keep that encoding when
// editing. Quantities that look alike differ in scale: "WaterFlux" is per m2 and "WaterSource" per
// m3.
const KeywordEntry ClimateCond_condition_t[] = {
	{ "Temperature", nullptr, "Temperature", "C" },
	{ "RelativeHumidity", nullptr, "Relative humidity", "%" },
	{ "VaporPressure", nullptr, "Water vapor pressure", "Pa" },
	{ "GasPressure", nullptr, "Air pressure", "Pa" },
	{ "RainFluxNormal", nullptr, "Rain flux density normal to the wall surface", "l/m2s" },
	{ "RainFluxHorizontal", nullptr, "Rain flux density on a horizontal plane", "l/m2s" },
	{ "WindDirection", nullptr, "Wind direction, North=0 Deg, East=90 Deg, ...", "Deg" },
	{ "WindVelocity", nullptr, "Wind velocity", "m/s" },
	{ "SWRadiationImposed", nullptr, "Short wave radiation (global, oriented to wall)", "W/m2" },
	{ "SWRadiationDirect", nullptr, "Direct sun radiation on horizontal surface (short wave component)", "W/m2" },
	{ "SWRadiationDiffuse", nullptr, "Diffuse sun radiation (short wave component)", "W/m2" },
	{ "LWRadiationFlux", nullptr, "Long wave radiation imposed flux density", "W/m2" },
	{ "CloudCoverage", nullptr, "Cloud coverage", "%" },
	{ "SkyTemperature", nullptr, "Temperature of the sky", "C" },
	{ "LWRadiationSkyEmission", nullptr, "Atmospheric counter radiation", "W/m2" },
	{ "LWRadiationGroundEmission", nullptr, "Heat emission/counter radiation from surrounding ground", "W/m2" },
	{ "PressureHead", nullptr, "Pressure head", "m" },
	{ "SolutionConcentration", nullptr, "Solution concentration (molality)", "mol/kg" },
	{ "WaterFlux", nullptr, "Imposed moisture flux", "kg/m2s" },
	{ "HeatFlux", nullptr, "Imposed heat flux", "W/m2" },
	{ "VOCDensity", nullptr, "VOC density (concentration) in gas phase", "µg/m3" },
	{ "WaterSource", nullptr, "Liquid water production rate", "kg/m3s" },
	{ "EnergySource", nullptr, "Energy production rate", "J/m3s" },
	{ "VOCSource", nullptr, "Pollutant production rate", "mg/m3s" },
	{ "FluidFlowRate", nullptr, "Air/gas/fluid flow rate", "m3/s" },
	{ "MassFlowRate", nullptr, "Mass flow rate", "kg/s" },
	{ "FluidChangeRate", nullptr, "Air/gas/fluid change rate", "1/h" },
	{ "Percentage", nullptr, "A percentage, that can be used to scale parameters", "%" },
	{ "HeatTransferCoefficient", nullptr, "Heat transfer coefficient", "W/m2K" },
	{ "Power", nullptr, "Heat load/power", "W" },
	{ "Velocity", nullptr, "Velocity (fluid/media)", "m/s" },
};

// The kind tells where the values come from. "Constant", "Sinus" and "DoubleSinus" have matching
// entries in the parameter table below, while "TabulatedData" stands for data points.
const KeywordEntry ClimateCond_kind_t[] = {
	{ "Constant", nullptr, "Constant value", "" },
	{ "Sinus", nullptr, "Sinus wave", "" },
	{ "DoubleSinus", nullptr, "Double sinus wave", "" },
	{ "TabulatedData", nullptr, "Data points", "" },
	{ "External", nullptr, "Generated by external model (FMI)", "" },
	{ "WTX", nullptr, "Generated by WTX", "" },
};

// The second wave repeats the first with an offset of 3: "Amplitude1" is 2 and "Amplitude2" is 5,
// and period and phase shift follow likewise. Note that the maximum clipping value (9) comes
// before the minimum (10).
const KeywordEntry ClimateCond_para_t[] = {
	{ "ConstantValue", nullptr, "Constant value", "" },
	{ "MeanValue", nullptr, "Mean value", "" },
	{ "Amplitude1", nullptr, "Amplitude", "" },
	{ "OscPeriod1", nullptr, "Period", "" },
	{ "PhaseShift1", nullptr, "Phase shift", "" },
	{ "Amplitude2", nullptr, "Amplitude 2", "" },
	{ "OscPeriod2", nullptr, "Period 2", "" },
	{ "PhaseShift2", nullptr, "Phase shift 2", "" },
	{ "ShiftValue", nullptr, "Shifting value", "" },
	{ "MaxClippingValue", nullptr, "Maximum value", "" },
	{ "MinClippingValue", nullptr, "Minimum value", "" },
};

// "ExtendData" and "Cyclic" describe two different ways to continue a data series, constant
// extrapolation and annual repetition.
const KeywordEntry ClimateCond_flag_t[] = {
	{ "UseInterpolation", nullptr, "Interpolate linearly between tabulated values", "" },
	{ "ExtendData", nullptr, "Extend data beyond last tabulated point using constant extrapolation", "" },
	{ "Cyclic", nullptr, "Treat input data as cyclic data with annual cycle", "" },
};

// These are the plural list names. The order differs from the singular type names below and
// "Schedules" has no counterpart there, so an index cannot be carried over: "Interfaces" is 1,
// "Interface" is 5.
const KeywordEntry Conditions_conditionList_t[] = {
	{ "Schedules", nullptr, nullptr, "" },
	{ "Interfaces", nullptr, nullptr, "" },
	{ "ClimateConditions", nullptr, nullptr, "" },
	{ "BoundaryConditions", nullptr, nullptr, "" },
	{ "InitialConditions", nullptr, nullptr, "" },
	{ "FieldConditions", nullptr, nullptr, "" },
	{ "ContactConditions", nullptr, nullptr, "" },
	{ "SolutionDefinitions", nullptr, nullptr, "" },
};

// Singular names for one condition each. The rows from "ClimateCondition" to "ContactCondition"
// lie two places lower than their lists above, for example 0 against 2, but "Interface" breaks
// that pattern.
const KeywordEntry Conditions_conditionType_t[] = {
	{ "ClimateCondition", nullptr, nullptr, "" },
	{ "BoundaryCondition", nullptr, nullptr, "" },
	{ "InitialCondition", nullptr, nullptr, "" },
	{ "FieldCondition", nullptr, nullptr, "" },
	{ "ContactCondition", nullptr, nullptr, "" },
	{ "Interface", nullptr, nullptr, "" },
	{ "SolutionDefinition", nullptr, nullptr, "" },
};

// "Foil" and "FoilAdaptive" differ in their description by a constant against a moisture-dependent
// vapor barrier; both exclude liquid flux and air flow.
const KeywordEntry ContactCond_condition_t[] = {
	{ "AirMaterialBoundary", nullptr, "Heat conduction and vapor diffusion at air-material interface", "" },
	{ "Foil", nullptr, "Foil (no liquid flux, no air flow, constant vapor diffusion barrier)", "" },
	{ "FoilAdaptive", nullptr, "Foil (no liquid flux, no air flow, moisture-dependent vapor diffusion barrier)", "" },
	{ "AdditionalResistance", nullptr, "Additional resistances between material layers", "" },
	{ "VOCMassTransfer", nullptr, "Mass transfer coefficient for VOC diffusion at air-material interface", "" },
};

// The second row has the same description as "ExchangeVelocity" in BoundaryCond_kind_t but another
// keyword, so a keyword taken from one type is not necessarily known to the other.
const KeywordEntry ContactCond_kind_t[] = {
	{ "Exchange", nullptr, "Exchange coefficient", "" },
	{ "ExchangeVelocityDependent", nullptr, "Boundary layer (variable air velocity)", "" },
	{ "DirectionDependent", nullptr, "Foil resistance differs depending on flow direction", "" },
	{ "DirectionIndependent", nullptr, "Foil resistance independent on flow direction", "" },
};

// The unit "---" is a real text and not the same as an empty unit, so code testing for a missing
// unit must not treat the two alike. Related rows keep the same order in each group: coefficient,
// slope and exponent are 7 to 9 for heat and 10 to 12 for vapor, and the scaling factors a, b and
// c are 15 to 17 for the positive and 18 to 20 for the negative direction.
const KeywordEntry ContactCond_para_t[] = {
	{ "HeatConductionResistance", nullptr, "Heat conduction resistance", "m2K/W" },
	{ "VaporDiffusionResistance", nullptr, "Vapour diffusion resistance", "m/s" },
	{ "VaporDiffusionSD", nullptr, "Vapour diffusion relative thickness", "m" },
	{ "WaterConductionResistance", nullptr, "Water conduction resistance", "m/s" },
	{ "AirConvectionResistance", nullptr, "Air convection resistance", "m/s" },
	{ "SaltDiffusionResistance", nullptr, "Salt diffusion resistance", "m2s/kg" },
	{ "VOCMassTransferCoefficient", nullptr, "VOC mass transfer coefficient w.r.t. gas phase concentration", "m/s" },
	{ "HeatExchangeCoefficient", nullptr, "Exchange coefficient for heat conduction for still air", "W/m2K" },
	{ "HeatExchangeSlope", nullptr, "Slope for heat exchange for moving air model", "J/m3K" },
	{ "HeatExchangeExponent", nullptr, "Exponent for heat exchange for moving air model", "---" },
	{ "VaporExchangeCoefficient", nullptr, "Exchange coefficient for vapor diffusion for still air", "s/m" },
	{ "VaporExchangeSlope", nullptr, "Slope for vapor exchange for moving air model", "s2/m2" },
	{ "VaporExchangeExponent", nullptr, "Exponent for vapor exchange for moving air model", "---" },
	{ "WEIGHT_FACTOR_POS", nullptr, "Weighting factor for adaptive foil model positive direction", "---" },
	{ "WEIGHT_FACTOR_NEG", nullptr, "Weighting factor for adaptive foil model negative direction", "---" },
	{ "SCALING_A_POS", nullptr, "Parameter a for square scaling function for adaptive foil model positive direction", "---" },
	{ "SCALING_B_POS", nullptr, "Parameter b for square scaling function for adaptive foil model positive direction", "---" },
	{ "SCALING_C_POS", nullptr, "Parameter c for square scaling function for adaptive foil model positive direction", "---" },
	{ "SCALING_A_NEG", nullptr, "Parameter a for square scaling function for adaptive foil model negative direction", "---" },
	{ "SCALING_B_NEG", nullptr, "Parameter b for square scaling function for adaptive foil model negative direction", "---" },
	{ "SCALING_C_NEG", nullptr, "Parameter c for square scaling function for adaptive foil model negative direction", "---" },
};

// A type with a single value still gets a table, so it is looked up like the others; MaxIndex()
// returns 0 for it.
const KeywordEntry ContactCond_flag_t[] = {
	{ "SDPositiveDirection", nullptr, "If true, positive sd-function is applied to positive coordinate direction", "" },
};

// Signs and parentheses are ordinary characters of a keyword. Blanks are not allowed, because
// matchWord() would split the text there and compare only parts of it.
const KeywordEntry ContactCond_function_t[] = {
	{ "sd+(rh)", nullptr, "Relative humidity dependent sd-value (bidirectional/positive flow direction)", "" },
	{ "sd-(rh)", nullptr, "Relative humidity dependent sd-value (negative flow direction)", "" },
};

// The digit in the keyword is not the index: "2D" is 0 and "3D" is 2, with "RSym" between them.
const KeywordEntry Disc_geometry_t[] = {
	{ "2D", nullptr, "2D construction (including 1D geometries)", "" },
	{ "RSym", nullptr, "rotation symmetric 3D construction (2D with rotation axis)", "" },
	{ "3D", nullptr, "3D construction", "" },
};

// The flow through the construction is the one value in this vocabulary with an older keyword.
// Reading "MediaFlow" gives index 5 and marks it as deprecated, while Keyword() for index 5
// returns "GroundWaterFlow", so text written from the index uses the current word.
const KeywordEntry FieldCond_condition_t[] = {
	{ "EnergySource", nullptr, "Simple energy source", "" },
	{ "WaterSource", nullptr, "Simple liquid water source", "" },
	{ "LongWaveRadiation", nullptr, "Long wave radiation exchange in cavity", "" },
	{ "AirChange", nullptr, "Air exchange with ambient air for a given air change rate", "" },
	{ "ConvectiveSource", nullptr, "Moisture source due to air flow through leakages WTA 6.2", "" },
	{ "GroundWaterFlow", "MediaFlow", "Water flow in one direction through the construction", "" },
	{ "VOCSource", nullptr, "Simple VOC/pollutant source", "" },
	{ "RainSource", nullptr, "A fraction of rain flow is set as source ISO 15026 E.4", "" },
	{ "HeatExchanger", nullptr, "Heat transfer from a heat exchanger to surrounding", "" },
	{ "WaterConvection", nullptr, "Convection caused by buoyancy in pure water", "" },
	{ "VolumeAbsorption", nullptr, "Absorption of radiation in transparent materials", "" },
};

// The emission coefficients list top (2) before bottom (3), the reverse of Assignment_location_t,
// so a side index cannot be converted by a fixed offset. "LimitT" is a temperature in C and
// "LimitDeltaT" a difference in K; exchanging these units would add or drop the offset of 273.15.
// "HeatTransferCoefficient" is a total value in W/K here, whereas the climate condition of the
// same name is per area in W/m2K.
const KeywordEntry FieldCond_para_t[] = {
	{ "LeftEmissionCoefficient", nullptr, "Left emission coefficient", "---" },
	{ "RightEmissionCoefficient", nullptr, "Right emission coefficient", "---" },
	{ "TopEmissionCoefficient", nullptr, "Top emission coefficient", "---" },
	{ "BottomEmissionCoefficient", nullptr, "Bottom emission coefficient", "---" },
	{ "BackEmissionCoefficient", nullptr, "Back emission coefficient", "---" },
	{ "FrontEmissionCoefficient", nullptr, "Front emission coefficient", "---" },
	{ "AirPressure", nullptr, "Reference air pressure", "Pa" },
	{ "MaxWaterContent", nullptr, "Maximum water content for water source", "m3/m3" },
	{ "MinWaterContent", nullptr, "Minimum water content for water source", "m3/m3" },
	{ "GasConvectionGastype", nullptr, "Gas type for gap convection", "-" },
	{ "GasConvectionProportion", nullptr, "Proportion of filling gas for gap convection", "%" },
	{ "GasConvectionInclination", nullptr, "Inclination of gap for gap convection", "Deg" },
	{ "ConvectiveSourcekCL", nullptr, "Convective source: kCL value of structure", "m3/m2hPa" },
	{ "ConvectiveSourceHeight", nullptr, "Convective source: maximum air space height", "m" },
	{ "ConvectiveSourcePressure", nullptr, "Convective source: Pressure difference due to mechanical ventilation", "Pa" },
	{ "LimitT", nullptr, "Temperature limit to use for clipped energy source", "C" },
	{ "LimitDeltaT", nullptr, "Temperature range to use for ramping clipped energy source when approaching sensor temperature", "K" },
	{ "RainFraction", nullptr, "Fraction of normal rain flow used as source", "---" },
	{ "HeatTransferCoefficient", nullptr, "Heat transfer coefficient for calculating heat exchanger", "W/K" },
	{ "Damping", nullptr, "Damping factor for water convection model", "---" },
	{ "PhysicalHeight", nullptr, "Physical height of a area with convection for water convection model", "m" },
	{ "Reflection", nullptr, "Surface reflection", "---" },
	{ "Extinction", nullptr, "Volume absorption coefficient", "1/m" },
	{ "Extinction2", nullptr, "Second volume absorption coefficient", "1/m" },
	{ "Extinction2Weight", nullptr, "Radiation fraction for second absorption band", "---" },
};

// The flow directions 0 to 5 follow the same order as the sides in Assignment_location_t, but
// count from 0 instead of 1: bottom is 2 here and 3 there.
const KeywordEntry FieldCond_intpara_t[] = {
	{ "FlowDirection", nullptr, "Direction of flow (0-to left, 1-to right, 2-to bottom, 3-to top, 4-to back, 5-to front)", "" },
	{ "HeatingCooling", nullptr, "Heating and/or cooling for heat source (0-heating, 1-cooling, 2-heating and cooling)", "" },
};

// The three radiation directions are separate flags at 1 to 3, so more than one of them can be
// named at the same time.
const KeywordEntry FieldCond_flag_t[] = {
	{ "UseFlowRate", nullptr, "Use air flow rate", "" },
	{ "LongWaveRadiationX", nullptr, "Radiation in x-direction", "" },
	{ "LongWaveRadiationY", nullptr, "Radiation in y-direction", "" },
	{ "LongWaveRadiationZ", nullptr, "Radiation in z-direction", "" },
	{ "UseSource", nullptr, "Use source instead of source density", "" },
};

// Names a further climate that a field condition refers to, in addition to those in
// ClimateCond_condition_t. It has no default unit, although it is a temperature.
const KeywordEntry FieldCond_additionalClimate_t[] = {
	{ "AmbientTemperature", nullptr, "Ambient temperature for use in WTAConvectionModel.", "" },
};

// The last description contains a degree sign, which is outside ASCII, so it depends on the source
// encoding in the same way as the unit of "VOCDensity".
const KeywordEntry Init_flag_t[] = {
	{ "UseKirchhoffPotential", nullptr, "Use the Kirchhoff potential function (generated from Kl or Dl).", "" },
	{ "UseBouyancyLiquid", nullptr, "Take gravity into account for liquid flow.", "" },
	{ "UseBouyancyGas", nullptr, "Take gravity into account for air flow.", "" },
	{ "PreventOverfilling", nullptr, "This flag prevents physically incorrect state values in all models.", "" },
	{ "UseIce", nullptr, "Enable equilibrium ice model.", "" },
	{ "UseCustomLocation", nullptr, "If enabled, the location from the weather file is ignored and user-defined latitude/longitude/timezone are used.", "" },
	{ "UseStrictMaterialChecks", nullptr, "If enabled, strict consistency checks are applied (strict monotony of transport functions) when material data is initialized.", "" },
	{ "UseUpperTemperatureLimit", nullptr, "If enabled a upper temperature limit of 100°C is used for hygrothermal simulations.", "" },
};

// Longitude (1) comes before latitude (2), contrary to the usual way of naming a position; code
// that fills both by index must keep to this order.
const KeywordEntry Init_para_t[] = {
	{ "IsothermalTRef", nullptr, "Reference temperature to use for isothermal calculations.", "C" },
	{ "Longitude", nullptr, "Longitude of a location for a construction.", "Deg" },
	{ "Latitude", nullptr, "Latitude of a location for a construction.", "Deg" },
	{ "Height", nullptr, "Height of a location for a construction.", "m" },
	{ "Albedo", nullptr, "Albedo of surrounding ground.", "---" },
};

// Whole-number settings are kept apart from the real-valued ones above and have an index range of
// their own, so "StartYear" and "IsothermalTRef" are both 0.
const KeywordEntry Init_intpara_t[] = {
	{ "StartYear", nullptr, "Starting year of simulation.", "" },
	{ "TimeZone", nullptr, "Time zone for the location for a construction.", "" },
};

// The keywords carry the prefix "Default", so they do not match "Temperature" and
// "RelativeHumidity" of InitialCond_condition_t, though the units are the same.
const KeywordEntry Init_defaultInitialCondition_t[] = {
	{ "DefaultTemperature", nullptr, "Initial Temperature", "C" },
	{ "DefaultRelativeHumidity", nullptr, "Initial Relative Humidity", "%" },
};

// Descriptions are missing here, so a user interface that shows Description() displays the bare
// keywords.
const KeywordEntry Init_lambdaSelection_t[] = {
	{ "LambdaDry", nullptr, nullptr, "" },
	{ "LambdaDesign", nullptr, nullptr, "" },
	{ "LambdaMoistureDependent", nullptr, nullptr, "" },
};

// Moisture can be given in several forms that the unit tells apart: "MoistureContent" in m3/m3,
// "MoistureMass" in kg/m3 and "MoistureMassByMass" in kg/kg. "RelativeHumidity" is 4 here but 1
// among the climate conditions.
const KeywordEntry InitialCond_condition_t[] = {
	{ "Temperature", nullptr, "Temperature", "C" },
	{ "MoistureContent", nullptr, "Volumetric liquid moisture content", "m3/m3" },
	{ "MoistureMass", nullptr, "Total moisture mass density", "kg/m3" },
	{ "MoistureMassByMass", nullptr, "Total moisture mass content", "kg/kg" },
	{ "RelativeHumidity", nullptr, "Relative humidity", "%" },
	{ "CapillaryPressure", nullptr, "Capillary pressure", "Pa" },
	{ "VOCMass", nullptr, "VOC mass density in the material (assumed to be in the solid phase)", "mg/m3" },
	{ "SolutionMass", nullptr, "Solution mass density", "kg/m3" },
	{ "SolutionContent", nullptr, "Volumetric solution content", "m3/m3" },
	{ "SaltMass", nullptr, "Salt mass density", "kg/m3" },
};

// The interface type decides which of the climate type tables below applies: indoor, outdoor or
// ground. InterfaceModelKey::needsLocationClimate() makes the same distinction.
const KeywordEntry Interface_type_t[] = {
	{ "EngineeringIndoor", nullptr, "Standard interface for indoor climate", "" },
	{ "EngineeringOutdoor", nullptr, "Standard interface for outdoor climate", "" },
	{ "Detailed", nullptr, "Detailed/scientific interface defined by several boundary conditions", "" },
	{ "GroundContact", nullptr, "Simplified interface for boundary to ground", "" },
	{ "External", nullptr, "Functional Mockup Interface (FMI) for quantity exchange to external simulation models", "" },
};

// The adaptive models form a block at indices 3 to 6, between the fixed DIN 4108-3 climates and
// the user-defined one. InterfaceModelKey names its indoor cases after these four.
const KeywordEntry Interface_climateTypeIndoor_t[] = {
	{ "IndoorDIN4108_2001Downwards", nullptr, "German Standard DIN 4108-3 from 2001, heat flow direction downwards", "" },
	{ "IndoorDIN4108_2001Horizontal", nullptr, "German Standard DIN 4108-3 from 2001, heat flow direction horizontal and upwards", "" },
	{ "IndoorDIN4108_2014", nullptr, "German Standard DIN 4108-3 from 2014", "" },
	{ "IndoorWTA", nullptr, "ISO 15026 2023 / WTA 2014 adaptive indoor climate model", "" },
	{ "IndoorWTA2025", nullptr, "WTA 6.2 2025 adaptive indoor climate model", "" },
	{ "IndoorASHRAE160Simplified", nullptr, "ASHRAE 160 simplified adaptive indoor climate model", "" },
	{ "IndoorASHRAE160Intermediate", nullptr, "ASHRAE 160 intermediate adaptive indoor climate model", "" },
	{ "IndoorUserData", nullptr, "User-defined indoor climate", "" },
};

// The load levels rise from index 0 to 3; the user-defined values come last and are not part of
// that ranking.
const KeywordEntry Interface_indoorWTAType_t[] = {
	{ "IndoorWTALowLoad", nullptr, "WTA 6.2 indoor climate model for low moisture load", "" },
	{ "IndoorWTANormalLoad", nullptr, "WTA 6.2 indoor climate model for normal moisture load", "" },
	{ "IndoorWTANormalp5Load", nullptr, "WTA 6.2 indoor climate model for increased moisture load (plus 5%)", "" },
	{ "IndoorWTAHighLoad", nullptr, "WTA 6.2 indoor climate model for high moisture load", "" },
	{ "IndoorWTAUserData", nullptr, "User-defined values for WTA 6.2 model", "" },
};

// The residential value refers to a table of the standard, the other one to a moisture generation
// entered by the user.
const KeywordEntry Interface_indoorASHRAE160Occupancy_t[] = {
	{ "ASHRAE160Residential", nullptr, "Residential moisture generation according ASHRAE 160 Table 4-3", "" },
	{ "ASHRAE160UserDefinedMoisture", nullptr, "User-defined moisture generation input", "" },
};

// The rates of 0.2 and 0.1 ACH are part of the descriptions only. Nothing in this table is used
// for calculation, so a changed text does not change a rate.
const KeywordEntry Interface_indoorASHRAE160Ventilation_t[] = {
	{ "ASHRAE160VentDefaultStandard", nullptr, "Default 0.2 ACH for new buildings with standard construction", "" },
	{ "ASHRAE160VentDefaultAirtight", nullptr, "Default 0.1 ACH for new buildings with airtight construction", "" },
	{ "ASHRAE160VentUserDefined", nullptr, "User-defined ventilation input", "" },
};

// The user-defined climate stands in the middle (1), not at the end as in the indoor table, so the
// last index must not be taken for user data.
const KeywordEntry Interface_climateTypeOutdoor_t[] = {
	{ "OutdoorDIN4108", nullptr, "Standard DIN 4108-3 outdoor climate, vertical wall", "" },
	{ "OutdoorUserData", nullptr, "User-defined outdoor climate", "" },
	{ "OutdoorASHRAE160", nullptr, "ASHRAE 160 outdoor climate model", "" },
};

// The suffixes G1M and L1M separate depths greater and less than 1 m. The two DIN 4108-3 rows
// share their source but stand for different assumptions.
const KeywordEntry Interface_climateTypeGround_t[] = {
	{ "GroundDIN4108_B2_G1M", nullptr, "Ground temperature calculation from DIN 4108 B2 for depths greater 1m", "" },
	{ "GroundDIN4108_3_L1M", nullptr, "Ground contact for depth of less than 1m according DIN 4108-3 D.2.4", "" },
	{ "GroundDIN4108_3_Critical", nullptr, "Ground contact for depth 1m or higher. Critical assumption from DIN 4108-3 D.2.4", "" },
	{ "GroundWTA_6_2_2025", nullptr, "Ground temperature calculation according WTA 6.2 2025", "" },
};

// The two values differ in scope: the second covers moisture as well as heat.
const KeywordEntry Interface_fmuInterface_t[] = {
	{ "FMUThermal", nullptr, "Thermal interface", "" },
	{ "FMUHygrothermal", nullptr, "Hygrothermal interface", "" },
};

// "SideOther" is a regular value with its own index 4 for an unknown side; it is not a marker for
// a failed lookup, which is reported by an exception.
const KeywordEntry Interface_otherSideType_t[] = {
	{ "SideIndoor", nullptr, "Interface to indoor area", "" },
	{ "SideOutdoor", nullptr, "Interface to outdoor area", "" },
	{ "SideGround", nullptr, "Interface to ground", "" },
	{ "SideWater", nullptr, "Interface to liquid water", "" },
	{ "SideOther", nullptr, "Interface to unknown", "" },
};

// The rows 0 and 3 have the same description, "Temperature", so a description does not identify a
// value. Use the keyword or the index to tell the air temperature from that of the water flux.
const KeywordEntry Interface_fmuInputVariables_t[] = {
	{ "FMIInputTemperature", nullptr, "Temperature", "" },
	{ "FMIInputRelativeHumidity", nullptr, "RelativeHumidity", "" },
	{ "FMIInputWaterFlux", nullptr, "WaterFlux", "" },
	{ "FMIInputWaterFluxTemperature", nullptr, "Temperature", "" },
};

// The parameters of all interface types share one table, grouped by model: user-defined indoor
// values at 3 to 6, WTA curve values at 17 to 20 and ground values at 27 to 31. The ASHRAE 160
// values are split into two groups, rain at 15 and 16 and the indoor model at 21 to 26, so a range
// check over one block misses the other. No default units are given.
const KeywordEntry Interface_para_t[] = {
	{ "Orientation", nullptr, "Orientation of the building element", "" },
	{ "Inclination", nullptr, "Inclination of the building element", "" },
	{ "Area", nullptr, "Area of the building element", "" },
	{ "CustomIndoorTemperature", nullptr, "User-defined indoor temperature (for Engineering model)", "" },
	{ "CustomIndoorRelativeHumidity", nullptr, "User-defined indoor relative humidity (for Engineering model)", "" },
	{ "CustomIndoorHeatTransferCoefficient", nullptr, "User-defined indoor heat transfer coefficient (for Engineering model)", "" },
	{ "CustomIndoorVaporTransferCoefficient", nullptr, "User-defined indoor water vapor diffusion exchange coefficient (for Engineering model)", "" },
	{ "OutdoorHeatTransferCoefficient", nullptr, "Heat transfer coefficient (for Engineering model)", "" },
	{ "OutdoorConvectiveHeatTransferCoefficient", nullptr, "Convective outdoor heat transfer coefficient (for Engineering model)", "" },
	{ "OutdoorRadiantHeatTransferCoefficient", nullptr, "Radiant outdoor heat transfer coefficient (for Engineering model)", "" },
	{ "OutdoorVaporTransferCoefficient", nullptr, "Water vapor diffusion exchange coefficient (for Engineering model)", "" },
	{ "OutdoorSdValue", nullptr, "Sd-value of surface coating layer (for Engineering model)", "" },
	{ "OutdoorAdsorptionCoefficient", nullptr, "Absorption coefficient for short wave radiation (for Engineering model)", "" },
	{ "OutdoorEmissionCoefficient", nullptr, "Emission coefficient for long-wave radiation (for Engineering model)", "" },
	{ "OutdoorRainShelteringCoefficient", nullptr, "Sheltering coefficient for wind-driven-rain calculation (for Engineering model)", "" },
	{ "ASHRAE160RainExposureFactor", nullptr, "Exposure factor FE for ASHRAE 160 wind-driven-rain calculation", "" },
	{ "ASHRAE160RainDepositionFactor", nullptr, "Deposition factor FD for ASHRAE 160 wind-driven-rain calculation", "" },
	{ "WTALowTemperature", nullptr, "Low indoor temperature for model curve (for WTA indoor model)", "" },
	{ "WTAHighTemperature", nullptr, "High indoor temperature for model curve (for WTA indoor model)", "" },
	{ "WTALowRelativeHumidity", nullptr, "Low indoor relative humidity for model curve (for WTA indoor model)", "" },
	{ "WTAHighRelativeHumidity", nullptr, "High indoor relative humidity for model curve (for WTA indoor model)", "" },
	{ "ASHRAE160Bedrooms", nullptr, "Number of bedrooms for residential moisture generation", "" },
	{ "ASHRAE160MoistureGenerationRate", nullptr, "Moisture generation rate for ASHRAE 160 intermediate model", "" },
	{ "ASHRAE160BuildingVolume", nullptr, "Building volume for ASHRAE 160 intermediate model", "" },
	{ "ASHRAE160AirChangeRate", nullptr, "Air change rate for ASHRAE 160 intermediate model", "" },
	{ "ASHRAE160VentilationRate", nullptr, "Continuous ventilation rate for ASHRAE 160 intermediate model", "" },
	{ "ASHRAE160HumiditySetpoint", nullptr, "Upper indoor relative humidity setpoint for ASHRAE 160 intermediate model", "" },
	{ "GroundDepth", nullptr, "Depth below ground surface level (WTA ground model)", "" },
	{ "GroundMaterialDiffusivity", nullptr, "Diffusivity of soil used for the ground", "" },
	{ "GroundPhaseShiftSurface", nullptr, "Phase shift for climate sinus wave at ground surface", "" },
	{ "GroundRelativeHumidity", nullptr, "Relative humidity for the ground", "" },
	{ "GroundCapillaryPressure", nullptr, "Capillary pressure of the surrounding ground", "" },
};

// The first five flags switch single exchange models on, the next three modify the indoor climate
// models, and the last one belongs to ground contact.
const KeywordEntry Interface_flag_t[] = {
	{ "UseHeatCond", nullptr, "Use heat conduction model", "" },
	{ "UseVapDiff", nullptr, "Use vapor diffusion exchange model", "" },
	{ "UseShortWaveRadiation", nullptr, "Use short-wave solar radiation model", "" },
	{ "UseLongWaveRadiation", nullptr, "Use long-wave radiation exchange model", "" },
	{ "UseStandardRain", nullptr, "Use wind-driven-rain", "" },
	{ "UseIndoorCooling", nullptr, "Use summer cooling / cap indoor temperature for adaptive indoor climate", "" },
	{ "ASHRAE160JettedTub", nullptr, "Intermediate ASHRAE 160 case includes a jetted tub without automatic exhaust", "" },
	{ "ASHRAE160Dehumidify", nullptr, "Intermediate ASHRAE 160 case has dehumidification", "" },
	{ "UseGroundLiquidTransport", nullptr, "Use liquid water transport exchange with surrounding ground", "" },
};

// Interval uses these rows for its parameters. The first three default to days but the step size
// to hours, so a bare 1 means 24 times as much for a duration as for a step. The constructor of
// Interval names the unit "d" itself and does not ask for it here; a changed default for "Start"
// has to be made in both places.
const KeywordEntry Interval_para_t[] = {
	{ "Start", nullptr, "Start time point.", "d" },
	{ "End", nullptr, "End time point.", "d" },
	{ "Duration", nullptr, "Duration (alternative to End).", "d" },
	{ "StepSize", nullptr, "StepSize.", "h" },
};

// Describes how values are combined over elements or sides. The rows 1 to 4 carry the same words
// as the time table that follows; only row 0 differs, "Single" against "None".
const KeywordEntry OutputFile_space_type_t[] = {
	{ "Single", nullptr, "Individual values of each selected element or side", "" },
	{ "Mean", nullptr, "Volume/area weighted average", "" },
	{ "Integral", nullptr, "Volume/area weighted integral", "" },
	{ "Min", nullptr, "Minimum value in range", "" },
	{ "Max", nullptr, "Maximum value in range", "" },
};

// Describes how values are combined over time. As "Mean" to "Max" have the same index in both
// tables, passing the wrong type name goes unnoticed for them and fails only for "None" or
// "Single".
const KeywordEntry OutputFile_time_type_t[] = {
	{ "None", nullptr, "Write values as calculated at output times", "" },
	{ "Mean", nullptr, "Average values in time (mean value of all values computed in last output step)", "" },
	{ "Integral", nullptr, "Integrate values in time", "" },
	{ "Min", nullptr, "Minimum value in simulation interval", "" },
	{ "Max", nullptr, "Maximum value in simulation interval", "" },
};

// All three are reference values for output formats, given as a percentage or in C.
const KeywordEntry Outputs_para_t[] = {
	{ "MaximumHygricRH", nullptr, "The maximum hygroscopic relative humidity, used for overhygroscopic moisture outputs formats.", "%" },
	{ "ThermalExpansionTRef", nullptr, "The reference temperature for thermal expansion calculation.", "C" },
	{ "HygricExpansionRHRef", nullptr, "The reference relative humidity for hygric expansion calculation.", "%" },
};

// The precision is a whole number of digits and therefore listed apart from the real-valued output
// parameters.
const KeywordEntry Outputs_intpara_t[] = {
	{ "AsciiPrecision", nullptr, "The number precision to use for ASCII output files.", "" },
};

// The time steps do not share one unit: a bare 30 means 1800 s for "MaxTimeStep", which defaults
// to minutes, but 30 s for the minimum and initial step. The absolute tolerances are in J for
// energy and in kg for the mass balances. Counts such as "MaxOrder" are listed here with the unit
// "---" too.
const KeywordEntry SolverSettings_para_t[] = {
	{ "MaxTimeStep", nullptr, "Maximum permitted time step for integration.", "min" },
	{ "MinTimeStep", nullptr, "Minimum accepted time step, before solver aborts with error.", "s" },
	{ "InitialTimeStep", nullptr, "Initial time step", "s" },
	{ "RelTol", nullptr, "Relative tolerance", "---" },
	{ "AbsTolEnergy", nullptr, "Absolute tolerance used for energy balance equation", "J" },
	{ "AbsTolMoisture", nullptr, "Absolute tolerance used for moisture balance equation", "kg" },
	{ "AbsTolAir", nullptr, "Absolute tolerance used for air balance equation", "kg" },
	{ "AbsTolSalt", nullptr, "Absolute tolerance used for salt balance equations", "kg" },
	{ "AbsTolPollutant", nullptr, "Absolute tolerance used for VOC balance equations", "kg" },
	{ "NonlinSolverConvCoeff", nullptr, "Coefficient reducing nonlinear equation solver convergence limit.", "---" },
	{ "IterativeSolverConvCoeff", nullptr, "Coefficient reducing iterative equation solver convergence limit.", "---" },
	{ "MaxOrder", nullptr, "Maximum order allowed for multi-step solver.", "---" },
	{ "MaxNonlinIter", nullptr, "Maximum number of nonlinear iterations.", "---" },
	{ "MaxKrylovDim", nullptr, "Maximum dimension of Krylov subspace.", "---" },
	{ "LESBandWidth", nullptr, "Maximum band width to be used for band LES solver.", "---" },
	{ "PreBandWidth", nullptr, "Maximum band width to be used for banded preconditioner.", "---" },
	{ "PreILUWidth", nullptr, "Maximum level of fill-in to be used for ILU preconditioner.", "---" },
};

// These flags have no descriptions of their own, so the keyword is all that can be shown for them.
const KeywordEntry SolverSettings_flag_t[] = {
	{ "UseStabilityLimitDetection", nullptr, nullptr, "" },
	{ "EnableAutoIntegratorReinitHeuristic", nullptr, nullptr, "" },
};

// "Auto" is listed last in this and the next two tables, but its index differs: 5 for the
// integrator, 6 for the equation system solver and 8 for the preconditioner.
const KeywordEntry SolverSettings_integrator_t[] = {
	{ "CVODE", nullptr, "CVODE", "" },
	{ "ExplicitEuler", nullptr, "Explicit Euler Method", "" },
	{ "ImplicitEuler", nullptr, "Implicit Euler Method", "" },
	{ "ADI", nullptr, "Alternating-Direction-Implicit Method", "" },
	{ "RK", nullptr, "Runge-Kutta DOPRI 4(7)", "" },
	{ "Auto", nullptr, "Automatic selection", "" },
};

// The rows 0 to 3 are direct solvers, 4 and 5 are iterative ones. A row added between them would
// move that border and the index of "Auto".
const KeywordEntry SolverSettings_lesSolver_t[] = {
	{ "BTridiag", nullptr, "Block-Tridiagonal direct solver", "" },
	{ "Band", nullptr, "Band direct solver", "" },
	{ "Dense", nullptr, "Dense direct solver", "" },
	{ "KLU", nullptr, "Sparse direct solver (KLU)", "" },
	{ "GMRES", nullptr, "GMRES iterative solver", "" },
	{ "BiCGStab", nullptr, "BICGSTAB iterative solver", "" },
	{ "Auto", nullptr, "Automatic selection", "" },
};

// "ADI" and "Band" also name other solver parts above, so a keyword has to be looked up with the
// right type: "ADI" is the integrator 3 and, by coincidence, the preconditioner 3 as well. "None"
// and "NoneWithJac" differ in whether a sparse Jacobian is used.
const KeywordEntry SolverSettings_precond_t[] = {
	{ "BTridiag", nullptr, "Block-Tridiagonal preconditioner", "" },
	{ "Band", nullptr, "Banded preconditioner", "" },
	{ "ILU", nullptr, "Incomplete LU preconditioner", "" },
	{ "ADI", nullptr, "ADI preconditioner", "" },
	{ "ADIBoth", nullptr, "Left and right side ADI preconditioner", "" },
	{ "ADISparse", nullptr, "ADI preconditioner (without reordering)", "" },
	{ "None", nullptr, "No preconditioner and no sparse Jacobian", "" },
	{ "NoneWithJac", nullptr, "No preconditioner but with sparse Jacobian (EID)", "" },
	{ "Auto", nullptr, "Automatic selection", "" },
};

// A new enumeration type needs its own array above, a row here and a higher number in the
// assertion below. The names differ from each other, so the order of the rows affects the search
// time but not the result.
const EnumerationTable ENUMERATIONS[] = {
	ENUM_TABLE("Assessment::AssessmentType", Assessment_AssessmentType),
	ENUM_TABLE("Assessment::AssignmentType", Assessment_AssignmentType),
	ENUM_TABLE("Assignment::type_t", Assignment_type_t),
	ENUM_TABLE("Assignment::location_t", Assignment_location_t),
	ENUM_TABLE("Assignment::AnisotropyInitType", Assignment_AnisotropyInitType),
	ENUM_TABLE("BoundaryCond::condition_t", BoundaryCond_condition_t),
	ENUM_TABLE("BoundaryCond::kind_t", BoundaryCond_kind_t),
	ENUM_TABLE("BoundaryCond::para_t", BoundaryCond_para_t),
	ENUM_TABLE("BoundaryCond::flag_t", BoundaryCond_flag_t),
	ENUM_TABLE("BoundaryCond::output_t", BoundaryCond_output_t),
	ENUM_TABLE("BoundaryCond::intpara_t", BoundaryCond_intpara_t),
	ENUM_TABLE("ClimateCond::condition_t", ClimateCond_condition_t),
	ENUM_TABLE("ClimateCond::kind_t", ClimateCond_kind_t),
	ENUM_TABLE("ClimateCond::para_t", ClimateCond_para_t),
	ENUM_TABLE("ClimateCond::flag_t", ClimateCond_flag_t),
	ENUM_TABLE("Conditions::conditionList_t", Conditions_conditionList_t),
	ENUM_TABLE("Conditions::conditionType_t", Conditions_conditionType_t),
	ENUM_TABLE("ContactCond::condition_t", ContactCond_condition_t),
	ENUM_TABLE("ContactCond::kind_t", ContactCond_kind_t),
	ENUM_TABLE("ContactCond::para_t", ContactCond_para_t),
	ENUM_TABLE("ContactCond::flag_t", ContactCond_flag_t),
	ENUM_TABLE("ContactCond::function_t", ContactCond_function_t),
	ENUM_TABLE("Disc::geometry_t", Disc_geometry_t),
	ENUM_TABLE("FieldCond::condition_t", FieldCond_condition_t),
	ENUM_TABLE("FieldCond::para_t", FieldCond_para_t),
	ENUM_TABLE("FieldCond::intpara_t", FieldCond_intpara_t),
	ENUM_TABLE("FieldCond::flag_t", FieldCond_flag_t),
	ENUM_TABLE("FieldCond::additionalClimate_t", FieldCond_additionalClimate_t),
	ENUM_TABLE("Init::flag_t", Init_flag_t),
	ENUM_TABLE("Init::para_t", Init_para_t),
	ENUM_TABLE("Init::intpara_t", Init_intpara_t),
	ENUM_TABLE("Init::defaultInitialCondition_t", Init_defaultInitialCondition_t),
	ENUM_TABLE("Init::lambdaSelection_t", Init_lambdaSelection_t),
	ENUM_TABLE("InitialCond::condition_t", InitialCond_condition_t),
	ENUM_TABLE("Interface::type_t", Interface_type_t),
	ENUM_TABLE("Interface::climateTypeIndoor_t", Interface_climateTypeIndoor_t),
	ENUM_TABLE("Interface::indoorWTAType_t", Interface_indoorWTAType_t),
	ENUM_TABLE("Interface::indoorASHRAE160Occupancy_t", Interface_indoorASHRAE160Occupancy_t),
	ENUM_TABLE("Interface::indoorASHRAE160Ventilation_t", Interface_indoorASHRAE160Ventilation_t),
	ENUM_TABLE("Interface::climateTypeOutdoor_t", Interface_climateTypeOutdoor_t),
	ENUM_TABLE("Interface::climateTypeGround_t", Interface_climateTypeGround_t),
	ENUM_TABLE("Interface::fmuInterface_t", Interface_fmuInterface_t),
	ENUM_TABLE("Interface::otherSideType_t", Interface_otherSideType_t),
	ENUM_TABLE("Interface::fmuInputVariables_t", Interface_fmuInputVariables_t),
	ENUM_TABLE("Interface::para_t", Interface_para_t),
	ENUM_TABLE("Interface::flag_t", Interface_flag_t),
	ENUM_TABLE("Interval::para_t", Interval_para_t),
	ENUM_TABLE("OutputFile::space_type_t", OutputFile_space_type_t),
	ENUM_TABLE("OutputFile::time_type_t", OutputFile_time_type_t),
	ENUM_TABLE("Outputs::para_t", Outputs_para_t),
	ENUM_TABLE("Outputs::intpara_t", Outputs_intpara_t),
	ENUM_TABLE("SolverSettings::para_t", SolverSettings_para_t),
	ENUM_TABLE("SolverSettings::flag_t", SolverSettings_flag_t),
	ENUM_TABLE("SolverSettings::integrator_t", SolverSettings_integrator_t),
	ENUM_TABLE("SolverSettings::lesSolver_t", SolverSettings_lesSolver_t),
	ENUM_TABLE("SolverSettings::precond_t", SolverSettings_precond_t),
};

#undef ENUM_TABLE

// Derived from the array, so the search loop follows when a row is added.
const int ENUMERATION_COUNT = static_cast<int>(sizeof(ENUMERATIONS)/sizeof(ENUMERATIONS[0]));
// Stops the build when a row is added or lost without this number being changed too; otherwise a
// missing type would show up only at run time, as an exception.
static_assert(sizeof(ENUMERATIONS)/sizeof(ENUMERATIONS[0]) == 56, "56 enumeration types expected");

/*! The table of the type with exactly this name, or nullptr for an unlisted type. */
const EnumerationTable * findEnumeration(const char * enumtype) {
	// strcmp() must not be called with a null pointer, so this case is answered like an unlisted
	// name.
	if (enumtype == nullptr)
		return nullptr;
	// The texts are compared and not the pointers, since equal literals in other source files may
	// have other addresses. Upper and lower case matter.
	for (int i = 0; i < ENUMERATION_COUNT; ++i)
		if (std::strcmp(ENUMERATIONS[i].name, enumtype) == 0)
			return &ENUMERATIONS[i];
	// Not finding the type is no error at this level; the public functions decide on the message.
	return nullptr;
}

/*! Entry t of the type, or nullptr for an unlisted type or an index out of range. */
const KeywordEntry * findEntry(const char * enumtype, int t) {
	const EnumerationTable * table = findEnumeration(enumtype);
	// The table has to be tested first, as its count is read in the same condition. With four
	// rows, the indices 0 to 3 pass, while -1 and 4 are refused.
	if (table == nullptr || t < 0 || t >= table->count)
		return nullptr;
	return &table->entries[t];
}

/*! The type name for messages (a null pointer becomes the empty text). */
const char * typeName(const char * enumtype) {
	return enumtype != nullptr ? enumtype : "";
}

/*! Compares kw with each blank-separated word of text.
	Returns 0 for no match, otherwise the 1-based position of the matching word.
*/
int matchWord(const char * text, const std::string & kw) {
	// Counts the words seen so far, so that 0 is left over to mean no match.
	int position = 0;
	const char * p = text;
	while (*p != '\0') {
		// Runs of blanks, tabs and line breaks count as one separator, and leading ones are
		// skipped.
		while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
			++p;
		// After trailing blanks the end of the text is reached here. Without this test an empty
		// word would be counted, and an empty keyword would match it.
		if (*p == '\0')
			break;
		const char * wordStart = p;
		// The word ends at the next separator or at the end of the text, so its last word needs no
		// blank after it.
		while (*p != '\0' && *p != ' ' && *p != '\t' && *p != '\n' && *p != '\r')
			++p;
		++position;
		std::size_t len = static_cast<std::size_t>(p - wordStart);
		// Comparing the length first keeps a keyword from matching the mere beginning of a longer
		// word. In the text "Foil FoilAdaptive", the keyword "FoilAdaptive" fails on the first
		// word (4 against 12 characters) and returns 2 for the second. A keyword that is empty or
		// contains a blank matches nothing.
		if (len == kw.size() && std::memcmp(wordStart, kw.data(), len) == 0)
			return position;
	}
	return 0;
}

/*! Scans the values of the type in ascending order. Returns the index of the first value
	whose keyword or older keyword equals kw, or -1; alternative tells which matched.
*/
int scan(const char * enumtype, const std::string & kw, bool & alternative) {
	// This call has to stay ahead of the table access: once it has returned, the type is known to
	// exist, and the pointer fetched next cannot be null.
	int maxIdx = MaxIndex(enumtype); // throws for an unlisted type
	const EnumerationTable * table = findEnumeration(enumtype);
	// The bound is the last valid index, not the count, hence the comparison with "less or equal".
	for (int i = 0; i <= maxIdx; ++i) {
		const KeywordEntry & e = table->entries[i];
		// The current keyword is a single word, so a match has to be at position 1.
		if (matchWord(e.keyword, kw) == 1) {
			alternative = false;
			return i;
		}
		// Because both keywords of a row are tested before the next row, an older keyword in a low
		// row hides the same current keyword further down. If row 5 of the field conditions listed
		// "VOCSource" as an alternative, that word would return 5 and count as deprecated, and row
		// 6 could no longer be reached by it. Alternatives must therefore be unique within their
		// type.
		if (e.alternatives != nullptr && matchWord(e.alternatives, kw) > 0) {
			alternative = true;
			return i;
		}
	}
	// The flag is left unchanged here; the callers set it to false beforehand.
	return -1;
}

} // namespace


// Returns the current keyword, never an older one. The pointer refers to constant text that stays
// valid until the program ends. An unlisted type and an index out of range lead to the same
// exception, whose text names both arguments.
const char * Keyword(const char * enumtype, int t) {
	const KeywordEntry * e = findEntry(enumtype, t);
	if (e == nullptr)
		throw ZEK::Exception(ZEK::MessageFormatter("Cannot determine keyword for enumeration type '%1' and index '%2'.")
							 .arg(typeName(enumtype)).arg(t), "[KeywordList::Keyword]");
	return e->keyword;
}


const char * Description(const char * enumtype, int t, bool * no_description) {
	// Cleared before the lookup, so the caller's flag has a defined value even when the exception
	// is thrown.
	if (no_description != nullptr)
		*no_description = false;
	const KeywordEntry * e = findEntry(enumtype, t);
	if (e == nullptr)
		throw ZEK::Exception(ZEK::MessageFormatter("Cannot determine description for enumeration type '%1' and index '%2'.")
							 .arg(typeName(enumtype)).arg(t), "[KeywordList::Description]");
	// A missing description is not an error: the keyword takes its place, and the optional flag
	// lets the caller know. For the first row of Assignment_location_t this returns "Element" and
	// sets the flag to true.
	if (e->description == nullptr) {
		if (no_description != nullptr)
			*no_description = true;
		return e->keyword;
	}
	return e->description;
}


// An empty result means that the value has no default unit; it is not a sign of failure, which is
// reported by an exception.
const char * Unit(const char * enumtype, int t) {
	const KeywordEntry * e = findEntry(enumtype, t);
	if (e == nullptr)
		throw ZEK::Exception(ZEK::MessageFormatter("Cannot determine default unit for enumeration type '%1' and index '%2'.")
							 .arg(typeName(enumtype)).arg(t), "[KeywordList::Unit]");
	return e->unit;
}


// Gives callers the bound for a loop over all values of a type, which must include the returned
// index: "Interval::para_t" has four rows and returns 3.
int MaxIndex(const char * enumtype) {
	const EnumerationTable * table = findEnumeration(enumtype);
	if (table == nullptr)
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid enumeration type '%1'.")
							 .arg(typeName(enumtype)), "[KeywordList::MaxIndex]");
	return table->count - 1;
}


// The inverse of Keyword(), except that older keywords are accepted as well. For
// "FieldCond::condition_t", both "GroundWaterFlow" and "MediaFlow" return 5, and only the second
// sets the flag to true.
int Enumeration(const char * enumtype, const std::string & kw, bool * deprecated) {
	bool alternative = false;
	int idx = scan(enumtype, kw, alternative);
	// An unknown keyword ends here, whereas an unlisted type has already thrown inside scan() with
	// the message of MaxIndex().
	if (idx < 0)
		throw ZEK::Exception(ZEK::MessageFormatter("Cannot determine enumeration value for enumeration type '%1' and keyword '%2'.")
							 .arg(typeName(enumtype)).arg(kw), "[KeywordList::Enumeration]");
	// Written only after a successful lookup, so the caller's variable keeps its old value when an
	// exception is thrown.
	if (deprecated != nullptr)
		*deprecated = alternative;
	return idx;
}


// Returns true for older keywords too, in line with what Enumeration() accepts. Only the keyword
// is tested without an exception: an unlisted type still throws, because scan() calls MaxIndex().
bool IsValidKeyword(const char * enumtype, const std::string & kw) {
	bool alternative = false;
	return scan(enumtype, kw, alternative) >= 0;
}

} // namespace KeywordList
} // namespace KORVINA
