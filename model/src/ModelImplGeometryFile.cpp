// The geometry file that every result file of a run refers to by name and hash.

#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/KilledRunFiles.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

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

/*! The name of the file a temporary file "<name>.tmp<pid>" (or "<name>.tmp<pid>.tmp<pid>") is
	written for; empty for another name. */
std::string nameOfTemporary(std::string name) {
	bool temporary = false;
	for (int marks = 0; marks < 2; ++marks) {
		const std::size_t at = name.rfind(".tmp");
		if (at == std::string::npos || at == 0 || at + 4 == name.size()
			|| name.find_first_not_of("0123456789", at + 4) != std::string::npos)
			break;
		name.erase(at);
		temporary = true;
	}
	return temporary ? name : std::string();
}

/*! Removes what runs killed before their first rows left for the project's geometry files of
	either form ("<project>_<number>.g6a", ".g6b"), whatever their number: a run of an edited
	geometry writes a file of a name of its own, which no later run may write again. The earlier
	files a fresh run killed on the way set aside go only with setAsideToo (see
	KilledRunFiles::removeLeftFor()). */
void removeStaleGeometryTemporaries(const ZEK::Path & resultsDir, const std::string & baseName, bool setAsideToo) {
	namespace fs = std::filesystem;
	const std::string prefix = baseName + "_";
	std::set<std::string> names;
	std::error_code ec;
	for (fs::directory_iterator it(fs::u8path(resultsDir.str()), ec), end; !ec && it != end; it.increment(ec)) {
		const std::string name = nameOfTemporary(it->path().filename().u8string());
		if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0)
			continue;
		const std::string extension = name.substr(name.size() - 4);
		const std::string number = name.substr(prefix.size(), name.size() - prefix.size() - 4);
		if ((extension == ".g6a" || extension == ".g6b") && number.find_first_not_of("0123456789") == std::string::npos)
			names.insert(name);
	}
	for (const std::string & name : names)
		KilledRunFiles::removeLeftFor(ZEK::Path(resultsDir.str() + "/" + name), setAsideToo);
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
	// what runs killed before their first rows left beside it and beside the project's other
	// geometry files (of their names only); the earlier files a fresh run killed on the way set
	// aside stay until this run's files take their place
	removeStaleGeometryTemporaries(m_dirs.resultsDir, baseName, false);
	KilledRunFiles::removeLeftFor(geo.m_filename);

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
