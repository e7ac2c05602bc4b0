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
		Kept,		// read to its end and kept
		Unreadable,	// not read to its end in time (a pipe nobody writes, or whose writer says nothing)
		TooLarge,	// holds more than MAX_BYTES (no file of cookies does)
		Unkept		// read, but no place was found to keep the cookies where their readers reach them
	};

	/*! The most a pipe of cookies is taken to hold, far above any real file of cookies. */
	static const std::size_t MAX_BYTES = 16u << 20;

	/*! Where the file at path is a pipe, reads it to its end within timeoutMs (a look at the file
		that takes as long, on a file system that does not answer, is Unreadable too) and keeps what
		it held, which keptPath names for this process and the programs it starts. The reading is
		made on a thread of its own, left blocked when it takes longer.
		The cookies are kept in a file of no name in memory on a descriptor past the standard
		streams, named by its entry in descriptorFolder (/proc/self/fd/N); nothing is written to a
		disk. Where that entry does not reach the file (no /proc), they are kept in a file only the
		user may read (0600), in a folder of its own (0700) made in XDG_RUNTIME_DIR or else in
		/tmp, removed when the process ends. */
	static Result keep(const std::string & path, int timeoutMs, std::string & keptPath,
					   const std::string & descriptorFolder = "/proc/self/fd");

	/*! Removes the file and folder keep() made for the cookies, if any (at the end of the process,
		also where it ends without its exit handlers). */
	static void forget();
};

} // namespace Panelo

#endif // Panelo_PipedAuthorizationH
