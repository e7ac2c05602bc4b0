/*
 * Converts a model geometry, made of materials, grid widths, elements and sides, between memory
 * and its text and binary file bodies. The two parsers fill the member vectors, compute
 * coordinates from the widths, check the element indexes and then bring older data to the present
 * row direction. Both depend on m_version, and the text parser adds to what is already there, so
 * the order is clear(), set the version, parse. Writing picks the form by m_binary, goes to a
 * temporary file and is completed by a commit; hashCode() runs the same body writers into memory.
 */
#include <TABLO/GeoFile.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>

#include <unistd.h>

#include <ZEK/BinaryIO.h>
#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/FileStreams.h>
#include <ZEK/MathFunctions.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/StringUtils.h>
#include <ZEK/Version.h>

#include "BinaryInput.h"
#include "FileMagic.h"
#include <ZEK/SafeFileReplacement.h>

namespace TABLO {

namespace {

/*! Element and side records of bodies of version 5 and older: 40 bytes. */
struct RecordV5 {
	std::uint32_t	m_number;
	// Occupies bytes 4 to 7, so that m_x starts at offset 8. The records are read as raw memory,
	// so the order and sizes of these fields are the file layout.
	std::uint32_t	m_reserved;
	double			m_x;
	double			m_y;
	std::uint32_t	m_i;
	std::uint32_t	m_j;
	/*! Elements: material ID; sides: the first byte is the orientation flag. */
	std::uint32_t	m_last;
	std::uint32_t	m_reserved2;
};
static_assert(sizeof(RecordV5) == 40, "version-5 records are stored as 40-byte blocks");

/*! Copies number, position (z given: version-5 bodies are plane) and grid indexes of a version-5
	record into an element or side geometry. */
template <typename Geometry>
void copyRecordV5(const RecordV5 & r, double z, Geometry & g) {
	g.m_number = r.m_number;
	g.m_x = r.m_x;
	g.m_y = r.m_y;
	g.m_z = z;
	g.m_i = r.m_i;
	g.m_j = r.m_j;
	// Version-5 bodies hold no layer index; 0 is the one layer that checkElementReferences()
	// accepts for any grid.
	g.m_k = 0;
}

const std::uint32_t MAX_MATERIALS = 100000;
const std::uint32_t MAX_MATERIAL_NAME_LENGTH = 10000;
const std::uint32_t MAX_WIDTHS = 10000;
// Limits the memory a single count can claim: with 40 bytes for a version-5 record, 10000000
// elements come to 400 MB.
const std::uint32_t MAX_ELEMENTS = 10000000;
const std::uint32_t MAX_SIDES = 50000000;

/*! An output string stream that writes numbers in the classic locale. */
class ClassicOStream : public std::ostringstream {
public:
	// A global locale could otherwise bring in a decimal comma or digit grouping, and with it a
	// different text and hash.
	ClassicOStream() { imbue(std::locale::classic()); }
};

/*! Boundaries and centres upwards from 0. */
void computeCoordinatesUpwards(const std::vector<double> & widths, std::vector<double> & boundaries,
	std::vector<double> & centers)
{
	// There is one boundary more than widths: widths 2 and 3 give boundaries 0, 2, 5 and centres
	// 1, 3.5. Empty widths leave the single boundary 0.
	boundaries.assign(widths.size() + 1, 0.0);
	centers.assign(widths.size(), 0.0);
	for (std::size_t k = 0; k < widths.size(); ++k) {
		boundaries[k + 1] = boundaries[k] + widths[k];
		centers[k] = boundaries[k] + widths[k] / 2;
	}
}

/*! Boundaries and centres downwards: first boundary the sum of all widths, last exactly 0. */
void computeCoordinatesDownwards(const std::vector<double> & widths, std::vector<double> & boundaries,
	std::vector<double> & centers)
{
	// Widths 2 and 3 sum to 5 and give boundaries 5, 3, 0 and centres 4, 1.5.
	double sum = 0;
	for (double w : widths)
		sum += w;
	boundaries.assign(widths.size() + 1, 0.0);
	centers.assign(widths.size(), 0.0);
	boundaries[0] = sum;
	for (std::size_t k = 0; k < widths.size(); ++k) {
		boundaries[k + 1] = boundaries[k] - widths[k];
		centers[k] = boundaries[k] - widths[k] / 2;
	}
	// Repeated subtraction can leave a tiny rounding remainder, so the last boundary is set
	// outright.
	boundaries.back() = 0;
}

/*! Words of a line, separated by blanks, tabs and carriage returns. */
std::vector<std::string> words(const std::string & line) {
	std::vector<std::string> result;
	std::size_t pos = 0;
	for (;;) {
		// Jumping to the next non-separator makes a run of blanks count as one, and a line that
		// still ends in a carriage return yields no stray word.
		const std::size_t first = line.find_first_not_of(" \t\r", pos);
		if (first == std::string::npos)
			break;
		const std::size_t last = line.find_first_of(" \t\r", first);
		result.push_back(line.substr(first, last == std::string::npos ? std::string::npos : last - first));
		if (last == std::string::npos)
			break;
		pos = last;
	}
	return result;
}

/*! Reads the numbers of a line until the first word that is no number. */
std::vector<double> readNumbers(const std::string & line) {
	std::vector<double> values;
	for (const std::string & w : words(line)) {
		try {
			values.push_back(ZEK::string2val<double>(w));
		}
		catch (ZEK::Exception &) {
			// A failed conversion ends the list without an error: "1 2 m 3" gives 1 and 2. A line
			// that starts with text gives an empty vector, which parseGeometryData() refuses where
			// it expects widths.
			break;
		}
	}
	return values;
}

/*! Reads the fields of an element or side line: number, coordinates, grid indices and last field. */
template <typename Record>
bool parseRecordLine(const std::string & line, bool threeD, Record & rec, std::uint32_t & lastField) {
	const std::vector<std::string> w = words(line);
	// Flat lines hold number, x, y, i, j and the last field; 3D lines add z and k, which makes 8.
	// Words behind these are ignored. False means too few words only; a word that fails to convert
	// throws from string2val instead.
	const std::size_t needed = threeD ? 8 : 6;
	if (w.size() < needed)
		return false;
	std::size_t pos = 0;
	rec.m_number = ZEK::string2val<unsigned int>(w[pos++]);
	rec.m_x = ZEK::string2val<double>(w[pos++]);
	rec.m_y = ZEK::string2val<double>(w[pos++]);
	rec.m_z = threeD ? ZEK::string2val<double>(w[pos++]) : 0.0;
	rec.m_i = ZEK::string2val<unsigned int>(w[pos++]);
	rec.m_j = ZEK::string2val<unsigned int>(w[pos++]);
	rec.m_k = threeD ? ZEK::string2val<unsigned int>(w[pos++]) : 0u;
	lastField = ZEK::string2val<unsigned int>(w[pos]);
	return true;
}

/*! Writes the coordinates of a record as one text: x and y (and z) left-aligned in 9 characters
	with a blank between, 12 significant digits; the last coordinate is padded only when
	padLast is set. */
std::string coordinateText(double x, double y, double z, bool threeD, bool padLast) {
	ClassicOStream strm;
	strm << std::setprecision(12) << std::left;
	// setw holds for one output only, so it is repeated for each number. The blank behind it keeps
	// coordinates apart when a number takes more than 9 characters.
	strm << std::setw(9) << x << ' ';
	if (threeD) {
		strm << std::setw(9) << y << ' ';
		if (padLast)
			strm << std::setw(9);
		strm << z;
	}
	else {
		if (padLast)
			strm << std::setw(9);
		strm << y;
	}
	return strm.str();
}

/*! Writes the widths followed by blanks; a single width without blank behind when noTrailingBlank. */
void writeWidths(std::ostream & out, const std::vector<double> & widths, bool noTrailingBlankForOne) {
	if (noTrailingBlankForOne && widths.size() == 1) {
		out << widths[0] << '\n';
		return;
	}
	for (double w : widths)
		out << w << ' ';
	out << '\n';
}

/*! Progress reporter for the text writer: reports a rising fraction in steps of at least 0.01. */
class StepNotifier {
public:
	explicit StepNotifier(ZEK::ProgressNotifier * notify) : m_notify(notify) {}
	void report(double fraction) {
		if (m_notify == nullptr)
			return;
		// A million elements spread over 0.2 to 0.6 cause about 40 notifications instead of a
		// million. Fractions from 1.0 on pass whatever the step, so the end is not swallowed.
		if (fraction >= m_last + 0.01 || fraction >= 1.0) {
			m_notify->notify(fraction);
			m_last = fraction;
		}
	}
	// Reports a fixed stage whatever the step size and moves m_last, so that report() counts its
	// next 0.01 from there.
	void force(double fraction) {
		if (m_notify == nullptr)
			return;
		m_notify->notify(fraction);
		m_last = fraction;
	}
private:
	ZEK::ProgressNotifier * m_notify;
	double m_last = 0;
};

/*! Expected file name with the extension of the chosen form. */
ZEK::Path adjustedGeometryName(const ZEK::Path & fname, bool binary) {
	ZEK::Path p = fname;
	const std::string ext = p.extension();
	// A known extension is taken off first, so that a change of form exchanges it instead of
	// stacking a second one. Other extensions stay part of the name.
	if (ext == "g6a" || ext == "g6b")
		p = p.withoutExtension();
	p.addExtension(binary ? "g6b" : "g6a");
	return p;
}

} // namespace


// *** GridData ***

void GeoFile::GridData::clear() {
	m_xWidths.clear();
	m_yWidths.clear();
	m_zWidths.clear();
	m_xCenters.clear();
	m_yCenters.clear();
	m_zCenters.clear();
	m_xBoundaries.clear();
	m_yBoundaries.clear();
	m_zBoundaries.clear();
	m_gridType = 0;
}


void GeoFile::GridData::updateGridType() {
	// The order of the tests matters: several z widths give 3 even if the first is 0, a single z
	// width of 0 gives 2, and only then do the x and y counts choose between 1 and 0.
	if (m_zWidths.size() > 1)
		m_gridType = 3;
	else if (m_zWidths.size() == 1 && m_zWidths[0] == 0)
		m_gridType = 2;
	else if (m_xWidths.size() > 1 && m_yWidths.size() > 1)
		m_gridType = 1;
	else
		m_gridType = 0;
}


// *** GeoFile ***

GeoFile::GeoFile() {
	clear();
}


void GeoFile::clear() {
	m_filename.clear();
	m_materialsVector.clear();
	m_grid.clear();
	m_elementsVector.clear();
	m_sidesVector.clear();
	// With 0 the parsers treat the data as older than version 6, so the real version has to be set
	// after clear() and before parsing.
	m_version = 0;
}


void GeoFile::adjustFileName() {
	if (!m_filename.isValid())
		throw ZEK::Exception("Missing or invalid filename.", "[GeoFile::adjustFileName]");
	m_filename = adjustedGeometryName(m_filename, m_binary);
}


void GeoFile::write(ZEK::ProgressNotifier * notify) const {
	// writeAside() returns only after the temporary file was closed without a failure, so an
	// exception on the way means that commit is not reached.
	writeAside(notify)->commit("[GeoFile::write]");
	// Completion is reported after the commit. It also covers the binary form, which reports no
	// steps, and a text without sides, whose steps end at 0.6.
	if (notify != nullptr)
		notify->notify(1.0);
}


std::shared_ptr<ZEK::SafeFileReplacement> GeoFile::writeAside(ZEK::ProgressNotifier * notify) const {
	const char * const FUNC_ID = "[GeoFile::write]";
	if (!m_filename.isValid())
		throw ZEK::Exception("Missing or invalid filename.", FUNC_ID);
	// This method is const and cannot correct the name as adjustFileName() does, so it compares
	// and refuses: a name ending in g6a throws when m_binary is set.
	const ZEK::Path expected = adjustedGeometryName(m_filename, m_binary);
	if (expected.filename() != m_filename.filename())
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid filename (extension) of geometry file '%1', should have been '%2'!\n")
			.arg(m_filename).arg(expected), FUNC_ID);

	// a result of the run: a link at its name is replaced
	std::shared_ptr<ZEK::SafeFileReplacement> target = std::make_shared<ZEK::SafeFileReplacement>(m_filename, true);
	std::ofstream out;
	// Cleared so that the reason given in the message cannot stem from an earlier, unrelated
	// failure.
	errno = 0;
	// (only the file the replacement made is written: a link or a FIFO at its name is never opened)
	if (!ZEK::openOutputFileStream(out, target->createTemporary(FUNC_ID), std::ios_base::binary | std::ios_base::trunc))
		throw ZEK::Exception(ZEK::SafeFileReplacement::withReason(ZEK::MessageFormatter("Couldn't open file '%1'.")
							 .arg(m_filename).str(), errno), FUNC_ID);

	// The version passed is 7.0 whatever m_version holds, because the body is written in the
	// present layout: flipYDirection() has already turned the rows of older data when they were
	// parsed.
	ZEK::Version::write(out, MAGIC_GEO_BINARY, MAGIC_SECOND, MAGIC_GEO_TEXT, MAGIC_SECOND, m_binary, 7, 0);
	if (m_binary) {
		try {
			writeBinaryGeometryData(out);
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, ZEK::MessageFormatter("Error writing binary geometry file '%1'.").arg(m_filename), FUNC_ID);
		}
	}
	else {
		try {
			writeGeometryData(out, notify);
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, ZEK::MessageFormatter("Error writing geometry file '%1'.").arg(m_filename), FUNC_ID);
		}
	}
	errno = 0;
	// Closing flushes the buffer, so a full disk may show up only here. The explicit close makes
	// that visible before anything is committed; the stream's destructor would not report it.
	out.close();
	if (out.fail())
		throw ZEK::Exception(ZEK::SafeFileReplacement::withReason(ZEK::MessageFormatter("Couldn't write file '%1'.")
							 .arg(m_filename).str(), errno), FUNC_ID);
	// Handed back uncommitted: the caller has to call commit, as write() does.
	return target;
}


// Writes the fields in exactly the order in which readBinaryGeometryData() takes them. The checks
// are spread between the blocks, so a throw can leave part of a body in out; writeAside() then
// hands back no target.
void GeoFile::writeBinaryGeometryData(std::ostream & out) const {
	const char * const FUNC_ID = "[GeoFile::writeBinaryGeometryData]";
	if (m_materialsVector.empty())
		throw ZEK::Exception("Missing data in materials table.", FUNC_ID);

	const std::uint32_t nMat = static_cast<std::uint32_t>(m_materialsVector.size());
	out.write(reinterpret_cast<const char *>(&nMat), sizeof(nMat));
	for (const MaterialData & m : m_materialsVector) {
		// Local variables of fixed width pin the two fields to 4 bytes each, whatever the member
		// types are.
		const std::int32_t id = m.m_ID;
		const std::uint32_t argb = m.m_color.toARGB();
		out.write(reinterpret_cast<const char *>(&id), sizeof(id));
		out.write(reinterpret_cast<const char *>(&argb), sizeof(argb));
		ZEK::write_string_binary(out, m.m_name);
	}

	if (m_grid.m_xWidths.empty())
		throw ZEK::Exception("Missing x-grid discretization data.", FUNC_ID);
	if (m_grid.m_yWidths.empty())
		throw ZEK::Exception("Missing y-grid discretization data.", FUNC_ID);
	if (m_grid.m_zWidths.empty())
		throw ZEK::Exception("Missing z-grid discretization data.", FUNC_ID);
	// Each direction is a 32-bit count followed by raw doubles, so 3 widths take 4 + 24 = 28
	// bytes.
	for (const std::vector<double> * w : { &m_grid.m_xWidths, &m_grid.m_yWidths, &m_grid.m_zWidths }) {
		const std::uint32_t n = static_cast<std::uint32_t>(w->size());
		out.write(reinterpret_cast<const char *>(&n), sizeof(n));
		out.write(reinterpret_cast<const char *>(w->data()), static_cast<std::streamsize>(n * sizeof(double)));
	}

	if (m_elementsVector.empty())
		throw ZEK::Exception("Missing element geometry data.", FUNC_ID);
	if (m_sidesVector.empty())
		throw ZEK::Exception("Missing side geometry data.", FUNC_ID);
	const std::uint32_t nElem = static_cast<std::uint32_t>(m_elementsVector.size());
	out.write(reinterpret_cast<const char *>(&nElem), sizeof(nElem));
	// The array goes out as raw memory, which makes the layout of ElementGeometry part of the file
	// format: an added, resized or reordered field breaks the reading of existing files. The same
	// holds for SideGeometry below.
	out.write(reinterpret_cast<const char *>(m_elementsVector.data()),
		static_cast<std::streamsize>(m_elementsVector.size() * sizeof(ElementGeometry)));
	const std::uint32_t nSides = static_cast<std::uint32_t>(m_sidesVector.size());
	out.write(reinterpret_cast<const char *>(&nSides), sizeof(nSides));
	out.write(reinterpret_cast<const char *>(m_sidesVector.data()),
		static_cast<std::streamsize>(m_sidesVector.size() * sizeof(SideGeometry)));

	if (!out)
		throw ZEK::Exception(ZEK::SafeFileReplacement::withReason("Error writing geometry data to file.", errno), FUNC_ID);
}


void GeoFile::writeGeometryData(std::ostream & out, ZEK::ProgressNotifier * notify) const {
	const char * const FUNC_ID = "[GeoFile::writeGeometryData]";
	// These tests come before the first output, so missing data leaves the stream untouched. Sides
	// may be absent here, unlike in the binary form.
	if (m_materialsVector.empty())
		throw ZEK::Exception("Missing data in materials table.", FUNC_ID);
	if (m_grid.m_xWidths.empty())
		throw ZEK::Exception("Missing x-grid discretization data.", FUNC_ID);
	if (m_grid.m_yWidths.empty())
		throw ZEK::Exception("Missing y-grid discretization data.", FUNC_ID);
	if (m_grid.m_zWidths.empty())
		throw ZEK::Exception("Missing z-grid discretization data.", FUNC_ID);
	if (m_elementsVector.empty())
		throw ZEK::Exception("Missing element geometry data.", FUNC_ID);

	// numbers in the classic locale and the default layout, whatever the caller's stream holds
	// (a stream already in the classic locale is left alone: imbuing a file stream flushes it, and
	// on a full disk the failed flush would leave it without a converter, so that the next write
	// throws std::bad_cast instead of failing with the disk's reason)
	const std::locale oldLocale = out.getloc();
	const bool classic = oldLocale == std::locale::classic();
	if (!classic)
		out.imbue(std::locale::classic());
	const std::ios_base::fmtflags oldFlags = out.flags();
	// Six digits apply to the widths; the coordinates come from coordinateText(), which formats in
	// a stream of its own with 12.
	const std::streamsize oldPrecision = out.precision(6);
	// Replacing the whole set of flags drops a hex, fixed or showpos setting left by the caller,
	// which would alter the text.
	out.flags(std::ios_base::dec | std::ios_base::skipws);

	StepNotifier progress(notify);

	out << "\nTABLE  MATERIALS\n";
	for (const MaterialData & m : m_materialsVector) {
		out << std::left << std::setw(10) << m.m_ID << ' '
			<< std::setw(10) << m.m_color.toARGB() << ' '
			<< m.m_name << '\n';
	}
	progress.force(0.1);

	out << "\nTABLE  GRID\n";
	writeWidths(out, m_grid.m_xWidths, false);
	writeWidths(out, m_grid.m_yWidths, false);
	writeWidths(out, m_grid.m_zWidths, true);
	progress.force(0.2);

	// The same test as in parseGeometryData(): it decides whether the z and k columns exist, so
	// both places must agree or the columns shift on reading.
	const bool threeD = m_grid.m_zWidths.size() > 1;
	out << "\nTABLE  ELEMENT_GEOMETRY\n";
	const double nElem = static_cast<double>(m_elementsVector.size());
	for (std::size_t e = 0; e < m_elementsVector.size(); ++e) {
		const ElementGeometry & el = m_elementsVector[e];
		// The coordinates are padded as one text. Two of them take up to 9 + 1 + 9 = 19 characters
		// and fit into 20, three take 29 and fit into 30, as long as no number is longer than 9.
		out << std::left << std::setw(8) << el.m_number << ' '
			<< std::setw(threeD ? 30 : 20) << coordinateText(el.m_x, el.m_y, el.m_z, threeD, threeD)
			<< "\t "
			<< std::setw(5) << el.m_i << ' '
			<< std::setw(5) << el.m_j << ' ';
		if (threeD)
			out << std::setw(5) << el.m_k << ' ';
		out << el.m_matIdx << '\n';
		// Counting with e + 1 lets the last element reach 0.6, the point from which the sides go
		// on.
		progress.report(0.2 + 0.4 * (e + 1) / nElem);
	}

	// This is a warning and not an exception, because the text parser does not demand a sides
	// table.
	if (m_sidesVector.empty()) {
		ZEK::postMessage("Missing side geometry data (no sides specified, flux outputs won't be possible).",
			ZEK::MessageType::Warning, FUNC_ID, 1);
	}
	else {
		out << "\nTABLE  SIDES_GEOMETRY\n";
		const double nSides = static_cast<double>(m_sidesVector.size());
		for (std::size_t s = 0; s < m_sidesVector.size(); ++s) {
			const SideGeometry & sd = m_sidesVector[s];
			out << std::left << std::setw(8) << sd.m_number << ' '
				<< std::setw(20) << coordinateText(sd.m_x, sd.m_y, sd.m_z, threeD, true)
				<< "\t "
				<< std::setw(6) << sd.m_i << ' '
				<< std::setw(6) << sd.m_j << ' ';
			if (threeD)
				out << std::setw(6) << sd.m_k << ' ';
			out << std::setw(5) << sd.m_orientation << '\n';
			progress.report(0.6 + 0.4 * (s + 1) / nSides);
		}
		out << '\n';
	}

	// Flags such as std::left persist in a stream, so the caller's settings are put back.
	out.flags(oldFlags);
	out.precision(oldPrecision);
	// A failed stream keeps the classic locale, since imbuing it would try to flush again.
	if (!classic && out)
		out.imbue(oldLocale);
	// One test at the end is enough: a failed stream ignores later output and keeps its error
	// state.
	if (!out)
		throw ZEK::Exception(ZEK::SafeFileReplacement::withReason("Error writing geometry data to file.", errno), FUNC_ID);
}


// Works as a state machine: a TABLE line picks the state, and the lines below it are handled by
// that state. The grid has to come before the elements and sides, whose column count depends on
// the number of z widths.
void GeoFile::parseGeometryData(const std::vector<std::string> & lines) {
	const char * const FUNC_ID = "[GeoFile::parseGeometryData]";
	enum Table { T_None, T_Materials, T_Grid, T_Elements, T_Sides, T_Skip };
	Table table = T_None;
	try {
		for (const std::string & line : lines) {
			// For an empty line the search already returns npos, so line[0] is looked at only when
			// there is a character.
			if (line.find_first_not_of(" \t\r") == std::string::npos || line[0] == '#')
				continue;
			// The T must stand in the first column. An unknown table name leads to T_Skip, so that
			// its lines are not taken for rows of the table before it.
			if (line[0] == 'T' && line.find("TABLE") != std::string::npos) {
				if (line.find("MATERIALS") != std::string::npos)				table = T_Materials;
				else if (line.find("GRID") != std::string::npos)				table = T_Grid;
				else if (line.find("ELEMENT_GEOMETRY") != std::string::npos)	table = T_Elements;
				else if (line.find("SIDES_GEOMETRY") != std::string::npos)		table = T_Sides;
				else															table = T_Skip;
				continue;
			}
			switch (table) {
				case T_Materials : {
					const std::vector<std::string> w = words(line);
					if (w.size() < 2)
						throw ZEK::Exception(ZEK::MessageFormatter("Invalid material line '%1'.").arg(line), FUNC_ID);
					MaterialData m;
					m.m_ID = static_cast<std::int32_t>(ZEK::string2val<unsigned int>(w[0]));
					const std::uint32_t colour = ZEK::string2val<unsigned int>(w[1]);
					// Text files before version 6 hold the colour in the order that fromBGR takes,
					// so the same number means another colour there.
					m.m_color = (m_version >= 6) ? ZEK::Color::fromARGB(colour) : ZEK::Color::fromBGR(colour);
					// A name may consist of several words, so everything from the third word on is
					// joined; runs of blanks inside it shrink to one.
					for (std::size_t k = 2; k < w.size(); ++k)
						m.m_name += w[k] + " ";
					m_materialsVector.push_back(m);
				} break;

				case T_Grid : {
					const std::vector<double> values = readNumbers(line);
					// The vectors that are still empty tell which line this is: the first
					// non-blank line fills x, the second y, the third z. Further lines change
					// nothing.
					if (m_grid.m_xWidths.empty()) {
						if (values.empty())
							throw ZEK::Exception("Missing element widths in x direction!", FUNC_ID);
						if (std::find(values.begin(), values.end(), 0.0) != values.end())
							throw ZEK::Exception("Zero element width in x direction", FUNC_ID);
						m_grid.m_xWidths = values;
						computeCoordinatesUpwards(m_grid.m_xWidths, m_grid.m_xBoundaries, m_grid.m_xCenters);
					}
					else if (m_grid.m_yWidths.empty()) {
						if (values.empty())
							throw ZEK::Exception("Missing element widths in y direction!", FUNC_ID);
						if (std::find(values.begin(), values.end(), 0.0) != values.end())
							throw ZEK::Exception("Zero element width in y direction", FUNC_ID);
						m_grid.m_yWidths = values;
						computeCoordinatesUpwards(m_grid.m_yWidths, m_grid.m_yBoundaries, m_grid.m_yCenters);
					}
					else if (m_grid.m_zWidths.empty()) {
						if (values.empty())
							throw ZEK::Exception("Missing element widths in z direction!", FUNC_ID);
						// The first z width may be 0; if it is the only one, updateGridType()
						// makes this type 2. Starting at begin() + 1 is valid because values is
						// not empty here.
						if (std::find(values.begin() + 1, values.end(), 0.0) != values.end())
							throw ZEK::Exception("Zero element width in z direction!", FUNC_ID);
						m_grid.m_zWidths = values;
						computeCoordinatesDownwards(m_grid.m_zWidths, m_grid.m_zBoundaries, m_grid.m_zCenters);
					}
					m_grid.updateGridType();
				} break;

				case T_Elements : {
					ElementGeometry el;
					// Numbers must run 0, 1, 2 and so on: each has to equal the count of elements
					// read so far, so a repeated or missing row throws. The number is compared
					// only after parseRecordLine() has returned true and thus filled it.
					if (!parseRecordLine(line, m_grid.m_zWidths.size() > 1, el, el.m_matIdx)
						|| el.m_number != m_elementsVector.size())
					{
						throw ZEK::Exception("Corrupt element table!", FUNC_ID);
					}
					m_elementsVector.push_back(el);
				} break;

				case T_Sides : {
					SideGeometry sd;
					if (!parseRecordLine(line, m_grid.m_zWidths.size() > 1, sd, sd.m_orientation)
						|| sd.m_number != m_sidesVector.size())
					{
						throw ZEK::Exception("Corrupt sides table!", FUNC_ID);
					}
					m_sidesVector.push_back(sd);
				} break;

				// Lines ahead of the first TABLE line and those of unknown tables are passed over.
				case T_None :
				case T_Skip :
					break;
			}
		}
		// The check has to come before the flip, which computes ny - 1 - m_j in unsigned numbers:
		// with ny = 3, a row index of 3 would become 4294967295.
		checkElementReferences();
		flipYDirection();
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error on parse geometry data.", FUNC_ID);
	}
}


// The stream must be seekable and stand at the materials count, and m_version must be set, as it
// selects the record layout.
void GeoFile::readBinaryGeometryData(std::istream & in) {
	const char * const FUNC_ID = "[GeoFile::readBinaryGeometryData]";
	try {
		BinaryInput bin(in);
		std::uint32_t nMat = 0;
		bin.read(nMat);
		if (nMat > MAX_MATERIALS)
			throw ZEK::Exception("Number of materials in materials table > 100000, binary file probably corrupt!", FUNC_ID);
		// every material takes at least 12 bytes
		if (static_cast<std::uint64_t>(nMat) * 12 > bin.bytesLeft())
			throw ZEK::Exception("Error reading from input stream!", "[read_vector_binary]");
		m_materialsVector.resize(nMat);
		for (MaterialData & m : m_materialsVector) {
			std::uint32_t argb = 0;
			bin.read(m.m_ID);
			bin.read(argb);
			m.m_color = ZEK::Color::fromARGB(argb);
			bin.readString(m.m_name, MAX_MATERIAL_NAME_LENGTH);
		}

		bin.readVector(m_grid.m_xWidths, MAX_WIDTHS);
		bin.readVector(m_grid.m_yWidths, MAX_WIDTHS);
		bin.readVector(m_grid.m_zWidths, MAX_WIDTHS);
		// Written as !(w > 0) so that NaN is refused too, which a test for w <= 0 would let
		// through.
		for (double w : m_grid.m_xWidths)
			if (!(w > 0))
				throw ZEK::Exception("Zero or negative element width in x direction", FUNC_ID);
		for (double w : m_grid.m_yWidths)
			if (!(w > 0))
				throw ZEK::Exception("Zero or negative element width in y direction", FUNC_ID);
		// as in the text form, a single leading z width of 0 marks a grid without thickness
		for (std::size_t k = 0; k < m_grid.m_zWidths.size(); ++k) {
			const double w = m_grid.m_zWidths[k];
			if (!(w > 0) && !(k == 0 && w == 0))
				throw ZEK::Exception("Zero or negative element width in z direction", FUNC_ID);
		}
		computeCoordinatesUpwards(m_grid.m_xWidths, m_grid.m_xBoundaries, m_grid.m_xCenters);
		computeCoordinatesUpwards(m_grid.m_yWidths, m_grid.m_yBoundaries, m_grid.m_yCenters);
		computeCoordinatesUpwards(m_grid.m_zWidths, m_grid.m_zBoundaries, m_grid.m_zCenters);

		// From version 6 on the records are read straight into the vectors as raw memory; older
		// ones pass through RecordV5 and are copied field by field.
		if (m_version >= 6) {
			bin.readVector(m_elementsVector, MAX_ELEMENTS);
			bin.readVector(m_sidesVector, MAX_SIDES);
		}
		else {
			// Older records carry no z, so elements and sides get half of the first z width: a
			// width of 0.5 gives 0.25.
			const double z = m_grid.m_zWidths.empty() ? 0.0 : m_grid.m_zWidths[0] / 2;
			std::vector<RecordV5> records;
			bin.readVector(records, MAX_ELEMENTS);
			m_elementsVector.resize(records.size());
			for (std::size_t e = 0; e < records.size(); ++e) {
				copyRecordV5(records[e], z, m_elementsVector[e]);
				m_elementsVector[e].m_matIdx = records[e].m_last;
			}
			// This overwrites records, so the elements must have been copied out before.
			bin.readVector(records, MAX_SIDES);
			m_sidesVector.resize(records.size());
			for (std::size_t s = 0; s < records.size(); ++s) {
				const RecordV5 & r = records[s];
				copyRecordV5(r, z, m_sidesVector[s]);
				// Only the first byte counts. Testing the whole of m_last could turn a flag of 0
				// into 1 if the other three bytes held anything.
				m_sidesVector[s].m_orientation = (reinterpret_cast<const unsigned char *>(&r.m_last)[0] != 0) ? 1 : 0;
			}
		}
		m_grid.updateGridType();
		checkElementReferences();
		flipYDirection();
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error on read binary geometry data.", FUNC_ID);
	}
}


// Hashes the body in the form chosen by m_binary, without the file header, so text and binary
// forms of one geometry generally give different values. In text form only the printed digits
// count: widths 1 and 1.0000001 both print as 1. A change to the writers' layout changes the hash
// as well.
std::uint32_t GeoFile::hashCode() const {
	const char * const FUNC_ID = "[GeoFile::hashCode]";
	try {
		ClassicOStream strm;
		if (m_binary)
			writeBinaryGeometryData(strm);
		else
			writeGeometryData(strm, nullptr);
		return ZEK::superFastHash(strm.str());
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error writing geometry data.", FUNC_ID);
	}
}


// Brings bodies up to version 6, whose rows count from the opposite side, to the present row
// direction. It must run once per parse, since a second call would undo the first.
void GeoFile::flipYDirection() {
	if (m_version > 6 || m_grid.m_yWidths.empty())
		return;
	const std::uint32_t ny = static_cast<std::uint32_t>(m_grid.m_yWidths.size());
	// With ny = 3, the rows 0, 1, 2 become 2, 1, 0.
	for (ElementGeometry & el : m_elementsVector)
		el.m_j = ny - 1 - el.m_j;
	// The widths turn along with the indexes so that each element keeps the width of its row: 1,
	// 2, 4 becomes 4, 2, 1 with boundaries 0, 4, 6, 7. The parser had derived the coordinates from
	// the old order, so they are computed again.
	std::reverse(m_grid.m_yWidths.begin(), m_grid.m_yWidths.end());
	computeCoordinatesUpwards(m_grid.m_yWidths, m_grid.m_yBoundaries, m_grid.m_yCenters);
}


void GeoFile::checkElementReferences() const {
	const char * const FUNC_ID = "[GeoFile::checkElementReferences]";
	const std::size_t nx = m_grid.m_xWidths.size();
	const std::size_t ny = m_grid.m_yWidths.size();
	// A grid without z widths counts as one layer, so the k of 0 given to flat records is valid.
	const std::size_t nz = std::max<std::size_t>(1, m_grid.m_zWidths.size());
	for (const ElementGeometry & el : m_elementsVector) {
		// Indexes start at 0, so nx = 4 allows 0 to 3.
		if (el.m_i >= nx || el.m_j >= ny || el.m_k >= nz)
			throw ZEK::Exception(ZEK::MessageFormatter("Element #%1 has grid indices (%2,%3,%4) outside the grid of %5 x %6 x %7 cells.")
				.arg(el.m_number).arg(el.m_i).arg(el.m_j).arg(el.m_k).arg(nx).arg(ny).arg(nz), FUNC_ID);
		// older data name the material by its ID; the positions are resolved by the caller
		if (m_version >= 6 && el.m_matIdx >= m_materialsVector.size())
			throw ZEK::Exception(ZEK::MessageFormatter("Element #%1 references material position %2, but the materials table has only %3 entries.")
				.arg(el.m_number).arg(el.m_matIdx).arg(m_materialsVector.size()), FUNC_ID);
	}
}

} // namespace TABLO
