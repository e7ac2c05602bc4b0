#ifndef ZEK_VersionH
#define ZEK_VersionH

#include <cstdint>
#include <iosfwd>
#include <string>

namespace ZEK {

/*! The uint32 whose little-endian bytes are the four characters of a file tag, in file order. */
constexpr std::uint32_t fileTag(const char (&tag)[5]) {
	return static_cast<std::uint32_t>(static_cast<unsigned char>(tag[0]))
		| (static_cast<std::uint32_t>(static_cast<unsigned char>(tag[1])) << 8)
		| (static_cast<std::uint32_t>(static_cast<unsigned char>(tag[2])) << 16)
		| (static_cast<std::uint32_t>(static_cast<unsigned char>(tag[3])) << 24);
}

/*! Writes and checks the common 16-byte header of the binary and text data files.

	The header holds two magic numbers (a kind tag that also tells text from binary form, then a
	common tag) and the major and minor format version. A magic number is the uint32 whose
	little-endian bytes are the four characters of the tag, in file order.

	Binary form: magic 1, magic 2, one uint32 (minor << 8 | major), four zero bytes.
	Text form:   magic 1, magic 2, a blank, major as three digits, ".", minor as three digits.
	Versions are limited to 0..255.
*/
class Version {
public:
	/*! Writes the 16-byte header, in binary form with the binary magic numbers or in text form with
		the text magic numbers. The stream state is not checked. */
	static void write(std::ostream & out, std::uint32_t magicBinary1, std::uint32_t magicBinary2,
		std::uint32_t magicText1, std::uint32_t magicText2, bool binary, unsigned int majorVersion,
		unsigned int minorVersion);

	/*! Reads and checks the 16-byte header and leaves the stream right after it.
		Throws an Exception when the kind tag matches neither form, when the second tag is wrong
		and when the stream ends within the header. */
	static void read(std::istream & in, std::uint32_t magicBinary1, std::uint32_t magicBinary2,
		std::uint32_t magicText1, std::uint32_t magicText2, bool & binary, unsigned int & majorVersion,
		unsigned int & minorVersion);

	/*! Writes the name and version identifier of the compiler that built the program as a
		Progress message. */
	static void printCompilerVersion();

	// ---- Additions that come with the editor-side library (KORVINAEDIT) ----

	/*! Reads "major.minor.patch": the text is split at "." (parts trimmed, empty parts dropped) and
		the first three parts are read as unsigned numbers (text after a leading number is ignored).
		Returns false with fewer than three parts or when a part does not begin with a number;
		numbers read before that part are stored. */
	static bool readMajorMinorPatch(const std::string & versionText, unsigned int & major,
		unsigned int & minor, unsigned int & patch);
	/*! Same as readMajorMinorPatch() with two parts. */
	static bool readMajorMinor(const std::string & versionText, unsigned int & major, unsigned int & minor);
	/*! True when the first version (major, minor, patch) is lower than the second; equal versions
		give false. Throws "Bad version numbers." when a text is no three-part version. */
	static bool lesserVersionNumber(const std::string & first, const std::string & second);
};

} // namespace ZEK

#endif // ZEK_VersionH
