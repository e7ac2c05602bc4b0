#ifndef KorProjectImportRecordsH
#define KorProjectImportRecordsH

#include <map>
#include <string>
#include <vector>

#include <KORVINA/PhysicalRange.h>

namespace ZEK {
	class Parameter;
}

/*! \file KorProjectImportRecords.h
	Record functions of the version-5 keyword text, shared by the section importers of
	KorProjectImportDialog. All texts are UTF-8.
*/

/*! The first line whose text, trimmed of blanks, begins with the keyword (case-sensitive prefix),
	trimmed; an empty text when there is none. */
std::string findKeywordLine(const std::vector<std::string> & lines, const std::string & keyword);

/*! The text behind the first "=" of the line, trimmed; the whole trimmed line when it has no "=". */
std::string lineValue(const std::string & line);

/*! lineValue() of findKeywordLine(). */
std::string keywordValue(const std::vector<std::string> & lines, const std::string & keyword);

/*! Cuts the lines into the blocks that follow the lines naming the title (trimmed, one leading "[",
	one trailing "]" and then a trailing "=" removed). Title lines are not stored, blank lines are
	skipped, all other lines are kept unchanged.
	\throw ZEK::Exception "Expected section header in first non-empty line:\n'%1'" for a line before
		the first title.
*/
void explodeBlocks(const std::vector<std::string> & lines, const std::string & title,
	std::vector<std::vector<std::string> > & blocks);

/*! Version-5 keyword to the index of an enumerator of the project model, ordered by keyword. */
typedef std::map<std::string, int> KeywordTable;

/*! True when the whole token is one number (C locale); value is then that number, which is
	infinite for a text like "1e400" that is out of range. */
bool readNumberToken(const std::string & token, double & value);

/*! Sets the parameter (named name) from a "value unit" text when the text holds a number and a
	unit and the value, also in the base unit, is finite; otherwise the parameter is left as it
	was and the result is false.
	\throw ZEK::Exception for a unit name that is not in the unit list.
*/
bool setFiniteParameter(ZEK::Parameter & parameter, const std::string & name, const std::string & text);

/*! A parameter text that was not taken: the version-5 keyword and its value. */
struct RejectedParameter {
	std::string	m_keyword;
	std::string	m_value;
};

/*! For each entry of the table whose keyword has a non-empty value in the lines, sets the
	parameter of that index from the "value unit" text (setFiniteParameter()), named by the
	keyword of the enumerator in the enumeration enumName. Returns the texts that were not
	taken (no number, no unit, or a value that is not finite); those parameters stay unset.
	\throw ZEK::Exception for a unit name that is not in the unit list.
*/
std::vector<RejectedParameter> readParameters(const std::vector<std::string> & lines, const KeywordTable & table,
	const char * enumName, ZEK::Parameter * parameters);

/*! Why the parameter's value lies outside the physical range of the quantity (the end of a
	sentence, see KORVINA::PhysicalRange::problem()), or empty; a value in a unit that cannot be
	converted to the quantity's base unit has no range either. */
std::string physicalRangeProblem(KORVINA::PhysicalRange::Quantity quantity, const ZEK::Parameter & parameter);

#endif // KorProjectImportRecordsH
