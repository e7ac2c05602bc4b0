#ifndef KORVINA_ParameterRulesH
#define KORVINA_ParameterRulesH

#include <string>

class TiXmlElement;

namespace ZEK {
	class Parameter;
}

namespace KORVINA {

/*! The rules of the project values that are not physical quantities of their own: whole numbers
	(start year, time zone, output precision) and the location of a construction. The readers and
	the editor's fields ask here, so a value one of them takes is a value the others take too.
*/
class ParameterRules {
public:
	/*! A range of whole numbers, both ends included. */
	struct IntegerRange {
		int minimum;
		int maximum;
	};

	/*! The range of the whole-number element with the given keyword ("StartYear", "TimeZone",
		"AsciiPrecision"); the range of an int for any other keyword. */
	static IntegerRange integerRange(const std::string & keyword);

	/*! Reads text as one whole number: decimal digits with an optional sign, blanks, tabs and line
		ends around them ignored; "1.5", "1e2", "0x10", "1abc", "1,5" and numbers beyond an int are
		refused (false, value unchanged). The rule of every whole-number value of a project. */
	static bool readWholeNumber(const std::string & text, int & value);

	/*! Reads the text of the element as one whole number (see readWholeNumber()) in the range of its
		keyword; keywords without a range take any int.
		\throw ZEK::Exception naming the element, its text and the rule otherwise ("2021.9", "20%", "99").
	*/
	static int readInteger(const TiXmlElement * e, const char * funcId);

	/*! Empty when the location parameter (Latitude, Longitude, Height, Albedo, keywords of
		"Init::para_t") lies in its range, else the message naming it, its value and its range.
		Parameters without a location rule give an empty text. */
	static std::string locationProblem(const ZEK::Parameter & p);

	/*! The range of a location parameter (Latitude, Longitude, Height, Albedo) in its unit. */
	struct LocationRange {
		double			minimum;
		double			maximum;
		const char *	unit;
	};
	/*! The range of the location parameter with the given keyword of "Init::para_t";
		\throw ZEK::Exception for a keyword without a location rule. */
	static LocationRange locationRange(const std::string & keyword);

	/*! Empty when the value is one the enumerated whole-number parameter of the owner ("FieldCond",
		"BoundaryCond") knows, or when the parameter is no enumeration; else the message naming the
		parameter, the value and every allowed value with its meaning:
		"Invalid value 7 of 'FlowDirection': allowed are 0 (right to left), 1 (left to right), ...". */
	static std::string choiceProblem(const std::string & owner, const std::string & keyword, int value);
};

} // namespace KORVINA

#endif // KORVINA_ParameterRulesH
