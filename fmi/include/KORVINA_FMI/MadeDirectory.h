#ifndef KORVINA_FMI_MadeDirectoryH
#define KORVINA_FMI_MadeDirectoryH

#include <string>

namespace KORVINA_FMI {

/*! A directory made here, held open from right after it was made together with its parent, so
	that it is told from whatever has its name later: a directory the user (or another program)
	puts under the name once this one was renamed or removed is never taken for it, and never
	removed in its place.
*/
class MadeDirectory {
public:
	/*! Makes the directory at path (absolute) as ::mkdir() does; made() tells whether it was. */
	explicit MadeDirectory(const std::string & path);
	/*! Closes the directories held (nothing is removed). */
	~MadeDirectory();
	MadeDirectory(const MadeDirectory &) = delete;
	MadeDirectory & operator=(const MadeDirectory &) = delete;

	/*! True when the directory was made here. */
	bool made() const { return m_made; }
	/*! The system's error when it was not (0 otherwise). */
	int error() const { return m_error; }
	/*! True while the name still names the directory made here. */
	bool stillNamed() const;
	/*! Removes the directory made here (empty) when its name still names it; false (nothing
		removed) when it is not empty, or what has the name now is another directory or none. */
	bool removeIfStillNamed();

private:
	/*! The parent directory and the directory made, held open; -1 when not made. */
	int			m_parentFd = -1;
	int			m_fd = -1;
	/*! The name of the directory in its parent. */
	std::string	m_name;
	bool		m_made = false;
	int			m_error = 0;
};

} // namespace KORVINA_FMI

#endif // KORVINA_FMI_MadeDirectoryH
