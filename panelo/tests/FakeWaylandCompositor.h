#ifndef Panelo_Tests_FakeWaylandCompositorH
#define Panelo_Tests_FakeWaylandCompositorH

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/*! A Wayland socket of the tests, at a path given: the compositor behind it takes each connection
	and then answers it (the registry's wl_compositor global and each round trip), never answers it
	(hung), closes it at once, answers in another protocol (a web server's error), answers round
	trips without announcing a compositor, answers the first connection only and none after it,
	announces globals for ever and never answers the round trip (one a few times a second, or as
	fast as the connection takes them), or answers with the display's error (and keeps the
	connection), or announces its compositor without the shared memory every compositor offers,
	or answers the first connection and floods each one after it with globals. Ended with the object. */
class FakeWaylandCompositor {
public:
	enum Behaviour { Answering, Hung, Closing, OtherProtocol, NoCompositor, AnsweringOnce, Dripping, Flooding, Erring,
					 NoSharedMemory, FloodingAfterTheFirst };

	FakeWaylandCompositor(const std::string & path, Behaviour behaviour) :
		m_path(path),
		m_behaviour(behaviour)
	{
		sockaddr_un address{};
		address.sun_family = AF_UNIX;
		std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
		m_listener = path.size() < sizeof(address.sun_path) ? ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0) : -1;
		if (m_listener >= 0 && (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0
								|| ::listen(m_listener, 50) != 0)) {
			::close(m_listener);
			m_listener = -1;
		}
		if (m_listener >= 0)
			m_accepting = std::thread(&FakeWaylandCompositor::accept, this);
	}
	~FakeWaylandCompositor() {
		if (m_listener < 0)
			return;
		::shutdown(m_listener, SHUT_RDWR);
		m_accepting.join();
		::close(m_listener);
		{
			std::lock_guard<std::mutex> lock(m_mutex);
			for (int fd : m_connections)
				::shutdown(fd, SHUT_RDWR);
		}
		for (std::thread & t : m_answering)
			t.join();
		for (int fd : m_connections)
			::close(fd);
		::unlink(m_path.c_str());
	}
	FakeWaylandCompositor(const FakeWaylandCompositor &) = delete;
	FakeWaylandCompositor & operator=(const FakeWaylandCompositor &) = delete;

	/*! False when the socket could not be made. */
	bool listening() const { return m_listener >= 0; }

private:
	/*! The global "wl_compositor" (name 1, version 4) on the registry. */
	static std::vector<std::uint32_t> compositorGlobal(std::uint32_t registry) {
		// (the interface: 14 bytes with its end, padded to 16)
		const char interfaceName[16] = "wl_compositor";
		std::uint32_t text[4];
		std::memcpy(text, interfaceName, sizeof(text));
		return { registry, (36u << 16) | 0u, 1u, 14u, text[0], text[1], text[2], text[3], 4u };
	}

	/*! The global "wl_shm" (name 2, version 1) on the registry. */
	static std::vector<std::uint32_t> sharedMemoryGlobal(std::uint32_t registry) {
		// (the interface: 7 bytes with its end, padded to 8)
		const char interfaceName[8] = "wl_shm";
		std::uint32_t text[2];
		std::memcpy(text, interfaceName, sizeof(text));
		return { registry, (28u << 16) | 0u, 2u, 7u, text[0], text[1], 1u };
	}

	/*! Announces the compositor global on the first registry asked for, again and again, and never
		anything else, until the connection ends; pauseMs between two (0: none). */
	static void announceForEver(int fd, int pauseMs) {
		char buffer[64];
		std::uint32_t head[3];
		if (::read(fd, buffer, sizeof(buffer)) < static_cast<ssize_t>(sizeof(head)))
			return;
		std::memcpy(head, buffer, sizeof(head));
		std::vector<std::uint32_t> events;
		for (int i = 0; i < (pauseMs > 0 ? 1 : 100); ++i) {
			const std::vector<std::uint32_t> global = compositorGlobal(head[2]);
			events.insert(events.end(), global.begin(), global.end());
		}
		const std::size_t length = events.size() * sizeof(std::uint32_t);
		while (::send(fd, events.data(), length, MSG_NOSIGNAL) == static_cast<ssize_t>(length))
			if (pauseMs > 0)
				std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
	}

	/*! Answers what comes first with the display's error "invalid object 7" (for object 7, code 0),
		and keeps the connection. */
	static void answerError(int fd) {
		char buffer[64];
		if (::read(fd, buffer, sizeof(buffer)) <= 0)
			return;
		const char message[20] = "invalid object 7";	// (17 bytes with its end, padded to 20)
		std::uint32_t text[5];
		std::memcpy(text, message, sizeof(text));
		const std::uint32_t error[] = { 1u, (40u << 16) | 0u, 7u, 0u, 17u, text[0], text[1], text[2], text[3], text[4] };
		::send(fd, error, sizeof(error), MSG_NOSIGNAL);
	}

	/*! Answers the requests of the display object as a compositor does, until the connection ends:
		get_registry with the wl_compositor global (when offered) and the wl_shm one (when
		sharedMemory), sync with the callback's done. */
	static void answer(int fd, bool offered, bool sharedMemory) {
		std::vector<std::uint32_t> requests;
		char buffer[4096];
		std::string bytes;
		for (ssize_t n; (n = ::read(fd, buffer, sizeof(buffer))) > 0;) {
			bytes.append(buffer, static_cast<std::size_t>(n));
			std::vector<std::uint32_t> events;
			while (bytes.size() >= 12) {
				std::uint32_t head[3];
				std::memcpy(head, bytes.data(), sizeof(head));
				const std::size_t size = head[1] >> 16;
				if (size < 8 || bytes.size() < size)
					break;
				const std::uint32_t opcode = head[1] & 0xffffu;
				if (head[0] == 1 && opcode == 1 && offered) {
					const std::vector<std::uint32_t> global = compositorGlobal(head[2]);
					events.insert(events.end(), global.begin(), global.end());
				}
				if (head[0] == 1 && opcode == 1 && sharedMemory) {
					const std::vector<std::uint32_t> global = sharedMemoryGlobal(head[2]);
					events.insert(events.end(), global.begin(), global.end());
				}
				else if (head[0] == 1 && opcode == 0) {
					// wl_callback.done, then wl_display.delete_id of the callback
					events.insert(events.end(), { head[2], (12u << 16) | 0u, 1u, 1u, (12u << 16) | 1u, head[2] });
				}
				bytes.erase(0, size);
			}
			const std::size_t length = events.size() * sizeof(std::uint32_t);
			if (length > 0 && ::send(fd, events.data(), length, MSG_NOSIGNAL) != static_cast<ssize_t>(length))
				break;
		}
	}

	/*! Answers what comes first with a web server's error, and keeps the connection. */
	static void answerOtherProtocol(int fd) {
		char buffer[64];
		static const char error[] = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n";
		if (::read(fd, buffer, sizeof(buffer)) > 0)
			::send(fd, error, sizeof(error) - 1, MSG_NOSIGNAL);
	}

	void accept() {
		for (int count = 1;; ++count) {
			const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
			if (client < 0)
				return;
			if (m_behaviour == Closing) {
				::close(client);
				continue;
			}
			std::lock_guard<std::mutex> lock(m_mutex);
			m_connections.push_back(client);
			if (m_behaviour == Answering || m_behaviour == NoCompositor || m_behaviour == NoSharedMemory
				|| (m_behaviour == AnsweringOnce && count == 1))
				m_answering.emplace_back(&FakeWaylandCompositor::answer, client, m_behaviour != NoCompositor,
										 m_behaviour != NoSharedMemory);
			else if (m_behaviour == OtherProtocol)
				m_answering.emplace_back(&FakeWaylandCompositor::answerOtherProtocol, client);
			else if (m_behaviour == FloodingAfterTheFirst && count == 1)
				m_answering.emplace_back(&FakeWaylandCompositor::answer, client, true, true);
			else if (m_behaviour == Dripping || m_behaviour == Flooding || m_behaviour == FloodingAfterTheFirst)
				m_answering.emplace_back(&FakeWaylandCompositor::announceForEver, client, m_behaviour == Dripping ? 100 : 0);
			else if (m_behaviour == Erring)
				m_answering.emplace_back(&FakeWaylandCompositor::answerError, client);
		}
	}

	const std::string			m_path;
	const Behaviour				m_behaviour;
	int							m_listener = -1;
	std::thread					m_accepting;
	std::mutex					m_mutex;
	std::vector<int>			m_connections;
	std::vector<std::thread>	m_answering;
};

#endif // Panelo_Tests_FakeWaylandCompositorH
