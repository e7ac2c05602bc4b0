// Interface element writer.

#include <KORVINA/Interface.h>

#include <ZEK/Exception.h>
#include <ZEK/Unit.h>

#include "WriterTestSupport.h"

using namespace KORVINA;
using writertest::Root;
using writertest::compact;

namespace {

// Writes the interface below a fresh root and returns the first child as compact text. A comment
// node in front of the element would fail the type check here, before the text is compared.
std::string written(const Interface & i) {
	Root root;
	i.writeXML(root());
	EXPECT_EQ(root()->FirstChild()->Type(), TiXmlNode::TINYXML_ELEMENT);	// no item comment
	return compact(root()->FirstChild());
}

} // namespace

// Members left as constructed must not appear in the output. The expected element closes itself,
// so a single child written for a default value would fail the comparison.
TEST(InterfaceWriter, NewInterfaceWritesOnlyNameAndType) {
	Interface i;
	i.m_name = "Outside";
	i.m_type = Interface::IT_Detailed;
	EXPECT_EQ(written(i), "<Interface name=\"Outside\" type=\"Detailed\" />");
}

// A default is matched by value and unit together. An orientation of 0 Deg is left out in the
// third row, while 0 Rad is written in the second; an inclination of 90 Deg is left out in the
// first two rows, while 45 Deg is written.
TEST(InterfaceWriter, OrientationAndInclinationDefaultsDependOnUnit) {
	struct Case { double orientation; const char * oUnit; double inclination; const char * expected; };
	const Case cases[] = {
		{ 180, "Deg", 90, "<ZEK:Parameter name=\"Orientation\" unit=\"Deg\">180</ZEK:Parameter>" },
		{ 0, "Rad", 90, "<ZEK:Parameter name=\"Orientation\" unit=\"Rad\">0</ZEK:Parameter>" },
		{ 0, "Deg", 45, "<ZEK:Parameter name=\"Inclination\" unit=\"Deg\">45</ZEK:Parameter>" },
	};
	for (const Case & c : cases) {
		Interface i;
		i.m_name = "I";
		i.m_type = Interface::IT_Detailed;
		i.m_para[Interface::IP_Orientation].set("Orientation", c.orientation, ZEK::Unit(c.oUnit));
		// Both parameters are set in each row, so the one absent from the expected text was
		// dropped by the writer, not missing from the interface.
		i.m_para[Interface::IP_Inclination].set("Inclination", c.inclination, ZEK::Unit("Deg"));
		EXPECT_EQ(written(i), std::string("<Interface name=\"I\" type=\"Detailed\">") + c.expected + "</Interface>");
	}
}

// The full text also fixes the order of the children: parameters, flags, references, climate type,
// FMU type, other side. Of the climate types only the chosen indoor one is written.
TEST(InterfaceWriter, ReferencesFlagsAndClimateChoices) {
	Interface i;
	i.m_name = "Inside";
	i.m_type = Interface::IT_EngineeringIndoor;
	i.m_para[Interface::IP_Area].set("Area", 2, ZEK::Unit("m2"));
	i.m_flag[Interface::IF_UseVapDiff].set("UseVapDiff", true);
	i.m_bcReferences = { "HeatIn", "VapIn" };
	i.m_climateTypeIndoor = Interface::CTI_IndoorWTA;
	i.m_fmuInterfaceType = Interface::FMU_Hygrothermal;
	i.m_otherSideType = Interface::OST_SideIndoor;
	EXPECT_EQ(written(i),
		"<Interface name=\"Inside\" type=\"EngineeringIndoor\">"
		"<ZEK:Parameter name=\"Area\" unit=\"m2\">2</ZEK:Parameter>"
		"<ZEK:Flag name=\"UseVapDiff\">true</ZEK:Flag>"
		"<BCReference>HeatIn</BCReference><BCReference>VapIn</BCReference>"
		"<ClimateTypeIndoor>IndoorWTA</ClimateTypeIndoor>"
		"<FMUInterfaceType>FMUHygrothermal</FMUInterfaceType>"
		"<OtherSideType>SideIndoor</OtherSideType></Interface>");
}

// The type stays as constructed, which the writer must refuse. The root is held here instead of
// calling written(), because it is inspected after the throw: a failed write must not leave a
// partial element behind.
TEST(InterfaceWriter, UndefinedTypeThrows) {
	Interface i;
	i.m_name = "x";
	Root root;
	EXPECT_THROW(i.writeXML(root()), ZEK::Exception);
	EXPECT_EQ(root()->FirstChild(), nullptr);
}
