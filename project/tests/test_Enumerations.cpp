/*
 * Runs one long test through 22 keyword categories belonging to six classes, from BoundaryCond to
 * Interval. Each category goes through the same two steps: enumerators are passed as indexes to
 * KL::Keyword and the returned text is compared with a literal, then the NUM_ value of the
 * enumeration is compared with KL::MaxIndex plus one. The steps complement each other: the first
 * finds swapped or renamed entries, the second a surplus on one side. The blocks share no state
 * and the checks are non-fatal, so a single run reports mismatches from the whole set.
 */
#include <gtest/gtest.h>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>
#include <KORVINA/ContactCond.h>
#include <KORVINA/FieldCond.h>
#include <KORVINA/InitialCond.h>
#include <KORVINA/Interval.h>
#include <KORVINA/KeywordList.h>

using namespace KORVINA;
namespace KL = KORVINA::KeywordList;

// Every enumerator of the records names the keyword list entry of the same index, and the
// number of enumerators equals the number of keywords: parameter arrays indexed by these
// enumerations and the keywords in project files stay in step.
TEST(Enumerations, EnumeratorsMatchTheKeywordList) {
	// BoundaryCond::condition_t
	EXPECT_STREQ(KL::Keyword("BoundaryCond::condition_t", BoundaryCond::BT_HeatConduction), "HeatConduction");
	// The category text picks the list and the enumerator converts implicitly to the index in it.
	// EXPECT_STREQ compares the characters, not the addresses, so a null or differently spelled
	// keyword fails.
	EXPECT_STREQ(KL::Keyword("BoundaryCond::condition_t", BoundaryCond::BT_VaporDiffusion), "VaporDiffusion");
	EXPECT_STREQ(KL::Keyword("BoundaryCond::condition_t", BoundaryCond::BT_WindDrivenRain), "WindDrivenRain");
	// ShortWaveRadiation and LongWaveRadiation stand side by side and are easily exchanged.
	// Exchanging them on one side only would leave the count below correct and fail just these two
	// lines.
	EXPECT_STREQ(KL::Keyword("BoundaryCond::condition_t", BoundaryCond::BT_ShortWaveRadiation), "ShortWaveRadiation");
	EXPECT_STREQ(KL::Keyword("BoundaryCond::condition_t", BoundaryCond::BT_LongWaveRadiation), "LongWaveRadiation");
	EXPECT_STREQ(KL::Keyword("BoundaryCond::condition_t", BoundaryCond::BT_WaterContact), "WaterContact");
	EXPECT_STREQ(KL::Keyword("BoundaryCond::condition_t", BoundaryCond::BT_AirConvection), "AirConvection");
	EXPECT_STREQ(KL::Keyword("BoundaryCond::condition_t", BoundaryCond::BT_VOCDiffusion), "VOCDiffusion");
	EXPECT_STREQ(KL::Keyword("BoundaryCond::condition_t", BoundaryCond::BT_SolutionContact), "SolutionContact");
	// MaxIndex is the last valid index, hence the plus one: nine names, numbered 0 to 8, give 9 on
	// both sides. A keyword appended to the list without an enumerator passes the name checks
	// above and fails only here. The cast makes it a plain int comparison.
	EXPECT_EQ(int(BoundaryCond::NUM_BT), KL::MaxIndex("BoundaryCond::condition_t") + 1);
	// BoundaryCond::kind_t
	EXPECT_STREQ(KL::Keyword("BoundaryCond::kind_t", BoundaryCond::BK_SurfaceValue), "SurfaceValue");
	EXPECT_STREQ(KL::Keyword("BoundaryCond::kind_t", BoundaryCond::BK_ImposedFlux), "ImposedFlux");
	// Exchange is also the beginning of the next keyword, ExchangeVelocity. The comparison runs to
	// the end of both texts, so the shorter name cannot stand in for the longer one.
	EXPECT_STREQ(KL::Keyword("BoundaryCond::kind_t", BoundaryCond::BK_Exchange), "Exchange");
	EXPECT_STREQ(KL::Keyword("BoundaryCond::kind_t", BoundaryCond::BK_ExchangeVelocity), "ExchangeVelocity");
	EXPECT_STREQ(KL::Keyword("BoundaryCond::kind_t", BoundaryCond::BK_PipeCollectorModel), "PipeCollectorModel");
	EXPECT_STREQ(KL::Keyword("BoundaryCond::kind_t", BoundaryCond::BK_StandardRainModel), "StandardRainModel");
	EXPECT_STREQ(KL::Keyword("BoundaryCond::kind_t", BoundaryCond::BK_ASHRAE160RainModel), "ASHRAE160RainModel");
	EXPECT_STREQ(KL::Keyword("BoundaryCond::kind_t", BoundaryCond::BK_StandardRadiationModel), "StandardRadiationModel");
	EXPECT_STREQ(KL::Keyword("BoundaryCond::kind_t", BoundaryCond::BK_LongWaveComponents), "LongWaveComponents");
	EXPECT_STREQ(KL::Keyword("BoundaryCond::kind_t", BoundaryCond::BK_HydrostaticProfile), "HydrostaticProfile");
	EXPECT_STREQ(KL::Keyword("BoundaryCond::kind_t", BoundaryCond::BK_FlowCoefficientModel), "FlowCoefficientModel");
	// A pair added to both the enumeration and the list keeps this sum right, so the new name is
	// compared only after a line for it has been added above.
	EXPECT_EQ(int(BoundaryCond::NUM_BK), KL::MaxIndex("BoundaryCond::kind_t") + 1);
	// BoundaryCond::para_t
	EXPECT_STREQ(KL::Keyword("BoundaryCond::para_t", BoundaryCond::BP_ExchangeCoefficient), "ExchangeCoefficient");
	// With parameter arrays indexed by these enumerators, a shift by one would put a value read
	// under one keyword into the slot of its neighbour, for example a slope in place of an
	// exponent, without any type error.
	EXPECT_STREQ(KL::Keyword("BoundaryCond::para_t", BoundaryCond::BP_ExchangeSlope), "ExchangeSlope");
	EXPECT_STREQ(KL::Keyword("BoundaryCond::para_t", BoundaryCond::BP_ExchangeExponent), "ExchangeExponent");
	EXPECT_STREQ(KL::Keyword("BoundaryCond::para_t", BoundaryCond::BP_ExposureCoefficient), "ExposureCoefficient");
	EXPECT_STREQ(KL::Keyword("BoundaryCond::para_t", BoundaryCond::BP_RainExposureFactor), "RainExposureFactor");
	EXPECT_STREQ(KL::Keyword("BoundaryCond::para_t", BoundaryCond::BP_RainDepositionFactor), "RainDepositionFactor");
	EXPECT_STREQ(KL::Keyword("BoundaryCond::para_t", BoundaryCond::BP_MinRainTemperature), "MinRainTemperature");
	EXPECT_STREQ(KL::Keyword("BoundaryCond::para_t", BoundaryCond::BP_SurfaceAbsorptionCoefficient), "SurfaceAbsorptionCoefficient");
	EXPECT_STREQ(KL::Keyword("BoundaryCond::para_t", BoundaryCond::BP_SurfaceEmissionCoefficient), "SurfaceEmissionCoefficient");
	EXPECT_STREQ(KL::Keyword("BoundaryCond::para_t", BoundaryCond::BP_SDValue), "SDValue");
	// Seven names in a row share the PipeCollector prefix and differ only in their endings. The
	// keyword is written out in full on each line instead of being built from the enumerator, so a
	// slip on either side shows up.
	EXPECT_STREQ(KL::Keyword("BoundaryCond::para_t", BoundaryCond::BP_PipeCollectorDiameter), "PipeCollectorDiameter");
	EXPECT_STREQ(KL::Keyword("BoundaryCond::para_t", BoundaryCond::BP_PipeCollectorThickness), "PipeCollectorThickness");
	EXPECT_STREQ(KL::Keyword("BoundaryCond::para_t", BoundaryCond::BP_PipeCollectorLength), "PipeCollectorLength");
	EXPECT_STREQ(KL::Keyword("BoundaryCond::para_t", BoundaryCond::BP_PipeCollectorThermalConductivity), "PipeCollectorThermalConductivity");
	EXPECT_STREQ(KL::Keyword("BoundaryCond::para_t", BoundaryCond::BP_PipeCollectorFluidHeatCapacity), "PipeCollectorFluidHeatCapacity");
	EXPECT_STREQ(KL::Keyword("BoundaryCond::para_t", BoundaryCond::BP_PipeCollectorModelFraction), "PipeCollectorModelFraction");
	EXPECT_STREQ(KL::Keyword("BoundaryCond::para_t", BoundaryCond::BP_PipeCollectorGlycolContent), "PipeCollectorGlycolContent");
	EXPECT_STREQ(KL::Keyword("BoundaryCond::para_t", BoundaryCond::BP_FlowCoefficient), "FlowCoefficient");
	EXPECT_STREQ(KL::Keyword("BoundaryCond::para_t", BoundaryCond::BP_SurfaceLiquidFraction), "SurfaceLiquidFraction");
	// Nineteen names are listed for this enumeration. An entry inserted in the middle of one side
	// only shifts what follows, so many lines fail at once; the first failing one marks the place
	// of the insertion.
	EXPECT_EQ(int(BoundaryCond::NUM_BP), KL::MaxIndex("BoundaryCond::para_t") + 1);
	// BoundaryCond::intpara_t
	EXPECT_STREQ(KL::Keyword("BoundaryCond::intpara_t", BoundaryCond::BI_HeatingCooling), "HeatingCooling");
	// The keyword keeps the HP_ part, underscore included; only the leading BI_ belongs to the
	// enumerator alone.
	EXPECT_STREQ(KL::Keyword("BoundaryCond::intpara_t", BoundaryCond::BI_HP_GlycolKind), "HP_GlycolKind");
	EXPECT_EQ(int(BoundaryCond::NUM_BI), KL::MaxIndex("BoundaryCond::intpara_t") + 1);
	// BoundaryCond::flag_t
	EXPECT_STREQ(KL::Keyword("BoundaryCond::flag_t", BoundaryCond::BF_UseVaporPressure), "UseVaporPressure");
	// EXPECT_STREQ is case-sensitive, so the mixed capitals of IncludeRHandClouds have to agree
	// letter by letter.
	EXPECT_STREQ(KL::Keyword("BoundaryCond::flag_t", BoundaryCond::BF_IncludeRHandClouds), "IncludeRHandClouds");
	EXPECT_STREQ(KL::Keyword("BoundaryCond::flag_t", BoundaryCond::BF_IncludeGround), "IncludeGround");
	EXPECT_STREQ(KL::Keyword("BoundaryCond::flag_t", BoundaryCond::BF_FluidSettingsHeatPipe), "FluidSettingsHeatPipe");
	EXPECT_EQ(int(BoundaryCond::NUM_BF), KL::MaxIndex("BoundaryCond::flag_t") + 1);
	// BoundaryCond::output_t
	EXPECT_STREQ(KL::Keyword("BoundaryCond::output_t", BoundaryCond::BO_PipeCollectorTr), "PipeCollectorTr");
	// The output names are told apart only by the two to four letters after PipeCollector. An
	// exchange is hard to see by eye and is left to these lines.
	EXPECT_STREQ(KL::Keyword("BoundaryCond::output_t", BoundaryCond::BO_PipeCollectorQdot), "PipeCollectorQdot");
	EXPECT_STREQ(KL::Keyword("BoundaryCond::output_t", BoundaryCond::BO_PipeCollectorT0), "PipeCollectorT0");
	EXPECT_STREQ(KL::Keyword("BoundaryCond::output_t", BoundaryCond::BO_PipeCollectorHP), "PipeCollectorHP");
	EXPECT_EQ(int(BoundaryCond::NUM_BO), KL::MaxIndex("BoundaryCond::output_t") + 1);
	// ClimateCond::condition_t
	EXPECT_STREQ(KL::Keyword("ClimateCond::condition_t", ClimateCond::CT_Temperature), "Temperature");
	// ClimateCond and ContactCond both use the prefixes CT_, CK_, CP_ and CF_. The category is
	// mere text, so the compiler does not notice when the list of one class is asked with an
	// enumerator of the other. When a line is copied, the class name and the category text have to
	// be changed together.
	EXPECT_STREQ(KL::Keyword("ClimateCond::condition_t", ClimateCond::CT_RelativeHumidity), "RelativeHumidity");
	EXPECT_STREQ(KL::Keyword("ClimateCond::condition_t", ClimateCond::CT_VaporPressure), "VaporPressure");
	EXPECT_STREQ(KL::Keyword("ClimateCond::condition_t", ClimateCond::CT_GasPressure), "GasPressure");
	EXPECT_STREQ(KL::Keyword("ClimateCond::condition_t", ClimateCond::CT_RainFluxNormal), "RainFluxNormal");
	EXPECT_STREQ(KL::Keyword("ClimateCond::condition_t", ClimateCond::CT_RainFluxHorizontal), "RainFluxHorizontal");
	EXPECT_STREQ(KL::Keyword("ClimateCond::condition_t", ClimateCond::CT_WindDirection), "WindDirection");
	EXPECT_STREQ(KL::Keyword("ClimateCond::condition_t", ClimateCond::CT_WindVelocity), "WindVelocity");
	EXPECT_STREQ(KL::Keyword("ClimateCond::condition_t", ClimateCond::CT_SWRadiationImposed), "SWRadiationImposed");
	EXPECT_STREQ(KL::Keyword("ClimateCond::condition_t", ClimateCond::CT_SWRadiationDirect), "SWRadiationDirect");
	EXPECT_STREQ(KL::Keyword("ClimateCond::condition_t", ClimateCond::CT_SWRadiationDiffuse), "SWRadiationDiffuse");
	EXPECT_STREQ(KL::Keyword("ClimateCond::condition_t", ClimateCond::CT_LWRadiationFlux), "LWRadiationFlux");
	EXPECT_STREQ(KL::Keyword("ClimateCond::condition_t", ClimateCond::CT_CloudCoverage), "CloudCoverage");
	EXPECT_STREQ(KL::Keyword("ClimateCond::condition_t", ClimateCond::CT_SkyTemperature), "SkyTemperature");
	EXPECT_STREQ(KL::Keyword("ClimateCond::condition_t", ClimateCond::CT_LWRadiationSkyEmission), "LWRadiationSkyEmission");
	EXPECT_STREQ(KL::Keyword("ClimateCond::condition_t", ClimateCond::CT_LWRadiationGroundEmission), "LWRadiationGroundEmission");
	EXPECT_STREQ(KL::Keyword("ClimateCond::condition_t", ClimateCond::CT_PressureHead), "PressureHead");
	EXPECT_STREQ(KL::Keyword("ClimateCond::condition_t", ClimateCond::CT_SolutionConcentration), "SolutionConcentration");
	EXPECT_STREQ(KL::Keyword("ClimateCond::condition_t", ClimateCond::CT_WaterFlux), "WaterFlux");
	EXPECT_STREQ(KL::Keyword("ClimateCond::condition_t", ClimateCond::CT_HeatFlux), "HeatFlux");
	EXPECT_STREQ(KL::Keyword("ClimateCond::condition_t", ClimateCond::CT_VOCDensity), "VOCDensity");
	// WaterSource, EnergySource and VOCSource exist in FieldCond::condition_t too, listed there in
	// another order. An index has a meaning only together with its own category and must not be
	// carried over from one enumeration to the other.
	EXPECT_STREQ(KL::Keyword("ClimateCond::condition_t", ClimateCond::CT_WaterSource), "WaterSource");
	EXPECT_STREQ(KL::Keyword("ClimateCond::condition_t", ClimateCond::CT_EnergySource), "EnergySource");
	EXPECT_STREQ(KL::Keyword("ClimateCond::condition_t", ClimateCond::CT_VOCSource), "VOCSource");
	EXPECT_STREQ(KL::Keyword("ClimateCond::condition_t", ClimateCond::CT_FluidFlowRate), "FluidFlowRate");
	EXPECT_STREQ(KL::Keyword("ClimateCond::condition_t", ClimateCond::CT_MassFlowRate), "MassFlowRate");
	EXPECT_STREQ(KL::Keyword("ClimateCond::condition_t", ClimateCond::CT_FluidChangeRate), "FluidChangeRate");
	EXPECT_STREQ(KL::Keyword("ClimateCond::condition_t", ClimateCond::CT_Percentage), "Percentage");
	EXPECT_STREQ(KL::Keyword("ClimateCond::condition_t", ClimateCond::CT_HeatTransferCoefficient), "HeatTransferCoefficient");
	EXPECT_STREQ(KL::Keyword("ClimateCond::condition_t", ClimateCond::CT_Power), "Power");
	EXPECT_STREQ(KL::Keyword("ClimateCond::condition_t", ClimateCond::CT_Velocity), "Velocity");
	// With 31 names this is the longest list of the test, and a forgotten line is easily
	// overlooked: this check compares the enumeration with the keyword list and does not notice
	// how many names were compared above.
	EXPECT_EQ(int(ClimateCond::NUM_CT), KL::MaxIndex("ClimateCond::condition_t") + 1);
	// ClimateCond::kind_t
	EXPECT_STREQ(KL::Keyword("ClimateCond::kind_t", ClimateCond::CK_Constant), "Constant");
	EXPECT_STREQ(KL::Keyword("ClimateCond::kind_t", ClimateCond::CK_Sinus), "Sinus");
	EXPECT_STREQ(KL::Keyword("ClimateCond::kind_t", ClimateCond::CK_DoubleSinus), "DoubleSinus");
	EXPECT_STREQ(KL::Keyword("ClimateCond::kind_t", ClimateCond::CK_TabulatedData), "TabulatedData");
	EXPECT_STREQ(KL::Keyword("ClimateCond::kind_t", ClimateCond::CK_External), "External");
	EXPECT_STREQ(KL::Keyword("ClimateCond::kind_t", ClimateCond::CK_WTX), "WTX");
	EXPECT_EQ(int(ClimateCond::NUM_CK), KL::MaxIndex("ClimateCond::kind_t") + 1);
	// ClimateCond::para_t
	EXPECT_STREQ(KL::Keyword("ClimateCond::para_t", ClimateCond::CP_ConstantValue), "ConstantValue");
	EXPECT_STREQ(KL::Keyword("ClimateCond::para_t", ClimateCond::CP_MeanValue), "MeanValue");
	// The digits matter: Amplitude1, OscPeriod1 and PhaseShift1 form one group, the same three
	// names with a 2 the other. An index that is off by three between the groups would still name
	// an existing parameter, so only the comparison by text reveals it.
	EXPECT_STREQ(KL::Keyword("ClimateCond::para_t", ClimateCond::CP_Amplitude1), "Amplitude1");
	EXPECT_STREQ(KL::Keyword("ClimateCond::para_t", ClimateCond::CP_OscPeriod1), "OscPeriod1");
	EXPECT_STREQ(KL::Keyword("ClimateCond::para_t", ClimateCond::CP_PhaseShift1), "PhaseShift1");
	EXPECT_STREQ(KL::Keyword("ClimateCond::para_t", ClimateCond::CP_Amplitude2), "Amplitude2");
	EXPECT_STREQ(KL::Keyword("ClimateCond::para_t", ClimateCond::CP_OscPeriod2), "OscPeriod2");
	EXPECT_STREQ(KL::Keyword("ClimateCond::para_t", ClimateCond::CP_PhaseShift2), "PhaseShift2");
	EXPECT_STREQ(KL::Keyword("ClimateCond::para_t", ClimateCond::CP_ShiftValue), "ShiftValue");
	// Max is listed before Min. Exchanging the two on one side leaves the count at 11 and shows up
	// just in these two lines.
	EXPECT_STREQ(KL::Keyword("ClimateCond::para_t", ClimateCond::CP_MaxClippingValue), "MaxClippingValue");
	EXPECT_STREQ(KL::Keyword("ClimateCond::para_t", ClimateCond::CP_MinClippingValue), "MinClippingValue");
	EXPECT_EQ(int(ClimateCond::NUM_CP), KL::MaxIndex("ClimateCond::para_t") + 1);
	// ClimateCond::flag_t
	EXPECT_STREQ(KL::Keyword("ClimateCond::flag_t", ClimateCond::CF_UseInterpolation), "UseInterpolation");
	EXPECT_STREQ(KL::Keyword("ClimateCond::flag_t", ClimateCond::CF_ExtendData), "ExtendData");
	EXPECT_STREQ(KL::Keyword("ClimateCond::flag_t", ClimateCond::CF_Cyclic), "Cyclic");
	// NUM_CF, like NUM_CT, NUM_CK and NUM_CP, also exists in ContactCond with a value of its own:
	// three flag names are listed here, one there. The class qualifier decides which number is
	// compared.
	EXPECT_EQ(int(ClimateCond::NUM_CF), KL::MaxIndex("ClimateCond::flag_t") + 1);
	// ContactCond::condition_t
	EXPECT_STREQ(KL::Keyword("ContactCond::condition_t", ContactCond::CT_AirMaterialBoundary), "AirMaterialBoundary");
	EXPECT_STREQ(KL::Keyword("ContactCond::condition_t", ContactCond::CT_Foil), "Foil");
	EXPECT_STREQ(KL::Keyword("ContactCond::condition_t", ContactCond::CT_FoilAdaptive), "FoilAdaptive");
	EXPECT_STREQ(KL::Keyword("ContactCond::condition_t", ContactCond::CT_AdditionalResistance), "AdditionalResistance");
	EXPECT_STREQ(KL::Keyword("ContactCond::condition_t", ContactCond::CT_VOCMassTransfer), "VOCMassTransfer");
	EXPECT_EQ(int(ContactCond::NUM_CT), KL::MaxIndex("ContactCond::condition_t") + 1);
	// ContactCond::kind_t
	EXPECT_STREQ(KL::Keyword("ContactCond::kind_t", ContactCond::CK_Exchange), "Exchange");
	// The similar keyword in BoundaryCond::kind_t is ExchangeVelocity, without the ending
	// Dependent. The lists of the two classes are separate, so similar entries need not agree in
	// spelling or index.
	EXPECT_STREQ(KL::Keyword("ContactCond::kind_t", ContactCond::CK_ExchangeVelocityDependent), "ExchangeVelocityDependent");
	EXPECT_STREQ(KL::Keyword("ContactCond::kind_t", ContactCond::CK_DirectionDependent), "DirectionDependent");
	EXPECT_STREQ(KL::Keyword("ContactCond::kind_t", ContactCond::CK_DirectionIndependent), "DirectionIndependent");
	EXPECT_EQ(int(ContactCond::NUM_CK), KL::MaxIndex("ContactCond::kind_t") + 1);
	// ContactCond::para_t
	EXPECT_STREQ(KL::Keyword("ContactCond::para_t", ContactCond::CP_HeatConductionResistance), "HeatConductionResistance");
	EXPECT_STREQ(KL::Keyword("ContactCond::para_t", ContactCond::CP_VaporDiffusionResistance), "VaporDiffusionResistance");
	EXPECT_STREQ(KL::Keyword("ContactCond::para_t", ContactCond::CP_VaporDiffusionSD), "VaporDiffusionSD");
	EXPECT_STREQ(KL::Keyword("ContactCond::para_t", ContactCond::CP_WaterConductionResistance), "WaterConductionResistance");
	EXPECT_STREQ(KL::Keyword("ContactCond::para_t", ContactCond::CP_AirConvectionResistance), "AirConvectionResistance");
	EXPECT_STREQ(KL::Keyword("ContactCond::para_t", ContactCond::CP_SaltDiffusionResistance), "SaltDiffusionResistance");
	EXPECT_STREQ(KL::Keyword("ContactCond::para_t", ContactCond::CP_VOCMassTransferCoefficient), "VOCMassTransferCoefficient");
	EXPECT_STREQ(KL::Keyword("ContactCond::para_t", ContactCond::CP_HeatExchangeCoefficient), "HeatExchangeCoefficient");
	// HeatExchange and VaporExchange repeat the same three endings, Coefficient, Slope and
	// Exponent, in the same order. A new parameter placed inside one of these groups moves the
	// indexes of what follows, so the enumeration and the list need the entry at the same
	// position.
	EXPECT_STREQ(KL::Keyword("ContactCond::para_t", ContactCond::CP_HeatExchangeSlope), "HeatExchangeSlope");
	EXPECT_STREQ(KL::Keyword("ContactCond::para_t", ContactCond::CP_HeatExchangeExponent), "HeatExchangeExponent");
	EXPECT_STREQ(KL::Keyword("ContactCond::para_t", ContactCond::CP_VaporExchangeCoefficient), "VaporExchangeCoefficient");
	EXPECT_STREQ(KL::Keyword("ContactCond::para_t", ContactCond::CP_VaporExchangeSlope), "VaporExchangeSlope");
	EXPECT_STREQ(KL::Keyword("ContactCond::para_t", ContactCond::CP_VaporExchangeExponent), "VaporExchangeExponent");
	// From here on the keywords are written in capitals with underscores. They are compared as
	// they stand, so adapting them to the style of the other names on one side only makes these
	// lines fail. As the keywords appear in project files, their spelling is part of the file
	// format.
	EXPECT_STREQ(KL::Keyword("ContactCond::para_t", ContactCond::CP_WEIGHT_FACTOR_POS), "WEIGHT_FACTOR_POS");
	EXPECT_STREQ(KL::Keyword("ContactCond::para_t", ContactCond::CP_WEIGHT_FACTOR_NEG), "WEIGHT_FACTOR_NEG");
	// The three POS entries are listed before the three NEG entries, so the A pair is three places
	// apart, not adjacent as the two weight factors are.
	EXPECT_STREQ(KL::Keyword("ContactCond::para_t", ContactCond::CP_SCALING_A_POS), "SCALING_A_POS");
	EXPECT_STREQ(KL::Keyword("ContactCond::para_t", ContactCond::CP_SCALING_B_POS), "SCALING_B_POS");
	EXPECT_STREQ(KL::Keyword("ContactCond::para_t", ContactCond::CP_SCALING_C_POS), "SCALING_C_POS");
	EXPECT_STREQ(KL::Keyword("ContactCond::para_t", ContactCond::CP_SCALING_A_NEG), "SCALING_A_NEG");
	EXPECT_STREQ(KL::Keyword("ContactCond::para_t", ContactCond::CP_SCALING_B_NEG), "SCALING_B_NEG");
	EXPECT_STREQ(KL::Keyword("ContactCond::para_t", ContactCond::CP_SCALING_C_NEG), "SCALING_C_NEG");
	EXPECT_EQ(int(ContactCond::NUM_CP), KL::MaxIndex("ContactCond::para_t") + 1);
	// ContactCond::flag_t
	EXPECT_STREQ(KL::Keyword("ContactCond::flag_t", ContactCond::CF_SDPositiveDirection), "SDPositiveDirection");
	// A list of one entry: index 0 is the last valid one, and the plus one turns it into the count
	// 1. Compared without it, the list would look empty.
	EXPECT_EQ(int(ContactCond::NUM_CF), KL::MaxIndex("ContactCond::flag_t") + 1);
	// ContactCond::function_t
	EXPECT_STREQ(KL::Keyword("ContactCond::function_t", ContactCond::FT_SdPositive), "sd+(rh)");
	// Here the keyword is not the enumerator without its prefix: FT_SdPositive goes with "sd+(rh)"
	// and FT_SdNegative with "sd-(rh)". The two texts differ in a single character and cannot be
	// derived from the enumerator names, so a mix-up of the two directions is caught only by these
	// literals.
	EXPECT_STREQ(KL::Keyword("ContactCond::function_t", ContactCond::FT_SdNegative), "sd-(rh)");
	EXPECT_EQ(int(ContactCond::NUM_FT), KL::MaxIndex("ContactCond::function_t") + 1);
	// FieldCond::condition_t
	EXPECT_STREQ(KL::Keyword("FieldCond::condition_t", FieldCond::FT_EnergySource), "EnergySource");
	// FT_ and NUM_FT occur in ContactCond too, where they belong to function_t with two names;
	// here they belong to condition_t with eleven. The same short names therefore carry different
	// numbers.
	EXPECT_STREQ(KL::Keyword("FieldCond::condition_t", FieldCond::FT_WaterSource), "WaterSource");
	EXPECT_STREQ(KL::Keyword("FieldCond::condition_t", FieldCond::FT_LongWaveRadiation), "LongWaveRadiation");
	EXPECT_STREQ(KL::Keyword("FieldCond::condition_t", FieldCond::FT_AirChange), "AirChange");
	EXPECT_STREQ(KL::Keyword("FieldCond::condition_t", FieldCond::FT_ConvectiveSource), "ConvectiveSource");
	EXPECT_STREQ(KL::Keyword("FieldCond::condition_t", FieldCond::FT_GroundWaterFlow), "GroundWaterFlow");
	EXPECT_STREQ(KL::Keyword("FieldCond::condition_t", FieldCond::FT_VOCSource), "VOCSource");
	EXPECT_STREQ(KL::Keyword("FieldCond::condition_t", FieldCond::FT_RainSource), "RainSource");
	EXPECT_STREQ(KL::Keyword("FieldCond::condition_t", FieldCond::FT_HeatExchanger), "HeatExchanger");
	EXPECT_STREQ(KL::Keyword("FieldCond::condition_t", FieldCond::FT_WaterConvection), "WaterConvection");
	EXPECT_STREQ(KL::Keyword("FieldCond::condition_t", FieldCond::FT_VolumeAbsorption), "VolumeAbsorption");
	EXPECT_EQ(int(FieldCond::NUM_FT), KL::MaxIndex("FieldCond::condition_t") + 1);
	// FieldCond::para_t
	EXPECT_STREQ(KL::Keyword("FieldCond::para_t", FieldCond::FP_LeftEmissionCoefficient), "LeftEmissionCoefficient");
	EXPECT_STREQ(KL::Keyword("FieldCond::para_t", FieldCond::FP_RightEmissionCoefficient), "RightEmissionCoefficient");
	// The six sides are listed in pairs: left and right, top and bottom, back and front. Back
	// comes before front, so an index must not be worked out from a presumed order with the front
	// first.
	EXPECT_STREQ(KL::Keyword("FieldCond::para_t", FieldCond::FP_TopEmissionCoefficient), "TopEmissionCoefficient");
	EXPECT_STREQ(KL::Keyword("FieldCond::para_t", FieldCond::FP_BottomEmissionCoefficient), "BottomEmissionCoefficient");
	EXPECT_STREQ(KL::Keyword("FieldCond::para_t", FieldCond::FP_BackEmissionCoefficient), "BackEmissionCoefficient");
	EXPECT_STREQ(KL::Keyword("FieldCond::para_t", FieldCond::FP_FrontEmissionCoefficient), "FrontEmissionCoefficient");
	EXPECT_STREQ(KL::Keyword("FieldCond::para_t", FieldCond::FP_AirPressure), "AirPressure");
	EXPECT_STREQ(KL::Keyword("FieldCond::para_t", FieldCond::FP_MaxWaterContent), "MaxWaterContent");
	EXPECT_STREQ(KL::Keyword("FieldCond::para_t", FieldCond::FP_MinWaterContent), "MinWaterContent");
	EXPECT_STREQ(KL::Keyword("FieldCond::para_t", FieldCond::FP_GasConvectionGastype), "GasConvectionGastype");
	EXPECT_STREQ(KL::Keyword("FieldCond::para_t", FieldCond::FP_GasConvectionProportion), "GasConvectionProportion");
	EXPECT_STREQ(KL::Keyword("FieldCond::para_t", FieldCond::FP_GasConvectionInclination), "GasConvectionInclination");
	// The lower-case k directly after ConvectiveSource belongs to the keyword; capitalising it on
	// one side breaks the match.
	EXPECT_STREQ(KL::Keyword("FieldCond::para_t", FieldCond::FP_ConvectiveSourcekCL), "ConvectiveSourcekCL");
	EXPECT_STREQ(KL::Keyword("FieldCond::para_t", FieldCond::FP_ConvectiveSourceHeight), "ConvectiveSourceHeight");
	EXPECT_STREQ(KL::Keyword("FieldCond::para_t", FieldCond::FP_ConvectiveSourcePressure), "ConvectiveSourcePressure");
	EXPECT_STREQ(KL::Keyword("FieldCond::para_t", FieldCond::FP_LimitT), "LimitT");
	EXPECT_STREQ(KL::Keyword("FieldCond::para_t", FieldCond::FP_LimitDeltaT), "LimitDeltaT");
	EXPECT_STREQ(KL::Keyword("FieldCond::para_t", FieldCond::FP_RainFraction), "RainFraction");
	EXPECT_STREQ(KL::Keyword("FieldCond::para_t", FieldCond::FP_HeatTransferCoefficient), "HeatTransferCoefficient");
	EXPECT_STREQ(KL::Keyword("FieldCond::para_t", FieldCond::FP_Damping), "Damping");
	EXPECT_STREQ(KL::Keyword("FieldCond::para_t", FieldCond::FP_PhysicalHeight), "PhysicalHeight");
	EXPECT_STREQ(KL::Keyword("FieldCond::para_t", FieldCond::FP_Reflection), "Reflection");
	EXPECT_STREQ(KL::Keyword("FieldCond::para_t", FieldCond::FP_Extinction), "Extinction");
	// Extinction, Extinction2 and Extinction2Weight each begin with the name before. The lines
	// hold only if the whole text matches, so an index that is off by one is noticed even among
	// these three.
	EXPECT_STREQ(KL::Keyword("FieldCond::para_t", FieldCond::FP_Extinction2), "Extinction2");
	EXPECT_STREQ(KL::Keyword("FieldCond::para_t", FieldCond::FP_Extinction2Weight), "Extinction2Weight");
	EXPECT_EQ(int(FieldCond::NUM_FP), KL::MaxIndex("FieldCond::para_t") + 1);
	// FieldCond::intpara_t
	EXPECT_STREQ(KL::Keyword("FieldCond::intpara_t", FieldCond::FI_FlowDirection), "FlowDirection");
	// HeatingCooling is listed first in BoundaryCond::intpara_t and second here, after
	// FlowDirection: the same keyword, but not the same index.
	EXPECT_STREQ(KL::Keyword("FieldCond::intpara_t", FieldCond::FI_HeatingCooling), "HeatingCooling");
	EXPECT_EQ(int(FieldCond::NUM_FI), KL::MaxIndex("FieldCond::intpara_t") + 1);
	// FieldCond::flag_t
	EXPECT_STREQ(KL::Keyword("FieldCond::flag_t", FieldCond::FF_UseFlowRate), "UseFlowRate");
	EXPECT_STREQ(KL::Keyword("FieldCond::flag_t", FieldCond::FF_LongWaveRadiationX), "LongWaveRadiationX");
	EXPECT_STREQ(KL::Keyword("FieldCond::flag_t", FieldCond::FF_LongWaveRadiationY), "LongWaveRadiationY");
	EXPECT_STREQ(KL::Keyword("FieldCond::flag_t", FieldCond::FF_LongWaveRadiationZ), "LongWaveRadiationZ");
	EXPECT_STREQ(KL::Keyword("FieldCond::flag_t", FieldCond::FF_UseSource), "UseSource");
	EXPECT_EQ(int(FieldCond::NUM_FF), KL::MaxIndex("FieldCond::flag_t") + 1);
	// FieldCond::additionalClimate_t
	EXPECT_STREQ(KL::Keyword("FieldCond::additionalClimate_t", FieldCond::AC_AmbientTemperature), "AmbientTemperature");
	EXPECT_EQ(int(FieldCond::NUM_AC), KL::MaxIndex("FieldCond::additionalClimate_t") + 1);
	// InitialCond::condition_t
	EXPECT_STREQ(KL::Keyword("InitialCond::condition_t", InitialCond::IT_Temperature), "Temperature");
	// Temperature and RelativeHumidity are keywords of ClimateCond::condition_t as well. There
	// they are listed next to each other, while here three moisture names stand between them, so
	// casting from one enumeration to the other would pick a wrong condition.
	EXPECT_STREQ(KL::Keyword("InitialCond::condition_t", InitialCond::IT_MoistureContent), "MoistureContent");
	EXPECT_STREQ(KL::Keyword("InitialCond::condition_t", InitialCond::IT_MoistureMass), "MoistureMass");
	EXPECT_STREQ(KL::Keyword("InitialCond::condition_t", InitialCond::IT_MoistureMassByMass), "MoistureMassByMass");
	EXPECT_STREQ(KL::Keyword("InitialCond::condition_t", InitialCond::IT_RelativeHumidity), "RelativeHumidity");
	EXPECT_STREQ(KL::Keyword("InitialCond::condition_t", InitialCond::IT_CapillaryPressure), "CapillaryPressure");
	EXPECT_STREQ(KL::Keyword("InitialCond::condition_t", InitialCond::IT_VOCMass), "VOCMass");
	EXPECT_STREQ(KL::Keyword("InitialCond::condition_t", InitialCond::IT_SolutionMass), "SolutionMass");
	EXPECT_STREQ(KL::Keyword("InitialCond::condition_t", InitialCond::IT_SolutionContent), "SolutionContent");
	EXPECT_STREQ(KL::Keyword("InitialCond::condition_t", InitialCond::IT_SaltMass), "SaltMass");
	EXPECT_EQ(int(InitialCond::NUM_IT), KL::MaxIndex("InitialCond::condition_t") + 1);
	// Interval::para_t
	EXPECT_STREQ(KL::Keyword("Interval::para_t", Interval::IP_START), "Start");
	// The enumerators of Interval are in capitals and the keywords are not: IP_STEPSIZE goes with
	// StepSize. A keyword formed from the enumerator's name would fail the case-sensitive
	// comparison.
	EXPECT_STREQ(KL::Keyword("Interval::para_t", Interval::IP_END), "End");
	EXPECT_STREQ(KL::Keyword("Interval::para_t", Interval::IP_DURATION), "Duration");
	EXPECT_STREQ(KL::Keyword("Interval::para_t", Interval::IP_STEPSIZE), "StepSize");
	// Four names, numbered 0 to 3, require NUM_IP to be 4. The test names each category explicitly
	// and does not walk through the keyword list, so a further enumeration with keywords stays
	// unchecked until it gets a block of its own here.
	EXPECT_EQ(int(Interval::NUM_IP), KL::MaxIndex("Interval::para_t") + 1);
}
