#ifndef KORVINA_InputRecordH
#define KORVINA_InputRecordH

#include <cstddef>
#include <string>
#include <utility>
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
	/*! Why a record file was not read. */
	struct ReadFault {
		enum Kind {
			/*! There is no record file (results of an older version). */
			Missing,
			/*! The file is there but cannot be opened. */
			NotOpened,
			/*! A line is none a record of this version holds (m_line, m_text). */
			UnknownLine,
			/*! The file ends before it names a section of the project. */
			NoSections
		};
		Kind		m_kind = Missing;
		/*! The line that is not understood, counted from 1. */
		std::size_t	m_line = 0;
		std::string	m_text;
	};

	/*! The record of the project; placeholders of referenced files are replaced by the
		project's placeholders, "Project Directory" by projectDirectory when the project does not
		define it. A referenced directory (salt and pollutant databases) is recorded by every file
		below it; the user quantities file of the project directory counts as referenced. Throws a
		ZEK::Exception when a section cannot be written. */
	static InputRecord of(const Project & project, const ZEK::Path & projectDirectory);
	/*! The record with the references resolved by the placeholders given (as the solver would
		resolve them now), "Project Directory" by projectDirectory when they do not define it. */
	static InputRecord of(const Project & project, const ZEK::Path & projectDirectory,
						  const ZEK::Path::PlaceholderMap & placeholders);

	/*! The file below an output root that holds the record. */
	static ZEK::Path recordFile(const ZEK::Path & outputRoot);

	/*! Writes the record; throws a ZEK::Exception when the file cannot be written. */
	void write(const ZEK::Path & file) const;
	/*! The record as write() puts it into its file. */
	std::string text() const;

	/*! Reads a record; false when the file is missing or cannot be read as a record of this
		version (a line of an unknown kind or form, another header, no section), then fault
		(when given) says which. A byte-order mark before the header is skipped. */
	bool read(const ZEK::Path & file, ReadFault * fault = nullptr);

	/*! The names of the sections whose hashes differ from the other record (sections only in one
		of them count as differing). */
	std::vector<std::string> differingSections(const InputRecord & other) const;

	/*! The files of this record whose present content differs from the recorded one (or that
		cannot be read now). */
	std::vector<std::string> changedFiles() const;

	/*! The paths of the files that differ between this record and the present one: recorded but
		not referenced now (another path, a file removed), referenced now but not recorded, or with
		another content. A recorded file is compared with the same file referenced now, else,
		when both records know their project directory, a file inside it with the file at the same
		place in the present one (so that a project folder moved or copied with its results differs
		in nothing); a file outside by its path only. A file is named by its present path (one only
		recorded inside the project directory by its place in the present one). */
	std::vector<std::string> differingFiles(const InputRecord & present) const;
	/*! The project directory a record without one (of an older version) was written in, found
		from its files: the folder in which they lie at the places the present record's files have
		in the present project folder (a folder moved with its results); empty when none is found.
		differingFiles() and continuationMismatch() use it for such a record. */
	std::string projectDirectoryFromFiles(const InputRecord & present) const;

	/*! What differs between this record, of the run to be continued, and the present one, other
		than the end of the run (Duration or End): section names and file paths. A record without
		the hash of the settings without their end compares the whole settings. */
	std::vector<std::string> continuationMismatch(const InputRecord & present) const;

	/*! The record lists the result files of its run. */
	bool listsResultFiles() const { return !m_resultFiles.empty(); }

	/*! The file name (without directory) is one of the result files the run wrote. */
	bool isResultFile(const std::string & fileName) const;

	/*! The run's span is recorded. */
	bool hasSpan() const { return m_spanEnd >= m_spanStart; }

	/*! The MD5 digest of a file's bytes; empty when the file cannot be read. */
	static std::string fileHash(const ZEK::Path & file);

	std::vector<Section>	m_sections;
	std::vector<File>		m_files;
	/*! The absolute path of the project directory the run read its project from; empty in
		records of older versions. */
	std::string				m_projectDirectory;
	/*! Hash of the simulation settings without the end of the run: a continued run may only
		change that. Empty in records of older versions. */
	std::string				m_settingsWithoutEndHash;
	/*! File names (without directory) of the result files the run writes, with their format
		("text" or "binary"); empty when not recorded (set by the solver after its set-up). */
	std::vector<std::pair<std::string, std::string> >	m_resultFiles;
	/*! File names (without directory) of the geometry files the run writes; empty when not
		recorded. Written as result lines of the format "geometry", which readers of records that
		know no geometry lines take for a result file of the run (they never open it as one). */
	std::vector<std::string>	m_geometryFiles;
	/*! Times of the first and last row of the run in s from the start year, as the result files
		count them; the end is below the start when not recorded. */
	double					m_spanStart = 0;
	double					m_spanEnd = -1;
};

} // namespace KORVINA

#endif // KORVINA_InputRecordH
