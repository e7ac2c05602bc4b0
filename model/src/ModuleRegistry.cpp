/*
 * Maps module names to factory functions and decides which flux and source modules a simulation
 * needs. The retrieve methods translate balance flags and conditions into identifiers, collected
 * in a set, and the create methods later look up the same strings in the tables. A name inserted
 * by a retrieve method therefore has to match a table row exactly. Conditions whose balance
 * equation is switched off are skipped with a warning, while unsupported condition types throw.
 */
#include <KORVINA_MODEL/ModuleRegistry.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/FieldCond.h>
#include <KORVINA/KeywordList.h>

#include <KORVINA_MODEL/AbstractModuleBE.h>
#include <KORVINA_MODEL/AbstractModuleFlux.h>
#include <KORVINA_MODEL/AbstractModuleSource.h>
#include <KORVINA_MODEL/ModuleBCFluxAirConvectionEnthalpy.h>
#include <KORVINA_MODEL/ModuleBCFluxAirConvectionMoisture.h>
#include <KORVINA_MODEL/ModuleBCFluxAirConvectionMoistureEnthalpy.h>
#include <KORVINA_MODEL/ModuleBCFluxAirConvectionVOC.h>
#include <KORVINA_MODEL/ModuleBCFluxHeatConduction.h>
#include <KORVINA_MODEL/ModuleBCFluxLongWaveRadiation.h>
#include <KORVINA_MODEL/ModuleBCFluxMoistureEnthalpy.h>
#include <KORVINA_MODEL/ModuleBCFluxRain.h>
#include <KORVINA_MODEL/ModuleBCFluxRainEnthalpy.h>
#include <KORVINA_MODEL/ModuleBCFluxShortWaveRadiation.h>
#include <KORVINA_MODEL/ModuleBCFluxSolutionContact.h>
#include <KORVINA_MODEL/ModuleBCFluxVOCDiffusion.h>
#include <KORVINA_MODEL/ModuleBCFluxVaporDiffusion.h>
#include <KORVINA_MODEL/ModuleBCFluxWaterContact.h>
#include <KORVINA_MODEL/ModuleBCFluxWaterContactAnisotropic.h>
#include <KORVINA_MODEL/ModuleBEAirPollutant.h>
#include <KORVINA_MODEL/ModuleBEHeat.h>
#include <KORVINA_MODEL/ModuleBEHeatAir.h>
#include <KORVINA_MODEL/ModuleBEHeatAirMoisture.h>
#include <KORVINA_MODEL/ModuleBEHeatAirMoistureAnisotropic.h>
#include <KORVINA_MODEL/ModuleBEHeatAirPollutant.h>
#include <KORVINA_MODEL/ModuleBEHeatAnisotropic.h>
#include <KORVINA_MODEL/ModuleBEHeatMoisture.h>
#include <KORVINA_MODEL/ModuleBEHeatMoistureAnisotropic.h>
#include <KORVINA_MODEL/ModuleBEHeatMoistureSalt.h>
#include <KORVINA_MODEL/ModuleBEHeatPollutant.h>
#include <KORVINA_MODEL/ModuleBEMoisture.h>
#include <KORVINA_MODEL/ModuleBEMoistureAnisotropic.h>
#include <KORVINA_MODEL/ModuleBEPollutant.h>
#include <KORVINA_MODEL/ModuleFactoryTable.h>
#include <KORVINA_MODEL/ModuleFluxAirConvectionEnthalpy.h>
#include <KORVINA_MODEL/ModuleFluxAirConvectionMoisture.h>
#include <KORVINA_MODEL/ModuleFluxAirConvectionMoistureEnthalpy.h>
#include <KORVINA_MODEL/ModuleFluxAirConvectionVOC.h>
#include <KORVINA_MODEL/ModuleFluxHeatConduction.h>
#include <KORVINA_MODEL/ModuleFluxHeatConductionAnisotropic.h>
#include <KORVINA_MODEL/ModuleFluxLiquidConvection.h>
#include <KORVINA_MODEL/ModuleFluxLiquidConvectionAnisotropic.h>
#include <KORVINA_MODEL/ModuleFluxMoistureEnthalpy.h>
#include <KORVINA_MODEL/ModuleFluxSaltTransport.h>
#include <KORVINA_MODEL/ModuleFluxVOCDiffusion.h>
#include <KORVINA_MODEL/ModuleFluxVaporDiffusion.h>
#include <KORVINA_MODEL/ModuleFluxVaporDiffusionAnisotropic.h>
#include <KORVINA_MODEL/ModuleSourceAirChange.h>
#include <KORVINA_MODEL/ModuleSourceControlledHeating.h>
#include <KORVINA_MODEL/ModuleSourceEnergy.h>
#include <KORVINA_MODEL/ModuleSourceGroundWaterFlow.h>
#include <KORVINA_MODEL/ModuleSourceHeatExchanger.h>
#include <KORVINA_MODEL/ModuleSourceLongWaveRadExchange.h>
#include <KORVINA_MODEL/ModuleSourceMoisture.h>
#include <KORVINA_MODEL/ModuleSourceRainPenetration.h>
#include <KORVINA_MODEL/ModuleSourceSaltCrystallization.h>
#include <KORVINA_MODEL/ModuleSourceVOC.h>
#include <KORVINA_MODEL/ModuleSourceVolumeAbsorption.h>
#include <KORVINA_MODEL/ModuleSourceWTAConvectionModel.h>
#include <KORVINA_MODEL/ModuleSourceWaterConvection.h>
#include <KORVINA_MODEL/QuantityKey.h>

namespace KORVINA_MODEL {

namespace {

// The factory tables. A module class registers here with createModuleOf<Family, Class>; rows
// without a function belong to modules that this build does not contain yet.

const ModuleFactoryEntry<AbstractModuleBE> BE_MODULES[] = {
	{ "BEHeat",							createModuleOf<AbstractModuleBE, ModuleBEHeat> },
	{ "BEHeatAir",						createModuleOf<AbstractModuleBE, ModuleBEHeatAir> },
	{ "BEMoisture",						createModuleOf<AbstractModuleBE, ModuleBEMoisture> },
	{ "BEHeatMoisture",					createModuleOf<AbstractModuleBE, ModuleBEHeatMoisture> },
	{ "BEHeatAirMoisture",				createModuleOf<AbstractModuleBE, ModuleBEHeatAirMoisture> },
	{ "BEHeatAnisotropic",				createModuleOf<AbstractModuleBE, ModuleBEHeatAnisotropic> },
	{ "BEMoistureAnisotropic",			createModuleOf<AbstractModuleBE, ModuleBEMoistureAnisotropic> },
	{ "BEHeatMoistureAnisotropic",		createModuleOf<AbstractModuleBE, ModuleBEHeatMoistureAnisotropic> },
	{ "BEHeatAirMoistureAnisotropic",	createModuleOf<AbstractModuleBE, ModuleBEHeatAirMoistureAnisotropic> },
	{ "BEHeatMoistureSalt",				createModuleOf<AbstractModuleBE, ModuleBEHeatMoistureSalt> },
	{ "BEPollutant",					createModuleOf<AbstractModuleBE, ModuleBEPollutant> },
	{ "BEHeatPollutant",				createModuleOf<AbstractModuleBE, ModuleBEHeatPollutant> },
	{ "BEAirPollutant",					createModuleOf<AbstractModuleBE, ModuleBEAirPollutant> },
	{ "BEHeatAirPollutant",				createModuleOf<AbstractModuleBE, ModuleBEHeatAirPollutant> }
};

// Inner and boundary fluxes share one table because both derive from AbstractModuleFlux.
// createModuleFlux() can thus serve the identifiers from both flux retrieve methods, and the names
// must be unique across the two groups.
const ModuleFactoryEntry<AbstractModuleFlux> FLUX_MODULES[] = {
	// inner fluxes
	{ "FluxHeatConduction",					createModuleOf<AbstractModuleFlux, ModuleFluxHeatConduction> },
	{ "FluxVaporDiffusion",					createModuleOf<AbstractModuleFlux, ModuleFluxVaporDiffusion> },
	{ "FluxLiquidConvection",				createModuleOf<AbstractModuleFlux, ModuleFluxLiquidConvection> },
	{ "FluxMoistureEnthalpy",				createModuleOf<AbstractModuleFlux, ModuleFluxMoistureEnthalpy> },
	{ "FluxAirConvectionEnthalpy",			createModuleOf<AbstractModuleFlux, ModuleFluxAirConvectionEnthalpy> },
	{ "FluxAirConvectionMoisture",			createModuleOf<AbstractModuleFlux, ModuleFluxAirConvectionMoisture> },
	{ "FluxAirConvectionMoistureEnthalpy",	createModuleOf<AbstractModuleFlux, ModuleFluxAirConvectionMoistureEnthalpy> },
	{ "FluxSaltTransport",					createModuleOf<AbstractModuleFlux, ModuleFluxSaltTransport> },
	{ "FluxHeatConductionAnisotropic",		createModuleOf<AbstractModuleFlux, ModuleFluxHeatConductionAnisotropic> },
	{ "FluxVaporDiffusionAnisotropic",		createModuleOf<AbstractModuleFlux, ModuleFluxVaporDiffusionAnisotropic> },
	{ "FluxLiquidConvectionAnisotropic",	createModuleOf<AbstractModuleFlux, ModuleFluxLiquidConvectionAnisotropic> },
	{ "FluxVOCDiffusion",					createModuleOf<AbstractModuleFlux, ModuleFluxVOCDiffusion> },
	{ "FluxAirConvectionVOC",				createModuleOf<AbstractModuleFlux, ModuleFluxAirConvectionVOC> },
	// boundary fluxes
	{ "BCFluxHeatConduction",					createModuleOf<AbstractModuleFlux, ModuleBCFluxHeatConduction> },
	{ "BCFluxVaporDiffusion",					createModuleOf<AbstractModuleFlux, ModuleBCFluxVaporDiffusion> },
	{ "BCFluxMoistureEnthalpy",					createModuleOf<AbstractModuleFlux, ModuleBCFluxMoistureEnthalpy> },
	{ "BCFluxWaterContact",						createModuleOf<AbstractModuleFlux, ModuleBCFluxWaterContact> },
	{ "BCFluxWaterContactAnisotropic",			createModuleOf<AbstractModuleFlux, ModuleBCFluxWaterContactAnisotropic> },
	{ "BCFluxAirConvectionEnthalpy",			createModuleOf<AbstractModuleFlux, ModuleBCFluxAirConvectionEnthalpy> },
	{ "BCFluxAirConvectionMoisture",			createModuleOf<AbstractModuleFlux, ModuleBCFluxAirConvectionMoisture> },
	{ "BCFluxAirConvectionMoistureEnthalpy",	createModuleOf<AbstractModuleFlux, ModuleBCFluxAirConvectionMoistureEnthalpy> },
	{ "BCFluxLongWaveRadiation",				createModuleOf<AbstractModuleFlux, ModuleBCFluxLongWaveRadiation> },
	{ "BCFluxShortWaveRadiation",				createModuleOf<AbstractModuleFlux, ModuleBCFluxShortWaveRadiation> },
	{ "BCFluxRain",								createModuleOf<AbstractModuleFlux, ModuleBCFluxRain> },
	{ "BCFluxRainEnthalpy",						createModuleOf<AbstractModuleFlux, ModuleBCFluxRainEnthalpy> },
	{ "BCFluxSolutionContact",					createModuleOf<AbstractModuleFlux, ModuleBCFluxSolutionContact> },
	{ "BCFluxVOCDiffusion",						createModuleOf<AbstractModuleFlux, ModuleBCFluxVOCDiffusion> },
	{ "BCFluxAirConvectionVOC",					createModuleOf<AbstractModuleFlux, ModuleBCFluxAirConvectionVOC> }
};

// The identifiers used by retrieveSourceModuleIdentifier() must appear here with the same
// spelling, or the module it selects can't be created.
const ModuleFactoryEntry<AbstractModuleSource> SOURCE_MODULES[] = {
	{ "SourceSaltCrystallization",	createModuleOf<AbstractModuleSource, ModuleSourceSaltCrystallization> },
	{ "SourceEnergy",				createModuleOf<AbstractModuleSource, ModuleSourceEnergy> },
	{ "SourceMoisture",				createModuleOf<AbstractModuleSource, ModuleSourceMoisture> },
	{ "SourceLongWaveRadExchange",	createModuleOf<AbstractModuleSource, ModuleSourceLongWaveRadExchange> },
	{ "SourceAirChange",			createModuleOf<AbstractModuleSource, ModuleSourceAirChange> },
	{ "SourceWTAConvectionModel",	createModuleOf<AbstractModuleSource, ModuleSourceWTAConvectionModel> },
	{ "SourceGroundWaterFlow",		createModuleOf<AbstractModuleSource, ModuleSourceGroundWaterFlow> },
	{ "SourceControlledHeating",	createModuleOf<AbstractModuleSource, ModuleSourceControlledHeating> },
	{ "SourceVOC",					createModuleOf<AbstractModuleSource, ModuleSourceVOC> },
	{ "SourceRainPenetration",		createModuleOf<AbstractModuleSource, ModuleSourceRainPenetration> },
	{ "SourceHeatExchanger",		createModuleOf<AbstractModuleSource, ModuleSourceHeatExchanger> },
	{ "SourceWaterConvection",		createModuleOf<AbstractModuleSource, ModuleSourceWaterConvection> },
	{ "SourceVolumeAbsorption",		createModuleOf<AbstractModuleSource, ModuleSourceVolumeAbsorption> }
};

// Takes the table by reference to the array, so the compiler deduces its length N and a new row is
// listed without a count to maintain. The result keeps the order of the rows.
template <typename T, std::size_t N>
std::vector<std::string> identifiersOf(const ModuleFactoryEntry<T> (&table)[N]) {
	std::vector<std::string> ids;
	for (const ModuleFactoryEntry<T> & entry : table)
		ids.push_back(entry.identifier);
	return ids;
}

// One location text per retrieve method, shared by its exception and its warning.
const char * const BC_LOCATION = "[ModuleRegistry::retrieveBoundaryFluxModuleIdentifier]";
const char * const SOURCE_LOCATION = "[ModuleRegistry::retrieveSourceModuleIdentifier]";

} // namespace


// The three create methods differ only in table, message and location. The lookup fills the %1 in
// the message with the identifier.
AbstractModuleBE * ModuleRegistry::createModuleBE(const std::string & identifier) {
	return createFromFactoryTable(BE_MODULES, identifier, "There is no BE module known with identifier '%1'.",
								  "[ModuleRegistry::createModuleBE]");
}


AbstractModuleFlux * ModuleRegistry::createModuleFlux(const std::string & identifier) {
	return createFromFactoryTable(FLUX_MODULES, identifier, "There is no flux module known with identifier '%1'.",
								  "[ModuleRegistry::createModuleFlux]");
}


AbstractModuleSource * ModuleRegistry::createModuleSource(const std::string & identifier) {
	return createFromFactoryTable(SOURCE_MODULES, identifier, "There is no source module known with identifier '%1'.",
								  "[ModuleRegistry::createModuleSource]");
}


bool ModuleRegistry::hasConvectiveAirFlow(const std::string & beIdentifier) {
	return beIdentifier == "BEHeatAir" || beIdentifier == "BEHeatAirMoisture" ||
		   beIdentifier == "BEHeatAirMoistureAnisotropic" || beIdentifier == "BEAirPollutant";
}


// Compares with a fixed list of names and doesn't look for the "Anisotropic" suffix. A new
// anisotropic row in BE_MODULES must be added here too, or it will be treated as isotropic.
bool ModuleRegistry::isAnisotropicBEModule(const std::string & beIdentifier) {
	return beIdentifier == "BEHeatAnisotropic" || beIdentifier == "BEMoistureAnisotropic" ||
		   beIdentifier == "BEHeatMoistureAnisotropic" || beIdentifier == "BEHeatAirMoistureAnisotropic";
}


// Adds the inner flux modules for the enabled balance equations. Existing entries in the set stay,
// so calls can accumulate. With energy and moisture, isotropic, it adds FluxHeatConduction,
// FluxLiquidConvection, FluxVaporDiffusion and FluxMoistureEnthalpy; adding air gives three more,
// the air convection fluxes for enthalpy, moisture and moisture enthalpy. The set sorts by name,
// which isn't a calculation order: FluxMoistureEnthalpy comes before the FluxVaporDiffusion it
// reads.
void ModuleRegistry::retrieveTransportFluxModuleIdentifiers(unsigned int balanceFlags, bool anisotropic,
															std::set<std::string> & identifiers)
{
	// The flags form a bit mask, so each balance is tested on its own and they combine freely.
	const bool heat = (balanceFlags & BE_ENERGY) != 0;
	const bool moisture = (balanceFlags & BE_MOISTURE) != 0;
	const bool air = (balanceFlags & BE_AIR) != 0;
	const bool pollutant = (balanceFlags & BE_POLLUTANT) != 0;
	const bool salt = (balanceFlags & BE_SALT) != 0;

	if (heat)
		identifiers.insert(anisotropic ? "FluxHeatConductionAnisotropic" : "FluxHeatConduction");
	if (moisture) {
		// Exactly one of the two variants is added. The anisotropic liquid module provides its
		// result under the same quantity name, "FluxLiquidConvection", so modules reading that
		// flux don't need to know which variant runs.
		identifiers.insert(anisotropic ? "FluxLiquidConvectionAnisotropic" : "FluxLiquidConvection");
		identifiers.insert(anisotropic ? "FluxVaporDiffusionAnisotropic" : "FluxVaporDiffusion");
		// The enthalpy module reads both moisture fluxes and the temperature, so it needs moisture
		// and energy together.
		if (heat)
			identifiers.insert("FluxMoistureEnthalpy");
	}
	// The air convection fluxes carry another balance quantity along with the air, so BE_AIR alone
	// adds no module here.
	if (air && heat)
		identifiers.insert("FluxAirConvectionEnthalpy");
	if (air && moisture) {
		identifiers.insert("FluxAirConvectionMoisture");
		// Air that carries moisture also carries its enthalpy, which matters only when an energy
		// balance exists to receive it.
		if (heat)
			identifiers.insert("FluxAirConvectionMoistureEnthalpy");
	}
	if (air && pollutant)
		identifiers.insert("FluxAirConvectionVOC");
	// FluxSaltTransport reads the liquid flux, and a module for that is added only in the moisture
	// branch above. BE_SALT therefore depends on BE_MOISTURE being set as well.
	if (salt)
		identifiers.insert("FluxSaltTransport");
	// Diffusion of the pollutant needs no air balance, unlike its convection above.
	if (pollutant)
		identifiers.insert("FluxVOCDiffusion");
}


// Adds the modules one boundary condition needs. Several conditions may ask for the same module,
// and the set keeps a single entry. If the required balance is off, nothing is added and a warning
// names the condition, so a project can keep conditions that the current balance doesn't use.
void ModuleRegistry::retrieveBoundaryFluxModuleIdentifier(const KORVINA::BoundaryCond & bc, unsigned int balanceFlags,
														  bool anisotropic, std::set<std::string> & identifiers)
{
	const bool heat = (balanceFlags & BE_ENERGY) != 0;
	const bool moisture = (balanceFlags & BE_MOISTURE) != 0;
	const bool air = (balanceFlags & BE_AIR) != 0;
	const bool pollutant = (balanceFlags & BE_POLLUTANT) != 0;
	const bool salt = (balanceFlags & BE_SALT) != 0;

	// Stays false unless the case below finds its balance equation; the check after the switch
	// turns that into the warning.
	bool enabled = false;
	switch (bc.m_type) {
		case KORVINA::BoundaryCond::BT_HeatConduction :
			// The single equals sign is intended: the assignment stores the result for the check
			// after the switch and decides the branch at the same time. The other cases follow the
			// same pattern.
			if ((enabled = heat))
				identifiers.insert("BCFluxHeatConduction");
			break;
		case KORVINA::BoundaryCond::BT_VaporDiffusion :
			if ((enabled = moisture)) {
				identifiers.insert("BCFluxVaporDiffusion");
				identifiers.insert("BCFluxMoistureEnthalpy");
			}
			break;
		case KORVINA::BoundaryCond::BT_WindDrivenRain :
			// Rain needs only the moisture balance. Its enthalpy is an addition for runs with
			// energy, so without energy the condition still counts as enabled and no warning
			// appears.
			if ((enabled = moisture)) {
				identifiers.insert("BCFluxRain");
				if (heat)
					identifiers.insert("BCFluxRainEnthalpy");
			}
			break;
		case KORVINA::BoundaryCond::BT_ShortWaveRadiation :
			if ((enabled = heat))
				identifiers.insert("BCFluxShortWaveRadiation");
			break;
		case KORVINA::BoundaryCond::BT_LongWaveRadiation :
			if ((enabled = heat))
				identifiers.insert("BCFluxLongWaveRadiation");
			break;
		case KORVINA::BoundaryCond::BT_WaterContact :
			if ((enabled = moisture)) {
				// The only boundary module here with an anisotropic variant.
				identifiers.insert(anisotropic ? "BCFluxWaterContactAnisotropic" : "BCFluxWaterContact");
				identifiers.insert("BCFluxMoistureEnthalpy");
			}
			break;
		case KORVINA::BoundaryCond::BT_AirConvection :
			// The air balance alone decides whether the condition counts as enabled. What the air
			// carries is then chosen per balance: with energy and moisture all three enthalpy and
			// moisture modules are added, with pollutant only the VOC one.
			if ((enabled = air)) {
				if (heat)
					identifiers.insert("BCFluxAirConvectionEnthalpy");
				if (moisture) {
					identifiers.insert("BCFluxAirConvectionMoisture");
					if (heat)
						identifiers.insert("BCFluxAirConvectionMoistureEnthalpy");
				}
				if (pollutant)
					identifiers.insert("BCFluxAirConvectionVOC");
			}
			break;
		case KORVINA::BoundaryCond::BT_VOCDiffusion :
			if ((enabled = pollutant))
				identifiers.insert("BCFluxVOCDiffusion");
			break;
		case KORVINA::BoundaryCond::BT_SolutionContact :
			if ((enabled = salt))
				identifiers.insert("BCFluxSolutionContact");
			break;
		default : {
			// a type without keyword is reported by its number
			std::string keyword;
			// The catch keeps a failed keyword lookup from replacing the exception about the
			// boundary condition that is thrown below.
			try {
				keyword = KORVINA::KeywordList::Keyword("BoundaryCond::condition_t", bc.m_type);
			}
			catch (ZEK::Exception &) {
				keyword = std::to_string(static_cast<int>(bc.m_type));
			}
			// An unknown type is an error in the project or the program, so it stops here, unlike
			// a known type with a disabled balance, which only warns.
			throw ZEK::Exception(ZEK::MessageFormatter("Invalid or unsupported boundary condition type '%1'.")
								 .arg(keyword), BC_LOCATION);
		}
	}
	// For example, a wind-driven rain condition in a run with only BE_ENERGY ends up here: no
	// module is added and the calculation setup goes on.
	if (!enabled)
		ZEK::postFormattedMessage(ZEK::MessageFormatter("Boundary condition '%1' is ignored because required "
														"balance equation is not enabled.").arg(bc.m_name),
								  ZEK::MessageType::Warning, BC_LOCATION, 1);
}


// Adds the source module for one field condition. Each supported type maps to one identifier plus
// a test of the balances it can act on, and the insertion or the warning follows in one place
// after the switch.
void ModuleRegistry::retrieveSourceModuleIdentifier(const KORVINA::FieldCond & fc, unsigned int balanceFlags,
													std::set<std::string> & identifiers)
{
	const bool heat = (balanceFlags & BE_ENERGY) != 0;
	const bool moisture = (balanceFlags & BE_MOISTURE) != 0;
	const bool pollutant = (balanceFlags & BE_POLLUTANT) != 0;
	const bool salt = (balanceFlags & BE_SALT) != 0;

	// Crystallization depends on the salt balance and not on the type of the field condition. It
	// is added before the switch, so it is present even if the condition itself is then ignored;
	// repeated calls leave one entry in the set.
	if (salt)
		identifiers.insert("SourceSaltCrystallization");

	// Points to string literals, which live for the whole program, so no copy is needed until the
	// insert.
	const char * id = nullptr;
	bool enabled = false;
	switch (fc.m_type) {
		case KORVINA::FieldCond::FT_EnergySource :		enabled = heat;		id = "SourceEnergy"; break;
		case KORVINA::FieldCond::FT_WaterSource :		enabled = moisture;	id = "SourceMoisture"; break;
		case KORVINA::FieldCond::FT_LongWaveRadiation :	enabled = heat;		id = "SourceLongWaveRadExchange"; break;
		// One enabled balance out of the three is enough, since an air change can exchange heat,
		// moisture and pollutant. With BE_AIR alone the condition is ignored.
		case KORVINA::FieldCond::FT_AirChange :			enabled = heat || moisture || pollutant;
														id = "SourceAirChange"; break;
		// Also enabled by either balance alone, so the selected module has to cope with a run that
		// has only heat or only moisture. The same holds for the rain source below.
		case KORVINA::FieldCond::FT_ConvectiveSource :	enabled = heat || moisture;
														id = "SourceWTAConvectionModel"; break;
		case KORVINA::FieldCond::FT_GroundWaterFlow :	enabled = heat;		id = "SourceGroundWaterFlow"; break;
		case KORVINA::FieldCond::FT_VOCSource :			enabled = pollutant; id = "SourceVOC"; break;
		case KORVINA::FieldCond::FT_RainSource :		enabled = heat || moisture;
														id = "SourceRainPenetration"; break;
		case KORVINA::FieldCond::FT_HeatExchanger :		enabled = heat;		id = "SourceHeatExchanger"; break;
		case KORVINA::FieldCond::FT_WaterConvection :	enabled = heat;		id = "SourceWaterConvection"; break;
		case KORVINA::FieldCond::FT_VolumeAbsorption :	enabled = heat;		id = "SourceVolumeAbsorption"; break;
		// A new field condition type needs a case here and a row in SOURCE_MODULES; until then it
		// throws with the name of the condition.
		default :
			throw ZEK::Exception(ZEK::MessageFormatter("Implementation (source module) missing for field condition '%1'.")
								 .arg(fc.m_name), SOURCE_LOCATION);
	}
	// The id can't be null at this point, because each case sets it and the default branch throws.
	if (enabled)
		identifiers.insert(id);
	else
		ZEK::postFormattedMessage(ZEK::MessageFormatter("Field condition '%1' is ignored because required "
														"balance equation is not enabled.").arg(fc.m_name),
								  ZEK::MessageType::Warning, SOURCE_LOCATION, 1);
}


// The three list methods read the same tables as the create methods, so each listed name has a
// matching row there. Each call builds a new vector.
std::vector<std::string> ModuleRegistry::balanceEquationIdentifiers() {
	return identifiersOf(BE_MODULES);
}


std::vector<std::string> ModuleRegistry::fluxIdentifiers() {
	return identifiersOf(FLUX_MODULES);
}


std::vector<std::string> ModuleRegistry::sourceIdentifiers() {
	return identifiersOf(SOURCE_MODULES);
}

} // namespace KORVINA_MODEL
