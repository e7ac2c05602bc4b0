#ifndef SolverUI_Tests_HungXServerH
#define SolverUI_Tests_HungXServerH

#include <signal.h>

#include <QString>

#include "OwnXServer.h"

/*! An X server of its own that takes connections and never answers, as a server that hangs: its
	process stopped while the object lives (let go on before it ends). */
class HungXServer {
public:
	HungXServer() {
		m_stopped = !m_server.display().isEmpty() && ::kill(static_cast<pid_t>(m_server.processId()), SIGSTOP) == 0;
	}
	~HungXServer() {
		if (m_stopped)
			::kill(static_cast<pid_t>(m_server.processId()), SIGCONT);
	}
	HungXServer(const HungXServer &) = delete;
	HungXServer & operator=(const HungXServer &) = delete;

	/*! Empty when no server could be started and stopped. */
	QString display() const { return m_stopped ? m_server.display() : QString(); }

private:
	OwnXServer	m_server;
	bool		m_stopped = false;
};

#endif // SolverUI_Tests_HungXServerH
