#ifndef ZEK_XmlElementWritersH
#define ZEK_XmlElementWritersH

#include <string>
#include <vector>

class TiXmlElement;
class TiXmlNode;

/*! Writers of the "ZEK:" XML element forms, the counterparts of the readers in XmlElements.h.

	Each function appends its node as the last child of the parent node (an element or the
	document). Values are written as given, without checks or unit conversion, and always read back
	as the same number: parameter values get at least 10 significant digits, vector and point values
	at least 6, and more where these do not suffice; not-a-number is written as "1.#QNAN".
*/
namespace ZEK {

class Parameter;

/*! Appends a comment node with the text. */
void appendXMLComment(TiXmlNode * parent, const std::string & text);

/*! Appends the separator comment: a line break, 100 "~" and a line break. */
void appendSeparatorComment(TiXmlNode * parent);

/*! Appends an element. With a non-empty attribute name that attribute is set (also to an empty
	value); a non-empty text becomes the element's text.
	\return The new element.
*/
TiXmlElement * appendElementWithAttribute(TiXmlNode * parent, const std::string & elementName,
	const std::string & attributeName, const std::string & attributeValue, const std::string & text);

/*! Appends a parameter: element "ZEK:Parameter" with attribute "name", or with keywordForm an
	element named after the parameter; then always the attribute "unit"; the value as text.
*/
void appendParameterElement(TiXmlNode * parent, const std::string & name, const std::string & unitName,
	double value, bool keywordForm = false);

/*! Appends a parameter under the given name (same element rule) with its IO unit and its value in
	the IO unit, written so that it reads back as exactly the stored value (Parameter::valueText()).
*/
void appendParameterElement(TiXmlNode * parent, const std::string & name, const Parameter & p,
	bool keywordForm = false);

/*! Appends an integer parameter: same element rule; the attribute "unit" only when the unit name
	is not empty; the decimal integer as text.
*/
void appendParameterElement(TiXmlNode * parent, const std::string & name, const std::string & unitName,
	int value, bool keywordForm = false);

/*! Appends a unit vector: element "ZEK:UnitVector" with attribute "name", or with keywordForm an
	element named after the vector; then always the attribute "unit"; the values, each followed
	by a blank, as text (empty for no values).
*/
void appendUnitVectorElement(TiXmlNode * parent, const std::string & name, const std::string & unitName,
	const std::vector<double> & values, bool keywordForm = false);

/*! Appends a linear spline: element "ZEK:LinearSpline" with attribute "name" and, when not empty,
	"interpolation"; children "X" and "Y" in keyword unit-vector form.
*/
void appendLinearSplineElement(TiXmlNode * parent, const std::string & name, const std::string & interpolation,
	const std::string & xUnitName, const std::vector<double> & xValues,
	const std::string & yUnitName, const std::vector<double> & yValues);

/*! Appends a point: element "ZEK:Point3D", attribute "id" when not 0, "hint" when not empty; the
	three coordinates separated by blanks as text.
*/
void appendPoint3DElement(TiXmlNode * parent, unsigned int id, const std::string & hint,
	double x, double y, double z);

} // namespace ZEK

#endif // ZEK_XmlElementWritersH
