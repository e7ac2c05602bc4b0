#ifndef KORVINA_MODEL_ModelImplH
#define KORVINA_MODEL_ModelImplH

#include <cstdint>
#include <fstream>
#include <iosfwd>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <ZEK/QuantityManager.h>
#include <ZEK/matrix_3d.h>

#include <KORVINA/Project.h>

#include <PORA/Material.h>

#include <WTX/SolarRadiationModel.h>

#include <ODEKIT/ModelInterfaceADI.h>
#include <ODEKIT/OutputScheduler.h>
#include <ODEKIT/SolverFeedback.h>

#include <KORVINA_MODEL/Directories.h>
#include <KORVINA_MODEL/Element.h>
#include <KORVINA_MODEL/Pollutants.h>
#include <KORVINA_MODEL/QuantityKey.h>
#include <KORVINA_MODEL/ResultRowsDigest.h>
#include <KORVINA_MODEL/Salts.h>
#include <KORVINA_MODEL/Side.h>
#include <KORVINA_MODEL/SourceElementSets.h>

namespace ZEK {
	class SolverArgsParser;
}

namespace TABLO {
	class GeoFile;
	class Tablo;
}

namespace ODEKIT {
	class IntegratorInterface;
	class IntegratorErrorControlled;
	class LESInterface;
	class PrecondInterface;
	class JacobianInterface;
}

namespace KORVINA {
	class InputRecord;
}

namespace ZEK {
	class SafeFileReplacement;
}

namespace KORVINA_MODEL {

class AbstractModuleBE;
class ModuleBEAir;
class AbstractModuleFlux;
class AbstractModuleSource;

/*! Run-time record of one output definition: its result file and the values it accumulates
	over time.
*/
struct OutputFileState {
	OutputFileState();
	~OutputFileState();
	OutputFileState(OutputFileState &&) noexcept;
	OutputFileState & operator=(OutputFileState &&) noexcept;

	/*! The result file; null when the output is not written. */
	std::unique_ptr<TABLO::Tablo>	m_file;
	/*! Time type (OutputFile::time_type_t). */
	int								m_timeType = 0;
	/*! Kind of the output's quantity (ZEK::Quantity::type_t); undefined until resolved. */
	int								m_quantityType = 6;
	/*! Accumulated integrals since the start up to the last completed step (trapezoidal rule over
		the step ends and the rows between them), one per value column; for Min and Max the
		extreme of the interval before the last step end, its start value included. */
	std::vector<double>				m_integrals;
	/*! Value row at the last completed step end (for Min and Max the marker of the restarted
		interval while that step end lies before the interval), one per value column. */
	std::vector<double>				m_lastValues;
	/*! Integrals, values and time at the latest break point of the trapezoidal rule before the
		last step end (the step end before it, or a row written within the step); empty until
		known, then the last step end stands for it. Not part of the restart data. */
	std::vector<double>				m_breakIntegrals;
	std::vector<double>				m_breakValues;
	double							m_breakTime = -1;
	/*! Integrals at the last written row (time type Mean), one per value column. */
	std::vector<double>				m_integralsAtLastOutput;
	/*! Slot of the output quantity in the list of its kind; -1 when unresolved. */
	int								m_quantityIndex = -1;
	/*! Boundary-flux slot used on boundary sides of a flux output; -1 when none. */
	int								m_boundaryQuantityIndex = -1;
	/*! True when a flux output lies on boundary sides only: positive values then mean flow into
		the construction. */
	bool							m_boundarySignConvention = true;
	/*! Time of the last written row; set to the start time by the first setTime(). */
	double							m_lastOutputTime = -1;
	/*! The row last written (time types Mean, Min and Max, base units); empty while none is
		known, for example in a run continued from a restart file. */
	std::vector<double>				m_lastRow;
};

/*! A result file of a pipe-collector output of an interface. */
struct PipeOutputFile {
	PipeOutputFile();
	~PipeOutputFile();
	PipeOutputFile(PipeOutputFile &&) noexcept;
	PipeOutputFile & operator=(PipeOutputFile &&) noexcept;

	/*! The result file. */
	std::unique_ptr<TABLO::Tablo>	m_file;
	/*! The interface whose model data writes the rows (not owned). */
	const KORVINA::Interface *		m_interface = nullptr;
	/*! Output kind (BoundaryCond::output_t). */
	int								m_outputKind = 0;
};

/*! What a progress monitor reads to draw profiles: end time, the element states and the state
	slots of five quantities (-1 when not calculated).
*/
struct ProfileData {
	double										m_tEnd = 0;
	const std::vector<std::vector<double> > *	m_elementStates = nullptr;
	int											m_temperatureIndex = -1;
	int											m_relativeHumidityIndex = -1;
	int											m_moistureMassDensityIndex = -1;
	int											m_vaporPressureIndex = -1;
	int											m_overhygroscopicWaterIndex = -1;
};

/*! A material layer of a 1D construction: cell indices along the direction, both inclusive. */
struct LayerRange {
	std::string		m_materialName;
	unsigned int	m_first = 0;
	unsigned int	m_last = 0;
};

/*! One run of consecutive material cells along the direction of a 1D construction. */
struct ProfileLayer {
	/*! Two lists the model leaves empty. */
	std::vector<double>			m_unused1;
	std::vector<double>			m_unused2;
	/*! Centre coordinates of the cells along the direction (m). */
	std::vector<double>			m_coordinates;
	/*! Cell volumes (m3). */
	std::vector<double>			m_volumes;
	/*! Element numbers. */
	std::vector<unsigned int>	m_elementNumbers;
};

/*! The finite-volume model that turns one project into an ODE system for the solver framework.

	It owns the project, the grid, the per-element and per-side result rows, the physics modules,
	the numerical engines its solver settings select, the output files and the progress feedback.
	Construction makes it the current model (currentModel()), through which modules read its
	data; the data members are therefore public.
*/
class ModelImpl : public ODEKIT::OutputScheduler, public ODEKIT::ModelInterfaceADI {
public:
	ModelImpl();
	~ModelImpl() override;

	ModelImpl(const ModelImpl &) = delete;
	ModelImpl & operator=(const ModelImpl &) = delete;

	// ---- Output scheduler ----

	/*! Earliest next output time over all output grids, in model time. */
	double nextOutputTime(double t) override;
	/*! True when model time t is an output time of one of the output grids. */
	bool isOutputTime(double t) const;
	bool writesRowsAt(double t) const override { return isOutputTime(t); }
	/*! The earliest output time of the grids after t (beyond the tolerance), whatever was written. */
	double gridOutputTimeAfter(double t) const;
	/*! The due rule of the output scheduler on the project's absolute times (the tolerance of the
		output grids). */
	bool outputDue(double tOut, double t) const override;
	/*! Marks the rows of every output time up to model time t (within the tolerance) as written,
		as after a run that wrote them; -infinity: none written yet. A restored state calls it with
		the time of its last rows, so that no grid time is written twice. */
	void setRowsWrittenUpTo(double t);

	// ---- Model interface ----

	unsigned int n() const override { return m_n; }
	const double * y0() const override { return m_y0.data(); }
	double t0() const override { return 0; }
	double dt0() const override;
	double tEnd() const override;
	int setTime(double t) override;
	double t() const override { return m_t; }
	int setY(const double * y) override;
	int ydot(double * ydot) override;
	void writeOutputs(double t, const double * y) override;
	void finalizeOutputs() override {}
	std::string simTime2DateTimeString(double t) const override;
	void stepCompleted(double t, const double * y) override;

	ODEKIT::LESInterface * lesInterface() override;
	ODEKIT::IntegratorInterface * integratorInterface() override;
	ODEKIT::PrecondInterface * preconditionerInterface() override;
	ODEKIT::JacobianInterface * jacobianInterface() override;
	ODEKIT::OutputScheduler * outputScheduler() override { return this; }

	std::size_t serializationSize() const override;
	void serialize(void *& dataPtr) const override;
	void deserialize(void *& dataPtr) override;
	/*! Writes the record of the inputs of a continued run, with its first row. */
	void writePendingInputRecord();
	/*! Puts the files a fresh run wrote aside, its first rows in them, in place of the earlier
		run's: the earlier record and check point go first, the record of the run's inputs (see
		m_freshRunRecord) comes last; a failure on the way puts the earlier files back. A run that
		writes no row leaves every earlier file as it was. */
	void putFreshRunRecordInPlace();
	/*! The names (in the results folder) of the result files the set-up made: of the outputs it
		writes and of the interfaces' pipe outputs. */
	std::vector<std::string> ownResultFileNames() const;
	/*! With the run's first rows: puts the files its set-up wrote beside those of an earlier run
		in their place (the headers of every result file with their first rows, the geometry file
		and report, then the record of its inputs, a fresh or a continued run's). */
	void putSetUpFilesInPlace();
	/*! After a fresh run's set-up: puts the geometry file, the result headers and the geometry report
		at once where no file of their name is there, for a writer whose output root holds no files of
		an earlier run (an FMU instance sets those aside itself); the rest waits for the first rows. */
	void putSetUpFilesInPlaceWhereNoEarlierFiles();
	/*! The digest of what a continued run must share with the run it continues: every section
		of the record but the outputs (the settings without the end of the run), the contents of the
		files referred to, and the output settings of the project that change the rows but show in
		no result file's header or name (the reference values, the digits of text rows, any other
		setting of the outputs but the time unit and the form; the output definitions and grids
		are checked by the result files); empty for a record without sections. */
	std::string continuationHash(const KORVINA::InputRecord & record) const;
	/*! The first header field in which an existing result file differs from the one a writer
		writes (form, TYPE, QUANTITY_KW or QUANTITY, SPACE_TYPE, TIME_TYPE, INDICES, VALUE_UNIT,
		TIME_UNIT, START_YEAR), as "its QUANTITY_KW is 'X', the run writes 'Y'"; empty when they
		agree. Rows are appended only to a file that holds the same kind of rows (a continued run,
		a restored FMU state). */
	static std::string resultHeaderDifference(const TABLO::Tablo & existing, const TABLO::Tablo & writer);
	/*! True when the regular file at path cannot be written as a writer's own (write-protected);
		false for a symbolic link at the name (replaced by the writer's file) or no regular file. */
	static bool resultFileWriteProtected(const ZEK::Path & path);
	/*! The first fault of the rows of a result file up to tUpTo (absolute seconds): its times must
		be those of the grids from tStart on, each once (a file written at the times of several grids,
		as the pipe files are, holds every time of each). */
	struct RowFault {
		enum Kind { None, OffGrid, Missing, Twice };
		Kind	m_kind = None;
		/*! The row's time (OffGrid, Twice) or the grid time without a row (Missing). */
		double	m_t = 0;
	};
	static RowFault checkGridRows(const std::vector<double> & times, const std::vector<const KORVINA::OutputGrid *> & grids,
								  double tStart, double tUpTo);
	/*! A text result file read into existing whose last line lacks its line break (a run or an
		editor stopped behind it): a line holding a whole row (its time and as many numbers as the
		row before) gets its line break and stays; otherwise it is taken off existing (the writer
		reopening the file drops it too) and the returned text names it. Empty when nothing is
		wrong or the line was closed. The line break is written as to the run's own file (another
		hard link and the file a symbolic link at the name names keep their bytes); throws
		ZEK::Exception naming the file when it cannot be written (write-protected). Without onDisk
		the file is left as it is: a whole last row stays, a part of a row is taken off existing
		and named. */
	static std::string closeLastRow(TABLO::Tablo & existing, bool onDisk = true);
	/*! A result file a continued run goes on writing, as setupOutputs() found it. Every file is
		checked before any is changed; the files are cut back and reopened with the run's first
		rows (continueResultFiles()), so that a continuation refused on the way (by the restart
		data, by a check of the set-up) leaves every result file as it was. */
	struct ContinuedFile {
		/*! The run's file with the header it writes (not owned). */
		TABLO::Tablo *	m_file = nullptr;
		/*! The file is there with rows: it is reopened for appending; else it is begun anew. */
		bool			m_reopened = false;
		/*! The file is there but empty: it is removed before it is begun anew. */
		bool			m_emptied = false;
		/*! Its rows were checked up to the restart time: those after the time the run continues
			from (that check point or an earlier one) are removed, and a last whole row gets its
			line break. */
		bool			m_cut = false;
	};
	/*! Checks the result file at file.m_filename that a continued run would go on writing
		(file holds the header the run writes): a regular file that can be written, the header
		of the file (form, TYPE, QUANTITY_KW or QUANTITY, SPACE_TYPE, TIME_TYPE, INDICES,
		VALUE_UNIT, TIME_UNIT, START_YEAR) that of the run, and, with a restart time (absolute
		seconds, 0 for none), its rows up to it the times of the output grid of the definition
		(of every grid for of null, the pipe files) in time order. With a restart time the file
		must be there (the run that wrote the restart data began it with its header): a missing
		one (removed, or the output renamed since) is refused. Throws ZEK::Exception naming the
		file; changes nothing on disk. */
	ContinuedFile checkContinuedFile(TABLO::Tablo & file, const KORVINA::OutputFile * of, double tRestart) const;
	/*! Cuts back and reopens the files setupOutputs() checked for a continued run, once its state
		is restored (the rows up to the time it continues from marked written), after writing the
		geometry file; does nothing once done or for a fresh run. */
	void continueResultFiles();
	/*! Throws ZEK::Exception, naming the file, unless the rows of a file to be continued up to
		tRestart (absolute seconds) are those of its grid (of every grid when of is null, the pipe
		files) from tStart on. */
	static void checkRowsOnGrids(const TABLO::Tablo & existing, const KORVINA::OutputFile * of,
								 const std::vector<KORVINA::OutputGrid> & grids, double tStart, double tRestart);
	/*! Doubles of the digests of the result files' rows in the serialized data (none without
		result files): per file (the definitions' files, then the pipe files) the digest of its
		name, its row bytes and the digest of its rows, then the file count and a tag; they lie
		just before the continuation hash. */
	std::size_t rowsDigestDoubles() const;
	/*! Writes rowsDigestDoubles() doubles at p: the digests of the rows the result files hold now. */
	void storeRowsDigests(char * p) const;
	/*! Throws ZEK::Exception, naming the file, when the rows of a result file a continued run
		cuts back and goes on writing (m_continuedFiles) are not, up to the check point of the
		model data at modelData (the one the run continues from, at model time tRestored), the
		bytes that check point stored the digest of (rows changed or the file replaced by another
		run's since). Model data without digests leave the other checks alone to judge. */
	void checkContinuedRows(const char * modelData, double tRestored) const;
	/*! True when the 8 bytes before end are the tag that ends the digests of the result files'
		rows in serialized model data (model data of an earlier layout have none). */
	static bool hasRowsDigestTag(const char * end);
	/*! The digests of the result files' rows (name digest, row bytes, rows digest per file) that
		end at end in serialized model data, with bytesBefore bytes of the data before end; empty
		when the data hold none (data of an earlier layout, or no result files). */
	static std::vector<std::uint64_t> rowsDigestsEndingAt(const char * end, std::size_t bytesBefore);
	/*! The digests of the result files' rows in the model data at modelData (serializationSize()
		bytes, as serialize() writes them). */
	std::vector<std::uint64_t> storedRowsDigests(const char * modelData) const;
	/*! True when the rows of the result file at path (from dataOffset on) begin with the bytes
		whose digest digests holds for a file of its name (or none is held for it); a whole last
		row that lost its line break counts as the row. */
	static bool rowsMatchDigests(const std::vector<std::uint64_t> & digests, const std::string & path,
								 std::uint64_t dataOffset, bool binary);
	/*! As above, the rows found behind the header of the file at path; true for a file whose
		header cannot be read (emptied, or no result file), which the checks of the header judge. */
	static bool rowsMatchDigests(const std::vector<std::uint64_t> & digests, const std::string & path);
	/*! True when the result file at path holds fewer bytes behind its header than the rows whose
		digest digests holds for a file of its name (it was cut since); false when none is held or
		its header cannot be read. */
	static bool rowsShorterThanDigests(const std::vector<std::uint64_t> & digests, const std::string & path);
	/*! Forgets the digests kept up to date at the check points: the files were cut back or
		replaced, the next check point takes them from their start. */
	void forgetRowsDigests() { m_rowsDigests.clear(); }
	/*! Takes the digests (as storedRowsDigests() reads them) of a state restored whose rows the
		result files were found to hold as the ones kept up to date: a file that holds exactly
		those rows is not read again at the next state; the others are read from their start. */
	void takeRowsDigests(const std::vector<std::uint64_t> & digests);
	/*! Cuts the result file (as read into existing, rows after tCut taken off existing) back on
		disk to its bytes before the first row removed, so that the header and the rows kept stay
		byte for byte; false when the rows on disk cannot be told apart (the file is then written
		anew from existing). */
	static bool cutRowsInPlace(const TABLO::Tablo & existing);
	/*! Throws ZEK::Exception unless the model data of a restart block (as serialize() writes them,
		ending with the continuation hash) stem from a run of the present inputs. */
	void checkContinuationHash(const double * modelDataEnd, const ZEK::Path & restartFile) const;
	/*! Throws ZEK::Exception unless the restart data of the outputs at data (as deserialize()
		reads them) fit a state at model time tState: the known layout, a finite time of the last
		step, and each output's interval start time finite, not before the start and not after
		tState. Changes nothing. */
	void checkStoredOutputData(const void * data, double tState) const;

	/*! The rows last written of the outputs that condense over time, which the restart data do
		not carry: size in bytes, writing and reading (both advance dataPtr). Per output with
		accumulators: the number of known values (0 or one per column), then one double per
		column. Reading throws ZEK::Exception for another count or a value that is not finite,
		before anything is changed. */
	std::size_t lastRowsSerializationSize() const;
	void serializeLastRows(void *& dataPtr) const;
	void deserializeLastRows(void *& dataPtr);

	void writeMetrics(double, std::ostream *) override {}
	void writeStateDiagnostics(std::ostream & out) const override;
	std::string stateDescription(unsigned int i) const override;
	bool autoIntegratorReinitEnabled() const override;

	void setADIDirection(int direction) override { m_adiDirection = direction; }
	int adiDirection() const override { return m_adiDirection; }
	const unsigned int * elementOrderingX() const override;
	const unsigned int * elementOrderingY() const override;
	unsigned int nElements() const override { return static_cast<unsigned int>(m_nElements); }
	unsigned int nBalanceEquations() const override { return m_nBalanceEquations; }

	// ---- Set-up ----

	/*! Reports the paths, defines the directory placeholders, reads the project and the
		quantity list and sets up the model (setupCalculation). Needs m_dirs, m_projectDir and
		m_projectFileName. Throws ZEK::Exception. */
	void init(const ZEK::SolverArgsParser & args);
	/*! Runs the set-up steps in their fixed order, composes the initial state, opens the
		progress file and lets the modules check their inputs. */
	void setupCalculation(const ZEK::SolverArgsParser & args);

	/*! Checks and completes the solver settings and applies the command-line overrides. */
	void setupSolverParameter(const ZEK::SolverArgsParser & args);
	/*! Salt chemistry. */
	void setupSaltModel();
	/*! Creates the balance-equation module and derives the balance equations and flags. */
	void setupEquations();
	/*! The same with a created balance-equation module (taken over). */
	void setupEquations(AbstractModuleBE * module);
	/*! Checks of assignments and definitions. */
	void setupDefinitions();
	/*! Materials. */
	void setupMaterials();
	/*! Pollutant set-up (only for balance modules with pollutants). */
	void setupPollutants();
	/*! Climate conditions and location climate. */
	void setupClimateData();
	/*! Schedules and condition links. */
	void setupConnections();
	/*! Creates the flux, boundary-flux and source modules and orders them. */
	void setupModules();
	/*! Per-interface model data of the boundary-flux modules. */
	void setupAuxiliaryModelData();
	/*! Provided quantities and their slots. */
	void setupQuantities();
	/*! Elements, sides and their numbering. */
	void setupDiscretization();
	/*! Result storage and state vectors. */
	void setupDataStorage();
	/*! Lists the sides of every element for the balance (m_balanceSides), once the flux rows
		are placed; called at the end of setupDataStorage(). */
	void buildBalanceSides();
	/*! Output files (appended to when restarting). */
	void setupOutputs(bool restart);
	/*! Writes the geometry file; returns its name (without directory) and hash. A continued run
		writes it with its first rows (continueResultFiles()), after every check has passed. */
	void createGeometryFile(std::string & geoFileName, std::uint32_t & geoFileHash, bool restart);
	/*! Writes the geometry file; throws ZEK::Exception naming it. */
	static void writeGeometryFile(const TABLO::GeoFile & geo);
	/*! Writes the geometry file beside an earlier file of its name, which stays until the
		replacement returned is committed; throws ZEK::Exception naming it. */
	static std::shared_ptr<ZEK::SafeFileReplacement> writeGeometryFileAside(const TABLO::GeoFile & geo);
	/*! Creates (or, when restarting, reopens) the result file of every output definition. */
	void createTabloFiles(const std::string & geoFileName, std::uint32_t geoFileHash, bool restart);
	/*! Appends the rows due at the time m_t to the result files. */
	void writeOutputLines();

	/*! Fills the geometry of every cell of the element matrix from the discretisation. */
	void initElementMatrix3D(ZEK::matrix_3d<Element> & elementMatrix) const;
	/*! Fills the sides of one direction (0 x, 1 y, 2 z) with geometry, elements and weights. */
	void initSideMatrix3D(const ZEK::matrix_3d<Element> & elementMatrix, int direction,
						  ZEK::matrix_3d<Side> & sideMatrix) const;
	/*! Initial and field conditions of the cells. */
	void assignConditionsToCells(ZEK::matrix_3d<Element> & elementMatrix) const;
	/*! Interfaces of the sides of one direction. */
	void assignInterfacesToSides(int direction, ZEK::matrix_3d<Side> & sideMatrix) const;
	/*! Contact conditions of the sides of one direction. */
	void assignContactConditionsToSides(int direction, ZEK::matrix_3d<Side> & sideMatrix) const;
	/*! Output files of the sides of one direction (removed sides have number -1). */
	void assignOutputFilesToSides(const ZEK::matrix_3d<Element> & elementMatrix, int direction,
								  ZEK::matrix_3d<Side> & sideMatrix);
	/*! Interfaces (type Interface) or contact conditions (type ContactCondition) of the
		assignments whose location belongs to the direction, on the sides of the range's face. */
	void assignInterfacesOrContactConditions(int type, int direction, ZEK::matrix_3d<Side> & sideMatrix) const;
	/*! Volumes or areas per material and field condition, in the log and in GeometryInfo.txt. */
	void writeGeometryInfo();
	/*! Closing lines of the grid report; sets m_n. */
	void writeGridSummary();
	/*! Side lists and areas of the interfaces and the 1D profile records. */
	void collectInterfaceSidesAndProfiles(const ZEK::matrix_3d<Element> & elementMatrix);
	/*! Material layers of a 1D construction along its direction (empty otherwise). */
	void buildLayerRanges();
	/*! Element sets of the internal assessment outputs. */
	void collectAssessmentElementSets(const ZEK::matrix_3d<Element> & elementMatrix);
	/*! Element lists, volumes and the geometry the source modules need of every field
		condition; checks that the assignments suit their field-condition type. */
	void collectFieldConditionElementIndexes(const ZEK::matrix_3d<Element> & elementMatrix);
	/*! Weight and elements of the surface-value extrapolation of a side with an interface. */
	void computeExtrapolation(Side & side) const;

	/*! Gives the cells of the element matrix their material and orientation from the
		project's material assignments, in project order (the last one wins). */
	void assignMaterials(ZEK::matrix_3d<Element> & elementMatrix) const;

	/*! Numbers the cells with a material by the bandwidth-reducing renumbering; writes the
		number of used cells to usedCount and returns the largest half bandwidth. Throws for
		grids with fewer than two used cells. */
	static int gridNumberingCuthillMcKee(ZEK::matrix_3d<Element> & elementMatrix, unsigned int & usedCount);

	/*! The slot of the quantity (kind and ID name) in the list of its kind; throws when the
		model does not calculate it. */
	unsigned int resolveQuantityIndex(const ZEK::Quantity & quantity) const;
	/*! The same for a quantity whose values the caller reads during the run (a module in its
		evaluations, an output): a state is recorded as read (stateRead()). */
	unsigned int resolveReadQuantityIndex(const ZEK::Quantity & quantity);
	/*! Records that something reads the state slot during the run. */
	void recordStateRead(unsigned int slot);
	/*! True when a module or an output recorded reading the state slot: states that only
		their balance module writes may be left out of the evaluations. Before the quantities
		are set up (no record yet) every state counts as read. */
	bool stateRead(unsigned int slot) const {
		return m_stateReads.empty() || (slot < m_stateReads.size() && m_stateReads[slot] != 0);
	}

	/*! Posts the versions of the model's libraries. */
	static void printVersionStrings();

	// ---- Numerics helpers ----

	/*! Fills the integrator's absolute-tolerance vector: per element, one tolerance per
		balance equation by its type code. */
	void createAbsTolErrorVector(ODEKIT::IntegratorErrorControlled & integrator) const;
	/*! Dimension of the used grid: 1, 2 or 3. */
	int gridDimension() const;
	/*! Builds m_adiOrderX and m_adiOrderY. */
	void buildADIOrderings() const;
	/*! Builds m_jacobianPattern and m_jacobianEntriesPerRow. */
	void buildSparsityPattern();

	// ---- Evaluation ----

	/*! Brings all climate conditions to the time m_t. */
	void updateClimateConditions();
	/*! Updates states, fluxes and sources; 0, 1 or 2. A temperature outside the physical range
		is 1 (a trial state the integrator may take back), or an exception naming time, element
		and value when m_rangeStops is set (the states of a taken step). */
	int updateVariables(bool all);
	/*! Sets a flag for its lifetime and puts its former value back. */
	struct RangeStopGuard {
		explicit RangeStopGuard(bool & flag) : m_flag(flag), m_old(flag) { flag = true; }
		~RangeStopGuard() { m_flag = m_old; }
		RangeStopGuard(const RangeStopGuard &) = delete;
		RangeStopGuard & operator=(const RangeStopGuard &) = delete;
		bool &	m_flag;
		bool	m_old;
	};
	/*! Throws the error of an element temperature T outside the physical range. */
	[[noreturn]] void throwTemperatureOutOfRange(unsigned int element, double T) const;
	/*! Time integration of the outputs over the step that ended at t (Mean, Integral, Min, Max). */
	void integrateOutputs(double t);

	// ---- Output values ----

	/*! Value row of output outputIndex at the time m_t into m_outputValues, in base units; false
		when the output has no values. With commit the row closes the output's time interval
		(Mean, Min, Max) and is kept; without, the accumulators stay untouched: at the time of the
		last row that row, between rows the running mean or extreme. */
	bool updateOutputDataForWriting(const TABLO::Tablo & file, OutputFileState & state,
									unsigned int outputIndex, bool commit);
	/*! Space reduction of the output's elements over the rows (m_elementStates or
		m_elementSources) into m_outputValues. */
	void elementOutputValues(unsigned int outputIndex, const std::vector<std::vector<double> > & rows);
	/*! Space reduction of the output's sides into m_outputValues. */
	void sideOutputValues(unsigned int outputIndex);
	/*! Flux of one side as an output sees it (boundary sides by the sign convention). */
	double sideFluxValue(bool boundarySignConvention, unsigned int side, int quantityIndex,
						 int boundaryQuantityIndex) const;
	/*! Time integral of every column of the output at the time m_t into m_outputValues; with
		commit a row at m_t inside the last step becomes the break point of the integration. */
	void timeIntegralAtOutput(unsigned int outputIndex, bool commit = false);

	// ---- Diagnostics ----

	/*! Writes the minimum and maximum of a state quantity with their elements. */
	void reportMinMax(std::ostream & out, const std::string & name, const std::string & quantity,
					  const std::string & unit) const;
	/*! Text describing element i. */
	std::string elementDescription(unsigned int i) const;

	// ---- Data ----

	int									m_nElements = 0;
	int									m_nSides = 0;
	int									m_nInnerSides = 0;
	int									m_nBoundarySides = 0;
	int									m_halfBandwidth = 0;
	int									m_usedGridSize[3] = { 0, 0, 0 };
	unsigned int						m_nBalanceEquations = 0;
	unsigned int						m_n = 0;
	unsigned int						m_nElementStates = 0;
	unsigned int						m_nInnerSideFluxes = 0;
	unsigned int						m_nBoundarySideFluxes = 0;
	unsigned int						m_nElementSources = 0;

	std::string							m_projectFileName;
	ZEK::Path							m_projectDir;
	ZEK::QuantityManager				m_quantityManager;
	Directories							m_dirs;
	KORVINA::Project					m_project;

	std::vector<PORA::Material>			m_materials;
	/*! Pollutant (VOC) data; set up only for balance modules with pollutants. */
	Pollutants							m_pollutants;
	/*! Salt set-up: salt library and species of the salt calculation. */
	Salts								m_salts;
	/*! Location climate, sun position and short-wave radiation of the registered surfaces. */
	WTX::SolarRadiationModel			m_solarRadiationModel;
	std::vector<Element>				m_elements;
	std::vector<Side>					m_sides;
	std::vector<std::vector<double> >	m_elementStates;
	std::vector<std::vector<double> >	m_innerSideFluxes;
	std::vector<std::vector<double> >	m_boundarySideFluxes;
	std::vector<double*>				m_sideFluxes;
	std::vector<std::vector<double> >	m_elementSources;
	std::vector<std::vector<double> >	m_elementSourceSums;

	/*! A side as the balance of one of its elements reads it. */
	struct BalanceSide {
		/*! The side's flux row (totals per balance equation in front). */
		const double *	m_fluxes;
		/*! Side area in m2, negative for an upper side of the element (outflow): flux times it is
			the element's gain, the same number as the flux times the area added or subtracted. */
		double			m_signedArea;
	};
	/*! The sides of all elements, element by element in the order of the side links;
		m_balanceSideStart[i] .. m_balanceSideStart[i + 1] are those of element i. Empty unless
		set up by buildBalanceSides() for the current grid. */
	std::vector<BalanceSide>			m_balanceSides;
	std::vector<unsigned int>			m_balanceSideStart;

	std::vector<int>					m_balanceEquationTypes;
	unsigned int						m_balanceFlags = 0;
	std::map<unsigned int, unsigned int>	m_balanceEquationIndex;

	std::set<QuantityKey>				m_providedQuantities;
	std::vector<QuantityKey>			m_stateQuantities;
	/*! Per state slot: 1 when something recorded reading it (resolveReadQuantityIndex()). */
	std::vector<char>					m_stateReads;
	std::vector<QuantityKey>			m_fluxQuantities;
	std::vector<QuantityKey>			m_boundaryFluxQuantities;
	std::vector<QuantityKey>			m_sourceQuantities;
	std::vector<QuantityKey>			m_otherQuantities;
	std::vector<unsigned int>			m_innerFluxTermCounts;
	std::vector<unsigned int>			m_boundaryFluxTermCounts;
	std::vector<unsigned int>			m_sourceTermCounts;

	std::vector<double>					m_y0;
	std::vector<double>					m_yNew;
	std::vector<double>					m_y;
	std::vector<double>					m_ydot;
	double								m_t = -1;
	bool								m_tChanged = false;
	bool								m_yChanged = false;
	double								m_tLastCompletedStep = -1;
	bool								m_haveTimeIntegratedOutputs = false;
	/*! Air part of the balance module (null without air flow), looked up at the first setTime. */
	ModuleBEAir *						m_airBalance = nullptr;

	std::unique_ptr<AbstractModuleBE>	m_moduleBE;
	std::vector<std::unique_ptr<AbstractModuleFlux> >	m_fluxModules;
	std::vector<std::unique_ptr<AbstractModuleSource> >	m_sourceModules;
	/*! The flux modules split into those of inner sides and those of boundary sides, sorted
		anew at each evaluation (no virtual query per side and module in the side loop). */
	std::vector<AbstractModuleFlux*>	m_innerFluxModules;
	std::vector<AbstractModuleFlux*>	m_boundaryFluxModules;

	std::vector<OutputFileState>		m_outputFiles;
	/*! Per output grid (project order) the grid time (absolute) whose rows were written last;
		-infinity before the first. A grid time is written once, however many output times of
		other grids meet it within the tolerance. */
	std::vector<double>					m_gridTimesWritten;
	/*! Model time of the last rows of the pipe-collector outputs (-infinity: none yet). */
	double								m_pipeRowsWritten = -std::numeric_limits<double>::infinity();
	/*! Absolute time from which a continued run (-r) writes its rows again (createTabloFiles):
		the pipe-collector files are cut back to it as the output files are; 0 for a fresh start. */
	double								m_restartRowsTime = 0;
	/*! The digests of the result files' rows, brought up to date at every check point. */
	mutable std::vector<ResultRowsDigest>	m_rowsDigests;
	/*! The result files of a continued run still to be cut back and reopened (see ContinuedFile). */
	std::vector<ContinuedFile>			m_continuedFiles;
	/*! The digests of the result files' rows stored by the check point a continued run was restored
		from (as storedRowsDigests() reads them): until its files are cut back, they still hold the
		rows of the stopped run after that check point, so a check point written before then stores
		these (the rows the run keeps). */
	std::vector<std::uint64_t>			m_continuedRowsDigests;
	/*! Work list of writeOutputLines(): 1 for the grids due at the time written. */
	std::vector<char>					m_gridsDue;
	unsigned int						m_nOutputFiles = 0;
	std::vector<double>					m_outputValues;
	std::vector<PipeOutputFile>			m_interfaceModelOutputs;
	/*! The record of the inputs of a continued run: written with its first row (putSetUpFilesInPlace()),
		so that a refused continuation or one without a row of its own leaves the record as it was. */
	std::shared_ptr<const KORVINA::InputRecord>	m_pendingInputRecord;
	/*! The geometry report, written beside the earlier run's at the set-up and put in its place
		with the run's first row (putSetUpFilesInPlace()). */
	std::shared_ptr<ZEK::SafeFileReplacement>	m_pendingGeometryInfo;
	/*! The record of a fresh run's inputs, written beside the earlier run's record at the end of
		the set-up and put in its place with the run's first row (putFreshRunRecordInPlace()). */
	std::shared_ptr<ZEK::SafeFileReplacement>	m_freshRunRecord;
	/*! True from the end of a fresh run's set-up until its record took the earlier one's place
		(m_freshRunRecord is empty when it could not be written: the earlier record goes all the same). */
	bool								m_freshRunRecordPending = false;
	/*! Set by the set-up of the outputs until the first row put its files in place (putSetUpFilesInPlace()). */
	bool								m_setUpFilesPending = false;
	/*! The geometry file of a continued run, written with its first rows (see ContinuedFile). */
	std::shared_ptr<const TABLO::GeoFile>		m_pendingGeoFile;
	/*! The geometry file of a fresh run, written beside an earlier file of its name at the end of
		the set-up and put in its place with the run's first row (putSetUpFilesInPlace()). */
	std::shared_ptr<ZEK::SafeFileReplacement>	m_pendingGeoFileReplacement;
	/*! The name m_pendingGeoFileReplacement takes. */
	ZEK::Path									m_pendingGeoFileName;
	/*! What a fresh run's set-up found of the earlier run below the output root, from its record
		read once there: the files of that run the first row removes with the record. */
	struct EarlierRunFiles {
		/*! The result files the record names that this run does not write. */
		std::vector<ZEK::Path>	m_results;
		/*! The project's geometry files ("<project>_<number>.g6a", ".g6b") other than this run's,
			when a record was read: written by that run or one before it on another grid or form. */
		std::vector<ZEK::Path>	m_geometryFiles;
		/*! Why a record that is there could not be read; empty when it was read or none is there. */
		std::string				m_recordUnreadable;
		/*! The earlier record a fresh run killed in its first row set aside, taken for the
			earlier record where none is at its name; invalid when there is none. */
		ZEK::Path				m_setAsideRecord;
		/*! The names of the files below the results the earlier record and the records of killed
			runs that were never put in place name: what killed runs left beside them goes. */
		std::vector<std::string>	m_killedRunsNames;
	};
	EarlierRunFiles								m_earlierRun;
	/*! continuationHash() of the present inputs, carried at the end of the serialized data (a
		restart block, an FMU state); empty when the inputs could not be recorded. */
	std::string							m_continuationHash;

	std::unique_ptr<std::ofstream>		m_progressStream;
	ODEKIT::SolverFeedback				m_feedback;

	int									m_constructionType = 0;
	std::vector<ProfileLayer>			m_profileLayers;
	ProfileData							m_profileData;
	/*! State slot of the element temperature checked against the physical range (-1: none). */
	int									m_rangeTemperatureIndex = -1;
	double								m_rangeTemperatureMin = 0;
	double								m_rangeTemperatureMax = 0;
	/*! The highest temperature of a solution in K (1000 C). */
	static constexpr double				SOLUTION_TEMPERATURE_MAX = 1273.15;
	/*! Set while the states evaluated are those of a taken step (output, post-step update), and
		always for integrators without error control, whose every step is taken: a temperature
		outside the physical range then ends the run. */
	bool								m_rangeStops = false;
	bool								m_rangeStopsAlways = false;

	mutable std::vector<unsigned int>	m_jacobianPattern;
	mutable int							m_jacobianEntriesPerRow = 0;
	mutable std::vector<unsigned int>	m_adiOrderX;
	mutable std::vector<unsigned int>	m_adiOrderY;
	int									m_adiDirection = 3;

	std::unique_ptr<ODEKIT::LESInterface>			m_lesSolver;
	std::unique_ptr<ODEKIT::JacobianInterface>		m_jacobian;
	std::unique_ptr<ODEKIT::PrecondInterface>		m_precond;
	std::unique_ptr<ODEKIT::IntegratorInterface>	m_integrator;

	/*! Creates flux and source modules by identifier; the module registry by default
		(tests put their own modules in its place). */
	AbstractModuleFlux *				(*m_createFluxModule)(const std::string &);
	AbstractModuleSource *				(*m_createSourceModule)(const std::string &);

	std::vector<LayerRange>				m_layerRanges;
	int									m_innerSurfaceIndex = -1;
	int									m_outerSurfaceIndex = -1;
	unsigned int						m_contactCondFlags = 0;

	/*! Volumes, thicknesses and pore fractions of the field conditions' regions. */
	SourceElementSets					m_sourceElementSets;

private:
	/*! Orders a flux or source slot list by balance equation, puts the summation quantities of
		the kind in front and counts the terms per balance equation. */
	void arrangeSummedSlots(std::vector<QuantityKey> & list, ZEK::Quantity::type_t type,
							std::vector<unsigned int> & termCounts, const char * notSummedMessage);
	/*! Start of the simulation interval in s (absolute time of model time 0). */
	double intervalStart() const;
	/*! Releases the numerics and modules in the documented order. */
	void releaseAll();
};

namespace detail {
/*! The process-wide current model (read through currentModel(), set by setCurrentModel()). */
extern ModelImpl * g_currentModel;
}

/*! The model whose set-up or evaluation is under way (set by the ModelImpl constructor).
	Inline: the physics modules ask for it many times per element and evaluation. */
inline ModelImpl * currentModel() {
	return detail::g_currentModel;
}
/*! Makes model the current model (hosts with several models call it before each use). */
void setCurrentModel(ModelImpl * model);

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModelImplH
