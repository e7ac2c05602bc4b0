/*
 * Recognises a Unicode signature from the first four bytes of a text and gives the number of bytes
 * it occupies. BOM_NONE stands for "no mark" and also bounds the length table. Fewer than four
 * bytes always give BOM_NONE.
 */
#include <ZEK/ByteOrderMark.h>

namespace ZEK {

ByteOrderMark detectByteOrderMark(const std::vector<char> & firstBytes) {
	if (firstBytes.size() < 4)
		return BOM_NONE;
	// Where char is signed, 0xEF would be held as -17 and never equal the constants below.
	const unsigned char b0 = static_cast<unsigned char>(firstBytes[0]);
	const unsigned char b1 = static_cast<unsigned char>(firstBytes[1]);
	const unsigned char b2 = static_cast<unsigned char>(firstBytes[2]);
	const unsigned char b3 = static_cast<unsigned char>(firstBytes[3]);

	if (b0 == 0xEF && b1 == 0xBB && b2 == 0xBF)					return BOM_UTF8;
	if (b0 == 0xFE && b1 == 0xFF)								return BOM_UTF16BE;
	// FF FE begins both marks, so the next two bytes decide.
	if (b0 == 0xFF && b1 == 0xFE)								return (b2 == 0 && b3 == 0) ? BOM_UTF32LE : BOM_UTF16LE;
	if (b0 == 0x00 && b1 == 0x00 && b2 == 0xFE && b3 == 0xFF)	return BOM_UTF32BE;
	if (b0 == 0x2B && b1 == 0x2F && b2 == 0x76 &&
		(b3 == 0x38 || b3 == 0x39 || b3 == 0x2B || b3 == 0x2F))	return BOM_UTF7;
	if (b0 == 0xF7 && b1 == 0x64 && b2 == 0x4C)					return BOM_UTF1;
	if (b0 == 0xDD && b1 == 0x73 && b2 == 0x66 && b3 == 0x73)	return BOM_UTF_EBCDIC;
	if (b0 == 0x0E && b1 == 0xFE && b2 == 0xFF)					return BOM_SCSU;
	if (b0 == 0xFB && b1 == 0xEE && b2 == 0x28)					return (b3 == 0xFF) ? BOM_BOCU1_FF : BOM_BOCU1;
	if (b0 == 0x84 && b1 == 0x31 && b2 == 0x95 && b3 == 0x33)	return BOM_GB18030;
	return BOM_NONE;
}


unsigned int byteOrderMarkLength(unsigned int bom) {
	// Indexed by the enumeration value, so the order must follow that of the enumerators.
	static const unsigned int LENGTHS[BOM_NONE] = { 3, 2, 2, 4, 4, 4, 3, 4, 3, 3, 4, 4 };
	if (bom >= BOM_NONE)
		return 0;
	return LENGTHS[bom];
}

} // namespace ZEK
