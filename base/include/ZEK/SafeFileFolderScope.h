#ifndef ZEK_SafeFileFolderScopeH
#define ZEK_SafeFileFolderScopeH

#include <string>

namespace ZEK {

/*! While it lives, the writes of this thread (SafeFileReplacement) into the folder of the given
	path (the path as the writes name their folder, a canonical one) commit only while the folder at
	that path is still the one that was there when the scope was made: for a caller whose steps into
	one folder begin before a writer is made (a save that checked the folder first). The folder is
	held open: the writers make, rename and remove their files in the folder held (through its
	descriptor), so a step can land nowhere else, and so do the caller's own steps there (see
	descriptor()). Scopes nest; the innermost one of a folder counts. (Implemented with
	SafeFileReplacement, which asks it.) */
class SafeFileFolderScope {
public:
	explicit SafeFileFolderScope(const std::string & folder);
	~SafeFileFolderScope();
	SafeFileFolderScope(const SafeFileFolderScope &) = delete;
	SafeFileFolderScope & operator=(const SafeFileFolderScope &) = delete;

	/*! The folder's device and inode as the scope holds them, and the folder opened (-1 when no
		folder was at the path). */
	struct Held {
		unsigned long long	m_device = 0;
		unsigned long long	m_inode = 0;
		bool				m_known = false;
		int					m_descriptor = -1;
	};
	/*! What the innermost scope of the file's folder (its path as given) holds; null without one. */
	static const Held * heldFor(const std::string & fileFolder);

	/*! The folder held open (O_PATH), for the *at calls of the steps made in it; -1 when none. */
	int descriptor() const { return m_held.m_descriptor; }

private:
	std::string					m_folder;
	Held						m_held;
	const SafeFileFolderScope *	m_outer = nullptr;
};

} // namespace ZEK

#endif // ZEK_SafeFileFolderScopeH
