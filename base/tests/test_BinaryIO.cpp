/*
 * Pins down the byte layout and the failure behaviour of the binary readers and writers for
 * streams and for memory blocks. Expected bytes are put together by uint32Bytes and doubleBytes
 * and either compared with what was written or fed to a reader. Failing calls run inside
 * thrownMessage, whose result shows message and location joined by '|'. The stream readers take a
 * maximum length, while the memory functions advance a pointer owned by the caller, so consecutive
 * reads must follow the order of the writes.
 */
#include <ZEK/BinaryIO.h>

#include <ZEK/Exception.h>

#include <gtest/gtest.h>

#include <KorvinaTest/ExceptionText.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Shifts put the low byte first whatever the byte order of the host: 5 becomes 05 00 00 00.
std::string uint32Bytes(std::uint32_t v) {
	std::string s(4, '\0');
	for (int i = 0; i < 4; ++i)
		s[static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
	return s;
}

// Copies the double as it lies in memory, so a NaN keeps its bit pattern and the bytes have the
// order of the host.
std::string doubleBytes(double d) {
	std::string s(8, '\0');
	std::memcpy(&s[0], &d, 8);
	return s;
}

using KorvinaTest::thrownMessage;

} // namespace


TEST(BinaryIO, CountedStringsRoundTrip) {
	std::ostringstream out(std::ios::binary);
	ZEK::write_string_binary(out, "Hello");
	ZEK::write_string_binary(out, "");
	// The length is given explicitly, since a plain literal would end at the NUL. The stored count
	// decides where the text ends, not a terminator.
	ZEK::write_string_binary(out, std::string("a\0b", 3));
	EXPECT_EQ(out.str(), uint32Bytes(5) + "Hello" + uint32Bytes(0) + uint32Bytes(3) + std::string("a\0b", 3));

	std::istringstream in(out.str(), std::ios::binary);
	std::string s = "previous";
	ZEK::read_string_binary(in, s, 100);
	EXPECT_EQ(s, "Hello");
	ZEK::read_string_binary(in, s, 100);
	EXPECT_EQ(s, "");
	// The third text has exactly 3 bytes, so the maximum is inclusive.
	ZEK::read_string_binary(in, s, 3);
	EXPECT_EQ(s, std::string("a\0b", 3));
	// good() is also false after an end-of-file hit, so the reader must not peek beyond the last
	// of the 20 bytes.
	EXPECT_TRUE(in.good());
}

TEST(BinaryIO, StringMaximumLength) {
	const std::string exceeds = "String length exceeds given maximum!|[read_string_binary]";
	std::string s;
	std::istringstream atLimit(uint32Bytes(100) + std::string(100, 'x'), std::ios::binary);
	ZEK::read_string_binary(atLimit, s, 100);
	EXPECT_EQ(s, std::string(100, 'x'));

	// One character more than allowed is refused although all 101 are present in the stream.
	std::istringstream above(uint32Bytes(101) + std::string(101, 'x'), std::ios::binary);
	EXPECT_EQ(thrownMessage([&] { ZEK::read_string_binary(above, s, 100); }), exceeds);
	// a corrupt length never leads to a large allocation
	std::istringstream huge(uint32Bytes(0xFFFFFFFFu), std::ios::binary);
	// Only the count is in this stream. The message is about the maximum, so the count is judged
	// before any text is read.
	EXPECT_EQ(thrownMessage([&] { ZEK::read_string_binary(huge, s, 1000); }), exceeds);

	// a stream that ends early leaves the text read so far and a failed stream
	std::istringstream shortStream(uint32Bytes(10) + "abc", std::ios::binary);
	// 10 characters are announced and 3 are there. No exception is thrown here, so callers have to
	// test the stream themselves.
	ZEK::read_string_binary(shortStream, s, 100);
	EXPECT_EQ(s, "abc");
	EXPECT_TRUE(shortStream.fail());
}

// In this format the stored count includes the terminating NUL: "abc" is stored with count 4 and
// the empty text with count 1.
TEST(BinaryIO, StringsWithTerminator) {
	const std::string where = "|[read_string_binary_with_termination_character]";
	std::string s = "previous";
	{
		std::istringstream in(uint32Bytes(1) + std::string(1, '\0'), std::ios::binary);
		ZEK::read_string_binary_with_termination_character(in, s, 10);
		EXPECT_EQ(s, "");
	}
	{
		std::istringstream in(uint32Bytes(4) + std::string("abc\0", 4) + "next", std::ios::binary);
		// The maximum counts the terminator too, so 4 is just enough for "abc".
		ZEK::read_string_binary_with_termination_character(in, s, 4);
		EXPECT_EQ(s, "abc");
		// 4 bytes of count and 4 of text are consumed; "next" stays in the stream for the
		// following read.
		EXPECT_EQ(in.tellg(), 8);
	}
	struct Case { std::string bytes; unsigned int max; std::string expected; };
	// The third row has 'd' where the NUL belongs. In the fourth the stream ends after 3 of 4
	// bytes, which is reported by the same exception, whereas read_string_binary would just leave
	// a failed stream.
	const Case cases[] = {
		{ uint32Bytes(0), 10, "Invalid string length, must be > 0!" + where },
		{ uint32Bytes(5) + std::string("abcd\0", 5), 4, "String length exceeds given maximum!" + where },
		{ uint32Bytes(4) + "abcd", 10, "Invalid string format, missing termination character!" + where },
		{ uint32Bytes(4) + "abc", 10, "Invalid string format, missing termination character!" + where },
	};
	for (const Case & c : cases) {
		std::istringstream in(c.bytes, std::ios::binary);
		EXPECT_EQ(thrownMessage([&] { ZEK::read_string_binary_with_termination_character(in, s, c.max); }), c.expected);
	}
}

TEST(BinaryIO, VectorsOfDoubles) {
	const double nan = std::numeric_limits<double>::quiet_NaN();
	std::string bytes = uint32Bytes(3) + doubleBytes(1.5) + doubleBytes(-2e300) + doubleBytes(nan);
	std::istringstream in(bytes, std::ios::binary);
	std::vector<double> v;
	ZEK::read_vector_binary(in, v, 3);
	ASSERT_EQ(v.size(), 3u);
	EXPECT_EQ(v[0], 1.5);
	EXPECT_EQ(v[1], -2e300);
	// NaN is unequal to itself, so a comparison with EXPECT_EQ could not succeed.
	EXPECT_TRUE(std::isnan(v[2]));

	std::istringstream empty(uint32Bytes(0), std::ios::binary);
	// v still holds the three values read above, so this also shows that old content is dropped.
	ZEK::read_vector_binary(empty, v, 10);
	EXPECT_TRUE(v.empty());

	const std::string where = "|[read_vector_binary]";
	// The streams end within the four-byte count, after 0 and after 3 bytes. An incomplete count
	// throws instead of being taken as a number.
	for (const std::string & shortBytes : { std::string(), std::string("\x01\x00\x00", 3) }) {
		std::istringstream s(shortBytes, std::ios::binary);
		EXPECT_EQ(thrownMessage([&] { ZEK::read_vector_binary(s, v, 10); }), "Error reading from input stream!" + where);
	}
	// No elements follow the count 11, yet the length is reported and not a read error: the limit
	// is tested first.
	std::istringstream tooLong(uint32Bytes(11), std::ios::binary);
	EXPECT_EQ(thrownMessage([&] { ZEK::read_vector_binary(tooLong, v, 10); }), "Vector length exceeds given maximum!" + where);
}

TEST(BinaryIO, MemoryBlockRoundTrip) {
	const std::vector<unsigned int> u = { 1, 2, 0xFFFFFFFFu };
	const std::vector<double> d = { 0.25, -1e-300, 3.0 };
	const std::vector<double> none;
	// 16 bytes for u, 28 for d and 4 for the empty vector, whose count is written as well: 48 in
	// total.
	const std::size_t size = (4 + 3 * 4) + (4 + 3 * 8) + 4;
	std::vector<char> block(size + 1, '\x55'); // one guard byte after the data
	char * w = block.data();
	ZEK::serializeVector(w, u);
	// serializeVector moves w behind what it wrote, here 4 + 3 * 4 bytes, so the next call can
	// simply continue.
	EXPECT_EQ(w - block.data(), 16);
	ZEK::serializeVector(w, d);
	ZEK::serializeVector(w, none);
	EXPECT_EQ(static_cast<std::size_t>(w - block.data()), size);
	EXPECT_EQ(block[size], '\x55');
	// counts precede the packed data without alignment
	EXPECT_EQ(std::string(block.data(), 4), uint32Bytes(3));
	// The doubles of the second vector start at offset 20, which is no multiple of 8. They have to
	// be copied bytewise, not accessed through a double pointer.
	EXPECT_EQ(std::string(block.data() + 16, 4), uint32Bytes(3));

	const char * r = block.data();
	const char * end = block.data() + size;
	// deserializeVector does not resize: the target must already have the stored number of
	// elements, 0 for none2.
	std::vector<unsigned int> u2(3);
	std::vector<double> d2(3, 9.0);
	std::vector<double> none2;
	ZEK::deserializeVector(r, end, u2);
	ZEK::deserializeVector(r, end, d2);
	ZEK::deserializeVector(r, end, none2);
	EXPECT_EQ(r, end);
	EXPECT_EQ(u2, u);
	EXPECT_EQ(d2, d);

	r = block.data();
	// The resizing variant takes the size from the block, so the targets start with other sizes on
	// purpose: one too small, one empty, one too large.
	std::vector<unsigned int> u3 = { 7 };
	std::vector<double> d3;
	std::vector<double> none3 = { 1.0, 2.0 };
	ZEK::deserializeVectorResize(r, end, u3);
	ZEK::deserializeVectorResize(r, end, d3);
	ZEK::deserializeVectorResize(r, end, none3);
	EXPECT_EQ(r, end);
	EXPECT_EQ(u3, u);
	EXPECT_EQ(d3, d);
	EXPECT_TRUE(none3.empty());
}

TEST(BinaryIO, MemoryBlockErrors) {
	std::vector<char> block(4 + 3 * 8);
	char * w = block.data();
	ZEK::serializeVector(w, std::vector<double>{ 1.0, 2.0, 3.0 });
	const char * end = block.data() + block.size();

	// a vector of another size: stored count first, expected size second; nothing is consumed
	const char * r = block.data();
	std::vector<double> wrongSize(4);
	EXPECT_EQ(thrownMessage([&] { ZEK::deserializeVector(r, end, wrongSize); }),
		"Invalid vector size 3, expected 4.|ZEK::deserializeVector(double)");
	EXPECT_EQ(r, block.data());
	std::vector<unsigned int> wrongSizeU(2);
	EXPECT_EQ(thrownMessage([&] { ZEK::deserializeVector(r, end, wrongSizeU); }),
		"Invalid vector size 3, expected 2.|ZEK::deserializeVector(unsigned int)");

	// a block that ends before the data: an exception, no read past the end
	struct Case { std::size_t available; std::string message; };
	// The full block has 4 + 3 * 8 = 28 bytes. With 0 or 3 bytes even the count is incomplete, so
	// 4 are needed; with 27 the count is known and the need is stated including the count.
	const Case cases[] = {
		{ 0, "Memory block too short: 4 bytes needed, 0 bytes left." },
		{ 3, "Memory block too short: 4 bytes needed, 3 bytes left." },
		{ 27, "Memory block too short: 28 bytes needed, 27 bytes left." },
	};
	for (const Case & c : cases) {
		// copy into an exactly sized heap block so that the sanitizer sees any overrun
		std::vector<char> truncated(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(c.available));
		const char * begin = truncated.data();
		const char * tEnd = truncated.data() + truncated.size();
		r = begin;
		std::vector<double> v(3);
		EXPECT_EQ(thrownMessage([&] { ZEK::deserializeVector(r, tEnd, v); }), c.message + "|ZEK::deserializeVector(double)");
		// The pointer stays put on failure, which also lets the resizing variant start from the
		// same place below.
		EXPECT_EQ(r, begin);
		std::vector<double> resized = { 5.0 };
		EXPECT_EQ(thrownMessage([&] { ZEK::deserializeVectorResize(r, tEnd, resized); }),
			c.message + "|ZEK::deserializeVectorResize(double)");
		EXPECT_EQ(r, begin);
		// The target keeps its old size and content when the block is too short.
		EXPECT_EQ(resized, std::vector<double>{ 5.0 });
	}

	// a corrupt count is refused before any allocation
	const std::string huge = uint32Bytes(0xFFFFFFFFu);
	// 4 + 4294967295 * 4 = 17179869184, which is 2^34. In 32-bit arithmetic this sum would wrap to
	// 0 and the length test would pass.
	r = huge.data();
	std::vector<unsigned int> u;
	EXPECT_EQ(thrownMessage([&] { ZEK::deserializeVectorResize(r, huge.data() + huge.size(), u); }),
		"Memory block too short: 17179869184 bytes needed, 4 bytes left.|ZEK::deserializeVectorResize(unsigned int)");
}
