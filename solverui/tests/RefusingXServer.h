#ifndef SolverUI_Tests_RefusingXServerH
#define SolverUI_Tests_RefusingXServerH

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <QString>

#include "TestDisplayRange.h"

/*! A display whose server refuses every connection's set-up with the reason given, as an X server
	at its client limit does ("Maximum number of clients reached"); or, raw, one that answers each
	set-up with those very bytes and keeps the connection (a server of another protocol there). On
	the last free display of the test range (see takeFreeTestDisplay()); ended with the object. */
class RefusingXServer {
public:
	/*! Where the server listens for its clients. */
	enum Listening {
		OnSocketFile,	// its local socket file in /tmp/.X11-unix
		OnTcpOnly,		// its TCP port on this machine only (6000 + its number, on the IPv4 loopback), no
						// local socket (a server started with "-nolisten unix", one on another system
						// reached from a virtual machine)
		OnAbstractOnly	// its abstract local socket only, no file (as a program with a private /tmp sees
						// a server of the machine)
	};

	explicit RefusingXServer(const std::string & reason, bool raw = false, Listening listening = OnSocketFile) :
		m_reason(reason), m_raw(raw)
	{
		const int n = takeFreeTestDisplay([this, listening](int number) {
			m_listener = listening == OnTcpOnly ? listenOnTcp(6000 + number)
				: listenOn(testDisplaySocketPath(number), listening == OnAbstractOnly);
			return m_listener >= 0;
		});
		if (n < 0)
			return;
		if (listening == OnSocketFile)
			m_socket = testDisplaySocketPath(n);
		m_lock = testDisplayLockPath(n);
		m_display = ":" + QString::number(n);
		m_accepting = std::thread(&RefusingXServer::accept, this);
	}
	~RefusingXServer() {
		if (m_listener >= 0) {
			::shutdown(m_listener, SHUT_RDWR);
			m_accepting.join();
			::close(m_listener);
			for (int fd : m_kept)
				::close(fd);
			if (!m_socket.empty())
				std::filesystem::remove(m_socket);
			std::filesystem::remove(m_lock);
		}
	}
	RefusingXServer(const RefusingXServer &) = delete;
	RefusingXServer & operator=(const RefusingXServer &) = delete;

	/*! Empty when no display could be taken. */
	const QString & display() const { return m_display; }

private:
	static int listenOn(const std::string & socket, bool abstract) {
		int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
		sockaddr_un address{};
		address.sun_family = AF_UNIX;
		// (an abstract name: a 0 byte, then the path, as long as it is)
		std::strncpy(address.sun_path + (abstract ? 1 : 0), socket.c_str(), sizeof(address.sun_path) - 2);
		const socklen_t length = abstract ? static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + socket.size())
			: static_cast<socklen_t>(sizeof(address));
		if (fd >= 0 && (::bind(fd, reinterpret_cast<sockaddr *>(&address), length) != 0 || ::listen(fd, 50) != 0)) {
			::close(fd);
			fd = -1;
		}
		return fd;
	}

	static int listenOnTcp(int port) {
		if (port > 65535)
			return -1;
		int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
		sockaddr_in address{};
		address.sin_family = AF_INET;
		address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		address.sin_port = htons(static_cast<std::uint16_t>(port));
		if (fd >= 0 && (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0 || ::listen(fd, 50) != 0)) {
			::close(fd);
			fd = -1;
		}
		return fd;
	}

	void accept() {
		for (;;) {
			const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
			if (client < 0)
				return;
			// the set-up's head (the authorization's lengths are 0 in the tests' clients), then
			// "failed" with the reason, padded to 4 bytes
			char request[12];
			std::size_t got = 0;
			for (ssize_t n = 1; got < sizeof(request) && n > 0; got += n > 0 ? static_cast<std::size_t>(n) : 0)
				n = ::read(client, request + got, sizeof(request) - got);
			if (m_raw) {
				::send(client, m_reason.data(), m_reason.size(), MSG_NOSIGNAL);
				m_kept.push_back(client);
				continue;
			}
			const std::size_t padded = (m_reason.size() + 3) / 4 * 4;
			std::string reply(8 + padded, '\0');
			reply[0] = 0;
			reply[1] = static_cast<char>(m_reason.size());
			reply[2] = 11;
			reply[6] = static_cast<char>(padded / 4);
			m_reason.copy(&reply[8], m_reason.size());
			::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
			::close(client);
		}
	}

	const std::string	m_reason;
	const bool			m_raw;
	std::vector<int>	m_kept;
	std::string			m_socket;
	std::string			m_lock;
	QString				m_display;
	int					m_listener = -1;
	std::thread			m_accepting;
};

#endif // SolverUI_Tests_RefusingXServerH
