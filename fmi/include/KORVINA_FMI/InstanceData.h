#ifndef KORVINA_FMI_InstanceDataH
#define KORVINA_FMI_InstanceDataH

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <ZEK/OutputRootLock.h>

#include <KORVINA_MODEL/KorvinaModelFMU.h>

#include <KORVINA_FMI/InstanceDataCommon.h>

namespace KORVINA_FMI {

/*! The instance's built-in GUID; the model description of exported FMUs carries the same. */
extern const char * const FMU_GUID;

/*! An FMU instance that owns its simulation model. */
class InstanceData : public InstanceDataCommon {
public:
	InstanceData(const fmi2CallbackFunctions & functions, const std::string & instanceName,
				 const std::string & resourceLocation, bool loggingOn, bool modelExchange);
	/*! Waits 100 ms, then releases the model with everything it owns; a loss of the output root
		not told yet is told to the host before the root's lock goes. */
	~InstanceData() override;

	/*! Reads Project.k6p from the resources, prepares the output root and the log, sets the
		model up, numbers the variables, applies the inputs set so far and starts the
		integrator. Throws ZEK::Exception. */
	void init();

	/*! Input values set before the initialisation; applied by init(). */
	void storeInput(int varID, double value) { m_pendingInputs[varID] = value; }

	/*! tCommunicationIntervalEnd is absolute; the model time counts from the start time. */
	void integrateTo(double tCommunicationIntervalEnd) override;
	void computeFMUStateSize() override;
	void serializeFMUState(char * block) override;
	void deserializeFMUState(const char * block) override;
	bool checkSerializedState(const char * data, std::size_t size, std::string & reason) const override;
	void commitCurrentPoint() override;

	/*! False after a communication step failed while integrating, until a state is restored: the
		model's values are then no results. */
	bool valuesValid() const { return m_valuesValid; }

	/*! Checks the instance's log files (screenlog.txt and those the model writes along the way,
		such as progress.tsv): each one whose writes failed (a full disk) is named in a warning to
		the host and in the log, once; with nameAll every cut one is named again (at the end of
		the instance's run). False when a cut file was named by this call. */
	bool checkLogFiles(bool nameAll);

	/*! The lock of the output root this instance writes to (held from the initialisation on). */
	const ZEK::OutputRootLock & rootLock() const { return m_rootLock; }

	/*! The text a failure with the cause is told to the host in: while the output root this
		instance holds has lost its name (renamed or removed, its lock file removed or replaced),
		the lost-root error first, then the cause (without that error again); else the cause.
		What failed is then only what has the name now, or the files that went with the root.
		Without a cause (the loss alone, told when the instance is freed) the text says where the
		instance's files are now (see ZEK::OutputRootLock::lostRootWhereText()). */
	std::string failureText(const std::string & cause) const;
	/*! True while the output root this instance holds has lost its name. */
	bool rootLost() const { return m_rootLock.isHeld() && !m_rootLock.isStillNamed(); }
	/*! True once failureText() told the lost root. */
	bool lostRootTold() const { return m_lostRootTold; }

private:
	/*! The lock of the output root this instance writes to (the one the solvers hold too). Let go
		of after the model is gone: what the model removes as it ends (the temporaries of files it
		did not complete) goes through the root held, never by a name that another's folder may
		have now. */
	ZEK::OutputRootLock				m_rootLock;
	/*! Tells the host a loss of the output root not told yet, once the model is gone and before
		the lock goes (the host's logger serves until the instance is freed): the root may lose its
		name while the instance is freed, after the last call that could fail told of none. */
	class LostRootTeller {
	public:
		explicit LostRootTeller(const InstanceData & instance) : m_instance(instance) {}
		~LostRootTeller();
		LostRootTeller(const LostRootTeller &) = delete;
		LostRootTeller & operator=(const LostRootTeller &) = delete;
	private:
		const InstanceData &	m_instance;
	};
	LostRootTeller					m_lostRootTeller{*this};

public:
	KORVINA_MODEL::KorvinaModelFMU	m_fmuModel;
	/*! Start time of fmi2SetupExperiment (absolute time of model time 0). */
	double							m_startTime = 0;
	/*! Stop time of fmi2SetupExperiment (absolute); infinite when none was given. */
	double							m_stopTime = std::numeric_limits<double>::infinity();

private:
	/*! The inner steps of init(); exceptions reach init()'s outer handling. */
	void initSteps();
	/*! Writes the result lines due at model time t (once per time point). */
	void writeOutputsAt(double t, const double * y);
	/*! Reads the components from the position behind a block's size header. */
	void readComponents(const char * block);
	/*! Throws unless the model time t of a state lies in the instance's interval: from model time
		0 to the latest of the project's end, the stop time and the time reached so far. */
	void checkStateTime(double t) const;
	/*! Throws unless tLast is a valid time of the last result rows of a state at model time t:
		none yet at the start, else the start or an output time, the last one at or before t. */
	void checkLastRowsTime(double tLast, double t) const;
	/*! Checks the instance's own part of a state at pos (the inputs, the time of the last rows)
		and returns that time; throws ZEK::Exception. */
	double checkInstancePart(const char * pos) const;
	/*! Takes the inputs and the time of the last rows from a checked part. */
	void applyInstancePart(const char * pos);
	/*! Moves the result files of the earlier instance with the same output root (or those it was
		handed on and left untouched) aside, before the directories are cleared, and sets
		m_previousResultsId; see deserializeFMUState. Returns the directory they lie in now (empty
		when there are none). */
	ZEK::Path keepPreviousResults(const ZEK::Path & outputRoot);
	/*! Puts the kept result files in place of this instance's files (before their rows after the
		restored state are cut); only once: they are gone afterwards. False when a kept file was
		missing (its earlier rows are lost). */
	bool restorePreviousResults();
	/*! Finishes the moves of a restore that an instance on the output root was cut short in (its
		journal in var/ names the files' identity): the rest of the kept files into results/, whose
		files then carry that identity. */
	void finishInterruptedRestore(const ZEK::Path & outputRoot);
	/*! Takes the output root's lock; throws while a live instance or solver (of this or another
		process) holds it, takes over one of a process that is gone. Released on free. */
	void lockOutputRoot(const ZEK::Path & outputRoot);
	/*! Warns in the log (and by the status of the restore) that the result files lack the rows
		of the restored state's run before it, naming the first time each file holds now. */
	void warnOfLostRows();
	/*! Writes the identity of the files in results/ to var/; throws ZEK::Exception when it cannot. */
	void writeResultsId();
	/*! Throws ZEK::Exception, naming the file, unless the result files a restore of the state in
		block continues (the kept files of the earlier instance, or this instance's own files) hold
		the rows the state's instance had written when the state was taken (the digests the state
		carries); files of another instance than the state's are left to cutRowsAfter. */
	void checkRowsOfState(const char * block) const;
	/*! Removes the rows after model time t from every result file: by the file sizes remembered
		for the rows of t, else by reading the files. */
	void cutRowsAfter(double t, bool rowsOfAnotherInstance = false);
	/*! A number that tells the definition of the outputs, their grids and the number of unknowns
		of this project from those of another project. */
	std::uint64_t outputDefinitionHash() const;

	std::map<int, double>			m_pendingInputs;
	/*! Model time of the last result lines written; no time point is written twice. */
	double							m_lastOutputTime = -std::numeric_limits<double>::infinity();
	/*! Latest model time the integrator has reached. */
	double							m_tReached = 0;
	/*! See valuesValid(). */
	bool							m_valuesValid = true;
	/*! The result files were not continued from the state set last (its restore failed): no
		step writes behind their rows until a state is set again. */
	bool							m_resultsNotContinued = false;
	/*! Directory with the result files of the earlier instance (kept in var/); empty once they
		were put back or when there were none. */
	ZEK::Path						m_previousResultsDir;
	/*! The identity in var/ names this instance's files (written at its first rows or restore). */
	bool							m_resultsIdWritten = false;
	/*! Size of every result file after the rows of each output time written, in time order (the
		first entry, at minus infinity, holds the sizes before any row). */
	struct RowEnds {
		double						m_t;
		std::vector<std::uintmax_t>	m_sizes;
		/*! Of each file the model time of its row that ends there (minus infinity: none): a
			file edited since has another row there, or none. */
		std::vector<double>			m_rowTimes;
		/*! The digests of the rows the result files held then (storeRowsDigests' words; empty:
			unknown): a rollback to a state whose digests differ was taken from rows since cut. */
		std::vector<std::uint64_t>	m_digests = {};
	};
	std::vector<RowEnds>			m_rowEnds;
	/*! Of each result file the length and a hash of its header as written (or as found when the
		files were cut by the rows' times): the remembered sizes hold only while the header is
		unchanged (an edit that adds bytes to it moves every row). Empty: unknown. */
	struct HeaderPrint {
		std::uintmax_t				m_size = 0;
		std::uint64_t				m_hash = 0;
	};
	std::vector<HeaderPrint>		m_headerPrints;
	/*! Of each result file its device, inode, size and times of modification and of status change
		as the instance left it after its last rows, cut or restore: a rollback finds the files it
		wrote itself unchanged without reading their rows. The status change time cannot be put back
		(by touch or a copy keeping times). Empty: unknown, or a file was changed outside the
		simulation since (the stamps are not taken again over a change the instance did not make,
		until a restore has read the rows). */
	struct FileStamp {
		std::uint64_t				m_device = 0;
		std::uint64_t				m_inode = 0;
		std::uint64_t				m_size = 0;
		std::int64_t				m_mtimeNs = -1;
		std::int64_t				m_ctimeNs = -1;
		bool operator==(const FileStamp & other) const {
			return m_device == other.m_device && m_inode == other.m_inode && m_size == other.m_size
					&& m_mtimeNs == other.m_mtimeNs && m_ctimeNs == other.m_ctimeNs;
		}
	};
	std::vector<FileStamp>			m_writtenStamps;
	/*! Model time of the last rows of the state the latest rollback within this instance went back
		to (its files cut after them); plus infinity: none. */
	double							m_rollbackTime = std::numeric_limits<double>::infinity();
	/*! The digests of the rows the result files hold now (empty without result files). */
	std::vector<std::uint64_t> currentRowsDigests() const;
	/*! The digests of the result files' rows in a state block (serializeFMUState's layout), read
		once its components were taken (their sizes place the model data). */
	std::vector<std::uint64_t> rowsDigestsOfState(const char * block) const;
	/*! The stamp of the file at path; false when it cannot be read. */
	static bool fileStamp(const ZEK::Path & path, FileStamp & stamp);
	/*! Takes the stamps of the present result files (none when one cannot be read). */
	void takeWrittenStamps();
	/*! True when every result file is still as the instance left it (see m_writtenStamps). */
	bool filesAsWritten() const;
	/*! Takes the header prints of the present result files (none when a header cannot be read). */
	void takeHeaderPrints();
	/*! True when the file's first bytes are still the header of the print. */
	static bool sameHeader(const ZEK::Path & path, const HeaderPrint & print);
	/*! See outputDefinitionHash(), computed at the initialisation. */
	std::uint64_t					m_definitionHash = 0;
	/*! Identity of the instance that wrote them (0: unknown), of this instance's result files, and
		of the result files of the state read last. */
	std::uint64_t					m_previousResultsId = 0;
	std::uint64_t					m_resultsId = 0;
	std::uint64_t					m_restoredResultsId = 0;
	/*! Set once a failure was told as the lost root (see failureText()). */
	mutable bool					m_lostRootTold = false;
	/*! The cut log files of this instance named so far. */
	std::vector<std::string>		m_cutLogFiles;
	/*! The failed log files of the process before this instance was set up (earlier instances),
		and those of a failed set-up that were removed with its log directory (the earlier
		instance's files are back at their names). */
	std::vector<std::string>		m_earlierLogFailures;
};

} // namespace KORVINA_FMI

#endif // KORVINA_FMI_InstanceDataH
