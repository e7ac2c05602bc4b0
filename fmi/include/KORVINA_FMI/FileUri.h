#ifndef KORVINA_FMI_FileUriH
#define KORVINA_FMI_FileUriH

#include <string>

#include <ZEK/Path.h>

namespace KORVINA_FMI {

/*! The local path of a resource location: a file URI ("file:///dir", "file:/dir" or
	"file://localhost/dir", percent escapes decoded; "/C:/dir" gives "C:/dir") or a plain path,
	which is taken unchanged. Throws ZEK::Exception for a URI of another host and for a broken or
	zero-byte percent escape. */
ZEK::Path fileUriToPath(const std::string & uri);

} // namespace KORVINA_FMI

#endif // KORVINA_FMI_FileUriH
