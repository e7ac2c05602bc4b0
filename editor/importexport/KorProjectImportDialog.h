#ifndef KorProjectImportDialogH
#define KorProjectImportDialogH

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QDialog>
#include <QString>

#include <ZEK/Parameter.h>
#include <ZEK/Path.h>

#include <KORVINA/Project.h>

#include "BCAssignmentMap.h"
#include "KorProjectImportRecords.h"

namespace Ui {
	class KorProjectImportDialog;
}

/*! Converts a project of the previous major version (a keyword text file) into a project file of
	this version and shows the conversion log. The main window keeps one dialog and reuses it; every
	conversion starts afresh.

	The log is HTML: info lines plain, warnings orange, errors red. Every text taken from the
	version-5 file is HTML-escaped before it enters a log line.
*/
class KorProjectImportDialog : public QDialog {
	Q_OBJECT
public:
	/*! A conversion: the version-5 project file in, the written project file out; 1 when done. */
	using Conversion = std::function<int(QString & fileName)>;

	/*! Boundary-condition name to the name of its wall. */
	typedef std::map<std::string, std::string> WallMap;

	explicit KorProjectImportDialog(QWidget * parent);
	~KorProjectImportDialog() override;

	/*! Converts the version-5 project file, writes the project file and runs the dialog with the
		conversion log. Returns 1 when the user chose to open the converted project, and the
		argument then names the written project file; 0 when reading, choosing the target or the
		conversion failed or the dialog was closed.
	*/
	int convert(QString & fileName);

	/*! Replaces the conversion (tests of the callers install doubles); an empty function puts the
		built-in one back. */
	static void setConversion(Conversion conversion);

	/*! Appends an info line (the text as given, HTML). */
	void appendInfo(const QString & text);
	/*! Appends a warning line in orange. */
	void appendWarning(const QString & text);
	/*! Appends an error line in red. */
	void appendError(const QString & text);

	/*! The conversion log as HTML, without its closing tags. */
	const QString & log() const { return m_log; }
	/*! The project of the last conversion. */
	const KORVINA::Project & project() const { return m_project; }

	/*! The text HTML-escaped, for log lines. */
	static QString html(const std::string & text);

private:
	/*! Indexes of m_sections, in the order of the section names. */
	enum Section {
		S_ProjectInfo,
		S_Directories,
		S_Init,
		S_Materials,
		S_Conditions,
		S_Discretisation,
		S_Outputs,
		S_Assignments,
		NUM_S
	};

	/*! The built-in conversion. */
	int convertProject(QString & fileName);
	/*! Steps after the section import: climate references and the assignment check. */
	void redirectClimateReferences(const std::vector<bool> & ticked);
	void removeUnresolvedAssignments();
	/*! An orange line for each definition that no assignment (or interface) uses. */
	void reportUnusedDefinitions();
	/*! Counts the material assignments of every element of the grid: elements without material are
		a red line (the project is not offered for opening), elements of several materials an
		orange one; both name the elements as RANGE texts of the version-5 file. */
	void checkMaterialCoverage();
	/*! Removes the files of m_writtenFiles (and m_createdDir when empty). */
	void removeWrittenFiles();
	/*! Removes the conditions without name, with a red line each. */
	void removeUnnamedDefinitions();
	/*! Renames climate conditions and outputs whose names cannot be file names (the engine's
		rule, or longer than file systems take), with an orange line each, and keeps the
		references to them. */
	void renameUnsafeFileNames();
	/*! Reads the written project back as the editor loads it and checks its output grids as
		the engine does.
		\throw ZEK::Exception when that fails. */
	static void readBack(const ZEK::Path & targetPath);
	/*! A red line when the file seems cut off: its last line has no line end, or the section of
		the assignments (the last one written) is missing. */
	void checkComplete(const ZEK::Path & sourcePath, const std::vector<std::string> & sectionNames);
	/*! Initialises the written project in the solver; its refusal is a red line with the solver's
		reason and takes the Open button away. */
	void checkWithSolver(const ZEK::Path & targetPath);
	/*! Shows the log closed with its end tags. */
	void showLog();

	void importMaterials();
	void importInit();
	void importDisc(BCAssignmentMap & bcAssignments);
	void importOutputs();
	void importConditions(BCAssignmentMap & bcAssignments);

	void importClimateConditions(const std::vector<std::string> & lines);
	void importBoundaryConditions(const std::vector<std::string> & lines, WallMap & walls);
	void importFieldConditions(const std::vector<std::string> & lines);
	void importContactConditions(const std::vector<std::string> & lines);
	void importInitialConditions(const std::vector<std::string> & lines);
	void generateInterfaces(const std::vector<std::string> & wallLines, const std::vector<std::string> & bcLines,
		const BCAssignmentMap & bcAssignments, const WallMap & walls);
	/*! Stores the climate references of the block (non-empty values of climateReferenceTable()). */
	static void readClimateReferences(const std::vector<std::string> & block, std::string * references);
	/*! One red line per parameter text that was not taken; definition names the kind of the
		definition (translated), name is its name. */
	void reportRejectedParameters(const std::vector<RejectedParameter> & rejected, const QString & definition,
		const std::string & name);
	/*! Takes back the parameters of the table whose value lies outside the range rangeOf(index)
		gives (a pointer to a range, or null for none), with a red line each as for a rejected text. */
	template <typename RangeOf>
	void rejectOutOfRange(const std::vector<std::string> & block, const KeywordTable & table,
		ZEK::Parameter * parameters, const RangeOf & rangeOf, const QString & definition, const std::string & name);
	/*! The name of a schedule with one interval from start to end: an existing one or a new one. */
	std::string createSchedule(const ZEK::Parameter & start, const ZEK::Parameter & end);

	std::unique_ptr<Ui::KorProjectImportDialog>	m_ui;
	/*! All lines of the file, UTF-8. */
	std::vector<std::string>					m_lines;
	/*! The lines of the sections, indexed by Section. */
	std::vector<std::vector<std::string> >		m_sections;
	/*! The conversion log (HTML, without end tags). */
	QString										m_log;
	/*! Directory of the version-5 file. */
	ZEK::Path									m_sourceDir;
	/*! Directory of the new project file. */
	ZEK::Path									m_targetDir;
	/*! Directory of the embedded materials, relative to the target directory. */
	ZEK::Path									m_materialsDir;
	/*! The project being built. */
	KORVINA::Project							m_project;
	/*! The material files this conversion wrote; removed again when it fails before the project
		file is written. */
	std::vector<ZEK::Path>						m_writtenFiles;
	/*! The materials directory, when this conversion created it (removed with the files, if empty). */
	ZEK::Path									m_createdDir;
	/*! False after a red line that makes the project one the solver calculates wrongly: Open is
		not offered then. */
	bool										m_runnable = true;
};

#endif // KorProjectImportDialogH
