// The exported FMI 2.0 entry points of KorvinaSolverFMI. Each function checks the instance's place
// in the call sequence, makes the instance's message handler active while it works on the model,
// and reports its outcome to the host's logger.

#include <cmath>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <mutex>
#include <string>
#include <type_traits>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>

#include <KORVINA_FMI/Fmi2Api.h>
#include <KORVINA_FMI/HostMessageHandler.h>
#include <KORVINA_FMI/InstanceData.h>

#include <ODEKIT/NumberText.h>

using KORVINA_FMI::HostMessageHandler;
using KORVINA_FMI::InstanceData;
using KORVINA_FMI::InstanceDataCommon;
using KORVINA_FMI::InstanceState;

namespace {

/*! Makes the instance's message handler active (when it has one) and restores the previous
	handler on every way out. */
class HandlerActivation {
public:
	/*! The instance's lock of its output root decides alone on the paths below the root's name
		during the call: one whose root lost its name writes nothing there, whatever another
		instance holds under the name now. */
	explicit HandlerActivation(const InstanceData & d) :
		m_previous(ZEK::MessageRouter::instance().active()),
		m_rootActivation(d.rootLock())
	{
		// Without a handler of its own the instance leaves the previous one active. m_previous was
		// read in the initialiser list, before this switch, so the destructor's restore is right
		// in both cases.
		if (d.m_messageHandler != nullptr)
			ZEK::MessageRouter::instance().setActive(d.m_messageHandler.get());
	}
	// Activations nest: when a host calls back into the FMU from its logger, the inner call puts
	// back the outer call's handler, not the one from before both. The body runs before the
	// members are destroyed, so the handler is switched back while m_rootActivation still holds.
	~HandlerActivation() {
		ZEK::MessageRouter::instance().setActive(m_previous);
	}
	// A copy would restore the same handler a second time, at a moment when another activation may
	// be in force.
	HandlerActivation(const HandlerActivation &) = delete;
	HandlerActivation & operator=(const HandlerActivation &) = delete;

private:
	// Not owned. It may belong to an outer activation, so it is only put back, never deleted.
	ZEK::MessageHandler * m_previous;
	// Declared after m_previous and therefore destroyed before it, but only once the destructor's
	// body has run.
	ZEK::OutputRootLock::Activation	m_rootActivation;
};

/*! Which kinds of instances a function serves. */
enum class Mode { Any, CoSimulation, ModelExchange };

// the getters answer in the error state too (values for inspection, as the standard allows)
const std::initializer_list<InstanceState> LIVE = { InstanceState::Instantiated, InstanceState::InitializationMode,
													InstanceState::Initialized, InstanceState::Terminated,
													InstanceState::Error };
// Values can be set neither after termination nor in the error state: there the host has to
// restore an earlier state first. The lists are namespace constants, so the arrays behind them
// live as long as the library, and passing a list by value copies no states.
const std::initializer_list<InstanceState> SETTABLE = { InstanceState::Instantiated, InstanceState::InitializationMode,
														InstanceState::Initialized };
// Stepping and the event functions need a finished initialisation mode and end with fmi2Terminate
// or a failed step.
const std::initializer_list<InstanceState> RUNNING = { InstanceState::Initialized };
/*! Restoring an earlier state is the way out of the error state. */
const std::initializer_list<InstanceState> RESTORABLE = { InstanceState::Initialized, InstanceState::Error };
// For calls that make sense from the moment the model is built, before the first step as well as
// between steps.
const std::initializer_list<InstanceState> SET_UP = { InstanceState::InitializationMode, InstanceState::Initialized };
// The error state is left out on purpose of the list's users: after a failed step no new FMU state
// can be taken, while RESTORABLE still lets an older one be put back.
const std::initializer_list<InstanceState> AFTER_INIT = { InstanceState::Initialized, InstanceState::Terminated };
// Like SET_UP, but the values can still be read after fmi2Terminate.
const std::initializer_list<InstanceState> READABLE = { InstanceState::InitializationMode, InstanceState::Initialized,
														InstanceState::Terminated };

// Gives the word for the state in callAllowed's message. Failed stands in none of the state lists,
// so after a failed initialisation only the functions that skip callAllowed still work on the
// instance, fmi2FreeInstance among them.
const char * stateName(InstanceState state) {
	switch (state) {
		case InstanceState::Instantiated :			return "instantiated";
		case InstanceState::InitializationMode :	return "initialization mode";
		case InstanceState::Initialized :			return "initialized";
		case InstanceState::Terminated :			return "terminated";
		case InstanceState::Failed :				return "failed initialization";
		case InstanceState::Error :					return "error";
	}
	// Reached only by a value outside the enumerators. The switch has no default, so that a
	// compiler can warn when a new state is added without a name.
	return "unknown";
}

// The handle is the void pointer that fmi2Instantiate made from an InstanceData pointer, so it has
// to be cast back to exactly that type and not to its base. A null handle stays null and is left
// to the caller's check.
InstanceData * instance(fmi2Component c) {
	return static_cast<InstanceData *>(c);
}

/*! True when the function may be called now; otherwise reports why. */
bool callAllowed(const InstanceDataCommon * d, const char * function, Mode mode,
				 std::initializer_list<InstanceState> states) {
	// There is no logger to report to without an instance, so this refusal is silent. Callers rely
	// on it: they dereference the instance only after a true result.
	if (d == nullptr)
		return false;
	// The kind of instance is checked before its state, so a call that can never work is reported
	// as such and not as a matter of timing. Mode::Any passes both checks.
	if (mode == Mode::CoSimulation && d->m_modelExchange) {
		d->logger(fmi2Error, "error", std::string(function) + ": Function is only available in co-simulation.");
		return false;
	}
	if (mode == Mode::ModelExchange && !d->m_modelExchange) {
		d->logger(fmi2Error, "error", std::string(function) + ": Function is only available in model exchange.");
		return false;
	}
	for (InstanceState s : states)
		if (d->m_state == s)
			return true;
	// For example, fmi2DoStep after fmi2Terminate gives "fmi2DoStep: Call not allowed in state
	// 'terminated' of the instance." The refusal leaves the state as it was.
	d->logger(fmi2Error, "error", ZEK::MessageFormatter("%1: Call not allowed in state '%2' of the instance.")
			  .arg(function).arg(stateName(d->m_state)).str());
	return false;
}

// Only tells the host. The return value and a change of m_state remain the caller's task, so a
// reported error does not by itself end the use of the instance.
void reportError(const InstanceDataCommon & d, const std::string & text) {
	d.logger(fmi2Error, "error", text);
}

// Goes out with fmi2OK under its own category, "progress", apart from the errors.
void reportProgress(const InstanceDataCommon & d, const std::string & text) {
	d.logger(fmi2OK, "progress", text);
}

/*! A value as the error texts show it: numbers with every digit that matters. */
template <typename T>
const T & shownValue(const T & value) {
	return value;
}

// Chosen over the template for double because a plain function wins when both match equally well.
// An integer still goes to the template, which matches it without a conversion.
std::string shownValue(double value) {
	return ODEKIT::exactNumberText(value);
}

/*! Reports the error of a value loop: the caller's value only for setters (a getter's output was
	never filled). */
template <typename T>
fmi2Status valueError(const InstanceDataCommon & d, const ZEK::Exception & ex, const char * format,
					  fmi2ValueReference vr, const T * value) {
	// The exception's own messages come first, then the one line that names the value reference,
	// so the host's log reads from the cause to the failed call.
	HostMessageHandler::writeMessageStack(ex);
	// The format must hold %1 for the value reference and %2 for the value, filled in this order.
	// A failed fmi2SetInteger of 3 on reference 12 reads "Error in fmi2SetInteger() for vr=12 and
	// value=3."; a failed getter shows "(none)" in the place of the 3.
	ZEK::MessageFormatter msg(format);
	msg.arg(vr);
	if (value == nullptr)
		msg.arg("(none)");
	else
		msg.arg(shownValue(*value));
	reportError(d, msg.str());
	return fmi2Error;
}

bool valueArraysValid(const InstanceDataCommon & d, const char * function, const void * vr, size_t nvr,
					  const void * value) {
	// Null arrays are accepted when nvr is 0: such a call has nothing to read or write and
	// succeeds.
	if (nvr > 0 && (vr == nullptr || value == nullptr)) {
		reportError(d, std::string(function) + ": Missing value reference or value array.");
		return false;
	}
	return true;
}

// One wording for the functions that take a state handle, so that they differ in the function's
// name alone.
std::string invalidStateText(const char * function) {
	return std::string(function) + " is called with invalid FMUstate (unknown or already released pointer).";
}

/*! The value loop of the getters and setters: checks the call and the arrays, then hands every
	value reference with its value to op. The first failure is reported and ends the call; the
	message shows a setter's value, never a getter's (its output was not filled). */
template <typename T, typename Op>
fmi2Status forEachValue(fmi2Component c, const char * function, std::initializer_list<InstanceState> states,
						const fmi2ValueReference vr[], size_t nvr, T value[], Op op)
{
	// The order of the two checks matters: *d is formed only when callAllowed has returned true
	// and so ruled out a null instance.
	InstanceData * d = instance(c);
	if (!callAllowed(d, function, Mode::Any, states) || !valueArraysValid(*d, function, vr, nvr, value))
		return fmi2Error;
	HandlerActivation activation(*d);
	// A failure does not undo the values before it. With three references and a failure at the
	// second, the first value stays set or read, and the third is not touched.
	for (size_t i = 0; i < nvr; ++i) {
		try {
			op(*d, static_cast<int>(vr[i]), value[i]);
		}
		catch (ZEK::Exception & ex) {
			// The setters pass a const array, so T is deduced as const fmi2Real or its like; the
			// getters pass a writable one. This constness is what tells the two apart here.
			const T * shown = std::is_const<T>::value ? &value[i] : nullptr;
			// Kept in a named string because valueError receives only the pointer from c_str(),
			// which must stay valid during that call.
			const std::string format = std::string("Error in ") + function + "() for vr=%1 and value=%2.";
			// The const has to be stripped from T, since valueError adds its own const to the
			// pointer it takes.
			return valueError<typename std::remove_const<T>::type>(*d, ex, format.c_str(), vr[i], shown);
		}
	}
	return fmi2OK;
}

/*! The status queries: steps never run asynchronously, so there is no status to report. */
fmi2Status statusQuery(fmi2Component c, const char * function, const char * what) {
	// The callers already hold the entry lock. No handler is activated, as nothing is asked of the
	// model.
	InstanceData * d = instance(c);
	if (!callAllowed(d, function, Mode::CoSimulation, AFTER_INIT))
		return fmi2Error;
	reportProgress(*d, std::string(function) + ": " + what);
	// fmi2Discard tells the host that the query was legal but has no answer. A wrong state or a
	// model exchange instance gets fmi2Error instead.
	return fmi2Discard;
}

} // namespace


namespace {

/*! Every entry point runs alone: the instances share process-wide state (the message handler,
	the model's quantity and material registries), so that calls of two instances from two
	threads must not overlap. Recursive: a host may call back into the FMU from its logger. */
std::recursive_mutex & entryMutex() {
	// Built at the first call, which C++11 makes safe against two threads arriving together. The
	// lock belongs to the library and not to an instance, so it outlives the delete in
	// fmi2FreeInstance.
	static std::recursive_mutex m;
	return m;
}

// The entry points declare this guard as their first local, so it is destroyed last: a
// HandlerActivation of the same call has put the previous handler back before another thread can
// enter. Moving it below the activation would break that. The two functions that only return a
// constant text go without it.
struct EntryLock {
	EntryLock() { entryMutex().lock(); }
	~EntryLock() { entryMutex().unlock(); }
	EntryLock(const EntryLock &) = delete;
	EntryLock & operator=(const EntryLock &) = delete;
};

} // namespace


extern "C" {

// ---- Common functions ----

const char * fmi2GetTypesPlatform(void) {
	// A string literal, so the host may keep the pointer and must not free it. It names the
	// standard's default set of C types for the FMI values.
	return "default";
}


// The version of the FMI standard that the interface follows, not that of the solver.
const char * fmi2GetVersion(void) {
	return "2.0";
}


// Checks the callbacks, the name, the GUID and the resource location in this order, and builds the
// instance only when all four hold. Every failure ends in a null handle. The tolerance for a null
// name is limited to the report: a null or empty name is refused.
fmi2Component fmi2Instantiate(fmi2String instanceName, fmi2Type fmuType, fmi2String fmuGUID,
							  fmi2String fmuResourceLocation, const fmi2CallbackFunctions * functions,
							  fmi2Boolean /*visible*/, fmi2Boolean loggingOn) {
	const EntryLock entry;
	// The logger is the only way to report, both here and later through the instance, so without
	// one there is nothing to say and nothing is built.
	if (functions == nullptr || functions->logger == nullptr)
		return nullptr;
	// Null and empty become one case, and the logger calls below get a valid text for the name in
	// both.
	const char * name = instanceName != nullptr ? instanceName : "";
	if (name[0] == '\0') {
		// No instance exists yet, so the host's callback is called directly and loggingOn has to
		// be looked at by hand. The text is passed through "%s", because the callback takes a
		// printf-like format.
		if (loggingOn)
			functions->logger(functions->componentEnvironment, name, fmi2Error, "error", "%s",
							  "fmi2Instantiate: Missing instance name.");
		return nullptr;
	}
	// The comparison is exact, letter case and braces included. It ties the library to the model
	// description that the host has read. This mismatch is reported even with logging switched
	// off.
	if (fmuGUID == nullptr || std::strcmp(fmuGUID, KORVINA_FMI::FMU_GUID) != 0) {
		functions->logger(functions->componentEnvironment, name, fmi2Error, "error", "%s",
						  "fmi2Instantiate: Invalid/mismatching guid.");
		return nullptr;
	}
	if (fmuResourceLocation == nullptr || fmuResourceLocation[0] == '\0') {
		if (loggingOn)
			functions->logger(functions->componentEnvironment, name, fmi2Error, "error", "%s",
							  "fmi2Instantiate: Missing resource location.");
		return nullptr;
	}
	// No C++ exception may pass through the C interface, so a constructor that throws is turned
	// into a null handle.
	try {
		// Ownership goes to the host, which gives the instance back through fmi2FreeInstance. Any
		// type other than fmi2ModelExchange makes a co-simulation instance.
		return new InstanceData(*functions, name, fmuResourceLocation, loggingOn == fmi2True,
								fmuType == fmi2ModelExchange);
	}
	catch (std::exception &) {
		return nullptr;
	}
}


void fmi2FreeInstance(fmi2Component c) {
	const EntryLock entry;
	InstanceData * d = instance(c);
	// Freeing a null handle does nothing. There is no check of the state either: an instance has
	// to be freed in whatever state it ended, a failed initialisation included.
	if (d == nullptr)
		return;
	reportProgress(*d, "fmi2FreeInstance: Model instance deleted.");
	HandlerActivation activation(*d);
	// (a root that lost its name after the last call that could fail: the files went with it)
	if (d->rootLost() && !d->lostRootTold())
		reportError(*d, d->failureText(std::string()));
	// The host's handle is dead from here on and must not be passed to any function again. The
	// handler to restore is kept in the activation itself, so putting it back does not need the
	// instance.
	delete d;
}


fmi2Status fmi2SetDebugLogging(fmi2Component c, fmi2Boolean loggingOn, size_t nCategories,
							   const fmi2String categories[]) {
	const EntryLock entry;
	InstanceData * d = instance(c);
	// Only the handle is checked, not the state, so logging can be switched at any time, even
	// after a failed step.
	if (d == nullptr)
		return fmi2Error;
	// Reported before the setting changes, so this line is still subject to the old one.
	reportProgress(*d, ZEK::MessageFormatter("fmi2SetDebugLogging: logging switched %1.")
				   .arg(loggingOn ? "true" : "false").str());
	d->m_loggingOn = (loggingOn == fmi2True);
	// Switching on replaces the earlier list of categories and does not add to it; switching off
	// leaves the list as it was.
	if (d->m_loggingOn) {
		// A null array leaves the list empty, whatever nCategories says. A null entry is kept as
		// an empty text, so that no std::string is built from a null pointer.
		d->m_loggingCategories.clear();
		for (size_t i = 0; categories != nullptr && i < nCategories; ++i)
			d->m_loggingCategories.push_back(categories[i] != nullptr ? categories[i] : "");
	}
	return fmi2OK;
}


fmi2Status fmi2SetupExperiment(fmi2Component c, fmi2Boolean /*toleranceDefined*/, fmi2Real /*tolerance*/,
							   fmi2Real startTime, fmi2Boolean stopTimeDefined, fmi2Real stopTime) {
	const EntryLock entry;
	InstanceData * d = instance(c);
	// Accepted only before fmi2EnterInitializationMode, so the start time is fixed by the time
	// init() runs. The braced list lives until the end of the condition, which is long enough for
	// the call.
	if (!callAllowed(d, "fmi2SetupExperiment", Mode::Any, { InstanceState::Instantiated }))
		return fmi2Error;
	// NaN and the infinities are refused before anything is stored. An infinite or NaN stop time,
	// in contrast, is no error: it is passed over and m_stopTime keeps its value.
	if (!std::isfinite(startTime)) {
		reportError(*d, "fmi2SetupExperiment: Invalid start time.");
		return fmi2Error;
	}
	reportProgress(*d, "fmi2SetupExperiment: Call of setup experiment.");
	d->m_startTime = startTime;
	// only bounds the times of restored states
	if (stopTimeDefined == fmi2True && std::isfinite(stopTime))
		d->m_stopTime = stopTime;
	return fmi2OK;
}


fmi2Status fmi2EnterInitializationMode(fmi2Component c) {
	const EntryLock entry;
	InstanceData * d = instance(c);
	if (!callAllowed(d, "fmi2EnterInitializationMode", Mode::Any, { InstanceState::Instantiated }))
		return fmi2Error;
	reportProgress(*d, "fmi2EnterInitializationMode: Go into initialization mode.");
	// Must come before init(), so that messages written while the model is built already reach
	// this instance's handler.
	HandlerActivation activation(*d);
	try {
		// Builds the model from what the host has set so far. The try block covers this and the
		// size computation below, so a failure in either ends in the same Failed state.
		d->init();
		// Only co-simulation computes the size here. A size of 0 is what fmi2GetFMUstate takes as
		// "no states available".
		if (!d->m_modelExchange)
			d->computeFMUStateSize();
		// Set last, so that the instance counts as being in initialization mode only when every
		// step before has succeeded.
		d->m_state = InstanceState::InitializationMode;
		return fmi2OK;
	}
	catch (ZEK::Exception & ex) {
		HostMessageHandler::writeMessageStack(ex);
	}
	catch (std::exception & ex) {
		// (the initialisation reported it to the host)
		const HostMessageHandler::LogOnly logOnly(ZEK::MessageRouter::instance().handlerForThisThread());
		// Posted through the router for the log; the report to the host follows below, as in the
		// other branch.
		ZEK::postMessage(ex.what(), ZEK::MessageType::Error, "[fmi2EnterInitializationMode]", 1);
	}
	// No function leads out of this state: restoring needs Initialized or Error, and entering the
	// initialisation again needs Instantiated. The host can only free the instance.
	d->m_state = InstanceState::Failed;
	// The size may have been set before the failure; 0 keeps the rule that a failed instance
	// offers no states.
	d->m_fmuStateSize = 0;
	// the log files the failure left cut (a full disk) are named with their reasons
	d->checkLogFiles(false);
	reportError(*d, "Model initialization failed.");
	return fmi2Error;
}


fmi2Status fmi2ExitInitializationMode(fmi2Component c) {
	const EntryLock entry;
	InstanceData * d = instance(c);
	if (!callAllowed(d, "fmi2ExitInitializationMode", Mode::Any, { InstanceState::InitializationMode }))
		return fmi2Error;
	reportProgress(*d, "fmi2ExitInitializationMode: Go out from initialization mode.");
	// Nothing is computed on leaving the mode: the model was built on entering it. This change
	// alone opens stepping, the event functions and the FMU states.
	d->m_state = InstanceState::Initialized;
	return fmi2OK;
}


fmi2Status fmi2Terminate(fmi2Component c) {
	const EntryLock entry;
	InstanceData * d = instance(c);
	if (!callAllowed(d, "fmi2Terminate", Mode::Any, SET_UP))
		return fmi2Error;
	d->commitCurrentPoint();
	reportProgress(*d, "fmi2Terminate: Terminate model.");
	// Changed before the checks below, so the instance is terminated even when the call returns
	// fmi2Warning or fmi2Error. Results can still be read, and a second fmi2Terminate is refused.
	d->m_state = InstanceState::Terminated;
	// the results are complete, a cut log file is named once more
	const bool complete = d->checkLogFiles(true);
	// (complete, but not where the host looks for them: they went with the root that lost its name)
	if (d->rootLost()) {
		reportError(*d, "fmi2Terminate: " + d->failureText(std::string()));
		return fmi2Error;
	}
	return complete ? fmi2OK : fmi2Warning;
}


fmi2Status fmi2Reset(fmi2Component c) {
	const EntryLock entry;
	InstanceData * d = instance(c);
	if (d == nullptr)
		return fmi2Error;
	// nothing is reset: the host must free the instance and instantiate a new one
	reportError(*d, "fmi2Reset: Reset the whole model to default. Not implemented yet.");
	return fmi2Error;
}


fmi2Status fmi2GetReal(fmi2Component c, const fmi2ValueReference vr[], size_t nvr, fmi2Real value[]) {
	const EntryLock entry;
	// The lambda runs once for each value reference, inside forEachValue's try block. What it
	// throws therefore ends the loop and is reported there with the reference.
	return forEachValue(c, "fmi2GetReal", LIVE, vr, nvr, value, [](InstanceData & d, int ref, fmi2Real & v) {
		// the model stays where a failed step left it: its values are no results
		if (!d.valuesValid()) {
			const std::string text = "fmi2GetReal: No values after the failed communication step: go back to an "
									 "earlier FMU state to continue.";
			// Reported here in plain words; the exception then stops the loop, which adds its own
			// line with the value reference.
			reportError(d, text);
			throw ZEK::Exception(text, "[fmi2GetReal]");
		}
		// In model exchange the host may have set a new time, states or inputs since the last
		// evaluation, and those setters only store them. The model has to catch up before a value
		// is read. In co-simulation integrateTo() does the evaluating.
		if (d.m_modelExchange)
			d.updateIfModified();
		d.m_fmuModelInterface->getRealParameter(ref, v);
	});
}


fmi2Status fmi2GetInteger(fmi2Component c, const fmi2ValueReference vr[], size_t nvr, fmi2Integer value[]) {
	const EntryLock entry;
	// The array is writable, so T is the plain fmi2Integer and an error text shows "(none)" and
	// not the unfilled output.
	return forEachValue(c, "fmi2GetInteger", LIVE, vr, nvr, value, [](InstanceData & d, int ref, fmi2Integer & v) {
		if (d.m_modelExchange)
			d.updateIfModified();
		d.m_fmuModelInterface->getInteger(ref, v);
	});
}


fmi2Status fmi2GetBoolean(fmi2Component c, const fmi2ValueReference vr[], size_t nvr, fmi2Boolean value[]) {
	const EntryLock entry;
	return forEachValue(c, "fmi2GetBoolean", LIVE, vr, nvr, value, [](InstanceData & d, int ref, fmi2Boolean & v) {
		if (d.m_modelExchange)
			d.updateIfModified();
		// fmi2Boolean is an int like fmi2Integer, so overloading could not tell the two apart; the
		// interface uses separate method names.
		d.m_fmuModelInterface->getBoolean(ref, v);
	});
}


fmi2Status fmi2GetString(fmi2Component c, const fmi2ValueReference vr[], size_t nvr, fmi2String value[]) {
	const EntryLock entry;
	InstanceData * d = instance(c);
	// Has its own loop and not forEachValue's, because the texts need storage that outlives the
	// call. The checks are the same and run in the same order.
	if (!callAllowed(d, "fmi2GetString", Mode::Any, LIVE) || !valueArraysValid(*d, "fmi2GetString", vr, nvr, value))
		return fmi2Error;
	HandlerActivation activation(*d);
	// Sized once before the loop: the host gets pointers into these strings, and growing the
	// vector later would make the ones already handed out invalid. The next fmi2GetString replaces
	// them all, so a host that needs a text for longer has to copy it.
	d->m_stringValues.assign(nvr, std::string());
	for (size_t i = 0; i < nvr; ++i) {
		// This reference is answered from the instance and not from the model, so it can be read
		// before the initialisation too. The pointer holds until the directory text changes or the
		// instance is freed.
		if (vr[i] == 42) {
			value[i] = d->m_resultRootDir.c_str();
			continue;
		}
		try {
			if (d->m_modelExchange)
				d->updateIfModified();
			d->m_fmuModelInterface->getString(static_cast<int>(vr[i]), d->m_stringValues[i]);
			value[i] = d->m_stringValues[i].c_str();
		}
		catch (ZEK::Exception & ex) {
			// The type is spelled out because it cannot be deduced from nullptr.
			return valueError<const char *>(*d, ex, "Error in fmi2GetString() for vr=%1 and value=%2.", vr[i], nullptr);
		}
	}
	return fmi2OK;
}


fmi2Status fmi2SetReal(fmi2Component c, const fmi2ValueReference vr[], size_t nvr, const fmi2Real value[]) {
	const EntryLock entry;
	return forEachValue(c, "fmi2SetReal", SETTABLE, vr, nvr, value, [](InstanceData & d, int ref, const fmi2Real & v) {
		// Checked first, since a NaN makes every comparison with a bound false and could slip
		// through a range check.
		if (!std::isfinite(v)) {
			const std::string text = ZEK::MessageFormatter("fmi2SetReal: Invalid value %1 for variable %2.")
					.arg(ODEKIT::exactNumberText(v))
					.arg(d.m_fmuModel.variableLabel(ref)).str();
			reportError(d, text);
			throw ZEK::Exception(text, "[fmi2SetReal]");
		}
		// before the initialisation the model's variables are not known yet: the declared ones
		// are, and a value is kept until then only when they take it. Their range is checked in
		// every phase, in the input's own unit: the model's rule, applied after the conversion
		// to the base unit, would take a value a rounding step above the declared maximum
		const bool beforeInit = d.m_state == InstanceState::Instantiated;
		// An empty text means that the value is accepted; otherwise it holds the reason. The
		// tables are asked by unsigned reference, hence the cast back from int.
		const std::string declared = d.m_declaredVariables.setRealProblem(static_cast<unsigned int>(ref), v, true);
		if (!declared.empty()) {
			const std::string text = "fmi2SetReal: " + declared;
			reportError(d, text);
			throw ZEK::Exception(text, "[fmi2SetReal]");
		}
		// The value is only kept here. The return leaves the lambda, not fmi2SetReal, so the loop
		// goes on with the next reference.
		if (beforeInit) {
			d.storeInput(ref, v);
			return;
		}
		// From the initialisation on, the model judges the value as well, after the declared range
		// has let it pass. Only a value that passes both reaches setRealParameter.
		const std::string problem = d.m_fmuModel.inputValueProblem(ref, v);
		if (!problem.empty()) {
			const std::string text = ZEK::MessageFormatter("fmi2SetReal: Invalid value %1 for variable %2: %3")
					.arg(ODEKIT::exactNumberText(v)).arg(d.m_fmuModel.variableLabel(ref)).arg(problem).str();
			reportError(d, text);
			throw ZEK::Exception(text, "[fmi2SetReal]");
		}
		d.m_fmuModelInterface->setRealParameter(ref, v);
	});
}


fmi2Status fmi2SetInteger(fmi2Component c, const fmi2ValueReference vr[], size_t nvr, const fmi2Integer value[]) {
	const EntryLock entry;
	return forEachValue(c, "fmi2SetInteger", SETTABLE, vr, nvr, value, [](InstanceData & d, int ref, const fmi2Integer & v) {
		d.m_fmuModelInterface->setIntegerParameter(ref, v);
	});
}


fmi2Status fmi2SetBoolean(fmi2Component c, const fmi2ValueReference vr[], size_t nvr, const fmi2Boolean value[]) {
	const EntryLock entry;
	return forEachValue(c, "fmi2SetBoolean", SETTABLE, vr, nvr, value, [](InstanceData & d, int ref, const fmi2Boolean & v) {
		// Only fmi2True, which is 1, counts as true. Another nonzero value such as 2 is set as
		// false.
		d.m_fmuModelInterface->setBooleanParameter(ref, v == fmi2True);
	});
}


fmi2Status fmi2SetString(fmi2Component c, const fmi2ValueReference vr[], size_t nvr, const fmi2String value[]) {
	const EntryLock entry;
	InstanceData * d = instance(c);
	if (!callAllowed(d, "fmi2SetString", Mode::Any, SETTABLE) || !valueArraysValid(*d, "fmi2SetString", vr, nvr, value))
		return fmi2Error;
	HandlerActivation activation(*d);
	for (size_t i = 0; i < nvr; ++i) {
		try {
			// Has to come before both branches, which would otherwise build a text from a null
			// pointer. The throw ends in the catch below, so it is reported like any refusal of
			// the model.
			if (value[i] == nullptr)
				throw ZEK::Exception("Missing text.", "[fmi2SetString]");
			if (vr[i] == 42) {
				// the output root is taken at the initialisation
				if (d->m_state != InstanceState::Instantiated)
					throw ZEK::Exception("The output directory can only be set before the initialization.",
										 "[fmi2SetString]");
				// Only stored at this point. The instance keeps its own text, so the host may
				// release its string after the call.
				d->m_resultRootDir = value[i];
			}
			else {
				// Texts set earlier in the same call stay set when this one is refused.
				d->m_fmuModelInterface->setStringParameter(static_cast<int>(vr[i]), value[i]);
			}
		}
		catch (ZEK::Exception & ex) {
			// The check for null is repeated because the exception may be the one about the
			// missing text. The address of this local is passed on, as valueError takes a null
			// pointer to mean that there is no value to show.
			const char * text = value[i] != nullptr ? value[i] : "(none)";
			return valueError(*d, ex, "Error in fmi2SetString() for vr=%1 and value=%2.", vr[i], &text);
		}
	}
	return fmi2OK;
}


// ---- FMU states ----

fmi2Status fmi2GetFMUstate(fmi2Component c, fmi2FMUstate * FMUstate) {
	const EntryLock entry;
	InstanceData * d = instance(c);
	if (!callAllowed(d, "fmi2GetFMUstate", Mode::Any, AFTER_INIT))
		return fmi2Error;
	HandlerActivation activation(*d);
	// Tested before the handle, so an instance without state support gets this reason even when
	// the handle is wrong too.
	if (d->m_fmuStateSize == 0) {
		reportError(*d, "fmi2GetFMUstate is called though FMU was not yet completely set up or serialization is "
					"not supported by this FMU.");
		return fmi2Error;
	}
	// A null handle asks for a new state, and a block of this instance is overwritten. Anything
	// else is refused, since writing through an unknown pointer would damage foreign memory.
	if (FMUstate == nullptr || (*FMUstate != nullptr && !d->isStateBlock(*FMUstate))) {
		reportError(*d, invalidStateText("fmi2GetFMUstate"));
		return fmi2Error;
	}
	// Remembered for the failure path: only a block made in this call may be freed there. A block
	// that the host passed in stays the host's, even when writing to it fails.
	const bool created = *FMUstate == nullptr;
	// Declared outside the try block so that the catch can see it. It is still null when
	// newStateBlock() itself throws.
	char * block = nullptr;
	try {
		block = created ? d->newStateBlock() : static_cast<char *>(*FMUstate);
		d->serializeFMUState(block);
	}
	catch (ZEK::Exception & ex) {
		HostMessageHandler::writeMessageStack(ex);
		if (created && block != nullptr)
			d->freeStateBlock(block);
		// The handle is written only after success, so a host that asked for a new state still
		// holds null here and has no freed pointer.
		reportError(*d, ZEK::MessageFormatter("fmi2GetFMUstate: %1").arg(d->failureText(ex.what())).str());
		return fmi2Error;
	}
	*FMUstate = block;
	return fmi2OK;
}


fmi2Status fmi2SetFMUstate(fmi2Component c, fmi2FMUstate FMUstate) {
	const EntryLock entry;
	InstanceData * d = instance(c);
	if (!callAllowed(d, "fmi2SetFMUstate", Mode::Any, RESTORABLE))
		return fmi2Error;
	HandlerActivation activation(*d);
	// The pointer comes from the host as a plain void pointer. It is looked up among this
	// instance's blocks before a byte is read.
	if (!d->isStateBlock(FMUstate)) {
		reportError(*d, invalidStateText("fmi2SetFMUstate"));
		return fmi2Error;
	}
	// Cleared before each restore, so that the flag read at the end speaks of this restore and not
	// of an earlier one.
	d->m_restoreWarned = false;
	try {
		d->deserializeFMUState(static_cast<const char *>(FMUstate));
	}
	catch (ZEK::Exception & ex) {
		HostMessageHandler::writeMessageStack(ex);
		reportError(*d, ZEK::MessageFormatter("fmi2SetFMUstate: %1").arg(d->failureText(ex.what())).str());
		// m_state is not changed on failure: an instance in the error state stays there, and the
		// host may try another saved state.
		return fmi2Error;
	}
	catch (std::exception & ex) {
		// Exceptions of other kinds carry no message stack, so only their text is reported.
		reportError(*d, ZEK::MessageFormatter("fmi2SetFMUstate: %1").arg(d->failureText(ex.what())).str());
		return fmi2Error;
	}
	// a state taken before a failed step continues from there
	d->m_state = InstanceState::Initialized;
	// restored, but the files lack rows of the state's run (told in the log)
	return d->m_restoreWarned ? fmi2Warning : fmi2OK;
}


fmi2Status fmi2FreeFMUstate(fmi2Component c, fmi2FMUstate * FMUstate) {
	const EntryLock entry;
	InstanceData * d = instance(c);
	// The state is not checked, so saved states can be released after termination or a failed step
	// as well.
	if (d == nullptr)
		return fmi2Error;
	if (FMUstate == nullptr)
		return fmi2OK;
	HandlerActivation activation(*d);
	if (!d->isStateBlock(*FMUstate)) {
		reportError(*d, invalidStateText("fmi2FreeFMUstate"));
		return fmi2Error;
	}
	// The handle is set to null right after this, so a later fmi2GetFMUstate with the same
	// variable makes a new block and does not meet a stale pointer.
	d->freeStateBlock(*FMUstate);
	*FMUstate = nullptr;
	return fmi2OK;
}


fmi2Status fmi2SerializedFMUstateSize(fmi2Component c, fmi2FMUstate FMUstate, size_t * size) {
	const EntryLock entry;
	InstanceData * d = instance(c);
	if (!callAllowed(d, "fmi2SerializedFMUstateSize", Mode::Any, AFTER_INIT))
		return fmi2Error;
	HandlerActivation activation(*d);
	// The handle only has to be valid; the answer does not depend on it, since all states of an
	// instance share the size in m_fmuStateSize.
	if (!d->isStateBlock(FMUstate) || size == nullptr) {
		reportError(*d, invalidStateText("fmi2SerializedFMUstateSize"));
		return fmi2Error;
	}
	*size = static_cast<size_t>(d->m_fmuStateSize);
	return fmi2OK;
}


fmi2Status fmi2SerializeFMUstate(fmi2Component c, fmi2FMUstate FMUstate, fmi2Byte serializedState[], size_t size) {
	const EntryLock entry;
	InstanceData * d = instance(c);
	if (!callAllowed(d, "fmi2SerializeFMUstate", Mode::Any, AFTER_INIT))
		return fmi2Error;
	HandlerActivation activation(*d);
	if (!d->isStateBlock(FMUstate)) {
		reportError(*d, invalidStateText("fmi2SerializeFMUstate"));
		return fmi2Error;
	}
	// A larger buffer is fine and keeps its tail. With a state of 4096 bytes, a buffer of 4000 is
	// refused, while one of 5000 gets 4096 bytes and its last 904 stay untouched.
	if (serializedState == nullptr || size < d->m_fmuStateSize) {
		reportError(*d, ZEK::MessageFormatter("fmi2SerializeFMUstate: The buffer of %1 bytes cannot hold the FMU state "
											  "of %2 bytes.").arg(size)
					.arg(static_cast<size_t>(d->m_fmuStateSize)).str());
		return fmi2Error;
	}
	// A state block is one flat run of bytes, so the serialized form is a plain copy of it.
	std::memcpy(serializedState, FMUstate, static_cast<size_t>(d->m_fmuStateSize));
	return fmi2OK;
}


fmi2Status fmi2DeSerializeFMUstate(fmi2Component c, const fmi2Byte serializedState[], size_t size,
								   fmi2FMUstate * FMUstate) {
	const EntryLock entry;
	InstanceData * d = instance(c);
	if (!callAllowed(d, "fmi2DeSerializeFMUstate", Mode::Any, AFTER_INIT))
		return fmi2Error;
	HandlerActivation activation(*d);
	if (FMUstate == nullptr) {
		reportError(*d, invalidStateText("fmi2DeSerializeFMUstate"));
		return fmi2Error;
	}
	std::string reason;
	// Must pass before the copy below, which reads m_fmuStateSize bytes from the host's array
	// without looking at size again.
	if (!d->checkSerializedState(serializedState, size, reason)) {
		reportError(*d, "fmi2DeSerializeFMUstate: " + reason);
		return fmi2Error;
	}
	try {
		// a null or unknown handle gets a new state
		char * block = d->isStateBlock(*FMUstate) ? static_cast<char *>(*FMUstate) : d->newStateBlock();
		// This only fills a block. The running model does not change until the host passes the
		// handle to fmi2SetFMUstate.
		std::memcpy(block, serializedState, static_cast<size_t>(d->m_fmuStateSize));
		*FMUstate = block;
	}
	catch (ZEK::Exception & ex) {
		HostMessageHandler::writeMessageStack(ex);
		reportError(*d, ZEK::MessageFormatter("fmi2DeSerializeFMUstate: %1").arg(d->failureText(ex.what())).str());
		return fmi2Error;
	}
	return fmi2OK;
}


fmi2Status fmi2GetDirectionalDerivative(fmi2Component c, const fmi2ValueReference /*vUnknown_ref*/[],
										size_t /*nUnknown*/, const fmi2ValueReference /*vKnown_ref*/[],
										size_t /*nKnown*/, const fmi2Real /*dvKnown*/[], fmi2Real /*dvUnknown*/[]) {
	const EntryLock entry;
	InstanceData * d = instance(c);
	if (!callAllowed(d, "fmi2GetDirectionalDerivative", Mode::Any, LIVE))
		return fmi2Error;
	d->logger(fmi2Warning, "warning", "fmi2GetDirectionalDerivative is called but not implemented");
	return fmi2Warning;
}


// ---- Model exchange ----

fmi2Status fmi2EnterEventMode(fmi2Component c) {
	const EntryLock entry;
	InstanceData * d = instance(c);
	if (!callAllowed(d, "fmi2EnterEventMode", Mode::ModelExchange, RUNNING))
		return fmi2Error;
	// The mode is not recorded: m_state stays Initialized, here and in
	// fmi2EnterContinuousTimeMode, so the order of the two calls is not checked.
	reportProgress(*d, "fmi2EnterEventMode: Enter into event mode.");
	return fmi2OK;
}


fmi2Status fmi2NewDiscreteStates(fmi2Component c, fmi2EventInfo * eventInfo) {
	const EntryLock entry;
	InstanceData * d = instance(c);
	if (!callAllowed(d, "fmi2NewDiscreteStates", Mode::ModelExchange, RUNNING))
		return fmi2Error;
	if (eventInfo == nullptr) {
		reportError(*d, "fmi2NewDiscreteStates: Missing event info.");
		return fmi2Error;
	}
	// Tells the host that one call is enough and that it need not repeat the event iteration.
	eventInfo->newDiscreteStatesNeeded = fmi2False;
	reportProgress(*d, ZEK::MessageFormatter("fmi2NewDiscreteStates: at current time: %1").arg(d->m_tInput).str());
	return fmi2OK;
}


fmi2Status fmi2EnterContinuousTimeMode(fmi2Component c) {
	const EntryLock entry;
	InstanceData * d = instance(c);
	if (!callAllowed(d, "fmi2EnterContinuousTimeMode", Mode::ModelExchange, RUNNING))
		return fmi2Error;
	reportProgress(*d, "fmi2EnterContinuousTimeMode: Enter into continuous mode.");
	return fmi2OK;
}


fmi2Status fmi2CompletedIntegratorStep(fmi2Component c, fmi2Boolean /*noSetFMUStatePriorToCurrentPoint*/,
									   fmi2Boolean * enterEventMode, fmi2Boolean * terminateSimulation) {
	const EntryLock entry;
	InstanceData * d = instance(c);
	if (!callAllowed(d, "fmi2CompletedIntegratorStep", Mode::ModelExchange, RUNNING))
		return fmi2Error;
	if (enterEventMode == nullptr || terminateSimulation == nullptr) {
		reportError(*d, "Error in fmi2CompletedIntegratorStep().");
		return fmi2Error;
	}
	HandlerActivation activation(*d);
	*enterEventMode = fmi2False;
	reportProgress(*d, "Integrator step completed.");
	try {
		// Brings the model up to the stored time and states first, so that the step is completed
		// on values that belong to them.
		d->updateIfModified();
		d->m_fmuModelInterface->completedIntegratorStep(d->m_tInput, d->m_continuousStates.data());
	}
	catch (ZEK::Exception & ex) {
		HostMessageHandler::writeMessageStack(ex);
		reportError(*d, "Error in fmi2CompletedIntegratorStep().");
		*terminateSimulation = fmi2True;
		// The host is asked to end the simulation, but m_state stays Initialized, unlike after a
		// failed fmi2DoStep.
		return fmi2Error;
	}
	*terminateSimulation = fmi2False;
	return fmi2OK;
}


fmi2Status fmi2SetTime(fmi2Component c, fmi2Real time) {
	const EntryLock entry;
	InstanceData * d = instance(c);
	if (!callAllowed(d, "fmi2SetTime", Mode::ModelExchange, SET_UP))
		return fmi2Error;
	reportProgress(*d, ZEK::MessageFormatter("fmi2SetTime: Set time point: %1").arg(time).str());
	// Only stored. The evaluation waits until a function that needs results calls
	// updateIfModified(), so setting the time and then the states does not cost two evaluations
	// here.
	d->m_tInput = time;
	return fmi2OK;
}


fmi2Status fmi2SetContinuousStates(fmi2Component c, const fmi2Real x[], size_t nx) {
	const EntryLock entry;
	InstanceData * d = instance(c);
	if (!callAllowed(d, "fmi2SetContinuousStates", Mode::ModelExchange, SET_UP))
		return fmi2Error;
	// Built before the check, because the same text serves as the error on a mismatch and as the
	// progress line otherwise.
	const std::string text = ZEK::MessageFormatter("fmi2SetContinuousStates: Set continuous states with size %1 with "
												   "model size %2").arg(nx).arg(d->m_continuousStates.size()).str();
	// The size must match exactly, not just fit. With 4 states in the model, an nx of 3 is refused
	// and nothing is copied. A null array is accepted only when the model has no states.
	if (nx != d->m_continuousStates.size() || (nx > 0 && x == nullptr)) {
		reportError(*d, text);
		return fmi2Error;
	}
	reportProgress(*d, text);
	if (nx > 0)
		std::memcpy(d->m_continuousStates.data(), x, nx*sizeof(double));
	return fmi2OK;
}


fmi2Status fmi2GetDerivatives(fmi2Component c, fmi2Real derivatives[], size_t nx) {
	const EntryLock entry;
	InstanceData * d = instance(c);
	if (!callAllowed(d, "fmi2GetDerivatives", Mode::ModelExchange, READABLE))
		return fmi2Error;
	const std::string text = ZEK::MessageFormatter("fmi2GetDerivatives: Getting derivatives with size %1 with model "
												   "size %2").arg(nx).arg(d->m_derivatives.size()).str();
	if (nx != d->m_derivatives.size() || (nx > 0 && derivatives == nullptr)) {
		reportError(*d, text);
		return fmi2Error;
	}
	HandlerActivation activation(*d);
	reportProgress(*d, text);
	try {
		// Has to run before the copy: m_derivatives belongs to the last evaluation and may be
		// older than the time and states set since. If it throws, the host's array stays
		// untouched.
		d->updateIfModified();
	}
	catch (ZEK::Exception & ex) {
		HostMessageHandler::writeMessageStack(ex);
		reportError(*d, ZEK::MessageFormatter("fmi2GetDerivatives: Exception while updating model: %1")
					.arg(ex.what()).str());
		return fmi2Error;
	}
	if (nx > 0)
		std::memcpy(derivatives, d->m_derivatives.data(), nx*sizeof(double));
	return fmi2OK;
}


fmi2Status fmi2GetEventIndicators(fmi2Component c, fmi2Real /*eventIndicators*/[], size_t ni) {
	const EntryLock entry;
	InstanceData * d = instance(c);
	if (!callAllowed(d, "fmi2GetEventIndicators", Mode::ModelExchange, READABLE))
		return fmi2Error;
	reportProgress(*d, ZEK::MessageFormatter("fmi2GetEventIndicators: size %1").arg(ni).str());
	return fmi2OK;
}


fmi2Status fmi2GetContinuousStates(fmi2Component c, fmi2Real x[], size_t nx) {
	const EntryLock entry;
	InstanceData * d = instance(c);
	if (!callAllowed(d, "fmi2GetContinuousStates", Mode::ModelExchange, READABLE))
		return fmi2Error;
	const std::string text = ZEK::MessageFormatter("fmi2GetContinuousStates: Getting continuous states with size %1 "
												   "with model size %2").arg(nx).arg(d->m_continuousStates.size()).str();
	// Same rule as in fmi2SetContinuousStates. No update is needed before the copy, since the
	// states are what the evaluation starts from and not its result.
	if (nx != d->m_continuousStates.size() || (nx > 0 && x == nullptr)) {
		reportError(*d, text);
		return fmi2Error;
	}
	reportProgress(*d, text);
	if (nx > 0)
		std::memcpy(x, d->m_continuousStates.data(), nx*sizeof(double));
	return fmi2OK;
}


fmi2Status fmi2GetNominalsOfContinuousStates(fmi2Component c, fmi2Real /*x_nominal*/[], size_t nx) {
	const EntryLock entry;
	InstanceData * d = instance(c);
	if (!callAllowed(d, "fmi2GetNominalsOfContinuousStates", Mode::ModelExchange, READABLE))
		return fmi2Error;
	reportProgress(*d, ZEK::MessageFormatter("fmi2GetNominalsOfContinuousStates: size: %1").arg(nx).str());
	return fmi2OK;
}


// ---- Co-simulation ----

fmi2Status fmi2SetRealInputDerivatives(fmi2Component c, const fmi2ValueReference /*vr*/[], size_t nvr,
									   const fmi2Integer /*order*/[], const fmi2Real /*value*/[]) {
	const EntryLock entry;
	InstanceData * d = instance(c);
	if (!callAllowed(d, "fmi2SetRealInputDerivatives", Mode::CoSimulation, SET_UP))
		return fmi2Error;
	reportProgress(*d, ZEK::MessageFormatter("fmi2SetRealInputDerivatives: size: %1").arg(nvr).str());
	return fmi2OK;
}


fmi2Status fmi2GetRealOutputDerivatives(fmi2Component c, const fmi2ValueReference /*vr*/[], size_t nvr,
										const fmi2Integer /*order*/[], fmi2Real /*value*/[]) {
	const EntryLock entry;
	InstanceData * d = instance(c);
	if (!callAllowed(d, "fmi2GetRealOutputDerivatives", Mode::CoSimulation, READABLE))
		return fmi2Error;
	reportProgress(*d, ZEK::MessageFormatter("fmi2GetRealOutputDerivatives: size: %1").arg(nvr).str());
	return fmi2OK;
}


fmi2Status fmi2DoStep(fmi2Component c, fmi2Real currentCommunicationPoint, fmi2Real communicationStepSize,
					  fmi2Boolean noSetFMUStatePriorToCurrentPoint) {
	const EntryLock entry;
	InstanceData * d = instance(c);
	if (!callAllowed(d, "fmi2DoStep", Mode::CoSimulation, RUNNING))
		return fmi2Error;
	// Placed before the try block, so the handler is still the instance's own while the catch
	// reports the failure and checks the log files.
	HandlerActivation activation(*d);
	try {
		// fmi2True is the host's promise not to go back before the current point, which is the
		// start of this step. The commit therefore comes before the integration; after it, the
		// current point would be a different one.
		if (noSetFMUStatePriorToCurrentPoint == fmi2True)
			d->commitCurrentPoint();
		// The integrator gets the absolute end of the step and not its length: a step of 600 from
		// 3600 runs to 4200.
		d->integrateTo(currentCommunicationPoint + communicationStepSize);
	}
	catch (ZEK::Exception & ex) {
		HostMessageHandler::writeMessageStack(ex);
		reportError(*d, ZEK::MessageFormatter("fmi2DoStep: Exception while integrating model: %1").arg(ex.what()).str());
		// the integrator and the model stay where the failure left them: no further steps
		d->m_state = InstanceState::Error;
		// the log files the failure left cut (a full disk) are named with their reasons
		d->checkLogFiles(false);
		// From the error state the host can still use the getters, restore a state taken earlier
		// or free the instance. Another step, a new state and fmi2Terminate are refused.
		return fmi2Error;
	}
	// the step's values are valid; a log file cut by a full disk is named in the step that found it
	return d->checkLogFiles(false) ? fmi2OK : fmi2Warning;
}


fmi2Status fmi2CancelStep(fmi2Component c) {
	const EntryLock entry;
	InstanceData * d = instance(c);
	if (!callAllowed(d, "fmi2CancelStep", Mode::CoSimulation, RUNNING))
		return fmi2Error;
	// A call from another thread waits at the entry lock until a running fmi2DoStep has returned,
	// so it does not interrupt the step.
	reportProgress(*d, "fmi2CancelStep: cancel current step.");
	return fmi2OK;
}


// Steps never run asynchronously, so there is no status to report: the queries answer fmi2Discard.

fmi2Status fmi2GetStatus(fmi2Component c, const fmi2StatusKind /*s*/, fmi2Status * /*value*/) {
	const EntryLock entry;
	// The value pointer is not passed on, so it may be null and what it points to stays unchanged.
	// The same holds for the four queries below.
	return statusQuery(c, "fmi2GetStatus", "get current status.");
}


fmi2Status fmi2GetRealStatus(fmi2Component c, const fmi2StatusKind /*s*/, fmi2Real * /*value*/) {
	const EntryLock entry;
	return statusQuery(c, "fmi2GetRealStatus", "get real status.");
}


fmi2Status fmi2GetIntegerStatus(fmi2Component c, const fmi2StatusKind /*s*/, fmi2Integer * /*value*/) {
	const EntryLock entry;
	return statusQuery(c, "fmi2GetIntegerStatus", "get integer status.");
}


fmi2Status fmi2GetBooleanStatus(fmi2Component c, const fmi2StatusKind /*s*/, fmi2Boolean * /*value*/) {
	const EntryLock entry;
	return statusQuery(c, "fmi2GetBooleanStatus", "get boolean status.");
}


fmi2Status fmi2GetStringStatus(fmi2Component c, const fmi2StatusKind /*s*/, fmi2String * /*value*/) {
	const EntryLock entry;
	return statusQuery(c, "fmi2GetStringStatus", "get string status.");
}

} // extern "C"
