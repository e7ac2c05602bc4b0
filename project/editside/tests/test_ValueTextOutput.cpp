/*
 * Pins the text that value types, exceptions and multi-language strings turn into, mostly
 * character for character with blanks and line ends. The tests build their objects in memory and
 * write them to string streams or ask for the string directly. Colours and multi-language strings
 * are also read back from their own output, which ties writer and reader to one format. A failing
 * conversion is followed on both its channels, the thrown exception and the recorded message.
 */
#include <ZEK/Color.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MultiLanguageString.h>
#include <ZEK/Parameter.h>
#include <ZEK/UnitVector.h>

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>

#include "EditSideTestSupport.h"


TEST(ParameterKeywordLine, Layouts) {
	struct Case {
		const char * what;
		ZEK::Parameter para;
		unsigned int indent, width;
		bool writeName;
		const char * expected;
	};
	// The width covers the name alone, not the indent: LAMBDA is filled up to 20 characters before
	// " = ", while THICKNESS overruns a width of 4 uncut. The last row asks for a name and still
	// gets none.
	const Case cases[] = {
		{ "padded name", ZEK::Parameter("LAMBDA", 1.5, "W/mK"), 2, 20, true, "  LAMBDA               = 1.5 W/mK\n" },
		{ "value in the IO unit", ZEK::Parameter("TEMP", 20, "C"), 0, 4, true, "TEMP = 20 C\n" },
		{ "longer name written whole", ZEK::Parameter("THICKNESS", 40, "mm"), 0, 4, true, "THICKNESS = 40 mm\n" },
		{ "without name part", ZEK::Parameter("RHO", 1800, "kg/m3"), 4, 10, false, "    1800 kg/m3\n" },
		{ "unset parameter has no name part", ZEK::Parameter(), 1, 10, true, " 0 undefined\n" },
	};
	for (const Case & c : cases) {
		std::ostringstream out;
		c.para.writeKeywordLine(out, c.indent, c.width, c.writeName);
		EXPECT_EQ(out.str(), c.expected) << c.what;
	}
	// the stream's precision is the least number of digits; a value that needs more gets them
	std::ostringstream out;
	out << std::setprecision(3);
	ZEK::Parameter("A", 1234567.0, "m").writeKeywordLine(out, 0, 0, true);
	// At three digits 1500 is already exact as 1.5e+03, so it gets no more; 1234567 needs all
	// seven.
	ZEK::Parameter("B", 1500, "m").writeKeywordLine(out, 0, 0, true);
	EXPECT_EQ(out.str(), "A = 1234567 m\nB = 1.5e+03 m\n");
}


TEST(UnitVectorText, ValuesInTheVectorsUnit) {
	ZEK::UnitVector v;
	v.m_unit = ZEK::Unit("mm");
	v.m_data = { 0.01, 0.02 };	// held in m
	std::ostringstream out;
	v.write(out, 2, true);
	EXPECT_EQ(out.str(), "  10 20 mm");
	// Each value brings its own blank, so without the unit the text ends in one.
	EXPECT_EQ(v.toString(false), "10 20 ");
	EXPECT_EQ(v.m_data, (std::vector<double>{ 0.01, 0.02 }));	// not changed by writing

	// Changing the unit leaves m_data alone and only alters the conversion on output: 0.01 prints
	// as 10 in mm and as 0.01 in m.
	v.m_unit = ZEK::Unit("m");
	EXPECT_EQ(v.toString(false), "0.01 0.02 ");
	v.m_unit = ZEK::Unit("C");
	v.m_data = { 273.15, 293.15 };
	EXPECT_EQ(v.toString(true), "0 20 C");
	v.m_unit = ZEK::Unit("m");
	v.m_data = { 1234567.891, std::nan("") };
	EXPECT_EQ(v.toString(true), "1234567.891 1.#QNAN m");
	v.m_data.clear();
	EXPECT_EQ(v.toString(true), "m");
}


TEST(UnitVectorText, ConversionFailureThrows) {
	// Has to exist before the failing call, because its entries are checked afterwards.
	KorvinaTest::MessageRecorder messages;
	ZEK::UnitVector v;
	v.m_unit = ZEK::Unit("sqrt(s)");
	v.m_data = { 4, -1 };	// the square root of a negative time does not exist
	try {
		v.toString(true);
		FAIL() << "no exception";
	}
	catch (ZEK::Exception & ex) {
		EXPECT_EQ(std::string(ex.what()), "Error writing unit vector!");
		EXPECT_EQ(ex.messageStack().back().m_location, "[UnitVector::write]");
	}
	ASSERT_EQ(messages.m_entries.size(), 1u);
	EXPECT_EQ(messages.m_entries[0].type, ZEK::MessageType::Error);
	EXPECT_EQ(messages.m_entries[0].fid, "[UnitVector::write]");
}


TEST(ColorText, HtmlAndKeywordLine) {
	EXPECT_EQ(ZEK::Color(255, 128, 0, 255).toHtml(), "#ffff8000");
	// Alpha comes first in the text and is dropped when it is 0, which leaves six digits instead
	// of eight.
	EXPECT_EQ(ZEK::Color(255, 128, 0, 0).toHtml(), "#ff8000");
	EXPECT_EQ(ZEK::Color(0, 0, 0, 0).toHtml(), "#000000");
	EXPECT_EQ(ZEK::Color(1, 2, 3, 16).toHtml(), "#10010203");
	// read back: alpha 0 comes back opaque
	const ZEK::Color back = ZEK::Color::fromHtml(ZEK::Color(255, 128, 0, 0).toHtml());
	EXPECT_EQ(back.m_red, 255);
	EXPECT_EQ(back.m_green, 128);
	EXPECT_EQ(back.m_blue, 0);
	EXPECT_EQ(back.m_alpha, 255);

	std::ostringstream out;
	ZEK::Color(0, 128, 255).write(out, 2);
	EXPECT_EQ(out.str(), "  COLOUR                   = #ff0080ff\n");
	ZEK::Color read;
	read.read(out.str());
	EXPECT_EQ(read.toHtml(), "#ff0080ff");
}


TEST(MultiLanguageStringText, StreamsEncodedText) {
	ZEK::MultiLanguageString s("de:Haus|en:House");
	std::ostringstream out;
	out << s;
	EXPECT_EQ(out.str(), "de:Haus|en:House");
	s.setString("Maison", "fr");
	std::ostringstream out2;
	out2 << s;
	// Parsing the output again keeps the check independent of the order in which the languages are
	// written.
	EXPECT_EQ(ZEK::MultiLanguageString(out2.str()).string("fr", false), "Maison");
	EXPECT_EQ(ZEK::MultiLanguageString(out2.str()).string("en", false), "House");
}


TEST(ExceptionText, MessageStack) {
	const ZEK::Exception a("A", "[f]");
	EXPECT_EQ(a.messageStackText(), "A");
	// Wrapping keeps the earlier messages in front, so the text runs from the first cause to the
	// latest context.
	const ZEK::Exception b(a, "B", "[g]");
	EXPECT_EQ(b.messageStackText(), "A \nB");
	const ZEK::Exception c(b, ZEK::MessageFormatter("C %1").arg(3), "[h]");
	EXPECT_EQ(c.messageStackText(), "A \nB \nC 3");
}
