/*
 * Couples the air flow solver to the model. updateAirFlow creates the solver on first use, solves
 * the pressure field for the current time, and copies pressures, velocities and side fluxes into
 * the model's state and flux arrays. The slot indices must therefore be resolved before it runs.
 * airPartOf lets other code reach this object whether it is the balance itself or a part held by a
 * combined balance.
 */
#include <KORVINA_MODEL/ModuleBEAir.h>

#include <cmath>

#include <KORVINA/Init.h>
#include <KORVINA/SolverSettings.h>

#include <KORVINA_MODEL/Element.h>
#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/ModuleBEHeatAir.h>
#include <KORVINA_MODEL/ModuleBEAirPollutant.h>
#include <KORVINA_MODEL/ModuleBEHeatAirMoisture.h>
#include <KORVINA_MODEL/ModuleBEHeatAirMoistureAnisotropic.h>
#include <KORVINA_MODEL/ModuleBEHeatAirPollutant.h>
#include <KORVINA_MODEL/ModuleProjectSettings.h>
#include <KORVINA_MODEL/Side.h>

namespace KORVINA_MODEL {

void ModuleBEAir::providedQuantities(std::set<QuantityKey> & keys) const {
	for (const char * name : { "GasPressure", "GasPressureOffset", "AirPermeability" })
		keys.insert(QuantityKey(ZEK::Quantity::STATE, name, BE_STATE));
	keys.insert(QuantityKey(ZEK::Quantity::FLUX, "FluxAirConvection", BE_AIR));
	keys.insert(QuantityKey(ZEK::Quantity::BCFLUX, "FluxAirConvection", BE_AIR));
	keys.insert(QuantityKey(ZEK::Quantity::STATE, "AirVelocityMagnitude", BE_AIR));
}


void ModuleBEAir::resolveQuantityIndices() {
	m_idxGasPressure = quantityIndex(ZEK::Quantity::STATE, "GasPressure");
	m_idxGasPressureOffset = quantityIndex(ZEK::Quantity::STATE, "GasPressureOffset");
	m_idxAirPermeability = quantityIndex(ZEK::Quantity::STATE, "AirPermeability");
	m_idxAirVelocityMagnitude = quantityIndex(ZEK::Quantity::STATE, "AirVelocityMagnitude");
	m_idxBCFluxAirConvection = quantityIndex(ZEK::Quantity::BCFLUX, "FluxAirConvection");
	m_idxFluxAirConvection = quantityIndex(ZEK::Quantity::FLUX, "FluxAirConvection");
}


// The combined balances hold an air part instead of being one, so each needs its own cast. A new
// balance with an air part has to be added here, otherwise it yields nullptr as if it had no air
// flow. The pointer refers to an existing object and must not be deleted by the caller.
ModuleBEAir * ModuleBEAir::airPartOf(AbstractModuleBE & be) {
	if (ModuleBEAir * air = dynamic_cast<ModuleBEAir*>(&be))
		return air;
	if (ModuleBEHeatAir * heatAir = dynamic_cast<ModuleBEHeatAir*>(&be))
		return &heatAir->airPart();
	if (ModuleBEHeatAirMoisture * heatAirMoisture = dynamic_cast<ModuleBEHeatAirMoisture*>(&be))
		return &heatAirMoisture->airPart();
	if (ModuleBEHeatAirMoistureAnisotropic * anisotropic = dynamic_cast<ModuleBEHeatAirMoistureAnisotropic*>(&be))
		return &anisotropic->airPart();
	if (ModuleBEAirPollutant * airPollutant = dynamic_cast<ModuleBEAirPollutant*>(&be))
		return &airPollutant->airPart();
	if (ModuleBEHeatAirPollutant * heatAirPollutant = dynamic_cast<ModuleBEHeatAirPollutant*>(&be))
		return &heatAirPollutant->airPart();
	return nullptr;
}


// Air adds nothing to y0 here; the reference pressure is only written as the starting state.
void ModuleBEAir::setInitialConditions(unsigned int element, double * /*y0*/) {
	currentModel()->m_elementStates[element][m_idxGasPressure] = AirSolver::P_REF;
}


void ModuleBEAir::updateAirFlow() {
	ModelImpl & model = *currentModel();
	// Creation waits until the first call, when the model's elements, sides and bandwidth are
	// taken over as they are then.
	if (!m_solver) {
		const KORVINA::SolverSettings & settings = model.m_project.m_init.m_solverSettings;
		m_solver.reset(new AirSolver(model.m_elementStates, model.m_elements, model.m_sides,
									 quantityIndex(ZEK::Quantity::STATE, "Temperature"),
									 quantityIndex(ZEK::Quantity::STATE, "AirPermeability"),
									 model.m_halfBandwidth, model.m_halfBandwidth,
									 settings.m_para[KORVINA::SolverSettings::P_AbsTolAir].value,
									 settings.m_para[KORVINA::SolverSettings::P_RelTol].value,
									 ModuleProjectSettings::initFlag(KORVINA::Init::F_UseBouyancyGas)));
		try {
			m_solver->init();
		}
		catch (...) {
			// The solver is already stored when init runs. Without this reset a failed init would
			// leave it in place, and the next call would skip the block and use it uninitialised.
			m_solver.reset();
			throw;
		}
	}
	AirSolver & solver = *m_solver;
	solver.updateAirFlowField(model.m_t);

	const unsigned int n = static_cast<unsigned int>(model.m_elements.size());
	for (unsigned int i = 0; i < n; ++i) {
		const Element & e = model.m_elements[i];
		double v2 = 0;
		for (int d = 0; d < 3; ++d) {
			const int lower = e.m_sides[2*d];
			const int upper = e.m_sides[2*d + 1];
			// A direction lacking a side at either end contributes no velocity.
			if (lower < 0 || upper < 0)
				continue;
			// Absolute values keep opposite fluxes from cancelling. The sum counts two sides,
			// hence the factor 2 in the division further down: fluxes of 0.3 and 0.5 in one
			// direction give 0.8 / (2 * RHO_AIR), their mean divided by the density.
			const double v = std::fabs(solver.m_fluxes[static_cast<unsigned int>(lower)]) +
							 std::fabs(solver.m_fluxes[static_cast<unsigned int>(upper)]);
			v2 += v * v;
		}
		double * states = model.m_elementStates[i].data();
		states[m_idxGasPressure] = solver.m_pressure[i];
		states[m_idxGasPressureOffset] = solver.m_pressure[i] - AirSolver::P_REF;
		states[m_idxAirVelocityMagnitude] = std::sqrt(v2) / (2 * RHO_AIR);
	}
	const unsigned int m = static_cast<unsigned int>(model.m_sides.size());
	for (unsigned int k = 0; k < m; ++k) {
		// Sides with an interface belong to the boundary and have their own flux slot; using the
		// wrong index would write the value under a different quantity.
		const unsigned int idx = model.m_sides[k].m_interface != nullptr ? m_idxBCFluxAirConvection
																		 : m_idxFluxAirConvection;
		model.m_sideFluxes[k][idx] = solver.m_fluxes[k];
	}
}

} // namespace KORVINA_MODEL
