#include <PORA/Material.h>

#include <ZEK/Exception.h>
#include <ZEK/Path.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <KorvinaTest/ExceptionText.h>
#include <KorvinaTest/ScratchDir.h>

using namespace PORA;

namespace {

/*! The capillary brick fixture with one line replaced. */
std::string brickWith(const std::string & from, const std::string & to) {
	std::ifstream in(std::string(KORVINA_TEST_DATA_DIR) + "/brick_4002.m6", std::ios::binary);
	std::stringstream strm;
	strm << in.rdbuf();
	std::string text = strm.str();
	const std::size_t pos = text.find(from);
	EXPECT_NE(pos, std::string::npos) << from;
	if (pos != std::string::npos)
		text.replace(pos, from.size(), to);
	return text;
}

/*! Reads and prepares the material for a hygrothermal run; all messages of a refusal joined
	by '|' (empty when the preparation succeeds). */
std::string preparationError(const std::string & text, int & flags) {
	KorvinaTest::ScratchDir dir;
	Material m;
	flags = -1;
	try {
		m.read(ZEK::Path(dir.write("brick_4002.m6", text)));
		m.prepareCalculation(true);
	}
	catch (ZEK::Exception & ex) {
		std::string all;
		for (const std::string & s : KorvinaTest::messages(ex))
			all += s + "|";
		return all;
	}
	flags = m.parametrizationFlags();
	return std::string();
}

} // namespace


// A parameter given with a value the model cannot use is refused naming the value and the limit,
// wherever the preparation meets it; only its absence or an exact 0 switches the model part off
// (and then the run's own check says which part is missing).
TEST(UnusableParameters, NamedByThePreparation) {
	struct Case { const char * from; const char * to; const char * reason; int missingFlag; };
	const Case cases[] = {
		{ "MEW           = 10 -", "MEW           = 1e-300 -",
		  "MEW (1e-300 -) is too small for water vapor diffusion: it must be at least 1e-20 -.", 0 },
		{ "MEW           = 10 -", "MEW           = 5e-324 -",
		  "MEW (4.94066e-324 -) is too small for water vapor diffusion: it must be at least 1e-20 -.", 0 },
		{ "LAMBDA        = 0.6 W/mK", "LAMBDA        = 1e-300 W/mK",
		  "LAMBDA (1e-300 W/mK) is too small for heat conduction: it must be at least 1e-20 W/mK.", 0 },
		{ "THETA_EFF     = 0.33 m3/m3", "THETA_EFF     = 0 m3/m3",
		  "THETA_EFF (0 m3/m3) must be greater than 0 for moisture storage.", 0 },
		{ "THETA_EFF     = 0.33 m3/m3", "THETA_EFF     = -0 m3/m3",
		  "THETA_EFF (-0 m3/m3) must be greater than 0 for moisture storage.", 0 },
		{ "THETA_EFF     = 0.33 m3/m3", "THETA_EFF     = 1e-300 m3/m3",
		  "THETA_EFF (1e-300 m3/m3) is too small for moisture storage: it must be at least 1e-20 m3/m3.", 0 },
		// an exact 0 switches the part off without an error
		{ "MEW           = 10 -", "MEW           = 0 -", nullptr, Material::PF_VAPOR_DIFFUSION },
		{ "MEW           = 10 -", "MEW           = -0 -", nullptr, Material::PF_VAPOR_DIFFUSION },
		{ "LAMBDA        = 0.6 W/mK", "LAMBDA        = 0 W/mK", nullptr, Material::PF_HEAT_CONDUCTION },
		{ "MEW           = 10 -", "MEW           = 1e-20 -", nullptr, 0 },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.to);
		int flags = -1;
		const std::string error = preparationError(brickWith(c.from, c.to), flags);
		if (c.reason == nullptr) {
			EXPECT_EQ(error, "");
			ASSERT_GE(flags, 0);
			const int all = Material::PF_HEAT_CONDUCTION | Material::PF_VAPOR_DIFFUSION
					| Material::PF_LIQUID_TRANSPORT | Material::PF_AIR_TRANSPORT;
			EXPECT_EQ(flags & all, all & ~c.missingFlag);
		}
		else {
			EXPECT_NE(error.find(std::string(c.reason) + "|"), std::string::npos) << error;
			// the internal wording of a failed curve generation no longer stands in for the reason
			EXPECT_EQ(error.find("Psi spline"), std::string::npos) << error;
		}
	}
}
