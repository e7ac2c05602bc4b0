/*
 * Tests the conversion of colours from text and from packed 32-bit integers. Two integer layouts
 * matter: ARGB with alpha in the top byte, and BGR with red in the lowest byte and no alpha.
 * Decimal text uses either of them, depending on its top bit. Channels are compared by
 * expectColor; rejected texts are checked by message and location.
 */
#include <ZEK/Color.h>
#include <ZEK/Exception.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

struct Rgba { int r, g, b, a; };

// The name must be empty as well, so a conversion that leaves an old name behind fails here.
void expectColor(const ZEK::Color & c, Rgba e, const std::string & context) {
	EXPECT_EQ(c.m_red, e.r) << context;
	EXPECT_EQ(c.m_green, e.g) << context;
	EXPECT_EQ(c.m_blue, e.b) << context;
	EXPECT_EQ(c.m_alpha, e.a) << context;
	EXPECT_TRUE(c.m_name.empty()) << context;
}

} // namespace


TEST(Color, FromHtml) {
	// Text after '#' is read as one hexadecimal number, and alpha 255 is added unless the text has
	// 9 characters. "#fff" is 0x000FFF and thus green 15, blue 255. 4278190335 would be red if it
	// were read as BGR.
	const struct { const char * text; Rgba expected; } cases[] = {
		{ "#ff8000",		{255, 128, 0, 255} },
		{ "#80ff8000",		{255, 128, 0, 128} },
		{ "#00ff00",		{0, 255, 0, 255} },
		{ "#0000ff00",		{0, 255, 0, 0} },		// eight digits: alpha 0 stays
		{ "#fff",			{0, 15, 255, 255} },	// a number, not a short form
		{ "#FF8000",		{255, 128, 0, 255} },
		{ "#ff8000  ",		{255, 128, 0, 255} },	// trailing blanks do not count as digits
		{ "#ff8000zz",		{0xff, 0x80, 0x00, 0x00} },	// 9 characters: no alpha added
		{ "255",			{255, 0, 0, 255} },		// decimal: 0x00BBGGRR
		{ "16711680",		{0, 0, 255, 255} },		// 0x00FF0000: blue
		{ "4278190335",		{0, 0, 255, 255} },		// 0xFF0000FF: top bit set, ARGB
		{ "2147483647",		{255, 255, 255, 255} },	// 0x7FFFFFFF: bits 24..30 ignored
	};
	for (const auto & c : cases)
		expectColor(ZEK::Color::fromHtml(c.text), c.expected, c.text);
}


TEST(Color, FromHtmlRejectsNonNumbers) {
	// A sign is refused even where a number follows. "#123456789" has a digit too many, and
	// 4294967296 is 2^32, one more than 32 bits can hold.
	for (const char * text : {"red", "", "#", "#xyz", "-1", "#-1", "#123456789", "4294967296"}) {
		try {
			ZEK::Color::fromHtml(text);
			FAIL() << text;
		}
		catch (ZEK::Exception & ex) {
			EXPECT_STREQ(ex.what(), "Cannot convert string into a color.") << text;
			EXPECT_EQ(ex.messageStack().back().m_location, "[Color::fromHtml]");
		}
	}
}


TEST(Color, PackedIntegers) {
	// Alpha survives unchanged, also 0 and 0x7F: the rules that fromHtml applies to alpha do not
	// hold here.
	for (std::uint32_t x : {0u, 1u, 0x12345678u, 0x80FF8000u, 0xFFFFFFFFu, 0x7F000000u})
		EXPECT_EQ(ZEK::Color::fromARGB(x).toARGB(), x) << std::hex << x;
	expectColor(ZEK::Color::fromARGB(0x80102030u), {0x10, 0x20, 0x30, 0x80}, "ARGB");
	// The top byte 0xAA is ignored and alpha becomes 255.
	expectColor(ZEK::Color::fromBGR(0xAA302010u), {0x10, 0x20, 0x30, 255}, "BGR");
}


TEST(Color, ReadKeywordText) {
	const struct { const char * text; Rgba expected; } cases[] = {
		{ "COLOR = #ff0000",					{255, 0, 0, 255} },
		{ "COLOR = #00ff0000",					{255, 0, 0, 255} },	// alpha 0 is replaced
		{ "COLOUR=#80ff0000",					{255, 0, 0, 128} },
		{ "Name = X\nCOLOUR = #0000ff",			{0, 0, 255, 255} },
		{ "Name = X\r\nCOLOUR = #0000ff\r\n",	{0, 0, 255, 255} },
		{ "COLOR = #00ff00\nline without keyword", {0, 255, 0, 255} },	// reading stops at the colour
	};
	for (const auto & c : cases) {
		// Starting with other channel values and a name shows that read replaces both.
		ZEK::Color col(1, 1, 1, 1);
		col.m_name = "old";
		col.read(c.text);
		EXPECT_EQ(col.m_name, "");
		expectColor(col, c.expected, c.text);
	}

	// no colour keyword, or lower case keyword: colour unchanged
	for (const char * text : {"", "Name = X", "color = #ff0000"}) {
		ZEK::Color col(1, 2, 3, 4);
		col.read(text);
		EXPECT_EQ(col.toARGB(), ZEK::Color(1, 2, 3, 4).toARGB()) << text;
	}

	// Before a colour is found, an empty line or a line without '=' is an error, also after a
	// valid first line.
	for (const char * text : {"\nCOLOR = #ff0000", "COLOR #ff0000", "Name = X\n\nCOLOR = #ff0000"}) {
		ZEK::Color col;
		try {
			col.read(text);
			FAIL() << text;
		}
		catch (ZEK::Exception & ex) {
			EXPECT_STREQ(ex.what(), "Keyword expected") << text;
			EXPECT_EQ(ex.messageStack().back().m_location, "[Color::read]");
		}
	}
	ZEK::Color col;
	// The keyword is right but its value is no number, so the exception reaches the caller.
	EXPECT_THROW(col.read("COLOR = blue"), ZEK::Exception);
}
