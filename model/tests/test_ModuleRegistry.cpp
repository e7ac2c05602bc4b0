/*
 * Checks how ModuleRegistry turns identifiers, balance equation flags and conditions into modules
 * or sets of module identifiers. The creation tests ask a factory for a module by name and compare
 * the text of the exception it throws, the table-driven helper being tested with fake sources. The
 * selection tests walk through case tables: each case passes flags and, where needed, a condition
 * to the registry, which fills a set that must equal the expected one. For conditions, a recorder
 * also counts the warning issued when the required balance equation is not enabled.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/FieldCond.h>

#include <KORVINA_MODEL/AbstractModuleBE.h>
#include <KORVINA_MODEL/AbstractModuleFlux.h>
#include <KORVINA_MODEL/AbstractModuleSource.h>
#include <KORVINA_MODEL/ModuleFactoryTable.h>
#include <KORVINA_MODEL/ModuleRegistry.h>
#include <KORVINA_MODEL/QuantityKey.h>

#include <KorvinaTest/ExceptionText.h>
#include <KorvinaTest/MessageRecorder.h>

#include "FakeModules.h"

using namespace KORVINA_MODEL;
// As a set, it makes the comparisons independent of the order in which modules are selected, and
// an identifier selected twice appears once.
typedef std::set<std::string> Ids;

namespace {

// Short names for the flag bits, so that a case can enable several equations at once: H|M|A stands
// for BE_ENERGY, BE_MOISTURE and BE_AIR together.
const unsigned int H = BE_ENERGY, M = BE_MOISTURE, P = BE_POLLUTANT, A = BE_AIR, S = BE_SALT;

// Sets only the type and the name; other members stay as the default constructor leaves them. The
// name matters because the warning for an ignored condition quotes it.
KORVINA::BoundaryCond boundaryCond(KORVINA::BoundaryCond::condition_t type, const std::string & name = "BC") {
	KORVINA::BoundaryCond bc;
	bc.m_type = type;
	bc.m_name = name;
	return bc;
}

KORVINA::FieldCond fieldCond(KORVINA::FieldCond::condition_t type, const std::string & name = "FC") {
	KORVINA::FieldCond fc;
	fc.m_type = type;
	fc.m_name = name;
	return fc;
}

} // namespace


TEST(ModuleRegistry, CreationRefusesUnknownAndUnavailableModules) {
	// The delete frees the module should a creation succeed against expectation. Lookup has to
	// match exactly: a name in lower case and, further below, one with a trailing blank are both
	// refused.
	EXPECT_EQ(KorvinaModelTest::thrownText([] { delete ModuleRegistry::createModuleBE("BEAir"); }),
			  "There is no BE module known with identifier 'BEAir'.");
	EXPECT_EQ(KorvinaModelTest::thrownText([] { delete ModuleRegistry::createModuleBE("beheat"); }),
			  "There is no BE module known with identifier 'beheat'.");
	EXPECT_EQ(KorvinaModelTest::thrownText([] { delete ModuleRegistry::createModuleFlux("FluxMagic"); }),
			  "There is no flux module known with identifier 'FluxMagic'.");
	EXPECT_EQ(KorvinaModelTest::thrownText([] { delete ModuleRegistry::createModuleSource("SourceEnergy "); }),
			  "There is no source module known with identifier 'SourceEnergy '.");
	// every identifier of the tables is known to its factory (created or reported as unavailable)
	for (const std::string & id : ModuleRegistry::balanceEquationIdentifiers()) {
		// Creation may succeed or fail for another reason, such as an unavailable module; only the
		// text for an unknown identifier counts as an error here.
		const std::string msg = KorvinaModelTest::thrownText([&id] { delete ModuleRegistry::createModuleBE(id); });
		EXPECT_EQ(msg.find("There is no"), std::string::npos) << id;
	}
	// The table sizes are fixed here, so adding or removing a module means adjusting the matching
	// count.
	EXPECT_EQ(ModuleRegistry::balanceEquationIdentifiers().size(), 14u);
	EXPECT_EQ(ModuleRegistry::fluxIdentifiers().size(), 28u);
	EXPECT_EQ(ModuleRegistry::sourceIdentifiers().size(), 13u);
}


namespace {
// Registered below as 'SourceLiar' but reports 'SourceOther', which provokes the mismatch error.
AbstractModuleSource * createLiar() { return new KorvinaModelTest::FakeSource("SourceOther", 1); }
AbstractModuleSource * createHonest() { return new KorvinaModelTest::FakeSource("SourceHonest", 1); }
// One entry per outcome for a listed identifier: wrong identifier returned, correct module, and no
// creation function (nullptr).
const ModuleFactoryEntry<AbstractModuleSource> TEST_TABLE[] = {
	{ "SourceLiar", &createLiar },
	{ "SourceHonest", &createHonest },
	{ "SourceMissing", nullptr }
};
}

TEST(ModuleRegistry, FactoryTableChecksTheReturnedIdentifier) {
	// The caller owns the created module, hence the unique_ptr. The third argument is the message
	// for an unlisted identifier, with %1 replaced by it: 'Nope' gives 'unknown Nope'.
	std::unique_ptr<AbstractModuleSource> ok(createFromFactoryTable(TEST_TABLE, "SourceHonest", "unknown %1", "[T]"));
	EXPECT_STREQ(ok->identifier(), "SourceHonest");
	// The message quotes the identifier the module itself returned, so the check can only come
	// after the factory function has run.
	EXPECT_EQ(KorvinaModelTest::thrownText([] { delete createFromFactoryTable(TEST_TABLE, "SourceLiar", "unknown %1", "[T]"); }),
			  "Module instantiated for identifier 'SourceLiar' returns mismatching identifier 'SourceOther'.");
	// A listed identifier without a creation function is reported as unavailable, not with the
	// caller's text for unknown ones.
	EXPECT_EQ(KorvinaModelTest::thrownText([] { delete createFromFactoryTable(TEST_TABLE, "SourceMissing", "unknown %1", "[T]"); }),
			  "Module 'SourceMissing' is not available in this version of the solver.");
	EXPECT_EQ(KorvinaModelTest::thrownText([] { delete createFromFactoryTable(TEST_TABLE, "Nope", "unknown %1", "[T]"); }),
			  "unknown Nope");
}


TEST(ModuleRegistry, BalanceModuleProperties) {
	const Ids air = { "BEHeatAir", "BEHeatAirMoisture", "BEHeatAirMoistureAnisotropic", "BEAirPollutant" };
	const Ids aniso = { "BEHeatAnisotropic", "BEMoistureAnisotropic", "BEHeatMoistureAnisotropic",
						"BEHeatAirMoistureAnisotropic" };
	// Going through the whole table also checks the negative side: an identifier missing from a
	// set must yield false. A new module with air flow or anisotropy therefore has to be added to
	// the sets above.
	for (const std::string & id : ModuleRegistry::balanceEquationIdentifiers()) {
		EXPECT_EQ(ModuleRegistry::hasConvectiveAirFlow(id), air.count(id) == 1) << id;
		EXPECT_EQ(ModuleRegistry::isAnisotropicBEModule(id), aniso.count(id) == 1) << id;
	}
	// The name contains 'Air' and still has to give false, so the property cannot be derived by
	// searching the name for that part.
	EXPECT_FALSE(ModuleRegistry::hasConvectiveAirFlow("BEHeatAirPollutant"));
}


TEST(ModuleRegistry, StandardTransportFluxes) {
	struct Case { unsigned int flags; bool aniso; Ids expected; };
	// Coupled fluxes need all their equations: FluxMoistureEnthalpy appears with H|M but not with
	// M alone. The anisotropic flag exchanges conduction, liquid convection and vapor diffusion
	// for their anisotropic variants, while FluxMoistureEnthalpy keeps its name.
	const Case cases[] = {
		{ 0, false, {} },
		{ H, false, { "FluxHeatConduction" } },
		{ H, true, { "FluxHeatConductionAnisotropic" } },
		{ M, false, { "FluxLiquidConvection", "FluxVaporDiffusion" } },
		{ H|M, false, { "FluxHeatConduction", "FluxLiquidConvection", "FluxVaporDiffusion", "FluxMoistureEnthalpy" } },
		{ H|M, true, { "FluxHeatConductionAnisotropic", "FluxLiquidConvectionAnisotropic",
					   "FluxVaporDiffusionAnisotropic", "FluxMoistureEnthalpy" } },
		{ H|A, false, { "FluxHeatConduction", "FluxAirConvectionEnthalpy" } },
		{ H|M|A, false, { "FluxHeatConduction", "FluxLiquidConvection", "FluxVaporDiffusion", "FluxMoistureEnthalpy",
						  "FluxAirConvectionEnthalpy", "FluxAirConvectionMoisture", "FluxAirConvectionMoistureEnthalpy" } },
		{ P|A, false, { "FluxAirConvectionVOC", "FluxVOCDiffusion" } },
		{ H|P, false, { "FluxHeatConduction", "FluxVOCDiffusion" } },
		{ H|M|S, false, { "FluxHeatConduction", "FluxLiquidConvection", "FluxVaporDiffusion", "FluxMoistureEnthalpy",
						  "FluxSaltTransport" } }
	};
	for (const Case & c : cases) {
		// A new set for each case keeps identifiers of the case before out of the comparison.
		Ids ids;
		ModuleRegistry::retrieveTransportFluxModuleIdentifiers(c.flags, c.aniso, ids);
		EXPECT_EQ(ids, c.expected) << std::hex << c.flags << " aniso " << c.aniso;
	}
}


TEST(ModuleRegistry, BoundaryFluxesByConditionType) {
	typedef KORVINA::BoundaryCond BC;
	struct Case { BC::condition_t type; unsigned int flags; bool aniso; Ids expected; bool ignored; };
	// Rain shows the pattern: H alone is ignored with a warning, M gives BCFluxRain, and H|M adds
	// BCFluxRainEnthalpy. Air convection needs A besides H, M or P. Unlike the transport fluxes
	// above, vapor diffusion and water contact select their enthalpy flux with M alone.
	const Case cases[] = {
		{ BC::BT_HeatConduction, H, false, { "BCFluxHeatConduction" }, false },
		{ BC::BT_HeatConduction, M, false, {}, true },
		{ BC::BT_VaporDiffusion, M, false, { "BCFluxVaporDiffusion", "BCFluxMoistureEnthalpy" }, false },
		{ BC::BT_VaporDiffusion, H, false, {}, true },
		{ BC::BT_WindDrivenRain, H, false, {}, true },
		{ BC::BT_WindDrivenRain, M, false, { "BCFluxRain" }, false },
		{ BC::BT_WindDrivenRain, H|M, false, { "BCFluxRain", "BCFluxRainEnthalpy" }, false },
		{ BC::BT_ShortWaveRadiation, H, false, { "BCFluxShortWaveRadiation" }, false },
		{ BC::BT_ShortWaveRadiation, M, false, {}, true },
		{ BC::BT_LongWaveRadiation, H, false, { "BCFluxLongWaveRadiation" }, false },
		{ BC::BT_WaterContact, M, false, { "BCFluxWaterContact", "BCFluxMoistureEnthalpy" }, false },
		{ BC::BT_WaterContact, H|M, true, { "BCFluxWaterContactAnisotropic", "BCFluxMoistureEnthalpy" }, false },
		{ BC::BT_AirConvection, H, false, {}, true },
		{ BC::BT_AirConvection, H|A, false, { "BCFluxAirConvectionEnthalpy" }, false },
		{ BC::BT_AirConvection, M|A, false, { "BCFluxAirConvectionMoisture" }, false },
		{ BC::BT_AirConvection, H|M|A, false, { "BCFluxAirConvectionEnthalpy", "BCFluxAirConvectionMoisture",
												"BCFluxAirConvectionMoistureEnthalpy" }, false },
		{ BC::BT_AirConvection, P|A, false, { "BCFluxAirConvectionVOC" }, false },
		{ BC::BT_VOCDiffusion, P, false, { "BCFluxVOCDiffusion" }, false },
		{ BC::BT_VOCDiffusion, H, false, {}, true },
		{ BC::BT_SolutionContact, H|M|S, false, { "BCFluxSolutionContact" }, false },
		{ BC::BT_SolutionContact, H|M, false, {}, true }
	};
	for (const Case & c : cases) {
		// Created before the call and anew for each case, so that the count covers this case's
		// warnings only.
		KorvinaTest::MessageRecorder rec;
		Ids ids;
		// Every type gets the same name, so one expected warning text serves all cases.
		ModuleRegistry::retrieveBoundaryFluxModuleIdentifier(boundaryCond(c.type, "Rain"), c.flags, c.aniso, ids);
		EXPECT_EQ(ids, c.expected) << c.type << " flags " << std::hex << c.flags;
		// Exactly one warning is expected for an ignored condition and none for a used one; a
		// repeated warning fails as well.
		EXPECT_EQ(rec.count(ZEK::MessageType::Warning,
							"Boundary condition 'Rain' is ignored because required balance equation is not enabled."),
				  c.ignored ? 1 : 0) << c.type;
	}

	// two conditions of one type select their modules once
	Ids ids;
	ModuleRegistry::retrieveBoundaryFluxModuleIdentifier(boundaryCond(BC::BT_HeatConduction, "A"), H, false, ids);
	ModuleRegistry::retrieveBoundaryFluxModuleIdentifier(boundaryCond(BC::BT_HeatConduction, "B"), H, false, ids);
	EXPECT_EQ(ids, Ids{ "BCFluxHeatConduction" });

	// The position 0 requires the message to begin with this text, and what follows the quote is
	// left open. NUM_BT serves as a type without an implementation, and it must throw instead of
	// being ignored with a warning.
	EXPECT_EQ(KorvinaModelTest::thrownText([] {
				  Ids none;
				  ModuleRegistry::retrieveBoundaryFluxModuleIdentifier(boundaryCond(BC::NUM_BT), H, false, none);
			  }).find("Invalid or unsupported boundary condition type '"), 0u);
}


TEST(ModuleRegistry, SourcesByFieldConditionType) {
	typedef KORVINA::FieldCond FC;
	// Here an ignored condition does not imply an empty set: with S enabled, the crystallisation
	// source is selected independently of the condition's type.
	struct Case { FC::condition_t type; unsigned int flags; Ids expected; bool ignored; };
	const Case cases[] = {
		{ FC::FT_EnergySource, H, { "SourceEnergy" }, false },
		{ FC::FT_EnergySource, M, {}, true },
		{ FC::FT_WaterSource, M, { "SourceMoisture" }, false },
		{ FC::FT_LongWaveRadiation, H, { "SourceLongWaveRadExchange" }, false },
		{ FC::FT_AirChange, P, { "SourceAirChange" }, false },
		{ FC::FT_AirChange, A, {}, true },
		{ FC::FT_ConvectiveSource, M, { "SourceWTAConvectionModel" }, false },
		{ FC::FT_GroundWaterFlow, H, { "SourceGroundWaterFlow" }, false },
		{ FC::FT_VOCSource, P, { "SourceVOC" }, false },
		{ FC::FT_VOCSource, H, {}, true },
		{ FC::FT_RainSource, H, { "SourceRainPenetration" }, false },
		{ FC::FT_HeatExchanger, H, { "SourceHeatExchanger" }, false },
		{ FC::FT_WaterConvection, H, { "SourceWaterConvection" }, false },
		{ FC::FT_VolumeAbsorption, H, { "SourceVolumeAbsorption" }, false },
		{ FC::FT_VolumeAbsorption, M, {}, true },
		// salt selects the crystallisation even when the condition itself is ignored
		{ FC::FT_VOCSource, H|M|S, { "SourceSaltCrystallization" }, true },
		{ FC::FT_EnergySource, H|M|S, { "SourceSaltCrystallization", "SourceEnergy" }, false }
	};
	for (const Case & c : cases) {
		KorvinaTest::MessageRecorder rec;
		Ids ids;
		ModuleRegistry::retrieveSourceModuleIdentifier(fieldCond(c.type, "Heater"), c.flags, ids);
		EXPECT_EQ(ids, c.expected) << c.type;
		EXPECT_EQ(rec.count(ZEK::MessageType::Warning,
							"Field condition 'Heater' is ignored because required balance equation is not enabled."),
				  c.ignored ? 1 : 0) << c.type;
	}
	// Compared as a whole, unlike the boundary case, since this message quotes the condition's
	// name 'Odd' and not its type.
	EXPECT_EQ(KorvinaModelTest::thrownText([] {
				  Ids none;
				  ModuleRegistry::retrieveSourceModuleIdentifier(fieldCond(FC::NUM_FT, "Odd"), H, none);
			  }), "Implementation (source module) missing for field condition 'Odd'.");
}
