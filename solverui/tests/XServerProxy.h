#ifndef SolverUI_Tests_XServerProxyH
#define SolverUI_Tests_XServerProxyH

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <QString>
#include <QStringList>

#include "TestDisplayRange.h"

/*! A display whose server is a real server's display seen through a proxy of the tests' own:
	the first answered connections made to it (all with -1) are passed on to the real server,
	what it sends held delayMs before it is passed on (a loaded server, a slow link); the later
	ones are taken and never answered (a server that hangs after its first questions); with
	grabMs, what the server sends after a connection's set-up reply is held until grabMs after the
	proxy was made (a server that lives and then holds its replies for a while, by a grab begun
	after the set-up, say). On the
	last free display of the test range (KORVINA_TEST_X_DISPLAYS="first-last" names other
	numbers); ended with the object. */
class XServerProxy {
public:
	/*! server: the real display (":N") the answered connections go to. */
	XServerProxy(const QString & server, int answered, int delayMs, int grabMs = 0) :
		m_serverSocket("/tmp/.X11-unix/X" + server.mid(1).toStdString()),
		m_answered(answered),
		m_delayMs(delayMs),
		m_grabbedUntil(grabMs > 0 ? std::chrono::steady_clock::now() + std::chrono::milliseconds(grabMs)
					   : std::chrono::steady_clock::time_point())
	{
		const int n = takeFreeTestDisplay([this](int number) {
			m_listener = listenOn(testDisplaySocketPath(number));
			return m_listener >= 0;
		});
		if (n >= 0) {
			m_socket = testDisplaySocketPath(n);
			m_lock = testDisplayLockPath(n);
			m_display = ":" + QString::number(n);
		}
		if (m_listener >= 0)
			m_accepting = std::thread(&XServerProxy::accept, this);
	}
	~XServerProxy() {
		if (m_listener >= 0) {
			::shutdown(m_listener, SHUT_RDWR);
			m_accepting.join();
			::close(m_listener);
		}
		{
			std::lock_guard<std::mutex> lock(m_mutex);
			for (int fd : m_connections)
				::shutdown(fd, SHUT_RDWR);
		}
		for (std::thread & t : m_pumps)
			t.join();
		for (int fd : m_connections)
			::close(fd);
		if (!m_socket.empty()) {
			std::filesystem::remove(m_socket);
			std::filesystem::remove(m_lock);
		}
	}
	XServerProxy(const XServerProxy &) = delete;
	XServerProxy & operator=(const XServerProxy &) = delete;

	/*! Empty when no display could be taken. */
	const QString & display() const { return m_display; }

private:
	static int listenOn(const std::string & path) {
		const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
		sockaddr_un address{};
		address.sun_family = AF_UNIX;
		std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
		if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0 || ::listen(fd, 50) != 0) {
			if (fd >= 0)
				::close(fd);
			return -1;
		}
		return fd;
	}

	static int connectTo(const std::string & path) {
		const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
		sockaddr_un address{};
		address.sun_family = AF_UNIX;
		std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
		if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0) {
			::close(fd);
			return -1;
		}
		return fd;
	}

	/*! Passes what comes from one socket on to the other until either is closed, each piece
		delayMs after it came (with what came meanwhile: a reply is held once, not per piece). */
	static void pump(int from, int to, int delayMs, std::chrono::steady_clock::time_point grabbedUntil = {}) {
		std::vector<char> buffer(1 << 20);
		if (grabbedUntil != std::chrono::steady_clock::time_point()) {
			// the set-up reply passes (its length in 4-byte units after its head of 8 bytes), what
			// follows waits for the grab's end
			std::size_t got = 0;
			for (std::size_t length = 8; got < length;) {
				const ssize_t n = ::read(from, buffer.data() + got, length - got);
				if (n <= 0)
					break;
				got += static_cast<std::size_t>(n);
				if (got == 8 && length == 8)
					length += 4u * (static_cast<unsigned char>(buffer[6]) | (static_cast<unsigned char>(buffer[7]) << 8));
			}
			// (a connection that ends meanwhile, or the proxy's end, ends the wait)
			pollfd ended{ to, POLLRDHUP, 0 };
			const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(grabbedUntil - std::chrono::steady_clock::now());
			if (::send(to, buffer.data(), got, MSG_NOSIGNAL) == static_cast<ssize_t>(got) && left.count() > 0)
				::poll(&ended, 1, static_cast<int>(left.count()));
		}
		for (;;) {
			ssize_t n = ::read(from, buffer.data(), buffer.size());
			if (n <= 0)
				break;
			if (delayMs > 0) {
				std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
				for (ssize_t more = 1; more > 0 && static_cast<std::size_t>(n) < buffer.size(); n += more > 0 ? more : 0)
					more = ::recv(from, buffer.data() + n, buffer.size() - static_cast<std::size_t>(n), MSG_DONTWAIT);
			}
			for (ssize_t written = 0; written < n;) {
				const ssize_t w = ::send(to, buffer.data() + written, static_cast<std::size_t>(n - written), MSG_NOSIGNAL);
				if (w <= 0)
					break;
				written += w;
			}
		}
		::shutdown(from, SHUT_RDWR);
		::shutdown(to, SHUT_RDWR);
	}

	void accept() {
		for (int count = 1;; ++count) {
			const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
			if (client < 0)
				return;
			std::lock_guard<std::mutex> lock(m_mutex);
			m_connections.push_back(client);
			if (m_answered >= 0 && count > m_answered)
				continue;
			const int server = connectTo(m_serverSocket);
			if (server < 0)
				continue;
			m_connections.push_back(server);
			m_pumps.emplace_back(&XServerProxy::pump, client, server, 0, std::chrono::steady_clock::time_point());
			m_pumps.emplace_back(&XServerProxy::pump, server, client, m_delayMs, m_grabbedUntil);
		}
	}

	const std::string			m_serverSocket;
	const int					m_answered;
	const int					m_delayMs;
	const std::chrono::steady_clock::time_point	m_grabbedUntil;
	std::string					m_socket;
	std::string					m_lock;
	QString						m_display;
	int							m_listener = -1;
	std::thread					m_accepting;
	std::mutex					m_mutex;
	std::vector<int>			m_connections;
	std::vector<std::thread>	m_pumps;
};

#endif // SolverUI_Tests_XServerProxyH
