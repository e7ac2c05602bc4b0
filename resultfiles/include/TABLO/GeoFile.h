#ifndef TABLO_GeoFileH
#define TABLO_GeoFileH

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include <ZEK/Color.h>
#include <ZEK/Path.h>
#include <ZEK/ProgressNotifier.h>

#include <TABLO/GridCoordinates.h>

namespace ZEK {
	class SafeFileReplacement;
}

namespace TABLO {

/*! The geometry of a discretised construction that the result files of one simulation refer to:
	material table, grid widths, one record per element and one per side.

	Written as text (".g6a") or binary (".g6b") behind the 16-byte file header "K6GA"/"K6GB" "PQX!"
	with version 7.0. The body of the written form is hashed; result files store the hash.
	Result files of version 5 embed a geometry body in their header; the body parsers read those too
	(set m_version before parsing, it selects colours, record layout and the y direction).
*/
class GeoFile {
public:
	/*! One entry of the material table. */
	struct MaterialData {
		/*! Identification number of the material. */
		std::int32_t	m_ID = 0;
		/*! Colour; red, green, blue and alpha are stored in the files. */
		ZEK::Color		m_color;
		/*! Name of the material. */
		std::string		m_name;
	};

	/*! Grid widths with the derived cell boundaries and centres. */
	struct GridData {
		/*! Empties all vectors; grid type 0. */
		void clear();
		/*! Grid type from the widths: 3 with more than one z width; 2 with exactly one z width of 0;
			1 with more than one x and more than one y width; 0 otherwise.
		*/
		void updateGridType();

		/*! Cell widths in m. */
		std::vector<double>	m_xWidths;
		std::vector<double>	m_yWidths;
		std::vector<double>	m_zWidths;
		/*! Cell-centre coordinates in m. */
		std::vector<double>	m_xCenters;
		std::vector<double>	m_yCenters;
		std::vector<double>	m_zCenters;
		/*! Cell-boundary coordinates in m (one more than widths). */
		std::vector<double>	m_xBoundaries;
		std::vector<double>	m_yBoundaries;
		std::vector<double>	m_zBoundaries;
		/*! Grid type, see updateGridType(). */
		int					m_gridType = 0;
	};

	/*! One element (grid cell); 48 bytes, the layout of the binary body. */
	struct ElementGeometry {
		std::uint32_t	m_number = 0;
		std::uint32_t	m_reserved = 0;
		double			m_x = 0;
		double			m_y = 0;
		double			m_z = 0;
		std::uint32_t	m_i = 0;
		std::uint32_t	m_j = 0;
		std::uint32_t	m_k = 0;
		/*! Position of the element's material in the material table (material ID while a body of
			version 5 or older is read). */
		std::uint32_t	m_matIdx = 0;
	};

	/*! One side (face between cells or on the boundary); 48 bytes, the layout of the binary body. */
	struct SideGeometry {
		std::uint32_t	m_number = 0;
		std::uint32_t	m_reserved = 0;
		double			m_x = 0;
		double			m_y = 0;
		double			m_z = 0;
		std::uint32_t	m_i = 0;
		std::uint32_t	m_j = 0;
		std::uint32_t	m_k = 0;
		/*! Axis of the side's normal: 0 x, 1 y, 2 z. */
		std::uint32_t	m_orientation = 0;
	};

	/*! Empty geometry, version 0. */
	GeoFile();

	/*! Empties file name, material table, grid, element and side tables; version 0. */
	void clear();

	/*! Replaces the content by that of the geometry file (text or binary, versions 6 and 7) and
		derives the outline. Defined in the editor-side library.
		\param fname Path of the file, UTF-8.
		\param notify Receives the progress of reading a text file; may be null.
		\throw ZEK::Exception for every failure; the object is then cleared or partly filled.
	*/
	void read(const std::string & fname, ZEK::ProgressNotifier * notify = nullptr);

	/*! Replaces an extension "g6a" or "g6b" of the file name by the one of the chosen form; any
		other extension stays and the proper one is appended. Throws for an empty file name.
	*/
	void adjustFileName();

	/*! Writes header and body to m_filename (through a temporary file that replaces the old file
		only when everything was written). The file is the program's own output: another hard
		link of the old file (a backup) keeps the old content. Throws ZEK::Exception on failure.
	*/
	void write(ZEK::ProgressNotifier * notify = nullptr) const;

	/*! Writes header and body as write() does, into the temporary file of the replacement
		returned: the file at m_filename stays as it was until the replacement is committed (a
		replacement dropped uncommitted removes the temporary file). Throws ZEK::Exception on failure.
	*/
	std::shared_ptr<ZEK::SafeFileReplacement> writeAside(ZEK::ProgressNotifier * notify = nullptr) const;

	/*! Writes the text body. Throws when materials, widths or elements are missing; missing sides
		only give a warning and leave out the sides table.
	*/
	void writeGeometryData(std::ostream & out, ZEK::ProgressNotifier * notify = nullptr) const;

	/*! Writes the binary body. Throws when any table or width vector is empty. */
	void writeBinaryGeometryData(std::ostream & out) const;

	/*! Fills the tables from the lines of a text body (m_version selects the colour form). */
	void parseGeometryData(const std::vector<std::string> & lines);

	/*! Fills the tables from a binary body (m_version selects the record layout). */
	void readBinaryGeometryData(std::istream & in);

	/*! SuperFastHash of the body of the current form (header excluded); 0 for an empty body. */
	std::uint32_t hashCode() const;

	/*! For data of version 6 and older: turns the y direction around (element j indices and
		y widths reversed, y boundaries and centres recomputed). Sides are left alone.
	*/
	void flipYDirection();

	/*! Material table. */
	std::vector<MaterialData>		m_materialsVector;
	/*! Grid widths and coordinates. */
	GridData						m_grid;
	/*! Element table, in element number order. */
	std::vector<ElementGeometry>	m_elementsVector;
	/*! Side table, in side number order. */
	std::vector<SideGeometry>		m_sidesVector;
	/*! Outline for drawing; computed by the caller with GridCoordinates::update(). */
	GridCoordinates					m_gridCoordinates;
	/*! Binary form when true. */
	bool							m_binary = false;
	/*! Path of the geometry file. */
	ZEK::Path						m_filename;
	/*! Major version of the data; 0 when nothing was read or filled. */
	int								m_version = 0;

private:
	/*! Throws when an element lies outside the grid or, for data of version 6 and later, names a
		material position beyond the material table. */
	void checkElementReferences() const;
};

static_assert(sizeof(GeoFile::ElementGeometry) == 48, "element records are stored as 48-byte blocks");
static_assert(sizeof(GeoFile::SideGeometry) == 48, "side records are stored as 48-byte blocks");

} // namespace TABLO

#endif // TABLO_GeoFileH
