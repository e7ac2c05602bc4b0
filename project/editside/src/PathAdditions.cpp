// Members of ZEK::Path that the editor, the discretiser and the co-simulation library need:
// joining, placeholders, relative paths, copying, removing and the working directory.

#include <ZEK/Path.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/StringUtils.h>

namespace fs = std::filesystem;

namespace ZEK {

namespace {

/*! The components of a path text, empty pieces skipped; a leading "/" becomes the component "/".
	An empty text gives one empty component. */
std::vector<std::string> components(const std::string & text) {
	std::vector<std::string> parts;
	explode(text, parts, '/', false);
	if (!text.empty() && text[0] == '/') {
		if (parts.size() == 1 && parts[0].empty())
			parts[0] = "/";
		else
			parts.insert(parts.begin(), "/");
	}
	return parts;
}

/*! Joins a part to a text the way Path::appendPath() does, without normalising anything. */
void joinText(std::string & text, const std::string & part) {
	if (part.empty() || part == "." || part == "/")
		return;
	const bool endsWithSeparator = !text.empty() && text.back() == '/';
	if (part[0] != '/') {
		if (!endsWithSeparator)
			text += '/';
		text += part;
	}
	else if (endsWithSeparator)
		text.append(part, 1, std::string::npos);
	else
		text += part;
	if (text.compare(0, 2, "./") == 0)
		text.erase(0, 2);
}

/*! The root of an absolute path: its drive, "/" or a leading placeholder ("${...}" or "$(...)").
	Paths with different roots cannot be expressed relative to each other. */
std::string rootOf(const Path & path) {
	const std::string text = path.str();
	if (!path.drive().empty())
		return path.drive();
	if (!text.empty() && text[0] == '/')
		return "/";
	if (text.size() > 2 && text[0] == '$' && (text[1] == '{' || text[1] == '(')) {
		const char close = (text[1] == '{') ? '}' : ')';
		const std::size_t pos = text.find(close);
		if (pos != std::string::npos)
			return text.substr(0, pos + 1);
	}
	return std::string();
}

/*! The home directory of the user: $HOME, else the password database entry. */
std::string homeDirectory() {
	const char * home = std::getenv("HOME");
	if (home != nullptr && home[0] != '\0')
		return home;
	const struct passwd * pw = ::getpwuid(::getuid());
	if (pw != nullptr && pw->pw_dir != nullptr)
		return pw->pw_dir;
	return std::string();
}

/*! True when 'ancestor' is 'path' itself or one of its parent directories (component-wise). */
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

/*! The location as the file system resolves it (symbolic links and ".." followed where they exist). */
fs::path resolved(const std::string & text) {
	std::error_code ec;
	fs::path p = fs::weakly_canonical(fs::path(text), ec);
	if (ec)
		return fs::path(text).lexically_normal();
	return p;
}

/*! The location of an entry: its parent directory resolved, its own name kept, so that a symbolic
	link is judged by where it lies, not by what it points to. */
fs::path resolvedLocation(const std::string & text) {
	const fs::path p = fs::path(text).lexically_normal();
	if (!p.has_filename() || p.filename() == "..")
		return resolved(text);
	return resolved(p.parent_path().string()) / p.filename();
}

} // namespace


Path operator/(const Path & path, const Path & subPath) {
	Path result(path);
	result.appendPath(subPath);
	return result;
}


bool Path::isAbsolute() const {
	return !m_path.empty() && (m_path[0] == '/' || (m_path.size() > 1 && m_path[1] == ':'));
}


bool Path::onSameBranch(const Path & other) const {
	const std::vector<std::string> a = components(m_path);
	const std::vector<std::string> b = components(other.m_path);
	const std::size_t n = std::min(a.size(), b.size());
	for (std::size_t i = 0; i < n; ++i)
		if (a[i] != b[i])
			return false;
	return true;
}


std::string Path::placeholderName() const {
	const std::pair<char, char> style = placeholderStyle();
	if (style.first == 0)
		return std::string();
	// prefer the bracket that really opens a placeholder ("${" or "$("), so that a bracket
	// in an ordinary directory name is not taken for one
	std::size_t open = m_path.find(std::string("$") + style.first);
	if (open != std::string::npos)
		++open;
	else
		open = m_path.find(style.first);
	const std::size_t close = m_path.find(style.second, open + 1);
	if (close == std::string::npos)
		return std::string();
	return m_path.substr(open + 1, close - open - 1);
}


bool Path::splitAtPlaceholder(std::string & name, Path & remainder) const {
	const std::size_t open = m_path.find('{');
	const std::size_t close = (open == std::string::npos || open + 1 >= m_path.size())
		? std::string::npos : m_path.find('}', open + 1);
	if (close == std::string::npos) {
		name.clear();
		remainder = *this;
		return false;
	}
	name = m_path.substr(open + 1, close - open - 1);
	// the character after the brace is the separator
	if (close + 2 <= m_path.size())
		remainder = Path(m_path.substr(close + 2));
	else
		remainder.clear();
	return !name.empty();
}


bool Path::insertPlaceholder(const std::string & placeholderName, const Path & directory) {
	// an empty directory would match every rooted path
	if (directory.m_path.empty())
		return false;
	const std::string prefix = directory.m_path + "/";
	if (m_path.compare(0, prefix.size(), prefix) != 0)
		return false;
	m_path = "${" + placeholderName + "}/" + m_path.substr(prefix.size());
	return true;
}


Path Path::withTrailingNumber(unsigned int number) const {
	if (m_path.empty())
		return Path();
	const std::string fname = filename().m_path;
	const std::size_t dot = fname.rfind('.');
	if (dot == std::string::npos)
		return Path();
	const std::string ext = fname.substr(dot + 1);
	const std::size_t underscore = fname.rfind('_');
	std::string stem;
	if (underscore != std::string::npos) {
		const std::size_t dirLength = m_path.size() - fname.size();
		stem = m_path.substr(0, dirLength + underscore);
	}
	else
		stem = withoutExtension().m_path;
	return Path(stem + "_" + std::to_string(number) + "." + ext);
}


bool Path::canCreateRelativePath(const Path & other, std::string & errmsg) const {
	if (m_path.empty()) {
		errmsg = "Empty/invalid path.";
		return false;
	}
	if (other.m_path.empty()) {
		errmsg = "Other path argument is an empty/invalid path.";
		return false;
	}
	const Path a = absolutePath();
	const Path b = other.absolutePath();
	if (!a.isValid() || !b.isValid()) {
		errmsg = "Cannot create absolute path.";
		return false;
	}
	if (a == b)
		return true;
	// Besides drives, a leading placeholder is a root of its own: "${X}/a" relative to "/home/u"
	// would become "../../${X}/a", which names nothing.
	if (a.drive() != b.drive() || rootOf(a) != rootOf(b)) {
		errmsg = "Different drives.";
		return false;
	}
	return true;
}


Path Path::relativePath(const Path & other) const {
	std::string errmsg;
	if (!canCreateRelativePath(other, errmsg)) {
		postFormattedMessage(MessageFormatter("Cannot create relative paths: %1").arg(errmsg),
			MessageType::Debug, "[Path::relativePath]", 1);
		return *this;
	}
	const Path a = absolutePath();
	const Path b = other.absolutePath();
	if (a == b)
		return *this;

	const std::vector<std::string> ca = components(a.m_path);
	const std::vector<std::string> cb = components(b.m_path);
	const bool rooted = !a.m_path.empty() && a.m_path[0] == '/';
	const std::size_t n = std::min(ca.size(), cb.size());
	std::size_t i = 0;
	while (i < n && ca[i] == cb[i])
		++i;

	std::string r;
	if (cb.size() > i) {
		for (std::size_t k = i; k < cb.size(); ++k)
			joinText(r, "..");
	}
	else if (rooted)
		r = "./";
	if (ca.size() > i) {
		for (std::size_t k = i; k < ca.size(); ++k)
			joinText(r, ca[k]);
	}
	if (!r.empty() && r[0] == '/')
		r.erase(0, 1);
	Path result;
	result.m_path = r;
	return result;
}


Path Path::subBranch(unsigned int start, unsigned int count) const {
	const char * const FUNC_ID = "[Path::subBranch]";
	if (m_path.empty())
		throw Exception(MessageFormatter("Invalid path: '%1'").arg(m_path), FUNC_ID);
	if (start == 0 && count == 0)
		return *this;
	// number of components: one more than the separators that are not the last character
	std::size_t n = 1;
	for (std::size_t i = 0; i + 1 < m_path.size(); ++i)
		if (m_path[i] == '/')
			++n;
	if (n < count)
		throw Exception("Insufficient branches for given count.", FUNC_ID);
	if (start >= n)
		throw Exception("Illegal index for branch start.", FUNC_ID);
	const std::size_t length = (count == 0) ? n - start : count;
	const std::vector<std::string> parts = components(m_path);
	// empty components ("a//b") are counted above but not listed; never read past the list
	if (start + length > n || start + length > parts.size())
		throw Exception("Start index or count too large.", FUNC_ID);
	Path result(parts[start]);
	for (std::size_t k = start + 1; k < start + length; ++k)
		result /= Path(parts[k]);
	return result;
}


bool Path::copy(const Path & target) const {
	const char * const FUNC_ID = "[Path::copy]";
	const Path source = absolutePath();
	const Path destination = target.absolutePath();
	if (!isDrive() && !exists())
		return false;
	if (!target.isValid() || source.onSameBranch(destination))
		return false;

	std::error_code ec;
	if (isFile()) {
		fs::path to(destination.m_path);
		if (target.isDirectory() || target.isDrive())
			to /= fs::path(source.m_path).filename();
		fs::copy_file(fs::path(source.m_path), to, fs::copy_options::overwrite_existing, ec);
		return !ec;
	}

	// a directory: its contents go into the target directory
	if (target.exists() && !target.isDirectory())
		return false;
	fs::create_directories(fs::path(destination.m_path), ec);
	if (!ec) {
		// links are copied as links: following them could copy whole trees outside the source
		fs::copy(fs::path(source.m_path), fs::path(destination.m_path),
			fs::copy_options::recursive | fs::copy_options::overwrite_existing | fs::copy_options::copy_symlinks, ec);
	}
	if (ec) {
		postFormattedMessage(MessageFormatter("Error while copying '%1'.\n'%2' !").arg(m_path)
			.arg(systemErrorMessage(static_cast<unsigned int>(ec.value()))), MessageType::Error, FUNC_ID, 1);
		return false;
	}
	return true;
}


bool Path::remove(bool quiet) const {
	const char * const FUNC_ID = "[Path::remove]";
	const Path absolute = absolutePath();

	// Deleting the root or the home directory (or a directory above it) destroys the user's data.
	if (absolute.isValid() && !absolute.hasPlaceholder()) {
		const fs::path target = resolvedLocation(absolute.m_path);
		const std::string home = homeDirectory();
		if (isDrive() || target == target.root_path() || (!home.empty() && isSameOrAncestor(target, resolved(home)))) {
			postFormattedMessage(MessageFormatter("Cannot remove '%1'.\n'%2' !").arg(m_path)
				.arg("The file-system root and the user's home directory are never removed"),
				MessageType::Error, FUNC_ID, 1);
			return false;
		}
	}

	// The working directory cannot stay inside a tree that is deleted: move it to the parent.
	// Only then; a working directory above the removed path stays where it is.
	// Locations are compared as the file system resolves them, so a link in either path does
	// not hide that the working directory lies inside.
	const Path cwd = current();
	if (cwd.isValid() && absolute.isValid() && !absolute.hasPlaceholder()
		&& isSameOrAncestor(resolvedLocation(absolute.m_path), resolved(cwd.m_path)))
	{
		setCurrent(absolute.parentPath());
	}

	// The absolute form taken before the working directory moved: a relative path would now
	// name another entry (".", removed from inside, would name the parent).
	const fs::path victim(absolute.m_path);
	std::error_code ec;
	const bool present = !absolute.m_path.empty() && absolute.m_path.find('\0') == std::string::npos
		&& fs::exists(fs::symlink_status(victim, ec));
	if (!present) {
		if (!quiet)
			postFormattedMessage(MessageFormatter("Cannot remove '%1'.\n'File doesn't exist' !").arg(m_path),
				MessageType::Error, FUNC_ID, 1);
		return false;
	}
	try {
		fs::remove_all(victim, ec);
	}
	catch (std::exception & ex) {
		if (!quiet)
			postFormattedMessage(MessageFormatter("Error while removing '%1'.\n'%2' !").arg(m_path).arg(ex.what()),
				MessageType::Error, FUNC_ID, 1);
		return false;
	}
	catch (...) {
		return false;
	}
	if (ec) {
		if (!quiet)
			postFormattedMessage(MessageFormatter("Error while removing '%1'.\n'%2' !").arg(m_path)
				.arg(systemErrorMessage(static_cast<unsigned int>(ec.value()))), MessageType::Error, FUNC_ID, 1);
		return false;
	}
	return true;
}


bool Path::setCurrent(const Path & path) {
	std::error_code ec;
	if (path.m_path.find('\0') != std::string::npos)
		ec = std::make_error_code(std::errc::invalid_argument);
	else
		fs::current_path(fs::path(path.m_path), ec);
	if (!ec)
		return true;
	const char * text = "Unknown error";
	if (ec == std::errc::no_such_file_or_directory)
		text = "Path not found";
	else if (ec == std::errc::invalid_argument)
		text = "Invalid path";
	postMessage(text, MessageType::Error, "[setCurrent()]", 1);
	return false;
}

} // namespace ZEK
