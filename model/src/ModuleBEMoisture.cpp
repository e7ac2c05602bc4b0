/*
 * Solves the moisture balance at a fixed reference temperature and supplies moisture functions
 * that other balances reuse. For each element updateStates() limits the moisture content, derives
 * pressures and humidity from the storage function, splits off the vapour and finally computes the
 * transport coefficients from the states just stored. resolveQuantityIndices() has to run first,
 * since it sets the state indices and caches the settings used on that path.
 * updatePostStepQuantities() works afterwards on the stored states and derives further quantities
 * from them.
 */
#include <KORVINA_MODEL/ModuleBEMoisture.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/MoisturePhysics.h>

#include <KORVINA/Init.h>
#include <KORVINA/InitialCond.h>
#include <KORVINA/Outputs.h>

#include <PORA/Material.h>

#include <KORVINA_MODEL/Element.h>
#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/ModuleGridAccess.h>
#include <KORVINA_MODEL/ModuleProjectSettings.h>

namespace KORVINA_MODEL {

namespace {

/*! State quantities of the moisture balance, in the order they are provided. */
const char * const STATE_NAMES[] = {
	"RelativeHumidity", "MoistureMassDensity", "LiquidMassDensity", "LiquidContent", "CapillaryPressure",
	"VaporPressure", "LiquidPressure", "VaporMassDensity", "IntrinsicVaporMassDensity",
	"OverhygroscopicWaterMassDensity", "MoistureMassByMass", "LiquidVolumeRatio", "DegreeOfSaturation",
	"DegreeOfSaturationOver30", "IceCriteriaDIN4108_3", "HygricExpansion", "HygricExpansion_X",
	"HygricExpansion_Y", "HygricExpansion_Z", "KirchhoffPotentialLiquidFlux", "VaporPermeability",
	"LiquidPermeability", "TotalLiquidPressurePotential"
};

using Settings = ModuleProjectSettings;
using Ident = PORA::MaterialIdentification;

bool isAir(const PORA::Material & m) { return Settings::materialFlag(m, Ident::AIR); }

} // namespace


void ModuleBEMoisture::checkParameters() {
	const char * const FUNC_ID = "[ModuleBEMoisture::checkParameters]";
	if (!Settings::initParaSet(KORVINA::Init::P_IsothermalTRef))
		throw ZEK::Exception("Missing isothermal reference temperature parameter.", FUNC_ID);
	const double T = Settings::initPara(KORVINA::Init::P_IsothermalTRef);
	// Written as a negated range test so that NaN is refused as well.
	if (!(T >= 150 && T <= 373.15))
		throw ZEK::Exception("Invalid isothermal reference temperature, 150 K <= T <= 373.15 K.", FUNC_ID);
}


void ModuleBEMoisture::providedQuantities(std::set<QuantityKey> & keys) const {
	for (const char * name : STATE_NAMES)
		keys.insert(QuantityKey(ZEK::Quantity::STATE, name, BE_STATE));
}


void ModuleBEMoisture::resolveQuantityIndices() {
	// Each pointer must stand at the position of its name in STATE_NAMES. The assertion below
	// compares the lengths only, so two swapped entries would compile and exchange two states.
	unsigned int * const targets[] = {
		&m_idxRelativeHumidity, &m_idxMoistureMassDensity, &m_idxLiquidMassDensity, &m_idxLiquidContent,
		&m_idxCapillaryPressure, &m_idxVaporPressure, &m_idxLiquidPressure, &m_idxVaporMassDensity,
		&m_idxIntrinsicVaporMassDensity, &m_idxOverhygroscopicWaterMassDensity, &m_idxMoistureMassByMass,
		&m_idxLiquidVolumeRatio, &m_idxDegreeOfSaturation, &m_idxDegreeOfSaturationOver30,
		&m_idxIceCriteriaDIN4108_3, &m_idxHygricExpansion, &m_idxHygricExpansionX, &m_idxHygricExpansionY,
		&m_idxHygricExpansionZ, &m_idxKirchhoffPotentialLiquidFlux, &m_idxVaporPermeability,
		&m_idxLiquidPermeability, &m_idxTotalLiquidPressurePotential
	};
	static_assert(sizeof(targets) / sizeof(targets[0]) == sizeof(STATE_NAMES) / sizeof(STATE_NAMES[0]),
				  "one index per state quantity");
	for (std::size_t i = 0; i < sizeof(STATE_NAMES) / sizeof(STATE_NAMES[0]); ++i)
		*targets[i] = quantityIndex(ZEK::Quantity::STATE, STATE_NAMES[i]);
	readSettings();
}


// Copies the settings into members so that the evaluation of each element need not look them up. A
// setting changed later takes effect here only after another call.
void ModuleBEMoisture::readSettings() {
	m_useIce = Settings::initFlag(KORVINA::Init::F_UseIce);
	m_preventOverfilling = preventOverfillingActive();
	m_useBouyancyLiquid = Settings::initFlag(KORVINA::Init::F_UseBouyancyLiquid);
	m_useUpperTemperatureLimit = Settings::initFlag(KORVINA::Init::F_UseUpperTemperatureLimit);
	m_isothermalTRef = Settings::initPara(KORVINA::Init::P_IsothermalTRef);
}


void ModuleBEMoisture::balanceEquationTypes(int * types) const {
	types[0] = static_cast<int>(BE_MOISTURE);
}


void ModuleBEMoisture::setInitialConditions(unsigned int element, double * y0) {
	y0[0] = computeInitialMoistureMassDensity(currentModel()->m_elements[element],
											  Settings::initPara(KORVINA::Init::P_IsothermalTRef));
}


// The ice model switches the overfilling limit off, even if the flag for it is set.
bool ModuleBEMoisture::preventOverfillingActive() {
	return Settings::initFlag(KORVINA::Init::F_PreventOverfilling) && !Settings::initFlag(KORVINA::Init::F_UseIce);
}


// Returns a non-zero status from updateThetal() before any state is written, so the element keeps
// its former states.
int ModuleBEMoisture::updateStates(unsigned int element, const double * y) {
	ModelImpl & model = *currentModel();
	const Element & e = model.m_elements[element];
	const PORA::Material & material = *e.m_material;
	// A local copy, because updateThetal() may clip it. The states then show the clipped value
	// while y stays as it is.
	double rhoM = y[0];
	const double T = m_isothermalTRef;
	double thetaL = 0;
	double thetaMax = 0;
	const int status = updateThetal(material, rhoM, thetaL, thetaMax, m_preventOverfilling);
	if (status != 0)
		return status;

	double * states = model.m_elementStates[element].data();
	double RH = 0, pv = 0, pc = 0;
	// The former pressure serves as starting guess for the inversion in computeMoistureStates(),
	// which replaces it with the new one.
	double pl = states[m_idxLiquidPressure];
	computeMoistureStates(material, rhoM, T, RH, pl, pv, pc);

	// Ideal gas law: 1170 Pa at 293.15 K correspond to about 0.0086 kg/m3 of vapour in the pore
	// air.
	const double rhoVInt = pv / (R_VAPOR * T);
	const double thetaPor = material.m_paraStorage[PORA::Material::MP_THETA_POR].value;
	// Vapour fills just the pores not taken by liquid. With a porosity of 0.3, thetaL = 0.1 and
	// 0.0086 kg/m3 this gives about 0.0017 kg per m3 of material. The lower bound matters when
	// thetaL exceeds the porosity.
	const double rhoV = std::max(0.0, thetaPor - thetaL) * rhoVInt;

	states[m_idxMoistureMassDensity] = rhoM;
	states[m_idxLiquidContent] = thetaL;
	states[m_idxRelativeHumidity] = RH;
	states[m_idxCapillaryPressure] = pc;
	states[m_idxLiquidPressure] = pl;
	states[m_idxVaporPressure] = pv;
	states[m_idxVaporMassDensity] = rhoV;
	states[m_idxIntrinsicVaporMassDensity] = rhoVInt;
	states[m_idxLiquidMassDensity] = rhoM - rhoV;
	states[m_idxTotalLiquidPressurePotential] = m_useBouyancyLiquid ? pl + RHO_W_G * e.m_y : pl;

	// Has to come last, as it takes its input from the states assigned above.
	updateTransportCoefficients(element);
	return 0;
}


// Takes its input from the element's states, so a caller must have stored liquid content, relative
// humidity, capillary pressure and total liquid pressure potential for the current step. The
// module with salt balance calls it as well and then corrects the liquid permeability. UNDEFINED
// marks a transport path that the material blocks.
void ModuleBEMoisture::updateTransportCoefficients(unsigned int element) {
	ModelImpl & model = *currentModel();
	const Element & e = model.m_elements[element];
	const PORA::Material & material = *e.m_material;
	double * states = model.m_elementStates[element].data();
	const bool useIce = m_useIce;
	const double Tref = m_isothermalTRef;

	const double theta = useIce ? states[m_idxLiquidMassDensity] / 1000 : states[m_idxLiquidContent];
	const PORA::MoistureTransport & transport = material.m_moistureTransport[0];

	if (Settings::materialFlag(material, Ident::WATER_TIGHT)) {
		states[m_idxKirchhoffPotentialLiquidFlux] = UNDEFINED;
		states[m_idxLiquidPermeability] = UNDEFINED;
	}
	else {
		// With buoyancy the potential belongs to the moisture content at the pressure including
		// the height term. Air is excepted, because computeMoistureStates() gives it no liquid
		// pressure. The permeability below goes on using theta.
		double thetaK = theta;
		if (m_useBouyancyLiquid && !isAir(material))
			thetaK = material.m_moistureStorage.Thetal_pl(states[m_idxTotalLiquidPressurePotential], 293.15);
		states[m_idxKirchhoffPotentialLiquidFlux] = transport.Psi_Thetal(thetaK);

		// If nobody has registered a read of the permeability, its evaluation is skipped and the
		// state keeps its old value.
		if (!model.stateRead(m_idxLiquidPermeability)) {
			// nothing reads it (the Kirchhoff form of the liquid flux takes the potential only)
		}
		else if (transport.m_liquidModel == PORA::MoistureTransport::LiquidModel::KL) {
			states[m_idxLiquidPermeability] = transport.Kl_Thetal(theta);
		}
		else if (theta <= 0 || isAir(material)) {
			states[m_idxLiquidPermeability] = 0;
		}
		else {
			// Conductivity as derivative of the Kirchhoff potential over the liquid pressure,
			// both differences taken between the same two moisture contents. Near saturation
			// the pressure difference can vanish: the step is widened until it is resolved.
			const double pc = states[m_idxCapillaryPressure];
			// The upper pressure is computed anew instead of being taken from the states, so that
			// both ends of the difference come from the same inversion at Tref with the same
			// guess.
			const double plHigh = material.m_moistureStorage.pl_Thetal(theta, Tref, pc);
			const double psiHigh = transport.Psi_Thetal(theta);
			double step = 1e-10;
			double Kl = 0;
			// The step grows from 1e-10 by a factor of 100 to 1 at the sixth attempt. The first
			// usable difference wins: dpsi = 2e-9 and dpl = 4 give Kl = 5e-10. If none is usable,
			// Kl stays 0.
			for (int attempt = 0; attempt < 6; ++attempt, step *= 100) {
				const double thetaLow = std::max(0.0, theta - step);
				const double dpl = plHigh - material.m_moistureStorage.pl_Thetal(thetaLow, Tref, pc);
				const double dpsi = psiHigh - transport.Psi_Thetal(thetaLow);
				// The pressure must rise measurably with the moisture content; the finite tests
				// keep infinities and NaN out of the quotient.
				if (dpl > 1e-12 && std::isfinite(dpl) && std::isfinite(dpsi)) {
					Kl = dpsi / dpl;
					break;
				}
				// The lower content has reached 0, so a larger step would repeat the same
				// difference.
				if (thetaLow <= 0)
					break;
			}
			states[m_idxLiquidPermeability] = Kl;
		}
	}

	if (Settings::materialFlag(material, Ident::VAPOR_TIGHT))
		states[m_idxVaporPermeability] = UNDEFINED;
	else
		states[m_idxVaporPermeability] = transport.Kv_Thetal(theta, states[m_idxRelativeHumidity]);
}


// Evaluates quantities that follow from states already stored, so it must run after updateStates()
// for the element. An element without material leaves early, with just the two states that are
// zeroed first.
void ModuleBEMoisture::updatePostStepQuantities(unsigned int element) {
	ModelImpl & model = *currentModel();
	const Element & e = model.m_elements[element];
	double * states = model.m_elementStates[element].data();
	states[m_idxDegreeOfSaturationOver30] = 0;
	states[m_idxIceCriteriaDIN4108_3] = 0;
	if (e.m_material == nullptr)
		return;
	const PORA::Material & material = *e.m_material;
	const double Tref = Settings::initPara(KORVINA::Init::P_IsothermalTRef);

	const double rhoM = states[m_idxMoistureMassDensity];
	const double RH = states[m_idxRelativeHumidity];
	// Air holds excess water once it is saturated; RH is capped at 1 for it, so anything below
	// means no excess. At 293.15 K saturation is about 0.0173 kg/m3, hence 0.02 kg/m3 leave about
	// 0.0027.
	if (isAir(material)) {
		states[m_idxOverhygroscopicWaterMassDensity] =
			RH < 1 ? 0.0 : rhoM - ZEK::saturationVaporPressure(Tref) / (R_VAPOR * Tref);
	}
	else {
		// In other materials the excess is the water beyond the content in equilibrium with rhMax,
		// 0.95 unless set otherwise. If that equilibrium is 40 kg/m3, a density of 55 gives 15.
		const double rhMax = Settings::outputPara(KORVINA::Outputs::P_MaximumHygricRH, 0.95);
		if (RH <= rhMax || Settings::isMoistureTight(material))
			states[m_idxOverhygroscopicWaterMassDensity] = 0;
		else {
			const double hygroscopicMax =
				1000 * material.m_moistureStorage.Thetal_pl(ZEK::capillaryPressureFromRelHum(rhMax, Tref), Tref);
			states[m_idxOverhygroscopicWaterMassDensity] = std::max(0.0, rhoM - hygroscopicMax);
		}
	}

	const double rho = material.m_paraStorage[PORA::Material::MP_RHO].value;
	states[m_idxMoistureMassByMass] = rho > 0 ? rhoM / rho : 0.0;
	const double thetaEff = Settings::thetaEff(material);
	// A content of 0.12 with an effective saturation of 0.3 gives a ratio of 0.4, and so 0.1 above
	// the 30 % mark. The ratio must be stored first, since the two degrees of saturation are read
	// back from it.
	states[m_idxLiquidVolumeRatio] = thetaEff > 0 ? states[m_idxLiquidContent] / thetaEff : 0.0;
	states[m_idxDegreeOfSaturation] = states[m_idxLiquidVolumeRatio];
	states[m_idxDegreeOfSaturationOver30] = states[m_idxDegreeOfSaturation] > 0.3 ?
												states[m_idxDegreeOfSaturation] - 0.3 : 0.0;

	// Zeroed ahead of the test below, so that materials without expansion data show no expansion.
	states[m_idxHygricExpansion] = 0;
	states[m_idxHygricExpansionX] = 0;
	states[m_idxHygricExpansionY] = 0;
	states[m_idxHygricExpansionZ] = 0;
	const ZEK::Parameter & beta = material.m_paraMechanical[PORA::Material::MP_BETA_THETA_L];
	const ZEK::Parameter & beta2 = material.m_paraMechanical[PORA::Material::MP_BETA_THETA_L2];
	// An empty name means that the parameter was not given; both are needed.
	if (beta.name.empty() || beta2.name.empty())
		return;
	const double rhRef = Settings::outputPara(KORVINA::Outputs::P_HygricExpansionRHRef, 0.8);
	const double thetaRef =
		material.m_moistureStorage.Thetal_pl(ZEK::capillaryPressureFromRelHum(rhRef, 296.15), 293.15);
	// beta2 caps the moisture content that still causes swelling, and contents below the reference
	// give a negative strain, that is shrinkage. With content 0.12, cap 0.10, reference 0.04 and
	// beta 0.01 the strain is 0.0006; an element 0.02 m wide grows by 1.2e-5 m.
	const double strain = (std::min(states[m_idxLiquidContent], beta2.get_value()) - thetaRef) * beta.get_value();
	const double dx = ModuleGridAccess::elementWidth(e, 0);
	const double dy = ModuleGridAccess::elementWidth(e, 1);
	const double dz = ModuleGridAccess::elementWidth(e, 2);
	states[m_idxHygricExpansion] = (dx + dy + dz) / 3 * strain;
	states[m_idxHygricExpansionX] = strain * dx;
	states[m_idxHygricExpansionY] = strain * dy;
	states[m_idxHygricExpansionZ] = strain * dz;
}


// Converts the element's initial condition, whatever its kind, to a moisture mass density in
// kg/m3. Moisture-tight materials get 0 regardless of the value given. T matters just for the
// kinds that go through vapour pressure or the storage function.
double ModuleBEMoisture::computeInitialMoistureMassDensity(const Element & element, double T) {
	const char * const FUNC_ID = "[ModuleBEMoisture::computeInitialMoistureMassDensity]";
	// built once: the heat balance asks for it at every state update with temperature-dependent conductivity
	static const std::set<int> MOISTURE_TYPES = {
		KORVINA::InitialCond::IT_MoistureContent, KORVINA::InitialCond::IT_MoistureMass,
		KORVINA::InitialCond::IT_MoistureMassByMass, KORVINA::InitialCond::IT_RelativeHumidity,
		KORVINA::InitialCond::IT_CapillaryPressure };
	const KORVINA::InitialCond * ic = findInitialCond(element, MOISTURE_TYPES, true);
	const PORA::Material & material = *element.m_material;
	if (Settings::isMoistureTight(material))
		return 0;
	const double v = ic->m_value.value;
	double rhoM = 0;
	// The direct kinds need no storage function: a content of 0.05 m3/m3 becomes 50 kg/m3, and
	// 0.02 kg/kg in a material of 1800 kg/m3 becomes 36 kg/m3.
	switch (ic->m_type) {
		case KORVINA::InitialCond::IT_MoistureContent :
			rhoM = 1000 * v;
			break;
		case KORVINA::InitialCond::IT_MoistureMass :
			rhoM = v;
			break;
		case KORVINA::InitialCond::IT_MoistureMassByMass :
			rhoM = material.m_paraStorage[PORA::Material::MP_RHO].value * v;
			break;
		case KORVINA::InitialCond::IT_RelativeHumidity :
			// Air stores vapour, so the gas law applies; other materials take the content that
			// their storage function gives for the equivalent capillary pressure.
			if (isAir(material))
				rhoM = ZEK::saturationVaporPressure(T) * v / (R_VAPOR * T);
			else
				rhoM = 1000 * material.m_moistureStorage.Thetal_pl(ZEK::capillaryPressureFromRelHum(v, T), T);
			break;
		default : // capillary pressure
			if (isAir(material))
				throw ZEK::Exception(ZEK::MessageFormatter("Initial condition CAPPRESS (Capillary pressure) is not "
														   "applicable to air materials (material %1).")
									 .arg(material.m_identification.m_name.string("en", true)), FUNC_ID);
			rhoM = 1000 * material.m_moistureStorage.Thetal_pl(v, T);
			break;
	}
	if (rhoM > 1000 * Settings::thetaEff(material))
		throw ZEK::Exception(ZEK::MessageFormatter("Initial moisture content is higher than Theta_Eff for '%1'")
							 .arg(ic->m_name), FUNC_ID);
	return rhoM;
}


// Brings rhoM and thetaL into the allowed range and changes them together, so that thetaL = rhoM /
// 1000 still holds on success. Returns 1, with rhoM unchanged, if the excess is too large to clip.
// Without preventOverfilling an excess passes through unchanged and only negative values are
// corrected.
int ModuleBEMoisture::updateThetal(const PORA::Material & material, double & rhoM, double & thetaL, double & thetaMax,
								   bool preventOverfilling)
{
	const char * const FUNC_ID = "[ModuleBEMoisture::updateThetal]";
	thetaL = rhoM / 1000;
	if (isAir(material))
		thetaMax = 1;
	else if (Settings::isMoistureTight(material)) {
		thetaMax = 0;
		thetaL = 0;
		rhoM = 0;
		return 0;
	}
	else
		thetaMax = Settings::thetaEff(material);

	if (thetaL > thetaMax && preventOverfilling) {
		const ZEK::Parameter & thetaPor = material.m_paraStorage[PORA::Material::MP_THETA_POR];
		// The porosity replaces the effective saturation as limit if it is given and larger.
		double thetaLim = thetaMax;
		if (!thetaPor.name.empty() && thetaMax < thetaPor.value)
			thetaLim = thetaPor.value;
		// The margin is 0.05 or 10 %, whichever is wider: a limit of 0.30 gives 0.35, a limit of
		// 0.80 gives 0.88.
		const double robustMax = std::max(thetaLim + 0.05, 1.1 * thetaLim);
		const bool verbose = Settings::consoleVerbosityAtLeast(3);
		if (thetaL > robustMax) {
			if (verbose) {
				std::stringstream strm;
				strm << "ThetaL = " << thetaL << " m3/m3 exceeds robust max. ThetaEff = " << thetaMax
					 << " m3/m3, ThetaPor = " << thetaLim << " m3/m3, RobustMax = " << robustMax
					 << " m3/m3, trying again with smaller time step.";
				ZEK::postMessage(strm.str(), ZEK::MessageType::Warning, FUNC_ID, 3);
			}
			return 1;
		}
		// An excess that stays within the porosity is clipped without a message.
		if (thetaL > thetaLim && verbose) {
			std::stringstream strm;
			strm << "ThetaL = " << thetaL << " m3/m3 exceeds open porosity. Clipping to ThetaEff = " << thetaMax
				 << " m3/m3 for solver robustness (ThetaPor = " << thetaLim << " m3/m3, RobustMax = " << robustMax
				 << " m3/m3).";
			ZEK::postMessage(strm.str(), ZEK::MessageType::Warning, FUNC_ID, 3);
		}
		// Clips to the effective saturation, not to the porosity, even where the porosity served
		// as limit.
		thetaL = thetaMax;
		rhoM = 1000 * thetaMax;
	}
	if (thetaL < 0) {
		thetaL = 0;
		rhoM = 0;
	}
	return 0;
}


// pl is both input and output: for porous materials it brings the starting guess of the inversion
// and leaves with the result. Air and moisture-tight materials have no liquid pressure and receive
// UNDEFINED.
void ModuleBEMoisture::computeMoistureStates(const PORA::Material & material, double rhoM, double T, double & RH,
											 double & pl, double & pv, double & pc)
{
	if (isAir(material)) {
		const double psat = ZEK::saturationVaporPressure(T);
		// Moisture density relative to that of saturated air; an excess does not raise the
		// humidity above 1.
		RH = std::min(1.0, rhoM / (psat / (R_VAPOR * T)));
		pl = UNDEFINED;
		pc = UNDEFINED;
		pv = psat * RH;
	}
	else if (Settings::isMoistureTight(material)) {
		RH = 0;
		pl = UNDEFINED;
		pc = UNDEFINED;
		pv = 0;
	}
	else {
		pl = material.m_moistureStorage.pl_Thetal(rhoM / 1000, T, pl);
		// The capillary pressure is kept at -1 Pa or below, also at saturation.
		pc = std::min(pl, -1.0);
		// Kelvin relation with 1000 kg/m3 for water: pl = -1e7 Pa at 293.15 K gives a relative
		// humidity of about 0.93.
		RH = std::exp(pl / (1000 * R_VAPOR * T));
		pv = ZEK::saturationVaporPressure(T) * RH;
	}
}

} // namespace KORVINA_MODEL
