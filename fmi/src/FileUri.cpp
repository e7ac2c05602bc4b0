/*
 * Turns the resource location a host passes into a file path. Text without the file scheme is
 * taken as a path as it stands; a file URI loses its scheme and host, is percent-decoded and, for
 * a drive path, loses its leading slash. Another host or a bad escape throws.
 */
#include <KORVINA_FMI/FileUri.h>

#include <cctype>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/StringUtils.h>

namespace KORVINA_FMI {

namespace {

const char * const FUNC_ID = "[fileUriToPath]";

bool startsWithNoCase(const std::string & text, const std::string & prefix) {
	if (text.size() < prefix.size())
		return false;
	for (std::size_t i = 0; i < prefix.size(); ++i)
		if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
			return false;
	return true;
}

int hexDigit(char c) {
	if (c >= '0' && c <= '9') return c - '0';
	if (c >= 'a' && c <= 'f') return c - 'a' + 10;
	if (c >= 'A' && c <= 'F') return c - 'A' + 10;
	return -1;
}

std::string percentDecoded(const std::string & text, const std::string & uri) {
	std::string decoded;
	decoded.reserve(text.size());
	for (std::size_t i = 0; i < text.size(); ++i) {
		if (text[i] != '%') {
			decoded += text[i];
			continue;
		}
		// Both digits must lie inside the text: a "%4" at the end gives -1 and is refused.
		const int high = i + 2 < text.size() ? hexDigit(text[i+1]) : -1;
		const int low = i + 2 < text.size() ? hexDigit(text[i+2]) : -1;
		// a zero byte would cut the path short behind every later check
		if (high < 0 || low < 0 || (high == 0 && low == 0))
			throw ZEK::Exception(ZEK::MessageFormatter("Invalid percent escape in resource location '%1'.").arg(uri),
								 FUNC_ID);
		// "%20" gives 2*16 + 0 = 32, a space. Decoded bytes are not scanned again, so "%2541"
		// becomes "%41".
		decoded += static_cast<char>(high*16 + low);
		i += 2;
	}
	return decoded;
}

} // namespace


ZEK::Path fileUriToPath(const std::string & uri) {
	std::string text = uri;
	ZEK::trim(text, " \t\r");
	if (!startsWithNoCase(text, "file:"))
		return ZEK::Path(text);

	std::string rest = text.substr(5);
	if (rest.compare(0, 2, "//") == 0) {
		const std::size_t pathStart = rest.find('/', 2);
		const std::string host = rest.substr(2, pathStart == std::string::npos ? std::string::npos : pathStart - 2);
		// The length is compared too, as the prefix test alone would also accept longer names that
		// begin with localhost.
		const bool localHost = host.empty() || (host.size() == 9 && startsWithNoCase(host, "localhost"));
		if (!localHost)
			throw ZEK::Exception(ZEK::MessageFormatter("Resource location '%1' names another host.").arg(uri), FUNC_ID);
		rest = pathStart == std::string::npos ? std::string("/") : rest.substr(pathStart);
	}
	// Decoded only after the host is split off, so an escaped slash (%2F) cannot shift where the
	// path starts.
	std::string path = percentDecoded(rest, uri);
	// "/C:/dir" is a drive path
	if (path.size() > 2 && path[0] == '/' && path[2] == ':' && std::isalpha(static_cast<unsigned char>(path[1])))
		path.erase(0, 1);
	return ZEK::Path(path);
}

} // namespace KORVINA_FMI
