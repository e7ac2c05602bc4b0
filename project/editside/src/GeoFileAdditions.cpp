// Reading geometry files, which only the editor does (report frames and result charts).

#include <TABLO/GeoFile.h>

#include <cstdint>
#include <fstream>
#include <ios>
#include <string>
#include <vector>

#include <ZEK/Exception.h>
#include <ZEK/FileReader.h>
#include <ZEK/FileStreams.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/Version.h>

namespace TABLO {

namespace {

using ZEK::fileTag;

} // namespace


// Loads a geometry file, binary or ASCII, into this object. Old data is cleared first, then the
// header decides the format and version, the matching parser fills the geometry, and the grid
// coordinates are derived from the result, so their update has to come last. Files that cannot be
// opened and major versions other than 6 and 7 raise an exception.
void GeoFile::read(const std::string & fname, ZEK::ProgressNotifier * notify) {
	const char * const FUNC_ID = "[GeoFile::read]";
	clear();
	m_gridCoordinates = GridCoordinates();

	const ZEK::Path path(fname);
	std::ifstream in;
	if (!ZEK::openInputFileStream(in, path, std::ios_base::binary))
		throw ZEK::Exception(ZEK::MessageFormatter("Couldn't open geometry file '%1'.").arg(fname), FUNC_ID);

	bool binary = false;
	unsigned int major = 0;
	unsigned int minor = 0;
	ZEK::Version::read(in, fileTag("K6GB"), fileTag("PQX!"), fileTag("K6GA"), fileTag("PQX!"), binary, major, minor);

	m_filename = path;
	m_binary = binary;
	if (binary) {
		if (major != 6 && major != 7)
			throw ZEK::Exception("Unknown major file version, not able to read this format!", FUNC_ID);
		// the body parsers choose record layout and y direction by the version
		m_version = static_cast<int>(major);
		// Continues on the same stream, right behind the header that the version check consumed.
		readBinaryGeometryData(in);
		m_gridCoordinates.update(*this);
		return;
	}

	if (major != 6 && major != 7)
		throw ZEK::Exception("Unknown file version, not able to read this format!", FUNC_ID);
	// The stream was needed just for the header; the ASCII branch reads its lines through the path
	// instead.
	in.close();
	m_version = static_cast<int>(major);
	std::vector<std::string> lines;
	if (ZEK::FileReader::readAllLines(path, lines, std::vector<std::string>(), 0, notify) == std::streampos(-1))
		throw ZEK::Exception("Error reading ASCII geometry file!", FUNC_ID);
	parseGeometryData(lines);
	m_gridCoordinates.update(*this);
}

} // namespace TABLO
