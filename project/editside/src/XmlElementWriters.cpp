/*
 * Turns names, numbers and vectors into TinyXML nodes below a parent that the caller supplies. An
 * element is linked to its parent first and then given its attributes and text, so the functions
 * share no state and the order of the calls is the order in the document. Numbers become text
 * through the round-trip helpers, independent of the user's locale. Parameters and vectors have
 * two forms: the keyword form uses the name as the tag, the other form uses a fixed ZEK tag and a
 * name attribute.
 */
#include <ZEK/XmlElementWriters.h>

#include <locale>
#include <sstream>

#include <tinyxml.h>

#include <ZEK/Parameter.h>

#include "NumberText.h"

namespace ZEK {

namespace {

/*! Text of a parameter value: at least 10 significant digits, general notation, reads back equal. */
std::string parameterValueText(double value) {
	return roundTripText(value, 10);
}

/*! Text of vector values: at least 6 significant digits (reading back equal), one blank after every value. */
std::string vectorText(const std::vector<double> & values) {
	std::ostringstream strm;
	// A new stream starts with the global locale, under which 1.5 could come out as "1,5"; the
	// classic locale keeps the decimal point.
	strm.imbue(std::locale::classic());
	for (double v : values) {
		writeNumber(strm, v);
		strm << ' ';
	}
	return strm.str();
}

/*! Appends the new element to the parent and returns it (the parent takes ownership). */
TiXmlElement * linkNewElement(TiXmlNode * parent, const std::string & name) {
	TiXmlElement * e = new TiXmlElement(name);
	// LinkEndChild stores this very node rather than a copy, so the returned pointer can still be
	// filled and must not be deleted by the caller.
	parent->LinkEndChild(e);
	return e;
}

/*! Adds a text node; an empty text gives an empty text node. */
void linkText(TiXmlElement * element, const std::string & text) {
	element->LinkEndChild(new TiXmlText(text));
}

} // namespace


void appendXMLComment(TiXmlNode * parent, const std::string & text) {
	TiXmlComment * comment = new TiXmlComment();
	comment->SetValue(text);
	parent->LinkEndChild(comment);
}


void appendSeparatorComment(TiXmlNode * parent) {
	// The line breaks put the 100 tildes on a line of their own between the comment marks.
	appendXMLComment(parent, "\n" + std::string(100, '~') + "\n");
}


TiXmlElement * appendElementWithAttribute(TiXmlNode * parent, const std::string & elementName,
	const std::string & attributeName, const std::string & attributeValue, const std::string & text)
{
	TiXmlElement * e = linkNewElement(parent, elementName);
	// Only an empty attribute name drops the attribute; a name with an empty value is still
	// written. An empty text adds no text node at all.
	if (!attributeName.empty())
		e->SetAttribute(attributeName, attributeValue);
	if (!text.empty())
		linkText(e, text);
	return e;
}


void appendParameterElement(TiXmlNode * parent, const std::string & name, const std::string & unitName,
	double value, bool keywordForm)
{
	// For the name "Length" the keyword form gives a Length element, the other form a
	// ZEK:Parameter element with name="Length".
	TiXmlElement * e = linkNewElement(parent, keywordForm ? name : std::string("ZEK:Parameter"));
	if (!keywordForm)
		e->SetAttribute("name", name);
	e->SetAttribute("unit", unitName);
	linkText(e, parameterValueText(value));
}


void appendParameterElement(TiXmlNode * parent, const std::string & name, const Parameter & p, bool keywordForm) {
	TiXmlElement * e = linkNewElement(parent, keywordForm ? name : std::string("ZEK:Parameter"));
	if (!keywordForm)
		e->SetAttribute("name", name);
	// The unit is the parameter's own IO unit, but the written name is the argument, not p.name.
	e->SetAttribute("unit", p.IO_unit.name());
	linkText(e, p.valueText(10));
}


void appendParameterElement(TiXmlNode * parent, const std::string & name, const std::string & unitName,
	int value, bool keywordForm)
{
	TiXmlElement * e = linkNewElement(parent, keywordForm ? name : std::string("ZEK:Parameter"));
	if (!keywordForm)
		e->SetAttribute("name", name);
	// Unlike the overload for doubles, a value without a unit gets no unit attribute here.
	if (!unitName.empty())
		e->SetAttribute("unit", unitName);
	linkText(e, std::to_string(value));
}


void appendUnitVectorElement(TiXmlNode * parent, const std::string & name, const std::string & unitName,
	const std::vector<double> & values, bool keywordForm)
{
	TiXmlElement * e = linkNewElement(parent, keywordForm ? name : std::string("ZEK:UnitVector"));
	if (!keywordForm)
		e->SetAttribute("name", name);
	e->SetAttribute("unit", unitName);
	linkText(e, vectorText(values));
}


void appendLinearSplineElement(TiXmlNode * parent, const std::string & name, const std::string & interpolation,
	const std::string & xUnitName, const std::vector<double> & xValues,
	const std::string & yUnitName, const std::vector<double> & yValues)
{
	TiXmlElement * e = linkNewElement(parent, "ZEK:LinearSpline");
	e->SetAttribute("name", name);
	if (!interpolation.empty())
		e->SetAttribute("interpolation", interpolation);
	// The keyword form makes X and Y the tags themselves, so these children carry a unit but no
	// name.
	appendUnitVectorElement(e, "X", xUnitName, xValues, true);
	appendUnitVectorElement(e, "Y", yUnitName, yValues, true);
}


void appendPoint3DElement(TiXmlNode * parent, unsigned int id, const std::string & hint,
	double x, double y, double z)
{
	TiXmlElement * e = linkNewElement(parent, "ZEK:Point3D");
	// An id of 0 means that the point has none, so no attribute is written.
	if (id != 0)
		e->SetAttribute("id", std::to_string(id));
	if (!hint.empty())
		e->SetAttribute("hint", hint);
	// Not built with vectorText, because here blanks stand only between the coordinates and none
	// follows z.
	std::ostringstream strm;
	strm.imbue(std::locale::classic());
	writeNumber(strm, x);
	strm << ' ';
	writeNumber(strm, y);
	strm << ' ';
	writeNumber(strm, z);
	linkText(e, strm.str());
}

} // namespace ZEK
