#include <PORA/Material.h>

#include <ZEK/Exception.h>
#include <ZEK/Path.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <KorvinaTest/ExceptionText.h>

using namespace PORA;

namespace {

/*! The first message a base parameter line gives (empty when it is read). */
std::string lineError(const std::string & line) {
	Material m;
	try {
		m.readASCIIParameterFromLine(line);
	}
	catch (ZEK::Exception & ex) {
		return KorvinaTest::messages(ex).front();
	}
	return std::string();
}

} // namespace


// base parameters are read within their quantity's physical range: magnitudes that passed the
// start but ended every run at t = 0, fractions above one and negative values (a negative water
// uptake coefficient in a square-root unit) are refused naming the value and the rule
TEST(MaterialMagnitudes, BaseParametersWithinTheirRange) {
	struct Case { const char * line; const char * error; };
	const Case cases[] = {
		{ "RHO = 1700 kg/m3", nullptr },
		{ "CE = 850 J/kgK", nullptr },
		{ "THETA_POR = 0.35 m3/m3", nullptr },
		{ "THETA_POR = 1 m3/m3", nullptr },
		{ "AW = 0.1 kg/m2s05", nullptr },
		{ "THETA_EFF = 0 m3/m3", nullptr },
		{ "ALPHA = -1e-5 1/K", nullptr },
		{ "RHO = 1e308 kg/m3", "Invalid value 1e+308 kg/m3 of parameter 'RHO': above 100000 kg/m3." },
		{ "CE = 1e308 J/kgK", "Invalid value 1e+308 J/kgK of parameter 'CE': above 100000 J/kgK." },
		{ "RHO = -1700 kg/m3", "Invalid value -1700 kg/m3 of parameter 'RHO': negative, which it cannot be." },
		{ "THETA_POR = 1.5 m3/m3", "Invalid value 1.5 m3/m3 of parameter 'THETA_POR': above 1 m3/m3." },
		{ "THETA_POR = 1e35 m3/m3", "Invalid value 1e+35 m3/m3 of parameter 'THETA_POR': above 1 m3/m3." },
		{ "AW = -0.1 kg/m2s05", "Invalid value -0.1 kg/m2s05 of parameter 'AW': negative, which it cannot be." },
		{ "MEW = -10 -", "Invalid value -10 - of parameter 'MEW': negative, which it cannot be." },
		{ "KG = -1 s", "Invalid value -1 s of parameter 'KG': negative, which it cannot be." },
		{ "LAMBDA = 1e5 W/mK", "Invalid value 100000 W/mK of parameter 'LAMBDA': above 10000 W/mK." },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.line);
		EXPECT_EQ(lineError(c.line), c.error != nullptr ? c.error : "");
	}
}


// the effective saturation is a part of the pore volume
TEST(MaterialMagnitudes, EffectiveSaturationWithinThePoreVolume) {
	const std::string file = ::testing::TempDir() + "/theta_eff_301.m6";
	for (const char * eff : { "0.3", "0.5" }) {
		SCOPED_TRACE(eff);
		{
			std::ofstream out(file);
			out << "K6MAPQX! 006.000\n\n[IDENTIFICATION]\n  NAME = en:Test\n\n[STORAGE_BASE_PARAMETERS]\n"
				   "  RHO = 1000 kg/m3\n  THETA_POR = 0.4 m3/m3\n  THETA_EFF = " << eff << " m3/m3\n";
		}
		Material m;
		std::string error;
		try {
			m.read(ZEK::Path(file));
		}
		catch (ZEK::Exception & ex) {
			error = KorvinaTest::messages(ex).front();
		}
		if (std::string(eff) == "0.3") {
			EXPECT_EQ(error, "");
		}
		else {
			EXPECT_EQ(error, "Invalid value 0.5 m3/m3 of parameter 'THETA_EFF': larger than the pore volume THETA_POR "
						     "0.4 m3/m3.");
		}
	}
}
