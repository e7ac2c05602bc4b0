// Materials read from keyword text, as imported projects hold them inline.

#include <PORA/Material.h>

#include <sstream>

#include <ZEK/Exception.h>

#include "EditSideTestSupport.h"
#include "MaterialTestSupport.h"

namespace {

/*! The whole file without its 16-byte header and line break. */
std::string fixtureBody(const std::string & name) {
	const std::string bytes = edittest::readFile(edittest::materialFixtureDir() + "/" + name);
	return bytes.substr(17);
}

/*! Runs the reader and returns the exception's newest message and location; empty when none. */
template <typename F>
ZEK::Exception::MessageEntry failure(F f) {
	try {
		f();
	}
	catch (ZEK::Exception & ex) {
		return ex.messageStack().back();
	}
	return ZEK::Exception::MessageEntry();
}

bool stackHas(const ZEK::Exception & ex, const std::string & text) {
	for (const ZEK::Exception::MessageEntry & e : ex.messageStack())
		if (e.m_message.find(text) != std::string::npos)
			return true;
	return false;
}

} // namespace


TEST(MaterialTextReader, TextGivesTheSameMaterialAsTheFile) {
	KorvinaTest::MessageRecorder rec;
	for (const char * name : { "wall_123.m6", "anisotropic_7.m6" }) {
		SCOPED_TRACE(name);
		PORA::Material fromFile;
		fromFile.read(ZEK::Path(edittest::materialFixtureDir() + "/" + name));
		// a file without colour keeps the colour each new material is given
		PORA::Material fromText;
		fromText.m_identification.m_color = fromFile.m_identification.m_color;
		fromText.readASCII(fixtureBody(name), false);
		edittest::expectMaterialsEqual(fromFile, fromText);

		// the stream form, with Windows line ends
		std::string crlf;
		for (char c : fixtureBody(name)) {
			if (c == '\n')
				crlf += '\r';
			crlf += c;
		}
		std::istringstream in(crlf);
		PORA::Material fromStream;
		fromStream.m_identification.m_color = fromFile.m_identification.m_color;
		fromStream.readASCII(in, false);
		edittest::expectMaterialsEqual(fromFile, fromStream);
	}
}


TEST(MaterialTextReader, PreV6Layout) {
	KorvinaTest::MessageRecorder rec;
	const std::string text =
		"[MATERIAL]\n"
		"[IDENTIFICATION]\n"
		"  MATERIAL_NAME = en:Old concrete\n"
		"  CATEGORY      = CONCRETE\n"
		"  FLAGS         = AIRTIGHT\n"
		"[GENERAL]\n"
		"  RHO  = 2300 kg/m3\n"
		"  OEFF = 0.14 m3/m3\n"
		"[PARAMETER]\n"
		"  CE   = 1 J/kgK\n"
		"[HEATTRANS]\n"
		"  FUNCTION = lambda(Ol)\n"
		"    0    0.14\n"
		"    1.6  2.0\n";
	PORA::Material m;
	m.readASCII(text, true);
	EXPECT_EQ(m.m_identification.m_name.string("en", false), "Old concrete");
	EXPECT_EQ(m.m_identification.m_flags, unsigned(PORA::MaterialIdentification::AIR_TIGHT));
	// hatching from the category: concrete
	EXPECT_EQ(m.m_identification.m_hatching, 3);
	// only the GENERAL lines are parameters
	EXPECT_DOUBLE_EQ(m.m_paraStorage[PORA::Material::MP_RHO].value, 2300);
	EXPECT_EQ(m.m_paraStorage[PORA::Material::MP_THETA_EFF].name, "THETA_EFF");
	EXPECT_TRUE(m.m_paraStorage[PORA::Material::MP_CE].name.empty());
	EXPECT_EQ(m.m_thermalTransport[0].m_functions[0].size(), 2u);
	EXPECT_EQ(m.m_anisotropy, 0);

	// without GENERAL the PARAMETER lines are read
	PORA::Material p;
	p.readASCII("[PARAMETER]\n  CE = 850 J/kgK\n", true);
	EXPECT_DOUBLE_EQ(p.m_paraStorage[PORA::Material::MP_CE].value, 850);
}


TEST(MaterialTextReader, Anisotropy) {
	KorvinaTest::MessageRecorder rec;
	PORA::Material m;
	try {
		m.readASCII("[TRANSPORT_BASE_PARAMETERS]\n  LAMBDA_W = 0.3 W/mK\n", false);
		FAIL() << "no exception";
	}
	catch (ZEK::Exception & ex) {
		// the anisotropy error lies beneath the material message
		EXPECT_TRUE(stackHas(ex, "Found W-direction parameters but no V-direction parameters are given. "
							 "Invalid anisotropic material format!"));
		EXPECT_EQ(ex.messageStack().back().m_location, "[Material::readASCII]");
	}

	PORA::Material ok;
	ok.readASCII("[TRANSPORT_BASE_PARAMETERS]\n  KG_V = 1e-7 s\n  LAMBDA_W = 0.3 W/mK\n", false);
	EXPECT_EQ(ok.m_anisotropy, 2);

	PORA::Material v;
	v.readASCII("[HEAT_TRANSPORT_V]\n  FUNCTION = lambda(Theta_ice)\n    0 0.5\n    0.1 0.2\n", false);
	EXPECT_EQ(v.m_anisotropy, 1);
	EXPECT_EQ(v.m_thermalTransport[1].m_functions[PORA::ThermalTransport::F_lambda_Thetaice].size(), 2u);
}


TEST(MaterialTextReader, ErrorMessagesNameTheMaterial) {
	KorvinaTest::MessageRecorder rec;
	const std::string noSection = "  RHO = 1 kg/m3\n[IDENTIFICATION]\n";

	PORA::Material unnamed;
	unnamed.m_identification.m_name.setString("Brick", "en");
	ZEK::Exception::MessageEntry e = failure([&] { unnamed.readASCII(noSection, false); });
	EXPECT_EQ(e.m_message, "Error reading material 'Brick'.");
	EXPECT_EQ(e.m_location, "[Material::readASCII]");

	PORA::Material withFile;
	withFile.m_filename = ZEK::Path("db/brick_3.m6");
	e = failure([&] { withFile.readASCII(noSection, false); });
	EXPECT_EQ(e.m_message, "Error reading material file 'db/brick_3.m6'.");

	// line errors of the identification
	PORA::Material badId;
	try {
		badId.readASCII("[IDENTIFICATION]\n  NAME en:x\n", false);
		FAIL() << "no exception";
	}
	catch (ZEK::Exception & ex) {
		EXPECT_TRUE(stackHas(ex, "Error reading material identification section!"));
	}

	// pre-V6 identification errors quote the whole text
	const std::string oldId = "  NAME = en:a\n  DEPRICATED_STATE = none\n";
	e = failure([&] { PORA::Material p; p.readASCIIPreV6Parameters(oldId); });
	EXPECT_EQ(e.m_message, "Error reading basic parameters from string:\n-----\n" + oldId + "\n-----\n");
	EXPECT_EQ(e.m_location, "[Material::readASCIIPreV6Parameters]");
}


TEST(MaterialTextReader, BaseParametersLaterLineWins) {
	KorvinaTest::MessageRecorder rec;
	// the same keyword in the transport and the storage section: storage is read later
	PORA::Material m;
	m.readASCII("[STORAGE_BASE_PARAMETERS]\n  LAMBDA = 2 W/mK\n[TRANSPORT_BASE_PARAMETERS]\n  LAMBDA = 1 W/mK\n", false);
	EXPECT_DOUBLE_EQ(m.m_paraTransport[PORA::Material::MP_LAMBDA].value, 2);

	PORA::Material p;
	p.readASCIIParameters("RHO = 10 kg/m3\n\nCE = 20 J/kgK");
	EXPECT_DOUBLE_EQ(p.m_paraStorage[PORA::Material::MP_RHO].value, 10);
	EXPECT_DOUBLE_EQ(p.m_paraStorage[PORA::Material::MP_CE].value, 20);
}
