#ifndef KORVINA_FileNameCheckH
#define KORVINA_FileNameCheckH

#include <string>

namespace KORVINA {

/*! Checks a name from a project file that is later used as (part of) a file name.
	A name is refused when it contains a path separator ("/" or "\"), the sequence "..",
	a control character or NUL, so that a file written under that name always stays
	in its intended directory.
	\param name The name to check.
	\param reason Receives a short English reason when the name is refused (may be null).
	\return True when the name can be used as a file name.
*/
bool isSafeFileName(const std::string & name, std::string * reason = nullptr);

/*! Throws a ZEK::Exception "Invalid name '%1' of %2: %3" (what = e.g. "climate condition")
	at the given location when isSafeFileName() refuses the name.
*/
void checkSafeFileName(const std::string & name, const std::string & what, const char * location);

} // namespace KORVINA

#endif // KORVINA_FileNameCheckH
