#ifndef KorOutputReportDataH
#define KorOutputReportDataH

#include <string>
#include <vector>

#include <QFileInfoList>
#include <QString>

#include <ZEK/Path.h>

#include <KORVINA/InputRecord.h>

#include "KorMoistureMassSeries.h"

namespace KORVINA {
	class Project;
}
namespace ZEK {
	class Exception;
}
namespace TABLO {
	class GeoFile;
	class Tablo;
}

/*! What the output reports load before they build their frames: the balances the project
	computes, where its results lie, how far the simulation has got, the moisture-accumulation
	assessments switched on and their moisture-mass series.

	The report calls setProject() and load() on every setReportData(); frames only read.
*/
class KorOutputReportData {
public:
	/*! Stores the project and reads from its balance-equation module whether heat and moisture
		are balanced. */
	void setProject(const KORVINA::Project * project);

	/*! Fills the remaining members from the files below the project's output root; layerCount
		single-layer series are tried (0 in 2D). A series list of an earlier load is replaced;
		the selection of the single-layer series carries over by layer index.
		When the project has no file name, a message box says so (once for the lifetime of this
		object) and nothing is loaded. A result file that cannot be read is left out and listed in
		m_unreadableFiles with the reader's message; the other files are loaded. */
	void load(unsigned int layerCount);

	/*! Heat is balanced but moisture is not: no moisture assessment applies. */
	bool pureThermal() const { return m_heatBalance && !m_moistureBalance; }

	/*! The messages of a reader's exception, oldest first, each once, one a line. */
	static std::string readerMessages(const ZEK::Exception & ex);

	/*! "The result file '<file>' could not be read: <the reader's messages>", HTML escaped. */
	static QString unreadableFileText(const ZEK::Path & file, const std::string & reason);

	/*! True when nothing at all has the file's name (not even a link to nothing): only then is a
		file missing; any other entry that is no readable file is one that cannot be opened. */
	static bool isAbsent(const ZEK::Path & file);

	/*! Empty when the file is a regular file that can be opened for reading or nothing has its
		name; else why it cannot be opened ("it is a directory", "it is a link to nothing", ...),
		found without opening it (a pipe would wait for a writer). */
	static QString notOpenedReason(const ZEK::Path & file);

	/*! Time of the last complete block of a restart file in s; 0 when the file cannot be opened
		or holds no complete block. */
	static double lastRestartTime(const ZEK::Path & restartFile);

	/*! Reads the header and every row of the result file, so that a row that cannot be read
		throws here and not later. The last row of a text file that has no line end was cut while
		it was written: it is left out and lastRowCut tells. Throws a ZEK::Exception.
		When the record of the run below the output root lists the files the run wrote, a file not
		among them is refused (left from an earlier run), and so is a file with rows outside the
		times the run covers. */
	static void readWholeFile(const ZEK::Path & file, TABLO::Tablo & tablo, bool & lastRowCut,
							  std::vector<std::string> * valueTexts = nullptr);

	/*! The result file of the run below the results directory with the base name: in the form
		(text "k6o" or binary "k6b") the run's record lists; without a list the text file, or the
		binary one when only that is there. */
	static ZEK::Path resultFile(const ZEK::Path & resultsDirectory, const std::string & baseName);

	/*! The result files of the results directory the run wrote (as its record lists them; all of
		either form when it lists none), by name. */
	static QFileInfoList runResultFiles(const ZEK::Path & resultsDirectory);

	/*! "The last row of the result file '<file>' is cut (it has no line end): it was left out.",
		HTML escaped. */
	static QString cutRowText(const ZEK::Path & file);

	/*! Empty when the geometry a run wrote (grid widths and the material of every element) is the
		construction of the project as it is now; else the sentence that says what differs. */
	static QString constructionMismatch(const KORVINA::Project & project, const TABLO::GeoFile & geometry);

	/*! "%1 a %2 d" (with " %3 h" when there are hours) of a span in s. */
	static QString spanText(double seconds);

	/*! The project of the report (not owned). */
	const KORVINA::Project *			m_project = nullptr;
	/*! The balance-equation module balances heat. */
	bool								m_heatBalance = false;
	/*! The balance-equation module balances moisture. */
	bool								m_moistureBalance = false;
	/*! The results directory and the restart file exist. */
	bool								m_resultsAvailable = false;
	/*! The restart time equals the simulation duration. */
	bool								m_finished = false;
	/*! The project's assessments hold MoistureAccumulation. */
	bool								m_totalAccumulation = false;
	/*! The project's assessments hold MoistureAccumulationSingle. */
	bool								m_singleAccumulation = false;
	/*! Time of the latest restart block in s, counted from the start of the run. */
	double								m_restartTime = 0;
	/*! Start of the project's simulation interval in s from 1 January of the start year. */
	double								m_runStart = 0;
	/*! The span the results cover in s from the start of the run: the restart time or the last
		time point of a moisture-mass series, whichever is later (a killed run may have no restart
		block, its rows are there). */
	double								m_availableTime = 0;
	/*! Number of single-layer series the last load tried. */
	unsigned int						m_layerCount = 0;
	/*! Duration of the project's simulation interval in s. */
	double								m_simulationDuration = 0;
	/*! Output root joined with "results". */
	ZEK::Path							m_resultsDirectory;
	/*! Loaded series: whole construction (yearly, hourly) first, then one per layer. */
	std::vector<KorMoistureMassSeries>	m_series;
	/*! The stored moisture masses tell how many digits they were written with (false when every one
		is a whole number such as "10", which any precision writes alike). */
	bool								m_massDigitsKnown = true;

	/*! A result file that exists but could not be read. */
	struct UnreadableFile {
		ZEK::Path	m_file;
		/*! The reader's message. */
		std::string	m_reason;
	};
	/*! Result files of the last load that could not be read, in loading order. */
	std::vector<UnreadableFile>			m_unreadableFiles;
	/*! Result files of the last load whose last row was cut and left out. */
	std::vector<ZEK::Path>				m_cutFiles;

	/*! Empty when the result files belong to the project as it is; else the sentence that says
		they do not: written for another project (their project file has another name), computed
		for another construction than the project's present one (grid widths or materials, saved
		or not), for another start year or start, or not matching among themselves. The frames
		show it. File times do not count: saving an unchanged project changes nothing. A restart
		file that cannot be opened is named here too. */
	QString								m_resultsMismatch;
	/*! The result files were written for another project or another construction: the
		assessments give no verdict. */
	bool								m_resultsOfAnotherProject = false;

	/*! Compares the header of every result file in the results directory with the project file:
		the sentence for m_resultsMismatch, empty when all match (or there are none); anotherProject
		tells whether a file names another project file. */
	static QString resultsMismatch(const ZEK::Path & resultsDirectory, const ZEK::Path & projectFile,
								   bool & anotherProject);

	/*! Empty when the record of the inputs the run wrote below the output root matches the project
		(in memory); else the sentence naming what changed, noInputRecordText() when the
		results hold no record, or unreadableInputRecordText() when it cannot be read. */
	static QString inputRecordMismatch(const KORVINA::Project & project, const ZEK::Path & outputRoot,
									   const ZEK::Path & projectDirectory);

	/*! The notice of results without a record of their inputs: their currency cannot be checked. */
	static QString noInputRecordText();
	/*! The sentence for a record that is there but cannot be read (naming why, the line). */
	static QString unreadableInputRecordText(const ZEK::Path & recordFile, const KORVINA::InputRecord::ReadFault & fault);

	/*! The project file without its extension. */
	ZEK::Path							m_outputRoot;
	/*! The directory of the project file. */
	ZEK::Path							m_projectDirectory;

private:
	/*! Compares what the run computed from (geometry, start year) with the project as it is and
		with its unsaved changes; adds the sentences to m_resultsMismatch. */
	void checkAgainstProject();

	/*! Appends the series of the file when it exists and holds at least one time point. */
	void appendSeries(const ZEK::Path & file, int kind, int layer, bool yearly);

	/*! The box about the missing output directory was shown. */
	bool								m_outputRootWarningShown = false;
};

#endif // KorOutputReportDataH
