#ifndef KORVINA_MODEL_ModuleBEMoistureH
#define KORVINA_MODEL_ModuleBEMoistureH

#include <KORVINA_MODEL/AbstractModuleBE.h>

namespace KORVINA_MODEL {

/*! Isothermal moisture balance: one conserved quantity per element, its moisture mass density
	in kg/m3, from which all moisture states are derived at the project's isothermal reference
	temperature. Root of the moisture family: the coupled modules reuse its parameter check,
	quantities, initial moisture, liquid-content clipping, state conversion, transport
	coefficients and derived outputs.
*/
class ModuleBEMoisture : public AbstractModuleBE {
public:
	/*! Marks a state or coefficient that does not exist for the element's material. */
	static constexpr double UNDEFINED = -1e100;
	/*! True for a value that carries the UNDEFINED marker (also after a small offset was added,
		such as the gravity potential of a liquid pressure). */
	static bool isUndefined(double v) { return v <= 0.5 * UNDEFINED; }
	/*! Gas constant of water vapour in J/(kg K). */
	static constexpr double R_VAPOR = 461.89;
	/*! rho_w g in Pa/m. */
	static constexpr double RHO_W_G = 9807;

	const char * identifier() const override { return "BEMoisture"; }
	const char * description() const override { return "Moisture Balance Equation (ZEK)"; }
	void checkParameters() override;
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	void updatePostStepQuantities(unsigned int element) override;
	unsigned int balanceEquationCount() const override { return 1; }
	void balanceEquationTypes(int * types) const override;
	void setInitialConditions(unsigned int element, double * y0) override;
	int updateStates(unsigned int element, const double * y) override;
	/*! Liquid and vapour transport coefficients and the Kirchhoff potential of the element. */
	virtual void updateTransportCoefficients(unsigned int element);

	/*! Initial moisture mass density of the element at temperature T in kg/m3; throws. */
	static double computeInitialMoistureMassDensity(const Element & element, double T);
	/*! Liquid content from the moisture mass density, clipped against overfilling when asked;
		0 or 1 (liquid content beyond the robust maximum, nothing changed). */
	static int updateThetal(const PORA::Material & material, double & rhoM, double & thetaL, double & thetaMax,
							bool preventOverfilling);
	/*! Relative humidity, liquid, vapour and capillary pressure from the moisture mass density at
		T; pl passes in the start value of the storage-function inversion. */
	static void computeMoistureStates(const PORA::Material & material, double rhoM, double T, double & RH,
									  double & pl, double & pv, double & pc);

protected:
	/*! The balance's moisture settings of the current state update. */
	static bool preventOverfillingActive();
	/*! Reads the project settings the state updates use (called with the quantity slots: the
		settings are fixed for the run). */
	void readSettings();

	/*! Ice model on. */
	bool			m_useIce = false;
	/*! Overfilling is clipped (preventOverfillingActive()). */
	bool			m_preventOverfilling = false;
	/*! Liquid pressure potential with the gravity term. */
	bool			m_useBouyancyLiquid = false;
	/*! Temperature limited to 373.15 K for materials with moisture transport. */
	bool			m_useUpperTemperatureLimit = false;
	/*! Isothermal reference temperature in K. */
	double			m_isothermalTRef = 0;

	unsigned int	m_idxRelativeHumidity = 0;
	unsigned int	m_idxMoistureMassDensity = 0;
	unsigned int	m_idxLiquidMassDensity = 0;
	unsigned int	m_idxLiquidContent = 0;
	unsigned int	m_idxCapillaryPressure = 0;
	unsigned int	m_idxVaporPressure = 0;
	unsigned int	m_idxLiquidPressure = 0;
	unsigned int	m_idxVaporMassDensity = 0;
	unsigned int	m_idxIntrinsicVaporMassDensity = 0;
	unsigned int	m_idxOverhygroscopicWaterMassDensity = 0;
	unsigned int	m_idxMoistureMassByMass = 0;
	unsigned int	m_idxLiquidVolumeRatio = 0;
	unsigned int	m_idxDegreeOfSaturation = 0;
	unsigned int	m_idxDegreeOfSaturationOver30 = 0;
	unsigned int	m_idxIceCriteriaDIN4108_3 = 0;
	unsigned int	m_idxHygricExpansion = 0;
	unsigned int	m_idxHygricExpansionX = 0;
	unsigned int	m_idxHygricExpansionY = 0;
	unsigned int	m_idxHygricExpansionZ = 0;
	unsigned int	m_idxKirchhoffPotentialLiquidFlux = 0;
	unsigned int	m_idxVaporPermeability = 0;
	unsigned int	m_idxLiquidPermeability = 0;
	unsigned int	m_idxTotalLiquidPressurePotential = 0;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleBEMoistureH
