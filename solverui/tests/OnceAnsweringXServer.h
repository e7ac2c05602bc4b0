#ifndef SolverUI_Tests_OnceAnsweringXServerH
#define SolverUI_Tests_OnceAnsweringXServerH

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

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

/*! A display whose server answers the first connection and then stops answering: the first
	connection made to it is passed on to a real server's display, the later ones are taken and
	never answered (a server that hangs after the first question). On the first free display from
	150 on (KORVINA_TEST_X_DISPLAYS="first-last" names other numbers); ended with the object. */
class OnceAnsweringXServer {
public:
	/*! server: the real display (":N") the first connection goes to. */
	explicit OnceAnsweringXServer(const QString & server) :
		m_serverSocket("/tmp/.X11-unix/X" + server.mid(1).toStdString())
	{
		const std::pair<int, int> range = testDisplayRange();
		const int first = range.first;
		const int last = range.second;
		for (int n = last; n >= first && m_display.isEmpty(); --n) {
			const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
			const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
			if (std::filesystem::exists(socket) || std::filesystem::exists(lock))
				continue;
			// (the lock file first, as a server takes its number)
			std::FILE * lockFile = std::fopen(lock.c_str(), "wx");
			if (lockFile == nullptr)
				continue;
			std::fprintf(lockFile, "%10d\n", static_cast<int>(::getpid()));
			std::fclose(lockFile);
			m_listener = listenOn(socket);
			if (m_listener < 0) {
				std::filesystem::remove(lock);
				continue;
			}
			m_socket = socket;
			m_lock = lock;
			m_display = ":" + QString::number(n);
		}
		if (m_listener >= 0)
			m_accepting = std::thread(&OnceAnsweringXServer::accept, this);
	}
	~OnceAnsweringXServer() {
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
	OnceAnsweringXServer(const OnceAnsweringXServer &) = delete;
	OnceAnsweringXServer & operator=(const OnceAnsweringXServer &) = delete;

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

	/*! Passes what comes from one socket on to the other until either is closed. */
	static void pump(int from, int to) {
		char buffer[65536];
		for (;;) {
			const ssize_t n = ::read(from, buffer, sizeof(buffer));
			if (n <= 0)
				break;
			for (ssize_t written = 0; written < n;) {
				const ssize_t w = ::send(to, buffer + written, static_cast<std::size_t>(n - written), MSG_NOSIGNAL);
				if (w <= 0)
					break;
				written += w;
			}
		}
		::shutdown(from, SHUT_RDWR);
		::shutdown(to, SHUT_RDWR);
	}

	void accept() {
		for (bool first = true;; first = false) {
			const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
			if (client < 0)
				return;
			std::lock_guard<std::mutex> lock(m_mutex);
			m_connections.push_back(client);
			if (!first)
				continue;
			const int server = connectTo(m_serverSocket);
			if (server < 0)
				continue;
			m_connections.push_back(server);
			m_pumps.emplace_back(&OnceAnsweringXServer::pump, client, server);
			m_pumps.emplace_back(&OnceAnsweringXServer::pump, server, client);
		}
	}

	const std::string			m_serverSocket;
	std::string					m_socket;
	std::string					m_lock;
	QString						m_display;
	int							m_listener = -1;
	std::thread					m_accepting;
	std::mutex					m_mutex;
	std::vector<int>			m_connections;
	std::vector<std::thread>	m_pumps;
};

#endif // SolverUI_Tests_OnceAnsweringXServerH
