#ifndef KorHeldFolderH
#define KorHeldFolderH

#include <string>

#include <QString>

#include <ZEK/SafeFileFolderScope.h>

/*! A folder held open by the steps of one save: the folder that was at its path when it was taken
	stays known whatever is renamed meanwhile, so that a step about to write can see whether the
	folder at the path is still that one (and not another one put at its name). While it lives, the
	writers of this thread commit into the folder of its path only while it is the folder held. */
class KorHeldFolder {
public:
	/*! Opens the folder at the path (a folder link is followed); holds nothing when there is none. */
	explicit KorHeldFolder(const QString & path);
	~KorHeldFolder();

	KorHeldFolder(const KorHeldFolder &) = delete;
	KorHeldFolder & operator=(const KorHeldFolder &) = delete;

	/*! True while the folder at the path is the folder held; also true when none is held (nothing
		was there to hold: the steps then fail on their own). */
	bool stillAtPath() const;

	const QString & path() const { return m_path; }
	/*! The folder held (for the *at calls of a step made in it); -1 when none is held. */
	int descriptor() const { return m_scope.descriptor(); }

private:
	QString									m_path;
	/*! Holds the folder open; the writers of the save use the same descriptor. */
	ZEK::SafeFileFolderScope				m_scope;
};

#endif // KorHeldFolderH
