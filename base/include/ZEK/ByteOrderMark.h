#ifndef ZEK_ByteOrderMarkH
#define ZEK_ByteOrderMarkH

#include <vector>

namespace ZEK {

/*! Unicode byte-order marks, as detected from the first four bytes of a file. */
enum ByteOrderMark {
	BOM_UTF8,			///< EF BB BF
	BOM_UTF16BE,		///< FE FF
	BOM_UTF16LE,		///< FF FE (not followed by 00 00)
	BOM_UTF32BE,		///< 00 00 FE FF
	BOM_UTF32LE,		///< FF FE 00 00
	BOM_UTF7,			///< 2B 2F 76 and then 38, 39, 2B or 2F
	BOM_UTF1,			///< F7 64 4C
	BOM_UTF_EBCDIC,		///< DD 73 66 73
	BOM_SCSU,			///< 0E FE FF
	BOM_BOCU1,			///< FB EE 28 (fourth byte not FF)
	BOM_BOCU1_FF,		///< FB EE 28 FF
	BOM_GB18030,		///< 84 31 95 33
	BOM_NONE			///< no mark, or fewer than four bytes
};

/*! Detects the byte-order mark from the first bytes of a file (at least four are needed). */
ByteOrderMark detectByteOrderMark(const std::vector<char> & firstBytes);

/*! Length of a byte-order mark in bytes; 0 for BOM_NONE and values beyond it. */
unsigned int byteOrderMarkLength(unsigned int bom);

} // namespace ZEK

#endif // ZEK_ByteOrderMarkH
