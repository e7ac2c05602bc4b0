/*
 * Computes properties of water and water-glycol mixtures, and the heat transfer of pipe flow from
 * them. The constructor turns the static property rows into one table per property and glycol
 * kind, each holding a temperature spline per concentration. The property methods pick the table
 * by glycol kind and interpolate first over temperature, then over concentration. The static
 * functions work on plain numbers: the Reynolds and Prandtl numbers lead to a Nusselt number, and
 * that to a heat-transfer coefficient.
 */
#include <ZEK/FluidPhysics.h>

#include <algorithm>
#include <cmath>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include "FluidPhysicsData.h"

namespace ZEK {

namespace {

/*! Tolerance for comparing concentrations. */
const double CONCENTRATION_TOLERANCE = 1e-10;
/*! Upper limit of the heat-transfer coefficient in W/m2K. */
const double MAX_HEAT_TRANSFER_COEFFICIENT = 10000;
/*! Reynolds numbers that bound the transition between laminar and turbulent flow. */
const double RE_LAMINAR = 2300;
const double RE_TURBULENT = 10000;

typedef std::vector<std::pair<std::vector<double>, std::vector<double> > > RowData;

/*! Member pointers to the property columns, in the order of the property tables. */
double FluidPropertyRow::* const PROPERTY_COLUMNS[5] = {
	&FluidPropertyRow::density,
	&FluidPropertyRow::dynamicViscosity,
	&FluidPropertyRow::kinematicViscosity,
	&FluidPropertyRow::thermalConductivity,
	&FluidPropertyRow::heatCapacity
};

/*! Collects the rows of one property for the water row and the glycol rows of one fluid:
	one (temperatures, values) pair per concentration, and the concentrations.
*/
void collectRows(FluidKind glycol, double FluidPropertyRow::* column,
				 std::vector<double> & concentrations, RowData & data)
{
	concentrations.clear();
	data.clear();
	for (unsigned int i = 0; i < FLUID_PROPERTY_ROW_COUNT; ++i) {
		const FluidPropertyRow & row = FLUID_PROPERTY_ROWS[i];
		// Water rows are taken for both glycols, so they supply the pure-water end of each mixture
		// table.
		if (row.fluid != FLUID_WATER && row.fluid != glycol)
			continue;
		// A new spline starts whenever the concentration differs from the last one, so rows of
		// equal concentration must stand together in the source table. The exact comparison suits
		// constants copied from the same table.
		if (concentrations.empty() || concentrations.back() != row.volumeFraction) {
			concentrations.push_back(row.volumeFraction);
			data.push_back(RowData::value_type());
		}
		data.back().first.push_back(row.temperature);
		data.back().second.push_back(row.*column);
	}
}

} // namespace


void FluidPhysics::PropertyTable::setup(const std::vector<double> & concentrations, const RowData & data) {
	m_concentrations = concentrations;
	m_values.clear();
	for (const RowData::value_type & row : data) {
		m_values.push_back(LinearSpline());
		m_values.back().setValues(row.first, row.second);
	}
}


double FluidPhysics::PropertyTable::value(double concentration, double temperature) const {
	if (m_values.empty() || m_values.size() != m_concentrations.size())
		throw Exception("Property table is not set up.", "[FluidPhysics::PropertyTable::value]");

	// Concentrations outside the table are held at its first or last spline; nothing is
	// extrapolated.
	if (concentration < m_concentrations.front() || std::fabs(concentration) <= CONCENTRATION_TOLERANCE)
		return m_values.front().value(temperature);
	if (concentration > m_concentrations.back() ||
		std::fabs(concentration - m_concentrations.back()) <= CONCENTRATION_TOLERANCE)
	{
		return m_values.back().value(temperature);
	}
	// A tabulated concentration needs one spline only. The tolerance catches rounding noise, so
	// 0.3 reached by a sum still counts as 0.3.
	for (std::size_t i = 0; i < m_concentrations.size(); ++i) {
		if (std::fabs(concentration - m_concentrations[i]) <= CONCENTRATION_TOLERANCE)
			return m_values[i].value(temperature);
	}
	// first concentration above the given one; the checks above ensure 0 < hi < size
	std::size_t hi = std::upper_bound(m_concentrations.begin(), m_concentrations.end(), concentration)
		- m_concentrations.begin();
	const double cLo = m_concentrations[hi - 1];
	const double cHi = m_concentrations[hi];
	const double vLo = m_values[hi - 1].value(temperature);
	const double vHi = m_values[hi].value(temperature);
	// Linear between the two neighbours, measured back from the upper one: for 0.25 between 0.2
	// and 0.3 the slope is multiplied by 0.05, giving the mean of vLo and vHi.
	return vHi - (vHi - vLo)/(cHi - cLo)*(cHi - concentration);
}


FluidPhysics::FluidPhysics(double concentration, int glycolKind) :
	m_concentration(concentration),
	m_glycolKind(glycolKind)
{
	// The kind later serves as index into arrays of two tables, so other values must be refused
	// here.
	if (glycolKind != 0 && glycolKind != 1)
		throw Exception(MessageFormatter("Invalid glycol kind %1, expected 0 (ethylene glycol) or 1 (propylene glycol).")
			.arg(glycolKind), "[FluidPhysics::FluidPhysics]");

	// freezing point over the volume fraction 0, 0.1, ..., 0.6
	const std::vector<double> fractions = { 0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6 };
	m_freezingPoint[0].setValues(fractions, { 0, -3, -8, -16, -26, -38, -53 });
	m_freezingPoint[1].setValues(fractions, { 0, -2, -6, -12, -22, -34, -49 });

	// Each entry points to a member array with one table per glycol kind. The order must match
	// PROPERTY_COLUMNS, because the same index p selects both the column and its destination.
	PropertyTable * const tables[5] = {
		m_density, m_dynamicViscosity, m_kinematicViscosity, m_thermalConductivity, m_specificHeatCapacity
	};
	const FluidKind glycols[2] = { FLUID_ETHYLENE_GLYCOL, FLUID_PROPYLENE_GLYCOL };
	std::vector<double> concentrations;
	RowData data;
	// Tables are filled for both glycols whichever kind was chosen; index 0 is ethylene and 1
	// propylene glycol, as in m_glycolKind.
	for (unsigned int kind = 0; kind < 2; ++kind) {
		for (unsigned int p = 0; p < 5; ++p) {
			collectRows(glycols[kind], PROPERTY_COLUMNS[p], concentrations, data);
			tables[p][kind].setup(concentrations, data);
		}
	}
}


double FluidPhysics::density(double temperature) const {
	return m_density[m_glycolKind].value(m_concentration, temperature);
}


double FluidPhysics::kinematicViscosity(double temperature) const {
	return m_kinematicViscosity[m_glycolKind].value(m_concentration, temperature);
}


double FluidPhysics::thermalConductivity(double temperature) const {
	return m_thermalConductivity[m_glycolKind].value(m_concentration, temperature);
}


double FluidPhysics::specificHeatCapacity(double temperature) const {
	return m_specificHeatCapacity[m_glycolKind].value(m_concentration, temperature);
}


double FluidPhysics::dynamicViscosity(double temperature) const {
	return m_dynamicViscosity[m_glycolKind].value(m_concentration, temperature);
}


double FluidPhysics::prandtlNumber(double temperature) const {
	return dynamicViscosity(temperature)*specificHeatCapacity(temperature)/thermalConductivity(temperature);
}


double FluidPhysics::reynoldsNumber(double velocity, double kinematicViscosity, double diameter) {
	return velocity*diameter/kinematicViscosity;
}


double FluidPhysics::nusseltNumber(double Re, double Pr, double length, double diameter) {
	if (Re < RE_LAMINAR)
		return nusseltLaminar(Re, Pr, length, diameter);
	if (Re >= RE_TURBULENT)
		return nusseltTurbulent(Re, Pr, length, diameter);
	// Between the two limits the Nusselt number is blended linearly from the values at the limits
	// themselves, which keeps it continuous: Re = 6150 gives x = 0.5, the mean of both.
	const double x = (Re - RE_LAMINAR)/(RE_TURBULENT - RE_LAMINAR);
	return x*nusseltTurbulent(RE_TURBULENT, Pr, length, diameter) + (1 - x)*nusseltLaminar(RE_LAMINAR, Pr, length, diameter);
}


double FluidPhysics::heatTransferCoefficient(double Nu, double conductivity, double diameter) {
	// The cap bounds the result when a tiny diameter or a large Nusselt number would drive it up.
	return std::min(Nu*conductivity/diameter, MAX_HEAT_TRANSFER_COEFFICIENT);
}


double FluidPhysics::nusseltLaminar(double Re, double Pr, double length, double diameter) {
	// Fluid at rest gets the limit of the formula below: for Re near 0, a is -0.7 and the cube
	// root of 49.37 - 0.343 is about 3.66.
	if (Re <= 0)
		return 3.66;
	const double a = 1.615*std::cbrt(Re*Pr*diameter/length) - 0.7;
	return std::cbrt(49.37 + a*a*a);
}


double FluidPhysics::nusseltTurbulent(double Re, double Pr, double length, double diameter) {
	const double b = 1.8*std::log10(Re) - 1.5;
	// Friction factor of a smooth pipe; at Re = 10000, b is 1.8*4 - 1.5 = 5.7 and xi about 0.031.
	const double xi = 1/(b*b);
	// The last factor raises the value for short pipes and tends to 1 as the length grows against
	// the diameter.
	return (xi/8)*Re*Pr/(1 + 12.7*std::sqrt(xi/8)*(std::pow(Pr, 2.0/3) - 1))*(1 + std::pow(diameter/length, 2.0/3));
}

} // namespace ZEK
