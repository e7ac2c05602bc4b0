#ifndef Panelo_AuthorizationFileLookH
#define Panelo_AuthorizationFileLookH

#include <string>

namespace Panelo {

/*! A look at the authorization file the X library reads before it connects to a display, made where
	a question to the display had no answer: whether the library may be held in the file rather than
	by the server.
*/
class AuthorizationFileLook {
public:
	/*! True when the file keeps the X library from connecting: its reading never ends (a pipe nobody
		writes, a device that gives bytes without end), it is still being read in this process (a file
		of many gigabytes, open on a descriptor short of its end; one the process was started with, a
		cookie file handed over so, is the X library's to open, not to read), or looking at it takes longer than timeoutMs (a file system that does not
		answer, or answers slowly) while another thread of this process waits in a file (the X
		library, which cannot get in or is still reading; one that waits on its server is past the
		file). The look is made on a thread of its own, left blocked when it takes longer. */
	static bool isUnreadable(const std::string & path, int timeoutMs);

private:
	/*! The look itself; blocks as long as the file system does. */
	static bool keepsReading(const std::string & path);
};

} // namespace Panelo

#endif // Panelo_AuthorizationFileLookH
