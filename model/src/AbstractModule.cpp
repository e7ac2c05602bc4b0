/*
 * Supplies what the simulation modules share: default versions of the optional hooks, lookups
 * against the current model, and conversion of material properties to grid directions. Quantity
 * indices and the simulation time come from the model that currentModel() returns, so the lookups
 * depend on which model is current. Boundary condition searches return the condition in force at
 * that time, and the raise functions turn incomplete input into exceptions with readable texts.
 * The directional functions evaluate a material function for each distinct material direction and
 * pass the values to directionalValue, which rotates them into the grid.
 */
#include <KORVINA_MODEL/AbstractModule.h>

#include <cmath>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include <ZEKMK/Matrix3D.h>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/FieldCond.h>
#include <KORVINA/Interface.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/Schedule.h>

#include <PORA/Material.h>

#include <KORVINA_MODEL/Element.h>
#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/Side.h>

namespace KORVINA_MODEL {

AbstractModule::~AbstractModule() = default;

// The hooks from here on are neutral defaults: a module that overrides none of them is described
// by its identifier, has priority 1.0 and never asks for a post-step update.
const char * AbstractModule::description() const { return identifier(); }
void AbstractModule::checkParameters() {}
void AbstractModule::prepareCalculations(unsigned int) {}
double AbstractModule::priority() const { return 1.0; }
void AbstractModule::prepareEvaluation() {}
bool AbstractModule::requiresPostStepUpdate(double) { return false; }
void AbstractModule::stepCompleted(double) {}
void AbstractModule::updatePostStepQuantities(unsigned int) {}


// Needs a current model, since the index is resolved by that model; without one it throws instead
// of returning a placeholder index.
unsigned int AbstractModule::quantityIndex(ZEK::Quantity::type_t type, const std::string & name) {
	const ModelImpl * model = currentModel();
	if (model == nullptr)
		throw ZEK::Exception("No simulation model is current.", "[AbstractModule::quantityIndex]");
	return model->resolveQuantityIndex(ZEK::Quantity(type, name));
}


// Counterpart of quantityIndex for quantities that are read. It goes through a different resolver
// and takes the model as non-const.
unsigned int AbstractModule::readQuantityIndex(ZEK::Quantity::type_t type, const std::string & name) {
	ModelImpl * model = currentModel();
	if (model == nullptr)
		throw ZEK::Exception("No simulation model is current.", "[AbstractModule::readQuantityIndex]");
	return model->resolveReadQuantityIndex(ZEK::Quantity(type, name));
}


// A side without an interface can have no boundary condition, so null is a normal result here and
// not an error.
const KORVINA::BoundaryCond * AbstractModule::activeBoundaryCond(const Side & side, int bcType) {
	if (side.m_interface == nullptr)
		return nullptr;
	return activeInterfaceBoundaryCond(*side.m_interface, bcType);
}


// Returns the last assigned condition of the type that is in force, or null. Later assignments
// override earlier ones: with the list A (no schedule), B (scheduled), B is returned while its
// schedule is active and A the rest of the time.
const KORVINA::BoundaryCond * AbstractModule::activeInterfaceBoundaryCond(const KORVINA::Interface & iface, int bcType) {
	// The type is used as an array index below, so values outside 0 to NUM_BT - 1 must be turned
	// away first.
	if (bcType < 0 || bcType >= KORVINA::BoundaryCond::NUM_BT)
		return nullptr;
	const ModelImpl * model = currentModel();
	// Without a current model the schedules are evaluated at time 0.
	const double t = model != nullptr ? model->m_t : 0;
	const std::vector<const KORVINA::BoundaryCond*> & conds = iface.m_assignedBoundaryConds[bcType];
	for (auto it = conds.rbegin(); it != conds.rend(); ++it) {
		const KORVINA::BoundaryCond * bc = *it;
		// A condition without a schedule is in force at all times.
		if (bc->m_schedule == nullptr || bc->m_schedule->isActive(t))
			return bc;
	}
	return nullptr;
}


// An empty parameter name marks a parameter that was not given; its value is not looked at, so an
// explicit zero passes.
void AbstractModule::checkBoundaryCondParameter(const char * location, const KORVINA::BoundaryCond & bc, int para) {
	if (!bc.m_para[para].name.empty())
		return;
	const std::string description = KORVINA::KeywordList::Description("BoundaryCond::para_t", para);
	throw ZEK::Exception(ZEK::MessageFormatter("Missing parameter '%1' [%2] in boundary condition '%3'.")
						 .arg(description).arg(description).arg(bc.m_name), location);
}


// Does no check of its own: the caller has already found the parameter missing, and the call
// always ends in an exception.
void AbstractModule::raiseMissingInterfaceParameter(const char * location, const std::string & interfaceName, int para) {
	const std::string description = KORVINA::KeywordList::Description("Interface::para_t", para);
	throw ZEK::Exception(ZEK::MessageFormatter("Missing parameter '%1' [%2] in interface definition '%3'.")
						 .arg(description).arg(description).arg(interfaceName), location);
}


// Always throws. The climate type is a ClimateCond::condition_t value and the type of the
// condition itself a BoundaryCond::condition_t value; mixing them up would give a wrong keyword in
// the message.
void AbstractModule::raiseInvalidClimateReference(const char * location, int climateType, const KORVINA::BoundaryCond & bc) {
	throw ZEK::Exception(ZEK::MessageFormatter("Invalid reference in boundary condition '%1' with type '%2'.\n"
											   "A climate condition of type '%3' needs to be specified.")
						 .arg(bc.m_name)
						 .arg(KORVINA::KeywordList::Description("BoundaryCond::condition_t", bc.m_type))
						 .arg(KORVINA::KeywordList::Description("ClimateCond::condition_t", climateType)), location);
}


void AbstractModule::raiseMissingClimateReference(const char * location, int climateType, const KORVINA::FieldCond & fc) {
	throw ZEK::Exception(ZEK::MessageFormatter("Missing reference in field condition '%1' with type '%2'.\n"
											   "A climate condition of type '%3' needs to be specified.")
						 .arg(fc.m_name)
						 .arg(KORVINA::KeywordList::Description("FieldCond::condition_t", fc.m_type))
						 .arg(KORVINA::KeywordList::Description("ClimateCond::condition_t", climateType)), location);
}


// The type here counts in FieldCond::additionalClimate_t, not in ClimateCond::condition_t as in
// raiseMissingClimateReference.
void AbstractModule::raiseMissingAdditionalClimateReference(const char * location, int additionalType,
															const KORVINA::FieldCond & fc)
{
	throw ZEK::Exception(ZEK::MessageFormatter("Missing reference in field condition '%1' with type '%2'.\n"
											   "An additional climate condition of type '%3' needs to be specified.")
						 .arg(fc.m_name)
						 .arg(KORVINA::KeywordList::Description("FieldCond::condition_t", fc.m_type))
						 .arg(KORVINA::KeywordList::Description("FieldCond::additionalClimate_t", additionalType)),
						 location);
}


// Expands the values to one per material direction, multiplies them by the element's orientation
// matrix and returns the component of the grid direction. Example: kind 1 with the values 2 and 5
// expands to (2, 5, 2); with an identity orientation, direction 1 yields 5.
double AbstractModule::directionalValue(int anisotropyKind, const Element & element, const double valuesUVW[3],
										int direction)
{
	double uvw[3];
	switch (anisotropyKind) {
		case 0 :
		// Kinds 0 and 3 read only the first value, so callers may leave the other two unset.
		case 3 : uvw[0] = uvw[1] = uvw[2] = valuesUVW[0]; break;
		// Kind 1 has two distinct values: W shares the value of U, and the third input is ignored.
		case 1 : uvw[0] = valuesUVW[0]; uvw[1] = valuesUVW[1]; uvw[2] = valuesUVW[0]; break;
		case 2 : uvw[0] = valuesUVW[0]; uvw[1] = valuesUVW[1]; uvw[2] = valuesUVW[2]; break;
		default : return 0;
	}
	ZEKMK::Matrix3D orientation;
	for (int i = 0; i < 9; ++i)
		orientation.m_data[i] = element.m_orientation[i];
	double xyz[3];
	orientation.multiply(uvw, xyz);
	// A direction outside 0 to 2 yields 0, like an unknown anisotropy kind.
	return (direction >= 0 && direction < 3) ? xyz[direction] : 0;
}


namespace {

/*! Evaluates f for the material directions U, V, W (as far as the material has them) and
	combines the values along the grid direction. */
template <typename F>
double directional(const PORA::Material & material, const Element & element, int direction, F f) {
	double uvw[3] = { 0, 0, 0 };
	// The count must match what directionalValue reads for the kind: three values for kind 2, two
	// for kind 1, one for the others. Directions beyond it are not evaluated and stay 0.
	const int count = material.m_anisotropy == 2 ? 3 : (material.m_anisotropy == 1 ? 2 : 1);
	for (int d = 0; d < count; ++d)
		uvw[d] = f(d);
	return AbstractModule::directionalValue(material.m_anisotropy, element, uvw, direction);
}

} // namespace


// Like the functions below, it only supplies the material function; directional() decides for
// which material directions it is called.
double AbstractModule::directionalAirPermeability(const PORA::Material & material, const Element & element,
												  int direction, double moistureContent)
{
	return directional(material, element, direction,
					   [&](int d) { return material.m_airTransport[d].Kg_Thetal(moistureContent); });
}


double AbstractModule::directionalLiquidConductivity(const PORA::Material & material, const Element & element,
													 int direction, double moistureContent)
{
	return directional(material, element, direction,
					   [&](int d) { return material.m_moistureTransport[d].Kl_Thetal(moistureContent); });
}


double AbstractModule::directionalVaporPermeability(const PORA::Material & material, const Element & element,
													int direction, double moistureContent, double relativeHumidity)
{
	return directional(material, element, direction, [&](int d) {
		return material.m_moistureTransport[d].Kv_Thetal(moistureContent, relativeHumidity);
	});
}


// Temperature and ice content are passed to the material function unchanged, the same for every
// material direction.
double AbstractModule::directionalThermalConductivity(const PORA::Material & material, const Element & element,
													  int direction, double moistureContent, double temperature,
													  double iceContent)
{
	return directional(material, element, direction, [&](int d) {
		return material.m_thermalTransport[d].lambda_Thetal_T(moistureContent, temperature, iceContent);
	});
}


double AbstractModule::directionalLiquidPotential(const PORA::Material & material, const Element & element,
												  int direction, double moistureContent)
{
	return directional(material, element, direction,
					   [&](int d) { return material.m_moistureTransport[d].Psi_Thetal(moistureContent); });
}


// Takes the coefficients from the mechanical parameters instead of a transport function, so it
// fills the three values itself and does not use directional().
double AbstractModule::directionalThermalExpansion(const PORA::Material & material, const Element & element,
												   int direction)
{
	const auto valueOf = [&material](int p) {
		const ZEK::Parameter & para = material.m_paraMechanical[p];
		// A parameter that was not given counts as 0.
		return para.name.empty() ? 0.0 : para.value;
	};
	double alpha[3] = { valueOf(PORA::Material::MP_ALPHA), valueOf(PORA::Material::MP_ALPHA_V),
						valueOf(PORA::Material::MP_ALPHA_W) };
	// Kind 1 has no separate W value, so U is copied. This has to happen here because the call
	// below passes kind 2, which takes all three values as they are.
	if (material.m_anisotropy == 1)
		alpha[2] = alpha[0];
	// A mean below 1e-10 in magnitude is treated as no expansion and skips the rotation.
	if (std::fabs((alpha[0] + alpha[1] + alpha[2]) / 3) < 1e-10)
		return 0;
	// the parameters already hold one value per material direction
	return directionalValue(2, element, alpha, direction);
}

} // namespace KORVINA_MODEL
