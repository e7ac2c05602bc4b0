// Material files written by the editor: header, file name, keyword lines, section order and
// read-back of every fixture of the material model.

#include <PORA/Material.h>

#include <filesystem>
#include <functional>
#include <iomanip>
#include <sstream>

#include <ZEK/Exception.h>
#include <ZEK/Time.h>

#include "EditSideTestSupport.h"
#include "MaterialTestSupport.h"

namespace {

using KorvinaTest::MessageRecorder;
using KorvinaTest::ScratchDir;
using edittest::readFile;

/*! The body as writeASCII() writes it. */
std::string body(PORA::Material & m, bool writeAllKeywords = false) {
	// The material is not const because writing may change it: an empty date is filled in during
	// writeASCII(). The text has indent 0 and no file header, so it can be compared with a file's
	// bytes from position 17 on.
	std::ostringstream strm;
	m.writeASCII(strm, 0, writeAllKeywords);
	return strm.str();
}

/*! Lines of a text. */
std::vector<std::string> linesOf(const std::string & text) {
	// Blank lines are kept as empty strings, which lets a test check the spacing between sections.
	// getline() drops the line break, so a text ending in one gives no extra empty line at the
	// end.
	std::vector<std::string> lines;
	std::istringstream in(text);
	std::string line;
	while (std::getline(in, line))
		lines.push_back(line);
	return lines;
}

/*! Titles of the sections in the order written. */
std::vector<std::string> sectionTitles(const std::string & text) {
	// A title counts only when its bracket is the first character of the line, so this works for
	// text written with indent 0 but finds nothing in indented text.
	std::vector<std::string> titles;
	for (const std::string & line : linesOf(text))
		if (!line.empty() && line[0] == '[')
			titles.push_back(line);
	return titles;
}

/*! A spline from two value lists. */
ZEK::LinearSpline spline(const std::vector<double> & x, const std::vector<double> & y) {
	ZEK::LinearSpline s;
	s.setValues(x, y);
	return s;
}

/*! A material with a name, a date (so that the text does not depend on today) and a few parameters. */
PORA::Material smallMaterial() {
	// One storage and one transport parameter are set and no mechanical one, so the body has
	// exactly two parameter sections after the identification. The section counts in the tests
	// below rely on that.
	PORA::Material m;
	m.m_identification.m_name.setString("Brick", "en");
	m.m_identification.m_date = "01.02.03";
	m.m_paraStorage[PORA::Material::MP_RHO] = ZEK::Parameter("RHO", 1650, "kg/m3");
	m.m_paraTransport[PORA::Material::MP_LAMBDA] = ZEK::Parameter("LAMBDA", 0.6, "W/mK");
	return m;
}

} // namespace


TEST(MaterialWriter, HeaderFileNameAndRenamingMessage) {
	ScratchDir dir;
	struct Case {
		std::string	given;
		bool		renamed;
	};
	// All four names must end as brick.m6: a missing ending is added, a capital one is made small
	// and a foreign one is replaced. Only the third is already right, so only it may pass without
	// a message.
	const Case cases[] = { { "brick", true }, { "brick.M6", true }, { "brick.m6", false }, { "brick.txt", true } };
	for (const Case & c : cases) {
		SCOPED_TRACE(c.given);
		// Removes the file of the pass before, so that the bytes read below come from this pass.
		// In the first pass there is nothing to remove, which is no error.
		std::filesystem::remove(dir.path("brick.m6"));
		PORA::Material m = smallMaterial();
		// The old name differs from the target in each case, also for "brick.m6", which expects no
		// message. So the message depends on whether the given path had to change, while its text
		// quotes this old name and not the given path.
		m.m_filename = ZEK::Path("old/name.m6");
		MessageRecorder rec;
		m.write(ZEK::Path(dir.path(c.given)), false, false);

		const std::string target = dir.path("brick.m6");
		EXPECT_EQ(m.m_filename.str(), target);
		const std::string bytes = readFile(target);
		// The check must stop the test here, since substr(17) throws on a shorter text. The 17
		// bytes are the 16 characters of the header and its line break.
		ASSERT_GE(bytes.size(), 17u);
		EXPECT_EQ(bytes.substr(0, 17), "K6MAPQX! 006.002\n");
		EXPECT_EQ(bytes.substr(17), body(m));

		int renameMessages = 0;
		// Other messages may be recorded as well, so only those about renaming are counted and
		// compared.
		for (const MessageRecorder::Entry & e : rec.m_entries) {
			if (e.msg.find("Renaming") == std::string::npos)
				continue;
			++renameMessages;
			EXPECT_EQ(e.msg, "Renaming material file name 'old/name.m6' to '" + target + "'.");
			EXPECT_EQ(e.type, ZEK::MessageType::Progress);
			EXPECT_EQ(e.fid, "[Material::write]");
			EXPECT_EQ(e.verbose, 2);
		}
		EXPECT_EQ(renameMessages, c.renamed ? 1 : 0);
		// no temporary file is left behind
		EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.str()), std::filesystem::directory_iterator()), 1);
	}
}


// The ending has to be looked for in the file name alone. If the last point of the whole path were
// taken, "lib.v2/brick" would be cut inside the directory name and become "lib.m6".
TEST(MaterialWriter, PointInDirectoryNameKeepsFileName) {
	ScratchDir dir;
	std::filesystem::create_directories(dir.path("lib.v2"));
	PORA::Material m = smallMaterial();
	m.write(ZEK::Path(dir.path("lib.v2/brick")), false, false);
	EXPECT_EQ(m.m_filename.str(), dir.path("lib.v2/brick.m6"));
	EXPECT_TRUE(std::filesystem::exists(dir.path("lib.v2/brick.m6")));

	// the one-argument form keeps the path as given
	PORA::Material m2 = smallMaterial();
	// The material's name and the file on disk differ here: m_filename stays "wall" without ending
	// while the data lies in wall.m6. Code that opens the file later must not expect it under
	// m_filename as it stands.
	m2.write(ZEK::Path(dir.path("lib.v2/wall")));
	EXPECT_EQ(m2.m_filename.str(), dir.path("lib.v2/wall"));
	EXPECT_TRUE(std::filesystem::exists(dir.path("lib.v2/wall.m6")));
}


// With the binary flag the ending .m6 becomes .m6b and the file has 16 bytes. Neither the name nor
// the parameters of the material are in it, so it cannot replace the text form.
TEST(MaterialWriter, BinaryFormIsOnlyTheHeader) {
	ScratchDir dir;
	PORA::Material m = smallMaterial();
	m.write(ZEK::Path(dir.path("brick.m6")), true, false);
	EXPECT_EQ(m.m_filename.str(), dir.path("brick.m6b"));
	// The length 16 is given because the text holds zero bytes. Without it the string would end at
	// the first of them, after ten characters.
	EXPECT_EQ(readFile(dir.path("brick.m6b")), std::string("K6MBPQX!\x06\x02\0\0\0\0\0\0", 16));
}


TEST(MaterialWriter, FailuresAreReported) {
	ScratchDir dir;
	PORA::Material m = smallMaterial();
	// EXPECT_THROW could not look at the exception, so it is caught by hand. FAIL() leaves the
	// test by a return, not by throwing, and so does not end up in the catch block.
	try {
		m.write(ZEK::Path(""), false, false);
		FAIL() << "no exception";
	}
	catch (ZEK::Exception & ex) {
		EXPECT_EQ(std::string(ex.what()), "No filename given.");
		EXPECT_EQ(ex.messageStack().back().m_location, "[Material::write]");
	}

	// a missing directory: the file name is changed nevertheless
	const std::string missing = dir.path("missing/brick.m6");
	// write() does not create directories. The ending is added before the file is opened, so a
	// caller that catches this exception holds a material naming missing/brick.m6, a file that
	// does not exist.
	try {
		m.write(ZEK::Path(dir.path("missing/brick")), false, false);
		FAIL() << "no exception";
	}
	catch (ZEK::Exception & ex) {
		EXPECT_EQ(std::string(ex.what()), "Couldn't write material file '" + missing + "'.");
	}
	EXPECT_EQ(m.m_filename.str(), missing);

	// the target cannot be replaced (it is a directory): reported, and it stays as it was
	std::filesystem::create_directories(dir.path("taken.m6/inside"));
	EXPECT_THROW(m.write(ZEK::Path(dir.path("taken.m6")), false, false), ZEK::Exception);
	EXPECT_TRUE(std::filesystem::is_directory(dir.path("taken.m6/inside")));
	// The single entry is taken.m6. It also shows that the failed attempts left neither a
	// temporary file nor the missing directory.
	EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.str()), std::filesystem::directory_iterator()), 1);
}


TEST(MaterialWriter, BaseParameterSections) {
	PORA::Material m;
	m.m_identification.m_date = "01.02.03";
	// The numbers lie where a plain stream of six digits gets difficult: 1234567 would become
	// 1.23457e+06 there, while the expected text has all seven digits. The keywords are filled up
	// to 24 characters so that the equal signs stand in one column.
	m.m_paraTransport[PORA::Material::MP_LAMBDA] = ZEK::Parameter("LAMBDA", 0.0001, "W/mK");
	m.m_paraTransport[PORA::Material::MP_MEW] = ZEK::Parameter("MEW", 1650, "-");
	m.m_paraMechanical[PORA::Material::MP_ALPHA] = ZEK::Parameter("ALPHA", 1234567, "kg/m3");
	std::ostringstream strm;
	m.writeASCIIParameters(strm, 0, false);
	// no storage parameter set: no storage section at all
	EXPECT_EQ(strm.str(),
			  "\n[TRANSPORT_BASE_PARAMETERS]\n"
			  "  LAMBDA                   = 0.0001 W/mK\n"
			  "  MEW                      = 1650 -\n"
			  "\n"
			  "\n[MECHANICAL_BASE_PARAMETERS]\n"
			  "  ALPHA                    = 1234567 kg/m3\n"
			  "\n");

	// values are written in the default number layout, whatever the stream's settings were, with
	// the digits that read back as the value
	std::ostringstream fixed;
	// If these settings reached the numbers, 1.234567 would come out as 1.23.
	fixed << std::fixed << std::setprecision(2);
	PORA::Material g;
	g.m_paraStorage[PORA::Material::MP_RHO] = ZEK::Parameter("RHO", 1.234567, "kg/m3");
	// Indent 2 moves the titles by two spaces and the keyword lines by four, as the texts searched
	// below show.
	g.writeASCIIParameters(fixed, 2, false);
	g.m_identification.m_date = "x";
	g.writeASCII(fixed, 2, false);
	EXPECT_NE(fixed.str().find("\n  [STORAGE_BASE_PARAMETERS]\n    RHO                      = 1.234567 kg/m3\n"),
			  std::string::npos) << fixed.str();
	EXPECT_NE(fixed.str().find("\n  [IDENTIFICATION]\n"), std::string::npos) << fixed.str();
	// and the caller's settings are back afterwards
	EXPECT_EQ(fixed.precision(), 2);
	EXPECT_TRUE((fixed.flags() & std::ios_base::fixed) != 0);

	// all keywords: unset ones with an empty value
	std::ostringstream all;
	// The same material wrote no storage section above. With all keywords wanted the section
	// appears although none of its parameters is set, and a space still follows each equal sign.
	m.writeASCIIParameters(all, 0, true);
	EXPECT_NE(all.str().find("\n[STORAGE_BASE_PARAMETERS]\n  RHO                      = \n  CE                       = \n"),
			  std::string::npos) << all.str();
}


TEST(MaterialWriter, IdentificationLines) {
	PORA::Material m;
	PORA::MaterialIdentification & id = m.m_identification;
	id.m_name = ZEK::MultiLanguageString("de:Ziegel|en:Brick");
	// The words come out as AIR WATER_TIGHT, so their order does not follow the one used here.
	// Each word is followed by a space, also the last.
	id.m_flags = PORA::MaterialIdentification::WATER_TIGHT | PORA::MaterialIdentification::AIR;
	id.m_qualityFlags = 255;
	id.m_samplingMethod = 2;
	// The two set parts give the words BRICK and INSULATION, and the 0 in third place gives none.
	id.m_category = PORA::MaterialCategory(3, 6, 0);
	// Not sorted on purpose: the list must be written in its own order, 1,7,3.
	id.m_dbTypes = { 1, 7, 3 };
	// The text puts the last component first: 80, 40, 20 and 255 become #ff804020.
	id.m_color = ZEK::Color(0x80, 0x40, 0x20, 255);
	id.m_hatching = 5;
	// Zero is the value for which the line is left out, so the expected text has no AQUISITION_ID.
	// The -1 of a new material is written, as the second half of the test shows.
	id.m_aquisitionID = 0;

	const std::string text = body(m);
	const std::vector<std::string> lines = linesOf(text);
	// m_date was left empty, so today's date is expected, built with the same format as the writer
	// uses.
	const std::vector<std::string> expected = {
		"",
		"[IDENTIFICATION]",
		"  NAME                     = de:Ziegel|en:Brick",
		"  DATE                     = " + ZEK::Time::dateRFC2822("%d.%m.%y"),
		"  SAMPLING_METHOD          = S_CAST_PRODUCER",
		"  COLOUR                   = #ff804020",
		"  FLAGS                    = AIR WATER_TIGHT ",
		"  CATEGORY                 = BRICK INSULATION",
		"  DBTYPE                   = 1,7,3",
		"  QUALITY_FLAGS            = ff",
		"  HATCHING                 = 5",
		""
	};
	// Stops the test when lines are missing, as the range built below would otherwise reach past
	// the end. Lines after the identification are not compared.
	ASSERT_GE(lines.size(), expected.size());
	EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(expected.size())), expected);
	// the empty date was filled in
	EXPECT_EQ(id.m_date, ZEK::Time::dateRFC2822("%d.%m.%y"));

	// unset values: acquisition id -1 and a negative frost-damage check
	PORA::Material d;
	d.m_identification.m_date = "x";
	d.m_identification.m_frostDamageCheck = 0;
	const std::string dText = body(d);
	EXPECT_NE(dText.find("  AQUISITION_ID            = -1\n"), std::string::npos) << dText;
	EXPECT_NE(dText.find("  FROST_DAMAGE_CHECK       = 0\n"), std::string::npos) << dText;
	// This search also covers QUALITY_FLAGS, which contains the same word.
	EXPECT_EQ(dText.find("FLAGS"), std::string::npos);
	EXPECT_EQ(dText.find("CATEGORY"), std::string::npos);
}


TEST(MaterialWriter, SectionOrder) {
	PORA::Material m = smallMaterial();
	// With 2 all three directions are written. The order goes by direction first and by moisture,
	// heat and air within each.
	m.m_anisotropy = 2;
	for (int d = 0; d < 3; ++d) {
		m.m_moistureTransport[d].m_functions[PORA::MoistureTransport::F_lgKl_Thetal] = spline({0, 0.3}, {-12, -8});
		m.m_thermalTransport[d].m_functions[PORA::ThermalTransport::F_lambda_Thetal] = spline({0, 0.3}, {0.6, 1.2});
		m.m_airTransport[d].m_functions[PORA::AirTransport::F_Kg_Thetal] = spline({0, 0.3}, {1e-6, 0});
	}
	// a contact resistance model without data writes no section
	EXPECT_EQ(sectionTitles(body(m)), (std::vector<std::string>{
		"[IDENTIFICATION]", "[STORAGE_BASE_PARAMETERS]", "[TRANSPORT_BASE_PARAMETERS]",
		"[MOISTURE_TRANSPORT]", "[HEAT_TRANSPORT]", "[AIR_TRANSPORT]",
		"[MOISTURE_TRANSPORT_V]", "[HEAT_TRANSPORT_V]", "[AIR_TRANSPORT_V]",
		"[MOISTURE_TRANSPORT_W]", "[HEAT_TRANSPORT_W]", "[AIR_TRANSPORT_W]" }));

	// The data of the V and W directions is still in the material, but with 0 it must not be
	// written. That leaves the identification, two parameter sections, three transport sections
	// and the contact resistance, seven in all.
	m.m_anisotropy = 0;
	m.m_vaporContactResistance.m_functions[PORA::VaporContactResistanceModel::F_sdPos_rh] = spline({0, 1}, {2, 1});
	const std::vector<std::string> titles = sectionTitles(body(m));
	EXPECT_EQ(titles.size(), 7u);
	EXPECT_EQ(titles.back(), "[VAPOR_CONTACT_RESISTANCE]");
	// two empty lines between the identification and the next section
	EXPECT_NE(body(m).find("\n\n\n[STORAGE_BASE_PARAMETERS]"), std::string::npos);
}


TEST(MaterialWriter, ContactResistanceSectionWhenAnyDataIsSet) {
	using VCR = PORA::VaporContactResistanceModel;
	struct Case {
		const char * what;
		std::function<void(VCR &)> set;
	};
	// Each entry sets as little as possible, so that a writer looking at the splines only, or only
	// at those with several points, would drop a section here.
	const Case cases[] = {
		{ "sd-(rh) and its weight", [](VCR & v) {
			v.m_functions[VCR::F_sdNeg_rh] = spline({0, 0.5, 1}, {3, 2, 1});
			v.m_para[VCR::P_WeightFactorNeg] = 0.5;
		} },
		{ "one point of sd+(rh)", [](VCR & v) { v.m_functions[VCR::F_sdPos_rh] = spline({0.5}, {2}); } },
		{ "a weight alone", [](VCR & v) { v.m_para[VCR::P_WeightFactorPos] = 2; } },
		{ "a scaling coefficient alone", [](VCR & v) { v.m_para[VCR::P_ScalingCPos] = -0.125; } },
	};
	ScratchDir dir;
	for (const Case & c : cases) {
		SCOPED_TRACE(c.what);
		// Made anew in each pass, otherwise data of an earlier case could be what brings the
		// section out.
		PORA::Material m = smallMaterial();
		m.m_anisotropy = 0;
		c.set(m.m_vaporContactResistance);
		EXPECT_EQ(sectionTitles(body(m)).back(), "[VAPOR_CONTACT_RESISTANCE]");
		m.write(ZEK::Path(dir.path("contact_3.m6")), false, false);
		PORA::Material reread;
		reread.read(ZEK::Path(dir.path("contact_3.m6")));
		edittest::expectMaterialsEqual(m, reread);
	}
}


TEST(MaterialWriter, EveryFixtureReadsBackEqual) {
	ScratchDir dir;
	for (const char * name : { "wall_123.m6", "anisotropic_7.m6", "oldstyle_55.m6" }) {
		SCOPED_TRACE(name);
		PORA::Material original;
		original.read(ZEK::Path(edittest::materialFixtureDir() + "/" + name));

		std::filesystem::create_directories(dir.path("first"));
		std::filesystem::create_directories(dir.path("second"));
		// The file name is kept and only the directory changes, so whatever the reader takes from
		// the name is the same for both materials.
		original.write(ZEK::Path(dir.path(std::string("first/") + name)), false, false);
		PORA::Material reread;
		reread.read(ZEK::Path(dir.path(std::string("first/") + name)));
		edittest::expectMaterialsEqual(original, reread);
		EXPECT_EQ(reread.m_ID, original.m_ID);

		reread.write(ZEK::Path(dir.path(std::string("second/") + name)), false, false);
		// The second file must repeat the first byte for byte, so repeated loading and saving does
		// not let the text drift. The fixture's own bytes are not compared.
		EXPECT_EQ(readFile(dir.path(std::string("first/") + name)), readFile(dir.path(std::string("second/") + name)));
	}
}


TEST(MaterialWriter, CompleteIdentificationAndModelsReadBackEqual) {
	ScratchDir dir;
	PORA::Material m = smallMaterial();
	PORA::MaterialIdentification & id = m.m_identification;
	id.m_producer = ZEK::MultiLanguageString("en:Works|de:Werk");
	id.m_productID = ZEK::MultiLanguageString("P-17");
	id.m_investigator = "Lab person";
	id.m_laboratory = ZEK::MultiLanguageString("en:Lab");
	id.m_samplingDate = "1.1.2001";
	id.m_productionDate = "2.2.2002";
	id.m_sampleID = "S 12";
	id.m_samplingMethod = 4;
	id.m_country = "Nowhere";
	// The last component is not 255 here, so a reader that drops it and assumes the full value is
	// noticed.
	id.m_color = ZEK::Color(1, 2, 3, 200);
	id.m_flags = PORA::MaterialIdentification::WOOD | PORA::MaterialIdentification::LIQUID_TRANSPORT_REQUIRES_GRAVITY;
	id.m_useInstead = 42;
	id.m_copyright = "(c) nobody";
	id.m_category = PORA::MaterialCategory(8, 0, 0);
	// The value holds an equal sign itself, so the reader may split the line only at the first
	// one.
	id.m_comments = ZEK::MultiLanguageString("en:Some words = with equals");
	id.m_uDirection = "along";
	id.m_vDirection = "across";
	id.m_wDirection = "up";
	id.m_dbTypes = { 4 };
	id.m_signatureSource = "sig";
	id.m_qualityFlags = 0x1a2b;
	id.m_dataSheetSource = "sheet";
	id.m_hatching = 6;
	id.m_aquisitionID = 99;
	id.m_frostDamageCheck = 1;
	id.m_displayName = ZEK::MultiLanguageString("en:Display");
	id.m_shortProductDescription = ZEK::MultiLanguageString("short");
	id.m_samplingContext = ZEK::MultiLanguageString("context");
	id.m_testedVariant = ZEK::MultiLanguageString("variant");
	id.m_samplePreparation = ZEK::MultiLanguageString("prepared");
	id.m_sampleCondition = ZEK::MultiLanguageString("condition");
	id.m_performedTests = ZEK::MultiLanguageString("tests");
	id.m_testReportID = ZEK::MultiLanguageString("report");
	id.m_useNotes = ZEK::MultiLanguageString("notes");
	id.m_updates = ZEK::MultiLanguageString("updates");
	id.m_image = ZEK::Path("images/brick.png");
	id.m_simulationInputNotes = ZEK::MultiLanguageString("simulation");
	id.m_manufacturerNotes = ZEK::MultiLanguageString("manufacturer");

	m.m_paraStorage[PORA::Material::MP_THETA_EFF] = ZEK::Parameter("THETA_EFF", 0.3, "m3/m3");
	// The model is set through the reader's own function for model text, and has to survive the
	// way through the file as well.
	m.m_moistureStorage.readModelsASCII("1 1 0.5 0.3", "GAUSS");
	m.m_moistureStorage.m_functions[PORA::MoistureStorage::F_mwu_T] = spline({250, 273.15}, {10, 300});
	// The second value needs twelve digits and the first is large and negative, so a writer
	// limited to six digits would fail the comparison.
	m.m_thermalStorage.m_functions[0] = spline({253.15, 293.15}, {-1e7, 0.123456789012});
	m.m_vaporContactResistance.m_functions[0] = spline({0, 1}, {2, 1});
	m.m_vaporContactResistance.m_functions[1] = spline({0, 1}, {3, 1});
	m.m_vaporContactResistance.m_para[PORA::VaporContactResistanceModel::P_ScalingBNeg] = 0.25;
	m.m_anisotropy = 0;

	m.write(ZEK::Path(dir.path("complete_5.m6")), false, false);
	PORA::Material reread;
	reread.read(ZEK::Path(dir.path("complete_5.m6")));
	edittest::expectMaterialsEqual(m, reread);
}
