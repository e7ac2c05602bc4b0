#ifndef KORVINA_MODEL_ModuleSourceWTAConvectionModelH
#define KORVINA_MODEL_ModuleSourceWTAConvectionModelH

#include <KORVINA_MODEL/AbstractModuleSource.h>

namespace KORVINA_MODEL {

/*! Moisture that warm indoor air deposits when it leaks through a construction (leakage model
	of the WTA guideline 6-2): stack effect plus mechanical overpressure drive the air, and the
	vapour above saturation at the region's coldest element condenses, spread over the region's
	thickness. */
class ModuleSourceWTAConvectionModel : public AbstractModuleSource {
public:
	const char * identifier() const override { return "SourceWTAConvectionModel"; }
	const char * description() const override;
	void prepareCalculations(unsigned int element) override;
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	void updateSources(unsigned int element) override;

private:
	unsigned int	m_idxMoistureLoad = 0;
	unsigned int	m_idxMoistureEnthalpy = 0;
	unsigned int	m_idxTemperature = 0;
	/*! True with the energy balance; without it the construction is at IsothermalTRef. */
	bool			m_haveTemperature = false;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleSourceWTAConvectionModelH
