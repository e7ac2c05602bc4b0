#ifndef ZEK_BinaryIOH
#define ZEK_BinaryIOH

#include <iosfwd>
#include <string>
#include <vector>

/*! Length-prefixed data in binary streams and flat memory blocks.

	Counts and lengths are little-endian uint32 values that precede their data; doubles are 8-byte
	IEEE 754 values as held in memory. The stream readers take a caller-chosen maximum so that a
	corrupt count never leads to a huge allocation. The memory-block readers take the end of the block
	and throw instead of reading past it.
*/
namespace ZEK {

/*! Writes a counted string: length as uint32, then the bytes (no terminator). */
void write_string_binary(std::ostream & out, const std::string & str);

/*! Reads a counted string. A length above maxLength throws; length 0 gives an empty text. */
void read_string_binary(std::istream & in, std::string & str, unsigned int maxLength);

/*! Reads a counted string with terminator: the length counts the terminating 0 byte and must be
	between 1 and maxLength; the byte after the text must be 0. */
void read_string_binary_with_termination_character(std::istream & in, std::string & str, unsigned int maxLength);

/*! Reads a counted vector of doubles; the vector is resized to the count. Throws when the count
	cannot be read or exceeds maxCount. */
void read_vector_binary(std::istream & in, std::vector<double> & vec, unsigned int maxCount);


/*! Writes the size of the vector as uint32 and its elements to the block and advances dataPtr
	by 4 + 4*size bytes. The caller provides a large enough block. */
void serializeVector(char *& dataPtr, const std::vector<unsigned int> & vec);
/*! Writes the size of the vector as uint32 and its elements to the block and advances dataPtr
	by 4 + 8*size bytes. The caller provides a large enough block. */
void serializeVector(char *& dataPtr, const std::vector<double> & vec);

/*! Reads a counted vector into a vector that already has the expected size and advances dataPtr.
	Throws when the count differs from the size or the data would reach beyond dataEnd. */
void deserializeVector(const char *& dataPtr, const char * dataEnd, std::vector<unsigned int> & vec);
/*! Reads a counted vector into a vector that already has the expected size and advances dataPtr.
	Throws when the count differs from the size or the data would reach beyond dataEnd. */
void deserializeVector(const char *& dataPtr, const char * dataEnd, std::vector<double> & vec);

/*! Reads a counted vector, resizing the vector to the count first, and advances dataPtr.
	Throws when the data would reach beyond dataEnd. */
void deserializeVectorResize(const char *& dataPtr, const char * dataEnd, std::vector<unsigned int> & vec);
/*! Reads a counted vector, resizing the vector to the count first, and advances dataPtr.
	Throws when the data would reach beyond dataEnd. */
void deserializeVectorResize(const char *& dataPtr, const char * dataEnd, std::vector<double> & vec);

} // namespace ZEK

#endif // ZEK_BinaryIOH
