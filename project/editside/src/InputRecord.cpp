#include <KORVINA/InputRecord.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>

#include <tinyxml.h>

#include <ZEK/Exception.h>
#include <ZEK/FileStreams.h>
#include <ZEK/MD5Context.h>
#include <ZEK/SafeFileReplacement.h>

#include <KORVINA/Init.h>
#include <KORVINA/Interval.h>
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

/*! The format a result line gives for a geometry file of the run. */
const char * const GEOMETRY_FORMAT = "geometry";

/*! The element name of the line that records the project directory. */
const char * const PROJECT_DIRECTORY = "Project Directory";

/*! The path in one form, "." and ".." taken out. */
std::string normalized(const std::string & path) {
	std::string text = std::filesystem::path(path).lexically_normal().generic_string();
	while (text.size() > 1 && text.back() == '/')
		text.pop_back();
	return text;
}

/*! The place of a file: relative to the project directory for a file inside it (marked by a
	leading tab, which no absolute path has), else its path. */
std::string placeOf(const std::string & path, const std::string & projectDirectory) {
	const std::string file = normalized(path);
	if (projectDirectory.empty())
		return file;
	std::string prefix = normalized(projectDirectory);
	if (prefix.empty() || prefix == ".")
		return file;
	if (prefix.back() != '/')
		prefix += '/';
	if (file.size() > prefix.size() && file.compare(0, prefix.size(), prefix) == 0)
		return '\t' + file.substr(prefix.size());
	return file;
}

} // namespace


InputRecord InputRecord::of(const Project & project, const ZEK::Path & projectDirectory) {
	return of(project, projectDirectory, project.m_placeholders);
}


InputRecord InputRecord::of(const Project & project, const ZEK::Path & projectDirectory,
							const ZEK::Path::PlaceholderMap & projectPlaceholders)
{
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
	// the settings as a continued run may have them: another end of the run only
	{
		Init settings = project.m_init;
		settings.m_interval.m_para[Interval::IP_END].clear();
		settings.m_interval.m_para[Interval::IP_DURATION].clear();
		record.m_settingsWithoutEndHash = ZEK::md5_hex(sectionText([&](TiXmlElement * r) { settings.writeXML(r, true); }));
	}

	ZEK::Path::PlaceholderMap placeholders = projectPlaceholders;
	if (placeholders.find(PROJECT_DIRECTORY) == placeholders.end())
		placeholders[PROJECT_DIRECTORY] = projectDirectory;
	if (placeholders[PROJECT_DIRECTORY].isValid() && !placeholders[PROJECT_DIRECTORY].hasPlaceholder())
		record.m_projectDirectory = normalized(placeholders[PROJECT_DIRECTORY].absolutePath().str());
	std::vector<ZEK::Path> files;
	for (const MaterialReference & m : project.m_materials.m_materials)
		files.push_back(m.m_filename);
	for (const ClimateCond & c : project.m_conditions.m_climateConditions)
		files.push_back(c.m_filename);
	files.push_back(project.m_init.m_climateDataFilePath);
	files.push_back(project.m_init.m_modelSettingsSalt.m_saltDatabase);
	files.push_back(project.m_init.m_modelSettingsVOC.m_vocDatabase);
	// the quantities the solver adds from the project directory
	files.push_back(placeholders[PROJECT_DIRECTORY] / "quantities.txt");
	auto add = [&record](const ZEK::Path & resolved) {
		const std::string path = resolved.absolutePath().str();
		for (const File & r : record.m_files)
			if (r.m_path == path)
				return;
		record.m_files.push_back(File{ path, fileHash(resolved) });
	};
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
		if (resolved.isFile()) {
			add(resolved);
			continue;
		}
		if (!resolved.isDirectory())
			continue;	// missing files are named by the run itself
		// a database directory: every file the run may read from it, in a fixed order
		std::vector<std::string> inside;
		std::error_code ec;
		for (std::filesystem::recursive_directory_iterator it(resolved.str(), ec), end; !ec && it != end; it.increment(ec))
			if (it->is_regular_file(ec))
				inside.push_back(it->path().string());
		std::sort(inside.begin(), inside.end());
		for (const std::string & file : inside)
			add(ZEK::Path(file));
	}
	return record;
}


ZEK::Path InputRecord::recordFile(const ZEK::Path & outputRoot) {
	return outputRoot / "var" / "inputs.txt";
}


std::string InputRecord::text() const {
	std::ostringstream out;
	out << RECORD_HEADER << '\n';
	if (!m_projectDirectory.empty())
		out << "folder\t" << PROJECT_DIRECTORY << '\t' << m_projectDirectory << '\n';
	for (const Section & s : m_sections)
		out << "section\t" << s.m_name << '\t' << s.m_hash << '\n';
	for (const File & f : m_files)
		out << "file\t" << f.m_hash << '\t' << f.m_path << '\n';
	if (!m_settingsWithoutEndHash.empty())
		out << "continuable\tInit\t" << m_settingsWithoutEndHash << '\n';
	if (hasSpan()) {
		std::ostringstream span;
		span.precision(17);
		span << "span\t" << m_spanStart << '\t' << m_spanEnd << '\n';
		out << span.str();
	}
	for (const auto & r : m_resultFiles)
		out << "result\t" << r.second << '\t' << r.first << '\n';
	for (const std::string & g : m_geometryFiles)
		out << "result\t" << GEOMETRY_FORMAT << '\t' << g << '\n';
	return out.str();
}


void InputRecord::write(const ZEK::Path & file) const {
	// the run's own record: a backup sharing it through a hard link keeps the old one
	const char * const FUNC_ID = "[InputRecord::write]";
	ZEK::SafeFileReplacement replacement(file, true);
	replacement.open(FUNC_ID) << text();
	replacement.commit(FUNC_ID);
}


bool InputRecord::read(const ZEK::Path & file, ReadFault * fault) {
	*this = InputRecord();
	ReadFault none;
	ReadFault & why = fault != nullptr ? *fault : none;
	why = ReadFault();
	auto refuse = [&](ReadFault::Kind kind, std::size_t lineNumber, const std::string & text) {
		*this = InputRecord();
		why.m_kind = kind;
		why.m_line = lineNumber;
		why.m_text = text;
		return false;
	};
	// missing only when nothing has the name: a link to nothing, a directory or a pipe there is a
	// record that cannot be opened (a pipe is not opened at all, it would wait for a writer)
	std::error_code ec;
	const std::filesystem::path where(file.str());
	if (!file.isValid() || !std::filesystem::exists(std::filesystem::symlink_status(where, ec)))
		return refuse(ReadFault::Missing, 0, std::string());
	if (!std::filesystem::is_regular_file(std::filesystem::status(where, ec)))
		return refuse(ReadFault::NotOpened, 0, std::string());
	std::ifstream in;
	if (!ZEK::openInputFileStream(in, file))
		return refuse(ReadFault::NotOpened, 0, std::string());
	std::string line;
	std::size_t lineNumber = 1;
	// a record saved by an editor with Windows line ends: the '\r' is no part of the line
	auto nextLine = [&in, &line] {
		if (!std::getline(in, line))
			return false;
		if (!line.empty() && line.back() == '\r')
			line.pop_back();
		return true;
	};
	if (!nextLine())
		return refuse(ReadFault::NoSections, 0, std::string());
	// an editor may have put a byte-order mark before the header: it is no part of it
	if (line.compare(0, 3, "\xEF\xBB\xBF") == 0)
		line.erase(0, 3);
	if (line != RECORD_HEADER)
		return refuse(ReadFault::UnknownLine, 1, line);
	while (nextLine()) {
		++lineNumber;
		const std::size_t a = line.find('\t');
		const std::size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
		if (b == std::string::npos)
			return refuse(ReadFault::UnknownLine, lineNumber, line);
		const std::string kind = line.substr(0, a);
		const std::string first = line.substr(a + 1, b - a - 1);
		const std::string second = line.substr(b + 1);
		if (kind == "section")
			m_sections.push_back(Section{ first, second });
		else if (kind == "file")
			m_files.push_back(File{ second, first });
		else if (kind == "folder" && first == PROJECT_DIRECTORY && !second.empty())
			m_projectDirectory = second;
		else if (kind == "continuable")
			m_settingsWithoutEndHash = second;
		else if (kind == "result" && first == GEOMETRY_FORMAT)
			m_geometryFiles.push_back(second);
		else if (kind == "result")
			m_resultFiles.emplace_back(second, first);
		else if (kind == "span") {
			char * endFirst = nullptr;
			char * endSecond = nullptr;
			const double start = std::strtod(first.c_str(), &endFirst);
			const double end = std::strtod(second.c_str(), &endSecond);
			if (endFirst == first.c_str() || *endFirst != '\0' || endSecond == second.c_str() || *endSecond != '\0'
				|| !std::isfinite(start) || !std::isfinite(end) || end < start)
				return refuse(ReadFault::UnknownLine, lineNumber, line);
			m_spanStart = start;
			m_spanEnd = end;
		}
		else
			return refuse(ReadFault::UnknownLine, lineNumber, line);
	}
	if (in.bad())
		return refuse(ReadFault::NotOpened, 0, std::string());
	if (m_sections.empty())
		return refuse(ReadFault::NoSections, 0, std::string());
	return true;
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


std::string InputRecord::projectDirectoryFromFiles(const InputRecord & present) const {
	if (present.m_projectDirectory.empty())
		return std::string();
	const std::string presentDirectory = normalized(present.m_projectDirectory) + "/";
	// each recorded file at the place of a present one votes for the folder above that place
	std::map<std::string, int> votes;
	for (const File & p : present.m_files) {
		const std::string now = normalized(p.m_path);
		if (now.size() <= presentDirectory.size() || now.compare(0, presentDirectory.size(), presentDirectory) != 0)
			continue;
		const std::string place = "/" + now.substr(presentDirectory.size());
		for (const File & f : m_files) {
			const std::string then = normalized(f.m_path);
			if (then.size() > place.size() && then.compare(then.size() - place.size(), place.size(), place) == 0)
				++votes[then.substr(0, then.size() - place.size())];
		}
	}
	std::string best;
	int most = 0;
	for (const auto & v : votes)
		if (v.second > most && !v.first.empty()) {
			best = v.first;
			most = v.second;
		}
	return best;
}


std::vector<std::string> InputRecord::differingFiles(const InputRecord & present) const {
	// a record of an older version does not say which folder the run read the project from: that
	// is the folder its files lie in at the places the present files have in the present folder
	// (a folder moved with its results)
	const std::string ownDirectory = m_projectDirectory.empty() ? projectDirectoryFromFiles(present) : m_projectDirectory;
	// by place in the project folder when both records know theirs, else by path
	const bool byPlace = !ownDirectory.empty() && !present.m_projectDirectory.empty();
	const std::string recordedDirectory = byPlace ? ownDirectory : std::string();
	const std::string presentDirectory = byPlace ? present.m_projectDirectory : std::string();
	std::vector<std::string> differing;
	auto name = [&differing](const std::string & path) {
		if (std::find(differing.begin(), differing.end(), path) == differing.end())
			differing.push_back(path);
	};
	for (const File & f : m_files) {
		// the same file, else the file at its place in the present folder
		const std::string place = placeOf(f.m_path, recordedDirectory);
		const File * now = nullptr;
		for (const File & p : present.m_files)
			if (now == nullptr && normalized(p.m_path) == normalized(f.m_path))
				now = &p;
		for (const File & p : present.m_files)
			if (now == nullptr && placeOf(p.m_path, presentDirectory) == place)
				now = &p;
		if (now != nullptr && now->m_hash == f.m_hash && !f.m_hash.empty())
			continue;
		if (now != nullptr)
			name(now->m_path);
		else if (!place.empty() && place[0] == '\t')
			name((ZEK::Path(presentDirectory) / place.substr(1)).str());
		else
			name(f.m_path);
	}
	for (const File & p : present.m_files) {
		const std::string place = placeOf(p.m_path, presentDirectory);
		bool known = false;
		for (const File & f : m_files)
			known = known || normalized(f.m_path) == normalized(p.m_path) || placeOf(f.m_path, recordedDirectory) == place;
		if (!known)
			name(p.m_path);
	}
	return differing;
}


std::vector<std::string> InputRecord::continuationMismatch(const InputRecord & present) const {
	std::vector<std::string> names;
	for (const std::string & s : differingSections(present)) {
		// the settings may differ by the end of the run only
		if (s == "Init" && !m_settingsWithoutEndHash.empty() && m_settingsWithoutEndHash == present.m_settingsWithoutEndHash)
			continue;
		names.push_back(s);
	}
	if (!m_settingsWithoutEndHash.empty() && m_settingsWithoutEndHash != present.m_settingsWithoutEndHash
		&& std::find(names.begin(), names.end(), "Init") == names.end())
		names.push_back("Init");
	for (const std::string & f : differingFiles(present))
		names.push_back(f);
	return names;
}


bool InputRecord::isResultFile(const std::string & fileName) const {
	for (const auto & r : m_resultFiles)
		if (r.first == fileName)
			return true;
	return false;
}


std::string InputRecord::fileHash(const ZEK::Path & file) {
	// only a regular file is read (a pipe would wait for a writer)
	std::error_code ec;
	if (!std::filesystem::is_regular_file(std::filesystem::status(std::filesystem::path(file.str()), ec)))
		return std::string();
	std::ifstream in;
	if (!ZEK::openInputFileStream(in, file, std::ios_base::binary))
		return std::string();
	const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	if (in.bad())
		return std::string();
	return ZEK::md5_hex(bytes);
}

} // namespace KORVINA
