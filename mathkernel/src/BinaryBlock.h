#ifndef ZEKMK_BinaryBlockH
#define ZEKMK_BinaryBlockH

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <ZEK/Exception.h>

// The stored byte forms of the matrices are little-endian; values are copied as held in memory.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "stored matrix forms need a little-endian platform");

namespace ZEKMK {

/*! Writes raw values at a moving byte pointer of the caller (used by the matrices' serialize).

	The pointer passed in is advanced as values are written.
*/
class BlockWriter {
public:
	explicit BlockWriter(void *& dataPtr) : m_dataPtr(dataPtr) {}

	void byte(std::uint8_t v) { raw(&v, 1); }
	void u32(std::uint32_t v) { raw(&v, 4); }
	template <typename T>
	void values(const T * v, std::size_t count) { raw(v, count*sizeof(T)); }
	/*! A 32-bit count followed by the elements. */
	template <typename T>
	void counted(const std::vector<T> & v) {
		u32(static_cast<std::uint32_t>(v.size()));
		values(v.data(), v.size());
	}

private:
	void raw(const void * src, std::size_t bytes) {
		if (bytes == 0)
			return;
		std::memcpy(m_dataPtr, src, bytes);
		m_dataPtr = static_cast<char*>(m_dataPtr) + bytes;
	}

	void *&	m_dataPtr;
};


/*! Reads a stored byte form inside the bounds [begin, end) of a data block.

	Every read first checks that the bytes lie inside the block and throws ZEK::Exception
	otherwise, so that damaged or foreign data never leads to reads beyond the block.
	Bulk data is not copied by the reader: take() returns where it lies, so that a caller
	can check everything before it changes its own object.
*/
class BlockReader {
public:
	BlockReader(const void * begin, const void * end, const char * location) :
		m_pos(static_cast<const char*>(begin)),
		m_end(static_cast<const char*>(end)),
		m_location(location)
	{
	}

	std::uint8_t byte() {
		std::uint8_t v;
		std::memcpy(&v, take(1), 1);
		return v;
	}

	std::uint32_t u32() {
		std::uint32_t v;
		std::memcpy(&v, take(4), 4);
		return v;
	}

	/*! Returns the position of the next 'bytes' bytes and moves past them. */
	const char * take(std::size_t bytes) {
		if (bytes > remaining())
			fail();
		const char * p = m_pos;
		m_pos += bytes;
		return p;
	}

	/*! Returns the position of 'count' elements of type T and moves past them. */
	template <typename T>
	const char * takeValues(std::uint64_t count) {
		// a count beyond the block cannot be valid; this test also keeps the product from overflowing
		if (count > remaining()/sizeof(T))
			fail();
		return take(static_cast<std::size_t>(count)*sizeof(T));
	}

	const char * position() const { return m_pos; }

	std::size_t remaining() const {
		if (m_pos == nullptr || m_end == nullptr || m_end < m_pos)
			return 0;
		return static_cast<std::size_t>(m_end - m_pos);
	}

private:
	[[noreturn]] void fail() const {
		throw ZEK::Exception("Binary matrix data ends before the stored matrix is complete.", m_location);
	}

	const char *	m_pos;
	const char *	m_end;
	const char *	m_location;
};


/*! Copies 'count' stored elements into the vector (resized to count). */
template <typename T>
void copyStored(const char * src, std::size_t count, std::vector<T> & v) {
	v.resize(count);
	if (count != 0)
		std::memcpy(v.data(), src, count*sizeof(T));
}

/*! Reads one stored element at position 'index' of a stored array. */
template <typename T>
T storedAt(const char * src, std::size_t index) {
	T v;
	std::memcpy(&v, src + index*sizeof(T), sizeof(T));
	return v;
}

} // namespace ZEKMK

#endif // ZEKMK_BinaryBlockH
