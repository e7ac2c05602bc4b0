#ifndef SolverUI_Tests_OnceAnsweringXServerH
#define SolverUI_Tests_OnceAnsweringXServerH

#include "XServerProxy.h"

/*! A display whose server answers the first connection and then stops answering: the first
	connection is passed on to a real server's display, the later ones are taken and never
	answered (a server that hangs after the first question). */
class OnceAnsweringXServer : public XServerProxy {
public:
	/*! server: the real display (":N") the first connection goes to. */
	explicit OnceAnsweringXServer(const QString & server) : XServerProxy(server, 1, 0) {}
};

#endif // SolverUI_Tests_OnceAnsweringXServerH
