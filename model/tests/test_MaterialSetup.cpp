/*
 * Checks how ModelImpl::setupMaterials reads the referenced material files and decides whether
 * their data suffice for the active balance equations and project flags. The tests compose
 * material files as text from shared storage and transport blocks, and MaterialModel writes such a
 * file to a scratch folder and points a model's project at it. A test then adjusts flags, grid
 * steps or references before it calls setupMaterials, because that call evaluates them. Results
 * are judged by the exception messages, the recorded warnings and the materials left in the model.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageHandler.h>

#include <KORVINA/Init.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/MaterialReference.h>

#include <PORA/MaterialIdentification.h>

#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/QuantityKey.h>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include "FakeModules.h"

using namespace KORVINA_MODEL;

namespace {

// The two functions are inverse tables of the same points and have to be changed together: pC 6
// gives Theta_l 0.1 in the first, and 0.1 gives 6 in the second.
const char * const STORAGE =
		"[STORAGE_BASE_PARAMETERS]\n"
		"  RHO = 1500 kg/m3\n  CE = 1000 J/kgK\n  THETA_POR = 0.4 m3/m3\n  THETA_EFF = 0.3 m3/m3\n"
		"[MOISTURE_STORAGE]\n"
		"  FUNCTION = Theta_l(pC)_de\n    0 4 6 8 12\n    0.3 0.25 0.1 0.02 0\n"
		"  FUNCTION = pC(Theta_l)_de\n    0 0.02 0.1 0.25 0.3\n    12 8 6 4 0\n";

/*! Material file text with a name, identification flags and the transport part. */
std::string materialText(const std::string & name, const std::string & flags, const std::string & transport,
						 bool moistureStorage = true)
{
	// The name carries a language prefix in the file, while the expected error messages quote it
	// without one.
	std::string text = "K6MAPQX! 006.002\n[IDENTIFICATION]\n  NAME = en:" + name + "\n";
	if (!flags.empty())
		text += "  FLAGS = " + flags + "\n";
	// The short variant drops THETA_EFF along with the storage functions, which is enough for a
	// run with the energy balance alone.
	if (moistureStorage)
		text += STORAGE;
	else
		text += "[STORAGE_BASE_PARAMETERS]\n  RHO = 1500 kg/m3\n  CE = 1000 J/kgK\n  THETA_POR = 0.4 m3/m3\n";
	return text + transport;
}

const char * const TRANSPORT_KL =
		"[TRANSPORT_BASE_PARAMETERS]\n  KG = 1e-6 s\n  LAMBDA = 0.5 W/mK\n  MEW = 10 -\n  KLEFF = 1e-9 s\n"
		"[MOISTURE_TRANSPORT]\n  FUNCTION = lgKl(Theta_l)\n    0 0.1 0.2 0.3\n    -20 -14 -11 -9\n";
// Differs from the block above in two ways: the liquid function is a diffusivity instead of a
// conductivity, and KLEFF is absent. This lets the cases show that such a material depends on the
// Kirchhoff flag.
const char * const TRANSPORT_DL =
		"[TRANSPORT_BASE_PARAMETERS]\n  KG = 1e-6 s\n  LAMBDA = 0.5 W/mK\n  MEW = 10 -\n"
		"[MOISTURE_TRANSPORT]\n  FUNCTION = lgDl(Theta_l)\n    0 0.1 0.2 0.3\n    -12 -10 -9 -8\n";
// Without MEW there are no vapour diffusion data, and without a function no liquid transport. With
// the moisture balance this passes only for a material flagged both water-tight and vapour-tight.
const char * const TRANSPORT_HEAT_ONLY = "[TRANSPORT_BASE_PARAMETERS]\n  KG = 1e-6 s\n  LAMBDA = 0.5 W/mK\n";

/*! A model with one material file, the balance flags and project flags of a case. */
struct MaterialModel {
	// The digits after the underscore in fileName become the material's ID, so names follow the
	// pattern "brick_12.m6".
	MaterialModel(const std::string & fileName, const std::string & text, unsigned int balanceFlags) {
		KORVINA::MaterialReference ref;
		ref.m_displayName = "M";
		ref.m_filename = ZEK::Path("${Project Directory}/" + fileName);
		model.m_project.m_materials.m_materials.push_back(ref);
		// The reference holds a placeholder path, which can be resolved only once the project
		// directory is mapped to the scratch folder.
		model.m_project.m_placeholders["Project Directory"] = ZEK::Path(dir.str());
		dir.write(fileName, text);
		model.m_balanceFlags = balanceFlags;
		model.m_project.m_disc.XSteps.m_data = { 0.01, 0.02 };
		model.m_project.m_disc.YSteps.m_data = { 1 };
		model.m_project.m_disc.ZSteps.m_data = { 1 };
		// the project defaults switch most flags on: every case starts from all flags off
		for (int f = 0; f < KORVINA::Init::NUM_F; ++f)
			setFlag(static_cast<KORVINA::Init::flag_t>(f), false);
	}
	// Flags are set through their keyword name, looked up from the enum value, so callers need not
	// spell the names.
	void setFlag(KORVINA::Init::flag_t flag, bool state = true) {
		model.m_project.m_init.m_flags[flag].set(KORVINA::KeywordList::Keyword("Init::flag_t", flag), state);
	}

	// Declared before the model, so the folder exists first and outlives the model on destruction.
	KorvinaTest::ScratchDir dir;
	ModelImpl model;
};

const unsigned int HEAT_MOISTURE = BE_ENERGY | BE_MOISTURE;

} // namespace


TEST(MaterialSetup, ReadsEveryReferenceAndChecksRequirements) {
	// A null error means that setup must succeed. Otherwise the text is the complete exception
	// stack, innermost message first, with '|' between the levels.
	struct Case {
		const char * file; std::string text; unsigned int flags; bool kirchhoff; const char * error;
	};
	const std::vector<Case> cases = {
		// a pure heat simulation needs no moisture functions at all
		{ "heat_11.m6", materialText("Heat only", "", TRANSPORT_HEAT_ONLY, false), BE_ENERGY, false, nullptr },
		{ "brick_12.m6", materialText("Brick", "", TRANSPORT_KL), HEAT_MOISTURE, false, nullptr },
		// the material library stops a material without liquid function first
		{ "dry_13.m6", materialText("Dry", "", TRANSPORT_HEAT_ONLY), HEAT_MOISTURE, false,
		  "Material is not water tight and no liquid transport function is given!|"
		  "Error initializing moisture transport functionality for calculation.|Error initializing material 'Dry'." },
		{ "wet_18.m6", materialText("Water tight", "WATER_TIGHT", TRANSPORT_HEAT_ONLY), HEAT_MOISTURE, false,
		  "Error during initialization of material 'Water tight' [#18]:\n"
		  "Missing or incomplete parametrization for water vapor diffusion." },
		{ "tight_14.m6", materialText("Tight", "WATER_TIGHT VAPOR_TIGHT", TRANSPORT_HEAT_ONLY), HEAT_MOISTURE, false,
		  nullptr },
		{ "nolambda_15.m6", materialText("No lambda", "", "[TRANSPORT_BASE_PARAMETERS]\n  KG = 1e-6 s\n  MEW = 10 -\n"),
		  BE_ENERGY, false,
		  "Error during initialization of material 'No lambda' [#15]:\n"
		  "Missing or incomplete parametrization for thermal transport. Cannot simulate with energy balance "
		  "equation." },
		// a Dl(Thetal) function needs the Kirchhoff potential
		{ "dl_16.m6", materialText("Diffusivity", "", TRANSPORT_DL), HEAT_MOISTURE, false,
		  "Error during initialization of material 'Diffusivity' [#16]:\n"
		  "Missing Kl(ThetaL) spline data. If not available or when Dl(Thetal) shall be used, the "
		  "Kirchhoff-potential calculation must be enabled." },
		{ "dl_17.m6", materialText("Diffusivity", "", TRANSPORT_DL), HEAT_MOISTURE, true, nullptr },
		{ "air_19.m6", materialText("Brick", "AIR_TIGHT", TRANSPORT_KL), HEAT_MOISTURE | BE_AIR, false, nullptr },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.file);
		// A fresh model and folder per case keep flags and materials of one case out of the next.
		MaterialModel m(c.file, c.text, c.flags);
		if (c.kirchhoff)
			m.setFlag(KORVINA::Init::F_UseKirchhoffPotential);
		KorvinaTest::MessageRecorder rec;
		const std::string error = KorvinaModelTest::thrownStack([&] { m.model.setupMaterials(); });
		EXPECT_EQ(error, c.error ? c.error : "<no exception>");
		// This also holds for the failing cases: the material is already in the list, with its ID,
		// when the requirement check throws.
		ASSERT_EQ(m.model.m_materials.size(), 1u);
		// The expected ID is taken from the file name: for "heat_11.m6" the text after '_' is
		// "11.m6", and stoi stops at the dot and gives 11.
		EXPECT_EQ(m.model.m_materials[0].m_ID, std::stoi(std::string(c.file).substr(std::string(c.file).find('_') + 1)));
	}
}


TEST(MaterialSetup, MaterialsKeepTheOrderOfTheReferencesAndAReadErrorPropagates) {
	MaterialModel m("brick_21.m6", materialText("Brick", "", TRANSPORT_KL), HEAT_MOISTURE);
	m.dir.write("heat_22.m6", materialText("Heat", "", TRANSPORT_HEAT_ONLY));
	KORVINA::MaterialReference second;
	second.m_filename = ZEK::Path("${Project Directory}/heat_22.m6");
	m.model.m_project.m_materials.m_materials.push_back(second);
	// The moisture balance has to go before setup, since the second file has no liquid transport
	// function and would be refused as in the case 'Dry' above.
	m.model.m_balanceFlags = BE_ENERGY;
	KorvinaTest::MessageRecorder rec;
	m.model.setupMaterials();
	ASSERT_EQ(m.model.m_materials.size(), 2u);
	EXPECT_EQ(m.model.m_materials[0].m_ID, 21);
	EXPECT_EQ(m.model.m_materials[1].m_ID, 22);

	MaterialModel missing("brick_23.m6", materialText("Brick", "", TRANSPORT_KL), BE_ENERGY);
	// The constructor wrote brick_23.m6, but the reference now names a file that was never
	// written. Any exception satisfies the check; its text is left open.
	missing.model.m_project.m_materials.m_materials[0].m_filename = ZEK::Path("${Project Directory}/none_24.m6");
	EXPECT_NE(KorvinaModelTest::thrownText([&] { missing.model.setupMaterials(); }), "<no exception>");
}


// The material asks for gravity but has no liquid function. If gravity is unavailable, setup warns
// and makes it water-tight, so the missing function no longer matters. MEW must stay in the text,
// because a water-tight material still needs vapour diffusion data.
TEST(MaterialSetup, GravityRequiringMaterial) {
	struct Case {
		const char * label; bool buoyancy; bool rsym; int yWidths; bool strict; const char * problem;
	};
	const std::vector<Case> cases = {
		{ "1D with buoyancy", true, false, 1, false, "transport in y-direction is not possible" },
		{ "1D without buoyancy", false, false, 1, false, "liquid gravity is disabled" },
		{ "2D without buoyancy", false, false, 3, false, "liquid gravity is disabled" },
		{ "2D with buoyancy", true, false, 3, false, nullptr },
		{ "rotation symmetric", true, true, 1, false, nullptr },
		{ "strict", false, false, 1, true, "liquid gravity is disabled" },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.label);
		// without liquid functions: the check passes only because the material becomes water-tight
		MaterialModel m("grav_31.m6", materialText("Heavy", "LIQUID_TRANSPORT_REQUIRES_GRAVITY",
												   "[TRANSPORT_BASE_PARAMETERS]\n  KG = 1e-6 s\n  LAMBDA = 0.5 W/mK\n  MEW = 10 -\n"),
						HEAT_MOISTURE);
		if (c.buoyancy)
			m.setFlag(KORVINA::Init::F_UseBouyancyLiquid);
		if (c.strict)
			m.setFlag(KORVINA::Init::F_UseStrictMaterialChecks);
		// A single z step of 0 selects the rotation-symmetric geometry, which the assertion below
		// confirms. There one y width is enough for gravity, unlike in the 1D case.
		if (c.rsym)
			m.model.m_project.m_disc.ZSteps.m_data = { 0 };
		m.model.m_project.m_disc.YSteps.m_data.assign(static_cast<std::size_t>(c.yWidths), 0.1);
		ASSERT_EQ(m.model.m_project.m_disc.geometry() == KORVINA::Disc::GT_RSym, c.rsym);

		KorvinaTest::MessageRecorder rec;
		const std::string error = KorvinaModelTest::thrownText([&] { m.model.setupMaterials(); });
		// The sentence shared by the strict error and the lenient warning; the warning only
		// appends what is done about it. It stays empty for cases where gravity is available.
		const std::string problem = c.problem ? std::string("Material 'Heavy' requires gravity for liquid water "
															"transport, but ") + c.problem + "." : std::string();
		std::vector<std::string> warnings;
		for (const auto & e : rec.m_entries)
			if (e.type == ZEK::MessageType::Warning)
				warnings.push_back(e.msg);
		// Strict checks turn the same problem into an exception, and no warning may be given
		// besides.
		if (c.strict) {
			EXPECT_EQ(error, problem);
			EXPECT_TRUE(warnings.empty());
			continue;
		}
		if (c.problem) {
			EXPECT_EQ(error, "<no exception>");
			ASSERT_EQ(warnings.size(), 1u);
			EXPECT_EQ(warnings[0], problem + " Liquid water transport is disabled for this material.");
			EXPECT_TRUE(m.model.m_materials[0].m_identification.hasFlag(PORA::MaterialIdentification::WATER_TIGHT));
		}
		else {
			// gravity available: the missing liquid function is an error
			EXPECT_EQ(error, "Error initializing material 'Heavy'.");
		}
	}
}


TEST(MaterialSetup, StrictChecksReachTheMaterialLibrary) {
	// a falling liquid conductivity is only a warning of the material library unless checks are strict
	const std::string falling = materialText("Falling", "",
			"[TRANSPORT_BASE_PARAMETERS]\n  KG = 1e-6 s\n  LAMBDA = 0.5 W/mK\n  MEW = 10 -\n"
			"[MOISTURE_TRANSPORT]\n  FUNCTION = lgKl(Theta_l)\n    0 0.1 0.2 0.3\n    -20 -14 -15 -9\n");
	// The logarithm drops from -14 at 0.1 to -15 at 0.2, which makes the conductivity fall
	// although the liquid content rises.
	MaterialModel lenient("fall_41.m6", falling, HEAT_MOISTURE);
	KorvinaTest::MessageRecorder rec;
	EXPECT_EQ(KorvinaModelTest::thrownText([&] { lenient.model.setupMaterials(); }), "<no exception>");

	MaterialModel strict("fall_42.m6", falling, HEAT_MOISTURE);
	strict.setFlag(KORVINA::Init::F_UseStrictMaterialChecks);
	EXPECT_NE(KorvinaModelTest::thrownText([&] { strict.model.setupMaterials(); }), "<no exception>");
}
