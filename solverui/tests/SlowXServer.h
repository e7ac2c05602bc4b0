#ifndef SolverUI_Tests_SlowXServerH
#define SolverUI_Tests_SlowXServerH

#include "XServerProxy.h"

/*! A display whose server answers every request, each reply late (a loaded server, a slow link):
	every connection is passed on to a real server's display, what it sends held delayMs. */
class SlowXServer : public XServerProxy {
public:
	/*! server: the real display (":N") the connections go to. */
	SlowXServer(const QString & server, int delayMs) : XServerProxy(server, -1, delayMs) {}
};

#endif // SolverUI_Tests_SlowXServerH
