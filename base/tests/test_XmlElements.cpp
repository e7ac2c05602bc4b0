/*
 * Checks the functions that read parameters, vectors, splines, points and plain text out of
 * TinyXML elements. Each case parses a small document into the fixture's m_doc, hands an element
 * to a reader and compares the output arguments, or the exception text collected by errorText.
 * Outputs are often filled with marker values first, because the readers differ in whether they
 * clear, overwrite or leave an output when something is missing. The error texts carry line
 * numbers, so the line breaks inside the XML literals are part of the expected results.
 */
#include <ZEK/XmlElements.h>

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <tinyxml.h>

namespace {

/*! Parses XML text with white space kept as the programs do, and gives access to its elements. */
class XmlElements : public ::testing::Test {
protected:
	// The setting is static in TinyXML and so holds for every document parsed afterwards in the
	// process, not just for this fixture.
	static void SetUpTestSuite() {
		TiXmlBase::SetCondenseWhiteSpace(false);
	}

	/*! Parses the text; the root element is returned. */
	const TiXmlElement * parse(const std::string & xml) {
		// Clearing deletes the elements of the previous document, so a pointer from an earlier
		// parse() or child() must not be used after the next call.
		m_doc.Clear();
		m_doc.Parse(xml.c_str());
		EXPECT_FALSE(m_doc.Error()) << m_doc.ErrorDesc();
		return m_doc.RootElement();
	}

	/*! The first child element of the root with the given tag. */
	const TiXmlElement * child(const std::string & xml, const char * tag = nullptr) {
		const TiXmlElement * root = parse(xml);
		return tag == nullptr ? root->FirstChildElement() : root->FirstChildElement(tag);
	}

	// Owns all elements handed out by parse() and child(); googletest builds a new fixture for
	// each test, so nothing carries over between tests.
	TiXmlDocument m_doc;
};

/*! Runs f and returns the text of the std::runtime_error it throws ("" when none). */
template <typename F>
std::string errorText(F f) {
	// Only std::runtime_error and its subclasses are caught; another exception type passes through
	// and fails the test. The functor runs at once, so the lambdas can capture locals by
	// reference.
	try {
		f();
	}
	catch (std::runtime_error & ex) {
		return ex.what();
	}
	return std::string();
}

} // namespace


TEST_F(XmlElements, Parameter) {
	std::string name, unit;
	double value = 0;
	ZEK::readParameterElement(child("<R>\n<ZEK:Parameter name=\"Thickness\" unit=\"mm\">20</ZEK:Parameter></R>"), name, unit, value);
	EXPECT_EQ(name, "Thickness");
	EXPECT_EQ(unit, "mm");
	EXPECT_EQ(value, 20);

	// surrounding white space is kept by the parser and trimmed before conversion; the element's own unit may follow
	ZEK::readParameterElement(child("<R><ZEK:Parameter unit=\"m\" name=\"L\">\n\t 2.5 m\n</ZEK:Parameter></R>"), name, unit, value);
	EXPECT_EQ(value, 2.5);
	// "1.#QNAN" is how older Microsoft runtimes print not-a-number. The check needs isnan because
	// such a value is unequal even to itself.
	ZEK::readParameterElement(child("<R><ZEK:Parameter name=\"L\" unit=\"-\">1.#QNAN</ZEK:Parameter></R>"), name, unit, value);
	EXPECT_TRUE(std::isnan(value));

	// name and unit are given to every caller without the white space around them
	ZEK::readParameterElement(child("<R><ZEK:Parameter name=\" \tThickness\n\" unit=\" mm\t\">20 mm</ZEK:Parameter></R>"),
							  name, unit, value);
	EXPECT_EQ(name, "Thickness");
	EXPECT_EQ(unit, "mm");
	EXPECT_EQ(value, 20);
}


TEST_F(XmlElements, ParameterErrors) {
	std::string name, unit;
	double value = 0;
	const TiXmlElement * e = child("<R>\n\n<ZEK:Parameter name=\"T\">2</ZEK:Parameter></R>");
	EXPECT_EQ(errorText([&]{ ZEK::readParameterElement(e, name, unit, value); }),
			  "Error in XML file, line 3: Missing 'unit' attribute in ZEK:Parameter element.");
	// The name is stored before the unit is looked up, so a caller that catches the error can be
	// left with a new name beside an old unit.
	EXPECT_EQ(name, "T");	// outputs filled before the error stay

	e = child("<R><ZEK:Parameter unit=\"C\">2</ZEK:Parameter></R>");
	EXPECT_EQ(errorText([&]{ ZEK::readParameterElement(e, name, unit, value); }),
			  "Error in XML file, line 1: Missing 'name' attribute in ZEK:Parameter element.");

	// Text that does not start as a number gets this conversion message; text that starts as one
	// and then goes wrong, such as "25abc", gets the message checked in the next test.
	e = child("<R>\n<ZEK:Parameter name=\"T\" unit=\"C\">abc</ZEK:Parameter></R>");
	EXPECT_EQ(errorText([&]{ ZEK::readParameterElement(e, name, unit, value); }),
			  "Error in XML file, line 2: Cannot read value in ZEK:Parameter element.Could not convert 'abc' into value.");

	// a comment before the text hides it
	value = 42;
	// TinyXML returns an element's text only if its first child is a text node. Here that child is
	// the comment, so the reader sees an empty text although a 2 follows.
	e = child("<R><ZEK:Parameter name=\"T\" unit=\"C\"><!-- x -->2</ZEK:Parameter></R>");
	EXPECT_EQ(errorText([&]{ ZEK::readParameterElement(e, name, unit, value); }),
			  "Error in XML file, line 1: Cannot read value in ZEK:Parameter element.Could not convert '' into value.");
	EXPECT_EQ(value, 42);	// unchanged by the failed read
}


// the whole text is one number ('.' as decimal point), followed at most by the element's unit: a
// decimal comma or trailing text is refused naming the parameter instead of being cut off
TEST_F(XmlElements, ParameterTakesOnlyTheWholeText) {
	struct Case { const char * text; bool taken; double value; };
	// The unit has to match in full and end the text: "25 W/m2" stops short of W/m2K, and "25
	// W/m2K x" goes on after it. "0x10" is refused although strtod would read it as 16.
	const Case cases[] = {
		{ "25", true, 25 }, { " 25.5 ", true, 25.5 }, { "2.5e1 W/m2K", true, 25 }, { "-1e-3", true, -1e-3 },
		{ "25,5", false, 0 }, { "25abc", false, 0 }, { "25 5", false, 0 }, { "1,5 W/m2K", false, 0 },
		{ "25 W/m2", false, 0 }, { "25%", false, 0 }, { "25 W/m2K x", false, 0 }, { "0x10", false, 0 },
	};
	for (const Case & c : cases) {
		std::string name, unit;
		// No row has the value -7, so finding it after an error proves that the output was not
		// touched.
		double value = -7;
		const TiXmlElement * e = child(std::string("<R><ZEK:Parameter name=\"ExchangeCoefficient\" unit=\"W/m2K\">")
									   + c.text + "</ZEK:Parameter></R>");
		const std::string error = errorText([&]{ ZEK::readParameterElement(e, name, unit, value); });
		if (c.taken) {
			EXPECT_EQ(error, "") << c.text;
			EXPECT_DOUBLE_EQ(value, c.value) << c.text;
		}
		else {
			EXPECT_EQ(error, std::string("Error in XML file, line 1: Cannot read value of parameter "
										 "'ExchangeCoefficient': the text '") + c.text + "' is not one number in "
										 "unit 'W/m2K' (with '.' as decimal point).") << c.text;
			EXPECT_EQ(value, -7) << c.text;	// nothing half-read is stored
		}
	}
	// a number a double cannot hold is named, not stored as infinity or zero
	const std::pair<const char *, const char *> outOfRange[] = {
		{ "1e400", "'1e400' is not a finite number." },
		{ "-1e999 W/m2K", "'-1e999' is not a finite number." },
		{ "1e-400", "'1e-400' is too close to zero to be held (it would be read as 0)." },
	};
	// A double reaches to about 1.8e308 and down to about 4.9e-324, so these exponents overflow or
	// vanish. The message quotes only the number: "-1e999 W/m2K" is reported as '-1e999', without
	// its unit.
	for (const auto & c : outOfRange) {
		std::string name, unit;
		double value = -7;
		const TiXmlElement * e = child(std::string("<R><ZEK:Parameter name=\"ExchangeCoefficient\" unit=\"W/m2K\">")
									   + c.first + "</ZEK:Parameter></R>");
		EXPECT_EQ(errorText([&]{ ZEK::readParameterElement(e, name, unit, value); }),
				  std::string("Error in XML file, line 1: Cannot read value of parameter 'ExchangeCoefficient': ")
				  + c.second) << c.first;
		EXPECT_EQ(value, -7) << c.first;
	}
	// the runtime's texts for not-a-number and infinity are whole numbers as well
	double value = 0;
	std::string name, unit;
	// An infinity that is spelled out is accepted, whereas a number such as 1e400 that would only
	// become infinite is an error.
	ZEK::readParameterElement(child("<R><ZEK:Parameter name=\"L\" unit=\"m\">-1.#INF</ZEK:Parameter></R>"), name, unit, value);
	EXPECT_EQ(value, -HUGE_VAL);
	ZEK::readParameterElement(child("<R><ZEK:Parameter name=\"L\" unit=\"m\">nan</ZEK:Parameter></R>"), name, unit, value);
	EXPECT_TRUE(std::isnan(value));
}


TEST_F(XmlElements, UnitVector) {
	// The old name and the single 9 show that the outputs are replaced and that the new values are
	// not appended.
	std::string name = "old", unit;
	std::vector<double> values{9};
	ZEK::readUnitVectorElement(child("<R><ZEK:UnitVector name=\"Widths\" unit=\"mm\">10 20\n\t20\r\n</ZEK:UnitVector></R>"),
							   name, unit, values);
	EXPECT_EQ(name, "Widths");
	EXPECT_EQ(unit, "mm");
	EXPECT_EQ(values, (std::vector<double>{10, 20, 20}));

	// empty text and a text hidden by a comment give an empty vector
	ZEK::readUnitVectorElement(child("<R><ZEK:UnitVector name=\"A\" unit=\"m\"></ZEK:UnitVector></R>"), name, unit, values);
	EXPECT_TRUE(values.empty());
	// Filled again so that the next check proves this call empties the vector, and not merely that
	// it was still empty from the call before.
	values = {1};
	ZEK::readUnitVectorElement(child("<R><ZEK:UnitVector name=\"A\" unit=\"m\"><!--c-->1 2</ZEK:UnitVector></R>"), name, unit, values);
	EXPECT_TRUE(values.empty());

	// without name
	name = "kept";
	// With true as last argument no name is required and the name output is left alone. The tag is
	// X here, so the reader does not insist on ZEK:UnitVector.
	ZEK::readUnitVectorElement(child("<R><X unit=\"---\">0.5 0.8 1</X></R>"), name, unit, values, true);
	EXPECT_EQ(name, "kept");
	EXPECT_EQ(unit, "---");
	EXPECT_EQ(values.size(), 3u);

	EXPECT_EQ(errorText([&]{ ZEK::readUnitVectorElement(child("<R><ZEK:UnitVector unit=\"m\">1</ZEK:UnitVector></R>"), name, unit, values); }),
			  "Error in XML file, line 1: Missing 'name' attribute in ZEK:UnitVector element.");
	// The message says ZEK:UnitVector although the element is an X: the text is fixed and does not
	// follow the tag.
	EXPECT_EQ(errorText([&]{ ZEK::readUnitVectorElement(child("<R>\n<X>1</X></R>"), name, unit, values, true); }),
			  "Error in XML file, line 2: Missing 'unit' attribute in ZEK:UnitVector element.");
	const std::string err = errorText([&]{
		ZEK::readUnitVectorElement(child("<R>\n\n\n<ZEK:UnitVector name=\"A\" unit=\"m\">1 x 3</ZEK:UnitVector></R>"), name, unit, values);
	});
	// rfind with position 0 tests for a prefix. Only the line number and the quoted token are
	// checked, which leaves the wording in between free to change.
	EXPECT_EQ(err.rfind("Error in XML file, line 4: ", 0), 0u) << err;
	EXPECT_NE(err.find("'x'"), std::string::npos) << err;
}


TEST_F(XmlElements, LinearSpline) {
	std::string name, interpolation = "old", xUnit, yUnit;
	std::vector<double> x, y;
	const char * xml =
		"<R>\n"
		"<ZEK:LinearSpline name=\"sd(rh)\" interpolation=\"linear\">\n"
		"  <X unit=\"---\">0.5 0.8 1</X>\n"
		"  <!-- comment between the children -->\n"
		"  <Y unit=\"m\">100 30 10</Y>\n"
		"</ZEK:LinearSpline></R>";
	// The XML comment between X and Y must not count as a child, or it would be refused as an
	// undefined element.
	ZEK::readLinearSplineElement(child(xml), name, interpolation, xUnit, x, yUnit, y);
	EXPECT_EQ(name, "sd(rh)");
	EXPECT_EQ(interpolation, "linear");
	EXPECT_EQ(xUnit, "---");
	EXPECT_EQ(x, (std::vector<double>{0.5, 0.8, 1}));
	EXPECT_EQ(yUnit, "m");
	EXPECT_EQ(y, (std::vector<double>{100, 30, 10}));

	// only X: y outputs stay; no interpolation attribute: empty; counts are not checked
	ZEK::readLinearSplineElement(child("<R><ZEK:LinearSpline name=\"f\"><X unit=\"C\">1 2</X></ZEK:LinearSpline></R>"),
								 name, interpolation, xUnit, x, yUnit, y);
	EXPECT_EQ(interpolation, "");
	EXPECT_EQ(xUnit, "C");
	EXPECT_EQ(x, (std::vector<double>{1, 2}));
	// The y values are still those of the previous spline. A caller that reuses its variables has
	// to clear them first if a missing Y matters.
	EXPECT_EQ(yUnit, "m");
	EXPECT_EQ(y, (std::vector<double>{100, 30, 10}));

	// a repeated child overwrites
	ZEK::readLinearSplineElement(child("<R><ZEK:LinearSpline name=\"f\"><X unit=\"C\">1</X><X unit=\"K\">3</X></ZEK:LinearSpline></R>"),
								 name, interpolation, xUnit, x, yUnit, y);
	EXPECT_EQ(xUnit, "K");
	EXPECT_EQ(x, (std::vector<double>{3}));

	EXPECT_EQ(errorText([&]{
		ZEK::readLinearSplineElement(child("<R>\n<ZEK:LinearSpline name=\"f\">\n<X unit=\"C\">1</X>\n<Z unit=\"C\">1</Z>\n</ZEK:LinearSpline></R>"),
									 name, interpolation, xUnit, x, yUnit, y); }),
			  "Error in XML file, line 4: Undefined child element 'Z' in ZEK:LinearSpline element, should be either X or Y.");
	EXPECT_EQ(errorText([&]{
		ZEK::readLinearSplineElement(child("<R><ZEK:LinearSpline><X unit=\"C\">1</X></ZEK:LinearSpline></R>"),
									 name, interpolation, xUnit, x, yUnit, y); }),
			  "Error in XML file, line 1: Missing 'name' attribute in ZEK:LinearSpline element.");
	EXPECT_EQ(errorText([&]{
		ZEK::readLinearSplineElement(child("<R><ZEK:LinearSpline name=\"f\">\n\n<Y>1</Y></ZEK:LinearSpline></R>"),
									 name, interpolation, xUnit, x, yUnit, y); }),
			  "Error in XML file, line 3: Missing 'unit' attribute in ZEK:UnitVector element.");
}


TEST_F(XmlElements, Point3D) {
	// Starting from 99 and "old" shows that a missing id or hint resets the output to 0 or an
	// empty string instead of keeping the earlier value.
	unsigned int id = 99;
	std::string hint = "old";
	double x = 0, y = 0, z = 0;
	ZEK::readPoint3DElement(child("<R><ZEK:Point3D>1 2 3</ZEK:Point3D></R>"), id, hint, x, y, z);
	EXPECT_EQ(id, 0u);
	EXPECT_EQ(hint, "");
	EXPECT_EQ(x, 1);
	EXPECT_EQ(y, 2);
	EXPECT_EQ(z, 3);

	// This reader is laxer than the one for parameters: the id takes the leading digits of
	// "12abc", and text after the third coordinate is ignored.
	ZEK::readPoint3DElement(child("<R><ZEK:Point3D id=\"12abc\" hint=\"corner\">\n -1.5e1\t2 3e-1 trailing</ZEK:Point3D></R>"),
							id, hint, x, y, z);
	EXPECT_EQ(id, 12u);
	EXPECT_EQ(hint, "corner");
	EXPECT_EQ(x, -15);
	EXPECT_EQ(y, 2);
	EXPECT_EQ(z, 0.3);

	ZEK::readPoint3DElement(child("<R><ZEK:Point3D id=\" 7\">0 0 0</ZEK:Point3D></R>"), id, hint, x, y, z);
	EXPECT_EQ(id, 7u);

	// An id that is present but empty is an error, while a missing one means 0. 99999999999 is
	// refused because it exceeds 4294967295, the largest 32-bit unsigned value.
	const struct { const char * xml; const char * error; } bad[] = {
		{ "<R>\n<ZEK:Point3D>1 2</ZEK:Point3D></R>", "Error in XML file, line 2: Invalid value/encoding '1 2' of ZEK:Point3D value." },
		{ "<R><ZEK:Point3D><!--c-->1 2 3</ZEK:Point3D></R>", "Error in XML file, line 1: Invalid value/encoding '' of ZEK:Point3D value." },
		{ "<R><ZEK:Point3D id=\"\">1 2 3</ZEK:Point3D></R>", "Error in XML file, line 1: Invalid integer value '' for 'id' attribute in ZEK:Point3D element." },
		{ "<R><ZEK:Point3D id=\"abc\">1 2 3</ZEK:Point3D></R>", "Error in XML file, line 1: Invalid integer value 'abc' for 'id' attribute in ZEK:Point3D element." },
		// would wrap around to a huge id
		{ "<R><ZEK:Point3D id=\"-1\">1 2 3</ZEK:Point3D></R>", "Error in XML file, line 1: Invalid integer value '-1' for 'id' attribute in ZEK:Point3D element." },
		{ "<R><ZEK:Point3D id=\"99999999999\">1 2 3</ZEK:Point3D></R>", "Error in XML file, line 1: Invalid integer value '99999999999' for 'id' attribute in ZEK:Point3D element." },
	};
	for (const auto & b : bad)
		EXPECT_EQ(errorText([&]{ ZEK::readPoint3DElement(child(b.xml), id, hint, x, y, z); }), b.error) << b.xml;
}


TEST_F(XmlElements, SingleElementAndTextWithAttribute) {
	const TiXmlElement * root = parse(
		"<R>\n"
		"  <Name lang=\"de\">Haus</Name>\n"
		"  <Empty/>\n"
		"  <ZEK:Flag name=\"UseIce\">True</ZEK:Flag>\n"
		"  <ZEK:Unit>m</ZEK:Unit>\n"
		"</R>");
	std::string attrib = "old", text;
	// readSingleElement is given the parent and looks up the child by tag, whereas
	// readElementTextAndAttribute below works on the element it is given.
	ZEK::readSingleElement(root, "Name", "lang", attrib, text);
	EXPECT_EQ(attrib, "de");
	EXPECT_EQ(text, "Haus");
	ZEK::readSingleElement(root, "Name", "missing", attrib, text);
	EXPECT_EQ(attrib, "");	// a missing attribute is no error here
	attrib = "kept";
	// A null attribute name means that no attribute is wanted, so the output stays as it was;
	// naming one that is missing, as above, empties it. The text is overwritten even when the
	// element has none.
	ZEK::readSingleElement(root, "Empty", nullptr, attrib, text);
	EXPECT_EQ(attrib, "kept");
	EXPECT_EQ(text, "");
	EXPECT_EQ(errorText([&]{ ZEK::readSingleElement(root, "Other", nullptr, attrib, text); }),
			  "Error in XML file, line 1: Missing child element 'Other'.");

	const TiXmlElement * flag = root->FirstChildElement("ZEK:Flag");
	ZEK::readElementTextAndAttribute(flag, "name", attrib, text, false);
	EXPECT_EQ(attrib, "UseIce");
	EXPECT_EQ(text, "True");

	const TiXmlElement * unit = root->FirstChildElement("ZEK:Unit");
	EXPECT_EQ(errorText([&]{ ZEK::readElementTextAndAttribute(unit, "name", attrib, text, false); }),
			  "Error in XML file, line 5: Missing 'name' attribute in element.");
	attrib = "untouched";
	// The last argument makes the attribute optional. If it is missing the output keeps its value,
	// unlike in readSingleElement, which empties it.
	ZEK::readElementTextAndAttribute(unit, "name", attrib, text, true);
	EXPECT_EQ(attrib, "untouched");
	EXPECT_EQ(text, "m");
	// Without an attribute name nothing can be missing, so even the strict form does not throw.
	ZEK::readElementTextAndAttribute(unit, nullptr, attrib, text, false);
	EXPECT_EQ(text, "m");
}


TEST_F(XmlElements, AttributeByName) {
	// XML names are case-sensitive, so both attributes may stand on one element and the lookup has
	// to tell them apart.
	const TiXmlElement * e = child("<R><E name=\"a\" Name=\"b\"/></R>");
	// An ASSERT, because the next line dereferences the result and a null pointer would crash the
	// test run.
	ASSERT_NE(ZEK::xmlAttributeByName(e, "Name"), nullptr);
	EXPECT_EQ(ZEK::xmlAttributeByName(e, "Name")->ValueStr(), "b");
	EXPECT_EQ(ZEK::xmlAttributeByName(e, "name")->ValueStr(), "a");
	EXPECT_EQ(ZEK::xmlAttributeByName(e, "NAME"), nullptr);
	// A null element gives a null result, so a caller may pass on a failed element lookup
	// unchecked.
	EXPECT_EQ(ZEK::xmlAttributeByName(nullptr, "name"), nullptr);
}
