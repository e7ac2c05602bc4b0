#ifndef TABLO_BinaryInputH
#define TABLO_BinaryInputH

#include <cstdint>
#include <istream>
#include <string>
#include <type_traits>
#include <vector>

namespace TABLO {

/*! Reads the little-endian fields of the binary result and geometry files from a stream.

	Every count read from the stream is checked against its maximum and against the bytes
	that are left in the stream before anything is allocated, so a corrupt count can never
	lead to a huge allocation or a read past the end of the data.
	Failures throw ZEK::Exception with the messages of the base library's binary readers.
*/
class BinaryInput {
public:
	/*! Binds the reader to a stream positioned at the first field; notes where the stream ends. */
	explicit BinaryInput(std::istream & in);

	/*! Bytes between the current read position and the end of the stream. */
	std::uint64_t bytesLeft();

	/*! Reads one fixed-size value. A short read throws "Error reading from input stream!". */
	template <typename T>
	void read(T & value) {
		static_assert(std::is_trivially_copyable<T>::value, "raw reads need trivially copyable types");
		readBytes(reinterpret_cast<char *>(&value), sizeof(T));
	}

	/*! Reads a uint32 count and that many fixed-size elements.
		Throws "Vector length exceeds given maximum!" for a count above maxCount and
		"Error reading from input stream!" when the count or the elements cannot be read.
	*/
	template <typename T>
	void readVector(std::vector<T> & vec, std::uint32_t maxCount) {
		static_assert(std::is_trivially_copyable<T>::value, "raw reads need trivially copyable types");
		const std::uint32_t n = readCount(maxCount, sizeof(T));
		vec.resize(n);
		if (n != 0)
			readBytes(reinterpret_cast<char *>(vec.data()), static_cast<std::uint64_t>(n) * sizeof(T), "[read_vector_binary]");
	}

	/*! Reads a counted string (uint32 byte count, bytes, no terminator); at most maxLength bytes. */
	void readString(std::string & str, std::uint32_t maxLength);

	/*! Reads a string whose uint32 length counts a terminating zero byte (length 1..maxLength). */
	void readStringWithTermination(std::string & str, std::uint32_t maxLength);

private:
	/*! Reads a count, checks it against the maximum and the bytes left for elementSize-byte elements. */
	std::uint32_t readCount(std::uint32_t maxCount, std::size_t elementSize);
	/*! Reads exactly n bytes or throws "Error reading from input stream!" with the location. */
	void readBytes(char * dest, std::uint64_t n, const char * funcId = "[BinaryInput::read]");

	std::istream &	m_in;
	/*! Stream position of the end of the data. */
	std::uint64_t	m_end;
};

} // namespace TABLO

#endif // TABLO_BinaryInputH
