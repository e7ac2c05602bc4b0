#ifndef KORVINA_MODEL_ModuleBCFluxSolutionContactH
#define KORVINA_MODEL_ModuleBCFluxSolutionContactH

#include <KORVINA_MODEL/AbstractModuleBCFlux.h>

namespace KORVINA_MODEL {

/*! A salt solution entering or leaving the construction through a boundary in contact with it
	(SolutionContact boundary conditions): the liquid flux from a given pressure head or an
	imposed water flux, the salt and the enthalpy that this liquid carries, and salt diffusion
	driven by the molality difference to the solution.

	The liquid flux and its enthalpy share their slots with the water-contact modules: they are
	touched only on sides where a solution contact is in force, and there they are added to a
	water-contact flux in force on the same side instead of replacing it.
*/
class ModuleBCFluxSolutionContact : public AbstractModuleBCFlux {
public:
	const char * identifier() const override { return "BCFluxSolutionContact"; }
	const char * description() const override { return "Boundary Condition: Solution Contact (ZEK)"; }
	double priority() const override { return 3.0; }
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	void prepareCalculations(unsigned int side) override;
	void updateFlux(unsigned int side) override;

private:
	unsigned int	m_liquidFluxIndex = 0;
	unsigned int	m_saltConvectionIndex = 0;
	unsigned int	m_saltDiffusionIndex = 0;
	unsigned int	m_enthalpyIndex = 0;
	unsigned int	m_totalPressureIndex = 0;
	unsigned int	m_liquidPermeabilityIndex = 0;
	unsigned int	m_molalityIndex = 0;
	unsigned int	m_liquidContentIndex = 0;
	unsigned int	m_temperatureIndex = 0;
	unsigned int	m_moistureIndex = 0;
	unsigned int	m_saltIndex = 0;
	unsigned int	m_diffusionCoefficientIndex = 0;
	/*! Molar mass of the dissolved salt, kg/mol. */
	double			m_molarMass = 0;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleBCFluxSolutionContactH
