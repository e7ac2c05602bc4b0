#ifndef Panelo_Tests_FakeWaylandCompositorH
#define Panelo_Tests_FakeWaylandCompositorH

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/*! A Wayland socket of the tests, at a path given: the compositor behind it takes each connection
	and then answers it (the registry's wl_compositor global and each round trip), never answers it
	(hung), closes it at once, answers in another protocol (a web server's error), answers round
	trips without announcing a compositor, or answers the first connection only and none after it.
	Ended with the object. */
class FakeWaylandCompositor {
public:
	enum Behaviour { Answering, Hung, Closing, OtherProtocol, NoCompositor, AnsweringOnce };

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
	/*! Answers the requests of the display object as a compositor does, until the connection ends:
		get_registry with the wl_compositor global (when offered), sync with the callback's done. */
	static void answer(int fd, bool offered) {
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
					// wl_registry.global: name 1, "wl_compositor" (14 bytes with its end, padded to 16), version 4
					const char interfaceName[16] = "wl_compositor";
					std::uint32_t text[4];
					std::memcpy(text, interfaceName, sizeof(text));
					events.insert(events.end(), { head[2], (36u << 16) | 0u, 1u, 14u, text[0], text[1], text[2], text[3], 4u });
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
			if (m_behaviour == Answering || m_behaviour == NoCompositor || (m_behaviour == AnsweringOnce && count == 1))
				m_answering.emplace_back(&FakeWaylandCompositor::answer, client, m_behaviour != NoCompositor);
			else if (m_behaviour == OtherProtocol)
				m_answering.emplace_back(&FakeWaylandCompositor::answerOtherProtocol, client);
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
