/*
 * Solves coupled energy and moisture balances, with the energy density in y[0] and the moisture
 * mass density in y[1], and optionally lets pore water freeze. Without ice the temperature follows
 * from dividing the energy by the heat capacity. With ice it depends on how much water is frozen,
 * so iceModelInit tabulates temperature over energy for a range of moisture levels and
 * iceModelCalculation interpolates in these tables. updateStates stores the results, from which
 * transport coefficients and, after the step, saturation and expansion values are derived.
 */
#include <KORVINA_MODEL/ModuleBEHeatMoisture.h>

#include <algorithm>
#include <cmath>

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

using Settings = ModuleProjectSettings;
using Ident = PORA::MaterialIdentification;

const double CP_WATER = 4180;
const double CP_ICE = 2108;
const double ICE_OFFSET = 232417;
// Energy set free when 1 kg of water freezes at T_FREEZE. It follows from the constants above:
// (4180 - 2108) * 273.15 - 232417 = 333549.8. Changing one of them alone would make the energy of
// ice and water inconsistent.
const double FUSION_RELEASE = 333549.8;
const double RHO_ICE = 916.7;
const double T_FREEZE = 273.15;
// Number of intervals between dry and saturated, which makes 401 tables per material. Table
// building and lookup both depend on it.
const unsigned int ICE_LEVELS = 400;

double dryHeatCapacity(const PORA::Material & m) {
	return m.m_paraStorage[PORA::Material::MP_RHO].value * m.m_paraStorage[PORA::Material::MP_CE].value;
}

} // namespace


// Liquid pressure at which pore water is in balance with ice at temperature T. Both terms vanish
// at T_FREEZE, giving 0, and the result is negative below it: 263.15 K gives about -11.8 MPa.
double ModuleBEHeatMoisture::freezingLiquidPressure(double T) {
	return 1000 * (2072 * (T * std::log(T / T_FREEZE) - (T - T_FREEZE)) + 1220.940874977119 * (T - T_FREEZE));
}


// Gives the water in kg/m3 that can stay liquid at T. Air keeps none. A tabulated curve over
// temperature takes precedence, and pl is then ignored; otherwise the retention function is
// evaluated at pl.
double ModuleBEHeatMoisture::unfrozenMoistureMassDensity(const PORA::Material & material, double pl, double T) {
	if (Settings::materialFlag(material, Ident::AIR))
		return 0;
	if (!material.m_moistureStorage.m_functions[PORA::MoistureStorage::F_mwu_T].empty())
		return material.m_moistureStorage.mwu_T(T);
	return 1000 * material.m_moistureStorage.Thetal_pl(pl, T);
}


// Derives T from u as if all moisture were liquid. When a limit applies, u is changed together
// with T so that u = C * T still holds. With a dry capacity of 2,000,000 and rhoM = 100, C is
// 2,418,000; u = 241.8 MJ/m3 would mean 100 K, so T becomes 150 K and u 362.7 MJ/m3.
void ModuleBEHeatMoisture::computeTemperature(const PORA::Material & material, double rhoM, double & u, double & T,
											  bool upper)
{
	const double C = CP_WATER * rhoM + dryHeatCapacity(material);
	T = u / C;
	if (T < 150) {
		T = 150;
		u = 150 * C;
	}
	// The upper limit needs both the caller's request and at least one of the two flag bits of the
	// material.
	if (upper && (material.parametrizationFlags() & 6) != 0 && T > 373.15) {
		T = 373.15;
		u = 373.15 * C;
	}
}


void ModuleBEHeatMoisture::providedQuantities(std::set<QuantityKey> & keys) const {
	ModuleBEMoisture::providedQuantities(keys);
	const bool useIce = Settings::initFlag(KORVINA::Init::F_UseIce);
	for (const char * name : { "Temperature", "ThermalConductivity", "EnergyDensity", "IceMassDensity",
							   "IceVolumeRatio", "TotalExpansion", "ThermalExpansion", "TotalExpansion_X",
							   "ThermalExpansion_X", "TotalExpansion_Y", "ThermalExpansion_Y", "TotalExpansion_Z",
							   "ThermalExpansion_Z", "GasPressure" })
	{
		const std::string n(name);
		// Must match resolveQuantityIndices, which looks up the ice quantities only when the ice
		// model is on.
		if (!useIce && (n == "IceMassDensity" || n == "IceVolumeRatio"))
			continue;
		keys.insert(QuantityKey(ZEK::Quantity::STATE, n, BE_STATE));
	}
}


void ModuleBEHeatMoisture::resolveQuantityIndices() {
	ModuleBEMoisture::resolveQuantityIndices();
	m_idxTemperature = quantityIndex(ZEK::Quantity::STATE, "Temperature");
	m_idxThermalConductivity = quantityIndex(ZEK::Quantity::STATE, "ThermalConductivity");
	m_idxEnergyDensity = quantityIndex(ZEK::Quantity::STATE, "EnergyDensity");
	// updatePostStepQuantities recognises a run without ice by this invalid index, so it is reset
	// before iceModelInit may set it.
	m_idxIceMassDensity = INVALID_INDEX;
	m_idxIceVolumeRatio = INVALID_INDEX;
	if (Settings::initFlag(KORVINA::Init::F_UseIce))
		iceModelInit();
	m_idxTotalExpansion = quantityIndex(ZEK::Quantity::STATE, "TotalExpansion");
	m_idxThermalExpansion = quantityIndex(ZEK::Quantity::STATE, "ThermalExpansion");
	const char * const axes[] = { "_X", "_Y", "_Z" };
	for (int i = 0; i < 3; ++i) {
		m_idxTotalExpansionXYZ[i] = quantityIndex(ZEK::Quantity::STATE, std::string("TotalExpansion") + axes[i]);
		m_idxThermalExpansionXYZ[i] = quantityIndex(ZEK::Quantity::STATE, std::string("ThermalExpansion") + axes[i]);
	}
	m_idxGasPressure = quantityIndex(ZEK::Quantity::STATE, "GasPressure");
}


void ModuleBEHeatMoisture::balanceEquationTypes(int * types) const {
	types[0] = static_cast<int>(BE_ENERGY);
	types[1] = static_cast<int>(BE_MOISTURE);
}


void ModuleBEHeatMoisture::setInitialConditions(unsigned int element, double * y0) {
	const Element & e = currentModel()->m_elements[element];
	const double T0 = findInitialCond(e, KORVINA::InitialCond::IT_Temperature, true)->m_value.value;
	const double rhoM = computeInitialMoistureMassDensity(e, T0);
	const double C0 = dryHeatCapacity(*e.m_material);
	// Below freezing the ice relation must be used, or the start energy would contain heat that
	// freezing has already released. With a dry capacity of 2,000,000, rhoM = 100 and 263.15 K
	// this gives 605.0 MJ/m3, against 636.3 MJ/m3 for liquid water.
	if (T0 < T_FREEZE && Settings::initFlag(KORVINA::Init::F_UseIce))
		y0[0] = (CP_ICE * rhoM + C0) * T0 + ICE_OFFSET * rhoM;	// all water frozen
	else
		y0[0] = (CP_WATER * rhoM + C0) * T0;
	y0[1] = rhoM;
}


int ModuleBEHeatMoisture::updateStates(unsigned int element, const double * y) {
	ModelImpl & model = *currentModel();
	const Element & e = model.m_elements[element];
	const PORA::Material & material = *e.m_material;
	const bool useIce = m_useIce;
	double u = y[0];
	double rhoM = y[1];

	double thetaL = 0, thetaMax = 0;
	const int status = updateThetal(material, rhoM, thetaL, thetaMax, m_preventOverfilling);
	// Returns before any state is written, so the element keeps its last valid values.
	if (status != 0) {
		if (Settings::consoleVerbosityAtLeast(3))
			ZEK::postFormattedMessage(ZEK::MessageFormatter("ModuleBEMoisture::updateThetal(...) signaled error in element #%1")
									  .arg(element), ZEK::MessageType::Warning, "[ModuleBEHeatMoisture::updateStates]", 3);
		return status;
	}

	double T = 0;
	// First estimate with all moisture liquid. If it is not below T_FREEZE, the energy is too high
	// for any ice and the estimate stands.
	computeTemperature(material, rhoM, u, T, m_useUpperTemperatureLimit);

	double * states = model.m_elementStates[element].data();
	double rhoL = rhoM;
	double ice = 0;
	if (useIce) {
		if (thetaMax != 0 && thetaL > 0 && T < T_FREEZE) {
			if (Settings::materialFlag(material, Ident::AIR)) {
				const double C0 = dryHeatCapacity(material);
				// Temperature the element would have if all its water were ice. A result above
				// T_FREEZE contradicts that assumption, so only part of the water is frozen.
				const double Tf = (u - ICE_OFFSET * rhoM) / (CP_ICE * rhoM + C0);
				if (Tf <= T_FREEZE) {
					ice = rhoM;
					rhoL = 0;
				}
				else {
					// ice and water side by side: the element sits at the freezing point
					ice = ((CP_WATER * rhoM + C0) * T_FREEZE - u) / FUSION_RELEASE;
					// Each 333549.8 J/m3 missing from the all-liquid energy at the freezing point
					// stands for 1 kg/m3 of ice. With rhoM = 10 and 1,667,749 J/m3 missing, 5
					// kg/m3 are ice and 5 stay liquid.
					rhoL = rhoM - ice;
					T = T_FREEZE;
				}
			}
			else if (unfrozenMoistureMassDensity(material, freezingLiquidPressure(T), T) < rhoM) {
				// Reached when the pores cannot keep all the moisture liquid at the estimated
				// temperature. Replaces both rhoL and T.
				iceModelCalculation(material, rhoM, u, thetaMax, rhoL, T);
				ice = rhoM - rhoL;
			}
		}
		states[m_idxIceMassDensity] = ice;
	}

	double RH = 0, pv = 0, pc = 0;
	// Carries the last stored liquid pressure into computeMoistureStates, so it is read before the
	// slot is overwritten below.
	double pl = states[m_idxLiquidPressure];
	computeMoistureStates(material, rhoM, T, RH, pl, pv, pc);
	const double rhoVInt = pv / (R_VAPOR * T);
	const double thetaPor = material.m_paraStorage[PORA::Material::MP_THETA_POR].value;
	// Vapour fills the pore space left by the liquid; the maximum prevents a negative mass when
	// thetaL exceeds the porosity. Porosity 0.4, thetaL 0.1 and an intrinsic density of 0.01 give
	// 0.003 kg/m3.
	const double rhoV = std::max(0.0, thetaPor - thetaL) * rhoVInt;

	states[m_idxEnergyDensity] = u;
	states[m_idxTemperature] = T;
	states[m_idxMoistureMassDensity] = rhoM;
	states[m_idxRelativeHumidity] = RH;
	states[m_idxCapillaryPressure] = pc;
	states[m_idxLiquidPressure] = pl;
	states[m_idxVaporPressure] = pv;
	states[m_idxVaporMassDensity] = rhoV;
	states[m_idxIntrinsicVaporMassDensity] = rhoVInt;
	// Vapour is part of rhoL, so it is taken out here; liquid, vapour and ice then add up to rhoM.
	states[m_idxLiquidMassDensity] = rhoL - rhoV;
	states[m_idxLiquidContent] = rhoL / 1000;
	states[m_idxGasPressure] = 287.1 * 1.205 * T + pv;
	states[m_idxTotalLiquidPressurePotential] = m_useBouyancyLiquid ? pl + RHO_W_G * e.m_y : pl;

	// Receives just the element number and has to find its inputs in the state vector, so the
	// states above must be stored first.
	ModuleBEMoisture::updateTransportCoefficients(element);

	// Dividing by RHO_ICE gives the ice volume fraction: 91.67 kg/m3 becomes 0.1.
	if (useIce)
		states[m_idxThermalConductivity] = material.m_thermalTransport[0].lambda_Thetal_T(
			states[m_idxLiquidMassDensity] / 1000, T, states[m_idxIceMassDensity] / RHO_ICE);
	else
		states[m_idxThermalConductivity] = material.m_thermalTransport[0].lambda_Thetal_T(thetaL, T, 0);
	return 0;
}


// Builds, for each material that can take up moisture, one spline T(u) per moisture level. On a
// fixed temperature grid it finds the unfrozen water, computes the energy at each point and then
// exchanges the axes. Runs from resolveQuantityIndices, before the first updateStates.
void ModuleBEHeatMoisture::iceModelInit() {
	const char * const FUNC_ID = "[ModuleBEHeatMoisture::iceModelInit]";
	if (Settings::initFlag(KORVINA::Init::F_UseKirchhoffPotential))
		throw ZEK::Exception("Cannot use Kirchhoff-potential and ice model at the same time!", FUNC_ID);
	m_idxIceMassDensity = quantityIndex(ZEK::Quantity::STATE, "IceMassDensity");
	m_idxIceVolumeRatio = quantityIndex(ZEK::Quantity::STATE, "IceVolumeRatio");

	const unsigned int GRID = 602;
	std::vector<double> T(GRID), mwu(GRID), u(GRID);
	for (const PORA::Material & material : currentModel()->m_materials) {
		if (Settings::isMoistureTight(material))
			continue;
		const std::string materialName = material.m_identification.m_name.string("en", true);
		// temperature grid densest near the freezing point, with a first point far below
		T[0] = 73.15;
		// At the lowest point everything is frozen, and the 0 also starts the monotonicity check
		// below.
		mwu[0] = 0;
		for (unsigned int j = 0; j <= 600; ++j) {
			const double x = 1 - j / 600.0;
			// The fourth power crowds the points towards T_FREEZE, where the unfrozen content
			// changes fastest: j = 0 gives 213.15 K, j = 300 already 269.4 K and j = 600 exactly
			// 273.15 K.
			T[j + 1] = T_FREEZE - 60 * x * x * x * x;
			mwu[j + 1] = unfrozenMoistureMassDensity(material, freezingLiquidPressure(T[j + 1]), T[j + 1]);
			// Falling unfrozen water would mean ice forming on warming, and u might no longer rise
			// with T, which the spline over u needs.
			if (mwu[j + 1] < mwu[j])
				throw ZEK::Exception(ZEK::MessageFormatter("mwu(T) generation error: invalid mwu(T)=%1 kg/m3 at T=%2 C "
					"because monotonic increasing moisture content rule is violated. Try dropping some spline points "
					"from your MRC function of material '%3'.").arg(mwu[j + 1]).arg(T[j + 1] - T_FREEZE).arg(materialName),
					FUNC_ID);
		}
		const double thetaEff = Settings::thetaEff(material);
		const double C0 = dryHeatCapacity(material);
		// Keyed by the address of the material, so m_materials must not be reallocated while these
		// tables are in use.
		std::vector<ZEK::LinearSpline> & splines = m_iceMapping[&material];
		splines.resize(ICE_LEVELS + 1);
		try {
			for (unsigned int k = 0; k <= ICE_LEVELS; ++k) {
				// Evenly spaced levels: an effective porosity of 0.4 gives steps of 1 kg/m3. The
				// minimum keeps rounding from passing saturation.
				const double w = std::min(k * 1000 * thetaEff / ICE_LEVELS, 1000 * thetaEff);
				for (unsigned int j = 0; j < GRID; ++j) {
					const double ice = std::max(0.0, w - mwu[j]);
					// Same energy relation as in setInitialConditions, here for a mix of water and
					// ice. Where mwu exceeds w there is no ice.
					u[j] = ((w - ice) * CP_WATER + C0 + ice * CP_ICE) * T[j] + ICE_OFFSET * ice;
				}
				bool valid = true;
				try {
					// Energy is the abscissa and temperature the value, so a lookup directly
					// inverts the relation.
					splines[k].setValues(u, T);
					valid = splines[k].valid();
				}
				catch (ZEK::Exception &) {
					valid = false;
				}
				if (!valid)
					throw ZEK::Exception(ZEK::MessageFormatter("Error generating ice mapping function for moisture "
															   "content %1 kg/m3 (idx = %2)").arg(w).arg(k), FUNC_ID);
			}
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, "Error generating ice function mapping.", FUNC_ID);
		}
	}
}


// Interpolates T between the two moisture levels around rhoM and then splits the water. thetaMax
// must be nonzero and match the porosity used for the tables. With thetaMax = 0.4, delta is 1;
// rhoM = 25.25 gives k = 25 and lambda = 0.75, so T is 0.75 * S[25] + 0.25 * S[26]. At or above
// saturation the last table is used alone.
int ModuleBEHeatMoisture::iceModelCalculation(const PORA::Material & material, double rhoM, double u, double thetaMax,
											  double & rhoL, double & T) const
{
	const std::vector<ZEK::LinearSpline> & S = m_iceMapping.at(&material);
	const double delta = 1000 * thetaMax / ICE_LEVELS;
	const double f = std::floor(rhoM / delta);
	if (f < ICE_LEVELS) {
		const unsigned int k = static_cast<unsigned int>(f);
		const double lambda = ((f + 1) * delta - rhoM) / delta;
		T = lambda * S[k].value(u) + (1 - lambda) * S[k + 1].value(u);
	}
	else
		T = S[ICE_LEVELS].value(u);
	// The pores may be able to hold more liquid than there is, hence the cap at rhoM.
	rhoL = std::min(rhoM, unfrozenMoistureMassDensity(material, freezingLiquidPressure(T), T));
	return 0;
}


void ModuleBEHeatMoisture::updatePostStepQuantities(unsigned int element) {
	ModuleBEMoisture::updatePostStepQuantities(element);
	ModelImpl & model = *currentModel();
	const Element & e = model.m_elements[element];
	double * states = model.m_elementStates[element].data();

	if (m_idxIceMassDensity != INVALID_INDEX) {
		const double thetaEff = e.m_material != nullptr ? Settings::thetaEff(*e.m_material) : 0.0;
		// Share of the effective pore space taken by ice: 91.67 kg/m3 at 0.4 gives 0.25. Without
		// pore space the ratio is set to 0 to avoid a division by zero.
		states[m_idxIceVolumeRatio] = thetaEff > 0 ? states[m_idxIceMassDensity] / (RHO_ICE * thetaEff) : 0.0;
		states[m_idxDegreeOfSaturation] = states[m_idxLiquidVolumeRatio] + states[m_idxIceVolumeRatio];
	}
	else
		states[m_idxDegreeOfSaturation] = states[m_idxLiquidVolumeRatio];
	// Stores the excess over 30 percent, so a saturation of 0.45 gives 0.15. The ice criterion is
	// written just below 268.15 K, that is -5 C; otherwise this method leaves its slot alone.
	if (states[m_idxDegreeOfSaturation] > 0.3) {
		states[m_idxDegreeOfSaturationOver30] = states[m_idxDegreeOfSaturation] - 0.3;
		if (states[m_idxTemperature] < 268.15)
			states[m_idxIceCriteriaDIN4108_3] = states[m_idxDegreeOfSaturationOver30];
	}
	else
		states[m_idxDegreeOfSaturationOver30] = 0;

	states[m_idxThermalExpansion] = 0;
	for (int i = 0; i < 3; ++i)
		states[m_idxThermalExpansionXYZ[i]] = 0;
	if (e.m_material != nullptr && !e.m_material->m_paraMechanical[PORA::Material::MP_ALPHA].name.empty()) {
		const double Tref = Settings::outputPara(KORVINA::Outputs::P_ThermalExpansionTRef, 293.15);
		const double strain =
			(states[m_idxTemperature] - Tref) * e.m_material->m_paraMechanical[PORA::Material::MP_ALPHA].get_value();
		double widthSum = 0;
		for (int i = 0; i < 3; ++i) {
			const double w = ModuleGridAccess::elementWidth(e, i);
			widthSum += w;
			states[m_idxThermalExpansionXYZ[i]] = strain * w;
		}
		states[m_idxThermalExpansion] = widthSum / 3 * strain;
	}
	const unsigned int hygricXYZ[3] = { m_idxHygricExpansionX, m_idxHygricExpansionY, m_idxHygricExpansionZ };
	// Comes last, as it adds the thermal values set above to the hygric expansion values already
	// in the state vector.
	states[m_idxTotalExpansion] = states[m_idxHygricExpansion] + states[m_idxThermalExpansion];
	for (int i = 0; i < 3; ++i)
		states[m_idxTotalExpansionXYZ[i]] = states[hygricXYZ[i]] + states[m_idxThermalExpansionXYZ[i]];
}

} // namespace KORVINA_MODEL
