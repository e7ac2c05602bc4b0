// Flag texts read the same in every section: blanks, tabs and line breaks around the state are
// dropped ("<ZEK:Flag name="Cyclic"> false </ZEK:Flag>"), as in the Init and solver sections.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <ZEK/Flag.h>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>
#include <KORVINA/ContactCond.h>
#include <KORVINA/FieldCond.h>
#include <KORVINA/Init.h>
#include <KORVINA/Interface.h>

#include "TestHelpers.h"

using namespace KORVINA;
using KORVINA_TEST::XmlFixture;

namespace {

/*! Keeps the surrounding blanks of element texts, as the programs do, for the test's duration. */
class KeepWhiteSpace {
public:
	// The setting is static in TinyXML and so holds for the whole process. With condensing on, the
	// parser itself would drop the blanks and the readers' own trimming would go untested.
	KeepWhiteSpace() : m_old(TiXmlBase::IsWhiteSpaceCondensed()) { TiXmlBase::SetCondenseWhiteSpace(false); }
	// Restoring in the destructor also works when the test is left early, so later tests parse as
	// before.
	~KeepWhiteSpace() { TiXmlBase::SetCondenseWhiteSpace(m_old); }
private:
	bool m_old;
};

/*! Reads the element (open + flag + close) and returns the flag the reader filled. */
using Reader = std::function<ZEK::Flag(const TiXmlElement *)>;

// The element name is a field of its own because outputs of a boundary condition are flags too but
// are written as Output.
struct Section {
	const char * what;
	std::string open;
	const char * flagElement;	// element name of the flag
	const char * flagName;
	std::string close;
	Reader read;
};

} // namespace


TEST(FlagTexts, AreTrimmedInEverySection) {
	// Has to come before the first XmlFixture, as the setting takes effect while the text is
	// parsed.
	KeepWhiteSpace keep;
	const Section sections[] = {
		{ "climate condition", "<ClimateCondition name=\"c\" type=\"Temperature\" kind=\"Constant\">", "ZEK:Flag", "Cyclic",
		  "</ClimateCondition>", [](const TiXmlElement * e) {
			  // The object is local to the lambda, so the flag is returned by value.
			  ClimateCond c;
			  c.readXML(e);
			  return c.m_flag[ClimateCond::CF_Cyclic];
		  } },
		{ "boundary condition", "<BoundaryCondition name=\"b\" type=\"HeatConduction\" kind=\"Exchange\">", "ZEK:Flag",
		  "UseVaporPressure", "</BoundaryCondition>", [](const TiXmlElement * e) {
			  BoundaryCond b;
			  b.readXML(e);
			  return b.m_flag[BoundaryCond::BF_UseVaporPressure];
		  } },
		{ "boundary condition output", "<BoundaryCondition name=\"b\" type=\"HeatConduction\" kind=\"Exchange\">", "Output",
		  "PipeCollectorTr", "</BoundaryCondition>", [](const TiXmlElement * e) {
			  BoundaryCond b;
			  b.readXML(e);
			  return b.m_outputs[BoundaryCond::BO_PipeCollectorTr];
		  } },
		{ "contact condition", "<ContactCondition name=\"f\" type=\"Foil\">", "ZEK:Flag", "SDPositiveDirection",
		  "</ContactCondition>", [](const TiXmlElement * e) {
			  ContactCond c;
			  c.readXML(e);
			  return c.m_flag[ContactCond::CF_SDPositiveDirection];
		  } },
		{ "field condition", "<FieldCondition name=\"f\" type=\"AirChange\">", "ZEK:Flag", "UseFlowRate",
		  "</FieldCondition>", [](const TiXmlElement * e) {
			  FieldCond f;
			  f.readXML(e);
			  return f.m_flag[FieldCond::FF_UseFlowRate];
		  } },
		{ "interface", "<Interface name=\"i\" type=\"Detailed\">", "ZEK:Flag", "UseHeatCond", "</Interface>",
		  [](const TiXmlElement * e) {
			  Interface i;
			  i.readXML(e);
			  return i.m_flag[Interface::IF_UseHeatCond];
		  } },
		{ "Init", "<Init><SimulationParameter>", "ZEK:Flag", "UseIce", "</SimulationParameter></Init>",
		  [](const TiXmlElement * e) {
			  // In Init the flag sits one level deeper, which is why open and close of this
			  // section carry two tags each.
			  Init i;
			  i.readXML(e);
			  return i.m_flags[Init::F_UseIce];
		  } },
	};
	struct Text { const char * text; bool state; };
	// Both states appear with spaces as well as with line breaks, and as words and as a digit.
	const Text texts[] = { { " false ", false }, { "\n\ttrue\r\n", true }, { " 1", true }, { "no\n", false } };
	for (const Section & s : sections) {
		for (const Text & t : texts) {
			const std::string xml = s.open + "<" + s.flagElement + " name=\"" + s.flagName + "\">" + t.text +
				"</" + s.flagElement + ">" + s.close;
			XmlFixture fx(xml);
			// Catching inside the loops reports a refused text with its section and lets the
			// remaining combinations, 7 sections with 4 texts each, still run.
			try {
				const ZEK::Flag f = s.read(fx.root());
				// The name proves that the reader filled this slot. Without it, a 'false' row
				// could pass on a flag that was never read.
				EXPECT_EQ(f.name, s.flagName) << s.what << ": " << xml;
				EXPECT_EQ(f.state, t.state) << s.what << ": " << xml;
			}
			catch (ZEK::Exception & ex) {
				ADD_FAILURE() << s.what << ": " << xml << "\n" << ex.what();
			}
		}
	}
}
