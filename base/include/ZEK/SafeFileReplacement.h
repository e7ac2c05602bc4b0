#ifndef ZEK_SafeFileReplacementH
#define ZEK_SafeFileReplacementH

#include <fstream>
#include <string>

#include <ZEK/Path.h>

namespace ZEK {

/*! Replaces a file only once its new content is complete.

	The new content is written to a temporary file in the target's directory; commit() renames
	it over the target. Without commit (a failure on the way) the temporary file is removed and
	the old target stays untouched.

	A symbolic link as target is followed: the file it names is replaced and the link stays. A
	target with other hard links, or one marked read-only (no write permission bit, or not
	writable for this user), is refused with "Couldn't write file '%1': ..." naming the target,
	by open() and again by commit().

	Writers either use the stream of open() (commit() then checks that every write reached the
	file before it renames) or write temporaryPath() themselves and check their own writes.
*/
class SafeFileReplacement {
public:
	/*! Chooses the temporary file name next to the target. */
	explicit SafeFileReplacement(const ZEK::Path & target);
	/*! Removes the temporary file unless it was committed. Never throws. */
	~SafeFileReplacement();

	SafeFileReplacement(const SafeFileReplacement &) = delete;
	SafeFileReplacement & operator=(const SafeFileReplacement &) = delete;

	/*! Where the new content is to be written. */
	const ZEK::Path & temporaryPath() const { return m_temporary; }

	/*! Creates the temporary file and returns its stream (classic locale); throws ZEK::Exception
		"Couldn't create file '%1'." with the given location when the file cannot be created. */
	std::ostream & open(const char * funcId, std::ios_base::openmode mode = std::ios_base::binary);

	/*! When open() was used: flushes and closes its stream and throws ZEK::Exception "Couldn't
		write file '%1'." if any write failed (a full disk shows only there). Then renames the
		temporary file over the target; throws ZEK::Exception "Couldn't rename '%1' to '%2'." with
		the given location on failure. */
	void commit(const char * funcId);

	/*! Replaces the target by the given bytes through a temporary file, checking every write;
		throws ZEK::Exception (see open() and commit()) and keeps the old target on failure. */
	static void replace(const ZEK::Path & target, const std::string & content, const char * funcId);

private:
	/*! Throws when the target is to be refused (see above). */
	void checkTarget(const char * funcId) const;

	ZEK::Path		m_target;
	/*! The file that is replaced: the target, or the end of its symbolic links. */
	ZEK::Path		m_final;
	/*! Set when the target cannot be resolved (a loop of links). */
	std::string		m_refusal;
	ZEK::Path		m_temporary;
	std::ofstream	m_stream;
	bool			m_opened = false;
	bool			m_committed = false;
};

} // namespace ZEK

#endif // ZEK_SafeFileReplacementH
