/*
 * Reads counted and fixed-size fields from a seekable binary stream and turns a short or
 * implausible one into a ZEK::Exception. The constructor measures the end of the stream once, and
 * bytesLeft() compares the current position with it. Strings and vectors take the same path: a
 * 32-bit count is read, held against the caller's maximum and then against bytesLeft(), and only
 * after that is memory sized and filled through readBytes().
 */
#include "BinaryInput.h"

#include <ZEK/Exception.h>

namespace TABLO {

namespace {
const char * const VECTOR_FUNC_ID = "[read_vector_binary]";
}


BinaryInput::BinaryInput(std::istream & in) :
	m_in(in),
	m_end(0)
{
	const std::istream::pos_type pos = m_in.tellg();
	m_in.seekg(0, std::ios_base::end);
	const std::istream::pos_type end = m_in.tellg();
	// Going back to the saved position leaves the caller's first field next in line.
	m_in.seekg(pos);
	if (pos == std::istream::pos_type(-1) || end == std::istream::pos_type(-1) || !m_in)
		throw ZEK::Exception("Error reading from input stream!", "[BinaryInput::BinaryInput]");
	m_end = static_cast<std::uint64_t>(static_cast<std::streamoff>(end));
}


std::uint64_t BinaryInput::bytesLeft() {
	const std::istream::pos_type pos = m_in.tellg();
	// A stream in a failed state reports -1, which counts as nothing left, so the size checks
	// refuse a count above 0.
	if (pos == std::istream::pos_type(-1))
		return 0;
	const std::uint64_t p = static_cast<std::uint64_t>(static_cast<std::streamoff>(pos));
	return p < m_end ? m_end - p : 0;
}


void BinaryInput::readString(std::string & str, std::uint32_t maxLength) {
	std::uint32_t n = 0;
	readBytes(reinterpret_cast<char *>(&n), sizeof(n), "[read_string_binary]");
	if (n > maxLength)
		throw ZEK::Exception("String length exceeds given maximum!", "[read_string_binary]");
	if (n > bytesLeft())
		throw ZEK::Exception("Error reading from input stream!", "[read_string_binary]");
	str.resize(n);
	if (n != 0)
		readBytes(&str[0], n, "[read_string_binary]");
}


void BinaryInput::readStringWithTermination(std::string & str, std::uint32_t maxLength) {
	const char * const FUNC_ID = "[read_string_binary_with_termination_character]";
	std::uint32_t n = 0;
	readBytes(reinterpret_cast<char *>(&n), sizeof(n), FUNC_ID);
	if (n > maxLength)
		throw ZEK::Exception("String length exceeds given maximum!", FUNC_ID);
	if (n == 0)
		throw ZEK::Exception("Invalid string length, must be > 0!", FUNC_ID);
	if (n > bytesLeft())
		throw ZEK::Exception("Invalid string format, missing termination character!", FUNC_ID);
	// Reading into a local string leaves str unchanged when a check throws. A count of 4 with the
	// bytes a, b, c, 0 gives "abc".
	std::string text(n, '\0');
	readBytes(&text[0], n, FUNC_ID);
	if (text[n - 1] != '\0')
		throw ZEK::Exception("Invalid string format, missing termination character!", FUNC_ID);
	text.resize(n - 1);
	str.swap(text);
}


// The byte total is formed in 64 bits: 600000000 elements of 8 bytes are 4800000000 bytes, more
// than 32 bits can hold.
std::uint32_t BinaryInput::readCount(std::uint32_t maxCount, std::size_t elementSize) {
	std::uint32_t n = 0;
	m_in.read(reinterpret_cast<char *>(&n), sizeof(n));
	if (m_in.gcount() != static_cast<std::streamsize>(sizeof(n)))
		throw ZEK::Exception("Error reading from input stream!", VECTOR_FUNC_ID);
	if (n > maxCount)
		throw ZEK::Exception("Vector length exceeds given maximum!", VECTOR_FUNC_ID);
	// a count that promises more data than the stream holds is corrupt: refuse before allocating
	if (static_cast<std::uint64_t>(n) * elementSize > bytesLeft())
		throw ZEK::Exception("Error reading from input stream!", VECTOR_FUNC_ID);
	return n;
}


void BinaryInput::readBytes(char * dest, std::uint64_t n, const char * funcId) {
	m_in.read(dest, static_cast<std::streamsize>(n));
	if (static_cast<std::uint64_t>(m_in.gcount()) != n)
		throw ZEK::Exception("Error reading from input stream!", funcId);
}

} // namespace TABLO
