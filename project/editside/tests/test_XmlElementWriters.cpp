/*
 * Checks the XML element writers in three ways: by the exact text of single nodes, by their place
 * in the tree, and by a round trip through the matching readers. The writers append to a TinyXML
 * parent, and the printed result is either compared directly or parsed into a second document. In
 * the round trip the readers take one element after another, so the reads must follow the order of
 * the append calls.
 */
#include <ZEK/XmlElementWriters.h>
#include <ZEK/XmlElements.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <tinyxml.h>

namespace {

/*! The node as TinyXML prints it, without indentation and line breaks. */
std::string printed(const TiXmlNode * node) {
	TiXmlPrinter printer;
	// TinyXML's defaults would put the nested X and Y of a spline on indented lines of their own,
	// and the one-line expected strings would no longer match.
	printer.SetIndent("");
	printer.SetLineBreak("");
	node->Accept(&printer);
	return printer.Str();
}

/*! Parses a printed document and returns it (the caller checks the root). */
void parse(TiXmlDocument & doc, const std::string & text) {
	doc.Parse(text.c_str());
	ASSERT_FALSE(doc.Error()) << doc.ErrorDesc();
}

} // namespace


TEST(XmlElementWriters, WrittenForms) {
	struct Case {
		const char * what;
		// A plain function pointer suffices because the lambdas capture nothing; each one carries
		// its values in its own body.
		void (*write)(TiXmlElement *);
		const char * expected;
	};
	// Small differences here are part of the format. Unit vectors and spline axes put a blank
	// after every value, points do not. An empty unit stays as unit="" for the double 3.0 in the
	// name form but is left out for the integer 5 in the keyword form. A point with id 0 and an
	// empty hint gets neither attribute. A vector without values still prints a start and an end
	// tag, whereas Material without text closes itself.
	const Case cases[] = {
		{ "parameter, 10 digits", [](TiXmlElement * p) { ZEK::appendParameterElement(p, "Thickness", "m", 1234567.891); },
		  "<ZEK:Parameter name=\"Thickness\" unit=\"m\">1234567.891</ZEK:Parameter>" },
		{ "parameter, small value", [](TiXmlElement * p) { ZEK::appendParameterElement(p, "K", "s", 2.5e-11); },
		  "<ZEK:Parameter name=\"K\" unit=\"s\">2.5e-11</ZEK:Parameter>" },
		{ "parameter, 0.1 without noise", [](TiXmlElement * p) { ZEK::appendParameterElement(p, "A", "m", 0.1); },
		  "<ZEK:Parameter name=\"A\" unit=\"m\">0.1</ZEK:Parameter>" },
		{ "parameter, empty unit kept", [](TiXmlElement * p) { ZEK::appendParameterElement(p, "A", "", 3.0); },
		  "<ZEK:Parameter name=\"A\" unit=\"\">3</ZEK:Parameter>" },
		{ "parameter, keyword form", [](TiXmlElement * p) { ZEK::appendParameterElement(p, "DefaultTemperature", "C", 15.0, true); },
		  "<DefaultTemperature unit=\"C\">15</DefaultTemperature>" },
		{ "integer parameter, keyword form", [](TiXmlElement * p) { ZEK::appendParameterElement(p, "MaxOrder", "", 5, true); },
		  "<MaxOrder>5</MaxOrder>" },
		{ "integer parameter with unit", [](TiXmlElement * p) { ZEK::appendParameterElement(p, "N", "s", -12, false); },
		  "<ZEK:Parameter name=\"N\" unit=\"s\">-12</ZEK:Parameter>" },
		{ "unit vector, digits that read back and final blank", [](TiXmlElement * p) { ZEK::appendUnitVectorElement(p, "Steps", "m", {0, 0.5, 1234567.891}); },
		  "<ZEK:UnitVector name=\"Steps\" unit=\"m\">0 0.5 1234567.891 </ZEK:UnitVector>" },
		{ "unit vector, keyword form", [](TiXmlElement * p) { ZEK::appendUnitVectorElement(p, "X", "mm", {1, 2}, true); },
		  "<X unit=\"mm\">1 2 </X>" },
		{ "unit vector without values", [](TiXmlElement * p) { ZEK::appendUnitVectorElement(p, "V", "m", {}); },
		  "<ZEK:UnitVector name=\"V\" unit=\"m\"></ZEK:UnitVector>" },
		{ "spline with interpolation", [](TiXmlElement * p) { ZEK::appendLinearSplineElement(p, "Lambda", "linear", "C", {0, 10}, "W/mK", {1.5, 2}); },
		  "<ZEK:LinearSpline name=\"Lambda\" interpolation=\"linear\"><X unit=\"C\">0 10 </X><Y unit=\"W/mK\">1.5 2 </Y></ZEK:LinearSpline>" },
		{ "spline without interpolation", [](TiXmlElement * p) { ZEK::appendLinearSplineElement(p, "S", "", "s", {1}, "K", {2}); },
		  "<ZEK:LinearSpline name=\"S\"><X unit=\"s\">1 </X><Y unit=\"K\">2 </Y></ZEK:LinearSpline>" },
		{ "bare point", [](TiXmlElement * p) { ZEK::appendPoint3DElement(p, 0, "", 1, 2.5, -3); },
		  "<ZEK:Point3D>1 2.5 -3</ZEK:Point3D>" },
		{ "point with id and hint", [](TiXmlElement * p) { ZEK::appendPoint3DElement(p, 7, "corner", 0, 0, 1234567.891); },
		  "<ZEK:Point3D id=\"7\" hint=\"corner\">0 0 1234567.891</ZEK:Point3D>" },
		{ "element with empty attribute value, no text", [](TiXmlElement * p) { ZEK::appendElementWithAttribute(p, "Material", "name", "", ""); },
		  "<Material name=\"\" />" },
		{ "flag form", [](TiXmlElement * p) { ZEK::appendElementWithAttribute(p, "ZEK:Flag", "name", "Enabled", "true"); },
		  "<ZEK:Flag name=\"Enabled\">true</ZEK:Flag>" },
		{ "plain text element, escaped", [](TiXmlElement * p) { ZEK::appendElementWithAttribute(p, "Comment", "", "", "a < b & c"); },
		  "<Comment>a &lt; b &amp; c</Comment>" },
		{ "comment", [](TiXmlElement * p) { ZEK::appendXMLComment(p, " note "); },
		  "<!-- note -->" },
		{ "not-a-number in the readers' text", [](TiXmlElement * p) { ZEK::appendParameterElement(p, "A", "m", std::nan("")); },
		  "<ZEK:Parameter name=\"A\" unit=\"m\">1.#QNAN</ZEK:Parameter>" },
	};
	for (const Case & c : cases) {
		// A fresh parent per case ensures that the last child is the node this case has written.
		TiXmlElement parent("Parent");
		c.write(&parent);
		// Guards the dereference in the next check; a failure here ends the whole test, not just
		// this case. LastChild() is used since one case yields a comment, which is not an element.
		ASSERT_NE(parent.LastChild(), nullptr) << c.what;
		EXPECT_EQ(printed(parent.LastChild()), c.expected) << c.what;
	}
}


TEST(XmlElementWriters, AppendsAsLastChildAndReturnsTheElement) {
	TiXmlDocument doc;
	TiXmlElement * root = ZEK::appendElementWithAttribute(&doc, "Root", "", "", "");
	// Comparing pointers shows that the returned element is the linked node itself. With a copy,
	// the later appends to root would never reach the document.
	ASSERT_EQ(doc.RootElement(), root);
	ZEK::appendParameterElement(root, "A", "m", 1.0);
	TiXmlElement * second = ZEK::appendElementWithAttribute(root, "B", "id", "2", "x");
	ZEK::appendSeparatorComment(root);
	EXPECT_EQ(root->FirstChildElement()->Value(), std::string("ZEK:Parameter"));
	EXPECT_EQ(root->FirstChildElement()->NextSiblingElement(), second);
	// ToComment() gives null for any other kind of node, so the next check also proves that the
	// separator is a comment and comes last.
	const TiXmlComment * sep = root->LastChild()->ToComment();
	ASSERT_NE(sep, nullptr);
	EXPECT_EQ(std::string(sep->Value()), "\n" + std::string(100, '~') + "\n");
}


TEST(XmlElementWriters, ReadersReadBackWhatIsWritten) {
	TiXmlDocument out;
	TiXmlElement * root = ZEK::appendElementWithAttribute(&out, "Root", "", "", "");
	// Twelve significant digits, compared exactly after reading; a stream's default of six would
	// give 0.123457 and fail.
	ZEK::appendParameterElement(root, "Lambda", "W/mK", 0.123456789012);
	ZEK::appendUnitVectorElement(root, "Steps", "mm", {0.25, 10, 33.5});
	// Values are taken as already being in the named unit and are not converted: -10 with unit C
	// is read back as -10, not as 263.15.
	ZEK::appendLinearSplineElement(root, "Spline", "linear", "C", {-10, 0, 20}, "%", {80, 90, 95});
	ZEK::appendPoint3DElement(root, 3, "p", 1.5, -2, 0.125);
	ZEK::appendParameterElement(root, "Nan", "-", std::nan(""));

	// This printer keeps its default indentation, so the readers also have to cope with line
	// breaks between elements.
	TiXmlPrinter printer;
	out.Accept(&printer);
	TiXmlDocument in;
	parse(in, printer.Str());
	const TiXmlElement * e = in.RootElement()->FirstChildElement();

	// The reads below share these variables, so each result must be checked before the next read
	// overwrites it.
	std::string name, unit, interpolation, xUnit, yUnit, hint;
	double value = 0;
	ZEK::readParameterElement(e, name, unit, value);
	EXPECT_EQ(name, "Lambda");
	EXPECT_EQ(unit, "W/mK");
	EXPECT_EQ(value, 0.123456789012);

	std::vector<double> values, xs, ys;
	e = e->NextSiblingElement();
	ZEK::readUnitVectorElement(e, name, unit, values);
	EXPECT_EQ(name, "Steps");
	EXPECT_EQ(unit, "mm");
	EXPECT_EQ(values, (std::vector<double>{0.25, 10, 33.5}));

	// Moves from sibling to sibling; the X and Y elements lie inside the spline and are not steps
	// of this walk.
	e = e->NextSiblingElement();
	ZEK::readLinearSplineElement(e, name, interpolation, xUnit, xs, yUnit, ys);
	EXPECT_EQ(name, "Spline");
	EXPECT_EQ(interpolation, "linear");
	EXPECT_EQ(xUnit, "C");
	EXPECT_EQ(yUnit, "%");
	EXPECT_EQ(xs, (std::vector<double>{-10, 0, 20}));
	EXPECT_EQ(ys, (std::vector<double>{80, 90, 95}));

	e = e->NextSiblingElement();
	unsigned int id = 0;
	double x = 0, y = 0, z = 0;
	ZEK::readPoint3DElement(e, id, hint, x, y, z);
	EXPECT_EQ(id, 3u);
	EXPECT_EQ(hint, "p");
	// Exact comparison holds because 1.5, -2 and 0.125 have exact binary forms and short decimal
	// texts.
	EXPECT_EQ(x, 1.5);
	EXPECT_EQ(y, -2);
	EXPECT_EQ(z, 0.125);

	e = e->NextSiblingElement();
	ZEK::readParameterElement(e, name, unit, value);
	// Not-a-number is unequal even to itself, so EXPECT_EQ could not confirm it. The value passes
	// through the text 1.#QNAN, which the reader has to recognise.
	EXPECT_TRUE(std::isnan(value));
}
