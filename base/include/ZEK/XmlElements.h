#ifndef ZEK_XmlElementsH
#define ZEK_XmlElementsH

#include <string>
#include <vector>

class TiXmlAttribute;
class TiXmlElement;

/*! Readers of the "ZEK:" XML element forms (ZEK:Parameter, ZEK:Flag, ZEK:Unit, ZEK:UnitVector,
	ZEK:LinearSpline, ZEK:Point3D).

	The readers fill plain outputs; converting units and building parameters, flags or splines is
	left to the caller. All errors are thrown as std::runtime_error with the text
	"Error in XML file, line <n>: <message>". Outputs written before an error keep their values.
	The text of an element is the text of its first child node when that is a text node, else empty.
*/
namespace ZEK {

/*! The attribute with exactly this name, or nullptr (also for a null element). */
const TiXmlAttribute * xmlAttributeByName(const TiXmlElement * element, const std::string & name);

/*! Reads a ZEK:Parameter element: required attributes "name" and "unit", the value as text. */
void readParameterElement(const TiXmlElement * element, std::string & name, std::string & unit, double & value);

/*! Reads a ZEK:UnitVector element: attributes "name" (skipped with withoutName) and "unit",
	numbers separated by white space as text.
*/
void readUnitVectorElement(const TiXmlElement * element, std::string & name, std::string & unit,
						   std::vector<double> & values, bool withoutName = false);

/*! Reads a ZEK:LinearSpline element: attribute "name", optional "interpolation", children "X" and "Y"
	in unit vector form without name. Counts and units are not checked here.
*/
void readLinearSplineElement(const TiXmlElement * element, std::string & name, std::string & interpolation,
							 std::string & xUnit, std::vector<double> & xValues,
							 std::string & yUnit, std::vector<double> & yValues);

/*! Reads a ZEK:Point3D element: optional attributes "id" (default 0) and "hint", three numbers as text. */
void readPoint3DElement(const TiXmlElement * element, unsigned int & id, std::string & hint,
						double & x, double & y, double & z);

/*! Reads the required child element childName of parent: its attribute attributeName (when not
	nullptr; empty when the child lacks it) and its text.
*/
void readSingleElement(const TiXmlElement * parent, const std::string & childName, const char * attributeName,
					   std::string & attributeValue, std::string & text);

/*! Reads the text of element and, when attributeName is not nullptr, its attribute attributeName.
	A missing attribute is an error unless attributeOptional is set (then attributeValue is left untouched).
*/
void readElementTextAndAttribute(const TiXmlElement * element, const char * attributeName,
								 std::string & attributeValue, std::string & text, bool attributeOptional);

} // namespace ZEK

#endif // ZEK_XmlElementsH
