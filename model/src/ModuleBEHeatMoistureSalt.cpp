/*
 * Solves heat, moisture and salt together for each element: one balance for the dissolved salt and
 * one for each crystallised phase. checkParameters() must pass and resolveQuantityIndices() must
 * run before updateStates(), which relies on the salt library, the indices and the scratch arrays.
 * Material variants are grouped by salt content, and the storage and conductivity functions
 * interpolate within a group, so crystallised salt changes the pore behaviour. updateStates()
 * turns the conserved densities into temperature, solution chemistry, pressures and transport
 * coefficients, then into crystallisation sources. The scratch arrays are members, so one object
 * can work on only one element at a time.
 */
#include <KORVINA_MODEL/ModuleBEHeatMoistureSalt.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/MoisturePhysics.h>
#include <ZEK/Parameter.h>
#include <ZEK/Unit.h>

#include <KORVINA/Init.h>
#include <KORVINA/InitialCond.h>

#include <PORA/Material.h>

#include <HALITE/SaltLibrary.h>

#include <KORVINA_MODEL/Element.h>
#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/ModuleProjectSettings.h>

namespace KORVINA_MODEL {

namespace {

using Settings = ModuleProjectSettings;
using Ident = PORA::MaterialIdentification;
typedef KORVINA::InitialCond IC;

// setInitialConditions() multiplies with this value and updateStates() divides by it. If the two
// used different values, the initial temperature would not come back from the energy density.
const double CP_WATER = 4180;

/*! ID numbers from this one on mark a variant of the base material with the number ID mod 100000. */
const int VARIANT_ID_OFFSET = 100000;

double para(const ZEK::Parameter & p) { return p.value; }

/*! The model's salt set-up; an empty one while no model is current. */
const Salts & salts() {
	// Callers hold on to the returned reference, so the empty fallback is static and outlives the
	// call.
	static const Salts NONE;
	const ModelImpl * model = currentModel();
	return model != nullptr ? model->m_salts : NONE;
}

std::string materialFile(const PORA::Material & m) { return m.m_filename.str(); }

} // namespace


// The checks build on each other: the species list must be non-empty before entry 0 is read, and
// the solution data must exist before its diffusion table is tested. updateStates() dereferences
// the salt library and the solution data without a test, so it depends on this having passed.
void ModuleBEHeatMoistureSalt::checkParameters() {
	const char * const FUNC_ID = "[ModuleBEHeatMoistureSalt::checkParameters]";
	const Salts & s = salts();
	if (s.m_species.empty() || s.saltLibrary() == nullptr)
		throw ZEK::Exception("The salt balance needs a salt database and salt species (salt model settings).", FUNC_ID);
	const HALITE::Species & solution = *s.m_species[0];
	if (solution.m_solutionData == nullptr)
		throw ZEK::Exception(ZEK::MessageFormatter("Missing parameterization for solution species '%1'")
							 .arg(solution.m_name), FUNC_ID);
	if (solution.m_solutionData->m_Ds.empty())
		throw ZEK::Exception(ZEK::MessageFormatter("Missing diffusion coefficient for solution species '%1'")
							 .arg(solution.m_name), FUNC_ID);
	// The salt correction in updateStates() acts on the liquid permeability. A liquid flux in
	// Kirchhoff form takes the potential only and would miss it.
	if (Settings::initFlag(KORVINA::Init::F_UseKirchhoffPotential))
		throw ZEK::Exception("Cannot use Kirchhoff potential in combination with salt balance equation.", FUNC_ID);
}


// Extends the set filled by the heat and moisture balance. The names built here, including the
// species suffix, have to match those looked up in resolveQuantityIndices() letter for letter.
void ModuleBEHeatMoistureSalt::providedQuantities(std::set<QuantityKey> & keys) const {
	ModuleBEHeatMoisture::providedQuantities(keys);
	for (const char * name : { "Molality", "WaterActivity", "IntrinsicSolutionDensity", "SolutionMassDensity" })
		keys.insert(QuantityKey(ZEK::Quantity::STATE, name, BE_STATE));
	const std::vector<HALITE::Species*> & species = salts().m_species;
	for (std::size_t s = 0; s < species.size(); ++s) {
		// The same code is given to species s in balanceEquationTypes(), which ties its production
		// rate to its own salt equation. Index 0 is the solution, the crystallised phases follow.
		const unsigned int code = BE_SALT + static_cast<unsigned int>(s);
		keys.insert(QuantityKey(ZEK::Quantity::STATE, "SaltMassDensity_" + species[s]->m_name, code));
		keys.insert(QuantityKey(ZEK::Quantity::SOURCE, "SourceMassProductionRate_" + species[s]->m_name, code));
	}
	keys.insert(QuantityKey(ZEK::Quantity::STATE, "SaltDiffusionCoefficient", BE_STATE));
	keys.insert(QuantityKey(ZEK::Quantity::SOURCE, "SaltProductionRateBoundWater", BE_MOISTURE));
	keys.insert(QuantityKey(ZEK::Quantity::SOURCE, "SaltProductionRateEnthalpy", BE_ENERGY));
}


// The 3 stands for energy, moisture and dissolved salt, so two crystallised phases give 5
// equations. setInitialConditions() clears exactly this many entries of y0.
unsigned int ModuleBEHeatMoistureSalt::balanceEquationCount() const {
	return salts().m_solidCount + 3;
}


// The caller provides room for balanceEquationCount() entries. With two crystallised phases they
// are BE_ENERGY, BE_MOISTURE, BE_SALT, BE_SALT + 1 and BE_SALT + 2. The order must agree with the
// layout of y in updateStates(): y[0] energy, y[1] water, y[2] dissolved salt, y[3] onwards the
// solids.
void ModuleBEHeatMoistureSalt::balanceEquationTypes(int * types) const {
	types[0] = static_cast<int>(BE_ENERGY);
	types[1] = static_cast<int>(BE_MOISTURE);
	const unsigned int n = salts().m_solidCount + 1;
	for (unsigned int s = 0; s < n; ++s)
		types[2 + s] = static_cast<int>(BE_SALT + s);
}


void ModuleBEHeatMoistureSalt::resolveQuantityIndices() {
	const char * const FUNC_ID = "[ModuleBEHeatMoistureSalt::resolveQuantityIndices]";
	ModuleBEHeatMoisture::resolveQuantityIndices();
	// the salt correction of the liquid permeability starts from the moisture balance's value
	currentModel()->recordStateRead(m_idxLiquidPermeability);
	m_idxMolality = quantityIndex(ZEK::Quantity::STATE, "Molality");
	m_idxWaterActivity = quantityIndex(ZEK::Quantity::STATE, "WaterActivity");
	m_idxIntrinsicSolutionDensity = quantityIndex(ZEK::Quantity::STATE, "IntrinsicSolutionDensity");
	m_idxSolutionMassDensity = quantityIndex(ZEK::Quantity::STATE, "SolutionMassDensity");
	m_idxSaltDiffusionCoefficient = quantityIndex(ZEK::Quantity::STATE, "SaltDiffusionCoefficient");
	const Salts & s = salts();
	// Both lists are emptied first, so that resolving again does not append a second set of
	// indices. Afterwards position s belongs to species s.
	m_idxSaltMassDensity.clear();
	m_idxSourceMassProductionRate.clear();
	for (const HALITE::Species * sp : s.m_species) {
		m_idxSaltMassDensity.push_back(quantityIndex(ZEK::Quantity::STATE, "SaltMassDensity_" + sp->m_name));
		m_idxSourceMassProductionRate.push_back(quantityIndex(ZEK::Quantity::SOURCE, "SourceMassProductionRate_" + sp->m_name));
	}
	m_idxSaltProductionRateBoundWater = quantityIndex(ZEK::Quantity::SOURCE, "SaltProductionRateBoundWater");
	m_idxSaltProductionRateEnthalpy = quantityIndex(ZEK::Quantity::SOURCE, "SaltProductionRateEnthalpy");

	// scratch of the chemistry: no allocation during the state updates
	const HALITE::SaltLibrary * lib = s.saltLibrary();
	const std::size_t ions = lib != nullptr && lib->m_ostra ? lib->m_ostra->m_ions.size() : 0;
	const std::size_t solids = lib != nullptr && lib->m_ostra ? lib->m_ostra->m_salts.size() : 0;
	m_ionMolalities.assign(ions, 0.0);
	m_lnActivities.assign(ions, 0.0);
	// Sized for the larger of the two counts, so the array holds one ratio for each salt of the
	// chemistry model and also one for each solid phase in use.
	m_saturationRatios.assign(std::max<std::size_t>(solids, s.m_solidCount), 0.0);
	m_lnK.assign(m_saturationRatios.size(), 0.0);
	m_speciesMasses.assign(s.m_species.size(), 0.0);
	m_rates.assign(s.m_species.size(), 0.0);

	// material groups: variants carry the ID number of their base material plus a multiple of 100000
	m_materialGroups.clear();
	const std::vector<PORA::Material> & materials = currentModel()->m_materials;
	for (const PORA::Material & m : materials) {
		if (m.m_ID < VARIANT_ID_OFFSET) {
			// The lookup creates the group, which stays empty for a material without variants. A
			// variant listed ahead of its base has already created it, so the number reported
			// covers just the variants met so far.
			std::vector<Variant> & group = m_materialGroups[&m];
			ZEK::postFormattedMessage(ZEK::MessageFormatter("Registering new material group, based on material '%1', with %2 "
				"additional variations.\n").arg(materialFile(m)).arg(static_cast<unsigned int>(group.size())),
				ZEK::MessageType::Progress, FUNC_ID, 2);
			continue;
		}
		// ID 300012 gives base ID 12, for example.
		const int baseID = m.m_ID % VARIANT_ID_OFFSET;
		const PORA::Material * base = nullptr;
		for (const PORA::Material & b : materials)
			if (b.m_ID == baseID) {
				base = &b;
				break;
			}
		if (base == nullptr)
			throw ZEK::Exception(ZEK::MessageFormatter("Found material from pore-clogging-parameterization group with ID #%1 "
				"but base material with ID #%2 cannot be found").arg(m.m_ID).arg(baseID), FUNC_ID);
		std::vector<Variant> & group = m_materialGroups[base];
		const std::string comment = m.m_identification.m_comments.string("en", true);
		const std::size_t eq = comment.find('=');
		double content = 0;
		bool ok = eq != std::string::npos;
		// The content is read from whatever follows the first '=': 'SALT_CONTENT=25 kg/m3' yields
		// the text '25 kg/m3' and the value 25. The word before the '=' is not compared with
		// anything.
		if (ok) {
			try {
				ZEK::Parameter p;
				ok = p.set("SALT_CONTENT", comment.substr(eq + 1));
				if (ok)
					content = p.get_value(ZEK::Unit("kg/m3"));
				ok = ok && std::isfinite(content);
			}
			catch (std::exception &) {
				// A failed conversion ends in the same error as a missing '=', so the message can
				// name the material concerned.
				ok = false;
			}
		}
		if (!ok)
			throw ZEK::Exception(ZEK::MessageFormatter("Expected comment with encoded salt content (format "
				"'SALT_CONTENT=<value> kg/m3') in material with ID#%1.").arg(m.m_ID), FUNC_ID);
		ZEK::postFormattedMessage(ZEK::MessageFormatter("Adding new material variant '%1' to base material '%2' with salt "
			"mass density %3 kg/m3.\n").arg(materialFile(m)).arg(materialFile(*base)).arg(content),
			ZEK::MessageType::Progress, FUNC_ID, 2);
		// Variants keep the order of the material list, and interpolated() needs that order to be
		// ascending in salt content.
		group.emplace_back(content, &m);
	}
}


// Only base materials are keys. For any other material the result is nullptr, and interpolated()
// then evaluates that material itself.
const std::vector<ModuleBEHeatMoistureSalt::Variant> *
ModuleBEHeatMoistureSalt::materialGroup(const PORA::Material & material) const {
	const auto it = m_materialGroups.find(&material);
	return it == m_materialGroups.end() ? nullptr : &it->second;
}


// Evaluates f linearly between the two variants that enclose the salt content a; the base material
// stands for content 0. With variants at 20 and 50 kg/m3, a = 30 gives lambda = (30 - 20) / (50 -
// 20) = 1/3, so two thirds come from the first variant and one third from the second. From the
// last content upwards the last variant is used unchanged, without extrapolation.
template <typename F>
double ModuleBEHeatMoistureSalt::interpolated(const PORA::Material & material, double a, F f) const {
	const std::vector<Variant> * group = materialGroup(material);
	if (group == nullptr || group->empty())
		return f(material);
	std::size_t i = 0;
	while (i < group->size() && !(a < (*group)[i].first))
		++i;
	if (i == group->size())
		return f(*group->back().second);
	const double sPrev = i == 0 ? 0.0 : (*group)[i - 1].first;
	const PORA::Material & prev = i == 0 ? material : *(*group)[i - 1].second;
	// The divisor is positive for a >= 0: the search stopped at a content above a, while the one
	// before it is not above a.
	const double lambda = (a - sPrev) / ((*group)[i].first - sPrev);
	return (1 - lambda) * f(prev) + lambda * f(*(*group)[i].second);
}


double ModuleBEHeatMoistureSalt::Thetal_pl(const PORA::Material & material, double a, double pl, double T) const {
	return interpolated(material, a, [pl, T](const PORA::Material & m) { return m.m_moistureStorage.Thetal_pl(pl, T); });
}


// Inverts the storage function for each material involved and interpolates the pressures, not the
// moisture contents. plGuess is handed to each inversion. Without crystallised salt the base
// material is evaluated directly, which saves the inversion for the first variant.
double ModuleBEHeatMoistureSalt::pl_Thetal(const PORA::Material & material, double a, double theta, double T,
										   double plGuess) const
{
	const auto f = [theta, T, plGuess](const PORA::Material & m) { return m.m_moistureStorage.pl_Thetal(theta, T, plGuess); };
	return a == 0 ? f(material) : interpolated(material, a, f);
}


// Replaces the permeability computed by the moisture balance where salt variants apply. UNDEFINED
// in defaultValue marks a material without liquid transport and is passed on; a liquid model other
// than KL also results in UNDEFINED.
double ModuleBEHeatMoistureSalt::Kl_Thetal(const PORA::Material & material, double a, double theta,
										   double defaultValue) const
{
	if (defaultValue == UNDEFINED)
		return defaultValue;
	if (material.m_moistureTransport[0].m_liquidModel != PORA::MoistureTransport::LiquidModel::KL)
		return UNDEFINED;
	const std::vector<Variant> * group = materialGroup(material);
	// Practically salt-free material keeps the value that is already known.
	if (group == nullptr || group->empty() || a < 1e-10)
		return defaultValue;
	return interpolated(material, a, [theta](const PORA::Material & m) { return m.m_moistureTransport[0].Kl_Thetal(theta); });
}


// Fills y0 in the layout that updateStates() reads. The crystallised salt is settled first,
// because its amount b shifts the storage function that converts a relative humidity to water
// content.
void ModuleBEHeatMoistureSalt::setInitialConditions(unsigned int element, double * y0) {
	const char * const FUNC_ID = "[ModuleBEHeatMoistureSalt::setInitialConditions]";
	const Element & e = currentModel()->m_elements[element];
	const PORA::Material & material = *e.m_material;
	const Salts & s = salts();
	const unsigned int n = balanceEquationCount();
	const double T0 = findInitialCond(e, IC::IT_Temperature, true)->m_value.value;
	std::fill(y0, y0 + n, 0.0);
	const double rho = para(material.m_paraStorage[PORA::Material::MP_RHO]);
	const double ce = para(material.m_paraStorage[PORA::Material::MP_CE]);
	// Without moisture the energy density depends on the dry material alone, which is the relation
	// updateStates() inverts for such materials. The moisture and salt entries stay 0.
	if (Settings::isMoistureTight(material)) {
		y0[0] = T0 * ce * rho;
		return;
	}

	// crystallised salt of one solid phase
	double b = 0;
	if (const IC * saltMass = findInitialCond(e, IC::IT_SaltMass, false)) {
		b = saltMass->m_value.value;
		bool found = false;
		// The search starts at 1 because species 0 is the solution; a condition that refers to it
		// ends in the error below. Species p = 2 is stored in y0[4].
		for (std::size_t p = 1; p < s.m_species.size() && !found; ++p) {
			if (s.m_species[p]->m_name == saltMass->m_reference) {
				y0[2 + p] = b;
				found = true;
			}
		}
		if (!found)
			throw ZEK::Exception(ZEK::MessageFormatter("Species ID '%1' referenced in initial condition '%2' is unknown "
				"or not used.").arg(saltMass->m_reference).arg(saltMass->m_name), FUNC_ID);
	}

	static const std::set<int> MOISTURE_TYPES = { IC::IT_MoistureContent, IC::IT_MoistureMass, IC::IT_MoistureMassByMass,
												  IC::IT_RelativeHumidity, IC::IT_SolutionMass, IC::IT_SolutionContent };
	const IC * ic = findInitialCond(e, MOISTURE_TYPES, true);
	const double v = ic->m_value.value;
	double water = 0;
	double salt = 0;
	// Only the solution types set dissolved salt; the others describe pure water and leave it at
	// 0.
	switch (ic->m_type) {
		case IC::IT_MoistureContent :		water = 1000 * v; break;
		case IC::IT_MoistureMass :			water = v; break;
		case IC::IT_MoistureMassByMass :	water = rho * v; break;
		case IC::IT_RelativeHumidity :
			if (Settings::materialFlag(material, Ident::AIR))
				water = ZEK::saturationVaporPressure(T0) * v / (R_VAPOR * T0);
			else
				water = 1000 * Thetal_pl(material, b, ZEK::capillaryPressureFromRelHum(v, T0), T0);
			break;
		default : {	// solution mass density or volumetric solution content
			if (ic->m_solutionDefinition.m_concentrations.empty())
				throw ZEK::Exception(ZEK::MessageFormatter("Missing salt solution of initial condition '%1'.")
									 .arg(ic->m_name), FUNC_ID);
			const double m = ic->m_solutionDefinition.m_concentrations[0];
			const double M = s.molarMass();
			const double solution = ic->m_type == IC::IT_SolutionMass ? v : Salts::solutionDensity(m, M) * v;
			// A solution holds M * m kg of salt for each kg of water. With M = 0.1 kg/mol and m =
			// 2 mol/kg, 120 kg/m3 of solution split into 120 / 1.2 = 100 water and 20 salt.
			water = solution / (M * m + 1);
			salt = solution - water;
		} break;
	}
	double solids = 0;
	for (unsigned int k = 3; k < n; ++k)
		solids += y0[k];
	// Crystallised salt counts with the heat capacity of the dry material, and dissolved salt is
	// left out. updateStates() must use the same sum to recover T0.
	y0[0] = ((solids + rho) * ce + CP_WATER * water) * T0;
	y0[1] = water;
	y0[2] = salt;
}


// Returns 0 on success and 1 if the element holds more solution than its pores can take. In that
// case just the energy density has been written to the states.
int ModuleBEHeatMoistureSalt::updateStates(unsigned int element, const double * y) {
	ModelImpl & model = *currentModel();
	const Element & e = model.m_elements[element];
	const PORA::Material & material = *e.m_material;
	double * states = model.m_elementStates[element].data();
	const double u = y[0];
	// Negative densities are cut to 0 for the evaluation here; y itself is not changed.
	const double rhoW = std::max(0.0, y[1]);
	states[m_idxEnergyDensity] = u;

	const double rho = para(material.m_paraStorage[PORA::Material::MP_RHO]);
	const double ce = para(material.m_paraStorage[PORA::Material::MP_CE]);
	if (Settings::isMoistureTight(material)) {
		const double T = u / (ce * rho);
		states[m_idxTemperature] = T;
		states[m_idxMoistureMassDensity] = 0;
		states[m_idxThermalConductivity] = material.m_thermalTransport[0].lambda_Thetal_T(0, T, 0);
		return 0;
	}

	const Salts & s = salts();
	HALITE::SaltLibrary & lib = *s.saltLibrary();
	const unsigned int nSpecies = static_cast<unsigned int>(m_speciesMasses.size());
	const double rhoS = std::max(0.0, y[2]);
	double a = 0;
	m_speciesMasses[0] = rhoS;
	for (unsigned int p = 1; p < nSpecies; ++p) {
		m_speciesMasses[p] = std::max(0.0, y[2 + p]);
		a += m_speciesMasses[p];
	}

	// The divisor is the heat capacity per volume. For a = 0, rho = 1800, ce = 900 and 50 kg/m3 of
	// water it is 1620000 + 209000 = 1829000 J/(m3 K).
	const double T = u / ((a + rho) * ce + CP_WATER * rhoW);
	const double M = s.molarMass();
	const double rhoSol = rhoW + rhoS;
	// a dry element keeps a finite molality
	const double m = rhoS / ((rhoW == 0 ? 0.001 : rhoW) * M);
	// Splits the dissolved salt into its ions. calculate() takes these molalities and supplies the
	// saturation ratios and lnK values that the crystallisation rates need further down.
	for (std::size_t i = 0; i < m_ionMolalities.size(); ++i)
		m_ionMolalities[i] = m * lib.m_ionStoichiometry[i];
	double lnaw = 0;
	lib.m_ostra->calculate(T, m_ionMolalities.data(), lnaw, m_lnActivities.data(), m_saturationRatios.data(),
						   m_lnK.data());

	const double rhoSolInt = Salts::solutionDensity(m, M);
	double theta = rhoSol / rhoSolInt;
	// The storage function at zero pressure gives the saturated content for the present salt load;
	// air can fill completely.
	const double thetaSat = Settings::materialFlag(material, Ident::AIR) ? 1.0 : Thetal_pl(material, a, 0, 273.15);
	// Up to 5 % excess is clipped, more is refused. For thetaSat = 0.30 the limit is 0.315: 0.31
	// becomes 0.30, while 0.32 returns 1. The clipping affects theta alone, not the mass
	// densities.
	if (theta > thetaSat) {
		if (theta > 1.05 * thetaSat)
			return 1;
		theta = thetaSat;
	}
	theta = std::max(0.0, theta);

	// The inversion starts from the pressure of the previous evaluation, so the state has to be
	// read here before it is overwritten below.
	const double pl = pl_Thetal(material, a, rhoW / 1000, T, states[m_idxLiquidPressure]);
	const double pc = std::min(pl, -1.0);
	const double aw = std::exp(lnaw);
	// The Kelvin relation is lowered by the water activity of the solution. At 293.15 K, pc = -1e8
	// Pa alone gives about 0.48; with aw = 0.8 the result is about 0.38.
	const double RH = aw * std::exp(pc / (1000 * R_VAPOR * T));

	states[m_idxTemperature] = T;
	states[m_idxMoistureMassDensity] = rhoW;
	states[m_idxLiquidContent] = theta;
	states[m_idxRelativeHumidity] = RH;
	states[m_idxCapillaryPressure] = pc;
	states[m_idxLiquidPressure] = pl;
	states[m_idxVaporPressure] = ZEK::saturationVaporPressure(T) * RH;
	states[m_idxTotalLiquidPressurePotential] = pl;
	states[m_idxWaterActivity] = aw;
	states[m_idxMolality] = m;
	states[m_idxSolutionMassDensity] = rhoSol;
	states[m_idxIntrinsicSolutionDensity] = rhoSolInt;
	for (unsigned int sp = 0; sp < nSpecies; ++sp)
		states[m_idxSaltMassDensity[sp]] = m_speciesMasses[sp];

	// Reads the liquid content, relative humidity, capillary pressure and potential from the
	// states, so it has to follow the assignments above. The permeability it leaves behind is the
	// default value for the salt correction in the next line.
	ModuleBEMoisture::updateTransportCoefficients(element);
	states[m_idxLiquidPermeability] = Kl_Thetal(material, a, theta, states[m_idxLiquidPermeability]);
	states[m_idxThermalConductivity] = material.m_thermalTransport[0].lambda_Thetal_T(theta, T, 0);
	const double mew = para(material.m_paraTransport[PORA::Material::MP_MEW]);
	states[m_idxSaltDiffusionCoefficient] = 1000 * s.m_species[0]->m_solutionData->m_Ds.value(m) / mew;

	double rw = 0;
	// The last difference is the pore space still free; it cannot be negative since theta was
	// clipped to thetaSat.
	lib.calculateCrystallizationRates(nSpecies, m_speciesMasses.data(), rhoW, m_saturationRatios.data(), m_lnK.data(),
									  RH, theta, thetaSat - theta, m_rates.data(), rw);
	double * sources = model.m_elementSources[element].data();
	sources[m_idxSaltProductionRateBoundWater] = rw;
	double solidRates = 0;
	for (unsigned int sp = 0; sp < nSpecies; ++sp) {
		sources[m_idxSourceMassProductionRate[sp]] = m_rates[sp];
		if (sp > 0)
			solidRates += m_rates[sp];
	}
	// Mirrors the energy density: exchanged mass brings or takes its heat at the current T, so the
	// exchange alone does not shift the temperature. Species 0 is left out, as dissolved salt has
	// no share in the energy density.
	sources[m_idxSaltProductionRateEnthalpy] = (CP_WATER * rw + ce * solidRates) * T;
	return 0;
}

} // namespace KORVINA_MODEL
