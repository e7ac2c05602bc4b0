// The DISCRETISATION and ASSIGNMENTS sections of a version-5 project. Version 5 counted the rows
// from the top, this version counts them from the bottom.
#include "KorProjectImportDialog.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include <QStringList>

#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/StringUtils.h>

#include <KORVINA/KeywordList.h>

#include "KorImportLayerThickness.h"
#include "KorProjectImportRecords.h"

namespace {

/*! Version-5 assignment types; -1 marks boundary conditions, which go into the map. */
const std::map<std::string, int> & assignmentTypes() {
	static const std::map<std::string, int> TYPES = {
		{ "MATERIAL", KORVINA::Assignment::AT_Material },
		{ "INITIALCOND", KORVINA::Assignment::AT_InitialCondition },
		{ "FIELDCOND", KORVINA::Assignment::AT_FieldCondition },
		{ "CONTACTCOND", KORVINA::Assignment::AT_ContactCondition },
		{ "FIELDOUTPUT", KORVINA::Assignment::AT_Output },
		{ "FLUXOUTPUT", KORVINA::Assignment::AT_Output },
		{ "OUTPUT", KORVINA::Assignment::AT_Output },
	};
	return TYPES;
}

const std::map<std::string, KORVINA::Assignment::location_t> & locations() {
	static const std::map<std::string, KORVINA::Assignment::location_t> LOCATIONS = {
		{ "ELEMENT", KORVINA::Assignment::AL_Element },
		{ "LEFT", KORVINA::Assignment::AL_Left },
		{ "RIGHT", KORVINA::Assignment::AL_Right },
		{ "BOTTOM", KORVINA::Assignment::AL_Bottom },
		{ "TOP", KORVINA::Assignment::AL_Top },
	};
	return LOCATIONS;
}

/*! Reads the widths of one direction (the text of X_STEPS, Y_STEPS or Z_STEPS). Every width must
	hold the bound of the imported layers (KorImportLayerThickness): finite, before and after the
	conversion to metres, and in metres at least the thinnest and at most the thickest layer; with
	zeroMarker a single width of 0 is kept (rotation symmetry in z).
	\throw ZEK::Exception naming the keyword, the column and the width otherwise, and the vector
		reader's exceptions for a text without numbers or with an unknown unit.
*/
void readWidths(const char * keyword, const std::string & text, ZEK::UnitVector & widths, bool zeroMarker) {
	const char * const FUNC_ID = "[KorProjectImportDialog::importDisc]";
	std::vector<std::string> tokens;
	ZEK::explodeWithFlags(text, tokens, ZEK::BLANKS, 0);
	// the numbers up to the unit, also those the vector reader would stop at (1e400, nan)
	std::vector<double> numbers;
	for (const std::string & token : tokens) {
		double w = 0;
		if (!readNumberToken(token, w))
			break;
		numbers.push_back(w);
	}
	if (numbers.empty())
		throw ZEK::Exception(ZEK::MessageFormatter("The project has no calculation grid: %1 of section "
			"[DISCRETISATION] holds no width ('%2').").arg(keyword).arg(text), FUNC_ID);
	const std::string unit = numbers.size() < tokens.size() ? tokens[numbers.size()] : std::string();
	const bool marker = zeroMarker && numbers.size() == 1 && numbers[0] == 0;
	auto refuse = [&](std::size_t i, double widthInM) {
		const std::string width = (i < tokens.size() ? tokens[i] : ZEK::val2string(widthInM))
			+ (unit.empty() ? std::string() : " " + unit);
		throw ZEK::Exception(KorImportLayerThickness::gridWidthErrorText(keyword, static_cast<int>(i) + 1,
			QString::fromStdString(width), widthInM).toStdString(), FUNC_ID);
	};
	for (std::size_t i = 0; i < numbers.size(); ++i)
		if (!marker && (!std::isfinite(numbers[i]) || numbers[i] <= 0))
			refuse(i, numbers[i]);
	// a text that is no number before the unit (a decimal comma, a word): named with its column
	if (tokens.size() > numbers.size() + 1)
		throw ZEK::Exception(KorImportLayerThickness::gridWidthErrorText(keyword, static_cast<int>(numbers.size()) + 1,
			QString::fromStdString(tokens[numbers.size()] + " " + tokens.back()),
			std::numeric_limits<double>::quiet_NaN()).toStdString(), FUNC_ID);
	widths.read(text, true);
	// in metres
	if (marker && widths.m_data.size() == 1 && widths.m_data[0] == 0)
		return;
	for (std::size_t i = 0; i < widths.m_data.size(); ++i)
		if (!KorImportLayerThickness::isValid(widths.m_data[i]))
			refuse(i, widths.m_data[i]);
}


/*! The element indexes of a RANGE text in the order left, bottom, back, right, top, front, each
	pair ordered: four numbers are a range in x and y (back and front 0), six one in x, y and z.
	Indexes are read with their sign, so that -1 is seen as lying outside the grid.
	\throw ZEK::Exception "Invalid or unsupported range format '%1'" when the text does not begin
		with at least four whole numbers.
*/
std::array<long long, 6> readRangeIndexes(const std::string & text) {
	std::vector<std::string> tokens;
	ZEK::explodeWithFlags(text, tokens, ZEK::BLANKS, 0);
	std::vector<long long> numbers;
	for (const std::string & token : tokens) {
		if (token.empty())
			continue;
		std::size_t i = token[0] == '-' || token[0] == '+' ? 1 : 0;
		if (i == token.size() || token.find_first_not_of("0123456789", i) != std::string::npos)
			break;
		// beyond any grid; the exact value does not matter
		const std::string digits = token.substr(i);
		long long value = digits.size() > 12 ? 1000000000000LL : std::stoll(digits);
		numbers.push_back(token[0] == '-' ? -value : value);
	}
	if (numbers.size() < 4)
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid or unsupported range format '%1'").arg(text),
			"[Range::fromString]");
	std::array<long long, 6> r;
	if (numbers.size() >= 6)
		r = { numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5] };
	else
		r = { numbers[0], numbers[1], 0, numbers[2], numbers[3], 0 };
	for (int i = 0; i < 3; ++i)
		if (r[i] > r[i + 3])
			std::swap(r[i], r[i + 3]);
	return r;
}

} // namespace


void KorProjectImportDialog::importDisc(BCAssignmentMap & bcAssignments) {
	const std::vector<std::string> & disc = m_sections[S_Discretisation];
	const std::string thetaZ = keywordValue(disc, "THETA_Z");
	KORVINA::Disc & grid = m_project.m_disc;
	// a project without grid has no elements to calculate
	for (const char * keyword : { "X_STEPS", "Y_STEPS" })
		if (ZEK::trimmed(keywordValue(disc, keyword)).empty())
			throw ZEK::Exception(ZEK::MessageFormatter("The project has no calculation grid: %1 of section "
				"[DISCRETISATION] is missing or empty.").arg(keyword), "[KorProjectImportDialog::importDisc]");
	readWidths("X_STEPS", keywordValue(disc, "X_STEPS"), grid.XSteps, false);
	readWidths("Y_STEPS", keywordValue(disc, "Y_STEPS"), grid.YSteps, false);
	readWidths("Z_STEPS", keywordValue(disc, "Z_STEPS"), grid.ZSteps, true);
	appendInfo(tr("Grid: %1/%2/%3").arg(grid.XSteps.m_data.size()).arg(grid.YSteps.m_data.size())
		.arg(grid.ZSteps.m_data.size()));
	if (!thetaZ.empty()) {
		const double theta = ZEK::string2val<double>(thetaZ);
		if (!std::isfinite(theta))
			throw ZEK::Exception(ZEK::MessageFormatter("Invalid value '%1' of THETA_Z.").arg(thetaZ),
				"[KorProjectImportDialog::importDisc]");
		grid.ThetaZ.set("ThetaZ", theta, ZEK::Unit("Deg"));
	}
	std::reverse(grid.YSteps.m_data.begin(), grid.YSteps.m_data.end());

	appendInfo(tr("Assignments:"));
	std::vector<std::vector<std::string> > blocks;
	explodeBlocks(m_sections[S_Assignments], "SELECTION", blocks);
	const unsigned int rows = std::max<unsigned int>(1, static_cast<unsigned int>(grid.YSteps.m_data.size()));
	const long long gridSize[3] = { static_cast<long long>(grid.XSteps.m_data.size()), static_cast<long long>(rows),
		static_cast<long long>(grid.ZSteps.m_data.size()) };
	for (const std::vector<std::string> & block : blocks) {
		KORVINA::Assignment a;
		a.m_reference = keywordValue(block, "NAME");
		// a block that lacks what every assignment has is where a cut file ends
		const char * missing = nullptr;
		for (const char * keyword : { "RANGE", "TYPE", "LOCATION" })
			if (missing == nullptr && findKeywordLine(block, keyword).empty())
				missing = keyword;
		if (missing != nullptr) {
			appendError(tr("The file ends inside a SELECTION block: the assignment of '%1' has no %2, the file seems "
				"to be cut off; the assignment is skipped.").arg(html(a.m_reference), missing));
			continue;
		}
		const std::string rangeText = keywordValue(block, "RANGE");
		const std::array<long long, 6> indexes = readRangeIndexes(rangeText);
		const std::string type = keywordValue(block, "TYPE");
		const bool boundaryCondition = type == "BOUNDARYCOND";
		if (!boundaryCondition) {
			const auto it = assignmentTypes().find(type);
			if (it == assignmentTypes().end()) {
				appendWarning(tr("Unknown assignment type '%1'.").arg(html(type)));
				continue;
			}
			a.m_type = static_cast<KORVINA::Assignment::type_t>(it->second);
		}

		// a range beyond the grid would be mirrored into nonsense below; such an assignment goes
		bool inside = true;
		for (int d = 0; d < 3; ++d)
			inside = inside && indexes[d] >= 0 && indexes[d + 3] < gridSize[d];
		if (!inside) {
			appendError(tr("Range '%2' of the assignment of '%1' lies outside the grid of %3 x %4 x %5 elements, "
				"removing the assignment.").arg(html(a.m_reference), html(rangeText)).arg(gridSize[0])
				.arg(gridSize[1]).arg(gridSize[2]));
			continue;
		}
		a.m_range.set(static_cast<unsigned int>(indexes[0]), static_cast<unsigned int>(indexes[1]),
			static_cast<unsigned int>(indexes[2]), static_cast<unsigned int>(indexes[3]),
			static_cast<unsigned int>(indexes[4]), static_cast<unsigned int>(indexes[5]));

		const unsigned int oldBottom = a.m_range.m_bottom;
		a.m_range.m_bottom = rows - 1 - a.m_range.m_top;
		a.m_range.m_top = rows - 1 - oldBottom;

		if (a.m_type == KORVINA::Assignment::AT_Output) {
			const std::size_t dot = a.m_reference.rfind('.');
			if (dot != std::string::npos)
				a.m_reference.erase(dot);
		}

		std::vector<std::string> tokens;
		ZEK::explodeWithFlags(keywordValue(block, "LOCATION"), tokens, ZEK::BLANKS, 0);
		if (tokens.empty())
			tokens.emplace_back();
		for (const std::string & token : tokens) {
			const auto loc = locations().find(token);
			if (loc == locations().end())
				throw ZEK::Exception(ZEK::MessageFormatter("Unknown location type '%1'").arg(token),
					"[KorProjectImportDialog::importDisc]");
			if (boundaryCondition) {
				bcAssignments[BCAssignmentKey(loc->second, a.m_range)].push_back(a.m_reference);
				continue;
			}
			a.m_location = loc->second;
			m_project.m_assignments.m_assignments.push_back(a);
			appendInfo(tr("&nbsp;&nbsp;%1 : %2 : %3").arg(html(a.m_reference),
				html(a.m_range.formattedString()),
				QString(KORVINA::KeywordList::Keyword("Assignment::location_t", loc->second))));
		}
	}
}


void KorProjectImportDialog::checkMaterialCoverage() {
	const KORVINA::Disc & grid = m_project.m_disc;
	const std::size_t size[3] = { std::max<std::size_t>(1, grid.XSteps.m_data.size()),
		std::max<std::size_t>(1, grid.YSteps.m_data.size()), std::max<std::size_t>(1, grid.ZSteps.m_data.size()) };
	// a grid too large to count (the solver check then stays the only one)
	const std::size_t elements = size[0] * size[1] * size[2];
	if (size[1] > 100000000 / size[0] || size[2] > 100000000 / (size[0] * size[1]))
		return;
	// the number of materials of each element, counted up to two, and whether VOID is assigned
	// to it (it then is a void, also over a material: that is no second material); a project
	// without any material assignment is one the solver refuses itself
	std::vector<unsigned char> count(elements, 0);
	std::vector<bool> voids(elements, false);
	bool anyMaterial = false;
	for (const KORVINA::Assignment & a : m_project.m_assignments.m_assignments) {
		if (a.m_type != KORVINA::Assignment::AT_Material || a.m_location != KORVINA::Assignment::AL_Element
			|| a.m_range.m_left == KORVINA::Range::NOT_SET)
			continue;
		anyMaterial = true;
		const bool isVoid = a.m_reference == "VOID";
		const KORVINA::Range & r = a.m_range;
		const std::size_t from[3] = { std::min(r.m_left, r.m_right), std::min(r.m_bottom, r.m_top), std::min(r.m_back, r.m_front) };
		const std::size_t to[3] = { std::max(r.m_left, r.m_right), std::max(r.m_bottom, r.m_top), std::max(r.m_back, r.m_front) };
		if (to[0] >= size[0] || to[1] >= size[1] || to[2] >= size[2])
			continue;
		for (std::size_t z = from[2]; z <= to[2]; ++z)
			for (std::size_t y = from[1]; y <= to[1]; ++y)
				for (std::size_t x = from[0]; x <= to[0]; ++x) {
					const std::size_t i = (z * size[1] + y) * size[0] + x;
					if (isVoid)
						voids[i] = true;
					else
						count[i] = static_cast<unsigned char>(std::min(2, count[i] + 1));
				}
	}
	// the elements of material, before voids count as covered
	std::vector<bool> material(elements, false);
	for (std::size_t i = 0; i < elements; ++i)
		material[i] = count[i] > 0 && !voids[i];
	// what an element is: 0 without anything, 1 a material or a void, 2 more than one material,
	// 3 a void in a wall (one line of elements, in any direction), where nothing passes it
	const bool wall = (size[0] > 1 ? 1 : 0) + (size[1] > 1 ? 1 : 0) + (size[2] > 1 ? 1 : 0) <= 1;
	for (std::size_t i = 0; i < elements; ++i)
		if (voids[i])
			count[i] = wall ? 3 : 1;
	if (!anyMaterial)
		return;
	// runs along a row, named as the file does: rows counted from the top, z only when there are layers
	const auto ranges = [&](unsigned char wanted, std::size_t & total) {
		const int shown = 10;
		QStringList texts;
		std::size_t runs = 0;
		total = 0;
		for (std::size_t z = 0; z < size[2]; ++z)
			for (std::size_t row = 0; row < size[1]; ++row)
				for (std::size_t x = 0; x < size[0]; ++x) {
					const std::size_t y = size[1] - 1 - row;
					const std::size_t first = (z * size[1] + y) * size[0];
					if (count[first + x] != wanted)
						continue;
					std::size_t end = x;
					while (end + 1 < size[0] && count[first + end + 1] == wanted)
						++end;
					total += end - x + 1;
					if (++runs <= shown)
						texts << (size[2] > 1 ? QString("%1 %2 %3 %4 %5 %6").arg(x).arg(row).arg(z).arg(end).arg(row).arg(z)
											   : QString("%1 %2 %3 %4").arg(x).arg(row).arg(end).arg(row));
					x = end;
				}
		if (runs > shown)
			texts << tr("and %1 more").arg(runs - shown);
		return texts.join("; ");
	};
	std::size_t uncovered = 0;
	const QString gaps = ranges(0, uncovered);
	// in a wall they are a gap that gives a wrong flux; in a 2D or 3D construction the solver
	// calculates them as voids, like elements VOID is assigned to (an L shape, a hole)
	if (uncovered > 0 && wall) {
		appendError(tr("No material is assigned to %1 of the %2 elements of the grid (RANGE as in the file): %3. "
			"They would be calculated without material; the project is not offered for opening.")
			.arg(uncovered).arg(elements).arg(gaps));
		m_runnable = false;
	}
	else if (uncovered > 0)
		appendWarning(tr("No material is assigned to %1 of the %2 elements of the grid (RANGE as in the file): %3. "
			"They are calculated as voids, as if VOID were assigned to them.")
			.arg(uncovered).arg(elements).arg(gaps));
	// a void in a wall cuts it in two: no flux passes, as through an element without material
	std::size_t wallVoids = 0;
	const QString voidRanges = wall ? ranges(3, wallVoids) : QString();
	if (wallVoids > 0) {
		appendError(tr("VOID is assigned to %1 of the %2 elements of the wall (RANGE as in the file): %3. "
			"Nothing would pass through them; the project is not offered for opening.")
			.arg(wallVoids).arg(elements).arg(voidRanges));
		m_runnable = false;
	}
	// in 2D and 3D: voids (or elements without material) that cut the construction in parts, as a
	// whole column of VOID does, let nothing pass between them
	if (!wall && (uncovered > 0 || std::find(voids.begin(), voids.end(), true) != voids.end())) {
		std::vector<bool> seen(elements, false);
		std::size_t parts = 0;
		std::vector<std::size_t> pending;
		for (std::size_t start = 0; start < elements; ++start) {
			if (!material[start] || seen[start])
				continue;
			++parts;
			seen[start] = true;
			pending.push_back(start);
			while (!pending.empty()) {
				const std::size_t i = pending.back();
				pending.pop_back();
				const std::size_t x = i % size[0];
				const std::size_t y = (i / size[0]) % size[1];
				const std::size_t z = i / (size[0] * size[1]);
				const std::size_t step[3] = { 1, size[0], size[0] * size[1] };
				const std::size_t at[3] = { x, y, z };
				for (int d = 0; d < 3; ++d) {
					if (at[d] > 0 && material[i - step[d]] && !seen[i - step[d]]) {
						seen[i - step[d]] = true;
						pending.push_back(i - step[d]);
					}
					if (at[d] + 1 < size[d] && material[i + step[d]] && !seen[i + step[d]]) {
						seen[i + step[d]] = true;
						pending.push_back(i + step[d]);
					}
				}
			}
		}
		if (parts > 1)
			appendWarning(tr("VOID or elements without material cut the construction into %1 parts that do not touch: "
				"nothing passes between them. Check the construction in the converted project.").arg(parts));
	}
	std::size_t doubled = 0;
	const QString overlaps = ranges(2, doubled);
	if (doubled > 0)
		appendWarning(tr("More than one material is assigned to %1 elements of the grid (RANGE as in the file): %2. "
			"Check the material of these elements in the converted project.").arg(doubled).arg(overlaps));
}
