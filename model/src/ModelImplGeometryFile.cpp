// The geometry file that every result file of a run refers to by name and hash.

#include <KORVINA_MODEL/ModelImpl.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <ZEK/Exception.h>
#include <ZEK/FileStreams.h>
#include <ZEK/MathFunctions.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/SafeFileReplacement.h>

#include <TABLO/GeoFile.h>

namespace KORVINA_MODEL {

namespace {

/*! The project text that decides the geometry file name: the lines after the first line with
	"<Materials>" up to the line with "</Discretization>", joined without line breaks. A trailing
	carriage return is dropped from every line, so that CR LF and LF files give the same text. */
std::string geometryDefiningText(std::istream & in) {
	std::string line;
	bool inside = false;
	std::string text;
	while (std::getline(in, line)) {
		if (!line.empty() && line.back() == '\r')
			line.pop_back();
		if (!inside) {
			inside = line.find("<Materials>") != std::string::npos;
			continue;
		}
		if (line.find("</Discretization>") != std::string::npos)
			break;
		text += line;
	}
	return text;
}


/*! Removes the temporary geometry files of the project's names ("<baseName>_<digits>.g6a.tmp<pid>",
	".g6b") that processes no longer running left in the results folder (see
	ZEK::SafeFileReplacement::removeStaleTemporariesOf()): those of other versions of the project.
	Names of other projects stay. */
void removeStaleGeometryTemporaries(const ZEK::Path & resultsDir, const std::string & baseName) {
	namespace fs = std::filesystem;
	if (!resultsDir.isValid())
		return;
	const std::string lead = baseName + "_";
	std::vector<std::string> names;
	std::error_code ec;
	for (fs::directory_iterator it(fs::u8path(resultsDir.str()), ec), end; !ec && it != end; it.increment(ec)) {
		const std::string name = it->path().filename().u8string();
		if (name.compare(0, lead.size(), lead) != 0)
			continue;
		const std::size_t digitsEnd = name.find_first_not_of("0123456789", lead.size());
		if (digitsEnd == lead.size() || digitsEnd == std::string::npos)
			continue;
		for (const char * extension : { ".g6a.tmp", ".g6b.tmp" })
			if (name.compare(digitsEnd, 8, extension) == 0)
				names.push_back(name.substr(0, digitsEnd + 4));
	}
	for (const std::string & name : names)
		ZEK::SafeFileReplacement::removeStaleTemporariesOf(ZEK::Path(resultsDir.str() + "/" + name));
}

} // namespace


void ModelImpl::createGeometryFile(std::string & geoFileName, std::uint32_t & geoFileHash, bool restart) {
	const char * const FUNC_ID = "[ModelImpl::createGeometryFile]";

	TABLO::GeoFile geo;
	for (const PORA::Material & m : m_materials) {
		TABLO::GeoFile::MaterialData data;
		data.m_ID = m.m_ID;
		data.m_color = m.m_identification.m_color;
		data.m_name = m.m_identification.m_name.string("en", true);
		geo.m_materialsVector.push_back(data);
	}

	const KORVINA::Disc & disc = m_project.m_disc;
	geo.m_grid.m_xWidths = disc.XSteps.m_data;
	geo.m_grid.m_yWidths = disc.YSteps.m_data;
	geo.m_grid.m_zWidths = disc.ZSteps.m_data;
	geo.m_grid.updateGridType();

	geo.m_elementsVector.reserve(m_elements.size());
	for (const Element & e : m_elements) {
		TABLO::GeoFile::ElementGeometry g;
		g.m_number = e.m_number;
		g.m_i = e.m_i;
		g.m_j = e.m_j;
		g.m_k = e.m_k;
		// position of the element's material in the table above
		if (e.m_material != nullptr && !m_materials.empty() && e.m_material >= m_materials.data()
			&& e.m_material < m_materials.data() + m_materials.size())
		{
			g.m_matIdx = static_cast<std::uint32_t>(e.m_material - m_materials.data());
		}
		g.m_x = e.m_x;
		g.m_y = e.m_y;
		g.m_z = e.m_z;
		geo.m_elementsVector.push_back(g);
	}

	geo.m_sidesVector.reserve(m_sides.size());
	for (const Side & s : m_sides) {
		TABLO::GeoFile::SideGeometry g;
		g.m_number = static_cast<std::uint32_t>(s.m_number);
		g.m_i = s.m_column;
		g.m_j = s.m_row;
		g.m_k = s.m_stack;
		g.m_orientation = static_cast<std::uint32_t>(s.m_direction);
		g.m_x = s.m_x;
		g.m_y = s.m_y;
		g.m_z = s.m_z;
		geo.m_sidesVector.push_back(g);
	}

	const ZEK::Flag & binary = m_project.m_outputs.m_binaryFormat;
	geo.m_binary = !binary.name.empty() && binary.state;

	// projects that agree in materials and discretisation share one geometry file
	const ZEK::Path projectPath(m_projectDir.str() + "/" + m_projectFileName);
	std::ifstream in;
	if (!ZEK::openInputFileStream(in, projectPath))
		throw ZEK::Exception(ZEK::MessageFormatter("Cannot read project file '%1'.").arg(projectPath), FUNC_ID);
	const std::uint32_t nameHash = ZEK::superFastHash(geometryDefiningText(in));
	const std::string baseName = ZEK::Path(m_projectFileName).withoutExtension().filename().str();
	geo.m_filename = ZEK::Path(m_dirs.resultsDir.str() + "/" + baseName + "_" + std::to_string(nameHash));
	geo.adjustFileName();
	// what a run killed while writing it left beside it (of its name only), and what runs of other
	// versions of the project killed before their first row left for geometry files of their
	// names (the file waits beside its name for the first row)
	removeStaleGeometryTemporaries(m_dirs.resultsDir, baseName);
	ZEK::SafeFileReplacement::removeStaleTemporariesOf(geo.m_filename);

	geoFileName = geo.m_filename.filename().str();
	geoFileHash = geo.hashCode();
	// a continued run writes nothing before its checks have passed: the file is written with its
	// first rows
	if (restart)
		m_pendingGeoFile = std::make_shared<const TABLO::GeoFile>(std::move(geo));
	else
		writeGeometryFile(geo);
}


void ModelImpl::writeGeometryFile(const TABLO::GeoFile & geo) {
	try {
		geo.write();
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Error writing geometry file '%1'.").arg(geo.m_filename),
							 "[ModelImpl::createGeometryFile]");
	}
}


std::shared_ptr<ZEK::SafeFileReplacement> ModelImpl::writeGeometryFileAside(const TABLO::GeoFile & geo) {
	try {
		return geo.writeAside();
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Error writing geometry file '%1'.").arg(geo.m_filename),
							 "[ModelImpl::createGeometryFile]");
	}
}

} // namespace KORVINA_MODEL
