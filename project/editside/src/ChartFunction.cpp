// Material properties at the reference temperature for the material editor's charts and tables.

#include <PORA/ChartFunction.h>

#include <cmath>

#include <ZEK/MoisturePhysics.h>

#include <PORA/Material.h>

namespace PORA {

namespace {

/*! Reference temperature in K. */
const double T_REF = 293.15;
/*! Density of water times gas constant of vapour times the reference temperature, in Pa. */
const double RHO_RV_T = 135403053.5;
/*! Gas constant of water vapour in J/kgK. */
const double R_VAPOR = 461.89;
/*! Diffusion coefficient of water vapour in air in m2/s. */
const double D_VAPOR_AIR = 2.662e-5;
/*! Start value of the inversion of the storage function, in Pa. */
const double PL_START = -100;

bool has(const Material & m, MaterialIdentification::Flags flag) {
	return m.m_identification.hasFlag(flag);
}

/*! Vapour and water tight. */
bool tight(const Material & m) {
	return has(m, MaterialIdentification::VAPOR_TIGHT) && has(m, MaterialIdentification::WATER_TIGHT);
}

/*! Moisture content at the relative humidity (also used by the resistance factor). */
double thetalFromRH(const Material & m, double thetaRef, double rh) {
	// The order of the tests matters: a tight material gives 0 even at full humidity, and
	// humidities of 1 or more are answered with the reference content before the capillary
	// pressure is computed, since that involves the logarithm of the humidity.
	if (tight(m))
		return 0;
	if (rh >= 1)
		return thetaRef;
	if (has(m, MaterialIdentification::AIR))
		return rh * thetaRef;
	return m.m_moistureStorage.Thetal_pl(ZEK::capillaryPressureFromRelHum(rh, T_REF), T_REF);
}

} // namespace


double chartReferenceMoistureContent(const Material & m) {
	// Air has no pore space, so its reference is the saturated vapour content expressed as a
	// volume of liquid water. At about 2339 Pa saturation pressure this is roughly 1.7e-5.
	if (has(m, MaterialIdentification::AIR))
		return ZEK::saturationVaporPressure(T_REF) / RHO_RV_T;
	return m.m_paraStorage[Material::MP_THETA_EFF].value;
}


double ChartFunctionKg::operator()(double thetal) const {
	if (has(*m_material, MaterialIdentification::AIR_TIGHT))
		return 0;
	return m_material->m_airTransport[0].Kg_Thetal(thetal);
}


double ChartFunctionLambdaThetal::operator()(double thetal) const {
	return m_material->m_thermalTransport[0].lambda_Thetal_T(thetal, T_REF, 0);
}


double ChartFunctionLambdaT::operator()(double temperatureC) const {
	// The curve is for the dry material, with moisture content 0. The chart passes degrees Celsius
	// and the model takes kelvin, so 20 becomes 293.15.
	return m_material->m_thermalTransport[0].lambda_Thetal_T(0, temperatureC + 273.15, 0);
}


double ChartFunctionRHThetal::operator()(double thetal) const {
	const Material & m = *m_material;
	if (tight(m))
		return 0;
	// Inverse of the linear air rule in thetalFromRH(), capped at 1 from the reference content
	// upwards.
	if (has(m, MaterialIdentification::AIR))
		return thetal < m_thetaRef ? thetal / m_thetaRef : 1;
	// Kelvin equation: the negative liquid pressure found by the inversion gives a humidity below
	// 1. For -1e6 Pa the exponent is about -0.0074 and the humidity about 0.993.
	return std::exp(m.m_moistureStorage.pl_Thetal(thetal, T_REF, PL_START) / RHO_RV_T);
}


double ChartFunctionThetalRH::operator()(double rh) const {
	return thetalFromRH(*m_material, m_thetaRef, rh);
}


double ChartFunctionThetalPF::operator()(double pF) const {
	const Material & m = *m_material;
	if (tight(m))
		return 0;
	// Here pF is the decimal logarithm of the suction in Pa, so pF 6 means -1e6 Pa.
	const double pc = -std::pow(10.0, pF);
	if (has(m, MaterialIdentification::AIR))
		return std::exp(pc / RHO_RV_T) * m_thetaRef;
	return m.m_moistureStorage.Thetal_pl(pc, T_REF);
}


double ChartFunctionPFThetal::operator()(double thetal) const {
	const Material & m = *m_material;
	if (tight(m))
		return 0;
	if (has(m, MaterialIdentification::AIR)) {
		const double rh = thetal < m_thetaRef ? thetal / m_thetaRef : 1;
		return std::log10(-ZEK::capillaryPressureFromRelHum(rh, T_REF));
	}
	// Reverses the conversion in ChartFunctionThetalPF: -1e6 Pa gives 6. The logarithm is finite
	// only for a pressure below 0.
	return std::log10(-m.m_moistureStorage.pl_Thetal(thetal, T_REF, PL_START));
}


double ChartFunctionKl::operator()(double thetal) const {
	const Material & m = *m_material;
	if (has(m, MaterialIdentification::AIR) || has(m, MaterialIdentification::WATER_TIGHT))
		return 0;
	const MoistureTransport & mt = m.m_moistureTransport[0];
	if (!m_diffusivityOnly)
		return mt.Kl_Thetal(thetal);
	// Kl = dPsi/dpl, by a forward difference towards drier states
	const double pl = m.m_moistureStorage.pl_Thetal(thetal, T_REF, PL_START);
	if (mt.m_psi.empty())
		return 0;
	// The step scales with the pressure, and the added constant keeps it above 0 when pl is 0. At
	// -1e6 Pa it is about 0.01 Pa.
	const double d = std::fabs(pl) * 1e-8 + 1e-8;
	const double thetalDrier = m.m_moistureStorage.Thetal_pl(pl - d, T_REF);
	// The drier state lies at pl - d, hence the division by -d; the result is positive where psi
	// rises with the moisture content.
	return (mt.m_psi.value(thetalDrier) - mt.m_psi.value(thetal)) / (-d);
}


ChartFunctionDl::ChartFunctionDl(const Material & m, bool diffusivityOnly) :
	ChartFunction(m), m_diffusivityOnly(diffusivityOnly)
{
	const ZEK::LinearSpline & pCThetal = m.m_moistureStorage.m_functions[MoistureStorage::F_pC_Thetal_de];
	if (diffusivityOnly || has(m, MaterialIdentification::AIR) || has(m, MaterialIdentification::WATER_TIGHT)
		|| pCThetal.empty())
	{
		// m_pc stays empty here, which operator() tests before it takes a slope.
		return;
	}
	// The stored curve holds pF values, but the slope is needed in Pa, so each point is converted
	// once here. pF 6 at content 0.1 and pF 5 at 0.2 become -1e6 and -1e5 Pa, a slope of 9e6 Pa.
	std::vector<double> pc(pCThetal.y().size());
	for (std::size_t i = 0; i < pc.size(); ++i)
		pc[i] = -std::pow(10.0, pCThetal.y()[i]);
	m_pc.setValues(pCThetal.x(), pc);
}


double ChartFunctionDl::operator()(double thetal) const {
	const Material & m = *m_material;
	if (has(m, MaterialIdentification::AIR) || has(m, MaterialIdentification::WATER_TIGHT))
		return 0;
	// The table stores the decimal logarithm of the diffusivity: an entry of -7 gives 1e-7.
	if (m_diffusivityOnly)
		return std::pow(10.0, m.m_moistureTransport[0].m_functions[MoistureTransport::F_lgDl_Thetal].value(thetal));
	if (m_pc.empty())
		return 0;
	return m.m_moistureTransport[0].Kl_Thetal(thetal) * m_pc.slope(thetal) / 1000;
}


double ChartFunctionKv::operator()(double thetal) const {
	const Material & m = *m_material;
	if (has(m, MaterialIdentification::VAPOR_TIGHT))
		return 0;
	// The humidity is derived from the moisture content first, and a failure in either step yields
	// -1 instead of an exception, so callers must treat -1 as no value.
	try {
		const double rh = m_rhThetal(thetal);
		return m.m_moistureTransport[0].Kv_Thetal(thetal, rh);
	}
	catch (...) {
		return -1;
	}
}


double ChartFunctionMew::operator()(double rh) const {
	const Material & m = *m_material;
	if (has(m, MaterialIdentification::VAPOR_TIGHT))
		return 0;
	const double thetal = thetalFromRH(m, m_thetaRef, rh);
	// Ratio of vapour diffusion in still air to that in the material. The numerator divided by
	// R_VAPOR * T_REF is about 1.97e-10, so a Kv of that size gives 1 and a tenth of it gives 10.
	return D_VAPOR_AIR / (m.m_moistureTransport[0].Kv_Thetal(thetal, rh) * R_VAPOR * T_REF);
}

} // namespace PORA
