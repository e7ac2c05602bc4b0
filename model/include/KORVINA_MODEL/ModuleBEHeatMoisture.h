#ifndef KORVINA_MODEL_ModuleBEHeatMoistureH
#define KORVINA_MODEL_ModuleBEHeatMoistureH

#include <map>
#include <vector>

#include <ZEK/LinearSpline.h>

#include <KORVINA_MODEL/ModuleBEMoisture.h>

namespace KORVINA_MODEL {

/*! Coupled heat and moisture balance: energy density and moisture mass density per element.
	The temperature follows from the energy, all moisture states are derived at the element's
	temperature; with the ice model the moisture is split into unfrozen liquid and ice in
	equilibrium, using per-material energy-to-temperature tables built at set-up.
*/
class ModuleBEHeatMoisture : public ModuleBEMoisture {
public:
	/*! Marks an unresolved quantity slot. */
	static constexpr unsigned int INVALID_INDEX = 0xFFFFFFFFu;

	const char * identifier() const override { return "BEHeatMoisture"; }
	const char * description() const override { return "Energy and Moisture Balance Equations (ZEK)"; }
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	void updatePostStepQuantities(unsigned int element) override;
	unsigned int balanceEquationCount() const override { return 2; }
	void balanceEquationTypes(int * types) const override;
	void setInitialConditions(unsigned int element, double * y0) override;
	int updateStates(unsigned int element, const double * y) override;

	/*! Liquid pressure in Pa of water in equilibrium with ice at T below 273.15 K. */
	static double freezingLiquidPressure(double T);
	/*! Unfrozen moisture mass density in kg/m3 at the freezing liquid pressure pl and T. */
	static double unfrozenMoistureMassDensity(const PORA::Material & material, double pl, double T);
	/*! Temperature from the energy density, limited to 150 K and (with upper) to 373.15 K for
		materials with moisture transport; u is limited along. */
	static void computeTemperature(const PORA::Material & material, double rhoM, double & u, double & T, bool upper);

	/*! Builds the energy-to-temperature tables of all materials of the model; throws. */
	void iceModelInit();
	/*! Equilibrium temperature and unfrozen liquid density from the tables; returns 0. */
	int iceModelCalculation(const PORA::Material & material, double rhoM, double u, double thetaMax, double & rhoL,
							double & T) const;

protected:
	unsigned int	m_idxTemperature = INVALID_INDEX;
	unsigned int	m_idxThermalConductivity = INVALID_INDEX;
	unsigned int	m_idxEnergyDensity = INVALID_INDEX;
	unsigned int	m_idxIceMassDensity = INVALID_INDEX;
	unsigned int	m_idxIceVolumeRatio = INVALID_INDEX;
	unsigned int	m_idxTotalExpansion = INVALID_INDEX;
	unsigned int	m_idxThermalExpansion = INVALID_INDEX;
	unsigned int	m_idxTotalExpansionXYZ[3] = { INVALID_INDEX, INVALID_INDEX, INVALID_INDEX };
	unsigned int	m_idxThermalExpansionXYZ[3] = { INVALID_INDEX, INVALID_INDEX, INVALID_INDEX };
	unsigned int	m_idxGasPressure = INVALID_INDEX;

	/*! Per material: 401 splines T(u), spline k at the moisture level k / 400 of saturation. */
	std::map<const PORA::Material*, std::vector<ZEK::LinearSpline> >	m_iceMapping;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleBEHeatMoistureH
