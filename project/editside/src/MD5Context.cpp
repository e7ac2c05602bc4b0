/*
 * Computes MD5 digests and returns them as 32 lowercase hex digits. A context collects input in a
 * 64-byte buffer, runs each full block through transform() and keeps the running state and bit
 * count between calls. Both md5_hex() functions create a fresh context, feed it once and let
 * digestText() finish it. Data may also arrive in several update() calls, but finalize() must come
 * last, because it pushes the padding through the same state.
 */
#include <ZEK/MD5Context.h>

#include <cstring>

namespace ZEK {

namespace {

// shift amounts of the four rounds
const unsigned int S[4][4] = {
	{ 7, 12, 17, 22 },
	{ 5,  9, 14, 20 },
	{ 4, 11, 16, 23 },
	{ 6, 10, 15, 21 }
};

// the sine table: floor(abs(sin(i + 1)) * 2^32)
const std::uint32_t T[64] = {
	0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
	0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
	0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
	0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
	0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
	0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
	0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
	0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391
};

// n must lie between 1 and 31, since a shift by 32 is undefined; the table S stays within 4 to 23.
inline std::uint32_t rotateLeft(std::uint32_t x, unsigned int n) {
	return (x << n) | (x >> (32 - n));
}

/*! Words to bytes, least significant byte first. */
void encode(unsigned char * out, const std::uint32_t * in, std::size_t words) {
	for (std::size_t i = 0; i < words; ++i) {
		out[4*i]     = static_cast<unsigned char>(in[i] & 0xff);
		out[4*i + 1] = static_cast<unsigned char>((in[i] >> 8) & 0xff);
		out[4*i + 2] = static_cast<unsigned char>((in[i] >> 16) & 0xff);
		out[4*i + 3] = static_cast<unsigned char>((in[i] >> 24) & 0xff);
	}
}

// Finishes the context, which must not be used for more data afterwards.
std::string digestText(MD5Context & context) {
	unsigned char digest[16];
	context.finalize(digest);
	static const char HEX[] = "0123456789abcdef";
	std::string text(32, '0');
	for (int i = 0; i < 16; ++i) {
		// High half first: byte 0xd4 becomes "d4".
		text[2*i] = HEX[digest[i] >> 4];
		text[2*i + 1] = HEX[digest[i] & 0x0f];
	}
	return text;
}

} // namespace


MD5Context::MD5Context() {
	m_state[0] = 0x67452301;
	m_state[1] = 0xefcdab89;
	m_state[2] = 0x98badcfe;
	m_state[3] = 0x10325476;
	m_count[0] = m_count[1] = 0;
	std::memset(m_buffer, 0, sizeof(m_buffer));
}


void MD5Context::update(const unsigned char * data, std::size_t length) {
	// Bytes already waiting in the buffer. After 70 bytes the count is 560 bits, and 70 modulo 64
	// leaves 6.
	std::size_t index = (m_count[0] >> 3) & 0x3f;
	// the bit count is a 64-bit number kept in two words, low word first (modulo 2^64)
	const std::uint64_t bits = ((static_cast<std::uint64_t>(m_count[1]) << 32) | m_count[0])
		+ (static_cast<std::uint64_t>(length) << 3);
	m_count[0] = static_cast<std::uint32_t>(bits);
	m_count[1] = static_cast<std::uint32_t>(bits >> 32);
	const std::size_t partLength = 64 - index;
	std::size_t i = 0;
	if (length >= partLength) {
		std::memcpy(&m_buffer[index], data, partLength);
		transform(m_buffer);
		for (i = partLength; i + 63 < length; i += 64)
			transform(&data[i]);
		index = 0;
	}
	// Skips the copy when nothing is left, which also covers empty input, where data may be null.
	if (length > i)
		std::memcpy(&m_buffer[index], &data[i], length - i);
}


void MD5Context::finalize(unsigned char digest[16]) {
	unsigned char bitCount[8];
	// Must be saved before padding, because update() adds the padding to m_count.
	encode(bitCount, m_count, 2);
	// pad to 56 bytes modulo 64 with 0x80 and zeros
	const std::size_t index = (m_count[0] >> 3) & 0x3f;
	// Gives 1 to 64 bytes, so the 0x80 marker is always written. An index of 10 needs 46 bytes; an
	// index of 60 leaves no room for the length and takes 60 bytes, ending at 120. The 8 count
	// bytes then complete the block.
	const std::size_t padLength = (index < 56) ? (56 - index) : (120 - index);
	unsigned char padding[64] = { 0x80 };
	update(padding, padLength);
	update(bitCount, 8);
	encode(digest, m_state, 4);
}


void MD5Context::transform(const unsigned char block[64]) {
	std::uint32_t x[16];
	for (int i = 0; i < 16; ++i) {
		// Assembled byte by byte, least significant first, so the result does not depend on the
		// byte order or alignment of the machine.
		x[i] = static_cast<std::uint32_t>(block[4*i]) | (static_cast<std::uint32_t>(block[4*i + 1]) << 8)
			| (static_cast<std::uint32_t>(block[4*i + 2]) << 16) | (static_cast<std::uint32_t>(block[4*i + 3]) << 24);
	}
	std::uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
	for (unsigned int i = 0; i < 64; ++i) {
		std::uint32_t f;
		unsigned int g;
		const unsigned int round = i / 16;
		switch (round) {
			case 0 : f = (b & c) | (~b & d); g = i; break;
			case 1 : f = (b & d) | (c & ~d); g = (5*i + 1) % 16; break;
			case 2 : f = b ^ c ^ d; g = (3*i + 5) % 16; break;
			default: f = c ^ (b | ~d); g = (7*i) % 16; break;
		}
		const std::uint32_t temp = d;
		d = c;
		c = b;
		b = b + rotateLeft(a + f + T[i] + x[g], S[round][i % 4]);
		a = temp;
	}
	// Adding to the old state, not replacing it, chains each block to those before it.
	m_state[0] += a;
	m_state[1] += b;
	m_state[2] += c;
	m_state[3] += d;
}


std::string md5_hex(const std::string & text) {
	MD5Context context;
	context.update(reinterpret_cast<const unsigned char *>(text.data()), text.size());
	return digestText(context);
}


std::string md5_hex(const std::vector<unsigned char> & data) {
	MD5Context context;
	context.update(data.data(), data.size());
	return digestText(context);
}

} // namespace ZEK
