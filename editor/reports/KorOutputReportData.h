#ifndef KorOutputReportDataH
#define KorOutputReportDataH

#include <string>
#include <vector>

#include <ZEK/Path.h>

#include "KorMoistureMassSeries.h"

namespace KORVINA {
	class Project;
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

	/*! Time of the last complete block of a restart file in s; 0 when the file cannot be opened
		or holds no complete block. */
	static double lastRestartTime(const ZEK::Path & restartFile);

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
	/*! Time of the latest restart block in s. */
	double								m_restartTime = 0;
	/*! Duration of the project's simulation interval in s. */
	double								m_simulationDuration = 0;
	/*! Output root joined with "results". */
	ZEK::Path							m_resultsDirectory;
	/*! Loaded series: whole construction (yearly, hourly) first, then one per layer. */
	std::vector<KorMoistureMassSeries>	m_series;

	/*! A result file that exists but could not be read. */
	struct UnreadableFile {
		ZEK::Path	m_file;
		/*! The reader's message. */
		std::string	m_reason;
	};
	/*! Result files of the last load that could not be read, in loading order. */
	std::vector<UnreadableFile>			m_unreadableFiles;

private:
	/*! Appends the series of the file when it exists and holds at least one time point. */
	void appendSeries(const ZEK::Path & file, int kind, int layer, bool yearly);

	/*! The box about the missing output directory was shown. */
	bool								m_outputRootWarningShown = false;
};

#endif // KorOutputReportDataH
