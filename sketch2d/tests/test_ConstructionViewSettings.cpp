/*
 * Checks how the sketch settings and their measurement chains are written to XML and read back:
 * element order, defaults, value ranges, warnings and errors. The tests either write into an
 * element and read the same tree again, or read a short text that readOptions() wraps in the
 * expected frame. Failed reads are judged by the exception's message stack, which runs from the
 * innermost cause to the outermost reader, and by the settings staying as they were. Some inputs
 * rely on blanks being kept by TinyXML, which the test environment sets before the tests run.
 */
#include <gtest/gtest.h>

#include <memory>

#include <tinyxml.h>

#include <KorvinaTest/ExceptionText.h>
#include <KorvinaTest/MessageRecorder.h>

#include <PLANO/ConstructionViewSettings.h>

using PLANO::ConstructionViewSettings;
using PLANO::MeasurementChainElementInfo;
using PLANO::MeasurementChainInfo;

namespace {

/*! The parsed document of an XML text. */
std::unique_ptr<TiXmlDocument> parse(const std::string & xml) {
	// The caller owns the document and must keep it as long as it uses any element of it, because
	// the nodes die with it.
	std::unique_ptr<TiXmlDocument> doc(new TiXmlDocument);
	doc->Parse(xml.c_str());
	// The ASSERT macros need a function returning void, so a parse error is reported here and the
	// document is returned all the same.
	EXPECT_FALSE(doc->Error()) << doc->ErrorDesc();
	return doc;
}


/*! Reads <Settings><Sketch2DOptions>content</Sketch2DOptions></Settings> into the settings. */
void readOptions(ConstructionViewSettings & s, const std::string & content) {
	// The content is pasted in unescaped, so it may hold several elements. An exception from
	// readXML passes through to the test, and the document is freed on the way.
	const std::unique_ptr<TiXmlDocument> doc = parse("<Settings><Sketch2DOptions>" + content + "</Sketch2DOptions></Settings>");
	s.readXML(doc->RootElement());
}


// The printer indents by four blanks and ends each line with a line feed, which is why the
// expected texts contain both.
std::string text(const TiXmlNode & node) {
	TiXmlPrinter printer;
	node.Accept(&printer);
	return printer.CStr();
}


// The first piece has four different coordinates, so swapped ones would show up in a comparison.
// The second departs from the defaults in its material flag (true), edge direction (2) and edge
// type (4), so a value lost on the way cannot be hidden by a default.
MeasurementChainInfo twoPieceChain() {
	MeasurementChainInfo chain;
	chain.m_orientation = 2;
	MeasurementChainElementInfo a;
	a.m_xStart = 1; a.m_yStart = 2; a.m_xEnd = 3; a.m_yEnd = 4;
	MeasurementChainElementInfo b;
	b.m_isMaterial = false; b.m_edgeDirection = 8; b.m_edgeType = 1; b.m_xEnd = 5;
	chain.m_elements = { a, b };
	return chain;
}

} // namespace


TEST(ConstructionViewSettings, DefaultWritesAndReadsBackEqual) {
	const ConstructionViewSettings defaults;
	TiXmlElement root("Settings");
	defaults.writeXML(&root);
	const TiXmlElement * options = root.FirstChildElement();
	ASSERT_NE(options, nullptr);
	EXPECT_EQ(options->ValueStr(), "Sketch2DOptions");
	// A comment node stands on either side of the options element, so code that takes the first
	// child instead of the first child element gets the comment.
	EXPECT_EQ(root.FirstChild()->Type(), TiXmlNode::TINYXML_COMMENT);
	EXPECT_STREQ(root.FirstChild()->Value(), "Options for one 2D sketch used in 2D report");
	EXPECT_EQ(root.LastChild()->Type(), TiXmlNode::TINYXML_COMMENT);
	EXPECT_STREQ(options->FirstChildElement("ObjectsVisibility")->GetText(), "0 0 0 2 2 2");
	EXPECT_STREQ(options->FirstChildElement("BackGroundColor")->GetText(), "#ffffff");
	EXPECT_STREQ(options->FirstChildElement("GridColor")->GetText(), "#a0a0a4");
	EXPECT_STREQ(options->FirstChildElement("ReportScaleFactor")->GetText(), "1");
	EXPECT_STREQ(options->FirstChildElement("ReportScaleFactor")->Attribute("unit"), "");
	EXPECT_STREQ(options->FirstChildElement("ReportLabelScaleFactor")->GetText(), "4.5");
	const char * order[] = { "BackGroundColor", "GridColor", "GridVisible", "ObjectsVisibility", "LabelFontSize",
		"LineWidth", "LabelUnit", "MeasurementChainSpacing", "ReportScaleFactor", "ReportLabelScaleFactor",
		"InitialStyles", "SourceStyles", "OutputStyles", "MeasurementChains" };
	// Walks the written elements in step with the list: a missing or misplaced name fails inside
	// the loop, and the null check after it catches a surplus element at the end.
	const TiXmlElement * child = options->FirstChildElement();
	for (const char * name : order) {
		ASSERT_NE(child, nullptr) << name;
		EXPECT_EQ(child->ValueStr(), name);
		child = child->NextSiblingElement();
	}
	EXPECT_EQ(child, nullptr);

	ConstructionViewSettings read;
	read.readXML(&root);
	EXPECT_TRUE(read == defaults);
}


TEST(ConstructionViewSettings, FullRoundTrip) {
	ConstructionViewSettings s;
	// The alpha of 100 is there to be lost: colours are written as # and six hex digits, which
	// have no room for it.
	s.m_viewProperties.m_backgroundColor = QColor(1, 2, 3, 100);
	s.m_viewProperties.m_gridVisible = true;
	s.m_viewProperties.m_objectVisibilities.m_outputs = 1;
	s.m_chainProperties.m_unit = "cm";
	s.m_chainProperties.m_fontSize = 14;
	// The second chain has no pieces, so the round trip also covers an empty one.
	s.m_measurementChains = { twoPieceChain(), MeasurementChainInfo() };
	PLANO::AreaStyle style;
	style.m_color = QColor(Qt::red);
	style.m_alpha = 30;
	style.m_brush = 0;
	style.m_visible = false;
	s.m_outputStyles["O"] = style;
	s.m_initialStyles["Init"] = PLANO::AreaStyle();
	s.m_reportScaleFactor = 1.25;

	TiXmlElement root("Settings");
	s.writeXML(&root);
	const TiXmlElement * o = root.FirstChildElement()->FirstChildElement("OutputStyles")->FirstChildElement();
	// The whole line is compared, which fixes the order of the attributes and the lower case of
	// the colour as well as the values.
	EXPECT_EQ(text(*o), "<OutputStyle Name=\"O\" Color=\"#ff0000\" Alpha=\"30\" Brush=\"0\" Visible=\"false\" />\n");

	ConstructionViewSettings read;
	read.readXML(&root);
	// colours lose their alpha
	EXPECT_EQ(read.m_viewProperties.m_backgroundColor, QColor(1, 2, 3));
	// Puts the lost alpha back so that the comparison can cover everything else.
	read.m_viewProperties.m_backgroundColor = s.m_viewProperties.m_backgroundColor;
	EXPECT_TRUE(read == s);
}


TEST(ConstructionViewSettings, ObjectsVisibilityForms) {
	ConstructionViewSettings s;
	// The first three numbers go to materials, interfaces and contact conditions in this order.
	readOptions(s, "<ObjectsVisibility>0 1 0 0 2</ObjectsVisibility>");
	const PLANO::ObjectVisibilities & v = s.m_viewProperties.m_objectVisibilities;
	EXPECT_EQ(v.m_materials, 0);
	EXPECT_EQ(v.m_interfaces, 1);
	EXPECT_EQ(v.m_contactConditions, 0);
	EXPECT_EQ(v.m_initialConditions, 2);
	EXPECT_EQ(v.m_fieldConditions, 2);	// no style element: initial, field and outputs hidden
	EXPECT_EQ(v.m_outputs, 2);

	ConstructionViewSettings t;
	// The same five numbers with a style element added: the field conditions are now 0 instead of
	// 2, so the result depends on which sibling elements exist, not on the list alone.
	readOptions(t, "<ObjectsVisibility>0 1 0 0 2</ObjectsVisibility><SourceStyles/>");
	EXPECT_EQ(t.m_viewProperties.m_objectVisibilities.m_fieldConditions, 0);

	ConstructionViewSettings u;
	// A short list is accepted: its two numbers set materials and interfaces, and the contact
	// conditions end up at 0.
	readOptions(u, "<ObjectsVisibility>1 1</ObjectsVisibility><InitialStyles/>");
	EXPECT_EQ(u.m_viewProperties.m_objectVisibilities.m_materials, 1);
	EXPECT_EQ(u.m_viewProperties.m_objectVisibilities.m_interfaces, 1);
	EXPECT_EQ(u.m_viewProperties.m_objectVisibilities.m_contactConditions, 0);
	EXPECT_EQ(u.m_viewProperties.m_objectVisibilities.m_initialConditions, 2);

	ConstructionViewSettings w;
	// A read that succeeds replaces the chains, so this one shows whether a failed read had
	// already touched them.
	w.m_measurementChains.push_back(twoPieceChain());
	try {
		// Two blanks in a row make the list invalid. This needs white space condensing to be off,
		// since TinyXML would otherwise shrink them to one and the read would pass. GridVisible
		// comes before the bad element, so a reader that stored values as it went along would
		// leave the grid switched on.
		readOptions(w, "<GridVisible>true</GridVisible><ObjectsVisibility>0  0</ObjectsVisibility>");
		FAIL() << "no exception";
	}
	catch (const ZEK::Exception & ex) {
		// The inner message names the list's own section, the outer one the options section that
		// contains it.
		EXPECT_EQ(KorvinaTest::messages(ex), (std::vector<std::string>{
			"Invalid format of xml element 'ObjectsVisibility' in section 'Sketch2DOptions ObjectsVisibility'",
			"Invalid format of xml element 'ObjectsVisibility' in section 'Sketch2DOptions'" }));
		EXPECT_EQ(ex.messageStack().back().m_location, "[ConstructionViewSettings::readXML]");
	}
	// a failed read changes nothing
	EXPECT_FALSE(w.m_viewProperties.m_gridVisible);
	EXPECT_EQ(w.m_measurementChains.size(), 1u);
}


TEST(ConstructionViewSettings, ValuesStylesAndMissingOptions) {
	ConstructionViewSettings s;
	// Both factors lie below the lower limit, 0.05 as well as -3, and are raised to 0.1. The blank
	// before 13 must not spoil the font size.
	readOptions(s, "<ReportScaleFactor unit=\"\">0.05</ReportScaleFactor><ReportLabelScaleFactor>-3</ReportLabelScaleFactor>"
		"<GridVisible>True</GridVisible><LabelUnit>cm</LabelUnit><LabelFontSize> 13</LabelFontSize>"
		"<InitialStyles><InitialStyle Name=\"A\"/><X Name=\"B\" Visible=\"True\" Alpha=\"x\" Brush=\"3\"/><InitialStyle/></InitialStyles>"
		"<OutputStyles><OutputStyle Name=\"O\" Alpha=\"1\"/><OutputStyle Name=\"O\" Alpha=\"2\"/></OutputStyles>");
	EXPECT_DOUBLE_EQ(s.m_reportScaleFactor, 0.1);
	EXPECT_DOUBLE_EQ(s.m_reportLabelScaleFactor, 0.1);
	EXPECT_FALSE(s.m_viewProperties.m_gridVisible);
	EXPECT_EQ(s.m_chainProperties.m_unit, "cm");
	EXPECT_EQ(s.m_chainProperties.m_fontSize, 13);
	// Entries count by their Name attribute, not by their element name: X is taken as style B,
	// while the entry without a name is dropped. That leaves A and B.
	ASSERT_EQ(s.m_initialStyles.size(), 2u);
	EXPECT_TRUE(s.m_initialStyles.at("A") == PLANO::AreaStyle());
	EXPECT_EQ(s.m_initialStyles.at("A").m_color, QColor(Qt::yellow));
	// The flag is compared with its case, so "True" reads as false.
	EXPECT_FALSE(s.m_initialStyles.at("B").m_visible);
	// An alpha that is no number falls back to 120 without failing the read, and the brush next to
	// it is still taken.
	EXPECT_EQ(s.m_initialStyles.at("B").m_alpha, 120);
	EXPECT_EQ(s.m_initialStyles.at("B").m_brush, 3);
	// For a name given twice the later entry wins: alpha 1 is replaced by 2.
	EXPECT_EQ(s.m_outputStyles.at("O").m_alpha, 2);

	// no Sketch2DOptions: only the chains are emptied
	s.m_measurementChains.push_back(MeasurementChainInfo());
	const std::unique_ptr<TiXmlDocument> doc = parse("<Settings><Other/><Sketch2DOptions/></Settings>");
	s.readXML(doc->RootElement());
	EXPECT_TRUE(s.m_measurementChains.empty());
	// Reading does not start from defaults: the unit read earlier in this test is still there.
	EXPECT_EQ(s.m_chainProperties.m_unit, "cm");

	const std::unique_ptr<TiXmlDocument> bad = parse("<Settings><Sketch2DOptions><ReportScaleFactor>x</ReportScaleFactor>"
		"</Sketch2DOptions></Settings>");
	// The expected text is the message and the location joined by a bar.
	EXPECT_EQ(KorvinaTest::thrownMessage([&]() { s.readXML(bad->RootElement()); }),
		"Invalid format of xml element 'ReportScaleFactor' in section 'Sketch2DOptions'|[ConstructionViewSettings::readXML]");
}


TEST(ConstructionViewSettings, BadChainCoordinateGivesFourMessages) {
	ConstructionViewSettings s;
	try {
		readOptions(s, "<MeasurementChains><MeasurementChainInfo><MeasurementChainElementInfo><xStart>x</xStart>"
			"</MeasurementChainElementInfo></MeasurementChainInfo></MeasurementChains>");
		FAIL() << "no exception";
	}
	catch (const ZEK::Exception & ex) {
		// Each reader on the way out adds the element it was working on: the coordinate, then the
		// piece, then the list of chains. The second and third messages name the same section, so
		// the locations checked below are what tells their two readers apart.
		EXPECT_EQ(KorvinaTest::messages(ex), (std::vector<std::string>{
			"Could not convert 'x' into value.",
			"Invalid format of xml element 'xStart' in section 'MeasurementChainInfo'",
			"Invalid format of xml element 'MeasurementChainElementInfo' in section 'MeasurementChainInfo'",
			"Invalid format of xml element 'MeasurementChains' in section 'Sketch2DOptions'" }));
		const auto & stack = ex.messageStack();
		auto it = stack.begin();
		// Skips the conversion message; the next two entries come from the readers of the piece
		// and of the chain.
		++it;
		EXPECT_EQ(it->m_location, "[MeasurementChainElementInfo::readXML]");
		++it;
		EXPECT_EQ(it->m_location, "[MeasurementChainInfo::readXML]");
	}
}


TEST(MeasurementChainInfo, WriteAndReadRecords) {
	MeasurementChainInfo empty;
	empty.m_orientation = 2;
	TiXmlElement parent("P");
	empty.writeXML(&parent);
	EXPECT_STREQ(parent.FirstChild()->Value(), "Parameter for a complete measurement chain");
	const TiXmlElement * e = parent.FirstChildElement("MeasurementChainInfo");
	ASSERT_NE(e, nullptr);
	// A chain without pieces still writes its orientation.
	EXPECT_EQ(text(*e), "<MeasurementChainInfo>\n    <Orientation>2</Orientation>\n</MeasurementChainInfo>\n");

	const MeasurementChainInfo chain = twoPieceChain();
	TiXmlElement p2("P");
	chain.writeXML(&p2);
	const TiXmlElement * piece = p2.FirstChildElement()->FirstChildElement("MeasurementChainElementInfo");
	// Both x values come before the y values, unlike the order in which twoPieceChain() sets them.
	const char * order[] = { "IsMaterial", "xStart", "xEnd", "yStart", "yEnd", "EdgeDirection", "EdgeType" };
	const TiXmlElement * c = piece->FirstChildElement();
	for (const char * name : order) {
		ASSERT_NE(c, nullptr);
		EXPECT_EQ(c->ValueStr(), name);
		c = c->NextSiblingElement();
	}
	MeasurementChainInfo read;
	// A chain reads from its own element but writes into a parent, whereas the settings take the
	// parent for both. Passing the parent here would be wrong.
	read.readXML(p2.FirstChildElement());
	EXPECT_TRUE(read == chain);

	// a piece without children is a material piece with the defaults; "1" and "TRUE" are false
	const std::unique_ptr<TiXmlDocument> doc = parse("<MeasurementChainInfo><Other/><MeasurementChainElementInfo/>"
		"<MeasurementChainElementInfo><IsMaterial>1</IsMaterial><xEnd>4</xEnd><xEnd>5</xEnd></MeasurementChainElementInfo>"
		"<MeasurementChainElementInfo><IsMaterial>TRUE</IsMaterial></MeasurementChainElementInfo></MeasurementChainInfo>");
	MeasurementChainInfo r;
	r.readXML(doc->RootElement());
	// The unknown element Other is passed over and not counted as a piece.
	ASSERT_EQ(r.m_elements.size(), 3u);
	EXPECT_TRUE(r.m_elements[0] == MeasurementChainElementInfo());
	EXPECT_TRUE(r.m_elements[0].m_isMaterial);
	EXPECT_EQ(r.m_elements[0].m_edgeDirection, 2);
	EXPECT_EQ(r.m_elements[0].m_edgeType, 4);
	EXPECT_FALSE(r.m_elements[1].m_isMaterial);
	// Of the two xEnd values, 4 and 5, the later one stays.
	EXPECT_EQ(r.m_elements[1].m_xEnd, 5);
	EXPECT_FALSE(r.m_elements[2].m_isMaterial);
	EXPECT_EQ(r.m_orientation, 1);	// read without Orientation: horizontal
}


TEST(ConstructionViewSettings, ScaleFactorsStayWithinTheirRange) {
	// Finite values are moved to the nearest end of the range 0.1 to 20: 0.05 becomes 0.1, while
	// 20.5 and even 1e300 become 20. The end 20 itself is kept.
	const struct { const char * text; double stored; } kept[] = {
		{ "0.05", 0.1 }, { "4.5", 4.5 }, { "20", 20 }, { "20.5", 20 }, { "1e300", 20 },
	};
	for (const auto & c : kept) {
		ConstructionViewSettings s;
		readOptions(s, std::string("<ReportScaleFactor>") + c.text + "</ReportScaleFactor>"
			+ "<ReportLabelScaleFactor>" + c.text + "</ReportLabelScaleFactor>");
		EXPECT_DOUBLE_EQ(s.m_reportScaleFactor, c.stored) << c.text;
		EXPECT_DOUBLE_EQ(s.m_reportLabelScaleFactor, c.stored) << c.text;
	}

	// a factor that is no finite number is refused, and the settings keep their values
	for (const char * name : { "ReportScaleFactor", "ReportLabelScaleFactor" }) {
		// 1e400 exceeds the largest double, so unlike 1e300 it is refused and not cut down to 20.
		// The last two texts spell infinity and not-a-number in the style of older Microsoft
		// runtimes.
		for (const char * text : { "1e400", "-1e400", "1.#INF", "1.#QNAN" }) {
			ConstructionViewSettings s;
			// The values differ from each other and from the defaults 1 and 4.5, so neither a
			// reset nor a mix-up could pass unnoticed.
			s.m_reportScaleFactor = 2;
			s.m_reportLabelScaleFactor = 3;
			const std::string element = std::string("<") + name + ">" + text + "</" + name + ">";
			EXPECT_EQ(KorvinaTest::thrownMessage([&]() { readOptions(s, element); }),
				std::string("Invalid format of xml element '") + name + "' in section 'Sketch2DOptions'"
				+ "|[ConstructionViewSettings::readXML]") << text;
			EXPECT_EQ(s.m_reportScaleFactor, 2) << text;
			EXPECT_EQ(s.m_reportLabelScaleFactor, 3) << text;
		}
	}
}


TEST(ConstructionViewSettings, ColoursThatAreNoColoursAreSkippedWithAWarning) {
	// each text that is no colour keeps the value it replaces, says so and is not written back as black
	const struct { const char * text; } bad[] = { { "nocolour" }, { "#12345" }, { "#gggggg" }, { "" }, { "1.#QNAN" } };
	// The cases cover an unknown name, five digits where Qt has no such form, letters that are no
	// hex digits, an empty text and a number text.
	for (const auto & c : bad) {
		SCOPED_TRACE(c.text);
		// Made anew for each case, so the counts below belong to a single read.
		KorvinaTest::MessageRecorder log;
		ConstructionViewSettings s;
		// A colour other than the default tells a kept value from one that was reset.
		s.m_viewProperties.m_backgroundColor = QColor(10, 20, 30);
		const QColor grid = s.m_viewProperties.m_gridColor;
		const QColor styleDefault = PLANO::AreaStyle().m_color;
		readOptions(s, std::string("<BackGroundColor>") + c.text + "</BackGroundColor><GridColor>" + c.text
			+ "</GridColor><OutputStyles><OutputStyle Name=\"O\" Color=\"" + c.text + "\" Alpha=\"7\"/></OutputStyles>");
		EXPECT_EQ(s.m_viewProperties.m_backgroundColor, QColor(10, 20, 30));
		EXPECT_EQ(s.m_viewProperties.m_gridColor, grid);
		ASSERT_EQ(s.m_outputStyles.count("O"), 1u);
		// The style is new, so the colour it keeps is the default of AreaStyle. Its alpha of 7
		// shows that a bad colour does not discard the rest of the entry.
		EXPECT_EQ(s.m_outputStyles.at("O").m_color, styleDefault);
		EXPECT_EQ(s.m_outputStyles.at("O").m_alpha, 7);
		// One warning each for the background, the grid and the style.
		EXPECT_EQ(log.count(ZEK::MessageType::Warning, "into color, the value is skipped."), 3);
		EXPECT_EQ(log.count(ZEK::MessageType::Warning, "of xml element 'BackGroundColor'"), 1);
		EXPECT_EQ(log.count(ZEK::MessageType::Warning, "of xml element 'OutputStyles O'"), 1);

		TiXmlElement root("Settings");
		s.writeXML(&root);
		// An invalid QColor gives its name as #000000, so this text in the output would mean that
		// a bad colour had been stored.
		EXPECT_EQ(text(root).find("#000000"), std::string::npos) << text(root);
	}
	// colours are read as before, blanks around them allowed
	KorvinaTest::MessageRecorder log;
	ConstructionViewSettings s;
	readOptions(s, "<BackGroundColor> #102030 </BackGroundColor><GridColor>red</GridColor>");
	// Hex 10, 20 and 30 are 16, 32 and 48.
	EXPECT_EQ(s.m_viewProperties.m_backgroundColor, QColor(16, 32, 48));
	EXPECT_EQ(s.m_viewProperties.m_gridColor, QColor(Qt::red));
	EXPECT_EQ(log.count(ZEK::MessageType::Warning, "color"), 0);
}


TEST(ConstructionViewSettings, ScaleFactorsReadBackBitIdentical) {
	// values within the accepted range that six or ten digits do not carry
	for (double v : { 0.1144755, 1.0 / 3, 0.1666666667, 1.000000123, 0.41907265, 9.999999999999998 }) {
		// 0.1144755 has seven significant digits, one more than six can carry, and
		// 9.999999999999998 turns into 10 when rounded to 15. Seventeen digits are enough to
		// restore any double.
		ConstructionViewSettings s;
		s.m_reportScaleFactor = v;
		// Adding 0.5 gives the second factor a value of its own, and at 10.5 or less it stays
		// inside the range, so no limit alters it.
		s.m_reportLabelScaleFactor = v + 0.5;
		TiXmlElement root("Settings");
		s.writeXML(&root);
		ConstructionViewSettings read;
		read.readXML(&root);
		// EXPECT_EQ is deliberate: EXPECT_DOUBLE_EQ accepts a difference of up to four units in
		// the last place and would let a rounded value pass.
		EXPECT_EQ(read.m_reportScaleFactor, v);
		EXPECT_EQ(read.m_reportLabelScaleFactor, v + 0.5);
	}
}
