#include <ZEK/Version.h>

#include <istream>
#include <ostream>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>

namespace ZEK {

namespace {

const unsigned int HEADER_SIZE = 16;

void putUInt32(char * dest, std::uint32_t value) {
	for (int i = 0; i < 4; ++i)
		dest[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t getUInt32(const unsigned char * src) {
	return static_cast<std::uint32_t>(src[0]) | (static_cast<std::uint32_t>(src[1]) << 8)
		| (static_cast<std::uint32_t>(src[2]) << 16) | (static_cast<std::uint32_t>(src[3]) << 24);
}

/*! Writes value (0..255) as exactly three decimal digits. */
void putThreeDigits(char * dest, unsigned int value) {
	dest[0] = static_cast<char>('0' + value / 100);
	dest[1] = static_cast<char>('0' + (value / 10) % 10);
	dest[2] = static_cast<char>('0' + value % 10);
}

/*! Value of three characters taken as decimal digits. The characters are not checked; unsigned
	arithmetic keeps odd characters well defined (they only give odd versions). */
unsigned int threeDigitValue(const unsigned char * src) {
	return 100u * (src[0] - static_cast<unsigned int>('0')) + 10u * (src[1] - static_cast<unsigned int>('0'))
		+ (src[2] - static_cast<unsigned int>('0'));
}

} // namespace


void Version::write(std::ostream & out, std::uint32_t magicBinary1, std::uint32_t magicBinary2,
	std::uint32_t magicText1, std::uint32_t magicText2, bool binary, unsigned int majorVersion,
	unsigned int minorVersion)
{
	char header[HEADER_SIZE];
	if (binary) {
		putUInt32(header, magicBinary1);
		putUInt32(header + 4, magicBinary2);
		putUInt32(header + 8, (minorVersion << 8) | majorVersion);
		putUInt32(header + 12, 0);
	}
	else {
		putUInt32(header, magicText1);
		putUInt32(header + 4, magicText2);
		// both numbers go through one word, which limits them to 0..255
		const unsigned int word = (majorVersion << 8) | minorVersion;
		header[8] = ' ';
		putThreeDigits(header + 9, (word >> 8) & 0xFF);
		header[12] = '.';
		putThreeDigits(header + 13, word & 0xFF);
	}
	out.write(header, HEADER_SIZE);
}


void Version::read(std::istream & in, std::uint32_t magicBinary1, std::uint32_t magicBinary2,
	std::uint32_t magicText1, std::uint32_t magicText2, bool & binary, unsigned int & majorVersion,
	unsigned int & minorVersion)
{
	const char * const FUNC_ID = "[Version::read]";
	unsigned char header[HEADER_SIZE] = {0};
	in.read(reinterpret_cast<char *>(header), HEADER_SIZE);
	const std::streamsize got = in.gcount();

	// bytes missing at the end of the stream count as a mismatch
	const bool haveFirst = got >= 4;
	const bool haveSecond = got >= 8;
	const std::uint32_t magic1 = getUInt32(header);
	const std::uint32_t magic2 = getUInt32(header + 4);

	if (haveFirst && magic1 == magicBinary1) {
		if (!haveSecond || magic2 != magicBinary2)
			throw Exception("Wrong second magic number!", FUNC_ID);
		if (got < static_cast<std::streamsize>(HEADER_SIZE))
			throw Exception("Invalid magic header or unknown file format.", FUNC_ID);
		binary = true;
		majorVersion = header[8];
		minorVersion = header[9];
		return;
	}
	if (haveFirst && magic1 == magicText1) {
		if (!haveSecond || magic2 != magicText2)
			throw Exception("Wrong second magic number!", FUNC_ID);
		if (got < static_cast<std::streamsize>(HEADER_SIZE))
			throw Exception("Invalid magic header or unknown file format.", FUNC_ID);
		binary = false;
		const unsigned int word = (threeDigitValue(header + 9) << 8) | threeDigitValue(header + 13);
		majorVersion = (word >> 8) & 0xFF;
		minorVersion = word & 0xFF;
		return;
	}
	throw Exception("Invalid magic header or unknown file format.", FUNC_ID);
}


void Version::printCompilerVersion() {
#if defined(__clang__)
	const std::string compiler = "Clang";
	const int versionId = __clang_major__ * 10000 + __clang_minor__ * 100 + __clang_patchlevel__;
#elif defined(__GNUC__)
	const std::string compiler = "GCC";
	const int versionId = __GNUC__ * 10000 + __GNUC_MINOR__ * 100 + __GNUC_PATCHLEVEL__;
#else
	const std::string compiler = "unknown compiler";
	const int versionId = 0;
#endif
	postFormattedMessage(MessageFormatter("Compiled with %1, version ID          %2\n").arg(compiler).arg(versionId),
		MessageType::Progress, "[Version::printCompilerVersion]", 1);
}

} // namespace ZEK
