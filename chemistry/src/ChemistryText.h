#ifndef HALITE_ChemistryTextH
#define HALITE_ChemistryTextH

#include <istream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace ZEK {
	class LinearSpline;
}

// Small text helpers shared by the salt and the VOC database readers (not installed).

namespace HALITE {
namespace detail {

/*! Blank, tab and carriage return: the characters every database value is trimmed of. */
extern const char * const TRIM_CHARS;

/*! An input string stream over text that reads numbers in the classic locale. */
class ClassicStream : public std::istringstream {
public:
	explicit ClassicStream(const std::string & text) : std::istringstream(text) {
		imbue(std::locale::classic());
	}
};

/*! Reads one LF-terminated line and removes a carriage return before the LF, so that files
	with CR LF line ends read like files with LF line ends. False when no line was left.
*/
bool readLine(std::istream & in, std::string & line);

/*! True when the line is made only of characters of chars (an empty line too). */
bool consistsOf(const std::string & line, const char * chars);

/*! True when the line is a comment or a blank line of a database file: its first character is
	'#', or it is empty or made only of '#', blank, tab and CR.
*/
bool isCommentOrBlankLine(const std::string & line);

/*! Table id of a header line that holds "TABLE" at position pos: the rest of the line from the
	second character after the keyword, trimmed of blank, tab and CR. Throws std::out_of_range
	with the location and the line when nothing at all follows the keyword.
*/
std::string tableId(const std::string & line, std::string::size_type pos, const char * location);

/*! Reads the leading number of a line into value; false (value unchanged) when there is none. */
bool leadingNumber(const std::string & line, double & value);

/*! Reads count lines with readLine(); a line that is not there is left empty.
	False when any line was missing.
*/
bool readLines(std::istream & in, std::string * lines, std::size_t count);

/*! Splits a table text into entries: every line containing the keyword starts a new entry, the
	following lines (each with its LF) are appended to it. Lines starting with '#' are dropped
	when skipComments is set. False when a line comes before the first entry.
*/
bool splitEntries(const std::string & text, std::vector<std::string> & entries, const std::string & keyword,
				  bool skipComments);

/*! Reads the head of a salt entry: the line with "ENTITY" and the name behind it, then the
	dissociation line. On failure appends a message with the location to errmsg and returns false.
*/
bool readEntityHead(std::istream & in, const char * location, std::string & name, std::string & dissociation,
					std::string & errmsg);

/*! Reads the x and y line of a function block (a missing line counts as empty) into spline.
	On failure appends the spline's message and "Expected linear spline function data!" with the
	location to errmsg and returns false.
*/
bool readFunctionBlock(std::istream & in, const char * location, ZEK::LinearSpline & spline, std::string & errmsg);

} // namespace detail
} // namespace HALITE

#endif // HALITE_ChemistryTextH
