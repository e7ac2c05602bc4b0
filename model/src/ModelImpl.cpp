#include <KORVINA_MODEL/ModelImpl.h>

#include <cmath>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>
#include <limits>
#include <sstream>

#include <ZEK/Exception.h>
#include <ZEK/MD5Context.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/Time.h>

#include <KORVINA/InputRecord.h>

#include <TABLO/Tablo.h>

#include <ODEKIT/IntegratorInterface.h>
#include <ODEKIT/NumberText.h>
#include <ODEKIT/JacobianInterface.h>
#include <ODEKIT/LESInterface.h>
#include <ODEKIT/PrecondInterface.h>

#include <KORVINA_MODEL/AbstractModuleBE.h>
#include <KORVINA_MODEL/AbstractModuleFlux.h>
#include <KORVINA_MODEL/AbstractModuleSource.h>
#include <KORVINA_MODEL/ModuleRegistry.h>
#include <KORVINA_MODEL/ModuleSourceControlledHeating.h>

namespace KORVINA_MODEL {

namespace detail {

ModelImpl * g_currentModel = nullptr;

} // namespace detail


void setCurrentModel(ModelImpl * model) {
	detail::g_currentModel = model;
}


OutputFileState::OutputFileState() = default;
OutputFileState::~OutputFileState() = default;
OutputFileState::OutputFileState(OutputFileState &&) noexcept = default;
OutputFileState & OutputFileState::operator=(OutputFileState &&) noexcept = default;


ModelImpl::ModelImpl() :
	m_createFluxModule(&ModuleRegistry::createModuleFlux),
	m_createSourceModule(&ModuleRegistry::createModuleSource)
{
	detail::g_currentModel = this;
}


ModelImpl::~ModelImpl() {
	releaseAll();
	if (detail::g_currentModel == this)
		detail::g_currentModel = nullptr;
}


void ModelImpl::releaseAll() {
	// numerics first: the integrator and solvers may refer to each other and to the model
	m_lesSolver.reset();
	m_jacobian.reset();
	m_precond.reset();
	m_integrator.reset();
	for (OutputFileState & record : m_outputFiles)
		record.m_file.reset();
	m_interfaceModelOutputs.clear();
	m_progressStream.reset();
	m_moduleBE.reset();
	m_fluxModules.clear();
	m_sourceModules.clear();
}


double ModelImpl::intervalStart() const {
	const ZEK::Parameter & start = m_project.m_init.m_interval.m_para[KORVINA::Interval::IP_START];
	return start.name.empty() ? 0.0 : start.value;
}


double ModelImpl::nextOutputTime(double t) {
	const double start = intervalStart();
	double next = std::numeric_limits<double>::max();
	const std::vector<KORVINA::OutputGrid> & grids = m_project.m_outputs.m_grids;
	for (std::size_t g = 0; g < grids.size(); ++g) {
		// a grid time already written (met by another grid's time) is not due again
		double from = start + t;
		if (g < m_gridTimesWritten.size() && m_gridTimesWritten[g] > from)
			from = m_gridTimesWritten[g];
		const double gridNext = grids[g].nextOutputTime(from);
		if (gridNext < next)
			next = gridNext;
	}
	return next - start;
}


double ModelImpl::gridOutputTimeAfter(double t) const {
	const double start = intervalStart();
	double next = std::numeric_limits<double>::max();
	for (const KORVINA::OutputGrid & grid : m_project.m_outputs.m_grids)
		next = std::min(next, grid.nextOutputTime(start + t));
	return next - start;
}


bool ModelImpl::isOutputTime(double t) const {
	const double start = intervalStart();
	for (const KORVINA::OutputGrid & grid : m_project.m_outputs.m_grids)
		if (grid.isOutputTime(start + t))
			return true;
	return false;
}


bool ModelImpl::outputDue(double tOut, double t) const {
	const double start = intervalStart();
	return withinOutputTolerance(start + tOut, start + t);
}


double ModelImpl::dt0() const {
	return m_project.m_init.m_solverSettings.m_para[KORVINA::SolverSettings::P_InitialTimeStep].value;
}


double ModelImpl::tEnd() const {
	// one rule with the interval itself: Start + Duration when Duration is set, else End
	return m_project.m_init.m_interval.endTime() - intervalStart();
}


std::string ModelImpl::simTime2DateTimeString(double t) const {
	const ZEK::IntParameter & startYear = m_project.m_init.m_intpara[KORVINA::Init::IP_StartYear];
	const ZEK::Time time(startYear.value, intervalStart() + t);
	return time.toDateTimeString();
}


bool ModelImpl::autoIntegratorReinitEnabled() const {
	const ZEK::Flag & flag = m_project.m_init.m_solverSettings
			.m_flags[KORVINA::SolverSettings::F_EnableAutoIntegratorReinitHeuristic];
	return !flag.name.empty() && flag.state;
}


const unsigned int * ModelImpl::elementOrderingX() const {
	if (m_adiOrderX.empty())
		buildADIOrderings();
	return m_adiOrderX.data();
}


const unsigned int * ModelImpl::elementOrderingY() const {
	if (m_adiOrderY.empty())
		buildADIOrderings();
	return m_adiOrderY.data();
}


namespace {

/*! Opens the output part of the restart data; another tag means another layout. */
const char OUTPUT_DATA_TAG[8] = { 'K', 'O', 'U', 'T', 'S', 'T', '0', '2' };

/*! Doubles of one output's accumulator state: integrals, last values, integrals at the last row
	(one per column each) and the time of the last row. */
std::size_t outputStateDoubles(const OutputFileState & record) {
	const std::size_t n = record.m_integrals.size();
	return n == 0 ? 0 : 3*n + 1;
}

/*! The blocks of a state have any alignment (they follow blocks of other sizes): every double is
	copied byte by byte. Stores v at p and advances p. */
void storeValue(char *& p, double v) {
	std::memcpy(p, &v, sizeof(double));
	p += sizeof(double);
}

/*! The k-th double after p. */
double valueAt(const char * p, std::size_t k) {
	double v = 0;
	std::memcpy(&v, p + k*sizeof(double), sizeof(double));
	return v;
}

/*! Writes n values of v (missing ones as 0) and advances data. */
void writeValues(char *& data, const std::vector<double> & v, std::size_t n) {
	for (std::size_t k = 0; k < n; ++k)
		storeValue(data, k < v.size() ? v[k] : 0.0);
}

/*! The n doubles after p. */
std::vector<double> valuesAt(const char * p, std::size_t n) {
	std::vector<double> v(n);
	if (n > 0)
		std::memcpy(v.data(), p, n*sizeof(double));
	return v;
}

} // namespace


namespace {

/*! Tag of the continuation hash, the last three doubles of the serialized data. */
const char INPUTS_HASH_TAG[8] = { 'K', 'I', 'N', 'P', 'H', 'S', '0', '1' };

/*! The 16 bytes of a hex digest as two doubles (zero for an empty digest). */
void hashWords(const std::string & hex, double words[2]) {
	unsigned char bytes[16] = {};
	for (std::size_t i = 0; i < 16 && 2*i + 1 < hex.size(); ++i)
		bytes[i] = static_cast<unsigned char>(std::stoi(hex.substr(2*i, 2), nullptr, 16));
	std::memcpy(words, bytes, 16);
}

} // namespace


std::string ModelImpl::continuationHash(const KORVINA::InputRecord & record) const {
	if (record.m_sections.empty())
		return std::string();
	std::string text;
	for (const KORVINA::InputRecord::Section & section : record.m_sections)
		// the settings count without the end of the run, which a continued run may change; the
		// output definitions and grids have their own checks, which name the output and grid that
		// differ (and with all else equal the state is the same)
		if (section.m_name == "Outputs")
			continue;
		else if (section.m_name == "Init")
			text += "Init without end=" + record.m_settingsWithoutEndHash + "\n";
		else
			text += section.m_name + "=" + section.m_hash + "\n";
	// the output settings change the rows (the reference values of the expansions and the
	// largest humidity of the hygric values, the digits of text rows) but show in no header; the
	// time unit and the form show in every result file's header and name, which are checked
	{
		const KORVINA::Outputs & outputs = m_project.m_outputs;
		std::ostringstream settings;
		settings.precision(17);
		for (const ZEK::Parameter & para : outputs.m_para)
			settings << "Outputs " << para.name << "=" << (para.name.empty() ? 0.0 : para.value) << "\n";
		for (const ZEK::IntParameter & para : outputs.m_intpara)
			settings << "Outputs " << para.name << "=" << (para.name.empty() ? 0 : para.value) << "\n";
		text += settings.str();
	}
	std::vector<std::string> files;
	for (const KORVINA::InputRecord::File & f : record.m_files)
		files.push_back(f.m_hash);
	std::sort(files.begin(), files.end());
	for (const std::string & f : files)
		text += "file=" + f + "\n";
	return ZEK::md5_hex(text);
}


void ModelImpl::checkContinuationHash(const double * modelDataEnd, const ZEK::Path & restartFile) const {
	if (m_continuationHash.empty())
		return;
	double present[2];
	hashWords(m_continuationHash, present);
	if (modelDataEnd == nullptr || std::memcmp(modelDataEnd - 3, INPUTS_HASH_TAG, sizeof(double)) != 0)
		throw ZEK::Exception(ZEK::MessageFormatter("The restart file '%1' does not say which inputs it was computed "
			"from (it was written by another program version or is damaged), so it is not continued; the result "
			"files are left as they are. Start the run again without -r.").arg(restartFile), "[ModelImpl::init]");
	if (std::memcmp(modelDataEnd - 2, present, 16) != 0)
		throw ZEK::Exception(ZEK::MessageFormatter("The restart file '%1' was computed from other inputs than the "
			"project's (another project, or the project changed since): it is not continued; the result files are "
			"left as they are. Start the run again without -r.").arg(restartFile), "[ModelImpl::init]");
	// restart data of an earlier layout end the same way but hold no digests of the result files'
	// rows: their blocks are shorter than this solver's, which would append blocks of its own length
	if (rowsDigestDoubles() > 0 && !hasRowsDigestTag(reinterpret_cast<const char *>(modelDataEnd - 3)))
		throw ZEK::Exception(ZEK::MessageFormatter("The restart data in '%1' were written by an earlier version of "
			"the solver, so the run is not continued; the result files are left as they are. Start the run anew "
			"without -r.").arg(restartFile), "[ModelImpl::init]");
}


std::size_t ModelImpl::serializationSize() const {
	std::size_t count = 0;
	for (const OutputFileState & record : m_outputFiles)
		count += outputStateDoubles(record);
	// tag and time of the last completed step, only when outputs accumulate over time
	if (count > 0)
		count += 2;
	std::size_t size = 8 * count;
	for (const std::unique_ptr<AbstractModuleSource> & m : m_sourceModules)
		if (dynamic_cast<const ModuleSourceControlledHeating *>(m.get()) != nullptr)
			size += ModuleSourceControlledHeating::serializationSize();
	// the digests of the result files' rows, tag and continuation hash
	return size + 8*rowsDigestDoubles() + 3*8;
}


void ModelImpl::serialize(void *& dataPtr) const {
	// the framework owns the buffer position; the model writes from its start without advancing it
	char * data = static_cast<char *>(dataPtr);
	// the accumulators as they are after the last completed step; a reader restoring them at an
	// earlier time (the end time of a run whose last step went beyond it) takes the part after it off
	bool accumulating = false;
	for (const OutputFileState & record : m_outputFiles)
		accumulating = accumulating || outputStateDoubles(record) > 0;
	if (accumulating) {
		std::memcpy(data, OUTPUT_DATA_TAG, sizeof(double));
		data += sizeof(double);
		storeValue(data, m_tLastCompletedStep);
	}
	for (const OutputFileState & record : m_outputFiles) {
		const std::size_t n = record.m_integrals.size();
		if (n == 0)
			continue;
		writeValues(data, record.m_integrals, n);
		writeValues(data, record.m_lastValues, n);
		writeValues(data, record.m_integralsAtLastOutput, n);
		storeValue(data, record.m_lastOutputTime);
	}
	// then the thermostat states, which a restarted run must continue with
	void * pos = data;
	for (const std::unique_ptr<AbstractModuleSource> & m : m_sourceModules)
		if (const ModuleSourceControlledHeating * heating = dynamic_cast<const ModuleSourceControlledHeating *>(m.get()))
			heating->serialize(pos);
	// last the digests of the rows the result files hold now and the continuation hash of the inputs
	char * tail = static_cast<char *>(dataPtr) + serializationSize() - 3*sizeof(double);
	storeRowsDigests(tail - rowsDigestDoubles()*sizeof(double));
	std::memcpy(tail, INPUTS_HASH_TAG, sizeof(double));
	double words[2];
	hashWords(m_continuationHash, words);
	std::memcpy(tail + sizeof(double), words, sizeof(words));
}


std::size_t ModelImpl::lastRowsSerializationSize() const {
	std::size_t count = 0;
	for (const OutputFileState & record : m_outputFiles)
		if (outputStateDoubles(record) > 0)
			count += 1 + record.m_integrals.size();
	return 8 * count;
}


void ModelImpl::serializeLastRows(void *& dataPtr) const {
	char * data = static_cast<char *>(dataPtr);
	for (const OutputFileState & record : m_outputFiles) {
		if (outputStateDoubles(record) == 0)
			continue;
		const std::size_t n = record.m_integrals.size();
		const bool known = record.m_lastRow.size() == n;
		storeValue(data, known ? static_cast<double>(n) : 0.0);
		if (known)
			writeValues(data, record.m_lastRow, n);
		else
			for (std::size_t k = 0; k < n; ++k)
				storeValue(data, 0.0);
	}
	dataPtr = data;
}


void ModelImpl::deserializeLastRows(void *& dataPtr) {
	const char * data = static_cast<const char *>(dataPtr);
	// all rows are checked before the first is taken
	const char * p = data;
	for (const OutputFileState & record : m_outputFiles) {
		if (outputStateDoubles(record) == 0)
			continue;
		const std::size_t n = record.m_integrals.size();
		const double count = valueAt(p, 0);
		p += sizeof(double);
		bool valid = count == 0 || count == static_cast<double>(n);
		for (std::size_t k = 0; k < n && count != 0; ++k)
			valid = valid && std::isfinite(valueAt(p, k));
		if (!valid)
			throw ZEK::Exception("Stored rows of the outputs are damaged.", "[ModelImpl::deserializeLastRows]");
		p += n*sizeof(double);
	}
	for (OutputFileState & record : m_outputFiles) {
		if (outputStateDoubles(record) == 0)
			continue;
		const std::size_t n = record.m_integrals.size();
		const double count = valueAt(data, 0);
		data += sizeof(double);
		if (count == 0)
			record.m_lastRow.clear();
		else
			record.m_lastRow = valuesAt(data, n);
		data += n*sizeof(double);
	}
	dataPtr = const_cast<char *>(data);
}


void ModelImpl::checkStoredOutputData(const void * dataPtr, double tState) const {
	const char * const FUNC_ID = "[ModelImpl::deserialize]";
	const char * data = static_cast<const char *>(dataPtr);
	bool accumulating = false;
	for (const OutputFileState & record : m_outputFiles)
		accumulating = accumulating || outputStateDoubles(record) > 0;
	if (!accumulating)
		return;
	if (std::memcmp(data, OUTPUT_DATA_TAG, sizeof(double)) != 0)
		throw ZEK::Exception("Restart data of the outputs have an unknown layout: they were written by another "
							 "program version or are damaged.", FUNC_ID);
	const double tStored = valueAt(data, 1);
	// -1: no step yet (data of a model that never ran)
	const bool started = tStored != -1;
	// the last step ends at the time of the data, or (the data at the end time of a run) one step
	// after it, a step no longer than the time run so far or an hour
	const bool plausible = std::isfinite(tStored) && std::isfinite(tState) && tStored >= t0() && tStored >= tState
			&& tStored - tState <= std::max(tState - t0(), 3600.0);
	if (started && !plausible)
		throw ZEK::Exception(ZEK::MessageFormatter("Restart data of the outputs hold the invalid time %1 s of the "
												   "last step. It must lie at or one step after the time %2 s of "
												   "the data.").arg(ODEKIT::exactNumberText(tStored))
							 .arg(ODEKIT::exactNumberText(tState)), FUNC_ID);
	data += 2*sizeof(double);
	for (std::size_t i = 0; i < m_outputFiles.size(); ++i) {
		const std::size_t n = m_outputFiles[i].m_integrals.size();
		if (n == 0)
			continue;
		const double tInterval = valueAt(data, 3*n);
		// integrals, last values and the integrals at the last row are numbers
		bool finite = true;
		for (std::size_t k = 0; k < 3*n; ++k)
			finite = finite && std::isfinite(valueAt(data, k));
		data += (3*n + 1)*sizeof(double);
		if (!finite) {
			std::string name = i < m_project.m_outputs.m_outputFiles.size() ? m_project.m_outputs.m_outputFiles[i].m_name
																				: std::string();
			if (name.empty())
				name = std::to_string(i + 1);
			throw ZEK::Exception(ZEK::MessageFormatter("Restart data of the outputs hold a value of output '%1' that "
													   "is not a finite number.").arg(name), FUNC_ID);
		}
		if (!started && tInterval == -1)
			continue;
		// the start of the interval a row closes: its values are condensed from there
		if (std::isfinite(tInterval) && tInterval >= t0() && tInterval <= tState*(1 + 1e-12) + 1e-9)
			continue;
		std::string name = i < m_project.m_outputs.m_outputFiles.size() ? m_project.m_outputs.m_outputFiles[i].m_name
																			: std::string();
		if (name.empty())
			name = std::to_string(i + 1);
		throw ZEK::Exception(ZEK::MessageFormatter("Restart data of the outputs hold the invalid interval start time "
												   "%1 s of output '%2': it must lie between %3 s and the time %4 s "
												   "of the data.").arg(ODEKIT::exactNumberText(tInterval)).arg(name)
							 .arg(ODEKIT::exactNumberText(t0())).arg(ODEKIT::exactNumberText(tState)), FUNC_ID);
	}
}


void ModelImpl::deserialize(void *& dataPtr) {
	const char * data = static_cast<const char *>(dataPtr);
	bool accumulating = false;
	for (const OutputFileState & record : m_outputFiles)
		accumulating = accumulating || outputStateDoubles(record) > 0;
	double tStored = -1;
	if (accumulating)
		tStored = valueAt(data, 1);
	// the time the integrator continues from; the data may stem from a step that ended later
	const double tRestored = m_integrator != nullptr ? m_integrator->t() : tStored;
	// everything is checked before anything is taken
	checkStoredOutputData(data, tRestored);
	// a continued run's files are cut back once it writes: their rows up to the check point
	// continued from must be those it stored the digests of
	if (!m_continuedFiles.empty()) {
		checkContinuedRows(data, tRestored);
		m_continuedRowsDigests = storedRowsDigests(data);
	}
	if (accumulating)
		data += 2*sizeof(double);
	const double overshoot = tStored > tRestored ? tStored - tRestored : 0.0;
	// the first time of a run resets the accumulators' times: it must come before they are restored
	if (accumulating && m_t == -1 && m_integrator != nullptr)
		setTime(tRestored);

	for (OutputFileState & record : m_outputFiles) {
		const std::size_t n = record.m_integrals.size();
		if (n == 0)
			continue;
		record.m_integrals = valuesAt(data, n);
		record.m_lastValues = valuesAt(data + n*sizeof(double), n);
		record.m_integralsAtLastOutput = valuesAt(data + 2*n*sizeof(double), n);
		record.m_lastOutputTime = valueAt(data, 3*n);
		// the restart data carry no rows: the last one is unknown; the last step end is the
		// break point of the integration
		record.m_lastRow.clear();
		record.m_breakIntegrals.clear();
		record.m_breakValues.clear();
		record.m_breakTime = tRestored;
		data += (3*n + 1)*sizeof(double);
		const bool integrated = record.m_timeType == KORVINA::OutputFile::OTT_MEAN
								|| record.m_timeType == KORVINA::OutputFile::OTT_INTEGRAL;
		if (overshoot > 0 && integrated)
			for (std::size_t k = 0; k < n; ++k)
				record.m_integrals[k] -= overshoot * record.m_lastValues[k];
		else if (overshoot > 0 && record.m_timeType == KORVINA::OutputFile::OTT_MIN)
			record.m_lastValues.assign(n, std::numeric_limits<double>::max()); // the step end lies after the time
		else if (overshoot > 0 && record.m_timeType == KORVINA::OutputFile::OTT_MAX)
			record.m_lastValues.assign(n, -std::numeric_limits<double>::max());
	}
	if (accumulating)
		m_tLastCompletedStep = tStored == -1 ? -1 : tRestored;
	// the rows up to the time restored were written (none before the run started)
	const bool started = accumulating ? tStored != -1 : tRestored != t0();
	setRowsWrittenUpTo(started ? tRestored : -std::numeric_limits<double>::infinity());

	void * pos = const_cast<char *>(data);
	for (std::unique_ptr<AbstractModuleSource> & m : m_sourceModules)
		if (ModuleSourceControlledHeating * heating = dynamic_cast<ModuleSourceControlledHeating *>(m.get()))
			heating->deserialize(pos);
	// (a continued run's record of the present inputs is written with its first row)
}

} // namespace KORVINA_MODEL
