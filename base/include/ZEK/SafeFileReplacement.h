#ifndef ZEK_SafeFileReplacementH
#define ZEK_SafeFileReplacementH

#include <string>

#include <ZEK/Path.h>

namespace ZEK {

/*! Replaces a file only once its new content is complete.

	The new content is written to a temporary file in the target's directory; commit() renames
	it over the target. Without commit (a failure on the way) the temporary file is removed and
	the old target stays untouched.
*/
class SafeFileReplacement {
public:
	/*! Chooses the temporary file name next to the target. */
	explicit SafeFileReplacement(const ZEK::Path & target);
	/*! Removes the temporary file unless it was committed. */
	~SafeFileReplacement();

	SafeFileReplacement(const SafeFileReplacement &) = delete;
	SafeFileReplacement & operator=(const SafeFileReplacement &) = delete;

	/*! Where the new content is to be written. */
	const ZEK::Path & temporaryPath() const { return m_temporary; }

	/*! Renames the temporary file over the target; throws ZEK::Exception "Couldn't rename '%1' to '%2'."
		with the given location on failure. */
	void commit(const char * funcId);

private:
	ZEK::Path	m_target;
	ZEK::Path	m_temporary;
	bool		m_committed = false;
};

} // namespace ZEK

#endif // ZEK_SafeFileReplacementH
