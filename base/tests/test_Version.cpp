/*
 * Checks the 16-byte header at the start of a file: two four-character tags, then eight bytes of
 * version, either as text such as " 007.000" or in binary with major and minor in the first two
 * bytes. writeHeader and readHeader wrap the stream calls, so a case can write a header or spell
 * out its bytes, then compare the fields or the error text. The compiler version test instead puts
 * its own handler into the shared message router and has to restore the previous one.
 */
#include <ZEK/Version.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageHandler.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

namespace {

/*! The magic number of a four-character tag: the uint32 whose little-endian bytes are the characters. */
std::uint32_t magic(const char * tag) {
	// Going through unsigned char keeps a character above 0x7F from sign-extending into the higher
	// bytes. "K6OB" has the codes 4B, 36, 4F, 42 and gives 0x424F364B.
	return static_cast<std::uint32_t>(static_cast<unsigned char>(tag[0]))
		| (static_cast<std::uint32_t>(static_cast<unsigned char>(tag[1])) << 8)
		| (static_cast<std::uint32_t>(static_cast<unsigned char>(tag[2])) << 16)
		| (static_cast<std::uint32_t>(static_cast<unsigned char>(tag[3])) << 24);
}

const std::uint32_t RESULT_BIN = magic("K6OB");
const std::uint32_t RESULT_TXT = magic("K6OA");
const std::uint32_t GEO_BIN = magic("K6GB");
const std::uint32_t GEO_TXT = magic("K6GA");
const std::uint32_t COMMON = magic("PQX!");

std::string writeHeader(bool binary, unsigned int major, unsigned int minor) {
	std::ostringstream out(std::ios::binary);
	ZEK::Version::write(out, RESULT_BIN, COMMON, RESULT_TXT, COMMON, binary, major, minor);
	return out.str();
}

// The starting values differ from every version and position expected below, so a 999 that is
// still there shows that the reader did not write the field.
struct Header {
	bool binary = false;
	unsigned int major = 999;
	unsigned int minor = 999;
	std::streamoff position = -1;
};

/*! Reads a result file header from the bytes; returns the outcome or the exception text. */
std::string readHeader(const std::string & bytes, Header & h) {
	std::istringstream in(bytes, std::ios::binary);
	try {
		ZEK::Version::read(in, RESULT_BIN, COMMON, RESULT_TXT, COMMON, h.binary, h.major, h.minor);
	}
	catch (const ZEK::Exception & ex) {
		// Joins the message with the location of the last stack entry, so that one comparison
		// checks both what failed and where.
		return std::string(ex.what()) + "|" + ex.messageStack().back().m_location;
	}
	h.position = in.tellg();
	return "ok";
}

} // namespace


TEST(Version, WritesResultFileHeaders) {
	EXPECT_EQ(writeHeader(false, 7, 0), "K6OAPQX! 007.000");
	// The explicit length is needed because a string built from the bare literal would end at the
	// first zero byte.
	EXPECT_EQ(writeHeader(true, 7, 0), std::string("K6OBPQX!\x07\0\0\0\0\0\0\0", 16));
	EXPECT_EQ(writeHeader(true, 7, 3), std::string("K6OBPQX!\x07\x03\0\0\0\0\0\0", 16));
	EXPECT_EQ(writeHeader(false, 12, 89), "K6OAPQX! 012.089");
	// both numbers pass through one word: 300 keeps its low eight bits
	EXPECT_EQ(writeHeader(false, 300, 0), "K6OAPQX! 044.000");
}

TEST(Version, ReadsBothForms) {
	Header h;
	// The text behind the header shows that exactly 16 bytes are consumed and the stream is left
	// where the content begins.
	ASSERT_EQ(readHeader(writeHeader(false, 7, 0) + "rest of file", h), "ok");
	EXPECT_FALSE(h.binary);
	EXPECT_EQ(h.major, 7u);
	EXPECT_EQ(h.minor, 0u);
	EXPECT_EQ(h.position, 16);

	h = Header();
	ASSERT_EQ(readHeader(writeHeader(true, 7, 0) + "rest", h), "ok");
	EXPECT_TRUE(h.binary);
	EXPECT_EQ(h.major, 7u);
	EXPECT_EQ(h.minor, 0u);
	EXPECT_EQ(h.position, 16);

	// text version fields combine into one word; minor above 255 carries into major
	struct Case { const char * field; unsigned int major, minor; };
	// For 012.345 the word is 12*256 + 345 = 3417, which is 13*256 + 89, hence 13 and 89.
	const Case cases[] = {
		{ " 012.089", 12, 89 },
		{ " 012.345", 13, 89 },
		{ " 255.255", 255, 255 },
		{ "X006x001", 6, 1 }, // separators are not examined
	};
	for (const Case & c : cases) {
		h = Header();
		ASSERT_EQ(readHeader(std::string("K6OAPQX!") + c.field, h), "ok") << c.field;
		EXPECT_EQ(h.major, c.major) << c.field;
		EXPECT_EQ(h.minor, c.minor) << c.field;
	}

	// the binary reader takes bytes 8 and 9 and ignores the rest
	h = Header();
	// The literal is split before "abcd" because a hex escape swallows all hex digits after it,
	// and these four letters are hex digits.
	ASSERT_EQ(readHeader(std::string("K6OBPQX!\x06\x02\xFF\xFF" "abcd", 16), h), "ok");
	EXPECT_EQ(h.major, 6u);
	EXPECT_EQ(h.minor, 2u);
}

TEST(Version, RejectsWrongHeaders) {
	const std::string invalid = "Invalid magic header or unknown file format.|[Version::read]";
	const std::string wrongSecond = "Wrong second magic number!|[Version::read]";

	std::ostringstream geo(std::ios::binary);
	ZEK::Version::write(geo, GEO_BIN, COMMON, GEO_TXT, COMMON, false, 7, 0);

	struct Case { std::string bytes; std::string expected; };
	// The error depends on how far the header holds: a bad or cut first tag is an invalid header,
	// a bad or cut second tag has its own message, and a short version field is invalid again. The
	// last row has both version bytes but only 10 of the 16 bytes, and is still refused.
	const Case cases[] = {
		{ geo.str(), invalid },
		{ "K6OAPQX? 007.000", wrongSecond },
		{ std::string("K6OBXXXX\x07\0\0\0\0\0\0\0", 16), wrongSecond },
		// streams that end within the header
		{ "", invalid },
		{ "K6O", invalid },
		{ "K6OA", wrongSecond },
		{ "K6OAPQ", wrongSecond },
		{ "K6OAPQX! 007", invalid },
		{ std::string("K6OBPQX!\x07\0", 10), invalid },
	};
	for (const Case & c : cases) {
		Header h;
		EXPECT_EQ(readHeader(c.bytes, h), c.expected) << "header '" << c.bytes << "'";
		EXPECT_EQ(h.major, 999u);
	}
}

TEST(Version, BinaryTagWinsWhenBothFormsShareIt) {
	std::istringstream in(std::string("K6OBPQX!\x05\x01\0\0\0\0\0\0", 16), std::ios::binary);
	bool binary = false;
	unsigned int major = 0, minor = 0;
	// Both forms get the same tags, so only the order of the checks decides; binary starts as
	// false to show that the reader sets it.
	ZEK::Version::read(in, RESULT_BIN, COMMON, RESULT_BIN, COMMON, binary, major, minor);
	EXPECT_TRUE(binary);
	EXPECT_EQ(major, 5u);
	EXPECT_EQ(minor, 1u);
}

TEST(Version, PrintsCompilerVersion) {
	struct Capture : ZEK::MessageHandler {
		void writeMessage(const std::string & msg, ZEK::MessageType type, const std::string & functionID, int verbose) override {
			m_text += msg;
			m_type = type;
			m_functionId = functionID;
			m_verbose = verbose;
			++m_count;
		}
		std::string m_text;
		ZEK::MessageType m_type = ZEK::MessageType::Raw;
		std::string m_functionId;
		int m_verbose = 0;
		int m_count = 0;
	} capture;
	ZEK::MessageHandler * previous = ZEK::MessageRouter::instance().active();
	ZEK::MessageRouter::instance().setActive(&capture);
	ZEK::Version::printCompilerVersion();
	// Restored before the checks, since a failing ASSERT leaves the function at once and the
	// router would keep a pointer to the destroyed local handler.
	ZEK::MessageRouter::instance().setActive(previous);

	EXPECT_EQ(capture.m_count, 1);
	EXPECT_EQ(capture.m_type, ZEK::MessageType::Progress);
	EXPECT_EQ(capture.m_functionId, "[Version::printCompilerVersion]");
	EXPECT_EQ(capture.m_verbose, 1);
	EXPECT_EQ(capture.m_text.rfind("Compiled with ", 0), 0u);
	const std::size_t pos = capture.m_text.find(", version ID          ");
	ASSERT_NE(pos, std::string::npos);
	// 22 is the length of the searched text: 12 characters up to "ID" and 10 spaces.
	const std::string id = capture.m_text.substr(pos + 22);
	ASSERT_GE(id.size(), 2u);
	EXPECT_EQ(id.back(), '\n');
	// The first character that is no digit must be the final newline, so everything before it is a
	// digit.
	EXPECT_EQ(id.find_first_not_of("0123456789"), id.size() - 1) << id;
}
