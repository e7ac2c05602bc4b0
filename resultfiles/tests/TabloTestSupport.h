#ifndef TabloTestSupportH
#define TabloTestSupportH

// File helpers, exception checks and a small geometry for the result-file tests
// (scratch directory and message recorder come from the shared test support).

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/MessageRouter.h>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include <TABLO/GeoFile.h>
#include <TABLO/Tablo.h>

namespace tablotest {

using KorvinaTest::ScratchDir;
using KorvinaTest::MessageRecorder;

/*! Whole content of a file. */
inline std::string readFile(const std::string & path) {
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/*! Lines of a text (split at line feeds; no empty last piece for a final line feed). */
inline std::vector<std::string> lines(const std::string & text) {
	std::vector<std::string> result;
	std::istringstream in(text);
	std::string line;
	while (std::getline(in, line))
		result.push_back(line);
	return result;
}

/*! True when any entry of the exception's message stack contains the text. */
inline bool stackContains(const ZEK::Exception & ex, const std::string & text) {
	for (const ZEK::Exception::MessageEntry & e : ex.messageStack())
		if (e.m_message.find(text) != std::string::npos)
			return true;
	return false;
}

/*! All messages of the stack, for failure output. */
inline std::string stackText(const ZEK::Exception & ex) {
	std::string s;
	for (const ZEK::Exception::MessageEntry & e : ex.messageStack())
		s += e.m_location + " " + e.m_message + "\n";
	return s;
}

/*! Runs f and expects a ZEK::Exception with the text somewhere in its message stack. */
template <typename F>
void expectThrowWith(F f, const std::string & text) {
	try {
		f();
		ADD_FAILURE() << "no exception, expected: " << text;
	}
	catch (ZEK::Exception & ex) {
		EXPECT_TRUE(stackContains(ex, text)) << "expected '" << text << "' in:\n" << stackText(ex);
	}
}

/*! A 2D geometry of nx x ny elements with two materials (left half material 0, right half 1),
	and one side per element (orientation 0). */
inline TABLO::GeoFile makeGeometry(unsigned int nx, unsigned int ny, bool withSides = true) {
	TABLO::GeoFile g;
	g.m_version = 7;
	TABLO::GeoFile::MaterialData m1;
	m1.m_ID = 4;
	m1.m_color = ZEK::Color(200, 10, 30, 255);
	m1.m_name = "Brick";
	TABLO::GeoFile::MaterialData m2;
	m2.m_ID = 17;
	m2.m_color = ZEK::Color(0, 0, 255, 128);
	m2.m_name = "Mineral wool";
	g.m_materialsVector = { m1, m2 };
	for (unsigned int i = 0; i < nx; ++i)
		g.m_grid.m_xWidths.push_back(0.025 * (i + 1));
	for (unsigned int j = 0; j < ny; ++j)
		g.m_grid.m_yWidths.push_back(1.0 / 3 + j);
	g.m_grid.m_zWidths = { 1 };
	double x = 0;
	for (unsigned int i = 0; i < nx; ++i) {
		double y = 0;
		for (unsigned int j = 0; j < ny; ++j) {
			TABLO::GeoFile::ElementGeometry e;
			e.m_number = static_cast<std::uint32_t>(g.m_elementsVector.size());
			e.m_x = x + g.m_grid.m_xWidths[i] / 2;
			e.m_y = y + g.m_grid.m_yWidths[j] / 2;
			e.m_z = 0.5;
			e.m_i = i;
			e.m_j = j;
			e.m_matIdx = (i < nx / 2) ? 0 : 1;
			g.m_elementsVector.push_back(e);
			if (withSides) {
				TABLO::GeoFile::SideGeometry s;
				s.m_number = e.m_number;
				s.m_x = x;
				s.m_y = e.m_y;
				s.m_z = 0.5;
				s.m_i = i;
				s.m_j = j;
				s.m_orientation = 0;
				g.m_sidesVector.push_back(s);
			}
			y += g.m_grid.m_yWidths[j];
		}
		x += g.m_grid.m_xWidths[i];
	}
	return g;
}

/*! A result file definition as the simulation model sets it up: a field of temperatures in C
	over the given elements, times in h. */
inline void setupHeader(TABLO::Tablo & t, const std::string & fname, bool binary,
						const std::vector<std::uint32_t> & indices = { 12, 13 },
						std::uint32_t geoFileHash = 4000000000u)
{
	t.m_startYear = 2011;
	t.m_binary = binary;
	t.m_filename = fname;
	t.adjustFileName();
	t.m_projectFile = "/home/user/wall.k6p";
	t.m_type = TABLO::Tablo::T_FIELD;
	t.m_spaceType = TABLO::Tablo::ST_SINGLE;
	t.m_timeType = TABLO::Tablo::TT_NONE;
	t.m_valueUnit = "C";
	t.m_timeUnit = "h";
	t.m_quantity = "Temperature";
	t.m_quantityKW = "Temperature";
	t.m_indices = indices;
	t.m_geoFile = "wall.g6b";
	t.m_geoFileHash = geoFileHash;
}

} // namespace tablotest

#endif // TabloTestSupportH
