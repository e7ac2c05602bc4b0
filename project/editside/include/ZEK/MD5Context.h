#ifndef ZEK_MD5ContextH
#define ZEK_MD5ContextH

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ZEK {

/*! The working state of one MD5 digest computation (RFC 1321): created, fed and finalised once. */
class MD5Context {
public:
	/*! The initial state: the RFC's four words, no bits counted, an empty buffer. */
	MD5Context();

	/*! Feeds bytes into the computation. */
	void update(const unsigned char * data, std::size_t length);

	/*! Pads the message, appends the bit count and writes the 16 digest bytes. */
	void finalize(unsigned char digest[16]);

private:
	/*! Applies the four rounds to one 64-byte block. */
	void transform(const unsigned char block[64]);

	/*! State words A, B, C, D. */
	std::uint32_t	m_state[4];
	/*! Number of message bits, low word first. */
	std::uint32_t	m_count[2];
	/*! Bytes of an incomplete block. */
	unsigned char	m_buffer[64];
};

/*! The MD5 digest of the bytes of the text as 32 lower-case hexadecimal characters. */
std::string md5_hex(const std::string & text);

/*! The MD5 digest of the bytes as 32 lower-case hexadecimal characters. */
std::string md5_hex(const std::vector<unsigned char> & data);

} // namespace ZEK

#endif // ZEK_MD5ContextH
