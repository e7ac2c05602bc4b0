/*
 * Compares MD5 digests, written as lower-case hex text, with fixed expected values. The same
 * digest is reached by three routes: from a string, from a byte vector, and from a context that
 * takes its data through update calls and gives out 16 raw bytes on finalize. The two one-call
 * routes are checked against known digests, and the context is then checked against the string
 * route.
 */
#include <ZEK/MD5Context.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>


TEST(MD5, RFC1321TestSuite) {
	struct Case { const char * message; const char * digest; };
	const Case cases[] = {
		{ "", "d41d8cd98f00b204e9800998ecf8427e" },
		{ "a", "0cc175b9c0f1b6a831c399e269772661" },
		{ "abc", "900150983cd24fb0d6963f7d28e17f72" },
		{ "message digest", "f96b697d7cb7938d525a2f31aaf161d0" },
		{ "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b" },
		{ "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f" },
		{ "12345678901234567890123456789012345678901234567890123456789012345678901234567890", "57edf4a22be3c955ac49da2e2107b67a" },
	};
	for (const Case & c : cases)
		EXPECT_EQ(ZEK::md5_hex(std::string(c.message)), c.digest) << c.message;
}


// MD5 pads with one marker byte and an 8-byte length up to a multiple of 64. 55 bytes fill one
// block exactly (55 + 1 + 8 = 64), while 56 already need a second.
TEST(MD5, PaddingLimitsAndLongInputs) {
	struct Case { std::size_t length; const char * digest; };
	const Case cases[] = {
		{ 55, "ef1772b6dff9a122358552954ad0df65" },
		{ 56, "3b0c8ac703f828b04c6c197006d17218" },
		{ 63, "b06521f39153d618550606be297466d5" },
		{ 64, "014842d480b571495a4a0363793f7367" },
		{ 65, "c743a45e0d2e6a95cb859adae0248435" },
		{ 128, "e510683b3f5ffe4093d021808bc6ff70" },
		{ 1000, "cabe45dcc9ae5b66ba86600cca6b8ba8" },
		{ 1000000, "7707d6ae4e027c70eea2a935c2296f21" },
	};
	for (const Case & c : cases)
		EXPECT_EQ(ZEK::md5_hex(std::string(c.length, 'a')), c.digest) << c.length;
}


TEST(MD5, BytesAndTextAgree) {
	std::vector<unsigned char> bytes;
	for (int k = 0; k < 3; ++k)
		for (int i = 0; i < 256; ++i)
			bytes.push_back(static_cast<unsigned char>(i));
	EXPECT_EQ(ZEK::md5_hex(bytes), "e6899eaaf06fd702f3ed3f988eb19362");
	const std::string text(bytes.begin(), bytes.end());	// bytes above 127 and NUL included
	EXPECT_EQ(ZEK::md5_hex(text), ZEK::md5_hex(bytes));
	EXPECT_EQ(ZEK::md5_hex(std::vector<unsigned char>()), "d41d8cd98f00b204e9800998ecf8427e");
}


TEST(MD5, FeedingInPiecesGivesTheSameDigest) {
	const std::string text(200, 'x');
	ZEK::MD5Context context;
	// The pieces 3 + 70 + 127 = 200 do not line up with blocks: after 73 bytes, 9 are left over
	// and must be kept for the next call.
	context.update(reinterpret_cast<const unsigned char *>(text.data()), 3);
	context.update(reinterpret_cast<const unsigned char *>(text.data()) + 3, 70);
	context.update(reinterpret_cast<const unsigned char *>(text.data()) + 73, 127);
	unsigned char digest[16];
	context.finalize(digest);
	static const char HEX[] = "0123456789abcdef";
	std::string hex;
	for (unsigned char b : digest) {
		// High half first, so 0xd4 becomes "d4".
		hex += HEX[b >> 4];
		hex += HEX[b & 15];
	}
	EXPECT_EQ(hex, ZEK::md5_hex(text));
}
