#ifndef KORVINA_InputRecordH
#define KORVINA_InputRecordH

#include <string>
#include <vector>

#include <ZEK/Path.h>

namespace KORVINA {

class Project;

/*! What a run was computed from: a content hash of every section of the project as the engine
	reads it (written again by the project's own writer, so that layout, comments, project
	information and file times do not count) and a content hash of every file the project refers
	to. The solver writes it below the output root with the results; the reports compare it with
	the project as it is now (unsaved changes included).
*/
class InputRecord {
public:
	/*! A section of the project with the hash of its text. */
	struct Section {
		/*! Element name of the section ("Init", "Materials", ...). */
		std::string	m_name;
		std::string	m_hash;
	};
	/*! A referenced file: the path the run read (placeholders replaced) and its content hash;
		an empty hash when the file could not be read. */
	struct File {
		std::string	m_path;
		std::string	m_hash;
	};

	/*! The record of the project; placeholders of referenced files are replaced by the
		project's placeholders, "Project Directory" by projectDirectory when the project does not
		define it. Throws a ZEK::Exception when a section cannot be written. */
	static InputRecord of(const Project & project, const ZEK::Path & projectDirectory);

	/*! The file below an output root that holds the record. */
	static ZEK::Path recordFile(const ZEK::Path & outputRoot);

	/*! Writes the record; throws a ZEK::Exception when the file cannot be written. */
	void write(const ZEK::Path & file) const;

	/*! Reads a record; false when the file is missing or is no record. */
	bool read(const ZEK::Path & file);

	/*! The names of the sections whose hashes differ from the other record (sections only in one
		of them count as differing). */
	std::vector<std::string> differingSections(const InputRecord & other) const;

	/*! The files of this record whose present content differs from the recorded one (or that
		cannot be read now). */
	std::vector<std::string> changedFiles() const;

	/*! The MD5 digest of a file's bytes; empty when the file cannot be read. */
	static std::string fileHash(const ZEK::Path & file);

	std::vector<Section>	m_sections;
	std::vector<File>		m_files;
};

} // namespace KORVINA

#endif // KORVINA_InputRecordH
