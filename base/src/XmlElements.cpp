#include <ZEK/XmlElements.h>

#include <cmath>
#include <locale>
#include <sstream>
#include <stdexcept>

#include <fast_float/fast_float.h>
#include <tinyxml.h>

#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/StringUtils.h>

namespace ZEK {

namespace {

/*! The error of the XML element readers, naming the line of the element concerned. */
std::runtime_error xmlError(const TiXmlElement * element, const std::string & message) {
	return std::runtime_error("Error in XML file, line " + std::to_string(element->Row()) + ": " + message);
}

/*! Text of the element's first child when it is a text node, else the empty text. */
std::string elementText(const TiXmlElement * element) {
	const TiXmlNode * child = element->FirstChild();
	if (child != nullptr && child->ToText() != nullptr)
		return child->ValueStr();
	return std::string();
}

/*! Value of a required attribute; throws the missing-attribute error of the given element form. */
const std::string & requiredAttribute(const TiXmlElement * element, const char * attributeName,
									  const char * elementForm)
{
	const TiXmlAttribute * attrib = xmlAttributeByName(element, attributeName);
	if (attrib == nullptr)
		throw xmlError(element, std::string("Missing '") + attributeName + "' attribute in " + elementForm + " element.");
	return attrib->ValueStr();
}

/*! True when the whole token is one number: the ordinary form read up to its last character,
	or one of the runtime's texts for not-a-number and infinity. */
bool isWholeNumber(const std::string & token, double value) {
	double parsed = 0;
	const fast_float::from_chars_result res = fast_float::from_chars(token.data(), token.data() + token.size(), parsed);
	if (res.ptr == token.data() + token.size())
		return true;
	return !std::isfinite(value) && token.find("1.#") != std::string::npos && token.size() <= 8;
}

} // namespace


const TiXmlAttribute * xmlAttributeByName(const TiXmlElement * element, const std::string & name) {
	if (element == nullptr)
		return nullptr;
	for (const TiXmlAttribute * attrib = element->FirstAttribute(); attrib != nullptr; attrib = attrib->Next()) {
		if (attrib->NameTStr() == name)
			return attrib;
	}
	return nullptr;
}


void readParameterElement(const TiXmlElement * element, std::string & name, std::string & unit, double & value) {
	// names and units are compared with keywords and unit names: white space around them is no part of them
	name = trimmed(requiredAttribute(element, "name", "ZEK:Parameter"), " \t\r\n");
	unit = trimmed(requiredAttribute(element, "unit", "ZEK:Parameter"), " \t\r\n");
	// white space is kept in element texts, the number conversion needs it removed
	const std::string text = trimmed(elementText(element), " \t\r\n");
	double read = 0;
	try {
		read = string2val<double>(text);
	}
	catch (Exception & ex) {
		throw xmlError(element, std::string("Cannot read value in ZEK:Parameter element.") + ex.what());
	}
	// the text is one number, written with '.' as decimal point, followed at most by the element's own
	// unit: a decimal comma or trailing text would otherwise be cut off without a word ("25,5" read as 25)
	const std::size_t numberEnd = text.find_first_of(" \t\r\n");
	const std::string number = text.substr(0, numberEnd);
	const std::string rest = numberEnd == std::string::npos ? std::string()
															: trimmed(text.substr(numberEnd), " \t\r\n");
	const std::string rangeProblem = numberRangeProblem(number.data(), number.data() + number.size());
	if (!rangeProblem.empty())
		throw xmlError(element, "Cannot read value of parameter '" + name + "': " + rangeProblem);
	if (!isWholeNumber(number, read) || (!rest.empty() && rest != unit))
		throw xmlError(element, "Cannot read value of parameter '" + name + "': the text '" + text + "' is not one "
					   "number in unit '" + unit + "' (with '.' as decimal point).");
	value = read;
}


void readUnitVectorElement(const TiXmlElement * element, std::string & name, std::string & unit,
						   std::vector<double> & values, bool withoutName)
{
	if (!withoutName)
		name = requiredAttribute(element, "name", "ZEK:UnitVector");
	unit = requiredAttribute(element, "unit", "ZEK:UnitVector");
	try {
		string2valueVector(elementText(element), values);
	}
	catch (Exception & ex) {
		throw xmlError(element, ex.what());
	}
}


void readLinearSplineElement(const TiXmlElement * element, std::string & name, std::string & interpolation,
							 std::string & xUnit, std::vector<double> & xValues,
							 std::string & yUnit, std::vector<double> & yValues)
{
	name = requiredAttribute(element, "name", "ZEK:LinearSpline");
	const TiXmlAttribute * interpolationAttrib = xmlAttributeByName(element, "interpolation");
	if (interpolationAttrib != nullptr)
		interpolation = interpolationAttrib->ValueStr();
	else
		interpolation.clear();
	std::string unusedName;
	for (const TiXmlElement * child = element->FirstChildElement(); child != nullptr; child = child->NextSiblingElement()) {
		const std::string & tag = child->ValueStr();
		if (tag == "X")
			readUnitVectorElement(child, unusedName, xUnit, xValues, true);
		else if (tag == "Y")
			readUnitVectorElement(child, unusedName, yUnit, yValues, true);
		else
			throw xmlError(child, "Undefined child element '" + tag + "' in ZEK:LinearSpline element, should be either X or Y.");
	}
}


void readPoint3DElement(const TiXmlElement * element, unsigned int & id, std::string & hint,
						double & x, double & y, double & z)
{
	const TiXmlAttribute * idAttrib = xmlAttributeByName(element, "id");
	if (idAttrib != nullptr) {
		const std::string & idText = idAttrib->ValueStr();
		std::istringstream in(idText);
		in.imbue(std::locale::classic());
		unsigned long long value = 0;
		// a negative number would be wrapped around by the stream: refuse it like other bad values
		const std::size_t first = idText.find_first_not_of(" \t\r\n\f\v");
		const bool negative = (first != std::string::npos && idText[first] == '-');
		if (negative || !(in >> value) || value > 0xFFFFFFFFull)
			throw xmlError(element, "Invalid integer value '" + idText + "' for 'id' attribute in ZEK:Point3D element.");
		id = static_cast<unsigned int>(value);
	}
	else
		id = 0;

	const TiXmlAttribute * hintAttrib = xmlAttributeByName(element, "hint");
	if (hintAttrib != nullptr)
		hint = hintAttrib->ValueStr();
	else
		hint.clear();

	const std::string text = elementText(element);
	std::istringstream in(text);
	in.imbue(std::locale::classic());
	double px, py, pz;
	if (!(in >> px >> py >> pz))
		throw xmlError(element, "Invalid value/encoding '" + text + "' of ZEK:Point3D value.");
	x = px;
	y = py;
	z = pz;
}


void readSingleElement(const TiXmlElement * parent, const std::string & childName, const char * attributeName,
					   std::string & attributeValue, std::string & text)
{
	const TiXmlElement * child = parent->FirstChildElement(childName);
	if (child == nullptr)
		throw xmlError(parent, "Missing child element '" + childName + "'.");
	if (attributeName != nullptr) {
		const TiXmlAttribute * attrib = xmlAttributeByName(child, attributeName);
		if (attrib != nullptr)
			attributeValue = attrib->ValueStr();
		else
			attributeValue.clear();
	}
	text = elementText(child);
}


void readElementTextAndAttribute(const TiXmlElement * element, const char * attributeName,
								 std::string & attributeValue, std::string & text, bool attributeOptional)
{
	if (attributeName != nullptr) {
		const TiXmlAttribute * attrib = xmlAttributeByName(element, attributeName);
		if (attrib != nullptr)
			attributeValue = attrib->ValueStr();
		else if (!attributeOptional)
			throw xmlError(element, std::string("Missing '") + attributeName + "' attribute in element.");
	}
	text = elementText(element);
}

} // namespace ZEK
