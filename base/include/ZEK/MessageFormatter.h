#ifndef ZEK_MessageFormatterH
#define ZEK_MessageFormatterH

#include <cstddef>
#include <ios>
#include <string>
#include <vector>

namespace ZEK {

class MultiLanguageString;
class Path;
class Unit;

/*! Builds message texts from a format text with numbered placeholders "%1", "%2", ...

	The format text is split into literal runs and placeholders once, at construction.
	Every arg() call turns its value into text at once and appends it to the argument
	list; argument k (counted from 1) fills every placeholder "%k". str() only joins.
	Placeholders without an argument (and "%0") stay visible as "%N"; "%%" is a literal "%".

	\code
	throw ZEK::Exception(ZEK::MessageFormatter("Invalid vector size %1, expected %2.")
						 .arg(n).arg(expected), "[Grid::resize]");
	\endcode
*/
class MessageFormatter {
public:
	/*! Splits the format text into pieces.
		Throws ZEK::Exception "Could not convert '%1' into value." (location "[string2val]")
		when a placeholder number does not fit into an unsigned 32-bit integer.
	*/
	explicit MessageFormatter(const std::string& formatText);

	/*! Text argument. With width > 0 the text is filled with blanks to at least
		that many bytes, on the right for std::ios_base::left, otherwise on the left.
		A longer text is never cut.
	*/
	MessageFormatter& arg(const std::string& text, int width = 0,
						  std::ios_base::fmtflags alignment = std::ios_base::right);
	/*! Text argument given as C string (same rules as the std::string form). */
	MessageFormatter& arg(const char* text, int width = 0,
						  std::ios_base::fmtflags alignment = std::ios_base::right);

	/*! The English text of a multi-language string (no fall-back), right-aligned with width > 0.
		Defined with MultiLanguageString. */
	MessageFormatter& arg(const MultiLanguageString& text, int width = 0);
	/*! The path text. Defined with Path. */
	MessageFormatter& arg(const Path& path);
	/*! The unit's name. Defined with Unit. */
	MessageFormatter& arg(const Unit& unit);

	/*! Signed integer in decimal, right-aligned with width > 0. */
	MessageFormatter& arg(int value, int width = 0);
	/*! Unsigned integer in decimal, right-aligned with width > 0. */
	MessageFormatter& arg(unsigned int value, int width = 0);
	/*! Unsigned 64-bit integer in decimal, right-aligned with width > 0. */
	MessageFormatter& arg(std::size_t value, int width = 0);

	/*! Floating point number.
		With format 'g' and width 0 the default stream layout is used (six significant
		digits, precision ignored) and not-a-number gives "1.#QNAN". Otherwise the value
		is written right-aligned in a field of the given width with the given fill
		character: format 'f' fixed, 'e'/'E' scientific, anything else general; a negative
		precision means the stream default 6.
	*/
	MessageFormatter& arg(double value, int width = 0, char format = 'g',
						  int precision = -1, char fillChar = ' ');

	/*! Returns the assembled text; may be called any number of times. */
	std::string str() const;

private:
	/*! One run of the format text: a literal (non-empty m_text) or a placeholder
		(empty m_text, number in m_argNumber). */
	struct Piece {
		std::string		m_text;
		unsigned int	m_argNumber = 0;
	};

	/*! Appends an argument text, filled with blanks to width (a minimum, never cut). */
	MessageFormatter& appendArgument(const std::string& text, int width,
									 std::ios_base::fmtflags alignment);

	std::vector<Piece>			m_pieces;
	std::vector<std::string>	m_arguments;
};

} // namespace ZEK

#endif // ZEK_MessageFormatterH
