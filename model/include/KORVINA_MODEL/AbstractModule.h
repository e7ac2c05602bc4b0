#ifndef KORVINA_MODEL_AbstractModuleH
#define KORVINA_MODEL_AbstractModuleH

#include <set>
#include <string>

#include <ZEK/Quantity.h>

#include <KORVINA_MODEL/QuantityKey.h>

namespace KORVINA {
	class BoundaryCond;
	class FieldCond;
	class Interface;
}

namespace PORA {
	class Material;
}

namespace KORVINA_MODEL {

struct Element;
struct Side;

/*! Root of all physics modules.

	A module is created by the module registry from its identifier, owned by the model and
	called by the model in a fixed protocol: creation and checkParameters(), ordering by
	priority(), providedQuantities(), resolveQuantityIndices(), then per evaluation the
	family's update operations. Modules keep no pointer to the model; they reach its data
	through currentModel() and address rows by the quantity indices resolved at set-up.
*/
class AbstractModule {
public:
	virtual ~AbstractModule();

	/*! The registry identifier of the module (class name without "Module"). */
	virtual const char * identifier() const = 0;
	/*! One-line description for the log; default: the identifier. */
	virtual const char * description() const;
	/*! Checks the project data the module needs; throws ZEK::Exception. Default: nothing. */
	virtual void checkParameters();
	/*! One-time preparation and validation for an element (balance and source modules) or a
		side (flux modules) before the first step; throws on invalid input. Default: nothing. */
	virtual void prepareCalculations(unsigned int index);
	/*! Evaluation rank; flux and source lists are ordered by ascending priority. Default 1. */
	virtual double priority() const;
	/*! Inserts a key for every quantity the module computes. */
	virtual void providedQuantities(std::set<QuantityKey> & keys) const = 0;
	/*! Looks up and stores the index of every quantity the module reads or writes. */
	virtual void resolveQuantityIndices() = 0;
	/*! Called once per state update, after all states and before fluxes and sources. */
	virtual void prepareEvaluation();
	/*! True asks the model for a post-step evaluation after the step completed at t. */
	virtual bool requiresPostStepUpdate(double t);
	/*! Called after a post-step evaluation that a module requested. */
	virtual void stepCompleted(double t);
	/*! Computes output-only quantities of an element or side from the current states. */
	virtual void updatePostStepQuantities(unsigned int index);

	// ---- Shared functions of all modules ----

	/*! The model's slot of the quantity of the given kind and ID name; throws when the model
		does not calculate it. */
	static unsigned int quantityIndex(ZEK::Quantity::type_t type, const std::string & name);
	/*! The same for a quantity the module reads in its evaluations: the model records the read
		(a state nobody reads may be left out by its balance module). */
	static unsigned int readQuantityIndex(ZEK::Quantity::type_t type, const std::string & name);

	/*! The boundary condition of the given type (BoundaryCond::condition_t) in force at the
		model's current time on the side's interface, or null. */
	static const KORVINA::BoundaryCond * activeBoundaryCond(const Side & side, int bcType);
	/*! The same for an interface: the last assigned condition of the type without schedule or
		with a schedule active now; null when there is none. */
	static const KORVINA::BoundaryCond * activeInterfaceBoundaryCond(const KORVINA::Interface & iface, int bcType);

	/*! Throws when the parameter (BoundaryCond::para_t) of the boundary condition is not set. */
	static void checkBoundaryCondParameter(const char * location, const KORVINA::BoundaryCond & bc, int para);
	/*! Always throw: a missing interface parameter (Interface::para_t). */
	[[noreturn]] static void raiseMissingInterfaceParameter(const char * location, const std::string & interfaceName,
															int para);
	/*! Always throw: a boundary condition lacks a climate condition of the type (ClimateCond::condition_t). */
	[[noreturn]] static void raiseInvalidClimateReference(const char * location, int climateType,
														  const KORVINA::BoundaryCond & bc);
	/*! Always throw: a field condition lacks a climate condition of the type. */
	[[noreturn]] static void raiseMissingClimateReference(const char * location, int climateType,
														  const KORVINA::FieldCond & fc);
	/*! Always throw: a field condition lacks an additional climate condition
		(FieldCond::additionalClimate_t). */
	[[noreturn]] static void raiseMissingAdditionalClimateReference(const char * location, int additionalType,
																	const KORVINA::FieldCond & fc);

	/*! Combines the values of a material per material direction U, V, W into the value along
		grid direction 0/1/2: anisotropy kind 0 and 3 use U for all, kind 1 uses U, V, U, kind 2
		U, V, W, any other kind gives 0; the vector is rotated with the element's orientation
		matrix. */
	static double directionalValue(int anisotropyKind, const Element & element, const double valuesUVW[3],
								   int direction);
	/*! Air permeability Kg(Theta_l) along grid direction 0/1/2 of an anisotropic material. */
	static double directionalAirPermeability(const PORA::Material & material, const Element & element, int direction,
											 double moistureContent);
	/*! Liquid conductivity Kl(Theta_l) along a grid direction. */
	static double directionalLiquidConductivity(const PORA::Material & material, const Element & element,
												int direction, double moistureContent);
	/*! Vapour permeability Kv(Theta_l, RH) along a grid direction. */
	static double directionalVaporPermeability(const PORA::Material & material, const Element & element,
											   int direction, double moistureContent, double relativeHumidity);
	/*! Thermal conductivity lambda(Theta_l, T, Theta_ice) along a grid direction. */
	static double directionalThermalConductivity(const PORA::Material & material, const Element & element,
												 int direction, double moistureContent, double temperature,
												 double iceContent);
	/*! Kirchhoff potential of liquid transport along a grid direction. */
	static double directionalLiquidPotential(const PORA::Material & material, const Element & element,
											 int direction, double moistureContent);
	/*! Thermal expansion coefficient along grid direction 0/1/2 from ALPHA, ALPHA_V and ALPHA_W
		(unset counts 0; kind 1 uses ALPHA for W); 0 when their mean is within 1e-10 of zero. */
	static double directionalThermalExpansion(const PORA::Material & material, const Element & element,
											  int direction);
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_AbstractModuleH
