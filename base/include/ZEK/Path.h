#ifndef ZEK_PathH
#define ZEK_PathH

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace ZEK {

/*! A file or directory name, held as a UTF-8 text with "/" separators.

	Every assignment normalises the text: surrounding blanks are removed, backslashes become "/",
	trailing "/" are dropped, a leading "./" is removed (a relative path stays relative), ".."
	components of an absolute path are collapsed (never above the root) and a drive letter is upper
	case. Normalising a normalised text gives it back unchanged. So "c:\Data\" and "C:/Data" are
	the same text. A path is absolute when its first character is "/" or its second is ":"
	(so paths of projects written on Windows keep their meaning).

	Directories can be referenced through placeholders "${name}" or "$(name)" that form a whole
	path component; withReplacedPlaceholders() resolves them against a table of named directories.
*/
class Path {
public:
	/*! Placeholder name (without "$" and brackets) to directory. */
	typedef std::map<std::string, Path> PlaceholderMap;

	/*! Kinds of file system entries, as returned by entryType(). */
	enum EntryType {
		ET_Directory = 0,
		ET_File = 1,
		ET_Missing = 2
	};

	Path() = default;
	Path(const std::string & text);
	Path(const char * text);

	Path & operator=(const std::string & text);
	Path & operator=(const char * text);

	/*! Stores the normalised form of the text. */
	void set(const std::string & text);
	/*! Empties the path. */
	void clear() { m_path.clear(); }
	/*! The path text (UTF-8, "/" separators). */
	std::string str() const { return m_path; }
	/*! The path text as wide text, "/" separators kept. */
	std::wstring wstr() const;
	/*! The path text as wide text with every "/" turned into a backslash. */
	std::wstring nativeWstr() const;
	/*! True when the path is not empty. */
	bool isValid() const { return !m_path.empty(); }

	/*! Plain concatenation: the text followed by the argument (trimmed of blanks), normalised.
		No separator is inserted; meant for suffixes such as ".bak". */
	Path operator+(const std::string & text) const;
	Path operator+(const char * text) const;

	/*! Appends a sub-path in place, inserting a separator where needed.
		Nothing happens for an empty sub-path, "." and "/". */
	void appendPath(const Path & subPath);
	/*! Same as appendPath(). */
	Path & operator/=(const Path & subPath);

	/*! Appends an extension: a "." is put in front unless the argument starts with one.
		Empty text or "." does nothing. */
	void addExtension(const std::string & extension);

	/*! Last component of the path. Throws for an empty path. */
	Path filename() const;
	/*! Text after the last "." of the file name, empty when the file name has no ".". */
	std::string extension() const;
	/*! The path without the last extension. */
	Path withoutExtension() const;
	/*! Parent directory. Throws for an empty path and for a bare drive. */
	Path parentPath() const;
	/*! "X:" when the second character is ":", else empty. */
	std::string drive() const;
	/*! The absolute form: relative paths are taken relative to the working directory.
		Paths with placeholders are returned unchanged. */
	Path absolutePath() const;
	/*! Number after the last "_" of the path without extension (name_123.m6 gives 123); 0 if none. */
	int trailingNumber() const;
	/*! Splits a column index written behind the extension ("data.tsv?3" gives "data.tsv" and 3).
		Returns false (and a copy of this path as target) when there is no valid index. */
	bool splitIndexSuffix(Path & target, int & index) const;

	/*! Kind of the file system entry: ET_Directory, ET_File or ET_Missing. */
	int entryType() const;
	/*! True for a bare drive that exists; drives do not exist on this platform, so always false. */
	bool isDrive() const;
	/*! True when the file or directory exists. */
	bool exists() const;
	/*! True when the path names an existing entry that is not a directory. */
	bool isFile() const;
	/*! True when the path names an existing directory. */
	bool isDirectory() const;
	/*! Size in bytes; -1 when the path is not a file, 0 when the size cannot be queried. */
	std::int64_t fileSize() const;
	/*! Creates the directory and all missing parents. Returns true when the directory exists afterwards. */
	bool makePath() const;
	/*! Moves a file or directory to the target. An existing target directory receives the entry;
		otherwise the entry is renamed to the target. Refuses to move the working directory or one of
		its parents: gives false without a message. Errors are reported through the message handler
		and give false. */
	bool move(const Path & target) const;

	/*! The working directory of the process; an empty path (and an error message) on failure. */
	static Path current();

	/*! True when the text holds "{" and "}", or "$(" and ")". */
	bool hasPlaceholder() const;
	/*! The bracket pair in use: ('(' , ')'), ('{', '}') or (0, 0) when none. */
	std::pair<char, char> placeholderStyle() const;
	/*! A copy with all placeholders resolved against the table.
		Throws for an empty placeholder value, an absolute value after other components, a placeholder
		that refers to itself (directly or through others) and a placeholder that remains unresolved. */
	Path withReplacedPlaceholders(const PlaceholderMap & placeholders) const;

	// ---- Additions that come with the editor-side library (KORVINAEDIT) ----

	/*! True when the text begins with "/" or its second character is ":"; false for an empty path. */
	bool isAbsolute() const;
	/*! True when one path equals or contains the other: over the length of the shorter list of
		components every component is equal (exact comparison). */
	bool onSameBranch(const Path & other) const;
	/*! Name of the first placeholder (text between the brackets), empty when there is none. */
	std::string placeholderName() const;
	/*! Splits "${name}/rest" into the name and the remaining path. Only the brace form is
		recognised. Returns true when a non-empty name was found; otherwise name is empty and
		remainder is the whole path (when there is no brace pair at all). */
	bool splitAtPlaceholder(std::string & name, Path & remainder) const;
	/*! Replaces a leading directory by the placeholder "${name}" when this path lies inside the
		directory. Returns true when the path was changed. */
	bool insertPlaceholder(const std::string & placeholderName, const Path & directory);
	/*! The path of a numbered file ("name_<number>.ext"), replacing a number after the last "_"
		of the file name. An empty path when the file name has no extension. */
	Path withTrailingNumber(unsigned int number) const;
	/*! True when this path can be expressed relative to the other path; otherwise false and the
		reason in errmsg. Paths with different roots (drives, "/" or a leading placeholder)
		cannot be related. */
	bool canCreateRelativePath(const Path & other, std::string & errmsg) const;
	/*! This path expressed relative to the directory 'other'. When that is not possible, this
		path is returned unchanged and a Debug message is posted. Never throws. */
	Path relativePath(const Path & other) const;
	/*! The path made of 'count' components from index 'start' on (count 0: to the end).
		Throws for an empty path and for indexes or counts outside the path. */
	Path subBranch(unsigned int start, unsigned int count) const;
	/*! Copies this file or directory (the contents of a directory) to the target. A file is
		copied into an existing target directory under its own name, otherwise to the target
		path, overwriting an existing file. Returns false when the source does not exist, when
		source and target lie on one branch and when copying fails (then with an error message). */
	bool copy(const Path & target) const;
	/*! Deletes the file or the directory tree. Moves the working directory out of the tree first.
		Refuses the file-system root and the user's home directory (and the directories above it).
		Returns false on failure; error messages are posted unless quiet is set. */
	bool remove(bool quiet) const;
	/*! Makes the path the working directory of the process. Returns false (and posts an error
		message) on failure. */
	static bool setCurrent(const Path & path);

	/*! Byte-wise comparison of the texts. */
	bool operator==(const char * text) const { return m_path == text; }
	bool operator!=(const char * text) const { return m_path != text; }
	bool operator==(const Path & other) const { return m_path == other.m_path; }
	bool operator!=(const Path & other) const { return m_path != other.m_path; }

private:
	/*! Removes "dir/.." pairs of an absolute path without placeholders. */
	void collapseDotDot();
	/*! Removes a leading "./" together with the separators after it, unless that would leave
		an absolute path or a drive. */
	void removeLeadingDot();

	/*! The path in UTF-8 with "/" separators, normalised. */
	std::string m_path;
};

/*! A copy of the path with the (normalised) text appended as sub-path. */
Path operator/(const Path & path, const std::string & subPath);

// ---- Additions that come with the editor-side library (KORVINAEDIT) ----

/*! A copy of the left path with the right path's text appended as sub-path. */
Path operator/(const Path & path, const Path & subPath);
/*! Same as the std::string form; keeps "path / \"text\"" unambiguous next to the Path form.
	Defined here, so that code that does not link the editor-side library keeps linking. */
inline Path operator/(const Path & path, const char * subPath) {
	return path / std::string(subPath != nullptr ? subPath : "");
}

} // namespace ZEK

#endif // ZEK_PathH
