#include <KORVINA_FMI/InstanceData.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include <dlfcn.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/MessageIndentor.h>
#include <ZEK/SafeFileReplacement.h>
#include <ZEK/Time.h>

#include <KORVINA/ArgParser.h>

#include <ODEKIT/CVodeMemorySerialization.h>
#include <ODEKIT/IntegratorErrorControlled.h>
#include <ODEKIT/IntegratorInterface.h>
#include <ODEKIT/IntegratorSundialsCVODE.h>
#include <ODEKIT/JacobianInterface.h>
#include <ODEKIT/LESInterface.h>
#include <ODEKIT/NumberText.h>
#include <ODEKIT/PrecondInterface.h>
#include <ODEKIT/SolverControlFramework.h>

#include <TABLO/Tablo.h>

#include <KORVINA_MODEL/ModelImpl.h>

#include <KORVINA_FMI/FileUri.h>
#include <KORVINA_FMI/OutputRoot.h>
#include <KORVINA_FMI/OutputValues.h>

namespace KORVINA_FMI {

const char * const FMU_GUID = "{8c4e2f7a-5b13-4d9e-a6f0-3e1b7c9d2a54}";

namespace {

const char * const INIT_ID = "[InstanceData::init]";
const char * const STEP_ID = "[InstanceData::integrateTo]";

void logProgress(const std::string & text) {
	ZEK::postMessage(text, ZEK::MessageType::Progress, INIT_ID, 1);
}

/*! The file of this library (its directory is the install directory); the project file when
	the system cannot tell. */
ZEK::Path libraryPath(const ZEK::Path & fallback) {
	Dl_info info;
	if (::dladdr(reinterpret_cast<void *>(&logProgress), &info) != 0 && info.dli_fname != nullptr
			&& info.dli_fname[0] != '\0')
		return ZEK::Path(info.dli_fname).absolutePath();
	return fallback;
}

/*! The components of an FMU state in their order; absent ones are null. */
struct StateComponents {
	ODEKIT::IntegratorInterface *	m_integrator = nullptr;
	ODEKIT::LESInterface *			m_les = nullptr;
	ODEKIT::PrecondInterface *		m_precond = nullptr;
	ODEKIT::JacobianInterface *		m_jacobian = nullptr;
	KORVINA_MODEL::ModelImpl *		m_model = nullptr;
};

StateComponents componentsOf(KORVINA_MODEL::KorvinaModelFMU & fmuModel) {
	KORVINA_MODEL::setCurrentModel(fmuModel.impl());
	StateComponents c;
	c.m_model = fmuModel.impl();
	c.m_integrator = c.m_model->integratorInterface();
	c.m_les = c.m_model->lesInterface();
	c.m_precond = c.m_model->preconditionerInterface();
	c.m_jacobian = c.m_model->jacobianInterface();
	return c;
}

/*! Bytes of the instance's own part at the end of an FMU state: the identity of the result
	files the state belongs to, the number of inputs, their values (base units) and the time of
	the last result rows. */
std::size_t instancePartSize(const KORVINA_MODEL::KorvinaModelFMU & model) {
	return 8 + 8 + 8*model.m_inputRefs.size() + 8;
}

/*! The file in var/ of an output root that names the instance whose result files lie there. */
const char * const RESULTS_ID_FILE = "results.id";

/*! A number that tells the result files of one instance from those of every other. */
std::uint64_t newResultsId() {
	std::random_device random;
	const std::uint64_t clock = static_cast<std::uint64_t>(
				std::chrono::steady_clock::now().time_since_epoch().count());
	std::uint64_t id = (static_cast<std::uint64_t>(random()) << 32) ^ random() ^ (clock * 0x9E3779B97F4A7C15ull);
	return id == 0 ? 1 : id;
}

/*! Result files larger than this in sum are not kept for a restored state of an earlier instance. */
const std::uintmax_t PREVIOUS_RESULTS_LIMIT = 256u*1024u*1024u;

/*! Magic number and version that open the CVODE memory block of the integrator's state. */
const std::int32_t CVODE_BLOCK_MAGIC = 0x464D4932;
const std::int32_t CVODE_BLOCK_VERSION = 1;

} // namespace


InstanceData::InstanceData(const fmi2CallbackFunctions & functions, const std::string & instanceName,
						   const std::string & resourceLocation, bool loggingOn, bool modelExchange) :
	InstanceDataCommon(functions, instanceName, resourceLocation, loggingOn, modelExchange)
{
	m_fmuModelInterface = &m_fmuModel;
}


InstanceData::~InstanceData() {
	// hosts that free and re-create instances at once get a moment for files to settle
	std::this_thread::sleep_for(std::chrono::milliseconds(100));
	KORVINA_MODEL::setCurrentModel(m_fmuModel.impl());
}


void InstanceData::init() {
	logger(fmi2OK, "progress", "Starting initialization.");
	KORVINA_MODEL::setCurrentModel(m_fmuModel.impl());
	try {
		initSteps();
	}
	catch (ZEK::Exception & ex) {
		logger(fmi2Error, "error", ZEK::MessageFormatter("Exception caught: %1").arg(ex.what()).str());
		throw ZEK::Exception(ex, "Exception caught.", INIT_ID);
	}
	catch (std::exception & ex) {
		logger(fmi2Error, "error", ZEK::MessageFormatter("Exception caught: %1").arg(ex.what()).str());
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Exception caught: %1").arg(ex.what()), INIT_ID);
	}
	logger(fmi2OK, "progress", "Initialization complete.");
	logProgress("Model initialization finished.\n");
}


void InstanceData::initSteps() {
	KORVINA_MODEL::ModelImpl & model = *m_fmuModel.impl();

	// project file in the resources directory
	const ZEK::Path projectFile = fileUriToPath(m_resourceLocation) / "Project.k6p";

	KORVINA::ArgParser args;
	args.m_projectFile = projectFile;
	args.m_executablePath = libraryPath(projectFile);

	// output root: the parameter, else one directory per instance in the home directory
	ZEK::Path outputRoot(m_resultRootDir);
	if (!outputRoot.isValid()) {
		outputRoot = OutputRoot::defaultOutputRoot(m_instanceName);
		if (!outputRoot.isValid())
			throw ZEK::Exception("No output directory is specified inside string parameter 'resultRootDir' and "
								 "home directory could not be determined.", INIT_ID);
		m_resultRootDir = outputRoot.str();
	}
	// one base for a relative root: the working directory of the process
	outputRoot = outputRoot.absolutePath();
	// the rows an earlier instance left there, before the directories are cleared
	keepPreviousResults(outputRoot / "results");
	m_previousResultsId = 0;
	{
		std::ifstream idFile((outputRoot / "var" / RESULTS_ID_FILE).str());
		if (!(idFile >> m_previousResultsId))
			m_previousResultsId = 0;
	}
	OutputRoot::prepare(outputRoot);
	args.setOption(args.longOption(ZEK::SolverArgsParser::DO_OUTPUT_DIR), outputRoot.str());

	try {
		m_fmuModel.setupDirectories(args, projectFile);
		const KORVINA_MODEL::Directories & dirs = m_fmuModel.dirs();
		for (const ZEK::Path & dir : { dirs.logDir, dirs.varDir, dirs.resultsDir })
			OutputRoot::mark(dir);
		m_resultsId = newResultsId();
		std::ofstream((dirs.varDir / RESULTS_ID_FILE).str()) << m_resultsId << '\n';
		setupMessageHandler(dirs.logDir / "screenlog.txt");
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error creating project/ output directories.", INIT_ID);
	}

	logProgress("KORVINA 6 - FMI co-simulation interface\n"
				"All rights reserved.\n"
				"Developed by the Korvina development team.\n"
				"Contact: see the documentation of the Korvina editor.\n"
				"\n");
	KORVINA_MODEL::ModelImpl::printVersionStrings();
	ODEKIT::SolverControlFramework::printVersionInfo();
	logProgress("\n");

	try {
		m_fmuModel.init(args);
		if (m_startTime != 0) {
			logProgress(ZEK::MessageFormatter("Settings simulation start time to t=%1 s (= %2)\n")
						.arg(m_startTime).arg(ZEK::Time::formatDuration(m_startTime)).str());
			ZEK::Parameter & start = model.m_project.m_init.m_interval.m_para[KORVINA::Interval::IP_START];
			if (start.name.empty())
				start = ZEK::Parameter("Start", 0, ZEK::Unit("d"));
			start.value = m_startTime;
		}
		logProgress("Initializing variable references\n");
		m_fmuModel.numberVariables();
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Model initialization error.", INIT_ID);
	}
	// inputs set before the initialisation act from the start; a value outside its range is
	// refused with its reason
	for (const std::pair<const int, double> & input : m_pendingInputs) {
		const std::string problem = m_fmuModel.inputRangeProblem(input.first,
			m_fmuModel.inputInBaseUnit(input.first, input.second));
		if (!problem.empty())
			throw ZEK::Exception(ZEK::MessageFormatter("Invalid value %1 for variable %2: %3")
								 .arg(ODEKIT::exactNumberText(input.second))
								 .arg(m_fmuModel.variableLabel(input.first)).arg(problem), INIT_ID);
		try {
			m_fmuModel.setRealParameter(input.first, input.second);
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, "Model initialization error.", INIT_ID);
		}
	}

	ODEKIT::registerCVodeMemorySerialization();
	StateComponents c = componentsOf(m_fmuModel);
	try {
		c.m_integrator->init(&model, model.t0(), model.y0(), c.m_les, c.m_precond, c.m_jacobian);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Initialization of Integrator failed.", INIT_ID);
	}

	try {
		model.setTime(model.t0());
		model.setY(model.y0());
		model.ydot(nullptr);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Calculation of initial states failed.", INIT_ID);
	}
}


void InstanceData::writeOutputsAt(double t, const double * y) {
	// (two grid times within the tolerance of the end are both written at the end; the model
	// writes each grid time once)
	if (t < m_lastOutputTime)
		return;
	m_fmuModel.writeOutputs(t, y);
	m_lastOutputTime = t;
}


void InstanceData::integrateTo(double tCommunicationIntervalEnd) {
	KORVINA_MODEL::setCurrentModel(m_fmuModel.impl());
	KORVINA_MODEL::ModelImpl & model = *m_fmuModel.impl();
	ODEKIT::IntegratorInterface * integrator = model.integratorInterface();
	bool stepping = false;
	try {
		// communication points are absolute; model time 0 is the start time
		const double tEnd = tCommunicationIntervalEnd - m_startTime;
		// an infinite end would never be reached, a NaN end never stepped to
		if (!std::isfinite(tEnd))
			throw ZEK::Exception(ZEK::MessageFormatter("Invalid communication interval end %1.")
								 .arg(ODEKIT::exactNumberText(tCommunicationIntervalEnd)), STEP_ID);
		double t = integrator->t();
		if (tEnd < t)
			throw ZEK::Exception(ZEK::MessageFormatter("Error performing integration step: reset from integrator time "
													   "point %1 to the new communication interval end %2 is not "
													   "supported, yet!").arg(ODEKIT::exactNumberText(t + m_startTime))
								 .arg(ODEKIT::exactNumberText(tCommunicationIntervalEnd)), STEP_ID);

		ODEKIT::IntegratorErrorControlled * errorControlled = dynamic_cast<ODEKIT::IntegratorErrorControlled *>(integrator);
		if (errorControlled != nullptr)
			errorControlled->m_stopTime = tEnd;

		stepping = true;
		const double t0 = model.t0();
		if (t == t0) {
			model.setTime(t0);
			model.setY(model.y0());
			model.ydot(nullptr);
			// as the solver framework does: the start values open the time integration of the outputs
			model.stepCompleted(t0, model.y0());
			writeOutputsAt(t0, model.y0());
		}
		m_fmuModel.setTime(t);

		ODEKIT::OutputScheduler * scheduler = model.outputScheduler();
		double tOut = scheduler->nextOutputTime(t);
		while (tEnd > t) {
			if (integrator->step() != 1)
				throw ZEK::Exception("Integrator step failed!", STEP_ID);
			t = integrator->t();
			model.stepCompleted(t, integrator->y_out(t));
			// the due rule of the solver: an output time within the tolerance after t is due now,
			// written at its own time (at the end time when it lies within the tolerance of the end)
			// with the solution at t
			while (scheduler->outputDue(tOut, t)) {
				const double tWrite = scheduler->outputWriteTime(tOut, model.tEnd());
				const double * y = integrator->y_out(std::min(tWrite, t));
				model.setTime(tWrite);
				model.setY(y);
				model.ydot(nullptr);
				writeOutputsAt(tWrite, y);
				const double tNext = scheduler->nextOutputTime(tOut);
				if (tNext <= tOut)
					throw ZEK::Exception(ZEK::MessageFormatter("Output scheduler returned output time %1, which is <= "
															   "last output time %2.").arg(ODEKIT::exactNumberText(tNext))
															   .arg(ODEKIT::exactNumberText(tOut)), STEP_ID);
				tOut = tNext;
			}
		}
		m_tReached = std::max(m_tReached, t);
		m_fmuModel.updateToIntegratorTime();
	}
	catch (ZEK::Exception & ex) {
		if (stepping)
			m_valuesValid = false;
		logger(fmi2Error, "error", ZEK::MessageFormatter("Exception caught: %1").arg(ex.what()).str());
		throw ZEK::Exception(ex, "Exception caught.", STEP_ID);
	}
	catch (std::exception & ex) {
		if (stepping)
			m_valuesValid = false;
		logger(fmi2Error, "error", ZEK::MessageFormatter("Exception caught: %1").arg(ex.what()).str());
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Exception caught: %1").arg(ex.what()), STEP_ID);
	}
}


void InstanceData::computeFMUStateSize() {
	const char * const FUNC_ID = "[InstanceData::computeFMUStateSize]";
	StateComponents c = componentsOf(m_fmuModel);
	const std::size_t integratorSize = c.m_integrator->serializationSize();
	if (integratorSize == 0)
		throw ZEK::Exception("Integrator does not support serialization.", FUNC_ID);
	std::uint64_t size = 8 + integratorSize;
	if (c.m_les != nullptr)
		size += c.m_les->serializationSize();
	if (c.m_precond != nullptr)
		size += c.m_precond->serializationSize();
	if (c.m_jacobian != nullptr)
		size += c.m_jacobian->serializationSize();
	size += c.m_model->serializationSize();
	size += c.m_model->lastRowsSerializationSize() + instancePartSize(m_fmuModel);
	m_fmuStateSize = size;
}


void InstanceData::serializeFMUState(char * block) {
	StateComponents c = componentsOf(m_fmuModel);
	void * pos = block + 8;
	c.m_integrator->serialize(pos);
	if (c.m_les != nullptr)
		c.m_les->serialize(pos);
	if (c.m_precond != nullptr)
		c.m_precond->serialize(pos);
	if (c.m_jacobian != nullptr)
		c.m_jacobian->serialize(pos);
	// the model writes without moving the position
	c.m_model->serialize(pos);
	pos = static_cast<char *>(pos) + c.m_model->serializationSize();
	// then what the restart data of the model do not carry: the rows last written, and the time
	// of the last result rows of this instance
	c.m_model->serializeLastRows(pos);
	// the inputs travel with the state: a read right after restoring it gives its values
	std::memcpy(pos, &m_resultsId, 8);
	double * p = reinterpret_cast<double *>(static_cast<char *>(pos) + 8);
	*p++ = static_cast<double>(m_fmuModel.m_inputRefs.size());
	for (const std::pair<const int, unsigned int> & input : m_fmuModel.m_inputRefs)
		*p++ = m_fmuModel.inputValue(input.first);
	std::memcpy(p, &m_lastOutputTime, 8);
}


double InstanceData::checkInstancePart(const char * pos) const {
	const char * const FUNC_ID = "[InstanceData::deserializeFMUState]";
	double count = 0;
	std::memcpy(&count, pos + 8, 8);
	if (count != static_cast<double>(m_fmuModel.m_inputRefs.size()))
		throw ZEK::Exception("Serialized FMU state holds another number of inputs than this instance.", FUNC_ID);
	const char * p = pos + 16;
	for (const std::pair<const int, unsigned int> & input : m_fmuModel.m_inputRefs) {
		double value = 0;
		std::memcpy(&value, p, 8);
		p += 8;
		const std::string problem = std::isfinite(value) ? m_fmuModel.inputRangeProblem(input.first, value)
														 : std::string("not a finite number.");
		if (!problem.empty())
			throw ZEK::Exception(ZEK::MessageFormatter("Serialized FMU state holds the invalid value %1 (base unit) of "
													   "input %2: %3").arg(ODEKIT::exactNumberText(value))
								 .arg(m_fmuModel.variableLabel(input.first)).arg(problem), FUNC_ID);
	}
	double tLast = 0;
	std::memcpy(&tLast, p, 8);
	return tLast;
}


void InstanceData::applyInstancePart(const char * pos) {
	std::memcpy(&m_restoredResultsId, pos, 8);
	const char * p = pos + 16;
	for (const std::pair<const int, unsigned int> & input : m_fmuModel.m_inputRefs) {
		double value = 0;
		std::memcpy(&value, p, 8);
		p += 8;
		m_fmuModel.setInputValue(input.first, value);
	}
	std::memcpy(&m_lastOutputTime, p, 8);
}


void InstanceData::checkLastRowsTime(double tLast, double t) const {
	KORVINA_MODEL::ModelImpl & model = *const_cast<KORVINA_MODEL::KorvinaModelFMU &>(m_fmuModel).impl();
	const double t0 = model.t0();
	bool valid = false;
	if (tLast == -std::numeric_limits<double>::infinity()) {
		// no rows yet: only before the first step wrote the initial ones
		valid = t == t0;
	}
	else if (std::isfinite(tLast) && tLast >= t0 && tLast <= t && (tLast == t0 || model.isOutputTime(tLast))) {
		// the rows of every output time due at the state's time were written
		valid = !model.outputDue(model.gridOutputTimeAfter(tLast), t);
	}
	if (!valid)
		throw ZEK::Exception(ZEK::MessageFormatter("Serialized FMU state has the invalid time %1 s of its last "
												   "result rows: they must be those of the last output time at or "
												   "before the state's time %2 s.")
							 .arg(ODEKIT::exactNumberText(tLast + m_startTime))
							 .arg(ODEKIT::exactNumberText(t + m_startTime)), "[InstanceData::deserializeFMUState]");
}


void InstanceData::readComponents(const char * block) {
	StateComponents c = componentsOf(m_fmuModel);
	void * pos = const_cast<char *>(block) + 8;
	c.m_integrator->deserialize(pos);
	if (c.m_les != nullptr)
		c.m_les->deserialize(pos);
	if (c.m_precond != nullptr)
		c.m_precond->deserialize(pos);
	if (c.m_jacobian != nullptr)
		c.m_jacobian->deserialize(pos);
	void * modelPos = pos;
	c.m_model->deserialize(modelPos);
	pos = static_cast<char *>(pos) + c.m_model->serializationSize();
	c.m_model->deserializeLastRows(pos);
	const char * instancePart = static_cast<const char *>(pos);
	checkLastRowsTime(checkInstancePart(instancePart), c.m_integrator->t());
	applyInstancePart(instancePart);
	// no grid time up to the state's last rows is written again
	c.m_model->setRowsWrittenUpTo(m_lastOutputTime);
}


void InstanceData::checkStateTime(double t) const {
	KORVINA_MODEL::ModelImpl & model = *const_cast<KORVINA_MODEL::KorvinaModelFMU &>(m_fmuModel).impl();
	double latest = std::max(model.tEnd(), m_tReached);
	if (std::isfinite(m_stopTime))
		latest = std::max(latest, m_stopTime - m_startTime);
	// (a NaN fails both comparisons)
	if (!(t >= model.t0() && t <= latest))
		throw ZEK::Exception(ZEK::MessageFormatter("Serialized FMU state has the time %1 s, outside the interval "
												   "%2 s to %3 s of this instance.")
							 .arg(ODEKIT::exactNumberText(t + m_startTime))
							 .arg(ODEKIT::exactNumberText(model.t0() + m_startTime))
							 .arg(ODEKIT::exactNumberText(latest + m_startTime)),
							 "[InstanceData::checkStateTime]");
}


void InstanceData::deserializeFMUState(const char * block) {
	const char * const FUNC_ID = "[InstanceData::deserializeFMUState]";
	// keep the current state: a component that refuses the block must not leave a mix
	std::vector<char> current(static_cast<std::size_t>(m_fmuStateSize));
	std::memcpy(current.data(), &m_fmuStateSize, 8);
	serializeFMUState(current.data());
	// the state the instance is in (taken and set back at once): the integrator keeps its history,
	// so that the run goes on exactly as without the two calls
	if (m_valuesValid && std::memcmp(current.data(), block, current.size()) == 0)
		return;
	const double lastOutputTime = m_lastOutputTime;
	KORVINA_MODEL::ModelImpl & model = *m_fmuModel.impl();
	auto restoreCurrent = [&]() {
		readComponents(current.data());
		m_lastOutputTime = lastOutputTime;
	};
	try {
		readComponents(block);
		checkStateTime(model.integratorInterface()->t());
	}
	catch (ZEK::Exception &) {
		restoreCurrent();
		throw;
	}
	catch (std::exception & ex) {
		restoreCurrent();
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Exception caught: %1").arg(ex.what()), FUNC_ID);
	}
	// a state of the earlier instance with the same output root continues its result files, as a
	// run continued with -r does, whatever this instance wrote before
	if (m_restoredResultsId == m_previousResultsId && m_previousResultsId != 0 && !m_previousResults.empty()) {
		restorePreviousResults();
		// the files now continue the earlier instance's rows: this instance carries their identity on,
		// so that a later instance restoring the same state (or one of this instance's) keeps them too
		m_resultsId = m_restoredResultsId;
		std::ofstream((m_fmuModel.dirs().varDir / RESULTS_ID_FILE).str()) << m_resultsId << '\n';
	}
	// rows after the state's last rows would come again, as duplicates or backwards in time; a
	// state taken before the initial rows were written removes them all, so that the next step
	// writes them with the inputs of then
	cutResultRowsAfter(model, m_lastOutputTime);
	m_valuesValid = true;
	m_fmuModel.updateToIntegratorTime();
}


void InstanceData::keepPreviousResults(const ZEK::Path & resultsDir) {
	m_previousResults.clear();
	namespace fs = std::filesystem;
	const fs::path dir(resultsDir.str());
	std::error_code ec;
	if (!fs::is_directory(dir, ec))
		return;
	std::uintmax_t total = 0;
	for (const fs::directory_entry & entry : fs::directory_iterator(dir, ec)) {
		if (!entry.is_regular_file(ec))
			continue;
		total += entry.file_size(ec);
		if (total > PREVIOUS_RESULTS_LIMIT) {
			m_previousResults.clear();
			return;
		}
		std::ifstream in(entry.path(), std::ios::binary);
		std::ostringstream bytes;
		bytes << in.rdbuf();
		if (in.bad())
			continue;
		m_previousResults[entry.path().filename().string()] = bytes.str();
	}
}


void InstanceData::restorePreviousResults() {
	KORVINA_MODEL::ModelImpl & model = *m_fmuModel.impl();
	std::vector<TABLO::Tablo *> files;
	for (KORVINA_MODEL::OutputFileState & state : model.m_outputFiles)
		if (state.m_file != nullptr)
			files.push_back(state.m_file.get());
	for (KORVINA_MODEL::PipeOutputFile & record : model.m_interfaceModelOutputs)
		if (record.m_file != nullptr)
			files.push_back(record.m_file.get());
	for (TABLO::Tablo * file : files) {
		const std::filesystem::path path(file->m_filename.str());
		const auto kept = m_previousResults.find(path.filename().string());
		if (kept == m_previousResults.end())
			continue;
		// the rows of the earlier instance in place of this instance's file; the file's writer
		// continues behind them (the rows after the restored state are cut next)
		// through a complete replacement: a write that fails leaves the file as it was
		try {
			ZEK::SafeFileReplacement::replace(file->m_filename, kept->second, "[InstanceData::deserializeFMUState]");
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, ZEK::MessageFormatter("Cannot write the result file '%1' of the restored state.")
								 .arg(file->m_filename), "[InstanceData::deserializeFMUState]");
		}
		const ZEK::Path fileName = file->m_filename;
		file->reopenForWriting(fileName);
	}
}


bool InstanceData::checkSerializedState(const char * data, std::size_t size, std::string & reason) const {
	if (m_fmuStateSize == 0) {
		reason = "FMU states are not supported.";
		return false;
	}
	if (data == nullptr || size != m_fmuStateSize) {
		reason = ZEK::MessageFormatter("Serialized FMU state has %1 bytes, expected %2.")
				.arg(size).arg(static_cast<std::size_t>(m_fmuStateSize)).str();
		return false;
	}
	std::uint64_t header = 0;
	std::memcpy(&header, data, 8);
	if (header != m_fmuStateSize) {
		reason = "Serialized FMU state has an invalid size header.";
		return false;
	}
	KORVINA_MODEL::ModelImpl * model = const_cast<KORVINA_MODEL::KorvinaModelFMU &>(m_fmuModel).impl();
	const ODEKIT::IntegratorSundialsCVODE * cvode =
			dynamic_cast<const ODEKIT::IntegratorSundialsCVODE *>(model->integratorInterface());
	if (cvode != nullptr) {
		// CVODE memory block, then the state vector with its length, time and step size
		const std::size_t integratorSize = cvode->serializationSize();
		std::int32_t magic = 0;
		std::int32_t version = 0;
		std::memcpy(&magic, data + 8, 4);
		std::memcpy(&version, data + 12, 4);
		const std::size_t n = model->n();
		std::int64_t count = 0;
		std::memcpy(&count, data + 8 + integratorSize - 24 - 8*n, 8);
		if (magic != CVODE_BLOCK_MAGIC || version != CVODE_BLOCK_VERSION || count != static_cast<std::int64_t>(n)) {
			reason = "Serialized FMU state does not match the integrator of this instance.";
			return false;
		}
		// the integrator's time follows its state vector; an absurd time would never be stepped from,
		// neither would a CVODE time other than the integrator's
		double t = 0;
		std::memcpy(&t, data + 8 + integratorSize - 16, 8);
		try {
			checkStateTime(t);
			cvode->checkStoredState(data + 8);
			// the model's output data and the instance's own part
			std::size_t offset = 8 + integratorSize;
			if (model->lesInterface() != nullptr)
				offset += model->lesInterface()->serializationSize();
			if (model->preconditionerInterface() != nullptr)
				offset += model->preconditionerInterface()->serializationSize();
			if (model->jacobianInterface() != nullptr)
				offset += model->jacobianInterface()->serializationSize();
			model->checkStoredOutputData(data + offset, t);
			offset += model->serializationSize() + model->lastRowsSerializationSize();
			checkLastRowsTime(checkInstancePart(data + offset), t);
		}
		catch (ZEK::Exception & ex) {
			reason = ex.what();
			return false;
		}
	}
	return true;
}


void InstanceData::commitCurrentPoint() {
	KORVINA_MODEL::setCurrentModel(m_fmuModel.impl());
}

} // namespace KORVINA_FMI
