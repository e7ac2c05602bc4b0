#ifndef X3D_KorvinaGeometrieH
#define X3D_KorvinaGeometrieH

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <ZEK/Color.h>

namespace ZEK {
	class UnitVector;
}

namespace KORVINA {
	class Assignment;
	class Project;
}

/*! The construction of a 3D project as flat lists of coloured boxes and rectangles in metres:
	one box per material block, one rectangle per interface and contact-condition assignment on a
	side, one slightly shrunken box per initial-condition and field-condition assignment.
	The X3D and glTF writers and the 3D preview read these lists.
*/
class X3D_KorvinaGeometrie {
public:
	/*! A block of grid elements. */
	struct Box {
		/*! Extent in x, y, z. */
		std::array<double, 3>		m_size = {{0, 0, 0}};
		/*! Lower corner (x, y, z). */
		std::array<double, 3>		m_origin = {{0, 0, 0}};
		ZEK::Color					m_color;
		/*! Element indices of the range's first element (left, bottom, back). */
		std::array<std::int64_t, 3>	m_firstElement = {{0, 0, 0}};
		/*! The assigned definition's name. */
		std::string					m_name;
	};

	/*! A rectangle on one side of a block: the local point p = (a, b, 0) with 0 <= a <= m_width and
		0 <= b <= m_height lies at m_origin + m_offset + R p, R rotating by m_rotationAngle about
		m_rotationAxis.
	*/
	struct Plane {
		/*! The assigned definition's name. */
		std::string					m_name;
		double						m_width = 0;
		double						m_height = 0;
		/*! Third size component, always 0. */
		double						m_depth = 0;
		/*! Lower corner of the assigned element range. */
		std::array<double, 3>		m_origin = {{0, 0, 0}};
		/*! Shift from m_origin onto the side. */
		std::array<double, 3>		m_offset = {{0, 0, 0}};
		std::array<double, 3>		m_rotationAxis = {{0, 0, 0}};
		/*! In radians. */
		double						m_rotationAngle = 0;
		ZEK::Color					m_color;
	};

	/*! One output definition with one kind of location and its number of assignments. */
	struct OutputSummary {
		std::string		m_name;
		/*! 0 elements, 1 sides, 2 coordinates. */
		int				m_kind = 0;
		unsigned int	m_count = 0;
	};

	/*! An element block of an output. */
	struct OutputElementBox {
		std::array<double, 3>		m_size = {{0, 0, 0}};
		std::array<double, 3>		m_origin = {{0, 0, 0}};
		ZEK::Color					m_color;
		std::string					m_outputName;
	};

	/*! A side of an output. */
	struct OutputSidePlane {
		Plane						m_plane;
		std::string					m_outputName;
	};

	/*! A coordinate of an output, drawn as a small cube centred on the point. */
	struct OutputCoordinateMarker {
		std::array<double, 3>		m_point = {{0, 0, 0}};
		std::array<double, 3>		m_size = {{0, 0, 0}};
		ZEK::Color					m_color;
		std::string					m_outputName;
	};

	/*! The geometry of one output. */
	struct OutputPreview {
		std::vector<OutputElementBox>		m_elementBoxes;
		std::vector<OutputSidePlane>		m_sidePlanes;
		std::vector<OutputCoordinateMarker>	m_coordinateMarkers;
	};

	/*! Fills the five geometry lists from the project's grid and assignments. Throws ZEK::Exception
		("No material available!" for a material assignment that names no material of the project,
		"Index is out of Range." for a range beyond the grid); the lists filled so far stay.
	*/
	void convertK6pToX3D(const KORVINA::Project & project);
	/*! Appends the X3D 3.3 document of the material blocks and interfaces to m_x3dText. */
	void createX3DString();
	/*! Sets m_gltfText to the glTF 2.0 document of the material blocks and interfaces. */
	void createGltfString();
	/*! Fills m_outputs: one entry per output name and kind, sorted by name, then kind. */
	void collectOutputs(const KORVINA::Project & project);
	/*! The geometry of the output assignments of one output name and kind (0, 1, 2). */
	OutputPreview createOutputPreview(const KORVINA::Project & project, const std::string & outputName,
		int kind) const;

	std::vector<Box>						m_materials;
	std::vector<Plane>						m_interfaces;
	std::vector<Box>						m_initialConditions;
	std::vector<Box>						m_fieldConditions;
	std::vector<Plane>						m_contactConditions;
	std::vector<OutputSummary>				m_outputs;
	/*! Material names with the number of X3D materials written with DEF so far. */
	std::map<std::string, unsigned int>		m_materialDefs;
	/*! The X3D document, UTF-8. */
	std::string								m_x3dText;
	/*! The glTF document, UTF-8. */
	std::string								m_gltfText;
};

/*! Sum of the widths below index. Throws ZEK::Exception "Index is out of Range." when index is
	not below the number of widths. */
double getDistance(const std::vector<double> & widths, std::size_t index);
/*! The widths converted to m. */
std::vector<double> stepsInMeters(const ZEK::UnitVector & steps);
/*! The block of the assignment's range. */
X3D_KorvinaGeometrie::Box boxFromAssignment(const KORVINA::Assignment & assignment,
	const std::vector<double> & xWidths, const std::vector<double> & yWidths, const std::vector<double> & zWidths,
	const ZEK::Color & color);
/*! The rectangle on the side of the assignment's range that its location names. */
X3D_KorvinaGeometrie::Plane planeFromAssignment(const KORVINA::Assignment & assignment,
	const std::vector<double> & xWidths, const std::vector<double> & yWidths, const std::vector<double> & zWidths,
	const ZEK::Color & color);
/*! The box shrunk on each side by fraction times its extent (at most a quarter of it); no extent
	becomes smaller than 1 mm. */
X3D_KorvinaGeometrie::Box insetBox(const X3D_KorvinaGeometrie::Box & box, double fraction);
/*! Hue in degrees 0..359, saturation and value 0..255; opaque, unnamed. */
ZEK::Color colorFromHsv(int hue, int saturation, int value);
/*! A colour that depends only on the name (FNV-1a hash of its UTF-8 bytes), within the given
	ranges of hue, saturation and value. */
ZEK::Color colorFromName(const std::string & name, int hueBase, int hueRange, int satBase, int satRange,
	int valBase, int valRange);
/*! The 64-bit FNV-1a hash of the bytes of the text. */
std::uint64_t fnv1aHash(const std::string & text);

#endif // X3D_KorvinaGeometrieH
