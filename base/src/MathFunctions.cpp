#include <ZEK/MathFunctions.h>

#include <climits>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

namespace ZEK {

namespace detail {

void throwLogArgument(double x, const char * location) {
	throw Exception(MessageFormatter("Negative or zero value in log function, x = %1").arg(x), location);
}

void throwExponentTooLarge(double p, const char * location) {
	throw Exception(MessageFormatter("Exponent too large in power function, exponent = %1").arg(p), location);
}

void throwNegativeBase(double b) {
	throw Exception(MessageFormatter("Negative base in power function, base = %1").arg(b), "[ZEK::f_pow]");
}

void throwNegativeSqrtArgument(double x) {
	throw Exception(MessageFormatter("Negative value in sqrt function, x = %1").arg(x), "[ZEK::f_sqrt]");
}

} // namespace detail


namespace {

/*! Two bytes as a little-endian 16-bit value, independent of the host byte order. */
inline std::uint32_t get16bits(const char * d) {
	const unsigned char * u = reinterpret_cast<const unsigned char *>(d);
	return static_cast<std::uint32_t>(u[0]) | (static_cast<std::uint32_t>(u[1]) << 8);
}

/*! A single byte as signed char, widened to 32 bits with its sign (two's complement),
	as the published algorithm adds its tail bytes. */
inline std::uint32_t signedByte(char c) {
	return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
}

} // namespace


std::uint32_t superFastHash(const char * data, int len) {
	if (len <= 0 || data == nullptr)
		return 0;

	std::uint32_t hash = static_cast<std::uint32_t>(len);
	const int rem = len & 3;

	for (int blocks = len >> 2; blocks > 0; --blocks) {
		hash += get16bits(data);
		const std::uint32_t tmp = (get16bits(data + 2) << 11) ^ hash;
		hash = (hash << 16) ^ tmp;
		data += 4;
		hash += hash >> 11;
	}

	switch (rem) {
		case 3:
			hash += get16bits(data);
			hash ^= hash << 16;
			hash ^= signedByte(data[2]) << 18;
			hash += hash >> 11;
			break;
		case 2:
			hash += get16bits(data);
			hash ^= hash << 11;
			hash += hash >> 17;
			break;
		case 1:
			hash += signedByte(data[0]);
			hash ^= hash << 10;
			hash += hash >> 1;
			break;
		default:
			break;
	}

	// final avalanche
	hash ^= hash << 3;
	hash += hash >> 5;
	hash ^= hash << 4;
	hash += hash >> 17;
	hash ^= hash << 25;
	hash += hash >> 6;
	return hash;
}


std::uint32_t superFastHash(const std::string & text) {
	// texts beyond INT_MAX bytes cannot be passed with an int length; hash their first INT_MAX bytes
	const int len = text.size() > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(text.size());
	return superFastHash(text.data(), len);
}

} // namespace ZEK
