/*
 * Reads and writes a block of grid cells as text made of four or six cell indexes. XML input goes
 * through the string reader, which checks the words and their count before the stream operator
 * does the assignment. That operator also puts each pair of bounds in ascending order. A refused
 * text leaves the object as it was, because a local range is filled first and copied over only at
 * the end.
 */
#include <KORVINA/Range.h>

#include <locale>
#include <sstream>
#include <utility>

#include <tinyxml.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include <KORVINA/ParameterRules.h>

namespace KORVINA {

void Range::set(unsigned int left, unsigned int bottom, unsigned int back,
				unsigned int right, unsigned int top, unsigned int front)
{
	m_left = left;
	m_bottom = bottom;
	m_back = back;
	m_right = right;
	m_top = top;
	m_front = front;
}


void Range::readXML(const TiXmlElement * element) {
	const char * text = element->GetText();
	read(text != nullptr ? text : "");
}


void Range::read(const std::string & str) {
	const char * const FUNC_ID = "[Range::readXML]";
	// cell indexes: "-1" would wrap round to the largest index, "1.5" be cut to 1
	std::istringstream words(str);
	std::string word;
	std::size_t count = 0;
	while (words >> word) {
		int index = 0;
		if (!ParameterRules::readWholeNumber(word, index) || index < 0)
			throw ZEK::Exception(ZEK::MessageFormatter("Error reading range '%1': the cell indexes are whole numbers "
													   "from 0.").arg(str), FUNC_ID);
		++count;
	}
	// a fifth or seventh number would be dropped without a word
	if (count != 4 && count != 6)
		throw ZEK::Exception(ZEK::MessageFormatter("Error reading range '%1': a range is 4 cell indexes (left bottom "
												   "right top) or 6 (left bottom back right top front), not %2.")
							 .arg(str).arg(count), FUNC_ID);
	// A second stream is needed because the check above has read the first one to its end.
	std::istringstream in(str);
	in.imbue(std::locale::classic());
	Range r;
	in >> r;
	if (in.fail() || in.bad())
		throw ZEK::Exception(ZEK::MessageFormatter("Error reading range '%1'.").arg(str), FUNC_ID);
	*this = r;
}


std::string Range::toString() const {
	std::ostringstream out;
	out.imbue(std::locale::classic());
	// The short form is used only when back and front are both 0, which are the values that
	// reading four numbers fills in, so the text reads back as the same range.
	if (m_back == 0 && m_front == 0)
		out << m_left << ' ' << m_bottom << ' ' << m_right << ' ' << m_top;
	else
		out << m_left << ' ' << m_bottom << ' ' << m_back << ' ' << m_right << ' ' << m_top << ' ' << m_front;
	return out.str();
}


std::string Range::formattedString() const {
	std::ostringstream out;
	out.imbue(std::locale::classic());
	out << "[" << m_left << ", " << m_bottom << ", " << m_back << "] - ["
		<< m_right << ", " << m_top << ", " << m_front << "]";
	return out.str();
}


std::istream & operator>>(std::istream & in, Range & r) {
	unsigned int a, b, c, d;
	// If one of the first four numbers fails, r is left untouched and the stream stays in its
	// failed state for the caller to test.
	if (!(in >> a >> b >> c >> d))
		return in;
	unsigned int e, f;
	unsigned int left, bottom, back, right, top, front;
	if (in >> e >> f) {
		left = a; bottom = b; back = c; right = d; top = e; front = f;
	}
	else {
		// The third and fourth number change meaning here: "1 2 3 4" gives left 1, bottom 2, right
		// 3, top 4, with back and front 0.
		left = a; bottom = b; back = 0; right = c; top = d; front = 0;
		in.clear(); // only four numbers: that is the 2D form, not an error
	}
	// Bounds given in reverse are exchanged: "5 0 2 3" becomes left 2, right 5.
	if (left > right)
		std::swap(left, right);
	if (bottom > top)
		std::swap(bottom, top);
	if (back > front)
		std::swap(back, front);
	r.set(left, bottom, back, right, top, front);
	return in;
}

} // namespace KORVINA
