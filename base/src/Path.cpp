#include <ZEK/Path.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/StringUtils.h>

namespace fs = std::filesystem;

namespace ZEK {

namespace {

/*! Absolute in the sense of this class: first character "/" or second character ":". */
bool isAbsoluteText(const std::string & text) {
	return !text.empty() && (text[0] == '/' || (text.size() > 1 && text[1] == ':'));
}

/*! True when the component is exactly "$" + open + name + close; name receives the name. */
bool componentPlaceholderName(const std::string & component, char open, char close, std::string & name) {
	if (component.size() < 3 || component[0] != '$' || component[1] != open || component.back() != close)
		return false;
	name = component.substr(2, component.size() - 3);
	return true;
}

/*! Upper limit of the length of a path with its placeholders replaced (the longest path the
	Windows file API accepts). */
const std::size_t MAX_RESOLVED_PATH_LENGTH = 32767;

std::string placeholderText(const std::string & name, char open, char close) {
	return std::string("$") + open + name + close;
}

/*! Searches the placeholder table for a chain of values that leads from 'start' back to a placeholder
	already on the chain. Returns the chain as "${a} -> ${b} -> ${a}", or an empty text if there is none. */
std::string findPlaceholderCycle(const Path::PlaceholderMap & placeholders, const std::string & start,
	char open, char close)
{
	// depth-first search; the stack of frames is the current chain
	std::vector<std::string> finished;
	struct Frame {
		std::string name;
		std::vector<std::string> refs;
		std::size_t next;
	};
	std::vector<Frame> stack;
	auto makeFrame = [&](const std::string & name) {
		Frame f{name, {}, 0};
		auto it = placeholders.find(name);
		if (it != placeholders.end()) {
			std::vector<std::string> components;
			explode(it->second.str(), components, '/', false);
			for (const std::string & c : components) {
				std::string ref;
				if (componentPlaceholderName(c, open, close, ref) && placeholders.count(ref) != 0)
					f.refs.push_back(ref);
			}
		}
		return f;
	};
	stack.push_back(makeFrame(start));
	while (!stack.empty()) {
		Frame & top = stack.back();
		if (top.next == top.refs.size()) {
			finished.push_back(top.name);
			stack.pop_back();
			continue;
		}
		const std::string ref = top.refs[top.next++];
		auto onChain = std::find_if(stack.begin(), stack.end(), [&](const Frame & f) { return f.name == ref; });
		if (onChain != stack.end()) {
			std::string text;
			for (auto it = onChain; it != stack.end(); ++it)
				text += placeholderText(it->name, open, close) + " -> ";
			return text + placeholderText(ref, open, close);
		}
		if (std::find(finished.begin(), finished.end(), ref) == finished.end())
			stack.push_back(makeFrame(ref));
	}
	return std::string();
}

/*! Moves one entry to a destination that is the entry's new name. Falls back to copy and remove across
	file systems and merges a directory into an existing directory of the same name. */
void moveEntry(const fs::path & from, const fs::path & to, std::error_code & ec) {
	ec.clear();
	fs::rename(from, to, ec);
	if (!ec)
		return;
	if (ec == std::errc::cross_device_link) {
		// copy first; the source is removed only when the copy is complete
		std::error_code statusEc;
		const bool targetExisted = fs::exists(fs::symlink_status(to, statusEc));
		ec.clear();
		fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks
			| fs::copy_options::overwrite_existing, ec);
		if (ec) {
			std::error_code ignored;
			if (!targetExisted)
				fs::remove_all(to, ignored);
			return;
		}
		fs::remove_all(from, ec);
		return;
	}
	std::error_code fromEc, toEc;
	if ((ec == std::errc::directory_not_empty || ec == std::errc::file_exists)
		&& fs::is_directory(fs::symlink_status(from, fromEc)) && fs::is_directory(fs::symlink_status(to, toEc)))
	{
		// the target already holds a directory of that name: move the contents into it
		ec.clear();
		std::vector<fs::path> entries;
		for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec))
			entries.push_back(it->path());
		if (ec)
			return;
		for (const fs::path & entry : entries) {
			moveEntry(entry, to / entry.filename(), ec);
			if (ec)
				return;
		}
		fs::remove(from, ec);
	}
}

/*! The system calls end a path at a NUL character: such a text would address another entry. */
bool hasNul(const std::string & text) {
	return text.find('\0') != std::string::npos;
}

/*! True when 'ancestor' is the same directory as 'path' or one of its parents (component-wise). */
bool isSameOrAncestor(const fs::path & ancestor, const fs::path & path) {
	auto a = ancestor.begin();
	auto p = path.begin();
	for (; a != ancestor.end(); ++a, ++p) {
		if (a->empty())
			continue; // trailing separator
		if (p == path.end() || *a != *p)
			return false;
	}
	return true;
}

} // namespace


Path::Path(const std::string & text) {
	set(text);
}


Path::Path(const char * text) {
	set(text != nullptr ? text : "");
}


Path & Path::operator=(const std::string & text) {
	set(text);
	return *this;
}


Path & Path::operator=(const char * text) {
	set(text != nullptr ? text : "");
	return *this;
}


void Path::set(const std::string & text) {
	m_path = text;
	// The rules below are applied until the text no longer changes, so that a normalised path
	// normalises to itself (each round only shortens the text or leaves it as it is).
	for (;;) {
		const std::string before = m_path;
		trim(m_path, BLANKS);
		if (!m_path.empty()) {
			std::replace(m_path.begin(), m_path.end(), '\\', '/');
			// separators and the blanks before them ("a/ /" is "a")
			while (m_path.size() > 1) {
				const char last = m_path.back();
				if (last != '/' && last != ' ' && last != '\t' && last != '\r')
					break;
				m_path.pop_back();
			}
		}
		collapseDotDot();
		removeLeadingDot();
		if (m_path.size() >= 2 && m_path[1] == ':' && m_path[0] >= 'a' && m_path[0] <= 'z') {
			// drive letters are upper case; in UTF-8 a ":" as second byte means a one-byte first character
			m_path[0] = static_cast<char>(m_path[0] - 'a' + 'A');
		}
		if (m_path == before)
			break;
	}
}


void Path::removeLeadingDot() {
	// all leading "./" in one pass (with the separators and blanks after each), so that a long
	// chain costs one scan
	std::size_t pos = 0;
	while (m_path.size() >= pos + 3 && m_path.compare(pos, 2, "./") == 0) {
		// further separators go as well: ".//x" names the relative "x", never the absolute "/x"
		const std::size_t rest = m_path.find_first_not_of('/', pos + 2);
		const std::size_t text = (rest == std::string::npos) ? rest : m_path.find_first_not_of(BLANKS, rest);
		if (text == std::string::npos)
			break; // "./" followed by separators only: the trailing separators are dropped first
		// "./C:/x" and "./ /x" are relative paths; without their "./" they would be absolute
		if (m_path[text] == '/' || (m_path.size() > text + 1 && m_path[text + 1] == ':'))
			break;
		pos = text;
	}
	m_path.erase(0, pos);
}


std::wstring Path::wstr() const {
	return UTF8ToWstring(m_path);
}


std::wstring Path::nativeWstr() const {
	std::string native(m_path);
	std::replace(native.begin(), native.end(), '/', '\\');
	return UTF8ToWstring(native);
}


Path Path::operator+(const std::string & text) const {
	std::string suffix(text);
	trim(suffix, BLANKS);
	return Path(m_path + suffix);
}


Path Path::operator+(const char * text) const {
	return operator+(std::string(text != nullptr ? text : ""));
}


void Path::appendPath(const Path & subPath) {
	const std::string & sub = subPath.m_path;
	if (sub.empty() || sub == "." || sub == "/")
		return;
	// exactly one separator between the parts, also when this path is the root "/"
	const bool endsWithSeparator = !m_path.empty() && m_path.back() == '/';
	if (sub[0] != '/') {
		if (!endsWithSeparator)
			m_path += '/';
		m_path += sub;
	}
	else if (endsWithSeparator) {
		m_path.append(sub, 1, std::string::npos);
	}
	else {
		m_path += sub;
	}
	if (m_path.compare(0, 2, "./") == 0)
		m_path.erase(0, 2);
}


Path & Path::operator/=(const Path & subPath) {
	appendPath(subPath);
	return *this;
}


void Path::addExtension(const std::string & extension) {
	std::string ext(extension);
	trim(ext, BLANKS);
	if (ext.empty() || ext == ".")
		return;
	if (ext[0] != '.')
		ext.insert(ext.begin(), '.');
	m_path += ext;
}


Path Path::filename() const {
	if (m_path.empty())
		throw Exception(MessageFormatter("Invalid path: '%1'").arg(m_path), "[Path::filename]");
	if (m_path.size() == 1)
		return (m_path == "." || m_path == "/") ? Path() : *this;
	if (m_path.size() == 2)
		return (m_path[1] == ':' || m_path == "./") ? Path() : *this;
	const std::size_t pos = m_path.rfind('/');
	if (pos == std::string::npos)
		return *this;
	return Path(m_path.substr(pos + 1));
}


std::string Path::extension() const {
	if (m_path.empty())
		return std::string();
	const std::string name = filename().m_path;
	const std::size_t pos = name.rfind('.');
	if (pos == std::string::npos)
		return std::string();
	return name.substr(pos + 1);
}


Path Path::withoutExtension() const {
	if (m_path.empty() || filename().m_path.find('.') == std::string::npos)
		return *this;
	return Path(m_path.substr(0, m_path.rfind('.')));
}


Path Path::parentPath() const {
	const char * const FUNC_ID = "[Path::parentPath]";
	if (m_path.empty())
		throw Exception(MessageFormatter("Invalid path: '%1'").arg(m_path), FUNC_ID);
	if (m_path.size() == 2 && m_path.find(':') != std::string::npos)
		throw Exception("No parent possible.", FUNC_ID);
	const std::size_t pos = m_path.rfind('/');
	if (pos == std::string::npos)
		return Path(".");
	return Path(m_path.substr(0, pos));
}


std::string Path::drive() const {
	if (m_path.size() >= 2 && m_path[1] == ':')
		return m_path.substr(0, 2);
	return std::string();
}


Path Path::absolutePath() const {
	if (m_path.empty())
		return Path();
	Path p(m_path);
	if (p.hasPlaceholder())
		return p;
	p.collapseDotDot();
	if (isAbsoluteText(p.m_path))
		return p;
	Path result = current();
	if (!result.isValid())
		return p; // the working directory is unknown (already reported), keep the relative path
	if (p.m_path.compare(0, 2, "./") == 0)
		p.m_path.erase(0, 2);
	result.appendPath(p);
	result.collapseDotDot();
	return result;
}


int Path::trailingNumber() const {
	const std::string text = withoutExtension().m_path;
	const std::size_t pos = text.rfind('_');
	if (pos == std::string::npos)
		return 0;
	try {
		return string2val<int>(text.substr(pos + 1));
	}
	catch (Exception &) {
		return 0;
	}
}


bool Path::splitIndexSuffix(Path & target, int & index) const {
	const std::string ext = extension();
	const std::size_t pos = ext.find('?');
	if (pos == std::string::npos) {
		target = *this;
		return false;
	}
	int number = 0;
	try {
		number = string2val<int>(ext.substr(pos + 1));
	}
	catch (Exception &) {
		target = *this;
		return false;
	}
	index = number;
	target = Path(withoutExtension().m_path + "." + ext.substr(0, pos));
	return true;
}


int Path::entryType() const {
	if (m_path.empty() || hasNul(m_path))
		return ET_Missing;
	std::error_code ec;
	const fs::file_status status = fs::status(fs::path(m_path), ec);
	if (ec || !fs::exists(status))
		return ET_Missing;
	return fs::is_directory(status) ? ET_Directory : ET_File;
}


bool Path::isDrive() const {
	// drive letters are a Windows concept; a text like "C:" is a plain name here
	return false;
}


bool Path::exists() const {
	return isDrive() || entryType() != ET_Missing;
}


bool Path::isFile() const {
	return entryType() == ET_File;
}


bool Path::isDirectory() const {
	return isDrive() || entryType() == ET_Directory;
}


std::int64_t Path::fileSize() const {
	if (!isFile())
		return -1;
	std::error_code ec;
	const std::uintmax_t size = fs::file_size(fs::path(m_path), ec);
	if (ec)
		return 0;
	return static_cast<std::int64_t>(size);
}


bool Path::makePath() const {
	const char * const FUNC_ID = "[ZEK_Path::makePath]";
	if (m_path.empty() || entryType() == ET_File)
		return false;
	if (isDrive() || isDirectory())
		return true;
	if (hasNul(m_path)) {
		postMessage("Cannot convert directory '" + m_path.substr(0, m_path.find('\0')) + "', from UTF8 to Unicode!",
			MessageType::Error, FUNC_ID, 1);
		return false;
	}
	// "X:" has no parent; here it is an ordinary directory name relative to the working directory
	const Path parent = (m_path.size() == 2 && m_path[1] == ':') ? Path() : parentPath();
	if (parent.isValid() && !parent.isDrive() && !parent.isDirectory()) {
		if (!parent.makePath())
			return false;
	}
	if (::mkdir(m_path.c_str(), 0777) != 0) {
		const int err = errno;
		// another process may have created it in the meantime
		if (!(err == EEXIST && isDirectory())) {
			postMessage(MessageFormatter("%1\nError in CreateDirectoryW().").arg(systemErrorMessage(static_cast<unsigned int>(err))).str(),
				MessageType::Error, FUNC_ID, 1);
			return false;
		}
	}
	return isDirectory();
}


bool Path::move(const Path & target) const {
	const char * const FUNC_ID = "[Path::move]";
	std::error_code ec;

	const Path sourcePath = absolutePath();
	const Path targetPath = target.absolutePath();
	const fs::path from(sourcePath.m_path);
	fs::path to(targetPath.m_path);

	// The working directory and its parents cannot be moved away under the running process.
	// Compare resolved locations; only the parent of the source is resolved, so that a symbolic
	// link is judged by where it lies, not by what it points to.
	const fs::path cwd = fs::current_path(ec);
	if (!ec && !sourcePath.m_path.empty()) {
		std::error_code ec1, ec2;
		const fs::path cwdResolved = fs::weakly_canonical(cwd, ec1);
		fs::path sourceResolved = fs::weakly_canonical(from.parent_path(), ec2);
		if (from.has_filename())
			sourceResolved /= from.filename();
		sourceResolved = sourceResolved.lexically_normal();
		// a refusal is no error: the caller only learns that nothing was moved
		if (!ec1 && !ec2 && isSameOrAncestor(sourceResolved, cwdResolved))
			return false;
	}

	ec.clear();
	std::error_code statusEc;
	if (sourcePath.m_path.empty() || targetPath.m_path.empty())
		ec = std::make_error_code(std::errc::no_such_file_or_directory);
	else if (hasNul(sourcePath.m_path) || hasNul(targetPath.m_path))
		ec = std::make_error_code(std::errc::invalid_argument);
	else if (!fs::exists(fs::symlink_status(from, statusEc)))
		ec = std::make_error_code(std::errc::no_such_file_or_directory);
	else {
		// an existing target directory receives the entry; otherwise the entry gets the target's name,
		// and missing parent directories of the target are created
		if (fs::is_directory(fs::status(to, statusEc)))
			to /= from.filename();
		else if (to.has_parent_path() && !fs::exists(fs::status(to.parent_path(), statusEc)))
			fs::create_directories(to.parent_path(), ec);
		if (!ec)
			moveEntry(from, to, ec);
	}
	if (ec) {
		postMessage(MessageFormatter("Error while moving directory '%1'!")
			.arg(systemErrorMessage(static_cast<unsigned int>(ec.value()))).str(), MessageType::Error, FUNC_ID, 1);
		return false;
	}
	return true;
}


Path Path::current() {
	std::error_code ec;
	const fs::path cwd = fs::current_path(ec);
	if (ec) {
		const char * const FUNC_ID = "[current()]";
		if (ec == std::errc::not_enough_memory)
			postMessage(MessageFormatter("Out of memory! Can not reserve %1 bytes").arg(PATH_MAX).str(), MessageType::Error, FUNC_ID, 1);
		else if (ec == std::errc::result_out_of_range)
			postMessage(MessageFormatter("Path longer than %1 characters").arg(PATH_MAX).str(), MessageType::Error, FUNC_ID, 1);
		else
			postMessage("Couldn't deduce user directory. ", MessageType::Error, FUNC_ID, 1);
		return Path();
	}
	return Path(cwd.string());
}


bool Path::hasPlaceholder() const {
	if (m_path.find('{') != std::string::npos && m_path.find('}') != std::string::npos)
		return true;
	return m_path.find("$(") != std::string::npos && m_path.find(')') != std::string::npos;
}


std::pair<char, char> Path::placeholderStyle() const {
	if (m_path.find("$(") != std::string::npos && m_path.find(')') != std::string::npos)
		return std::make_pair('(', ')');
	if (m_path.find('{') != std::string::npos && m_path.find('}') != std::string::npos)
		return std::make_pair('{', '}');
	return std::make_pair('\0', '\0');
}


Path Path::withReplacedPlaceholders(const PlaceholderMap & placeholders) const {
	const char * const FUNC_ID = "[Path::withReplacedPlaceholders]";
	Path result(m_path);
	const std::pair<char, char> style = placeholderStyle();
	const char open = style.first;
	const char close = style.second;
	if (open == 0)
		return result;

	// A placeholder that appears in its own chain of values would be expanded without end (and a
	// value that names it several times doubles the text on every pass): refuse it before expanding.
	std::vector<std::string> components;
	explode(result.m_path, components, '/', false);
	std::set<std::string> checked;
	for (const std::string & component : components) {
		std::string name;
		if (!componentPlaceholderName(component, open, close, name) || placeholders.count(name) == 0
			|| !checked.insert(name).second)
		{
			continue;
		}
		const std::string cycle = findPlaceholderCycle(placeholders, name, open, close);
		if (!cycle.empty())
			throw Exception(MessageFormatter("Path placeholders refer to each other in a cycle and cannot be resolved: %1")
				.arg(cycle), FUNC_ID);
	}

	// Every pass resolves the placeholders present in the text; values may hold further placeholders,
	// resolved in the next pass. Without a cycle, no chain of values is longer than the table.
	// Values that name other placeholders several times still multiply the text: its length is bounded.
	bool absolute = false;
	std::size_t passesWithReplacement = 0;
	std::vector<std::string> namesInPath; // placeholders of the original text, for the cycle report
	for (;;) {
		if (!result.m_path.empty() && result.m_path[0] == '/')
			absolute = true;
		explode(result.m_path, components, '/', false);
		result.clear();
		bool replaced = false;
		for (const std::string & component : components) {
			if (result.m_path.size() > MAX_RESOLVED_PATH_LENGTH)
				throw Exception(MessageFormatter("Path '%1' is longer than %2 characters after replacing its placeholders.")
					.arg(m_path).arg(MAX_RESOLVED_PATH_LENGTH), FUNC_ID);
			std::string name;
			PlaceholderMap::const_iterator it = placeholders.end();
			if (componentPlaceholderName(component, open, close, name))
				it = placeholders.find(name);
			if (it != placeholders.end()) {
				const Path & value = it->second;
				if (value.m_path.empty())
					throw Exception(MessageFormatter("Path for placeholder '%1' is empty.").arg(name), FUNC_ID);
				if (isAbsoluteText(value.m_path)) {
					if (result.isValid())
						throw Exception(MessageFormatter("Cannot add absolute path '%1' (from replacing placeholder '%2') to path part '%3'.")
							.arg(value.m_path).arg(component).arg(result.m_path), FUNC_ID);
					result = value;
				}
				else if (result.isValid())
					result.appendPath(value);
				else if (!value.drive().empty() || !absolute)
					result = value;
				else
					result.appendPath(value);
				replaced = true;
				if (passesWithReplacement == 0)
					namesInPath.push_back(name);
			}
			else {
				const Path part(component);
				if (result.isValid()) {
					if (!component.empty() && part.m_path != "/" && part.m_path != ".")
						result.appendPath(part);
				}
				else if (!part.drive().empty() || !absolute)
					result = part;
				else
					result.appendPath(part);
			}
		}
		if (result.m_path.size() > MAX_RESOLVED_PATH_LENGTH)
			throw Exception(MessageFormatter("Path '%1' is longer than %2 characters after replacing its placeholders.")
				.arg(m_path).arg(MAX_RESOLVED_PATH_LENGTH), FUNC_ID);
		if (!replaced)
			break;
		if (++passesWithReplacement > placeholders.size()) {
			std::string cycle;
			for (std::size_t i = 0; i < namesInPath.size() && cycle.empty(); ++i)
				cycle = findPlaceholderCycle(placeholders, namesInPath[i], open, close);
			throw Exception(MessageFormatter("Path placeholders refer to each other in a cycle and cannot be resolved: %1")
				.arg(cycle), FUNC_ID);
		}
	}

	const std::string opening = std::string("$") + open;
	const std::size_t pos = result.m_path.find(opening);
	if (pos != std::string::npos) {
		const std::size_t end = result.m_path.find(close, pos);
		const std::string unresolved = (end == std::string::npos) ? result.m_path.substr(pos)
																   : result.m_path.substr(pos, end - pos + 1);
		std::string known;
		for (const auto & entry : placeholders) {
			if (!known.empty())
				known += '\n';
			known += placeholderText(entry.first, open, close) + " = " + entry.second.absolutePath().m_path;
		}
		throw Exception(MessageFormatter("Unknown or undefined path placeholder '%1'. Known placeholders are:\n%2")
			.arg(unresolved).arg(known), "[Project::replacePlaceHolders]");
	}
	return result;
}


void Path::collapseDotDot() {
	if (m_path.size() < 4 || m_path.find("/../") == std::string::npos || !isAbsoluteText(m_path) || hasPlaceholder())
		return;
	const bool rootSlash = (m_path[0] == '/');
	std::vector<std::string> parts;
	explode(m_path, parts, '/', false);
	// "." components name the directory itself and would otherwise be taken for the parent of ".."
	parts.erase(std::remove(parts.begin(), parts.end(), std::string(".")), parts.end());
	// a drive ("C:") is the root of the path; ".." never climbs above the root
	const std::size_t first = (!rootSlash && !parts.empty() && parts[0].size() == 2 && parts[0][1] == ':') ? 1 : 0;
	for (;;) {
		auto dotdot = std::find(parts.begin() + static_cast<std::ptrdiff_t>(first), parts.end(), std::string(".."));
		if (dotdot == parts.end())
			break;
		if (dotdot == parts.begin() + static_cast<std::ptrdiff_t>(first))
			parts.erase(dotdot);
		else
			parts.erase(dotdot - 1, dotdot + 1);
	}
	std::string text;
	for (std::size_t i = 0; i < parts.size(); ++i) {
		if (rootSlash || i > 0)
			text += '/';
		text += parts[i];
	}
	if (text.empty() && rootSlash)
		text = "/";
	m_path = text;
}


Path operator/(const Path & path, const std::string & subPath) {
	Path result(path);
	result.appendPath(Path(subPath));
	return result;
}


MessageFormatter & MessageFormatter::arg(const Path & path) {
	return arg(path.str());
}

} // namespace ZEK
