/*
 * Builds test materials in steps: the base material holds plain parameters, the hygric one adds
 * curves that all reach the moisture content 0.3 set as THETA_EFF, and writtenAndRead passes a
 * material through a file.
 */
#include "MaterialFunctionFixtures.h"

#include <ZEK/Parameter.h>
#include <ZEK/Path.h>

#include <KorvinaTest/ScratchDir.h>

namespace MaterialFunctionFixtures {

typedef PORA::Material M;

ZEK::LinearSpline spline(const std::vector<double> & x, const std::vector<double> & y) {
	ZEK::LinearSpline s;
	s.setValues(x, y);
	return s;
}


PORA::Material baseMaterial() {
	M m;
	m.m_ID = 12;
	m.m_identification.m_name.setString("Brick", "en");
	m.m_paraStorage[M::MP_RHO] = ZEK::Parameter("RHO", 1500, "kg/m3");
	m.m_paraStorage[M::MP_CE] = ZEK::Parameter("CE", 850, "J/kgK");
	m.m_paraStorage[M::MP_THETA_POR] = ZEK::Parameter("THETA_POR", 0.4, "m3/m3");
	m.m_paraStorage[M::MP_THETA_EFF] = ZEK::Parameter("THETA_EFF", 0.3, "m3/m3");
	m.m_paraTransport[M::MP_LAMBDA] = ZEK::Parameter("LAMBDA", 0.5, "W/mK");
	m.m_paraTransport[M::MP_MEW] = ZEK::Parameter("MEW", 10, "-");
	m.m_paraTransport[M::MP_KLEFF] = ZEK::Parameter("KLEFF", 1e-9, "s");
	m.m_paraTransport[M::MP_KG] = ZEK::Parameter("KG", 1e-6, "s");
	return m;
}


PORA::Material hygricMaterial() {
	M m = baseMaterial();
	m.m_moistureStorage.m_functions[PORA::MoistureStorage::F_Thetal_pC_de] = spline({0, 4, 6, 8, 12}, {0.3, 0.25, 0.1, 0.02, 0});
	// The retention points swapped and reversed, so that x ascends: (4, 0.25) becomes (0.25, 4).
	m.m_moistureStorage.m_functions[PORA::MoistureStorage::F_pC_Thetal_de] = spline({0, 0.02, 0.1, 0.25, 0.3}, {12, 8, 6, 4, 0});
	// The last value, -9 at 0.3, is the logarithm of the KLEFF value 1e-9.
	m.m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_lgKl_Thetal] = spline({0, 0.1, 0.2, 0.3}, {-20, -14, -11, -9});
	m.m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_lgKv_Thetal] = spline({0, 0.3}, {-10.7, -12});
	return m;
}


PORA::Material writtenAndRead(PORA::Material m, const KorvinaTest::ScratchDir & dir, const std::string & name) {
	const ZEK::Path path(dir.path(name));
	m.write(path);
	// Read into a fresh material, so a value the file does not carry cannot survive from m.
	M read;
	read.read(path);
	return read;
}

} // namespace MaterialFunctionFixtures
