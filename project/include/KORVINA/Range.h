#ifndef KORVINA_RangeH
#define KORVINA_RangeH

#include <iosfwd>
#include <string>

class TiXmlElement;

namespace KORVINA {

/*! A block of grid elements, given by inclusive element indices in x (left..right),
	y (bottom..top) and z (back..front) direction, all counted from 0.
	A 2D range has back = front = 0. The value NOT_SET (all bits set) marks a range that
	was never set.
*/
class Range {
public:
	/*! Marks an index that was never set. */
	static constexpr unsigned int NOT_SET = 4294967295u;

	/*! Stores the six indices unchanged. */
	void set(unsigned int left, unsigned int bottom, unsigned int back,
			 unsigned int right, unsigned int top, unsigned int front);

	/*! Reads the range from the text of a Range element: four (left bottom right top) or
		six (left bottom back right top front) unsigned numbers. Throws a ZEK::Exception
		"Error reading range '%1'." when the text cannot be read; the range is then unchanged.
	*/
	void readXML(const TiXmlElement * element);

	/*! Reads the range from its text, by the rules of readXML(): exactly four or six whole numbers
		from 0, blanks between them; anything else ("0 0 4 2 7", "1.5", "-1", "4a") throws a
		ZEK::Exception naming the text and the rule, and the range is then unchanged.
	*/
	void read(const std::string & text);

	/*! Project-file text: the six indices separated by blanks, or only left, bottom, right,
		top when back and front are both 0.
	*/
	std::string toString() const;

	/*! Display text "[left, bottom, back] - [right, top, front]". */
	std::string formattedString() const;

	// ---- Writers that come with the editor-side library (KORVINAEDIT); defined there ----

	/*! Reads the text as read() does (four or six whole numbers from 0); each pair is ordered.
		Throws a ZEK::Exception "Invalid or unsupported range format '%1'" on top of read()'s
		reason otherwise. */
	static Range fromString(const std::string & text);
	/*! Appends the Range element with toString() as text. */
	void writeXML(TiXmlElement * parent) const;
	/*! All six indices equal. */
	bool operator==(const Range & other) const;
	bool operator!=(const Range & other) const { return !(*this == other); }
	/*! Lexicographic order of left, bottom, back, right, top, front. */
	bool operator<(const Range & other) const;
	/*! True when other lies inside this range (a range contains itself). */
	bool contains(const Range & other) const;

	unsigned int	m_left		= NOT_SET;
	unsigned int	m_bottom	= NOT_SET;
	unsigned int	m_back		= NOT_SET;
	unsigned int	m_right		= NOT_SET;
	unsigned int	m_top		= NOT_SET;
	unsigned int	m_front		= NOT_SET;
};

/*! Reads a range in its text form (see Range::readXML()). Each index pair is ordered so that
	left <= right, bottom <= top and back <= front. On failure the stream is left in the failed
	state and the range unchanged; a fifth number without a sixth is ignored.
*/
std::istream & operator>>(std::istream & in, Range & r);

} // namespace KORVINA

#endif // KORVINA_RangeH
