// Conditions section writer: list order, what each definition writes, and read-back.

#include <KORVINA/Conditions.h>

#include <ZEK/Exception.h>
#include <ZEK/Unit.h>

#include "WriterTestSupport.h"

using namespace KORVINA;
using writertest::Root;
using writertest::compact;

namespace {

/*! Conditions holding one definition of every kind, with parameters, flags and references. */
Conditions richConditions() {
	// The definitions refer to each other by name: "Winter", "Outdoor T", "Outdoor RH" and "Foil"
	// are defined here and used as references further down. DefinitionElements spells out the text
	// for most of these values, so a value changed here must be changed there too.
	Conditions c;
	Schedule s;
	s.m_name = "Winter";
	s.m_enabled = false;
	Interval i;
	i.setStartAndDuration(10, 20, ZEK::Unit("d"));
	s.m_intervals.push_back(i);
	// An interval with nothing set still keeps its place in the list and comes out as an empty
	// Interval element.
	s.m_intervals.push_back(Interval());
	c.m_schedules.push_back(s);

	ClimateCond cc;
	cc.m_name = "Outdoor T";
	cc.m_type = ClimateCond::CT_Temperature;
	cc.m_kind = ClimateCond::CK_TabulatedData;
	cc.m_filename = ZEK::Path("${Climate Database}/T.ccd");
	cc.m_para[ClimateCond::CP_ShiftValue].set("ShiftValue", 2.5, ZEK::Unit("K"));
	// Cyclic is set before ExtendData, but the expected text has ExtendData first, so the order of
	// these calls must not show in the file. Cyclic also shows that a flag explicitly set to false
	// is written.
	cc.m_flag[ClimateCond::CF_Cyclic].set("Cyclic", false);
	cc.m_flag[ClimateCond::CF_ExtendData].set("ExtendData", true);
	c.m_climateConditions.push_back(cc);
	ClimateCond rh;
	rh.m_name = "Outdoor RH";
	rh.m_type = ClimateCond::CT_RelativeHumidity;
	rh.m_kind = ClimateCond::CK_Constant;
	rh.m_species = "H2O";
	rh.m_para[ClimateCond::CP_ConstantValue].set("ConstantValue", 80, ZEK::Unit("%"));
	c.m_climateConditions.push_back(rh);

	BoundaryCond bc;
	bc.m_name = "Heat outside";
	bc.m_type = BoundaryCond::BT_HeatConduction;
	bc.m_kind = BoundaryCond::BK_Exchange;
	bc.m_scheduleName = "Winter";
	bc.m_para[BoundaryCond::BP_ExchangeCoefficient].set("ExchangeCoefficient", 17, ZEK::Unit("W/m2K"));
	bc.m_flag[BoundaryCond::BF_UseVaporPressure].set("UseVaporPressure", true);
	bc.m_outputs[BoundaryCond::BO_PipeCollectorTr].set("PipeCollectorTr", true);
	bc.m_intPara[BoundaryCond::BI_HeatingCooling].set("HeatingCooling", 1);
	// Humidity is assigned before temperature, yet the temperature reference is expected first in
	// the file.
	bc.m_ccReferences[ClimateCond::CT_RelativeHumidity] = "Outdoor RH";
	bc.m_ccReferences[ClimateCond::CT_Temperature] = "Outdoor T";
	// No definition called "Inside" exists in these conditions, nor one called "Sensor" further
	// down, so writing and reading back must work on the bare names.
	bc.m_otherInterfaceReference = "Inside";
	bc.m_contactConditionName = "Foil";
	c.m_boundaryConditions.push_back(bc);

	InitialCond ic;
	ic.m_name = "Wet";
	ic.m_type = InitialCond::IT_RelativeHumidity;
	ic.m_reference = "ref";
	ic.m_value.set("Value", 95, ZEK::Unit("%"));
	c.m_initialConditions.push_back(ic);

	FieldCond fc;
	fc.m_name = "Source";
	fc.m_type = FieldCond::FT_EnergySource;
	fc.m_scheduleName = "Winter";
	fc.m_para[FieldCond::FP_AirPressure].set("AirPressure", 101325, ZEK::Unit("Pa"));
	fc.m_intPara[FieldCond::FI_FlowDirection].set("FlowDirection", 2);
	fc.m_flag[FieldCond::FF_UseSource].set("UseSource", true);
	fc.m_ccReferences[ClimateCond::CT_EnergySource] = "Outdoor T";
	// Goes out under the same CCReference tag as the reference above; the type attribute,
	// AmbientTemperature against EnergySource, is what tells the two apart in the file.
	fc.m_additionalCCReferences[FieldCond::AC_AmbientTemperature] = "Outdoor T";
	fc.m_sensorOutputReference = "Sensor";
	fc.m_otherInterfaceReference = "Inside";
	c.m_fieldConditions.push_back(fc);

	ContactCond ct;
	ct.m_name = "Foil";
	ct.m_type = ContactCond::CT_FoilAdaptive;
	ct.m_kind = ContactCond::CK_DirectionDependent;
	ct.m_para[ContactCond::CP_VaporDiffusionSD].set("VaporDiffusionSD", 2, ZEK::Unit("m"));
	ct.m_flag[ContactCond::CF_SDPositiveDirection].set("SDPositiveDirection", true);
	// Three points, both lists equally long: 20 m at humidity 0, 10 m at 0.5 and 0.5 m at 1. The
	// writer puts a blank after each number, the last one included, so the expected X text is "0
	// 0.5 1 ".
	ct.m_sdFunctions[ContactCond::FT_SdNegative].setValues({0, 0.5, 1}, {20, 10, 0.5});
	ct.m_foilName = "PE foil";
	c.m_contactConditions.push_back(ct);
	return c;
}

} // namespace


TEST(ConditionsWriter, EmptyConditionsWriteNothing) {
	Root root;
	Conditions().writeXML(root(), true);
	// Comments are nodes too, so a null first child rules out a stray section comment as well as
	// an empty Conditions element.
	EXPECT_EQ(root()->FirstChild(), nullptr);
}

TEST(ConditionsWriter, ListsInFileOrderWithComments) {
	Conditions c = richConditions();
	// richConditions fills six of the seven lists; this default entry fills the last one, and its
	// list element is expected even though the entry adds nothing inside it.
	c.m_solutionDefinitions.push_back(SolutionDefinition());
	Root root;
	c.writeXML(root(), false);
	const TiXmlElement * e = root.child("Conditions");
	ASSERT_NE(e, nullptr);
	// Flattens the children into one string: a comment node adds a hash sign and its text, an
	// element its tag name, each followed by a blank. "# Schedules " therefore means a comment
	// node directly before the Schedules element.
	std::string order;
	for (const TiXmlNode * n = e->FirstChild(); n; n = n->NextSibling())
		order += n->Type() == TiXmlNode::TINYXML_COMMENT ? std::string("#") + n->Value() + " " : n->ValueStr() + " ";
	EXPECT_EQ(order, "# Schedules # ClimateConditions # BoundaryConditions # InitialConditions "
		"# FieldConditions # ContactConditions # SolutionDefinitions ");
	EXPECT_EQ(compact(e->FirstChildElement("SolutionDefinitions")), "<SolutionDefinitions />");
	EXPECT_EQ(std::string(e->PreviousSibling()->Value()),
		"Conditions data, specifies how construction interacts with environment");
}

TEST(ConditionsWriter, DefinitionElements) {
	const Conditions c = richConditions();
	struct Case { std::string written; const char * expected; };
	// Takes any definition that has writeXML(parent). Each call gets its own root, so the first
	// element found belongs to the item, and asking for an element steps over the leading comment.
	// The check inside is an EXPECT because a failing ASSERT returns without a value, which a
	// lambda returning text does not allow.
	auto write = [](auto const & item) {
		Root root;
		item.writeXML(root());
		// item comment first
		EXPECT_EQ(root()->FirstChild()->Type(), TiXmlNode::TINYXML_COMMENT);
		return compact(root()->FirstChildElement());
	};
	// Schedules do not go through the lambda: no comment precedes them, so the first child is
	// already the element.
	Root sroot;
	c.m_schedules[0].writeXML(sroot());
	EXPECT_EQ(compact(sroot()->FirstChild()),
		"<Schedule name=\"Winter\" enabled=\"false\"><Interval><ZEK:Parameter name=\"Start\" unit=\"d\">10</ZEK:Parameter>"
		"<ZEK:Parameter name=\"Duration\" unit=\"d\">20</ZEK:Parameter></Interval><Interval /></Schedule>");
	// The order of the parts is checked too and differs between the kinds: a boundary condition
	// has flags, then outputs, then the integer parameter, while a field condition has its integer
	// parameter before the flags.
	const Case cases[] = {
		{ write(c.m_climateConditions[0]),
		  "<ClimateCondition name=\"Outdoor T\" type=\"Temperature\" kind=\"TabulatedData\">"
		  "<Filename>${Climate Database}/T.ccd</Filename>"
		  "<ZEK:Parameter name=\"ShiftValue\" unit=\"K\">2.5</ZEK:Parameter>"
		  "<ZEK:Flag name=\"ExtendData\">true</ZEK:Flag><ZEK:Flag name=\"Cyclic\">false</ZEK:Flag></ClimateCondition>" },
		{ write(c.m_boundaryConditions[0]),
		  "<BoundaryCondition name=\"Heat outside\" type=\"HeatConduction\" kind=\"Exchange\"><Schedule>Winter</Schedule>"
		  "<ZEK:Parameter name=\"ExchangeCoefficient\" unit=\"W/m2K\">17</ZEK:Parameter>"
		  "<ZEK:Flag name=\"UseVaporPressure\">true</ZEK:Flag><Output name=\"PipeCollectorTr\">true</Output>"
		  "<HeatingCooling>1</HeatingCooling>"
		  "<CCReference type=\"Temperature\">Outdoor T</CCReference>"
		  "<CCReference type=\"RelativeHumidity\">Outdoor RH</CCReference>"
		  "<OtherInterfaceReference>Inside</OtherInterfaceReference>"
		  "<ContactConditionName>Foil</ContactConditionName></BoundaryCondition>" },
		{ write(c.m_initialConditions[0]),
		  "<InitialCondition name=\"Wet\" type=\"RelativeHumidity\"><Reference>ref</Reference>"
		  "<ZEK:Parameter name=\"Value\" unit=\"%\">95</ZEK:Parameter></InitialCondition>" },
		{ write(c.m_fieldConditions[0]),
		  "<FieldCondition name=\"Source\" type=\"EnergySource\"><Schedule>Winter</Schedule>"
		  "<ZEK:Parameter name=\"AirPressure\" unit=\"Pa\">101325</ZEK:Parameter>"
		  "<FlowDirection>2</FlowDirection><ZEK:Flag name=\"UseSource\">true</ZEK:Flag>"
		  "<CCReference type=\"EnergySource\">Outdoor T</CCReference>"
		  "<CCReference type=\"AmbientTemperature\">Outdoor T</CCReference>"
		  "<SensorOutputReference>Sensor</SensorOutputReference>"
		  "<OtherInterfaceReference>Inside</OtherInterfaceReference></FieldCondition>" },
		{ write(c.m_contactConditions[0]),
		  "<ContactCondition name=\"Foil\" type=\"FoilAdaptive\" kind=\"DirectionDependent\">"
		  "<ZEK:Parameter name=\"VaporDiffusionSD\" unit=\"m\">2</ZEK:Parameter>"
		  "<ZEK:Flag name=\"SDPositiveDirection\">true</ZEK:Flag>"
		  "<ZEK:LinearSpline name=\"sd-(rh)\" interpolation=\"linear\"><X unit=\"---\">0 0.5 1 </X>"
		  "<Y unit=\"m\">20 10 0.5 </Y></ZEK:LinearSpline><FoilName>PE foil</FoilName></ContactCondition>" },
	};
	for (const Case & cs : cases)
		EXPECT_EQ(cs.written, cs.expected);
}

TEST(ConditionsWriter, DefaultsLeftOutAndAlwaysWrittenParts) {
	// a new climate condition's flags are not written; an unset initial value is
	ClimateCond cc;
	cc.m_name = "c";
	cc.m_type = ClimateCond::CT_Temperature;
	cc.m_kind = ClimateCond::CK_Constant;
	Root a;
	cc.writeXML(a());
	EXPECT_EQ(compact(a()->FirstChildElement()), "<ClimateCondition name=\"c\" type=\"Temperature\" kind=\"Constant\" />");
	InitialCond ic;
	ic.m_name = "i";
	ic.m_type = InitialCond::IT_Temperature;
	Root b;
	ic.writeXML(b());
	ASSERT_NE(b()->FirstChildElement()->FirstChildElement("ZEK:Parameter"), nullptr);
	EXPECT_EQ(std::string(b()->FirstChildElement()->FirstChildElement("ZEK:Parameter")->Attribute("name")), "Value");
	// a contact condition without kind has no kind attribute
	ContactCond ct;
	ct.m_name = "x";
	ct.m_type = ContactCond::CT_Foil;
	Root d;
	ct.writeXML(d());
	// TinyXML returns null for an attribute that is not there. For a boundary condition an
	// undefined kind is an error instead, as the next test shows.
	EXPECT_EQ(d()->FirstChildElement()->Attribute("kind"), nullptr);
}

TEST(ConditionsWriter, UndefinedTypeThrowsBeforeWriting) {
	// One root serves all three writes, so the last check covers them together: a writer that
	// added its comment or element before testing type and kind would leave a node behind.
	Root root;
	BoundaryCond bc;
	bc.m_name = "b";
	bc.m_type = BoundaryCond::BT_HeatConduction;	// kind undefined
	EXPECT_THROW(bc.writeXML(root()), ZEK::Exception);
	FieldCond fc;
	EXPECT_THROW(fc.writeXML(root()), ZEK::Exception);
	InitialCond ic;
	EXPECT_THROW(ic.writeXML(root()), ZEK::Exception);
	EXPECT_EQ(root()->FirstChild(), nullptr);
}

TEST(ConditionsWriter, RichConditionsReadBackAndWriteIdentically) {
	const Conditions c = richConditions();
	Root first;
	c.writeXML(first(), false);
	Conditions read;
	read.readXML(first.child("Conditions"));
	ASSERT_EQ(read.m_schedules.size(), 1u);
	ASSERT_EQ(read.m_climateConditions.size(), 2u);
	ASSERT_EQ(read.m_boundaryConditions.size(), 1u);
	ASSERT_EQ(read.m_initialConditions.size(), 1u);
	ASSERT_EQ(read.m_fieldConditions.size(), 1u);
	ASSERT_EQ(read.m_contactConditions.size(), 1u);
	EXPECT_EQ(read.m_boundaryConditions[0].m_ccReferences[ClimateCond::CT_Temperature], "Outdoor T");
	EXPECT_EQ(read.m_contactConditions[0].m_sdFunctions[ContactCond::FT_SdNegative].y(),
		c.m_contactConditions[0].m_sdFunctions[ContactCond::FT_SdNegative].y());
	Root second;
	read.writeXML(second(), false);
	// Comparing the two texts catches written parts that reading loses or alters, without naming
	// each member. A part left out both times would pass unnoticed; the fixed texts in
	// DefinitionElements guard against that.
	EXPECT_EQ(second.text(), first.text());
}
