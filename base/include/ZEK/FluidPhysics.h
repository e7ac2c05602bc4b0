#ifndef ZEK_FluidPhysicsH
#define ZEK_FluidPhysicsH

#include <utility>
#include <vector>

#include <ZEK/LinearSpline.h>

namespace ZEK {

/*! Properties of water and water-glycol mixtures (ethylene or propylene glycol, by volume
	fraction) over temperature in C, and the pipe-flow correlations for the heat-transfer
	coefficient.
*/
class FluidPhysics {
public:
	/*! A property tabulated over temperature for a list of concentrations. */
	class PropertyTable {
	public:
		/*! Copies the concentrations and appends one spline per (temperatures, values) pair. */
		void setup(const std::vector<double> & concentrations,
				   const std::vector<std::pair<std::vector<double>, std::vector<double> > > & data);
		/*! Value at a concentration and a temperature in C, linear between the rows. */
		double value(double concentration, double temperature) const;

		/*! Ascending concentrations. */
		std::vector<double>			m_concentrations;
		/*! Property over temperature, one spline per concentration. */
		std::vector<LinearSpline>	m_values;
	};

	/*! Builds all tables.
		\param concentration Glycol volume fraction (0 for water).
		\param glycolKind 0 for ethylene glycol, 1 for propylene glycol; anything else throws.
	*/
	FluidPhysics(double concentration, int glycolKind);

	/*! Density in kg/m3 at a temperature in C. */
	double density(double temperature) const;
	/*! Kinematic viscosity in m2/s at a temperature in C. */
	double kinematicViscosity(double temperature) const;
	/*! Thermal conductivity in W/mK at a temperature in C. */
	double thermalConductivity(double temperature) const;
	/*! Specific heat capacity in J/kgK at a temperature in C. */
	double specificHeatCapacity(double temperature) const;
	/*! Prandtl number at a temperature in C. */
	double prandtlNumber(double temperature) const;

	/*! Reynolds number from velocity in m/s, kinematic viscosity in m2/s and diameter in m. */
	static double reynoldsNumber(double velocity, double kinematicViscosity, double diameter);
	/*! Mean Nusselt number of pipe flow: laminar below Re 2300, turbulent from Re 10000,
		blended linearly between.
	*/
	static double nusseltNumber(double Re, double Pr, double length, double diameter);
	/*! Heat-transfer coefficient Nu * conductivity / diameter in W/m2K, at most 10000. */
	static double heatTransferCoefficient(double Nu, double conductivity, double diameter);
	/*! Mean Nusselt number of developing laminar flow at constant wall temperature. */
	static double nusseltLaminar(double Re, double Pr, double length, double diameter);
	/*! Mean Nusselt number of turbulent flow (Gnielinski). */
	static double nusseltTurbulent(double Re, double Pr, double length, double diameter);

private:
	/*! Dynamic viscosity in Pa s at a temperature in C. */
	double dynamicViscosity(double temperature) const;

	/*! Glycol volume fraction. */
	double			m_concentration;
	/*! 0 ethylene glycol, 1 propylene glycol. */
	int				m_glycolKind;
	/*! Freezing point in C over the volume fraction, per glycol kind. */
	LinearSpline	m_freezingPoint[2];
	/*! Property tables per glycol kind. */
	PropertyTable	m_density[2];
	PropertyTable	m_dynamicViscosity[2];
	PropertyTable	m_kinematicViscosity[2];
	PropertyTable	m_thermalConductivity[2];
	PropertyTable	m_specificHeatCapacity[2];
};

} // namespace ZEK

#endif // ZEK_FluidPhysicsH
