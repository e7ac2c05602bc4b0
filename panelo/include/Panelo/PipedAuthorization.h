#ifndef Panelo_PipedAuthorizationH
#define Panelo_PipedAuthorizationH

#include <cstddef>
#include <string>

namespace Panelo {

/*! The cookies of an authorization file that can be read only once (a pipe, as a wrapper hands
	them over with XAUTHORITY=<(xauth extract - ...)), kept for every reader of the process: the
	start guard's questions, its watchdog's and Qt's own connection each read them in full.
*/
class PipedAuthorization {
public:
	enum Result {
		NotPiped,	// no pipe: every reader reads the file itself
		Kept,		// read to its end and kept in memory
		Unreadable	// not read to its end in time (a pipe nobody writes, or whose writer says nothing or never ends)
	};

	/*! The most a pipe of cookies is taken to hold. */
	static const std::size_t MAX_BYTES = 1u << 20;

	/*! Where the file at path is a pipe, reads it to its end within timeoutMs (a look at the file
		that takes as long, on a file system that does not answer, is Unreadable too) and keeps what
		it held in a file of no name in memory, which keptPath names for this process and the
		programs it starts (/proc/self/fd/N); nothing is written to a disk. The reading is made on a
		thread of its own, left blocked when it takes longer. */
	static Result keep(const std::string & path, int timeoutMs, std::string & keptPath);
};

} // namespace Panelo

#endif // Panelo_PipedAuthorizationH
