#ifndef KORVINA_MODEL_ModuleBEHeatMoistureSaltH
#define KORVINA_MODEL_ModuleBEHeatMoistureSaltH

#include <map>
#include <utility>
#include <vector>

#include <KORVINA_MODEL/ModuleBEHeatMoisture.h>

namespace KORVINA_MODEL {

/*! Coupled heat, moisture and salt balance with salt crystallisation. Per element it integrates
	the energy density, the water mass density, the dissolved salt mass density and the mass
	density of every solid phase of the model's salt. The temperature, the solution's molality,
	density and water activity, the liquid pressure and the relative humidity follow from these;
	the salt library's crystallisation kinetics give the mass sources of dissolution and
	precipitation. Precipitated salt narrows the pores: a material may come with variants measured
	at higher salt loads, between which its storage and liquid-transport functions are interpolated
	by the element's crystallised salt mass.
*/
class ModuleBEHeatMoistureSalt : public ModuleBEHeatMoisture {
public:
	/*! A variant of a material: the salt content it was measured at (kg/m3) and the variant. */
	typedef std::pair<double, const PORA::Material*>	Variant;

	const char * identifier() const override { return "BEHeatMoistureSalt"; }
	const char * description() const override { return "Energy, Moisture and Salt Balance Equations (ZEK)"; }
	void checkParameters() override;
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	unsigned int balanceEquationCount() const override;
	void balanceEquationTypes(int * types) const override;
	void setInitialConditions(unsigned int element, double * y0) override;
	int updateStates(unsigned int element, const double * y) override;

	/*! Liquid content at liquid pressure pl and temperature T of the material loaded with the
		crystallised salt mass density a. */
	double Thetal_pl(const PORA::Material & material, double a, double pl, double T) const;
	/*! Liquid pressure at liquid content theta (plGuess: start value of the inversion). */
	double pl_Thetal(const PORA::Material & material, double a, double theta, double T, double plGuess) const;
	/*! Liquid conductivity at liquid content theta; defaultValue is the value without salt load. */
	double Kl_Thetal(const PORA::Material & material, double a, double theta, double defaultValue) const;

	/*! The variants of a base material in registration order; null for a material without group. */
	const std::vector<Variant> * materialGroup(const PORA::Material & material) const;

private:
	/*! Interpolates f between the variants of the material's group at salt load a. */
	template <typename F>
	double interpolated(const PORA::Material & material, double a, F f) const;

	unsigned int				m_idxMolality = INVALID_INDEX;
	unsigned int				m_idxWaterActivity = INVALID_INDEX;
	unsigned int				m_idxIntrinsicSolutionDensity = INVALID_INDEX;
	unsigned int				m_idxSolutionMassDensity = INVALID_INDEX;
	unsigned int				m_idxSaltDiffusionCoefficient = INVALID_INDEX;
	/*! Per species: state slot of its mass density and source slot of its mass production. */
	std::vector<unsigned int>	m_idxSaltMassDensity;
	std::vector<unsigned int>	m_idxSourceMassProductionRate;
	unsigned int				m_idxSaltProductionRateBoundWater = INVALID_INDEX;
	unsigned int				m_idxSaltProductionRateEnthalpy = INVALID_INDEX;

	/*! Base material -> its variants, for every material of the model that is no variant. */
	std::map<const PORA::Material*, std::vector<Variant> >	m_materialGroups;

	// scratch of the chemistry, sized once with the quantities
	std::vector<double>			m_ionMolalities;
	std::vector<double>			m_lnActivities;
	std::vector<double>			m_saturationRatios;
	std::vector<double>			m_lnK;
	std::vector<double>			m_speciesMasses;
	std::vector<double>			m_rates;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleBEHeatMoistureSaltH
