#ifndef HALITE_ChemistryTextH
#define HALITE_ChemistryTextH

#include <istream>
#include <locale>
#include <sstream>
#include <string>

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

} // namespace detail
} // namespace HALITE

#endif // HALITE_ChemistryTextH
