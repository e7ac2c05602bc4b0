/*
 * Turns a project's grid and assignments into boxes and rectangles in metres and writes them as
 * X3D and glTF text. Element index ranges become positions by summing step widths, and names
 * become colours by hashing. The conversion has to run first, because both writers read only the
 * material and interface lists it fills, and it also resets the X3D text and the DEF counts.
 * Output assignments take a separate path: they are summarised by name and kind, and the geometry
 * of one such pair is built on request without touching the stored lists.
 */
#include "X3D_KorvinaGeometrie.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <sstream>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <KORVINA/Assignments.h>
#include <KORVINA/Project.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/Unit.h>
#include <ZEK/UnitVector.h>

namespace {

/*! Hue, saturation and value ranges of the name colours of one kind of definition. */
struct NameColorRanges {
	int hueBase, hueRange, satBase, satRange, valBase, valRange;

	ZEK::Color colorOf(const std::string & name) const {
		return colorFromName(name, hueBase, hueRange, satBase, satRange, valBase, valRange);
	}
};

// Base and range give half-open intervals: interface saturation runs from 140 to 209 and value
// from 170 to 239. Base plus range has to stay within 256 for saturation and value, since
// colorFromName does not limit the sum.
const NameColorRanges INTERFACE_COLORS			= { 0, 360, 140, 70, 170, 70 };
const NameColorRanges CONTACT_COLORS			= { 18, 42, 175, 45, 195, 40 };
const NameColorRanges INITIAL_COLORS			= { 190, 55, 150, 55, 185, 45 };
const NameColorRanges FIELD_COLORS				= { 320, 35, 155, 65, 195, 45 };
const NameColorRanges OUTPUT_PREVIEW_COLORS		= { 40, 35, 170, 55, 205, 35 };

/*! Start and extent of the index range first..last of one direction. */
void rangeStartAndExtent(const std::vector<double> & widths, unsigned int first, unsigned int last,
	double & start, double & extent)
{
	// Both ends are inclusive. With widths 0.1, 0.2, 0.3 and the range 1..2, the start is 0.1 and
	// the extent 0.3 + 0.3 - 0.1 = 0.5. A reversed range keeps its start and gets extent 0, but a
	// first index beyond the grid still throws.
	start = getDistance(widths, first);
	if (last < first) {
		extent = 0;
		return;
	}
	extent = getDistance(widths, last) + widths[last] - start;
}


/*! 0 elements, 1 sides, 2 coordinates. */
int outputKind(KORVINA::Assignment::location_t location) {
	if (location == KORVINA::Assignment::AL_Element)
		return 0;
	if (location == KORVINA::Assignment::AL_Coordinate)
		return 2;
	// The remaining locations, the named faces of a block, count as sides.
	return 1;
}


/*! A number as printf's %g writes it, independent of the locale. */
class NumberText {
public:
	// The classic locale keeps the decimal point a "." even if the program's global locale uses a
	// comma, which would break the space-separated numbers in the X3D attributes.
	NumberText() { m_stream.imbue(std::locale::classic()); }

	std::string operator()(double value) {
		// Drops the previous number, which would otherwise stay in front of the new one. The
		// result is returned as a string of its own, so several calls can stand in one expression.
		// The stream's default precision gives six significant digits: 0.123456789 becomes
		// 0.123457.
		m_stream.str(std::string());
		m_stream << value;
		return m_stream.str();
	}

private:
	std::ostringstream m_stream;
};


/*! The text with the five XML special characters replaced by entities. */
std::string xmlEscaped(const std::string & text) {
	std::string result;
	result.reserve(text.size());
	for (char c : text) {
		// Works byte by byte on the input only, so the "&" of an inserted entity is not escaped
		// again, and the bytes of UTF-8 characters pass through unchanged.
		switch (c) {
			case '&':	result += "&amp;"; break;
			case '<':	result += "&lt;"; break;
			case '>':	result += "&gt;"; break;
			case '\'':	result += "&apos;"; break;
			case '"':	result += "&quot;"; break;
			default:	result += c;
		}
	}
	return result;
}


/*! Hands out DEF ids made from names: letters, digits, "_", "-" and "." are kept, every other byte
	becomes "_", an id not starting with a letter or "_" gets a leading "_"; an id handed out
	before gets "_2", "_3", ... appended. */
class X3DIdMaker {
public:
	// "Holz 1" gives "Holz_1", and a later "Holz/1" gives "Holz_1_2". A two-byte UTF-8 letter
	// turns into two underscores.
	std::string uniqueId(const std::string & name) {
		std::string base;
		for (char c : name) {
			const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
			const bool digit = c >= '0' && c <= '9';
			base += (letter || digit || c == '_' || c == '-' || c == '.') ? c : '_';
		}
		// The test for an empty base comes first, so that base[0] is read only when it exists.
		if (base.empty() || !((base[0] >= 'a' && base[0] <= 'z') || (base[0] >= 'A' && base[0] <= 'Z') || base[0] == '_'))
			base.insert(base.begin(), '_');
		std::string id = base;
		// Probes until an id is free, because a suffixed id may already be taken by a name: after
		// "A" and "A_2", another "A" becomes "A_3".
		for (unsigned int n = 2; m_used.count(id) != 0; ++n)
			id = base + "_" + std::to_string(n);
		m_used.insert(id);
		return id;
	}

private:
	std::set<std::string> m_used;
};


void appendLittleEndian(QByteArray & bytes, float value) {
	quint32 bits;
	static_assert(sizeof(bits) == sizeof(value), "32-bit floats");
	// Copies the bit pattern; reading the float through an integer pointer would break the
	// aliasing rules. glTF buffers are little-endian on every platform, hence the swap that
	// follows.
	std::memcpy(&bits, &value, sizeof(bits));
	bits = qToLittleEndian(bits);
	bytes.append(reinterpret_cast<const char *>(&bits), sizeof(bits));
}


void appendLittleEndian(QByteArray & bytes, quint16 value) {
	value = qToLittleEndian(value);
	bytes.append(reinterpret_cast<const char *>(&value), sizeof(value));
}


/*! Positions, normals and indices of the unit cube centred on the origin, 648 bytes. */
QByteArray unitCubeBuffer() {
	// 24 corners instead of 8, because the three faces meeting in a corner need different normals
	// there. Four consecutive corners form one face, counter-clockwise seen from outside, and the
	// faces come in the order of FACE_NORMALS.
	static const float POSITIONS[24][3] = {
		{-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f},
		{-0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {0.5f, -0.5f, -0.5f},
		{-0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, -0.5f},
		{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f},
		{0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f},
		{-0.5f, -0.5f, -0.5f}, {-0.5f, -0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, -0.5f}
	};
	static const float FACE_NORMALS[6][3] = {
		{0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}
	};
	QByteArray bytes;
	// The order is fixed by the buffer views in createGltfString: 24 * 3 floats of positions (288
	// bytes), as many of normals, then 36 two-byte indices (72 bytes).
	for (const auto & p : POSITIONS)
		for (float c : p)
			appendLittleEndian(bytes, c);
	for (const auto & n : FACE_NORMALS)
		for (int v = 0; v < 4; ++v)
			for (float c : n)
				appendLittleEndian(bytes, c);
	// Splits each face into two triangles along its diagonal: k = 4 gives 4, 5, 6 and 4, 6, 7.
	for (quint16 k = 0; k < 24; k += 4) {
		for (quint16 i : { quint16(k), quint16(k + 1), quint16(k + 2), quint16(k), quint16(k + 2), quint16(k + 3) })
			appendLittleEndian(bytes, i);
	}
	return bytes;
}


QJsonArray jsonArray(std::initializer_list<double> values) {
	QJsonArray a;
	for (double v : values)
		a.append(v);
	return a;
}


QJsonObject gltfMesh(const std::string & name, int materialIndex) {
	QJsonObject attributes;
	// 0, 1 and 2 are positions in the accessor array of createGltfString. The meshes share the
	// unit cube and differ only in name and material; size and place come from the nodes.
	attributes["POSITION"] = 0;
	attributes["NORMAL"] = 1;
	QJsonObject primitive;
	primitive["attributes"] = attributes;
	primitive["indices"] = 2;
	primitive["material"] = materialIndex;
	QJsonObject mesh;
	mesh["name"] = QString::fromStdString(name);
	mesh["primitives"] = QJsonArray{ primitive };
	return mesh;
}


QJsonObject gltfMaterial(const std::string & name, const QJsonArray & baseColor, bool blend) {
	QJsonObject pbr;
	pbr["baseColorFactor"] = baseColor;
	// Has to be written out, since glTF takes a missing metallicFactor as 1.
	pbr["metallicFactor"] = 0;
	pbr["roughnessFactor"] = 1;
	QJsonObject material;
	material["name"] = QString::fromStdString(name);
	material["doubleSided"] = true;
	// Without an alphaMode glTF treats the material as opaque and ignores the alpha of the base
	// colour.
	if (blend)
		material["alphaMode"] = "BLEND";
	material["pbrMetallicRoughness"] = pbr;
	return material;
}

} // namespace


// *** free functions ***

double getDistance(const std::vector<double> & widths, std::size_t index) {
	// An index equal to the number of widths is refused too, so this gives the start of an element
	// but not the length of the whole grid. For widths 0.1, 0.2, 0.3, index 2 gives 0.3 and index
	// 3 throws.
	if (index >= widths.size())
		throw ZEK::Exception("Index is out of Range.", "[getDistance]");
	double distance = 0;
	for (std::size_t i = 0; i < index; ++i)
		distance += widths[i];
	return distance;
}


std::vector<double> stepsInMeters(const ZEK::UnitVector & steps) {
	// Converts a copy, so the project keeps its own unit.
	ZEK::UnitVector metres = steps;
	metres.convert(ZEK::Unit("m"));
	return metres.m_data;
}


X3D_KorvinaGeometrie::Box boxFromAssignment(const KORVINA::Assignment & assignment,
	const std::vector<double> & xWidths, const std::vector<double> & yWidths, const std::vector<double> & zWidths,
	const ZEK::Color & color)
{
	const KORVINA::Range & r = assignment.m_range;
	X3D_KorvinaGeometrie::Box box;
	// Left to right is x, bottom to top is y and back to front is z, each growing in that order.
	// An index beyond the grid throws out of getDistance.
	rangeStartAndExtent(xWidths, r.m_left, r.m_right, box.m_origin[0], box.m_size[0]);
	rangeStartAndExtent(yWidths, r.m_bottom, r.m_top, box.m_origin[1], box.m_size[1]);
	rangeStartAndExtent(zWidths, r.m_back, r.m_front, box.m_origin[2], box.m_size[2]);
	box.m_firstElement = {{ r.m_left, r.m_bottom, r.m_back }};
	box.m_name = assignment.m_reference;
	box.m_color = color;
	return box;
}


X3D_KorvinaGeometrie::Plane planeFromAssignment(const KORVINA::Assignment & assignment,
	const std::vector<double> & xWidths, const std::vector<double> & yWidths, const std::vector<double> & zWidths,
	const ZEK::Color & color)
{
	// Reuses the block for its extents and lower corner, and with it the range check. The cases
	// below choose rotation and offset together, so that the rectangle covers the face exactly
	// once and its local z axis points out of the block.
	const X3D_KorvinaGeometrie::Box block = boxFromAssignment(assignment, xWidths, yWidths, zWidths, color);
	const double sx = block.m_size[0];
	const double sy = block.m_size[1];
	const double sz = block.m_size[2];

	X3D_KorvinaGeometrie::Plane plane;
	plane.m_name = assignment.m_reference;
	plane.m_color = color;
	plane.m_origin = block.m_origin;
	// the rectangle lies on the named face of the range's block; the angles are kept at the
	// two decimals that exported files have always carried
	switch (assignment.m_location) {
		// About three quarters of a turn around y take the local x axis to +z, so the rectangle
		// starts at the lower corner and needs no offset.
		case KORVINA::Assignment::AL_Left:
			plane.m_width = sz; plane.m_height = sy;
			plane.m_rotationAxis = {{0, 1, 0}}; plane.m_rotationAngle = 4.71;
			break;
		case KORVINA::Assignment::AL_Right:
			plane.m_width = sz; plane.m_height = sy;
			// A quarter turn takes the local x axis to -z, so the rectangle has to start at the
			// front edge, shifted by sz, and run backwards. Without the shift it would lie behind
			// the block.
			plane.m_offset = {{sx, 0, sz}};
			plane.m_rotationAxis = {{0, 1, 0}}; plane.m_rotationAngle = 1.57;
			break;
		case KORVINA::Assignment::AL_Bottom:
			plane.m_width = sx; plane.m_height = sz;
			plane.m_rotationAxis = {{1, 0, 0}}; plane.m_rotationAngle = 1.57;
			break;
		case KORVINA::Assignment::AL_Top:
			plane.m_width = sx; plane.m_height = sz;
			// The local y axis turns to -z here, hence the shift by sz as well as the lift by sy.
			plane.m_offset = {{0, sy, sz}};
			plane.m_rotationAxis = {{1, 0, 0}}; plane.m_rotationAngle = 4.71;
			break;
		case KORVINA::Assignment::AL_Back:
			plane.m_width = sx; plane.m_height = sy;
			// Half a turn around x makes the local y axis point down, so the rectangle hangs from
			// the upper edge.
			plane.m_offset = {{0, sy, 0}};
			plane.m_rotationAxis = {{1, 0, 0}}; plane.m_rotationAngle = 3.14;
			break;
		case KORVINA::Assignment::AL_Front:
			plane.m_width = sx; plane.m_height = sy;
			plane.m_offset = {{0, 0, sz}};
			plane.m_rotationAxis = {{1, 0, 0}}; plane.m_rotationAngle = 0;
			break;
		// Width, height, offset and axis keep their zeros, which createGltfString has to cope with
		// when it normalises the axis.
		default:	// Element and Coordinate: no side
			break;
	}
	return plane;
}


X3D_KorvinaGeometrie::Box insetBox(const X3D_KorvinaGeometrie::Box & box, double fraction) {
	X3D_KorvinaGeometrie::Box inset = box;
	for (int i = 0; i < 3; ++i) {
		const double s = box.m_size[i];
		// An extent of 0.5 with fraction 0.02 gives d = 0.01, so the origin moves by 0.01 and the
		// size becomes 0.48. The limit of a quarter leaves at least half of the extent for any
		// fraction.
		const double d = std::min(0.25 * s, fraction * s);
		inset.m_origin[i] = box.m_origin[i] + d;
		// A zero extent ends up 1 mm thick, growing from the origin in the positive direction.
		inset.m_size[i] = std::max(s - 2 * d, 0.001);
	}
	return inset;
}


ZEK::Color colorFromHsv(int hue, int saturation, int value) {
	const double h = hue / 60.0;
	const double s = saturation / 255.0;
	const double v = value / 255.0;
	// The hue circle has six sectors of 60 degrees; f is the position inside the sector. Hue 90
	// with full saturation and value gives sector 1, f = 0.5, q = 0.5 and the colour (127, 255,
	// 0), as the casts below cut 127.5 down.
	const int sector = static_cast<int>(std::floor(h));
	const double f = h - sector;
	const double p = v * (1 - s);
	const double q = v * (1 - f * s);
	const double t = v * (1 - (1 - f) * s);
	double r = v, g = t, b = p;
	switch (sector) {
		case 0: r = v; g = t; b = p; break;
		case 1: r = q; g = v; b = p; break;
		case 2: r = p; g = v; b = t; break;
		case 3: r = p; g = q; b = v; break;
		case 4: r = t; g = p; b = v; break;
		default: r = v; g = p; b = q; break;
	}
	return ZEK::Color(static_cast<int>(255 * r), static_cast<int>(255 * g), static_cast<int>(255 * b), 255);
}


std::uint64_t fnv1aHash(const std::string & text) {
	std::uint64_t h = 0xcbf29ce484222325ull;
	// The bytes have to be unsigned: a negative char would be sign-extended and flip the upper
	// bits of h for non-ASCII names. The multiplication is meant to wrap at 64 bits.
	for (unsigned char c : text) {
		h ^= c;
		h *= 0x100000001b3ull;
	}
	return h;
}


ZEK::Color colorFromName(const std::string & name, int hueBase, int hueRange, int satBase, int satRange,
	int valBase, int valRange)
{
	const std::uint64_t h = fnv1aHash(name);
	// A range below 1 counts as 1, which avoids a division by zero in the modulo and pins that
	// component to its base.
	const std::uint64_t hr = static_cast<std::uint64_t>(std::max(hueRange, 1));
	const std::uint64_t sr = static_cast<std::uint64_t>(std::max(satRange, 1));
	const std::uint64_t vr = static_cast<std::uint64_t>(std::max(valRange, 1));
	// The final modulo lets a hue interval run across 360: base 350 with offset 15 gives 5. The
	// base must not be negative, as it is converted to an unsigned number.
	const int hue = static_cast<int>((static_cast<std::uint64_t>(hueBase) + h % hr) % 360);
	// Hue, saturation and value use different parts of the hash; 25200 is 360 * 70. For h =
	// 1000000 and the interface ranges, the hue is 280, the saturation 140 + 2777 % 70 = 187 and
	// the value 170 + 39 = 209.
	const int saturation = satBase + static_cast<int>((h / 360) % sr);
	const int value = valBase + static_cast<int>((h / 25200) % vr);
	return colorFromHsv(hue, saturation, value);
}


// *** X3D_KorvinaGeometrie ***

void X3D_KorvinaGeometrie::convertK6pToX3D(const KORVINA::Project & project) {
	ZEK::postMessage("Converting geometry to x3d data structures", ZEK::MessageType::Progress,
		"[X3D_KorvinaGeometrie::convertK6pToX3D]", 1);
	// The X3D text and DEF counts are reset here because createX3DString adds to both. m_outputs
	// is left alone; collectOutputs refills it.
	m_materials.clear();
	m_interfaces.clear();
	m_initialConditions.clear();
	m_fieldConditions.clear();
	m_contactConditions.clear();
	m_materialDefs.clear();
	m_x3dText.clear();
	m_gltfText.clear();

	const std::vector<double> x = stepsInMeters(project.m_disc.XSteps);
	const std::vector<double> y = stepsInMeters(project.m_disc.YSteps);
	const std::vector<double> z = stepsInMeters(project.m_disc.ZSteps);

	const std::vector<KORVINA::MaterialReference> & refs = project.m_materials.m_materials;
	// Looks up by display name, and the first match wins if a name occurs twice.
	auto materialOf = [&refs](const std::string & name) {
		auto it = std::find_if(refs.begin(), refs.end(),
			[&name](const KORVINA::MaterialReference & m) { return m.m_displayName == name; });
		if (it == refs.end())
			throw ZEK::Exception("No material available!", "X3D_KorvinaGeometrie::test");
		return it->m_color;
	};
	// the merge sizes its element grid by the ranges: every material range must lie inside the
	// grid before (an unset range would ask for terabytes)
	for (const KORVINA::Assignment & a : project.m_assignments.m_assignments) {
		if (a.m_type != KORVINA::Assignment::AT_Material || a.m_location != KORVINA::Assignment::AL_Element)
			continue;
		// VOID needs no entry among the project's materials. For other names the call serves only
		// to throw early when the material is missing.
		if (a.m_reference != "VOID")
			materialOf(a.m_reference);
		// The box is thrown away; the call is made for the exception it raises when a range leaves
		// the grid.
		boxFromAssignment(a, x, y, z, ZEK::Color());
	}

	const std::vector<KORVINA::Assignment> merged =
		KORVINA::Assignments::simplifiedMaterialAssignments3D(project.m_assignments.m_assignments);
	for (const KORVINA::Assignment & a : merged) {
		if (a.m_type != KORVINA::Assignment::AT_Material || a.m_location != KORVINA::Assignment::AL_Element)
			continue;
		// Registers the name with no DEF written yet; createX3DString raises the count.
		m_materialDefs[a.m_reference] = 0;
		const ZEK::Color color = a.m_reference == "VOID" ? ZEK::Color(0, 0, 0, 255) : materialOf(a.m_reference);
		m_materials.push_back(boxFromAssignment(a, x, y, z, color));
	}

	// Reads the original assignments, not the merged ones, so these items stay one per assignment.
	for (const KORVINA::Assignment & a : project.m_assignments.m_assignments) {
		switch (a.m_type) {
			case KORVINA::Assignment::AT_Interface:
				m_interfaces.push_back(planeFromAssignment(a, x, y, z, INTERFACE_COLORS.colorOf(a.m_reference)));
				break;
			case KORVINA::Assignment::AT_ContactCondition:
				m_contactConditions.push_back(planeFromAssignment(a, x, y, z, CONTACT_COLORS.colorOf(a.m_reference)));
				break;
			case KORVINA::Assignment::AT_InitialCondition:
				// Conditions at other locations are not drawn. The fractions 0.02 here and 0.03
				// for field conditions keep the two boxes apart from each other and from the
				// material block when they cover the same large enough range.
				if (a.m_location == KORVINA::Assignment::AL_Element)
					m_initialConditions.push_back(insetBox(
						boxFromAssignment(a, x, y, z, INITIAL_COLORS.colorOf(a.m_reference)), 0.02));
				break;
			case KORVINA::Assignment::AT_FieldCondition:
				if (a.m_location == KORVINA::Assignment::AL_Element)
					m_fieldConditions.push_back(insetBox(
						boxFromAssignment(a, x, y, z, FIELD_COLORS.colorOf(a.m_reference)), 0.03));
				break;
			default:
				break;
		}
	}
}


void X3D_KorvinaGeometrie::collectOutputs(const KORVINA::Project & project) {
	m_outputs.clear();
	std::map<std::pair<std::string, int>, unsigned int> counts;
	for (const KORVINA::Assignment & a : project.m_assignments.m_assignments) {
		// Counts assignments, not elements: an output on three element ranges and one side gives
		// two entries, with counts 3 and 1. The map's key order provides the sorting by name, then
		// kind.
		if (a.m_type == KORVINA::Assignment::AT_Output)
			++counts[std::make_pair(a.m_reference, outputKind(a.m_location))];
	}
	for (const auto & c : counts) {
		OutputSummary s;
		s.m_name = c.first.first;
		s.m_kind = c.first.second;
		s.m_count = c.second;
		m_outputs.push_back(s);
	}
}


X3D_KorvinaGeometrie::OutputPreview X3D_KorvinaGeometrie::createOutputPreview(const KORVINA::Project & project,
	const std::string & outputName, int kind) const
{
	const std::vector<double> x = stepsInMeters(project.m_disc.XSteps);
	const std::vector<double> y = stepsInMeters(project.m_disc.YSteps);
	const std::vector<double> z = stepsInMeters(project.m_disc.ZSteps);
	const ZEK::Color color = OUTPUT_PREVIEW_COLORS.colorOf(outputName);

	OutputPreview preview;
	for (const KORVINA::Assignment & a : project.m_assignments.m_assignments) {
		// Name and kind have to match together, as in the entries of collectOutputs; a pair
		// without assignments gives an empty preview.
		if (a.m_type != KORVINA::Assignment::AT_Output || a.m_reference != outputName || outputKind(a.m_location) != kind)
			continue;
		if (kind == 0) {
			const Box box = boxFromAssignment(a, x, y, z, color);
			OutputElementBox e;
			e.m_size = box.m_size;
			e.m_origin = box.m_origin;
			e.m_color = color;
			e.m_outputName = outputName;
			preview.m_elementBoxes.push_back(e);
		}
		else if (kind == 1) {
			OutputSidePlane s;
			s.m_plane = planeFromAssignment(a, x, y, z, color);
			s.m_outputName = outputName;
			preview.m_sidePlanes.push_back(s);
		}
		else {
			// Sums the widths directly, because getDistance refuses the index behind the last
			// element.
			double lx = 0, ly = 0, lz = 0;
			for (double w : x) lx += w;
			for (double w : y) ly += w;
			for (double w : z) lz += w;
			// The cube's edge is 0.6 % of the longest grid side, but at least 3 mm: a 2 m grid
			// gives 12 mm, a 0.3 m grid would give 1.8 mm and gets 3 mm.
			const double h = std::max(0.006 * std::max({lx, ly, lz, 0.1}), 0.003);
			OutputCoordinateMarker m;
			m.m_point = {{a.m_x, a.m_y, a.m_z}};
			m.m_size = {{h, h, h}};
			m.m_color = color;
			m.m_outputName = outputName;
			preview.m_coordinateMarkers.push_back(m);
		}
	}
	return preview;
}


void X3D_KorvinaGeometrie::createX3DString() {
	ZEK::postMessage("Composing X3D xml data", ZEK::MessageType::Progress,
		"[X3D_KorvinaGeometrie::createX3DString]", 1);

	std::string & x3d = m_x3dText;
	// The umlauts are written as UTF-8 bytes to match the declared encoding. A hex escape swallows
	// following hex digits, so when editing, a letter from a to f right after one needs a split
	// string literal.
	x3d +=
		"<?xml version='1.0' encoding='UTF-8'?>\n"
		"<!DOCTYPE X3D PUBLIC \"ISO//Web3D//DTD X3D 3.3//EN\" \"http://www.web3d.org/specifications/x3d-3.3.dtd\">\n"
		"<!-- ReadMe\n"
		"\xC3\x84nderung der Materialfarbe ist mit diffuseColor m\xC3\xB6glich.\n"
		"Dabei wird der Rot Gr\xC3\xBCn Blauwert im Bereich [0..1] angegeben.\n"
		"Durchsuchen nach DEF='...' ermittelt schnell alle Materialien.\n"
		"Die Transparenz kann ebenso mit transparency umgestellt werden [0..1].\n"
		"0 entspricht komplett opak; 1 entspricht komplett transparent.\n"
		"-->\n"
		// Rectangle2D belongs to the Geometry2D component, which the Interchange profile lacks
		"<X3D profile='Interchange' version='3.3'>\n"
		"<head><component name='Geometry2D' level='1'/></head>\n"
		"<Scene>\n"
		"<!-- Coordinate system begin-->\n";

	struct Axis { const char * comment; const char * transform; const char * material; };
	// An X3D cylinder stands along y, centred on its origin. Moving it by half its height of 0.1
	// makes each axis start at the origin, and x and z need a rotation as well.
	static const Axis AXES[3] = {
		{ "<!-- X-Axis -->", "<Transform translation='0.05 0 0' rotation='0 0 1 1.571'>", "      <Material diffuseColor='1 0 0' />" },
		{ "<!-- Y-Axis -->", "<Transform translation='0 0.05 0'>", "      <Material diffuseColor='0 1 0' />" },
		{ "<!-- Z-Axis -->", "<Transform translation='0 0 0.05' rotation='1 0 0 4.712'>", "      <Material diffuseColor='0 0 1' />" }
	};
	for (const Axis & a : AXES) {
		x3d += std::string(a.comment) + "\n" + a.transform + "\n"
			"  <Shape>\n"
			"    <Appearance>\n" + a.material + "\n"
			"    </Appearance>\n"
			"    <Cylinder radius='0.01' height='0.1' />\n"
			"  </Shape>\n"
			"</Transform>\n";
	}
	x3d += "<!-- Coordinate system end-->\n\n<!-- Voxel Section -->\n";

	// DEF ids: one per material name (the same in every document of this geometry), then one per interface
	X3DIdMaker ids;
	std::map<std::string, std::string> materialIds;
	// Materials take their ids before any interface does, so an interface with the same name gets
	// the suffix and the material ids stay unaffected by interfaces.
	for (const Box & b : m_materials) {
		if (materialIds.count(b.m_name) == 0)
			materialIds[b.m_name] = ids.uniqueId(b.m_name);
	}

	NumberText num;
	for (const Box & b : m_materials) {
		// X3D centres a box on the origin of its transform, so half the size is added to the lower
		// corner: origin 0.1 and size 0.5 give 0.35.
		x3d += "<Transform translation='" + num(b.m_origin[0] + b.m_size[0] / 2) + " " + num(b.m_origin[1] + b.m_size[1] / 2)
			+ " " + num(b.m_origin[2] + b.m_size[2] / 2) + "'>\n"
			"  <Shape>\n"
			"    <Appearance>\n";
		const std::string & id = materialIds[b.m_name];
		unsigned int & defs = m_materialDefs[b.m_name];
		// A DEF id may occur only once in a document. The first block of a material therefore
		// defines it and later blocks refer to it with USE. The transparency of 0.7 corresponds to
		// the alpha of 0.3 in the glTF material.
		if (defs == 0) {
			x3d += "      <Material DEF='" + xmlEscaped(id) + "' diffuseColor='" + num(b.m_color.m_red / 255.0) + " "
				+ num(b.m_color.m_green / 255.0) + " " + num(b.m_color.m_blue / 255.0) + "' transparency='" + num(0.7) + "'/>\n";
			++defs;
		}
		else {
			x3d += "      <Material USE='" + xmlEscaped(id) + "'/>\n";
		}
		x3d += "    </Appearance>\n"
			"    <Box size='" + num(b.m_size[0]) + " " + num(b.m_size[1]) + " " + num(b.m_size[2]) + "'/>\n"
			"  </Shape>\n"
			"</Transform>\n";
	}

	x3d += "<!-- Interfaces -->\n";
	for (const Plane & p : m_interfaces) {
		// The outer transform puts the rectangle's corner in place and rotates it; the inner one
		// shifts by half the width and height, because Rectangle2D is centred on its origin. Each
		// rectangle gets a DEF id of its own, even if an interface is assigned several times.
		x3d += "<Transform translation='" + num(p.m_origin[0] + p.m_offset[0]) + " " + num(p.m_origin[1] + p.m_offset[1])
			+ " " + num(p.m_origin[2] + p.m_offset[2]) + "' rotation='" + num(p.m_rotationAxis[0]) + " "
			+ num(p.m_rotationAxis[1]) + " " + num(p.m_rotationAxis[2]) + " " + num(p.m_rotationAngle) + "'>\n"
			"<Transform translation='" + num(p.m_width / 2) + " " + num(p.m_height / 2) + " " + num(0) + "'>\n"
			"  <Shape>\n"
			"    <Appearance>\n"
			"      <Material DEF='" + xmlEscaped(ids.uniqueId(p.m_name)) + "' diffuseColor='0 1 0' transparency='0'/>\n"
			"    </Appearance>\n"
			"    <Rectangle2D size='" + num(p.m_width) + " " + num(p.m_height) + "'/>\n"
			"  </Shape>\n"
			"</Transform>\n"
			"</Transform>\n";
	}
	x3d += "</Scene>\n</X3D>\n";
}


void X3D_KorvinaGeometrie::createGltfString() {
	ZEK::postMessage("Composing glTF data", ZEK::MessageType::Progress,
		"[X3D_KorvinaGeometrie::createGltfString]", 1);

	const QByteArray buffer = unitCubeBuffer();
	QJsonObject document;

	QJsonObject asset;
	asset["version"] = "2.0";
	asset["generator"] = "Korvina6 glTF prototype";
	document["asset"] = asset;

	QJsonObject bufferObject;
	// The length refers to the decoded bytes, not to the longer base64 text.
	bufferObject["byteLength"] = buffer.size();
	bufferObject["uri"] = QString("data:application/octet-stream;base64,%1").arg(QString::fromLatin1(buffer.toBase64()));
	document["buffers"] = QJsonArray{ bufferObject };

	QJsonArray views;
	// Offset, length and target of positions, normals and indices; the offsets are running sums
	// and must follow the layout of unitCubeBuffer.
	const int viewLayout[3][3] = { {0, 288, 34962}, {288, 288, 34962}, {576, 72, 34963} };
	for (const auto & v : viewLayout) {
		QJsonObject view;
		view["buffer"] = 0;
		view["byteOffset"] = v[0];
		view["byteLength"] = v[1];
		view["target"] = v[2];
		views.append(view);
	}
	document["bufferViews"] = views;

	QJsonObject positions;
	positions["bufferView"] = 0;
	positions["componentType"] = 5126;
	positions["count"] = 24;
	positions["type"] = "VEC3";
	// glTF demands the bounds for positions, and they have to agree with the cube's corners.
	positions["min"] = jsonArray({-0.5, -0.5, -0.5});
	positions["max"] = jsonArray({0.5, 0.5, 0.5});
	QJsonObject normals;
	normals["bufferView"] = 1;
	normals["componentType"] = 5126;
	normals["count"] = 24;
	normals["type"] = "VEC3";
	QJsonObject indices;
	indices["bufferView"] = 2;
	indices["componentType"] = 5123;
	indices["count"] = 36;
	indices["type"] = "SCALAR";
	indices["min"] = jsonArray({0});
	indices["max"] = jsonArray({23});
	// gltfMesh refers to these accessors by position, so their order must not change.
	document["accessors"] = QJsonArray{ positions, normals, indices };

	// materials and meshes share one index per name; an interface named like a material reuses it
	std::map<std::string, int> meshIndex;
	QJsonArray materials;
	QJsonArray meshes;
	for (const Box & b : m_materials) {
		if (meshIndex.count(b.m_name) != 0)
			continue;
		// Taken before the append, so it is the index of the new material. Materials and meshes
		// are appended in pairs, which makes the same number valid for both arrays.
		const int index = materials.size();
		meshIndex[b.m_name] = index;
		materials.append(gltfMaterial(b.m_name,
			jsonArray({b.m_color.m_red / 255.0, b.m_color.m_green / 255.0, b.m_color.m_blue / 255.0, 0.3}), true));
		meshes.append(gltfMesh(b.m_name, index));
	}
	for (const Plane & p : m_interfaces) {
		// An interface sharing a material's name is therefore drawn in that material's translucent
		// colour and not in green.
		if (meshIndex.count(p.m_name) != 0)
			continue;
		const int index = materials.size();
		meshIndex[p.m_name] = index;
		materials.append(gltfMaterial(p.m_name, jsonArray({0, 1, 0, 1}), false));
		meshes.append(gltfMesh(p.m_name, index));
	}

	QJsonArray nodes;
	for (const Box & b : m_materials) {
		QJsonObject node;
		node["name"] = QString::fromStdString(b.m_name);
		node["mesh"] = meshIndex[b.m_name];
		// Scales the shared cube to the block and moves it to the block's centre, since the cube
		// is centred on its origin.
		node["translation"] = jsonArray({b.m_origin[0] + b.m_size[0] / 2, b.m_origin[1] + b.m_size[1] / 2,
			b.m_origin[2] + b.m_size[2] / 2});
		node["scale"] = jsonArray({b.m_size[0], b.m_size[1], b.m_size[2]});
		nodes.append(node);
	}
	for (const Plane & p : m_interfaces) {
		double ax = p.m_rotationAxis[0], ay = p.m_rotationAxis[1], az = p.m_rotationAxis[2];
		const double length = std::sqrt(ax * ax + ay * ay + az * az);
		// A plane without a side has a zero axis, and dividing by its length would give NaN, which
		// JSON cannot hold. With its angle of 0 any unit axis means no rotation.
		if (length == 0) {
			ax = 0; ay = 0; az = 1;
		}
		else {
			ax /= length; ay /= length; az /= length;
		}
		// A quaternion takes half the angle; glTF expects the order x, y, z, w.
		const double s = std::sin(p.m_rotationAngle / 2);
		const double qx = ax * s, qy = ay * s, qz = az * s, qw = std::cos(p.m_rotationAngle / 2);
		// the rectangle's centre (w/2, h/2, 0) rotated by q
		const double cx = p.m_width / 2, cy = p.m_height / 2;
		// A glTF node scales, rotates and then translates, so one node replaces the two nested X3D
		// transforms if the rotated centre is added to the translation. For a top side 2 wide and
		// 1 deep the centre (1, 0.5, 0) turns to about (1, 0, -0.5), and the offset of 1 in z
		// brings it to the middle of the face.
		const double rx = (1 - 2 * (qy * qy + qz * qz)) * cx + 2 * (qx * qy - qz * qw) * cy;
		const double ry = 2 * (qx * qy + qz * qw) * cx + (1 - 2 * (qx * qx + qz * qz)) * cy;
		const double rz = 2 * (qx * qz - qy * qw) * cx + 2 * (qy * qz + qx * qw) * cy;

		QJsonObject node;
		node["name"] = QString::fromStdString(p.m_name);
		node["mesh"] = meshIndex[p.m_name];
		node["translation"] = jsonArray({p.m_origin[0] + p.m_offset[0] + rx, p.m_origin[1] + p.m_offset[1] + ry,
			p.m_origin[2] + p.m_offset[2] + rz});
		node["rotation"] = jsonArray({qx, qy, qz, qw});
		// The rectangle is the cube flattened to 1 mm, half of it on either side of the face; a
		// scale of 0 would make the node's matrix singular.
		node["scale"] = jsonArray({p.m_width, p.m_height, 0.001});
		nodes.append(node);
	}

	// glTF forbids empty arrays: an empty geometry has no materials, meshes, nodes and a scene without nodes
	if (!materials.isEmpty()) {
		document["materials"] = materials;
		document["meshes"] = meshes;
	}
	QJsonObject scene;
	if (!nodes.isEmpty()) {
		document["nodes"] = nodes;
		QJsonArray sceneNodes;
		// The nodes have no parents, so the scene lists them all as roots.
		for (int i = 0; i < nodes.size(); ++i)
			sceneNodes.append(i);
		scene["nodes"] = sceneNodes;
	}
	document["scenes"] = QJsonArray{ scene };
	document["scene"] = 0;

	// Replaces the previous text, so repeated calls do not accumulate.
	m_gltfText = QJsonDocument(document).toJson(QJsonDocument::Indented).toStdString();
}
