#ifndef TABLO_FileMagicH
#define TABLO_FileMagicH

#include <cstdint>

#include <ZEK/Version.h>

namespace TABLO {

using ZEK::fileTag;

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
