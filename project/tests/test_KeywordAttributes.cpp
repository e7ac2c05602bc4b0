/*
 * Reads small XML elements into several KORVINA classes and checks that a keyword in an attribute
 * is treated alike in all of them. The accepting cases parse an element with white space around
 * its keywords and look at the enumeration value stored. The refusing cases go through reader(),
 * which packs a class and its XML into a callable so that different classes fit into one table.
 * thrownChain() runs each callable and returns its messages, the cause first.
 */
#include <gtest/gtest.h>

#include <functional>

#include <KORVINA/Assignment.h>
#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>
#include <KORVINA/ContactCond.h>
#include <KORVINA/FieldCond.h>
#include <KORVINA/InitialCond.h>
#include <KORVINA/Interface.h>

#include "TestHelpers.h"

using namespace KORVINA;
using KORVINA_TEST::XmlFixture;
using KORVINA_TEST::thrownChain;

namespace {

// T needs a default constructor and readXML(). The lambda copies the text because it runs after
// the argument is gone, and it builds a new fixture and object on each call, so calls do not
// affect one another.
template <typename T>
std::function<void()> reader(const std::string & xml) {
	return [xml]() {
		XmlFixture fx(xml);
		T t;
		t.readXML(fx.root());
	};
}

} // namespace


// A keyword in an attribute is read by the rule of a keyword element: blanks around it are ignored,
// and a value naming no keyword is refused with the attribute's name and the allowed keywords.
TEST(KeywordAttributes, BlanksAroundAreIgnored) {
	XmlFixture ifx("<Interface name=\"Facade\" type=\" Detailed \"/>");
	Interface i;
	ASSERT_NO_THROW(i.readXML(ifx.root()));
	EXPECT_EQ(i.m_type, Interface::IT_Detailed);

	// The two attributes have their white space on opposite sides, a tab before and a blank after,
	// so both ends are covered.
	XmlFixture cfx("<ClimateCondition name=\"c\" type=\"\tTemperature\" kind=\"Constant \">"
				   "<ZEK:Parameter name=\"ConstantValue\" unit=\"C\">20</ZEK:Parameter></ClimateCondition>");
	ClimateCond cc;
	ASSERT_NO_THROW(cc.readXML(cfx.root()));
	EXPECT_EQ(cc.m_type, ClimateCond::CT_Temperature);
	EXPECT_EQ(cc.m_kind, ClimateCond::CK_Constant);

	XmlFixture afx("<Assignment type=\"Interface\" location=\"Left \"><Reference>Facade</Reference>"
				   "<Range>0 0 0 0</Range></Assignment>");
	Assignment a;
	ASSERT_NO_THROW(a.readXML(afx.root()));
	EXPECT_EQ(a.m_location, Assignment::AL_Left);

	XmlFixture bfx("<BoundaryCondition name=\"b\" type=\" HeatConduction\" kind=\"Exchange\">"
				   "<ZEK:Parameter name=\"ExchangeCoefficient\" unit=\"W/m2K\">8</ZEK:Parameter>"
				   "<CCReference type=\" Temperature \">Room</CCReference></BoundaryCondition>");
	BoundaryCond bc;
	ASSERT_NO_THROW(bc.readXML(bfx.root()));
	// The trimmed type of the nested CCReference selects the slot in which the reference name is
	// stored.
	EXPECT_EQ(bc.m_ccReferences[ClimateCond::CT_Temperature], "Room");
}


TEST(KeywordAttributes, RefusalNamesTheAttributeAndTheKeywords) {
	struct Case {
		std::function<void()>	read;
		std::string				first;	// the first message of the chain
	};
	// The refused value is quoted after trimming, so two blanks appear as ''. Case counts: 'foil'
	// and 'left' fail although 'Foil' and 'Left' are allowed.
	const Case CASES[] = {
		{ reader<Interface>("<Interface name=\"X\" type=\"Detaled\"/>"),
		  "Invalid value 'Detaled' of 'type': allowed are 'EngineeringIndoor', " },
		{ reader<ClimateCond>("<ClimateCondition name=\"c\" type=\"Temperature\" kind=\"\"/>"),
		  "Invalid value '' of 'kind': allowed are 'Constant', 'Sinus', 'DoubleSinus', 'TabulatedData', 'External', 'WTX'." },
		{ reader<InitialCond>("<InitialCondition name=\"i\" type=\"  \"/>"),
		  "Invalid value '' of 'type': allowed are 'Temperature', " },
		{ reader<BoundaryCond>("<BoundaryCondition name=\"b\" type=\"HeatConduction\" kind=\"Exchange\">"
							   "<CCReference type=\"Temperatur\">Room</CCReference></BoundaryCondition>"),
		  "Invalid value 'Temperatur' of 'type': allowed are 'Temperature', " },
		{ reader<ContactCond>("<ContactCondition name=\"k\" type=\"foil\"/>"),
		  "Invalid value 'foil' of 'type': allowed are 'AirMaterialBoundary', 'Foil', " },
		{ reader<FieldCond>("<FieldCondition name=\"f\" type=\" Heat\"/>"),
		  "Invalid value 'Heat' of 'type': allowed are 'EnergySource', " },
		{ reader<Assignment>("<Assignment type=\"Output\" location=\"left\"/>"),
		  "Invalid value 'left' of 'location': allowed are 'Element', 'Left', " },
	};
	for (const Case & c : CASES) {
		SCOPED_TRACE(c.first);
		const std::vector<std::string> chain = thrownChain(c.read);
		ASSERT_FALSE(chain.empty());
		// Only the beginning is compared. Expected texts ending in a comma and a blank leave the
		// rest of the keyword list open.
		EXPECT_EQ(chain[0].substr(0, c.first.size()), c.first);
		// The wording of KeywordList::Enumeration(), "Cannot determine enumeration value...", must
		// not reach the user from here.
		EXPECT_EQ(chain[0].find("enumeration"), std::string::npos) << chain[0];
	}
}
