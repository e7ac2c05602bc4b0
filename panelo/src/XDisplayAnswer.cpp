#include "Panelo/XDisplayAnswer.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <cerrno>
#include <cstddef>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "Panelo/XDisplayName.h"

#ifdef KORVINA_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace {

/*! True for the characters a line never holds: line breaks, a terminal's escapes, the other control characters. */
bool isControl(char c) {
	return std::iscntrl(static_cast<unsigned char>(c)) != 0;
}

/*! True for a character of more than one byte that a terminal takes as a control: the C1 controls
	(U+0080-U+009F, U+009B starts an escape sequence) and the marks that turn the direction of the
	text after them (U+202A-U+202E, U+2066-U+2069). */
bool isTerminalControl(char32_t c) {
	return (c >= 0x80 && c <= 0x9f) || (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

/*! The code point of the valid UTF-8 character of that length at begin in the text. */
char32_t codePoint(const std::string & text, std::size_t begin, std::size_t length) {
	static const unsigned char leadBits[] = { 0, 0x7f, 0x1f, 0x0f, 0x07 };
	char32_t c = static_cast<unsigned char>(text[begin]) & leadBits[length];
	for (std::size_t i = 1; i < length; ++i)
		c = (c << 6) | (static_cast<unsigned char>(text[begin + i]) & 0x3f);
	return c;
}

/*! The length of the UTF-8 character at begin in the text, 0 where its bytes are none (a lone or
	cut-short byte, a longer form than needed, a surrogate, a character past U+10FFFF). */
std::size_t utf8Length(const std::string & text, std::size_t begin) {
	const unsigned char lead = static_cast<unsigned char>(text[begin]);
	if (lead < 0x80)
		return 1;
	// (the length, the least code point of that length, and the range the second byte is in)
	std::size_t length = 0;
	unsigned char secondLeast = 0x80;
	unsigned char secondMost = 0xbf;
	if (lead >= 0xc2 && lead <= 0xdf)
		length = 2;
	else if (lead >= 0xe0 && lead <= 0xef) {
		length = 3;
		if (lead == 0xe0)
			secondLeast = 0xa0;
		if (lead == 0xed)
			secondMost = 0x9f;
	}
	else if (lead >= 0xf0 && lead <= 0xf4) {
		length = 4;
		if (lead == 0xf0)
			secondLeast = 0x90;
		if (lead == 0xf4)
			secondMost = 0x8f;
	}
	if (length == 0 || begin + length > text.size())
		return 0;
	for (std::size_t i = 1; i < length; ++i) {
		const unsigned char byte = static_cast<unsigned char>(text[begin + i]);
		const unsigned char least = i == 1 ? secondLeast : 0x80;
		const unsigned char most = i == 1 ? secondMost : 0xbf;
		if (byte < least || byte > most)
			return 0;
	}
	return length;
}

/*! What the asking thread and the waiting caller share; the thread keeps it while it is blocked
	past the caller's wait. */
struct Question {
	std::mutex						m_mutex;
	std::condition_variable			m_done;
	bool							m_answered = false;
	/*! When the server last gave a reply (the set-up's): the wait for the next one starts there. */
	std::chrono::steady_clock::time_point	m_replied;
	/*! The set-up succeeded: the server lives (a reply it holds now is held by a grab, say). */
	bool							m_setUp = false;
	Panelo::XDisplayAnswer::Result	m_result = Panelo::XDisplayAnswer::Unreachable;
	std::string						m_reason;
};

#ifdef KORVINA_HAVE_XCB
/*! Connects the socket to the address, waiting at most timeoutMs for the server to take it (as
	long as it takes when timeoutMs < 0). A local socket whose queue is full, or a port whose
	server takes no connection within the limit, is not connected. */
bool connectWithin(int fd, const sockaddr * address, socklen_t length, int timeoutMs) {
	if (timeoutMs < 0)
		return ::connect(fd, address, length) == 0;
	const int flags = ::fcntl(fd, F_GETFL);
	if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0)
		return false;
	bool connected = ::connect(fd, address, length) == 0;
	if (!connected && errno == EINPROGRESS) {
		pollfd writable{ fd, POLLOUT, 0 };
		int error = 0;
		socklen_t size = sizeof(error);
		connected = ::poll(&writable, 1, timeoutMs) == 1
			&& ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
	}
	// (a full local queue answers EAGAIN at once: nothing can be asked there now)
	return connected && ::fcntl(fd, F_SETFL, flags) == 0;
}


/*! A stream socket connected to the TCP port 6000 + number of the host (within timeoutMs for each
	address tried; timeoutMs < 0: no limit), -1 where none can be made. */
int tcpSocket(const std::string & host, int number, int timeoutMs) {
	if (number < 0 || number > 59535)
		return -1;
	addrinfo hints{};
	hints.ai_family = AF_UNSPEC;
	hints.ai_socktype = SOCK_STREAM;
	addrinfo * addresses = nullptr;
	if (::getaddrinfo(host.c_str(), std::to_string(6000 + number).c_str(), &hints, &addresses) != 0)
		return -1;
	int fd = -1;
	for (const addrinfo * a = addresses; a != nullptr && fd < 0; a = a->ai_next) {
		fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
		if (fd >= 0 && !connectWithin(fd, a->ai_addr, a->ai_addrlen, timeoutMs)) {
			::close(fd);
			fd = -1;
		}
	}
	::freeaddrinfo(addresses);
	return fd;
}


/*! A stream socket connected to the local socket at the path, or with abstract to the abstract
	socket of that name (no file: a program with a private /tmp reaches the server by it); -1 with
	errno where none can be made (within timeoutMs; timeoutMs < 0: no limit). */
int localSocket(const std::string & path, bool abstract, int timeoutMs) {
	const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
	if (fd < 0)
		return -1;
	sockaddr_un address{};
	address.sun_family = AF_UNIX;
	// (the abstract name: a 0 byte, then the path, as long as it is)
	const std::size_t begin = abstract ? 1 : 0;
	path.copy(address.sun_path + begin, sizeof(address.sun_path) - 1 - begin);
	const socklen_t length = abstract ? static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + begin
		+ std::min(path.size(), sizeof(address.sun_path) - 1 - begin)) : static_cast<socklen_t>(sizeof(address));
	if (connectWithin(fd, reinterpret_cast<const sockaddr *>(&address), length, timeoutMs))
		return fd;
	const int error = errno;
	::close(fd);
	errno = error;
	return -1;
}


/*! A stream socket connected to the server of the display: as the X library connects, its abstract
	local socket, else its local socket file (where there is neither, its TCP port on this machine),
	or for a name with a host ("host:N", "tcp/host:N", "[::1]:N") its TCP port 6000 + N; -1 where none
	can be made (within timeoutMs for each address tried; timeoutMs < 0: no limit). */
int connectedSocket(const Panelo::XDisplayName & display, int timeoutMs = -1) {
	if (display.localNumber() >= 0) {
		// (a local socket that is there and takes nothing now is the server's, and "unix:N" names
		// the local sockets alone: no other is tried)
		const std::string path = display.serverSocketPath();
		for (const bool abstract : { true, false }) {
			const int fd = localSocket(path, abstract, timeoutMs);
			if (fd >= 0)
				return fd;
			if (errno != ENOENT && errno != ECONNREFUSED)
				return -1;
		}
		if (display.name().compare(0, 5, "unix:") == 0)
			return -1;
		return tcpSocket("localhost", display.localNumber(), timeoutMs);
	}
	std::string name = display.name();
	for (const char * protocol : { "tcp/", "inet/", "inet6/" })
		if (name.compare(0, std::strlen(protocol), protocol) == 0)
			name.erase(0, std::strlen(protocol));
	const std::size_t colon = name.rfind(':');
	if (colon == std::string::npos || colon == 0 || name.find('/') != std::string::npos)
		return -1;
	std::string host = name.substr(0, colon);
	// (a DECnet name, "host::N", is none of these)
	if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
		host = host.substr(1, host.size() - 2);
	const std::string number = name.substr(colon + 1, name.find('.', colon) - colon - 1);
	if (host.empty() || host.back() == ':' || number.empty() || number.size() > 5
		|| number.find_first_not_of("0123456789") != std::string::npos)
		return -1;
	return tcpSocket(host, std::stoi(number), timeoutMs);
}


/*! Reads exactly count bytes (false: the connection ended or failed first). */
bool readAll(int fd, unsigned char * data, std::size_t count) {
	while (count > 0) {
		const ssize_t n = ::read(fd, data, count);
		if (n <= 0)
			return false;
		data += n;
		count -= static_cast<std::size_t>(n);
	}
	return true;
}


/*! True when the server of the display refuses a connection that brings no authorization (it
	answers the set-up with "failed" or "authenticate"); reason: the server's words then (empty when
	it gave none). Blocks as long as the server is silent. */
bool refusesSetup(const Panelo::XDisplayName & display, std::string & reason) {
	reason.clear();
	const int fd = connectedSocket(display);
	if (fd < 0)
		return false;
	// the set-up with the least significant byte first ('l'), protocol 11.0, without an
	// authorization; a refusal is its status (0 failed, 2 authenticate), the length of the
	// reason, the protocol version and the length of what follows in 4-byte units
	const unsigned char setup[12] = { 'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
	unsigned char head[8] = { 1 };
	bool refused = false;
	if (::send(fd, setup, sizeof(setup), MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof(setup)) && readAll(fd, head, 1)) {
		refused = head[0] == 0 || head[0] == 2;
		if (refused && readAll(fd, head + 1, sizeof(head) - 1)) {
			const std::size_t following = std::min<std::size_t>(4u * (head[6] | (head[7] << 8)), 4096);
			std::string text(following, '\0');
			if (readAll(fd, reinterpret_cast<unsigned char *>(&text[0]), following)) {
				// (a failure gives the reason's length; the authentication's text is padded)
				if (head[0] == 0)
					text.resize(std::min<std::size_t>(head[1], text.size()));
				text = text.substr(0, text.find('\0'));
				reason = Panelo::XDisplayAnswer::oneLineReason(text);
			}
		}
	}
	::close(fd);
	return refused;
}


/*! True when something other than an X server answers a set-up at once: its first byte is none
	of an X set-up reply's (0 failed, 1 success, 2 authenticate). Waits at most timeoutMs. */
bool answersOtherProtocol(const Panelo::XDisplayName & display, int timeoutMs) {
	// (it is asked after the display stayed silent: a server that takes no connection is silent too)
	const int fd = connectedSocket(display, timeoutMs);
	if (fd < 0)
		return false;
	const unsigned char setup[12] = { 'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
	unsigned char first = 0;
	pollfd ready{ fd, POLLIN, 0 };
	const bool other = ::send(fd, setup, sizeof(setup), MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof(setup))
		&& ::poll(&ready, 1, timeoutMs) == 1 && ::read(fd, &first, 1) == 1 && first > 2;
	::close(fd);
	return other;
}


/*! True when the reason the server gave names a missing or wrong authorization. */
bool isAuthorizationReason(const std::string & reason) {
	for (const char * word : { "uthoriz", "protocol specified", "MAGIC-COOKIE", "ccess control", "not authorized" })
		if (reason.find(word) != std::string::npos)
			return true;
	return reason.empty();
}


/*! Connects, makes one round trip and disconnects; blocks as long as the server is silent.
	reason: the server's words when it refuses the program for another cause than its authorization;
	question: told when the set-up has come back (its m_replied). */
Panelo::XDisplayAnswer::Result askBlocking(const std::string & display, std::string & reason, Question & question) {
	int screen = 0;
	xcb_connection_t * connection = xcb_connect(display.c_str(), &screen);
	int error = xcb_connection_has_error(connection);
	{
		std::lock_guard<std::mutex> lock(question.m_mutex);
		question.m_replied = std::chrono::steady_clock::now();
		question.m_setUp = error == 0;
	}
	question.m_done.notify_all();
	Panelo::XDisplayAnswer::Result result = Panelo::XDisplayAnswer::Unreachable;
	// (the X library refuses a screen the server has not; xcb leaves it to its caller)
	if (error == 0 && screen >= xcb_setup_roots_length(xcb_get_setup(connection)))
		error = XCB_CONN_CLOSED_INVALID_SCREEN;
	if (error == XCB_CONN_CLOSED_INVALID_SCREEN)
		result = Panelo::XDisplayAnswer::NoSuchScreen;
	// (the set-up failed: a server that is there and refuses, or none)
	else if (error == XCB_CONN_ERROR && refusesSetup(Panelo::XDisplayName(display), reason)) {
		result = isAuthorizationReason(reason) ? Panelo::XDisplayAnswer::Refused : Panelo::XDisplayAnswer::RefusedOther;
		if (result == Panelo::XDisplayAnswer::Refused)
			reason.clear();
	}
	if (error == 0) {
		xcb_get_input_focus_reply_t * reply = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
		if (reply != nullptr)
			result = Panelo::XDisplayAnswer::Answers;
		std::free(reply);
	}
	xcb_disconnect(connection);
	return result;
}
#endif

} // namespace

namespace Panelo {

XDisplayAnswer::Result XDisplayAnswer::ask(const std::string & display, int timeoutMs) {
	std::string reason;
	return ask(display, timeoutMs, reason);
}


XDisplayAnswer::Result XDisplayAnswer::ask(const std::string & display, int timeoutMs, std::string & reason) {
	return ask(display, timeoutMs, reason, timeoutMs);
}


XDisplayAnswer::Result XDisplayAnswer::ask(const std::string & display, int timeoutMs, std::string & reason, int setUpTimeoutMs) {
	reason.clear();
#ifdef KORVINA_HAVE_XCB
	if (display.empty())
		return Unreachable;
	// xcb waits for the set-up and the reply without a limit: it asks on a thread of its own, which
	// is left blocked (and its connection open) when the server stays silent
	const std::shared_ptr<Question> question = std::make_shared<Question>();
	question->m_replied = std::chrono::steady_clock::now();
	std::thread asking([question, display]() {
		std::string refusal;
		const Result result = askBlocking(display, refusal, *question);
		std::lock_guard<std::mutex> lock(question->m_mutex);
		question->m_result = result;
		question->m_reason = refusal;
		question->m_answered = true;
		question->m_done.notify_all();
	});
	// a slow server is waited for as long as its replies come: only the time after its last one counts
	// (and after a set-up that succeeded, the longer wait for a server that lives)
	std::unique_lock<std::mutex> lock(question->m_mutex);
	bool answered = false;
	for (std::chrono::steady_clock::time_point since{}; !answered && since != question->m_replied;) {
		since = question->m_replied;
		const int limitMs = question->m_setUp ? std::max(timeoutMs, setUpTimeoutMs) : timeoutMs;
		answered = question->m_done.wait_until(lock, since + std::chrono::milliseconds(limitMs), [&question, since]() {
			return question->m_answered || question->m_replied != since;
		}) && question->m_answered;
	}
	lock.unlock();
	if (!answered) {
		asking.detach();
		// (a server of another protocol on the display's port answers at once, and never as X)
		return answersOtherProtocol(XDisplayName(display), 1000) ? NotXServer : Silent;
	}
	asking.join();
	reason = question->m_reason;
	return question->m_result;
#else
	(void)display;
	(void)timeoutMs;
	(void)reason;
	(void)setUpTimeoutMs;
	return Unreachable;
#endif
}


std::string XDisplayAnswer::oneLineReason(std::string text) {
	text = text.substr(0, text.find_first_of("\r\n"));
	text.erase(std::remove_if(text.begin(), text.end(), isControl), text.end());
	while (!text.empty() && (std::isspace(static_cast<unsigned char>(text.back())) || text.back() == '.'))
		text.pop_back();
	return text;
}


std::string XDisplayAnswer::oneLineText(const std::string & text) {
	std::string line;
	line.reserve(text.size());
	for (std::size_t i = 0; i < text.size();) {
		const char c = text[i];
		const std::size_t length = utf8Length(text, i);
		static const char digits[] = "0123456789abcdef";
		if (length > 1) {
			const char32_t character = codePoint(text, i, length);
			if (isTerminalControl(character)) {
				line += "\\u";
				for (int shift = 12; shift >= 0; shift -= 4)
					line += digits[(character >> shift) & 0xf];
			}
			else
				line.append(text, i, length);
			i += length;
			continue;
		}
		++i;
		if (length == 1 && !isControl(c))
			line += c;
		else if (c == '\n')
			line += "\\n";
		else if (c == '\r')
			line += "\\r";
		else if (c == '\t')
			line += "\\t";
		else {
			// (a control character, or a byte that is no UTF-8)
			const unsigned char byte = static_cast<unsigned char>(c);
			line += "\\x";
			line += digits[byte >> 4];
			line += digits[byte & 0xf];
		}
	}
	return line;
}


} // namespace Panelo

