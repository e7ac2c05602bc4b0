/*
 * Builds default climate records for indoor, outdoor and ground climate types: each lookup starts
 * from a default-constructed record, stores a key that holds the type, and fills five values
 * through one shared setter if it knows the type.
 */
#include <KORVINA/DefaultClimateData.h>

namespace KORVINA {

namespace {

void setValues(DefaultClimateData & d, double T, double rh, double conv, double rad, double vap) {
	d.m_temperature = T;
	d.m_relativeHumidity = rh;
	d.m_convectiveHeatTransferCoefficient = conv;
	d.m_radiantHeatTransferCoefficient = rad;
	d.m_vaporTransferCoefficient = vap;
}

} // namespace


DefaultClimateData defaultIndoorClimateData(int climateTypeIndoor) {
	DefaultClimateData d;
	d.m_key = InterfaceModelKey(0, climateTypeIndoor, 3, 4);
	switch (climateTypeIndoor) {
		case 0 : case 1 : case 2 : case 7 :
			setValues(d, 293.15, 0.5, 3.0, 5.0, 5e-6);
			break;
		// An unlisted type is no error: the caller gets the key with the values left by the
		// constructor of DefaultClimateData, as in the two lookups below.
		default : ;
	}
	return d;
}


DefaultClimateData defaultOutdoorClimateData(int climateTypeOutdoor) {
	DefaultClimateData d;
	d.m_key = InterfaceModelKey(1, 8, climateTypeOutdoor, 4);
	if (climateTypeOutdoor == 0)
		setValues(d, 263.15, 0.8, 20.0, 5.0, 5e-6);
	return d;
}


DefaultClimateData defaultGroundClimateData(int climateTypeGround) {
	DefaultClimateData d;
	d.m_key = InterfaceModelKey(3, 8, 3, climateTypeGround);
	switch (climateTypeGround) {
		case 0 : setValues(d, 283.15, 0.9997, 1000.0, 0, 0.01); break;
		case 1 : setValues(d, 283.15, 0.9997, 109.0, 0, 0.01); break;
		case 2 : setValues(d, 282.15, 0.9997, 109.0, 0, 0.01); break;
		default : ;
	}
	return d;
}

} // namespace KORVINA
