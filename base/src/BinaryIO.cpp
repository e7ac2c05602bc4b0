/*
 * Reads and writes strings and vectors as a 4-byte count followed by the raw content, either
 * through streams or in a memory block. The block functions take the data pointer by reference and
 * move it past what they handled, so consecutive calls walk through a block in the order it was
 * written. Reading from a block checks the count and the elements against the block end before
 * copying. The stream readers compare the count with a caller-given maximum before they resize
 * anything.
 */
#include <ZEK/BinaryIO.h>

#include <cstdint>
#include <cstring>
#include <istream>
#include <ostream>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

// Doubles and unsigned ints are copied as they are held in memory; the formats are little-endian.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "binary formats assume a little-endian platform");
// The element sizes are part of the stored layout, because whole arrays are copied without
// converting single values.
static_assert(sizeof(unsigned int) == 4 && sizeof(double) == 8, "binary formats assume 4-byte unsigned int and 8-byte double");

namespace ZEK {

namespace {

/*! Reads a uint32 length or count; leaves 0 when the stream has no 4 bytes left. */
std::uint32_t readCount(std::istream & in) {
	std::uint32_t n = 0;
	in.read(reinterpret_cast<char *>(&n), sizeof(n));
	// A partial read may already have changed some bytes of n, so the count is reset instead of
	// being used half-filled.
	if (in.gcount() != static_cast<std::streamsize>(sizeof(n)))
		n = 0;
	return n;
}

template <typename T>
void serializeVectorT(char *& dataPtr, const std::vector<T> & vec) {
	// No end pointer is passed, so the caller must provide 4 + n * sizeof(T) bytes at dataPtr: 28
	// bytes for three doubles, 4 for an empty vector.
	const std::uint32_t n = static_cast<std::uint32_t>(vec.size());
	std::memcpy(dataPtr, &n, sizeof(n));
	dataPtr += sizeof(n);
	if (n != 0)
		std::memcpy(dataPtr, vec.data(), n * sizeof(T));
	dataPtr += n * sizeof(T);
}

/*! Throws unless the block holds the count and n elements of the given size after dataPtr. */
void checkBlockData(const char * dataPtr, const char * dataEnd, std::uint32_t n, std::size_t elementSize,
	const char * funcId)
{
	// A pointer at or beyond the end counts as no bytes left, which keeps the difference from
	// turning into a huge unsigned number.
	const std::size_t left = (dataEnd > dataPtr) ? static_cast<std::size_t>(dataEnd - dataPtr) : 0;
	const std::size_t needed = sizeof(std::uint32_t) + static_cast<std::size_t>(n) * elementSize;
	if (needed > left)
		throw Exception(MessageFormatter("Memory block too short: %1 bytes needed, %2 bytes left.")
			.arg(needed).arg(left), funcId);
}

/*! Reads the count at dataPtr (without advancing); throws when the block has no room for it. */
std::uint32_t readBlockCount(const char * dataPtr, const char * dataEnd, const char * funcId) {
	// With zero elements the check asks for the 4 bytes of the count alone.
	checkBlockData(dataPtr, dataEnd, 0, 0, funcId);
	std::uint32_t n = 0;
	std::memcpy(&n, dataPtr, sizeof(n));
	return n;
}

/*! Copies the n elements that follow the count into vec (already of size n) and advances dataPtr. */
template <typename T>
void copyBlockData(const char *& dataPtr, std::uint32_t n, std::vector<T> & vec) {
	// Both checks must have passed before this call, since the pointer moves and the copy runs
	// without a further test.
	dataPtr += sizeof(std::uint32_t);
	if (n != 0)
		std::memcpy(vec.data(), dataPtr, n * sizeof(T));
	dataPtr += n * sizeof(T);
}

template <typename T>
void deserializeVectorT(const char *& dataPtr, const char * dataEnd, std::vector<T> & vec, const char * funcId) {
	// The size of vec on entry is the expected count. The pointer moves only after all checks, so
	// after an exception dataPtr and vec are unchanged.
	const std::uint32_t n = readBlockCount(dataPtr, dataEnd, funcId);
	if (n != vec.size())
		throw Exception(MessageFormatter("Invalid vector size %1, expected %2.")
			.arg(static_cast<std::size_t>(n)).arg(vec.size()), funcId);
	checkBlockData(dataPtr, dataEnd, n, sizeof(T), funcId);
	copyBlockData(dataPtr, n, vec);
}

template <typename T>
void deserializeVectorResizeT(const char *& dataPtr, const char * dataEnd, std::vector<T> & vec, const char * funcId) {
	const std::uint32_t n = readBlockCount(dataPtr, dataEnd, funcId);
	// checked before resizing, so a corrupt count never allocates
	checkBlockData(dataPtr, dataEnd, n, sizeof(T), funcId);
	vec.resize(n);
	copyBlockData(dataPtr, n, vec);
}

} // namespace


void write_string_binary(std::ostream & out, const std::string & str) {
	const std::uint32_t n = static_cast<std::uint32_t>(str.size());
	out.write(reinterpret_cast<const char *>(&n), sizeof(n));
	out.write(str.data(), static_cast<std::streamsize>(n));
}


void read_string_binary(std::istream & in, std::string & str, unsigned int maxLength) {
	// A stream without a complete count gives an empty string and no exception; the caller can
	// tell this from the state of the stream.
	const std::uint32_t n = readCount(in);
	if (n > maxLength)
		throw Exception("String length exceeds given maximum!", "[read_string_binary]");
	str.resize(n);
	if (n != 0) {
		in.read(&str[0], static_cast<std::streamsize>(n));
		str.resize(static_cast<std::size_t>(in.gcount())); // a short stream leaves no filler bytes
	}
}


void read_string_binary_with_termination_character(std::istream & in, std::string & str, unsigned int maxLength) {
	const char * const FUNC_ID = "[read_string_binary_with_termination_character]";
	const std::uint32_t n = readCount(in);
	if (n > maxLength)
		throw Exception("String length exceeds given maximum!", FUNC_ID);
	// The stored count includes the terminating zero: "abc" has the count 4. An exhausted stream
	// also ends here, because readCount() then returns 0.
	if (n == 0)
		throw Exception("Invalid string length, must be > 0!", FUNC_ID);
	str.resize(n - 1);
	if (n > 1) {
		in.read(&str[0], static_cast<std::streamsize>(n - 1));
		str.resize(static_cast<std::size_t>(in.gcount()));
	}
	// Starting with a non-zero value means that a failed read cannot pass for a terminator.
	char terminator = 1;
	in.read(&terminator, 1);
	if (in.gcount() != 1 || terminator != 0)
		throw Exception("Invalid string format, missing termination character!", FUNC_ID);
}


void read_vector_binary(std::istream & in, std::vector<double> & vec, unsigned int maxCount) {
	const char * const FUNC_ID = "[read_vector_binary]";
	const std::uint32_t n = readCount(in);
	// The stream is tested before the count, so a truncated count is an error here and not an
	// empty vector. A stream that ends within the elements shows this only in its state.
	if (!in)
		throw Exception("Error reading from input stream!", FUNC_ID);
	if (n > maxCount)
		throw Exception("Vector length exceeds given maximum!", FUNC_ID);
	vec.resize(n);
	if (n != 0)
		in.read(reinterpret_cast<char *>(vec.data()), static_cast<std::streamsize>(n * sizeof(double)));
}


void serializeVector(char *& dataPtr, const std::vector<unsigned int> & vec) {
	serializeVectorT(dataPtr, vec);
}


void serializeVector(char *& dataPtr, const std::vector<double> & vec) {
	serializeVectorT(dataPtr, vec);
}


void deserializeVector(const char *& dataPtr, const char * dataEnd, std::vector<unsigned int> & vec) {
	deserializeVectorT(dataPtr, dataEnd, vec, "ZEK::deserializeVector(unsigned int)");
}


void deserializeVector(const char *& dataPtr, const char * dataEnd, std::vector<double> & vec) {
	deserializeVectorT(dataPtr, dataEnd, vec, "ZEK::deserializeVector(double)");
}


void deserializeVectorResize(const char *& dataPtr, const char * dataEnd, std::vector<unsigned int> & vec) {
	deserializeVectorResizeT(dataPtr, dataEnd, vec, "ZEK::deserializeVectorResize(unsigned int)");
}


void deserializeVectorResize(const char *& dataPtr, const char * dataEnd, std::vector<double> & vec) {
	deserializeVectorResizeT(dataPtr, dataEnd, vec, "ZEK::deserializeVectorResize(double)");
}

} // namespace ZEK
