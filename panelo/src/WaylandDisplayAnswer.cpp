#include "Panelo/WaylandDisplayAnswer.h"
#include "Panelo/XDisplayAnswer.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// the objects of the question: the display (always 1), the registry and the sync's callback it makes
const std::uint32_t DISPLAY_ID = 1;
const std::uint32_t REGISTRY_ID = 2;
const std::uint32_t CALLBACK_ID = 3;
// (no event of these objects is larger; the Wayland library refuses messages above 4096 bytes)
const std::uint32_t LARGEST_MESSAGE = 4096;
// far more globals than any compositor offers: a registry that goes on beyond them never ends
const std::size_t MOST_GLOBALS = 65536;

/*! The events of the question's objects that have come so far, read in turn. */
class EventReader {
public:
	enum State { Incomplete, Done, Foreign, Error, Endless };

	/*! Reads the bytes that came; Done once the callback's done event is there (the compositor has
		answered all that came before it), Foreign for bytes that are no Wayland events of these objects,
		Error for the display's error event (error() its words), Endless for a registry that goes on
		beyond any compositor's globals. Only an event not yet complete is kept of the bytes. */
	State read(const char * data, std::size_t size) {
		m_bytes.erase(m_bytes.begin(), m_bytes.begin() + static_cast<std::ptrdiff_t>(m_begin));
		m_begin = 0;
		m_bytes.insert(m_bytes.end(), data, data + size);
		while (m_bytes.size() - m_begin >= 8) {
			const std::uint32_t object = word(m_begin);
			const std::uint32_t sizeAndOpcode = word(m_begin + 4);
			const std::uint32_t length = sizeAndOpcode >> 16;
			const std::uint32_t opcode = sizeAndOpcode & 0xffffu;
			// display: error, delete_id; registry: global, global_remove; callback: done
			const bool known = (object == DISPLAY_ID && opcode <= 1) || (object == REGISTRY_ID && opcode <= 1)
				|| (object == CALLBACK_ID && opcode == 0);
			if (!known || length < 8 || length % 4 != 0 || length > LARGEST_MESSAGE)
				return Foreign;
			if (m_bytes.size() - m_begin < length)
				return Incomplete;
			if (object == REGISTRY_ID && opcode == 0 && !readGlobal(m_begin + 8, m_begin + length))
				return Foreign;
			if (object == REGISTRY_ID && opcode == 0 && ++m_globals > MOST_GLOBALS)
				return Endless;
			if (object == DISPLAY_ID && opcode == 0)
				return readError(m_begin + 8, m_begin + length) ? Error : Foreign;
			m_begin += length;
			if (object == CALLBACK_ID)
				return Done;
		}
		return Incomplete;
	}

	/*! True when a global wl_compositor was announced. */
	bool compositorOffered() const { return m_compositor; }
	/*! True when a global wl_shm (the shared memory every compositor offers) was announced. */
	bool sharedMemoryOffered() const { return m_sharedMemory; }
	/*! The words of the display's error event, in one line (empty: none, or none given). */
	const std::string & error() const { return m_error; }

private:
	std::uint32_t word(std::size_t at) const {
		std::uint32_t value = 0;
		std::memcpy(&value, &m_bytes[at], sizeof(value));
		return value;
	}

	/*! The global's name, interface (a string with its length and end) and version. */
	bool readGlobal(std::size_t begin, std::size_t end) {
		if (end - begin < 12)
			return false;
		const std::uint32_t length = word(begin + 4);
		const std::size_t padded = (static_cast<std::size_t>(length) + 3) / 4 * 4;
		if (length == 0 || padded + 12 != end - begin || m_bytes[begin + 8 + length - 1] != '\0')
			return false;
		if (std::strcmp(&m_bytes[begin + 8], "wl_compositor") == 0)
			m_compositor = true;
		if (std::strcmp(&m_bytes[begin + 8], "wl_shm") == 0)
			m_sharedMemory = true;
		return true;
	}

	/*! The error's object, code and message (a string with its length and end). */
	bool readError(std::size_t begin, std::size_t end) {
		if (end - begin < 12)
			return false;
		const std::uint32_t length = word(begin + 8);
		const std::size_t padded = (static_cast<std::size_t>(length) + 3) / 4 * 4;
		if (padded + 12 != end - begin || (length > 0 && m_bytes[begin + 12 + length - 1] != '\0'))
			return false;
		m_error = Panelo::XDisplayAnswer::oneLineReason(length > 0 ? std::string(&m_bytes[begin + 12]) : std::string());
		return true;
	}

	std::vector<char>	m_bytes;
	std::size_t			m_begin = 0;
	std::size_t			m_globals = 0;
	bool				m_compositor = false;
	bool				m_sharedMemory = false;
	std::string			m_error;
};

} // namespace

namespace Panelo {

std::string WaylandDisplayAnswer::displayName() {
	// (set empty, it names the runtime folder itself, where no compositor is)
	const char * name = std::getenv("WAYLAND_DISPLAY");
	return name != nullptr ? name : "wayland-0";
}


std::string WaylandDisplayAnswer::socketPath(const std::string & name) {
	if (!name.empty() && name.front() == '/')
		return name;
	const char * runtime = std::getenv("XDG_RUNTIME_DIR");
	if (runtime == nullptr || *runtime == '\0')
		return std::string();
	return std::string(runtime) + "/" + name;
}


WaylandDisplayAnswer::Result WaylandDisplayAnswer::ask(const std::string & socketPath, int timeoutMs) {
	std::string error;
	return ask(socketPath, timeoutMs, timeoutMs, error);
}


WaylandDisplayAnswer::Result WaylandDisplayAnswer::ask(const std::string & socketPath, int timeoutMs, int wholeTimeoutMs,
													   std::string & error) {
	error.clear();
	sockaddr_un address{};
	if (socketPath.empty() || socketPath.size() >= sizeof(address.sun_path))
		return Unreachable;
	const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
	if (fd < 0)
		return Unreachable;
	address.sun_family = AF_UNIX;
	socketPath.copy(address.sun_path, sizeof(address.sun_path) - 1);
	Result result = Unreachable;
	// a compositor whose queue is full takes no connection: it is asked again until the limit,
	// then it is as silent as one that never answers
	bool connected = false;
	const auto start = std::chrono::steady_clock::now();
	for (const auto end = start + std::chrono::milliseconds(timeoutMs); !connected;) {
		connected = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
		if (connected || errno != EAGAIN)
			break;
		if (std::chrono::steady_clock::now() >= end) {
			result = Silent;
			break;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
	if (connected) {
		// wl_display (object 1) get_registry (opcode 1) with the new registry 2, then sync (opcode 0)
		// with the new callback 3, 12 bytes each in the machine's byte order: the compositor
		// announces its globals on the registry, then answers with the callback's done event
		const std::uint32_t question[6] = { DISPLAY_ID, (12u << 16) | 1u, REGISTRY_ID, DISPLAY_ID, (12u << 16) | 0u, CALLBACK_ID };
		// (a compositor that closes the connection before it answers: Closed)
		result = Closed;
		if (::send(fd, question, sizeof(question), MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof(question))) {
			// a slow compositor is waited for as long as its bytes come (the limit counts from the last),
			// up to the whole question's limit: one whose registry never ends is silent then
			const auto whole = start + std::chrono::milliseconds(std::max(timeoutMs, wholeTimeoutMs));
			EventReader events;
			for (EventReader::State state = EventReader::Incomplete; state == EventReader::Incomplete;) {
				const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(whole - std::chrono::steady_clock::now()).count();
				pollfd ready{ fd, POLLIN, 0 };
				const int polled = left > 0 ? ::poll(&ready, 1, static_cast<int>(std::min<long long>(timeoutMs, left))) : 0;
				if (polled == 0) {
					result = Silent;
					break;
				}
				char bytes[4096];
				const ssize_t n = polled == 1 ? ::recv(fd, bytes, sizeof(bytes), MSG_DONTWAIT) : -1;
				if (n < 0 && (errno == EAGAIN || errno == EINTR))
					continue;
				if (n <= 0)
					break;
				state = events.read(bytes, static_cast<std::size_t>(n));
				if (state == EventReader::Foreign)
					result = NotWayland;
				else if (state == EventReader::Endless)
					result = Silent;
				else if (state == EventReader::Error) {
					result = Refused;
					error = events.error();
				}
				else if (state == EventReader::Done)
					result = !events.compositorOffered() ? NoCompositor : events.sharedMemoryOffered() ? Answers : NoSharedMemory;
			}
		}
	}
	::close(fd);
	return result;
}

} // namespace Panelo
