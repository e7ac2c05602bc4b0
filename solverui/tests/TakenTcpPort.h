#ifndef SolverUI_Tests_TakenTcpPortH
#define SolverUI_Tests_TakenTcpPortH

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

/*! A TCP port of this process's own, taken on every address as a server takes it (a second one
	cannot listen there); given back with the object. port() is 0 when none could be taken. */
class TakenTcpPort {
public:
	TakenTcpPort() {
		m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in address{};
		address.sin_family = AF_INET;
		address.sin_addr.s_addr = htonl(INADDR_ANY);
		address.sin_port = 0;
		socklen_t length = sizeof(address);
		if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0
			|| ::listen(m_socket, 5) != 0 || ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length) != 0)
			return;
		m_port = ntohs(address.sin_port);
	}
	~TakenTcpPort() {
		if (m_socket >= 0)
			::close(m_socket);
	}
	TakenTcpPort(const TakenTcpPort &) = delete;
	TakenTcpPort & operator=(const TakenTcpPort &) = delete;

	int port() const { return m_port; }

private:
	int	m_socket = -1;
	int	m_port = 0;
};

#endif // SolverUI_Tests_TakenTcpPortH
