#ifndef KORVINA_MODEL_ModuleBEAirH
#define KORVINA_MODEL_ModuleBEAirH

#include <memory>

#include <KORVINA_MODEL/AbstractModuleBE.h>
#include <KORVINA_MODEL/AirSolver.h>

namespace KORVINA_MODEL {

/*! Air part of the balance modules with convective air flow. Air has no balance equation of its
	own: whenever the model time changes, updateAirFlow() solves the quasi-steady pressure field
	with an AirSolver (created on first use) and publishes pressures, velocities and the air mass
	fluxes of all sides, which the air-convection flux modules carry heat, moisture and
	pollutants with.
*/
class ModuleBEAir : public AbstractModuleBE {
public:
	/*! Air density that turns a mean mass flux into a velocity, kg/m3. */
	static constexpr double RHO_AIR = 1.205;

	const char * identifier() const override { return "BEAir"; }
	const char * description() const override { return "Air Balance Equation (ZEK)"; }
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	unsigned int balanceEquationCount() const override { return 0; }
	void balanceEquationTypes(int * /*types*/) const override {}
	void setInitialConditions(unsigned int element, double * y0) override;
	int updateStates(unsigned int /*element*/, const double * /*y*/) override { return 0; }

	/*! Solves the pressure field at the model's current time and writes GasPressure,
		GasPressureOffset, AirVelocityMagnitude and the side air fluxes. Throws when the pressure
		field cannot be solved; the pressures of the previous time point are kept then. */
	void updateAirFlow();

	/*! The air part of a balance module with convective air flow, or null for a module without. */
	static ModuleBEAir * airPartOf(AbstractModuleBE & be);

	/*! The solver, null before the first air-flow update. */
	const AirSolver * solver() const { return m_solver.get(); }

private:
	unsigned int	m_idxGasPressure = 0;
	unsigned int	m_idxGasPressureOffset = 0;
	unsigned int	m_idxAirPermeability = 0;
	unsigned int	m_idxAirVelocityMagnitude = 0;
	unsigned int	m_idxBCFluxAirConvection = 0;
	unsigned int	m_idxFluxAirConvection = 0;

	std::unique_ptr<AirSolver>	m_solver;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleBEAirH
