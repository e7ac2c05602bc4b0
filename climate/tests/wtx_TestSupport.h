#ifndef WTX_TestSupportH
#define WTX_TestSupportH

// Helpers shared by the climate tests: file writers for synthetic climate files and access
// to exception message stacks (the scratch directory comes from the shared test support).

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <ZEK/Exception.h>

#include <KorvinaTest/ExceptionText.h>
#include <KorvinaTest/ScratchDir.h>

#include <WTX/ClimateDataLoader.h>

namespace wtxtest {

using KorvinaTest::ScratchDir;
using KorvinaTest::messages;

/*! Little-endian byte image builder for binary files. */
class ByteWriter {
public:
	ByteWriter & raw(const std::string & bytes) { m_bytes += bytes; return *this; }
	ByteWriter & u32(std::uint32_t v) {
		for (int i = 0; i < 4; ++i)
			m_bytes += static_cast<char>((v >> (8*i)) & 0xff);
		return *this;
	}
	ByteWriter & f64(double v) {
		std::uint64_t bits;
		static_assert(sizeof(bits) == sizeof(v), "double must have 8 bytes");
		std::memcpy(&bits, &v, 8);
		for (int i = 0; i < 8; ++i)
			m_bytes += static_cast<char>((bits >> (8*i)) & 0xff);
		return *this;
	}
	ByteWriter & str(const std::string & s) { u32(static_cast<std::uint32_t>(s.size())); m_bytes += s; return *this; }
	ByteWriter & vec(const std::vector<double> & v) {
		u32(static_cast<std::uint32_t>(v.size()));
		for (double d : v)
			f64(d);
		return *this;
	}
	const std::string & bytes() const { return m_bytes; }
private:
	std::string m_bytes;
};

/*! Byte image of a binary climate file: magic, version 1, header lines, nine series, time points. */
inline std::string c6bImage(const std::vector<std::string> & headerLines,
							const std::vector<std::vector<double> > & series,
							const std::vector<double> & timePoints)
{
	ByteWriter w;
	w.raw("CLDF").raw("PQX!").u32(1).u32(0).u32(static_cast<std::uint32_t>(headerLines.size()));
	for (const std::string & l : headerLines)
		w.str(l);
	for (const std::vector<double> & s : series)
		w.vec(s);
	w.vec(timePoints);
	return w.bytes();
}

/*! Nine series of n values each, value k of component c = f(c, k). */
inline std::vector<std::vector<double> > nineSeries(std::size_t n, const std::function<double(int, std::size_t)> & f) {
	std::vector<std::vector<double> > s(WTX::ClimateDataLoader::NUM_CLIMATE_COMPONENTS, std::vector<double>(n));
	for (int c = 0; c < WTX::ClimateDataLoader::NUM_CLIMATE_COMPONENTS; ++c)
		for (std::size_t k = 0; k < n; ++k)
			s[c][k] = f(c, k);
	return s;
}

/*! True when one of the stack's messages equals the text. */
inline bool hasMessage(const ZEK::Exception & ex, const std::string & text) {
	for (const ZEK::Exception::MessageEntry & e : ex.messageStack())
		if (e.m_message == text)
			return true;
	return false;
}

/*! Number written with enough digits to read back the same double, locale-independent. */
inline std::string num(double v) {
	std::ostringstream s;
	s.imbue(std::locale::classic());
	s.precision(17);
	s << v;
	return s.str();
}

} // namespace wtxtest

/*! Runs the statement, expects a ZEK::Exception and hands it to the block as "ex". */
#define WTX_EXPECT_EXCEPTION(statement, block) \
	do { \
		bool thrown_ = false; \
		try { statement; } \
		catch (ZEK::Exception & ex) { thrown_ = true; block; } \
		EXPECT_TRUE(thrown_) << "no ZEK::Exception from " #statement; \
	} while (false)

#endif // WTX_TestSupportH
