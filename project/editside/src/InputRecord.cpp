#include <KORVINA/InputRecord.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include <tinyxml.h>

#include <ZEK/Exception.h>
#include <ZEK/FileStreams.h>
#include <ZEK/MD5Context.h>
#include <ZEK/SafeFileReplacement.h>

#include <KORVINA/Project.h>
#include <KORVINA/ProjectFileWriter.h>

namespace KORVINA {

namespace {

/*! First line of a record file. */
const char * const RECORD_HEADER = "KORVINA INPUT RECORD 1";

/*! The text the writer gives for one section. */
std::string sectionText(const std::function<void(TiXmlElement *)> & writer) {
	TiXmlDocument doc;
	TiXmlElement * root = ProjectFileWriter::createDocument(doc);
	writer(root);
	TiXmlPrinter printer;
	printer.SetIndent("");
	root->Accept(&printer);
	return std::string(printer.CStr(), printer.Size());
}

} // namespace


InputRecord InputRecord::of(const Project & project, const ZEK::Path & projectDirectory) {
	InputRecord record;
	const std::pair<const char *, std::function<void(TiXmlElement *)> > sections[] = {
		{ "Init", [&](TiXmlElement * r) { project.m_init.writeXML(r, true); } },
		{ "Materials", [&](TiXmlElement * r) { project.m_materials.writeXML(r, true); } },
		{ "Discretization", [&](TiXmlElement * r) { project.m_disc.writeXML(r); } },
		{ "Conditions", [&](TiXmlElement * r) { project.m_conditions.writeXML(r, true); } },
		{ "Outputs", [&](TiXmlElement * r) { project.m_outputs.writeXML(r, true); } },
		{ "Assignments", [&](TiXmlElement * r) { project.m_assignments.writeXML(r, true); } },
		{ "Assessments", [&](TiXmlElement * r) { project.m_assessment.writeXML(r, true); } },
	};
	for (const auto & s : sections)
		record.m_sections.push_back(Section{ s.first, ZEK::md5_hex(sectionText(s.second)) });

	ZEK::Path::PlaceholderMap placeholders = project.m_placeholders;
	if (placeholders.find("Project Directory") == placeholders.end())
		placeholders["Project Directory"] = projectDirectory;
	std::vector<ZEK::Path> files;
	for (const MaterialReference & m : project.m_materials.m_materials)
		files.push_back(m.m_filename);
	for (const ClimateCond & c : project.m_conditions.m_climateConditions)
		files.push_back(c.m_filename);
	files.push_back(project.m_init.m_climateDataFilePath);
	files.push_back(project.m_init.m_modelSettingsSalt.m_saltDatabase);
	files.push_back(project.m_init.m_modelSettingsVOC.m_vocDatabase);
	for (const ZEK::Path & f : files) {
		if (!f.isValid())
			continue;
		ZEK::Path resolved;
		try {
			resolved = f.withReplacedPlaceholders(placeholders);
		}
		catch (std::exception &) {
			continue;
		}
		if (!resolved.isFile())
			continue;	// directories (databases) and missing files are named by the run itself
		const std::string path = resolved.absolutePath().str();
		bool known = false;
		for (const File & r : record.m_files)
			known = known || r.m_path == path;
		if (!known)
			record.m_files.push_back(File{ path, fileHash(resolved) });
	}
	return record;
}


ZEK::Path InputRecord::recordFile(const ZEK::Path & outputRoot) {
	return outputRoot / "var" / "inputs.txt";
}


void InputRecord::write(const ZEK::Path & file) const {
	std::ostringstream out;
	out << RECORD_HEADER << '\n';
	for (const Section & s : m_sections)
		out << "section\t" << s.m_name << '\t' << s.m_hash << '\n';
	for (const File & f : m_files)
		out << "file\t" << f.m_hash << '\t' << f.m_path << '\n';
	ZEK::SafeFileReplacement::replace(file, out.str(), "[InputRecord::write]");
}


bool InputRecord::read(const ZEK::Path & file) {
	m_sections.clear();
	m_files.clear();
	std::ifstream in;
	if (!ZEK::openInputFileStream(in, file))
		return false;
	std::string line;
	if (!std::getline(in, line) || line != RECORD_HEADER)
		return false;
	while (std::getline(in, line)) {
		const std::size_t a = line.find('\t');
		const std::size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
		if (b == std::string::npos)
			return false;
		const std::string kind = line.substr(0, a);
		const std::string first = line.substr(a + 1, b - a - 1);
		const std::string second = line.substr(b + 1);
		if (kind == "section")
			m_sections.push_back(Section{ first, second });
		else if (kind == "file")
			m_files.push_back(File{ second, first });
		else
			return false;
	}
	return !m_sections.empty();
}


std::vector<std::string> InputRecord::differingSections(const InputRecord & other) const {
	std::vector<std::string> names;
	for (const Section & s : m_sections) {
		bool same = false;
		for (const Section & o : other.m_sections)
			same = same || (o.m_name == s.m_name && o.m_hash == s.m_hash);
		if (!same)
			names.push_back(s.m_name);
	}
	for (const Section & o : other.m_sections) {
		bool known = false;
		for (const Section & s : m_sections)
			known = known || o.m_name == s.m_name;
		if (!known)
			names.push_back(o.m_name);
	}
	return names;
}


std::vector<std::string> InputRecord::changedFiles() const {
	std::vector<std::string> changed;
	for (const File & f : m_files)
		if (f.m_hash.empty() || fileHash(ZEK::Path(f.m_path)) != f.m_hash)
			changed.push_back(f.m_path);
	return changed;
}


std::string InputRecord::fileHash(const ZEK::Path & file) {
	std::ifstream in;
	if (!ZEK::openInputFileStream(in, file, std::ios_base::binary))
		return std::string();
	const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	if (in.bad())
		return std::string();
	return ZEK::md5_hex(bytes);
}

} // namespace KORVINA
