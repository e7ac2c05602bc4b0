#ifndef KORVINA_MODEL_ModuleBCFluxHeatConductionH
#define KORVINA_MODEL_ModuleBCFluxHeatConductionH

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <ZEK/FluidPhysics.h>

#include <KORVINA/Interface.h>

#include <KORVINA_MODEL/AbstractModuleBCFlux.h>

namespace TABLO {
	class Tablo;
}

namespace KORVINA_MODEL {

/*! Boundary heat flux: imposed flux, imposed surface temperature, constant or wind-dependent
	exchange with an ambient temperature, and the pipe-collector model of a heat-carrier pipe
	embedded in the construction, whose supply and return temperatures and heat flow are
	computed once per state update and kept in per-interface model data.
*/
class ModuleBCFluxHeatConduction : public AbstractModuleBCFlux {
public:
	/*! Per-interface data of a pipe collector. */
	class ModelData : public KORVINA::Interface::ModelData {
	public:
		/*! Value of a pipe output (BoundaryCond::output_t) in its base unit; 0 for other kinds. */
		double outputValue(int kind) const;
		/*! Appends (t, value of the output kind in the file's value unit) to the result file. */
		void appendOutput(TABLO::Tablo & file, double t, int kind) const;
		/*! The fluid-property object prepared for a pipe condition with fluid settings, or null. */
		const ZEK::FluidPhysics * fluidFor(const KORVINA::BoundaryCond * bc) const;

		/*! The interface's pipe-collector condition. */
		const KORVINA::BoundaryCond *	m_boundaryCond = nullptr;
		/*! Pipe-share weighted mean temperature of the interface's elements in K. */
		double							m_surfaceTemperature = 293.15;
		/*! Fluid temperature entering the pipe in K. */
		double							m_supplyTemperature = 293.15;
		/*! Fluid temperature leaving the pipe in K. */
		double							m_returnTemperature = 293.15;
		/*! Heat released by the fluid along the whole pipe in W. */
		double							m_heatFlow = 0;
		/*! Heat flow spread over the interface area in W/m2. */
		double							m_meanHeatFluxDensity = 0;
		/*! Fluid-to-pipe-outside conductance per pipe length in W/(m K). */
		double							m_conductancePerLength = 1.0;
		/*! Fluid-side heat transfer coefficient in W/(m2 K). */
		double							m_innerHeatTransferCoefficient = 100.0;
		/*! True when the pipe carries no flow in this evaluation. */
		bool							m_inactive = false;
		/*! Name of the interface whose pipe feeds this one; empty for a pipe with its own supply. */
		std::string						m_upstreamInterface;
		/*! Pipe data of the upstream interface and of the chain's origin, resolved once on the
			first evaluation (the chain is fixed for the run). */
		const ModelData *				m_upstream = nullptr;
		const ModelData *				m_origin = nullptr;
		bool							m_chainResolved = false;
		/*! Fluid properties per pipe condition of the interface that uses fluid settings. */
		std::vector<std::pair<const KORVINA::BoundaryCond*, std::unique_ptr<ZEK::FluidPhysics> > >	m_fluids;
	};

	const char * identifier() const override { return "BCFluxHeatConduction"; }
	const char * description() const override { return "Boundary Condition: Heat Conduction Flux (ZEK)"; }
	void prepareCalculations(unsigned int side) override;
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	void prepareEvaluation() override;
	void updateFlux(unsigned int side) override;
	KORVINA::Interface::ModelData * createModelData(KORVINA::Interface & iface) override;

	/*! Model data of the first pipe of the chain that the interface called name belongs to;
		null when no interface has that name, it has no pipe data, or the chain visits an
		interface twice. visited holds the interfaces already passed and receives the new ones. */
	static ModelData * findPipeChainOrigin(const std::string & name, const std::vector<KORVINA::Interface> & interfaces,
										   std::vector<const KORVINA::Interface*> & visited);

	/*! Pipe mode of a pipe condition: 0 imposed heat flow (Power reference), 2 fluid properties,
		1 given heat transfer coefficient and heat capacity. */
	static int pipeMode(const KORVINA::BoundaryCond & bc);

private:
	/*! Checks one pipe-collector condition and prepares its fluid properties. */
	void checkPipeCollector(const KORVINA::BoundaryCond & bc, ModelData * data);
	/*! Computes the pipe model of one interface. */
	void evaluatePipe(const KORVINA::Interface & iface, ModelData & data,
					  const std::vector<KORVINA::Interface> & interfaces);

	/*! Interfaces passed while following a pipe chain (kept to reuse its capacity). */
	std::vector<const KORVINA::Interface*>	m_visited;
	/*! The interfaces with pipe data in flow order (each pipe after the one it is fed from),
		worked out at the first evaluation: one evaluation gives every pipe of a chain the return
		temperature of its upstream pipe of the same evaluation. */
	std::vector<std::size_t>				m_flowOrder;
	/*! Number of interfaces m_flowOrder was worked out for. */
	std::size_t								m_flowOrderInterfaces = 0;
	bool									m_flowOrderKnown = false;

	unsigned int	m_idxFlux = 0;
	unsigned int	m_idxGain = 0;
	unsigned int	m_idxLoss = 0;
	unsigned int	m_idxTemperature = 0;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleBCFluxHeatConductionH
