#ifndef Panelo_Tests_FakeWaylandCompositorH
#define Panelo_Tests_FakeWaylandCompositorH

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/*! A Wayland socket of the tests, at a path given: the compositor behind it takes each connection
	and then answers it (a few bytes back for what comes), never answers it (hung) or closes it at
	once. Ended with the object. */
class FakeWaylandCompositor {
public:
	enum Behaviour { Answering, Hung, Closing };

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
	/*! Gives back as many bytes as came, until the connection ends. */
	static void answer(int fd) {
		char buffer[4096];
		for (ssize_t n; (n = ::read(fd, buffer, sizeof(buffer))) > 0;)
			if (::send(fd, buffer, static_cast<std::size_t>(n), MSG_NOSIGNAL) != n)
				break;
	}

	void accept() {
		for (;;) {
			const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
			if (client < 0)
				return;
			if (m_behaviour == Closing) {
				::close(client);
				continue;
			}
			std::lock_guard<std::mutex> lock(m_mutex);
			m_connections.push_back(client);
			if (m_behaviour == Answering)
				m_answering.emplace_back(&FakeWaylandCompositor::answer, client);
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
