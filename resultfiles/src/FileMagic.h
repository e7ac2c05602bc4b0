#ifndef TABLO_FileMagicH
#define TABLO_FileMagicH

#include <cstdint>

namespace TABLO {

/*! The uint32 whose little-endian bytes are the four characters of a file tag, in file order. */
constexpr std::uint32_t fileTag(const char (&tag)[5]) {
	return static_cast<std::uint32_t>(static_cast<unsigned char>(tag[0]))
		| (static_cast<std::uint32_t>(static_cast<unsigned char>(tag[1])) << 8)
		| (static_cast<std::uint32_t>(static_cast<unsigned char>(tag[2])) << 16)
		| (static_cast<std::uint32_t>(static_cast<unsigned char>(tag[3])) << 24);
}

/*! Kind tags of binary and text result files. */
constexpr std::uint32_t MAGIC_RESULT_BINARY = fileTag("K6OB");
constexpr std::uint32_t MAGIC_RESULT_TEXT = fileTag("K6OA");
/*! Kind tags of binary and text geometry files. */
constexpr std::uint32_t MAGIC_GEO_BINARY = fileTag("K6GB");
constexpr std::uint32_t MAGIC_GEO_TEXT = fileTag("K6GA");
/*! Second tag of all these files. */
constexpr std::uint32_t MAGIC_SECOND = fileTag("PQX!");

} // namespace TABLO

#endif // TABLO_FileMagicH
