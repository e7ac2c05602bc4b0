#ifndef KorFollowedFolderH
#define KorFollowedFolderH

#include <QString>

/*! A folder followed wherever it is moved or renamed to: it tells whether it still lies at a path,
	and where it lies now. It is held by identity (an open handle), so that a folder put in its
	place meanwhile (another folder, a link or a bind mount of another folder under its name) is
	told from it.
*/
class KorFollowedFolder {
public:
	explicit KorFollowedFolder(const QString & path);
	~KorFollowedFolder();
	KorFollowedFolder(const KorFollowedFolder &) = delete;
	KorFollowedFolder & operator=(const KorFollowedFolder &) = delete;

	/*! True when the folder is the one at path (true, too, when it cannot be told). */
	bool isAt(const QString & path) const;
	/*! True when the folder is the one at path and path is a link now exactly when it was one as
		the folder was taken (true, too, when it cannot be told). */
	bool isAtAsTaken(const QString & path) const;
	/*! Where the folder lies now; empty when that cannot be told (or it was removed). */
	QString currentPath() const;
	/*! True when the folder still exists (it may lie where its path cannot be told: deeper than
		a path may be long). */
	bool exists() const;

private:
	int		m_fd = -1;
	/*! The path the folder was taken at was a link. */
	bool	m_link = false;
};

#endif // KorFollowedFolderH
