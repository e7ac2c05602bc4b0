/*
 * Computes table rows from a material's base parameters and functions, for tables that are to be
 * prefilled, are calculated by a model or are still empty. createDefaultTables(), computeTable()
 * and derivedCurves() each clear their output rows first, then switch on the function type and
 * fill x and y through setRows(), which leaves the units alone. createIceModelData() is the
 * exception that sets units, so the other functions call it with local vectors and take over only
 * the rows. The material is never changed.
 */
#include "KorMaterialFunctionModels.h"

#include <algorithm>
#include <cmath>

#include <ZEK/Exception.h>
#include <ZEK/MathFunctions.h>
#include <ZEK/MoisturePhysics.h>

#include <PORA/ChartFunction.h>
#include <PORA/Material.h>

namespace KorMaterialFunctionModels {

namespace {

typedef KorMaterialChartTableWidget W;

/*! Reference temperature of the conversions between relative humidity and capillary pressure, in K. */
const double T_REF = 293.15;
/*! Reference temperature of the standard vapour permeability, in K. */
const double T_STANDARD = 296.15;
/*! Diffusion coefficient of water vapour in air in m2/s. */
const double D_VAPOR_AIR = 2.662e-5;
/*! Smallest vapour permeability in s, and its logarithm used by default tables. */
const double KV_MIN = 1e-20;
// Has to remain the logarithm of KV_MIN: 1e-20 gives -20.
const double LOG_K_MIN = -20;

/*! The ice model: heat capacities of water and ice in J/kgK, the latent heat term in J/kgK,
	the number of steps, the temperature span below freezing in K. */
const double CP_WATER = 4180;
const double CP_ICE = 2108;
const double LATENT_COEFFICIENT = 1220.940874977119;
const int ICE_STEPS = 600;
const double ICE_SPAN = 60;

/*! Number of points of the derived retention curves (pF 0.1 ... 12.1). */
const int PF_POINTS = 121;

// Returns the number whether or not the parameter has been given. Where that matters, the caller
// has to look at the parameter's name, as computeTable() does for MP_KG.
double storage(const PORA::Material & m, PORA::Material::ParaStorage p) {
	return m.m_paraStorage[p].value;
}

double transport(const PORA::Material & m, PORA::Material::ParaTransport p) {
	return m.m_paraTransport[p].value;
}

// Takes the rows by value, so a caller can pass the same vector for x and later for y, as
// derivedCurves() does with pF. Both vectors must have the same length; this is not checked.
void setRows(ZEK::UnitVector & x, ZEK::UnitVector & y, std::vector<double> xs, std::vector<double> ys) {
	x.m_data = std::move(xs);
	y.m_data = std::move(ys);
}

/*! The decimal logarithm of every value of the function at the arguments.
	\throw ZEK::Exception for a value that is not positive. */
std::vector<double> logValues(const PORA::ChartFunction & f, const std::vector<double> & arguments) {
	std::vector<double> values;
	values.reserve(arguments.size());
	for (double a : arguments)
		values.push_back(ZEK::f_log10(f(a)));
	return values;
}

} // namespace


// Kelvin law solved for the humidity. For pC = 8 the exponent is -1e8 / 135403053.5 = -0.7385,
// which gives a relative humidity of about 0.478.
double relHumFromPC(double pC) {
	return std::exp(-ZEK::f_pow10(pC) / RHO_RV_T);
}


// Capillary pressure is negative below saturation, hence the sign change before the logarithm. At
// a humidity of 1 the pressure is 0, which has no logarithm.
double pCFromRelHum(double relHum) {
	return ZEK::f_log10(-ZEK::capillaryPressureFromRelHum(relHum, T_REF));
}


double standardVaporPermeability(const PORA::Material & m) {
	const double kv = D_VAPOR_AIR / (ZEK::R_VAPOR * transport(m, PORA::Material::MP_MEW) * T_STANDARD);
	// A MEW of 0 makes the quotient infinite, which std::max would let through, so it is replaced
	// by the minimum. The result is thus positive and can be passed to a logarithm. For MEW = 10
	// it is about 1.95e-11 s.
	return std::isfinite(kv) ? std::max(KV_MIN, kv) : KV_MIN;
}


void createDefaultTables(const PORA::Material & m, FunctionType type, ZEK::UnitVector & x1, ZEK::UnitVector & y1,
	ZEK::UnitVector & x2, ZEK::UnitVector & y2)
{
	x1.m_data.clear();
	y1.m_data.clear();
	x2.m_data.clear();
	y2.m_data.clear();
	const double thetaEff = storage(m, PORA::Material::MP_THETA_EFF);
	const double lambda = transport(m, PORA::Material::MP_LAMBDA);
	const double mew = transport(m, PORA::Material::MP_MEW);
	switch (type) {
		case W::KgThetal:
		case W::KgThetalLinear:
			setRows(x1, y1, {0, thetaEff}, {transport(m, PORA::Material::MP_KG), 0});
			break;
		case W::LambdaThetal:
			// With lambda 0.5 and thetaEff 0.3 the second value is 0.5 + 0.56 * 0.3 = 0.668.
			setRows(x1, y1, {0, thetaEff}, {lambda, lambda + 0.56 * thetaEff});
			break;
		case W::LambdaT:
			setRows(x1, y1, {-40, 23, 80}, {lambda, lambda, lambda});
			break;
		case W::ThetalPc:
			// Both tables describe the same straight line. Table 2 is listed from dry to wet, so
			// that its arguments rise as well.
			setRows(x1, y1, {0, 10}, {thetaEff, 0});
			setRows(x2, y2, {0, thetaEff}, {10, 0});
			break;
		case W::ThetalRH:
			setRows(x1, y1, {0, 1}, {0, thetaEff});
			break;
		case W::KlThetal: {
			// the logarithm first: a KLEFF that has none leaves the table empty
			const double lgKl = ZEK::f_log10(transport(m, PORA::Material::MP_KLEFF));
			setRows(x1, y1, {0, thetaEff}, {LOG_K_MIN, lgKl});
			break;
		}
		case W::DlThetal:
			setRows(x1, y1, {0, thetaEff}, {LOG_K_MIN, -5});
			break;
		case W::KvThetal: {
			// Cannot fail, because the permeability is at least KV_MIN. For MEW = 10 the line
			// starts at about -10.71 and drops to -20 at the full pore volume.
			const double lgKv = ZEK::f_log10(standardVaporPermeability(m));
			setRows(x1, y1, {0, storage(m, PORA::Material::MP_THETA_POR)}, {lgKv, LOG_K_MIN});
			break;
		}
		case W::MewRH:
			setRows(x1, y1, {0, 1}, {mew, mew});
			break;
		case W::UT: {
			// Energy is density times heat capacity times absolute temperature, from 233.15 K to
			// 353.15 K. With 1000 kg/m3 and 1000 J/kgK the table runs from 2.3315e8 to 3.5315e8
			// J/m3.
			const double rhoCe = storage(m, PORA::Material::MP_RHO) * storage(m, PORA::Material::MP_CE);
			const double t0 = ZEK::T_ZERO_CELSIUS - 40;
			const double t1 = 353.15;
			setRows(x1, y1, {t0, t1}, {rhoCe * t0, rhoCe * t1});
			break;
		}
		default:
			break;
	}
}


bool createIceModelData(const PORA::Material & m, ZEK::UnitVector & x, ZEK::UnitVector & y) {
	x.m_data.clear();
	y.m_data.clear();
	const PORA::MaterialIdentification & id = m.m_identification;
	if (id.hasFlag(PORA::MaterialIdentification::AIR) ||
		(id.hasFlag(PORA::MaterialIdentification::WATER_TIGHT) && id.hasFlag(PORA::MaterialIdentification::VAPOR_TIGHT)))
	{
		// The rows are already empty at this point, while the units still have their former
		// values.
		return false;
	}
	x.m_unit = ZEK::Unit("K");
	y.m_unit = ZEK::Unit("kg/m3");
	const double T0 = ZEK::T_ZERO_CELSIUS;
	x.m_data.reserve(ICE_STEPS + 2);
	y.m_data.reserve(ICE_STEPS + 2);
	// An extra point far below the computed range, at 73.15 K without liquid water. Together with
	// the steps 0 to 600 it makes the 602 points reserved above.
	x.m_data.push_back(T0 - 200);
	y.m_data.push_back(0);
	const PORA::MoistureStorage & ms = m.m_moistureStorage;
	const bool givenMwu = !ms.m_functions[PORA::MoistureStorage::F_mwu_T].empty();
	try {
		for (int i = 0; i <= ICE_STEPS; ++i) {
			// The fourth power crowds the points towards freezing, where the curve is steepest.
			// Step 0 lies at 213.15 K; step 300 has b = 0.5 and lies only 60 * 0.0625 = 3.75 K
			// below T0.
			const double b = 1 - static_cast<double>(i) / ICE_STEPS;
			const double T = i == ICE_STEPS ? T0 : T0 - ICE_SPAN * b * b * b * b;
			double mwu;
			// A spline stored in the material takes precedence over the equilibrium formula.
			if (givenMwu) {
				mwu = ms.mwu_T(T);
			}
			else {
				// liquid pressure of water in equilibrium with ice at T
				const double pl = ZEK::RHO_WATER * ((CP_WATER - CP_ICE) * (T * std::log(T / T0) - (T - T0))
					+ LATENT_COEFFICIENT * (T - T0));
				// Thetal is a volume fraction, and the water density turns it into kg/m3. At
				// 263.15 K pl is about -1.18e7 Pa; at T0 it is 0.
				mwu = ZEK::RHO_WATER * ms.Thetal_pl(pl, T);
			}
			x.m_data.push_back(T);
			y.m_data.push_back(mwu);
		}
	}
	catch (ZEK::Exception &) {
		return false;
	}
	return true;
}


void computeTable(const PORA::Material & m, FunctionType type, ZEK::UnitVector & x, ZEK::UnitVector & y) {
	x.m_data.clear();
	y.m_data.clear();
	const double thetaPor = storage(m, PORA::Material::MP_THETA_POR);
	switch (type) {
		case W::KgThetalLinear:
			// An empty name means that the parameter was not given; the table then stays empty
			// instead of showing a line made from a meaningless number.
			if (!m.m_paraTransport[PORA::Material::MP_KG].name.empty())
				setRows(x, y, {0, thetaPor}, {transport(m, PORA::Material::MP_KG), 0});
			break;
		case W::LambdaThetalLinear: {
			const double thetaEff = storage(m, PORA::Material::MP_THETA_EFF);
			setRows(x, y, {0, thetaEff}, {transport(m, PORA::Material::MP_LAMBDA),
				m.m_thermalTransport[0].lambda_Thetal_T(thetaEff, T_STANDARD, 0)});
			break;
		}
		case W::KvThetalStandard:
			setRows(x, y, {0, thetaPor}, {standardVaporPermeability(m), 0});
			break;
		case W::MwuTInternal: {
			ZEK::UnitVector ix, iy;
			// The return value is not needed: after a failure the points computed so far are
			// shown.
			createIceModelData(m, ix, iy);
			setRows(x, y, ix.m_data, iy.m_data);
			break;
		}
		default:
			break;
	}
}


void derivedCurves(const PORA::Material & m, FunctionType type, int storageFunctionType, bool table1Empty,
	bool table2Empty, ZEK::UnitVector & x1, ZEK::UnitVector & y1, ZEK::UnitVector & x2, ZEK::UnitVector & y2)
{
	x1.m_data.clear();
	y1.m_data.clear();
	x2.m_data.clear();
	y2.m_data.clear();
	const bool air = m.m_identification.hasFlag(PORA::MaterialIdentification::AIR);
	const double thetaRef = PORA::chartReferenceMoistureContent(m);
	std::vector<double> pF(PF_POINTS);
	for (int i = 0; i < PF_POINTS; ++i)
		pF[i] = (i + 1) * 0.1;
	const PORA::MoistureTransport & mt = m.m_moistureTransport[0];
	try {
		switch (type) {
			case W::ThetalPc:
				// The retention curve is derived only where the sorption isotherm describes the
				// storage, or for air. ThetalRH mirrors this and derives the isotherm from the
				// retention curve.
				if (storageFunctionType == PORA::MoistureStorage::SORPTION_ISOTHERM || air) {
					const PORA::ChartFunctionThetalPF thetal(m, thetaRef);
					std::vector<double> theta;
					for (double p : pF)
						theta.push_back(thetal(p));
					if (table1Empty)
						setRows(x1, y1, pF, theta);
					if (table2Empty)
						setRows(x2, y2, theta, pF);
				}
				break;
			case W::ThetalRH:
				if (table1Empty && (storageFunctionType == PORA::MoistureStorage::MRC || air)) {
					const PORA::ChartFunctionThetalPF thetal(m, thetaRef);
					std::vector<double> rh, theta;
					for (double p : pF) {
						// Same formula as relHumFromPC(). The humidity falls from nearly 1 at pF
						// 0.1 to 0 at pF 12.1, where the exponential underflows.
						rh.push_back(std::exp(-std::pow(10.0, p) / RHO_RV_T));
						theta.push_back(thetal(p));
					}
					setRows(x1, y1, rh, theta);
				}
				break;
			case W::MwuTSpline:
				if (table1Empty) {
					ZEK::UnitVector ix, iy;
					createIceModelData(m, ix, iy);
					setRows(x1, y1, ix.m_data, iy.m_data);
				}
				break;
			case W::KlThetal: {
				// the conductivity that the diffusivity describes
				const ZEK::LinearSpline & lgDl = mt.m_functions[PORA::MoistureTransport::F_lgDl_Thetal];
				// Evaluated at the points of the diffusivity spline, so the derived table has the
				// same moisture contents. A value without a logarithm throws before setRows() is
				// entered.
				if (table1Empty && !lgDl.empty())
					setRows(x1, y1, lgDl.x(), logValues(PORA::ChartFunctionKl(m, true), lgDl.x()));
				break;
			}
			case W::DlThetal: {
				// the diffusivity that the conductivity describes
				const ZEK::LinearSpline & lgKl = mt.m_functions[PORA::MoistureTransport::F_lgKl_Thetal];
				if (table1Empty && !lgKl.empty())
					setRows(x1, y1, lgKl.x(), logValues(PORA::ChartFunctionDl(m, false), lgKl.x()));
				break;
			}
			case W::KvThetal:
				if (table1Empty) {
					const double thetaPor = storage(m, PORA::Material::MP_THETA_POR);
					std::vector<double> theta;
					// Stops one step short of the pore volume; for 0.4 the last point is 0.396. A
					// permeability of 0 at the end would have no logarithm and would empty the
					// whole curve.
					for (int i = 0; i < 100; ++i)
						theta.push_back(thetaPor / 100 * i);
					setRows(x1, y1, theta, logValues(PORA::ChartFunctionKv(m, thetaRef), theta));
				}
				break;
			case W::MewRH:
				if (table1Empty) {
					std::vector<double> rh;
					for (int i = 0; i < 100; ++i)
						rh.push_back(i * 0.01);
					// Refines the end of the range: after 0 to 0.99 in steps of 0.01 follow 0.991
					// to 0.999, giving 109 points. Humidity 1 itself is left out.
					for (int i = 1; i < 10; ++i)
						rh.push_back(0.99 + i * 0.001);
					const PORA::ChartFunctionMew mew(m, thetaRef);
					std::vector<double> values;
					for (double r : rh)
						values.push_back(mew(r));
					setRows(x1, y1, rh, values);
				}
				break;
			default:
				break;
		}
	}
	catch (ZEK::Exception &) {
		// a curve the material's functions cannot give is not shown
		x1.m_data.clear();
		y1.m_data.clear();
		x2.m_data.clear();
		y2.m_data.clear();
	}
}

} // namespace KorMaterialFunctionModels
