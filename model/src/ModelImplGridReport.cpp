#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/KilledRunFiles.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iomanip>
#include <locale>
#include <map>
#include <memory>
#include <sstream>


#include <ZEK/Exception.h>
#include <ZEK/FileStreams.h>
#include <ZEK/SafeFileReplacement.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>

namespace KORVINA_MODEL {

namespace {

const char * const FUNC_ID = "[ModelImpl::setupDiscretization]";

void progress(const std::string & text) {
	ZEK::postMessage(text, ZEK::MessageType::Progress, FUNC_ID, 1);
}

/*! One table row: the name in 50 characters, a blank, the value in the default number format. */
std::string tableRow(const std::string & name, double value) {
	std::ostringstream strm;
	strm.imbue(std::locale::classic());
	strm << std::left << std::setw(50) << name << " " << value << "\n";
	return strm.str();
}

} // namespace


void ModelImpl::writeGeometryInfo() {
	const bool twoD = m_project.m_disc.geometry() == KORVINA::Disc::GT_2D;
	const double thickness = twoD && !m_project.m_disc.ZSteps.m_data.empty() ? m_project.m_disc.ZSteps.m_data[0] : 1.0;
	const std::string unitLabel = twoD ? " Area [m2]" : " Volume [m3]";

	// sums per material (in the order of the material list) and per field condition
	std::vector<double> materialSums(m_materials.size(), 0.0);
	std::vector<bool> materialUsed(m_materials.size(), false);
	std::map<const KORVINA::FieldCond *, double> fieldSums;
	for (const Element & e : m_elements) {
		if (e.m_material != nullptr && e.m_material >= m_materials.data() &&
			e.m_material < m_materials.data() + m_materials.size())
		{
			const std::size_t m = static_cast<std::size_t>(e.m_material - m_materials.data());
			materialSums[m] += e.m_volume;
			materialUsed[m] = true;
		}
		for (const KORVINA::FieldCond * fc : e.m_fieldConds)
			fieldSums[fc] += e.m_volume;
	}

	// without a results directory the name would resolve against the file system root
	const ZEK::Path path(m_dirs.resultsDir.str() + "/GeometryInfo.txt");
	if (!m_dirs.resultsDir.isValid())
		throw ZEK::Exception(ZEK::MessageFormatter("Couldn't open file '%1' for writing.").arg(path), FUNC_ID);
	// what a run killed while writing it left beside it (of its name only)
	KilledRunFiles::removeLeftFor(path);
	// a new file in the old one's place once it is complete: a full disk keeps the old file, and
	// a backup sharing the old file through a hard link keeps it
	const std::shared_ptr<ZEK::SafeFileReplacement> replacement = std::make_shared<ZEK::SafeFileReplacement>(path, true);
	m_pendingGeometryInfo.reset();
	std::ostream * file = nullptr;
	try {
		file = &replacement->open(FUNC_ID);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Couldn't open file '%1' for writing.").arg(path), FUNC_ID);
	}
	std::ostream & out = *file;
	out.imbue(std::locale::classic());

	const auto writeTable = [&](const std::string & firstColumn, const std::vector<std::pair<std::string, double> > & rows,
								const std::string & logHeading)
	{
		std::string header = firstColumn;
		header.resize(50, ' ');
		header += unitLabel;
		const std::string rule(header.size(), '-');
		out << header << "\n" << rule << "\n";
		progress("\n");
		progress(logHeading);
		progress(header + "\n");
		progress(rule + "\n");
		for (const auto & row : rows) {
			const std::string text = tableRow(row.first, twoD ? row.second / thickness : row.second);
			out << text;
			progress(text);
		}
	};

	std::vector<std::pair<std::string, double> > materialRows;
	const std::vector<KORVINA::MaterialReference> & refs = m_project.m_materials.m_materials;
	for (std::size_t m = 0; m < m_materials.size(); ++m) {
		if (!materialUsed[m])
			continue;
		std::string name = m < refs.size() ? refs[m].m_displayName : std::string();
		if (name.empty())
			name = m_materials[m].m_identification.m_name.string("en", true);
		materialRows.emplace_back(name, materialSums[m]);
	}
	writeTable("Material", materialRows, "Volumes/areas for used material references:\n\n");

	if (!fieldSums.empty()) {
		std::vector<std::pair<std::string, double> > fieldRows;
		for (const KORVINA::FieldCond & fc : m_project.m_conditions.m_fieldConditions) {
			const auto it = fieldSums.find(&fc);
			if (it != fieldSums.end())
				fieldRows.emplace_back(fc.m_name, it->second);
		}
		out << "\n";
		writeTable("Field Condition", fieldRows, "Volumes/areas for assigned field conditions:\n\n");
	}
	progress("\n");
	// a full disk shows only when the buffer reaches the file: the message names it with its reason
	errno = 0;
	out.flush();
	if (!out)
		throw ZEK::Exception(ZEK::SafeFileReplacement::withReason(ZEK::MessageFormatter("Couldn't write file '%1'.")
							 .arg(path).str(), errno), FUNC_ID);
	// the report takes its place with the run's first row (putSetUpFilesInPlace()), so that a run
	// that writes none (a test of the initialisation) leaves an earlier one beside the results it
	// describes, and no report of its own
	m_pendingGeometryInfo = replacement;
}


void ModelImpl::writeGridSummary() {
	ZEK::MessageIndentor indent;
	ZEK::postFormattedMessage(ZEK::MessageFormatter("Elements                        : %1\n").arg(m_nElements),
							  ZEK::MessageType::Progress, FUNC_ID, 1);
	ZEK::postFormattedMessage(ZEK::MessageFormatter("Sides (total/internal/boundary) : %1/%2/%3\n")
							  .arg(m_nSides).arg(m_nInnerSides).arg(m_nBoundarySides), ZEK::MessageType::Progress, FUNC_ID, 1);
	ZEK::postFormattedMessage(ZEK::MessageFormatter("Half-Bandwidth (element-based)  : %1\n").arg(m_halfBandwidth),
							  ZEK::MessageType::Progress, FUNC_ID, 1);
	m_n = m_nBalanceEquations * static_cast<unsigned int>(m_nElements);
	ZEK::postFormattedMessage(ZEK::MessageFormatter("%1 unknowns (= system size)\n").arg(m_n),
							  ZEK::MessageType::Progress, FUNC_ID, 2);
}


void ModelImpl::collectInterfaceSidesAndProfiles(const ZEK::matrix_3d<Element> & elementMatrix) {
	std::vector<KORVINA::Interface> & interfaces = m_project.m_conditions.m_interfaces;
	for (KORVINA::Interface & iface : interfaces)
		iface.m_sideIndices.clear();
	for (const Side & s : m_sides) {
		if (s.m_interface == nullptr || s.m_interface < interfaces.data() ||
			s.m_interface >= interfaces.data() + interfaces.size())
			continue;
		interfaces[static_cast<std::size_t>(s.m_interface - interfaces.data())].m_sideIndices.push_back(
					static_cast<unsigned int>(s.m_number));
	}
	// the pipe geometry of each boundary side, described by the element next to it
	std::vector<KORVINA::Interface::PipeSide> pipeSides(m_sides.size());
	for (std::size_t k = 0; k < m_sides.size(); ++k) {
		const Side & s = m_sides[k];
		KORVINA::Interface::PipeSide & p = pipeSides[k];
		p.m_direction = s.m_direction;
		p.m_hasLowerElement = s.m_leftElement >= 0;
		p.m_x = s.m_x;
		p.m_y = s.m_y;
		p.m_area = s.m_area;
		const int e = s.m_leftElement >= 0 ? s.m_leftElement : s.m_rightElement;
		if (e >= 0) {
			p.m_elementWidth = m_elements[static_cast<unsigned int>(e)].m_dx;
			p.m_elementHeight = m_elements[static_cast<unsigned int>(e)].m_dy;
		}
	}
	for (KORVINA::Interface & iface : interfaces) {
		std::sort(iface.m_sideIndices.begin(), iface.m_sideIndices.end());
		iface.m_sideIndices.erase(std::unique(iface.m_sideIndices.begin(), iface.m_sideIndices.end()),
								  iface.m_sideIndices.end());
		iface.m_totalArea = 0;
		for (unsigned int k : iface.m_sideIndices)
			iface.m_totalArea += m_sides[k].m_area;
		iface.updatePipeParameters(pipeSides);
	}

	// 1D profiles: runs of material cells along the one row or column of a "2D" grid
	m_profileLayers.clear();
	if (m_project.m_disc.geometry() != KORVINA::Disc::GT_2D)
		return;
	const unsigned int nx = elementMatrix.xSize(), ny = elementMatrix.ySize();
	const bool alongX = ny == 1;
	if (!alongX && nx != 1) {
		m_constructionType = 2;
		return;
	}
	m_constructionType = alongX ? 0 : 1;
	bool previousUsed = false;
	for (unsigned int c = 0; c < (alongX ? nx : ny); ++c) {
		const Element & cell = alongX ? elementMatrix[0][0][c] : elementMatrix[0][c][0];
		if (cell.m_material == nullptr) {
			previousUsed = false;
			continue;
		}
		if (!previousUsed)
			m_profileLayers.emplace_back();
		previousUsed = true;
		ProfileLayer & layer = m_profileLayers.back();
		layer.m_coordinates.push_back(alongX ? cell.m_x : cell.m_y);
		layer.m_volumes.push_back(cell.m_volume);
		layer.m_elementNumbers.push_back(cell.m_number);
	}
}

} // namespace KORVINA_MODEL
