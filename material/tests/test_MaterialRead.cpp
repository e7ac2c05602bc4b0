/*
 * Checks how a Material is read from a text file, prepared for calculation and evaluated. The
 * tests take fixture files from DATA_DIR or write short texts into a ScratchDir, read them, and
 * compare public members with the values in the text. Curves are evaluated after
 * prepareCalculation, whose argument says whether the moisture balance is solved. For failing
 * input, readErrors turns the exception into its list of messages, innermost cause first and
 * outermost context last. A MessageRecorder is created ahead of the calls whose progress messages
 * and warnings are counted.
 */
#include <PORA/Material.h>

#include <ZEK/Exception.h>
#include <ZEK/MathFunctions.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include <KorvinaTest/ScratchDir.h>
#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ExceptionText.h>
#include <KorvinaTest/PipeWatch.h>

using namespace PORA;

namespace {

const std::string DATA_DIR = KORVINA_TEST_DATA_DIR;

/*! The content of a fixture file. */
std::string fixture(const std::string & name) {
	// Binary mode hands over the bytes unchanged, which the test on line ends relies on. A file
	// that cannot be opened gives an empty string instead of an error; the callers then fail
	// later, when a search in the text finds nothing.
	std::ifstream in(DATA_DIR + "/" + name, std::ios::binary);
	std::stringstream strm;
	strm << in.rdbuf();
	return strm.str();
}

// Sixteen bytes: eight of magic text, a separator, three digits of major version, a separator and
// three digits of minor version. Here that gives version 6.2.
const char * const HEADER = "K6MAPQX! 006.002";

/*! A small valid material text with header. */
std::string smallMaterial(const std::string & extraLines = std::string()) {
	// The extra lines follow the transport base parameters. Without a section title of their own
	// they therefore count as transport parameters, as the LAMBDA_V lines of the anisotropy test
	// do. No functions or models are included, so curve groups stay empty unless the caller adds
	// them.
	return std::string(HEADER) + "\n[IDENTIFICATION]\n  NAME = en:Small\n[STORAGE_BASE_PARAMETERS]\n"
			"  RHO = 1000 kg/m3\n  CE = 1000 J/kgK\n  THETA_POR = 0.5 m3/m3\n[TRANSPORT_BASE_PARAMETERS]\n  LAMBDA = 1 W/mK\n  KG = 1e-8 s\n"
			+ extraLines;
}

/*! Reads the file and returns the caught exception's messages (empty when reading succeeds). */
std::vector<std::string> readErrors(Material & m, const std::string & path) {
	// Only ZEK::Exception is turned into messages. Any other exception type leaves the function
	// and fails the calling test.
	try {
		m.read(ZEK::Path(path));
	}
	catch (ZEK::Exception & ex) {
		// The order matters to the callers: the first entry is the cause, the last one the message
		// of the outermost level.
		return KorvinaTest::messages(ex);
	}
	return std::vector<std::string>();
}

} // namespace


TEST(MaterialRead, CompleteFileIsReadPreparedAndEvaluated) {
	KorvinaTest::MessageRecorder rec;
	Material m;
	m.read(ZEK::Path(DATA_DIR + "/wall_123.m6"));

	// The ID comes from the digits in the file name, the version from the header line.
	EXPECT_EQ(m.m_ID, 123);
	EXPECT_EQ(m.m_majorVersion, 6);
	EXPECT_EQ(m.m_minorVersion, 2);
	EXPECT_EQ(m.m_anisotropy, 0);
	EXPECT_EQ(m.m_filename.str(), DATA_DIR + "/wall_123.m6");
	// The progress message carries the bare file name, while m_filename keeps the whole path.
	EXPECT_EQ(rec.count(ZEK::MessageType::Progress, "Reading material file 'wall_123.m6'."), 1);

	// identification
	const MaterialIdentification & id = m.m_identification;
	EXPECT_EQ(id.m_name.string("en", false), "Test wall");
	EXPECT_EQ(id.m_name.string("de", false), "Testwand");
	EXPECT_EQ(id.m_category.m_categories[0], 3);
	EXPECT_EQ(id.m_category.m_categories[1], 6);
	EXPECT_EQ(id.m_flags, static_cast<unsigned int>(MaterialIdentification::WOOD));
	EXPECT_EQ(id.m_color.m_red, 0x80);
	EXPECT_EQ(id.m_hatching, 5);
	// The extra parentheses keep the commas of the braced list from being taken as separators of
	// macro arguments. The order of the file is kept, the values are not sorted.
	EXPECT_EQ(id.m_dbTypes, (std::vector<int>{1, 7, 3}));
	EXPECT_EQ(id.m_qualityFlags, 255u);

	// base parameters in base units
	EXPECT_DOUBLE_EQ(m.m_paraStorage[Material::MP_RHO].value, 1500);
	// The name is set together with the value; an empty name marks a parameter that was not given.
	EXPECT_EQ(m.m_paraStorage[Material::MP_RHO].name, "RHO");
	EXPECT_DOUBLE_EQ(m.m_paraStorage[Material::MP_THETA_EFF].value, 0.35);
	EXPECT_DOUBLE_EQ(m.m_paraTransport[Material::MP_LAMBDA].value, 0.5);
	EXPECT_DOUBLE_EQ(m.m_paraTransport[Material::MP_KG].value, 1e-6);
	EXPECT_DOUBLE_EQ(m.m_paraMechanical[Material::MP_ALPHA].value, 1e-5);
	// The fixture has no THETA_80, so the slot must still be empty here. Only then does the check
	// after the preparation prove that the value was derived.
	EXPECT_TRUE(m.m_paraStorage[Material::MP_THETA_80].name.empty());

	// function groups
	EXPECT_EQ(m.m_thermalStorage.m_functions[0].size(), 3u);
	EXPECT_EQ(m.m_moistureStorage.m_functions[0].size(), 5u);
	EXPECT_EQ(m.m_moistureStorage.m_functions[1].size(), 5u);
	EXPECT_EQ(m.m_moistureTransport[0].m_functions[0].size(), 4u);
	EXPECT_EQ(m.m_moistureTransport[0].m_modelData.count("SERIAL_PARALLEL"), 1u);
	EXPECT_EQ(m.m_thermalTransport[0].m_functions[2].size(), 2u);
	EXPECT_EQ(m.m_airTransport[0].m_functions[0].size(), 2u);
	EXPECT_EQ(m.m_vaporContactResistance.m_functions[0].size(), 2u);
	EXPECT_DOUBLE_EQ(m.m_vaporContactResistance.m_para[0], 0.5);

	// With the moisture balance on, the moisture groups are prepared as well, so vapour and liquid
	// transport can show up in the flags below.
	m.prepareCalculation(true);
	EXPECT_EQ(m.parametrizationFlags(), Material::PF_HEAT_CONDUCTION | Material::PF_VAPOR_DIFFUSION |
			  Material::PF_LIQUID_TRANSPORT | Material::PF_AIR_TRANSPORT);

	// heat: standard conduction model (the ice curve does not select a model), inverse storage
	EXPECT_NEAR(m.m_thermalTransport[0].lambda_Thetal_T(0.1, 293.15, 0), 0.556, 1e-12);
	// The inverse storage curve is anchored at 293.15 K for the argument 0. The argument 2.5e7
	// lies 20 K above that, an average of 1.25e6 per kelvin.
	EXPECT_NEAR(m.m_thermalStorage.m_Tu.value(0), 293.15, 1e-9);
	EXPECT_NEAR(m.m_thermalStorage.m_Tu.value(2.5e7), 313.15, 1e-9);

	// moisture storage both ways
	EXPECT_NEAR(m.m_moistureStorage.Thetal_pl(-1e6, 293.15), 0.1, 1e-12);
	// The last argument is a starting pressure for an iterative inversion. It is a decade away
	// from the result, so returning it unchanged would fail the check.
	EXPECT_NEAR(m.m_moistureStorage.pl_Thetal(0.1, 293.15, -1e5), -1e6, 1e-3);
	EXPECT_DOUBLE_EQ(m.m_moistureStorage.Thetal_pl(0, 293.15), 0.35);

	// THETA_80 derived from the storage function at 80 % relative humidity
	const double pl80 = std::log(0.8) * 1000 * 461.89 * 293.15;
	EXPECT_EQ(m.m_paraStorage[Material::MP_THETA_80].name, "THETA_80");
	// The pressure follows from ln(RH) * density * gas constant * T, about -3.02e7 Pa for 80 %.
	// The stored value must be the storage function at just this point.
	EXPECT_DOUBLE_EQ(m.m_paraStorage[Material::MP_THETA_80].value, m.m_moistureStorage.Thetal_pl(pl80, 293.15));
	// The bounds are neighbouring points of the retention curve: 0.1 belongs to log pC = 6, and
	// the pressure above has log pC of about 7.48. They catch the case that the derived value and
	// the function are wrong in the same way.
	EXPECT_GT(m.m_paraStorage[Material::MP_THETA_80].value, 0.02);
	EXPECT_LT(m.m_paraStorage[Material::MP_THETA_80].value, 0.1);

	// transport
	EXPECT_NEAR(m.m_moistureTransport[0].Kl_Thetal(0.1), 1e-14, 1e-26);
	// Half of the KG of 1e-6 read above is left at a moisture content of 0.2. The tolerance has to
	// lie far below the tiny value, otherwise a result of zero would pass too.
	EXPECT_NEAR(m.m_airTransport[0].Kg_Thetal(0.2), 5e-7, 1e-18);
	EXPECT_GT(m.m_moistureTransport[0].Kv_Thetal(0.0, 0.5), 0);

	// a copy of a prepared material is prepared as well
	const Material copy(m);
	// The copy is evaluated without a prepareCalculation of its own, so copying has to carry the
	// derived curves and flags along.
	EXPECT_EQ(copy.parametrizationFlags(), m.parametrizationFlags());
	EXPECT_NEAR(copy.m_moistureStorage.Thetal_pl(-1e6, 293.15), 0.1, 1e-12);
}

// The ID is the number after the last underscore: 'a_b_7.m6' gives 7. A name without such a number
// gives 0 and a warning, but the file is still read. With the extension 'mat' the ID is 0 too, yet
// no warning is expected.
TEST(MaterialRead, FileNameGivesID) {
	KorvinaTest::ScratchDir dir;
	struct Case { const char * name; int id; bool warning; };
	const Case cases[] = {
		{ "wall_123.m6", 123, false },
		{ "a_b_7.m6", 7, false },
		{ "wall.m6", 0, true },
		{ "wall_x.m6", 0, true },
		{ "wall.mat", 0, false },
	};
	for (const Case & c : cases) {
		// A new recorder for each case keeps the warnings of earlier cases out of the count.
		KorvinaTest::MessageRecorder rec;
		const std::string path = dir.write(c.name, smallMaterial());
		Material m;
		m.read(ZEK::Path(path));
		EXPECT_EQ(m.m_ID, c.id) << c.name;
		const std::string warning = "Invalid format for material file, '<name>_xxx.m6' expected, with xxx as ID number. "
									"Filename was '" + path + "'.";
		EXPECT_EQ(rec.count(ZEK::MessageType::Warning, warning), c.warning ? 1 : 0) << c.name;
	}
}

// The expected messages depend on how far the reading gets: opening, header, or the first section
// line. Each level that is passed adds its own message to the stack.
TEST(MaterialRead, HeaderAndFileErrors) {
	KorvinaTest::ScratchDir dir;
	KorvinaTest::MessageRecorder rec;
	{
		// bytes 8 and 12 are not looked at
		Material m;
		// Version digits are decimal despite the leading zeros: '013' gives 13, not the octal 11.
		m.read(ZEK::Path(dir.write("v_1.m6", "K6MAPQX!x007y013\n[IDENTIFICATION]\nNAME = en:v\n")));
		EXPECT_EQ(m.m_majorVersion, 7);
		EXPECT_EQ(m.m_minorVersion, 13);
	}
	// The messages run from the cause outwards. '%1' stands for the path of the scratch file, and
	// an empty string marks a message whose text is not compared.
	struct Case { const char * name; std::string content; std::vector<std::string> messages; };
	// Only the name is formed here; no file is written, so opening it has to fail.
	const std::string missing = dir.path("missing_1.m6");
	// A difference in the first half of the magic text is reported as a file that cannot be
	// opened, one in the second half by its own message. Errors behind a valid header carry three
	// messages instead of two, because the reading of the sections adds one. Section titles are
	// case-sensitive: '[heat_transport]' is not taken as a title.
	const Case cases[] = {
		{ "binary_1.m6", "K6MBPQX! 006.002\n", { "Cannot open file: '%1'", "Error reading material from file '%1'." } },
		{ "magic_1.m6", "K6MAPQXX 006.002\n", { "Wrong second magic number in V6 - ASCII material file!",
												"Error reading material from file '%1'." } },
		{ "short_1.m6", "[IDENT]\n", { "", "Error reading material from file '%1'." } },
		{ "comments_1.m6", "; only\n;comments\n\n    \n;and more\n", { "Bad header in material file.",
																		 "Error reading material from file '%1'." } },
		{ "content_1.m6", std::string(HEADER) + "\nRHO = 1 kg/m3\n[IDENTIFICATION]\n", {
			"Expected section header in first non-empty line:\n'RHO = 1 kg/m3'", "Error reading material file '%1'.",
			"Error reading material from file '%1'." } },
		{ "lower_1.m6", std::string(HEADER) + "\n[heat_transport]\n", {
			"Expected section header in first non-empty line:\n'[heat_transport]'", "Error reading material file '%1'.",
			"Error reading material from file '%1'." } },
	};
	for (const Case & c : cases) {
		const std::string path = dir.write(c.name, c.content);
		Material m;
		const std::vector<std::string> msgs = readErrors(m, path);
		// Has to stop the test here, since the unsigned subtraction in the next line would wrap
		// around if fewer messages came than expected.
		ASSERT_GE(msgs.size(), c.messages.size()) << c.name;
		// The lists are aligned at their outer ends. With four messages and three expected ones
		// the offset is 1, and the extra innermost message is ignored.
		const std::size_t offset = msgs.size() - c.messages.size();
		for (std::size_t i = 0; i < c.messages.size(); ++i) {
			if (c.messages[i].empty())
				continue;	// the base library's own text
			std::string expected = c.messages[i];
			const std::size_t p = expected.find("%1");
			if (p != std::string::npos)
				expected.replace(p, 2, path);
			EXPECT_EQ(msgs[offset + i], expected) << c.name;
		}
	}
	// a file that cannot be opened: one message, not wrapped
	Material m;
	EXPECT_EQ(readErrors(m, missing), (std::vector<std::string>{ "Cannot open file: '" + missing + "'" }));
	// a pipe or a directory at the name is not opened (a pipe would wait for a writer)
	const std::string pipe = dir.path("pipe_1.m6");
	// The pipe must really exist, otherwise the loop below would meet a missing file instead of an
	// entry of the wrong kind.
	ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
	const std::string folder = dir.path("folder_1.m6");
	std::filesystem::create_directory(folder);
	for (const std::string & entry : { pipe, folder }) {
		// An open for reading on a pipe without a writer does not return. The watch is set up
		// before the read so that the test can tell whether that happened.
		KorvinaTest::PipeWatch watch(pipe);
		Material read;
		EXPECT_EQ(readErrors(read, entry),
				  (std::vector<std::string>{ "Cannot open file: '" + entry + "' (it is not a regular file)" }));
		EXPECT_FALSE(watch.blocked()) << entry;
	}
}

// A text without the magic line is taken as version 5.6, although no version is written in it. The
// rest of the test covers the section names and spellings belonging to that format.
TEST(MaterialRead, HeaderlessFileOfThePreviousGeneration) {
	KorvinaTest::MessageRecorder rec;
	Material m;
	m.read(ZEK::Path(DATA_DIR + "/oldstyle_55.m6"));
	EXPECT_EQ(m.m_majorVersion, 5);
	EXPECT_EQ(m.m_minorVersion, 6);
	EXPECT_EQ(m.m_ID, 55);
	EXPECT_EQ(m.m_identification.m_name.string("en", false), "Old concrete");
	EXPECT_EQ(m.m_identification.m_category.m_categories[0], 5);
	EXPECT_EQ(m.m_identification.m_hatching, 3);		// from the category, not from the HATCHING line
	EXPECT_EQ(m.m_identification.m_flags, static_cast<unsigned int>(MaterialIdentification::AIR_TIGHT));
	EXPECT_EQ(m.m_identification.m_samplingDate, "1.1.2000");
	EXPECT_EQ(m.m_identification.m_date, "Mon, 01 Jan 2001 10:00:00 +0100");
	// GENERAL replaces PARAMETER; old spellings are accepted with a warning
	EXPECT_DOUBLE_EQ(m.m_paraStorage[Material::MP_RHO].value, 2300);
	// The value given under CET is stored under the present name, so later code has to look for CE
	// only.
	EXPECT_EQ(m.m_paraStorage[Material::MP_CE].name, "CE");
	EXPECT_DOUBLE_EQ(m.m_paraStorage[Material::MP_THETA_POR].value, 0.15);
	// Counted before the second file is read, because that text contains the same keyword and
	// would raise the count.
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning, "Keyword 'CET' is deprecated (new -> 'CE')."), 1);
	EXPECT_EQ(m.m_thermalTransport[0].m_functions[0].size(), 2u);

	// the same file without the "[MATERIAL]" line reads the same
	KorvinaTest::ScratchDir dir;
	std::string text = fixture("oldstyle_55.m6");
	// Eleven is the length of the searched text including its line end. If the fixture lacked that
	// line, erase would throw std::out_of_range and the test would fail.
	text.erase(text.find("[MATERIAL]\n"), 11);
	Material m2;
	m2.read(ZEK::Path(dir.write("old_55.m6", text)));
	EXPECT_EQ(m2.m_identification.m_name.string("en", false), "Old concrete");
	EXPECT_DOUBLE_EQ(m2.m_paraStorage[Material::MP_RHO].value, 2300);

	// PARAMETER is used when GENERAL is empty
	Material m3;
	m3.read(ZEK::Path(dir.write("param_3.m6", "[IDENTIFICATION]\nNAME = en:p\n[PARAMETER]\nRHO = 7 kg/m3\n")));
	EXPECT_DOUBLE_EQ(m3.m_paraStorage[Material::MP_RHO].value, 7);
}

TEST(MaterialRead, SectionTitlesAndBaseParameterLines) {
	KorvinaTest::ScratchDir dir;
	KorvinaTest::MessageRecorder rec;
	Material m;
	// The title may be surrounded by blanks or stand without brackets, as AIR_TRANSPORT does. The
	// mechanical section shows that keywords are not tied to their section: NAME and FLAGS go to
	// the identification, KLSAT to the transport parameters. An unknown keyword is only warned
	// about, and the lines under MEASURED_DATA are not parsed as parameters.
	m.read(ZEK::Path(dir.write("titles_1.m6", smallMaterial(
		"   [HEAT_TRANSPORT]   \n  FUNCTION = lambda(Theta_ice)\n 0 1\n 1 2\n"
		"AIR_TRANSPORT\n  FUNCTION = Kg(Ol)\n 0 0.5\n 1e-8 0\n"
		"[MECHANICAL_BASE_PARAMETERS]\n  FOO = 1 -\n  NAME = Renamed\n  FLAGS = AIRTIGHT\n  KLSAT = 1e-8 s\n"
		"[MEASURED_DATA]\n  garbage without equals sign\n"))));
	EXPECT_EQ(m.m_thermalTransport[0].m_functions[2].size(), 2u);
	EXPECT_EQ(m.m_airTransport[0].m_functions[0].size(), 2u);
	// The later NAME replaces 'Small' from the identification section.
	EXPECT_EQ(m.m_identification.m_name.string("en", false), "Renamed");
	EXPECT_EQ(m.m_identification.m_flags, static_cast<unsigned int>(MaterialIdentification::AIR_TIGHT));
	// KLSAT is an old spelling; the value is filed under KLEFF.
	EXPECT_EQ(m.m_paraTransport[Material::MP_KLEFF].name, "KLEFF");
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning, "Invalid or deprecated keyword 'FOO'."), 1);

	struct Case { const char * line; std::string inner; };
	// A value needs both one complete number and a unit. '1,5e3' lacks a valid number and the
	// unit, and the complaint about the number is the one expected. An empty inner text means that
	// only the outer messages are compared.
	const Case cases[] = {
		{ "RHO = 1500", "Invalid format of argument '1500' to keyword 'RHO'." },
		{ "RHO = abc kg/m3", "Invalid format of argument 'abc kg/m3' to keyword 'RHO'." },
		{ "LAMBDA = 0,6 W/mK", "Invalid format of argument '0,6 W/mK' to keyword 'LAMBDA': '0,6' is not one number "
		  "(with '.' as decimal point)." },
		{ "RHO = 1,5e3", "Invalid format of argument '1,5e3' to keyword 'RHO': '1,5e3' is not one number "
		  "(with '.' as decimal point)." },
		{ "RHO =  ", "Missing value to parameter RHO." },
		{ "RHO 1500 kg/m3", "Expected keyword, got 'RHO 1500 kg/m3'!" },
		{ "RHO = 1500 kg/m4", "" },		// the unit list's own error
	};
	for (const Case & c : cases) {
		const std::string path = dir.write("bad_2.m6", std::string(HEADER) + "\n[STORAGE_BASE_PARAMETERS]\n" + c.line + "\n");
		Material bad;
		const std::vector<std::string> msgs = readErrors(bad, path);
		// Four levels are needed for the index size() - 4 below: the line, the parameter section,
		// the sections of the file and the whole file.
		ASSERT_GE(msgs.size(), 4u) << c.line;
		if (!c.inner.empty()) {
			EXPECT_EQ(msgs[msgs.size() - 4], c.inner) << c.line;
		}
		EXPECT_EQ(msgs[msgs.size() - 3], "Error reading material base parameter section!");
		EXPECT_EQ(msgs[msgs.size() - 2], "Error reading material file '" + path + "'.");
		EXPECT_EQ(msgs[msgs.size() - 1], "Error reading material from file '" + path + "'.");
	}
}

// The index of a transport group is its direction: 0 for the main one, 1 for V, 2 for W.
// m_anisotropy holds the highest index in use, so W data require V data.
TEST(MaterialRead, Anisotropy) {
	KorvinaTest::ScratchDir dir;
	KorvinaTest::MessageRecorder rec;
	Material m;
	m.read(ZEK::Path(DATA_DIR + "/anisotropic_7.m6"));
	EXPECT_EQ(m.m_anisotropy, 2);
	EXPECT_EQ(m.m_minorVersion, 1);
	EXPECT_EQ(m.m_thermalTransport[1].m_functions[2].size(), 2u);
	m.prepareCalculation(false);
	EXPECT_NEAR(m.m_thermalTransport[0].lambda_Thetal_T(0, 293.15, 0), 0.1, 1e-12);
	EXPECT_NEAR(m.m_thermalTransport[1].lambda_Thetal_T(0, 293.15, 0), 0.2, 1e-12);
	// A moisture content of 0.1 raises the conductivity by 0.056, as in the first test where 0.5
	// becomes 0.556. The dry value of this direction is thus 0.3.
	EXPECT_NEAR(m.m_thermalTransport[2].lambda_Thetal_T(0.1, 293.15, 0), 0.356, 1e-12);
	EXPECT_NEAR(m.m_airTransport[1].Kg_Thetal(0), 2e-7, 1e-20);
	EXPECT_NEAR(m.m_airTransport[2].Kg_Thetal(0), 3e-7, 1e-20);
	// no moisture balance: the moisture transport groups stay unprepared
	EXPECT_EQ(m.parametrizationFlags(), Material::PF_HEAT_CONDUCTION | Material::PF_AIR_TRANSPORT);

	// a V parameter alone makes the material anisotropic with empty V groups
	Material v;
	v.read(ZEK::Path(dir.write("v_1.m6", smallMaterial("  LAMBDA_V = 2 W/mK\n"))));
	EXPECT_EQ(v.m_anisotropy, 1);
	EXPECT_TRUE(v.m_thermalTransport[1].m_functions[0].empty());

	// a W-direction group whose parameter is missing has no conduction: the material loses bit 1
	Material w;
	w.read(ZEK::Path(dir.write("w_1.m6", smallMaterial("  LAMBDA_V = 2 W/mK\n  KG_V = 1e-8 s\n  KG_W = 1e-8 s\n"))));
	// KG_W alone is enough to make the third direction exist, although its conductivity is
	// missing.
	EXPECT_EQ(w.m_anisotropy, 2);
	w.prepareCalculation(false);
	// KG is given for all three directions, so air transport remains.
	EXPECT_EQ(w.parametrizationFlags(), Material::PF_AIR_TRANSPORT);

	// W data without V data
	const std::string path = DATA_DIR + "/only_w_9.m6";
	Material bad;
	EXPECT_EQ(readErrors(bad, path), (std::vector<std::string>{
		"Found W-direction parameters but no V-direction parameters are given. Invalid anisotropic material format!",
		"Error reading material file '" + path + "'.",
		"Error reading material from file '" + path + "'." }));
}

TEST(MaterialRead, PreparationAndParametrizationFlags) {
	KorvinaTest::ScratchDir dir;
	KorvinaTest::MessageRecorder rec;

	// a material that was never read: no direction examined, no storage function
	Material never;
	// Heat conduction and air transport are reported until a direction is found that lacks them,
	// while vapour and liquid transport need a storage function.
	EXPECT_EQ(never.parametrizationFlags(), Material::PF_HEAT_CONDUCTION | Material::PF_AIR_TRANSPORT);

	// an AIR material gets THETA_80 from the vapour density at 80 % relative humidity
	Material air;
	air.read(ZEK::Path(dir.write("air_1.m6", std::string(HEADER) + "\n[IDENTIFICATION]\n  NAME = en:Air\n  FLAGS = AIR\n"
		"[STORAGE_BASE_PARAMETERS]\n  RHO = 1.2 kg/m3\n  CE = 1000 J/kgK\n"
		"[TRANSPORT_BASE_PARAMETERS]\n  LAMBDA = 0.025 W/mK\n  MEW = 1 -\n  KG = 1e-3 s\n")));
	air.prepareCalculation(true);
	// A vapour density of about 0.0138 kg/m3, divided by 1000 kg/m3 for water, gives the volume
	// fraction 1.38e-5.
	EXPECT_DOUBLE_EQ(air.m_paraStorage[Material::MP_THETA_80].value, 1.3808347752742852e-05);
	EXPECT_EQ(air.m_paraStorage[Material::MP_THETA_80].IO_unit.name(), "m3/m3");
	// no liquid transport for air
	EXPECT_EQ(air.parametrizationFlags() & Material::PF_LIQUID_TRANSPORT, 0);

	// a THETA_80 of the file is kept
	Material given;
	std::string text = fixture("wall_123.m6");
	// The line is put in front of THETA_CAP so that it lands among the storage parameters. If the
	// fixture had no such line, insert would throw.
	text.insert(text.find("  THETA_CAP"), "  THETA_80 = 0.05 m3/m3\n");
	given.read(ZEK::Path(dir.write("given_5.m6", text)));
	given.prepareCalculation(true);
	EXPECT_DOUBLE_EQ(given.m_paraStorage[Material::MP_THETA_80].value, 0.05);

	// errors of the transport groups name the material
	Material noKg;
	// The text has no transport parameters at all, and the name holds a blank, so the message
	// below must show the name from the identification and not the file name.
	noKg.read(ZEK::Path(dir.write("nokg_2.m6", std::string(HEADER) + "\n[IDENTIFICATION]\n  NAME = en:No KG\n"
		"[STORAGE_BASE_PARAMETERS]\n  RHO = 1000 kg/m3\n  CE = 1000 J/kgK\n")));
	try {
		noKg.prepareCalculation(false);
		// FAIL returns from the test without throwing, so the handler below does not see it.
		FAIL() << "expected exception";
	}
	catch (ZEK::Exception & ex) {
		EXPECT_STREQ(ex.what(), "Error initializing material 'No KG'.");
		// The last entry of the stack is the outermost one, the same as what() returns.
		EXPECT_EQ(ex.messageStack().back().m_location, "[Material::prepareCalculation]");
	}
}

TEST(MaterialRead, ReadingAgainClearsEverything) {
	KorvinaTest::ScratchDir dir;
	KorvinaTest::MessageRecorder rec;
	Material m;
	// A full material is read and prepared first, so that every group checked below has something
	// left over to be cleared.
	m.read(ZEK::Path(DATA_DIR + "/wall_123.m6"));
	m.prepareCalculation(true);
	m.read(ZEK::Path(dir.write("small_2.m6", smallMaterial())));
	EXPECT_EQ(m.m_ID, 2);
	EXPECT_TRUE(m.m_thermalStorage.m_functions[0].empty());
	EXPECT_TRUE(m.m_moistureStorage.m_functions[0].empty());
	EXPECT_TRUE(m.m_moistureTransport[0].m_modelData.empty());
	EXPECT_TRUE(m.m_airTransport[0].m_functions[0].empty());
	EXPECT_TRUE(m.m_vaporContactResistance.m_functions[0].empty());
	// The cleared value is the default 1, not 0; the first file had set 0.5.
	EXPECT_DOUBLE_EQ(m.m_vaporContactResistance.m_para[0], 1);
	EXPECT_TRUE(m.m_paraStorage[Material::MP_THETA_EFF].name.empty());
	EXPECT_EQ(m.m_identification.m_dbTypes.size(), 0u);
	// The flags found by the earlier preparation must not survive, since they describe the other
	// material. After a read the member holds -1 until they are determined anew.
	EXPECT_EQ(m.m_parametrizationFlags, -1);
}


TEST(MaterialRead, WindowsLineEndsReadAsUnixOnes) {
	KorvinaTest::ScratchDir dir;
	KorvinaTest::MessageRecorder rec;
	std::string text = fixture("wall_123.m6");
	std::string crlf;
	for (char c : text) {
		// Each line feed gets a carriage return in front, so every line of the text ends with one
		// extra character that must not reach the last value of the line.
		if (c == '\n')
			crlf += '\r';
		crlf += c;
	}
	Material m;
	m.read(ZEK::Path(dir.write("wall_124.m6", crlf)));
	EXPECT_EQ(m.m_identification.m_name.string("en", false), "Test wall");
	EXPECT_EQ(m.m_identification.m_qualityFlags, 255u);
	EXPECT_DOUBLE_EQ(m.m_paraStorage[Material::MP_RHO].value, 1500);
	// The last number of the row stands directly before the line end, where a leftover carriage
	// return would spoil it.
	EXPECT_EQ(m.m_moistureStorage.m_functions[0].y(), (std::vector<double>{0.35, 0.3, 0.1, 0.02, 0}));
	// Model parameters are kept as text, so this comparison would show a trailing carriage return
	// that a number conversion might hide.
	EXPECT_EQ(m.m_moistureTransport[0].m_modelData["SERIAL_PARALLEL"].parameter("SP_SP"), "0.5");
}

TEST(MaterialRead, GaussModelBlockInMoistureStorageSection) {
	KorvinaTest::ScratchDir dir;
	KorvinaTest::MessageRecorder rec;
	// The text ends inside the model block, so that each case below can append its own weights,
	// radii and deviations.
	const std::string base = std::string(HEADER) + "\n[IDENTIFICATION]\n  NAME = en:Gauss\n"
		"[STORAGE_BASE_PARAMETERS]\n  RHO = 1800 kg/m3\n  CE = 900 J/kgK\n  THETA_POR = 0.3 m3/m3\n  THETA_EFF = 0.28 m3/m3\n"
		"[TRANSPORT_BASE_PARAMETERS]\n  LAMBDA = 0.8 W/mK\n  KG = 1e-7 s\n"
		"[MOISTURE_STORAGE]\n  [MODEL]\n    TYPE = GAUSS\n    GAUSS_MODALITY = 1\n";
	Material m;
	m.read(ZEK::Path(dir.write("gauss_1.m6", base + "    GAUSS_Wi = 1\n    GAUSS_Ri = 1.52e-6\n    GAUSS_Si = 0.5\n")));
	ASSERT_EQ(m.m_moistureStorage.m_modelData.count("GAUSS"), 1u);
	EXPECT_TRUE(m.m_moistureStorage.m_functions[0].empty());
	// The curve is generated from the model even without the moisture balance.
	m.prepareCalculation(false);
	EXPECT_NEAR(m.m_moistureStorage.Thetal_pl(-1, 293.15), 0.28, 1e-3);
	// The mode is centred at pC = 0.152 / 1.52e-6 = 1e5 Pa, where half of the pore water is left:
	// 0.28 / 2 = 0.14. At 1 Pa, five decades lower, the material is still full.
	EXPECT_NEAR(m.m_moistureStorage.Thetal_pl(-1e5, 293.15), 0.14, 2e-3);
	EXPECT_FALSE(m.m_paraStorage[Material::MP_THETA_80].name.empty());

	// weights that do not sum up to 1 fail the preparation when the moisture balance is solved
	Material bad;
	// The base text already holds a GAUSS_MODALITY of 1 and a second one is appended. The expected
	// sum 0.6 + 0.3 = 0.9 shows that both weights are counted.
	bad.read(ZEK::Path(dir.write("gauss_2.m6", base + "    GAUSS_MODALITY = 2\n    GAUSS_Wi = 0.6\t0.3\n"
		"    GAUSS_Ri = 1e-6\t1e-7\n    GAUSS_Si = 0.5\t0.5\n")));
	try {
		// Must be called with true: without the moisture balance a refused model does not throw.
		bad.prepareCalculation(true);
		FAIL() << "expected exception";
	}
	catch (ZEK::Exception & ex) {
		const std::vector<std::string> msgs = KorvinaTest::messages(ex);
		// The message is searched in the whole stack, because the levels wrapped around it are not
		// the subject here.
		EXPECT_NE(std::find(msgs.begin(), msgs.end(), "Weight factors for MRC Gauss model sum up to 0.9, but sum should be 1."),
				  msgs.end());
	}
}
