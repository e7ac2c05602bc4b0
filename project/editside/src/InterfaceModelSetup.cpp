// Interface-model set-up as the editor uses it: creating an interface's model and asking what
// a model key provides.

#include <KORVINA/ClimateModelDataBase.h>
#include <KORVINA/Interface.h>
#include <KORVINA/InterfaceDataBase.h>
#include <KORVINA/InterfaceModelBase.h>
#include <KORVINA/InterfaceModelKey.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

namespace KORVINA {

// Takes the key from the interface as it stands at the call. The new model replaces the old one
// before the null check, so when none can be created the exception leaves m_interfaceModel empty.
void Interface::setInterfaceModel() {
	const InterfaceModelKey key(*this);
	m_interfaceModel = std::shared_ptr<InterfaceModelBase>(createInterfaceModel(key));
	if (!m_interfaceModel)
		throw ZEK::Exception(ZEK::MessageFormatter("Cannot create model for interface '%1'.").arg(m_name),
			"[Interface::setInterfaceModel]");
	// Owned here and destroyed on return; the model gets a bare pointer and must not keep it
	// beyond the set-up.
	const std::unique_ptr<InterfaceDataBase> data = createInterfaceData();
	// An External interface exchanges through the co-simulation interface; its model generates
	// nothing, and the boundary conditions the user listed must survive the set-up.
	const std::vector<std::string> ownReferences = m_bcReferences;
	m_interfaceModel->setupAndGenerate(*this, data.get());
	if (m_type == IT_External)
		m_bcReferences = ownReferences;
}


// Looks just at the climate type that belongs to the interface type and ignores the other two. An
// IT_EngineeringOutdoor key with an indoor climate type set is still judged by its outdoor one.
bool InterfaceModelKey::isConstantTemperatureRH() const {
	switch (m_type) {
		case Interface::IT_EngineeringIndoor :
			return m_climateTypeIndoor == Interface::CTI_IndoorDIN4108_2001Downwards ||
				m_climateTypeIndoor == Interface::CTI_IndoorDIN4108_2001Horizontal ||
				m_climateTypeIndoor == Interface::CTI_IndoorDIN4108_2014 ||
				m_climateTypeIndoor == Interface::CTI_IndoorUserData;
		case Interface::IT_EngineeringOutdoor :
			return m_climateTypeOutdoor == Interface::CTO_OutdoorDIN4108;
		case Interface::IT_GroundContact :
			return m_climateTypeGround == Interface::CTG_GroundDIN4108_B2_G1M ||
				m_climateTypeGround == Interface::CTG_GroundDIN4108_3_L1M;
		default :
			return false;
	}
}


std::map<int, std::string> ClimateModelDataBase::generatedClimateCondNames(const InterfaceModelKey & key,
	const Interface & iface)
{
	// Stays false for interface types outside the three cases and for climate values out of range,
	// which gives an empty map. Indoor and ground accept values from 0 up to, but not including,
	// their count; outdoor accepts a single climate type.
	bool generates = false;
	switch (key.m_type) {
		case Interface::IT_EngineeringIndoor :
			generates = key.m_climateTypeIndoor >= 0 && key.m_climateTypeIndoor < Interface::NUM_CTI;
			break;
		case Interface::IT_EngineeringOutdoor :
			generates = key.m_climateTypeOutdoor == Interface::CTO_OutdoorDIN4108;
			break;
		case Interface::IT_GroundContact :
			generates = key.m_climateTypeGround >= 0 && key.m_climateTypeGround < Interface::NUM_CTG;
			break;
		default :
			break;
	}
	std::map<int, std::string> names;
	if (!generates)
		return names;
	for (int q : { static_cast<int>(ClimateCond::CT_Temperature), static_cast<int>(ClimateCond::CT_RelativeHumidity) })
		names[q] = generatedClimateCondName(q, key, iface.m_name);
	return names;
}

} // namespace KORVINA
