/*
 * Checks a project before a simulation and reports what would stop it. The checks of the
 * individual records are built once as a list of callable objects, which is used in two ways: one
 * caller stops at the first refusal, the other gathers the texts of the refusals. The gathering
 * path works on a silenced copy of the project and brings it into the state the checks expect, in
 * a fixed order: drop skipped assignments, clean up, add default initial conditions, replace
 * simplified interfaces, then check. Solver settings are both checked and completed, as two
 * coefficients get computed or fixed values when they are not given.
 */
#include <KORVINA/SetupChecks.h>

#include <algorithm>

#include <cmath>
#include <limits>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/MessageRouter.h>

#include <KORVINA/KeywordList.h>
#include <KORVINA/OutputGridRules.h>
#include <KORVINA/Project.h>
#include <KORVINA/SideAssignments.h>

namespace KORVINA {

namespace {

// These texts and ids go on top of a record's own message when runRecordChecks() rethrows it,
// naming the group the record belongs to.
const char * const CONDITIONS_TEXT = "Conditions have invalid parameters.";
const char * const CONDITIONS_ID = "[Conditions::checkParameters]";
const char * const ASSIGNMENTS_TEXT = "Assignments have invalid parameters.";
const char * const ASSIGNMENTS_ID = "[Assignments::checkParameters]";

/*! While it lives, the messages of this thread go nowhere: the checks of a copy of the project
	must not fill the log with the run's progress. */
class Silence : public ZEK::MessageHandler {
public:
	// The scope gets this object as the handler and is a member, so it ends before the handler's
	// base part is destroyed.
	Silence() : m_scope(this) {}
	void writeMessage(const std::string &, ZEK::MessageType, const std::string &, int) override {}
private:
	ZEK::ScopedThreadMessageHandler	m_scope;
};

/*! The messages of the refusal, innermost first, as one text. */
std::string refusalText(const ZEK::Exception & ex) {
	std::string text;
	for (const ZEK::Exception::MessageEntry & e : ex.messageStack()) {
		std::string line = e.m_message;
		// Trailing line breaks and blanks are removed because the entries are joined by a single
		// blank: "a\n" and "b" become "a b". An entry with nothing left is skipped and adds no
		// blank.
		while (!line.empty() && (line.back() == '\n' || line.back() == ' '))
			line.pop_back();
		if (line.empty())
			continue;
		text += text.empty() ? line : " " + line;
	}
	return text;
}

/*! Runs f; the text of its refusal is appended to problems. */
template <typename F>
void collect(std::vector<std::string> & problems, const F & f) {
	// ZEK exceptions are caught first because they carry a stack of messages that refusalText()
	// joins; other standard exceptions have just their one text. Either way the caller goes on
	// with its next check.
	try {
		f();
	}
	catch (ZEK::Exception & ex) {
		problems.push_back(refusalText(ex));
	}
	catch (std::exception & ex) {
		problems.push_back(ex.what());
	}
}

typedef SolverSettings SS;

// A parameter counts as given when it has a name; its value alone does not tell, since 0 may be a
// real input.
bool isSet(const ZEK::Parameter & p) {
	return !p.name.empty();
}

void progress(const ZEK::MessageFormatter & msg, const char * location) {
	ZEK::postFormattedMessage(msg, ZEK::MessageType::Progress, location, 1);
}

/*! Throws unless the parameter's value lies in minimum..maximum (NaN never does); the message
	names the parameter. */
void checkRange(const SS & settings, SS::para_t p, int minimum, int maximum, const char * location) {
	// The limits are compared as double, which holds an int exactly. A value such as 3e9 is
	// therefore refused here, before a cast to int could overflow.
	const double value = settings.m_para[p].value;
	if (!(value >= minimum && value <= maximum))
		throw ZEK::Exception(ZEK::MessageFormatter("Error initializing solver: SolverParameter '%1' must be in the "
												   "range %2..%3.")
							 .arg(KeywordList::Keyword("SolverSettings::para_t", p)).arg(minimum).arg(maximum),
							 location);
}

/*! Throws unless the parameter's value is a whole number (it is used as an integer, and a
	fraction would be cut off unseen); the message names the parameter. */
void checkWholeNumber(const SS & settings, SS::para_t p, const char * location) {
	const double value = settings.m_para[p].value;
	// 2.5 is refused because its floor is 2, and NaN because it differs from itself. Infinity
	// would pass, so callers run checkRange() first.
	if (std::floor(value) != value)
		throw ZEK::Exception(ZEK::MessageFormatter("Error initializing solver: SolverParameter '%1' must be a whole "
												   "number.")
							 .arg(KeywordList::Keyword("SolverSettings::para_t", p)), location);
}

/*! Sets a dimensionless parameter with unit "---". */
void setDimensionless(SS & settings, SS::para_t p, double value) {
	settings.m_para[p].set(KeywordList::Keyword("SolverSettings::para_t", p), value, ZEK::Unit("---"));
}

} // namespace


// The checks hold references to the project and to the records in its lists. The project must
// outlive the returned list, and its lists must not grow or be replaced before the checks have
// run. The order of the entries is the order in which problems are reported.
std::vector<SetupChecks::Check> SetupChecks::recordChecks(const Project & project) {
	std::vector<Check> checks;
	// An empty section, the default, means that runRecordChecks() passes a refusal on without a
	// further message on top.
	const auto add = [&checks](std::function<void()> run, const char * section = "", const char * location = "") {
		checks.push_back(Check{ std::move(run), section, location });
	};
	add([&project] { project.m_init.checkParameters(); });
	add([&project] { project.m_materials.checkParameters(); });
	const Conditions & c = project.m_conditions;
	for (const ContactCond & r : c.m_contactConditions)
		add([&r] { r.checkParameters(); }, CONDITIONS_TEXT, CONDITIONS_ID);
	for (const FieldCond & r : c.m_fieldConditions)
		add([&r] { r.checkParameters(); }, CONDITIONS_TEXT, CONDITIONS_ID);
	for (const InitialCond & r : c.m_initialConditions)
		add([&r] { r.checkParameters(); }, CONDITIONS_TEXT, CONDITIONS_ID);
	for (const BoundaryCond & r : c.m_boundaryConditions)
		add([&r] { r.checkParameters(); }, CONDITIONS_TEXT, CONDITIONS_ID);
	for (const Interface & r : c.m_interfaces)
		add([&r] { r.checkParameters(); }, CONDITIONS_TEXT, CONDITIONS_ID);
	for (const SolutionDefinition & r : c.m_solutionDefinitions)
		add([&r] { r.checkParameters(); }, CONDITIONS_TEXT, CONDITIONS_ID);
	add([&project] { project.m_disc.checkParameters(); });
	add([&project] { project.m_disc.checkCellWidths(); });
	// An assignment is checked against the discretization, so that one has its own checks earlier
	// in the list.
	for (const Assignment & a : project.m_assignments.m_assignments)
		add([&a, &project] { a.checkParameters(project.m_disc); }, ASSIGNMENTS_TEXT, ASSIGNMENTS_ID);
	add([&project] { project.m_outputs.checkParameters(); });
	// a grid's open-ended last interval lasts to the end of the simulation, known only here
	for (const OutputGrid & grid : project.m_outputs.m_grids)
		add([&grid, &project] {
			const char * const FUNC_ID = "[Project::checkParameters]";
			const Interval & interval = project.m_init.m_interval;
			// endTime() is asked when the check runs, not when the list is built, since the lambda
			// holds only references.
			const std::string problem = OutputGridRules::outputTimesProblem(grid.m_intervals, interval.endTime());
			if (!problem.empty())
				throw ZEK::Exception(ZEK::MessageFormatter("Output Grid '%1' up to the end of the simulation: %2")
									 .arg(grid.m_name).arg(problem), FUNC_ID);
			const std::string span = OutputGridRules::simulationSpanProblem(grid.m_intervals,
				interval.m_para[Interval::IP_START].value, interval.endTime());
			if (!span.empty())
				throw ZEK::Exception(ZEK::MessageFormatter("Output Grid '%1': %2").arg(grid.m_name).arg(span), FUNC_ID);
			// Intervals beyond the end of the simulation are no reason to refuse: this posts a
			// warning and the check still succeeds. Under recordProblems() the warning is
			// swallowed with the other messages and does not appear among the problems.
			const std::string beyond = OutputGridRules::intervalsBeyondEndWarning(grid.m_intervals, interval.endTime());
			if (!beyond.empty())
				ZEK::postFormattedMessage(ZEK::MessageFormatter("Output Grid '%1': %2").arg(grid.m_name).arg(beyond),
										  ZEK::MessageType::Warning, FUNC_ID, -1);
		});
	return checks;
}


void SetupChecks::runRecordChecks(const Project & project) {
	// The first refusal ends the loop, so later checks do not run; recordProblems() is the way to
	// get them all.
	for (const Check & check : recordChecks(project)) {
		try {
			check.m_run();
		}
		catch (ZEK::Exception & ex) {
			// The plain rethrow keeps the exception as it is, while the one below adds the
			// section's text and location to its message stack.
			if (check.m_section.empty())
				throw;
			throw ZEK::Exception(ex, check.m_section, check.m_location);
		}
	}
}


// Changes s: a coefficient that was not given is filled in, so the caller must go on with this
// object. After an exception s may already hold the first of the two.
void SetupChecks::prepareSolverSettings(SolverSettings & s, double duration) {
	const char * const FUNC_ID = "[ModelImpl::setupSolverParameter]";
	if (!isSet(s.m_para[SS::P_InitialTimeStep]) || s.m_para[SS::P_InitialTimeStep].value < 0)
		throw ZEK::Exception("Invalid value for initial dt found.", FUNC_ID);

	const double relTol = s.m_para[SS::P_RelTol].value;
	// Must come before the division by relTol below; NaN is refused too.
	if (!(relTol > 0))
		throw ZEK::Exception("Error initializing solver: SolverParameter 'RelTol' is smaller than/ equal to zero.", FUNC_ID);

	if (!isSet(s.m_para[SS::P_NonlinSolverConvCoeff])) {
		// The factor is capped at 0.1. A relTol of 1e-4 gives 0.01, which is used; a relTol of
		// 1e-6 would give 1 and is cut to 0.1.
		double f = 1e-6 / relTol;
		if (f < 0.1) {
			progress(ZEK::MessageFormatter("Automatically setting NonLinSolverConvCoeff to %1, so that product of "
										   "reltol and factor is 1e-6.\n").arg(f), FUNC_ID);
		}
		else {
			f = 0.1;
			progress(ZEK::MessageFormatter("Automatically setting NonLinSolverConvCoeff to %1\n").arg(f), FUNC_ID);
		}
		setDimensionless(s, SS::P_NonlinSolverConvCoeff, f);
	}
	else if (!(s.m_para[SS::P_NonlinSolverConvCoeff].value > 0)) {
		throw ZEK::Exception("Error initializing solver: SolverParameter 'NonLinSolverConvCoeff' is smaller than/ "
							 "equal to zero.", FUNC_ID);
	}

	// the step limits and the first step: one rule with the editor's pages (a negative or zero
	// largest step is no limit to the integrators but an error in their set-up, CVODE refuses a
	// smallest step above the largest one and runs on without either limit, a first step of
	// 5e-324 s ends every run at t = 0)
	const std::string stepProblem = s.timeStepsProblem();
	if (!stepProblem.empty())
		throw ZEK::Exception("Error initializing solver: " + stepProblem, FUNC_ID);
	// a fixed step far below the run's length would never end
	const std::string countProblem = s.fixedStepCountProblem(duration);
	if (!countProblem.empty())
		throw ZEK::Exception("Error initializing solver: " + countProblem, FUNC_ID);
	// the integer parameters are cast to int later: values beyond its range are refused here
	if (!(s.m_para[SS::P_MaxKrylovDim].value >= 1))
		throw ZEK::Exception("Error initializing solver: SolverParameter 'MaxKrylovDim' is smaller than/ equal to zero.",
							 FUNC_ID);
	// Values below 1 already have their own message above, so in effect this adds the upper limit.
	checkRange(s, SS::P_MaxKrylovDim, 1, std::numeric_limits<int>::max(), FUNC_ID);
	checkWholeNumber(s, SS::P_MaxKrylovDim, FUNC_ID);
	// CVODE's BDF methods are of order 1 to 5
	checkRange(s, SS::P_MaxOrder, 1, 5, FUNC_ID);
	checkWholeNumber(s, SS::P_MaxOrder, FUNC_ID);
	// Unlike the Krylov dimension and the order, zero is accepted here.
	checkRange(s, SS::P_MaxNonlinIter, 0, std::numeric_limits<int>::max(), FUNC_ID);
	checkWholeNumber(s, SS::P_MaxNonlinIter, FUNC_ID);
	// the band and fill widths, where the project or the command line gives them
	for (SS::para_t p : { SS::P_LESBandWidth, SS::P_PreBandWidth, SS::P_PreILUWidth }) {
		// These widths are optional. An unset one is skipped and stays unset; no default is filled
		// in.
		if (!isSet(s.m_para[p]))
			continue;
		checkRange(s, p, 0, std::numeric_limits<int>::max(), FUNC_ID);
		checkWholeNumber(s, p, FUNC_ID);
	}

	static const SS::para_t ABS_TOLS[] = { SS::P_AbsTolEnergy, SS::P_AbsTolMoisture, SS::P_AbsTolAir,
										   SS::P_AbsTolSalt, SS::P_AbsTolPollutant };
	for (SS::para_t p : ABS_TOLS) {
		// Zero is allowed for an absolute tolerance, in contrast to RelTol, which must be greater
		// than zero.
		if (s.m_para[p].value < 0)
			throw ZEK::Exception(ZEK::MessageFormatter("Error initializing solver: SolverParameter '%1' must not be "
													   "smaller than zero.")
								 .arg(KeywordList::Keyword("SolverSettings::para_t", p)), FUNC_ID);
	}

	// Same pattern as for the nonlinear coefficient: a missing value is set and announced, a given
	// one must be greater than zero.
	if (!isSet(s.m_para[SS::P_IterativeSolverConvCoeff])) {
		progress(ZEK::MessageFormatter("Automatically setting IterativeSolverConvCoeff to %1\n").arg(0.08), FUNC_ID);
		setDimensionless(s, SS::P_IterativeSolverConvCoeff, 0.08);
	}
	else if (!(s.m_para[SS::P_IterativeSolverConvCoeff].value > 0)) {
		throw ZEK::Exception("Error initializing solver: SolverParameter 'IterativeSolverConvCoeff' is smaller than/ "
							 "equal to zero.", FUNC_ID);
	}
}


void SetupChecks::checkClimateDataNeeds(const Project & project) {
	const char * const FUNC_ID = "[ModelImpl::setupClimateData]";
	// Any climate file path satisfies the needs below; the file itself is not opened here.
	if (!project.m_init.m_climateDataFilePath.str().empty())
		return;
	// Only interfaces of the detailed type are looked at. Simplified ones have to be replaced by
	// their detailed form first, as recordProblems() does.
	for (const Interface & iface : project.m_conditions.m_interfaces)
		if (iface.m_type == Interface::IT_Detailed && iface.m_climateTypeGround == Interface::CTG_GroundDIN4108_3_L1M)
			throw ZEK::Exception(ZEK::MessageFormatter("Ground interface '%1' of type '%2' requires location "
													   "temperature climate data (a climate data container).")
								 .arg(iface.m_name)
								 .arg(KeywordList::Keyword("Interface::climateTypeGround_t", iface.m_climateTypeGround)),
								 FUNC_ID);
	// Short wave radiation with an imposed flux is exempt and needs no climate file.
	for (const BoundaryCond & bc : project.m_conditions.m_boundaryConditions)
		if (bc.m_type == BoundaryCond::BT_ShortWaveRadiation && bc.m_kind != BoundaryCond::BK_ImposedFlux)
			throw ZEK::Exception(ZEK::MessageFormatter("Boundary conditions of type '%1' require weather data (a "
													   "climate data container).")
								 .arg(KeywordList::Description("BoundaryCond::condition_t", bc.m_type)), FUNC_ID);
}


void SetupChecks::checkSurfaceDirection(const Interface & iface) {
	// Only these two interface types need a direction. Others pass even when orientation and
	// inclination are missing.
	if (iface.m_type != Interface::IT_EngineeringOutdoor && iface.m_type != Interface::IT_Detailed)
		return;
	if (!iface.paraSet(Interface::IP_Orientation) || !iface.paraSet(Interface::IP_Inclination))
		throw ZEK::Exception(ZEK::MessageFormatter("Interface definition '%1' requires orientation and "
												   "inclination parameters.").arg(iface.m_name),
							 "[ModelImpl::setupClimateData]");
}


// Builds ordinary initial conditions from the two default values of the project, so that they can
// go through the same checks as those the user defined.
std::vector<InitialCond> SetupChecks::defaultInitialConditions(const Init & init) {
	InitialCond temperature;
	temperature.m_type = InitialCond::IT_Temperature;
	temperature.m_name = "Default initial temperature";
	temperature.m_value = init.m_defaultInitialCondition[Init::DIC_DefaultTemperature];
	InitialCond humidity;
	humidity.m_type = InitialCond::IT_RelativeHumidity;
	humidity.m_name = "Default initial relative humidity";
	humidity.m_value = init.m_defaultInitialCondition[Init::DIC_DefaultRelativeHumidity];
	return { temperature, humidity };
}


bool SetupChecks::skippedByTheRun(const Assignment & a) {
	const Range & r = a.m_range;
	const unsigned int unset = Range::NOT_SET;
	// One unset index is enough to make the range incomplete. An assignment located by coordinate
	// is kept even so.
	const bool incomplete = r.m_left == unset || r.m_bottom == unset || r.m_back == unset ||
							r.m_right == unset || r.m_top == unset || r.m_front == unset;
	return a.m_location != Assignment::AL_Coordinate && incomplete;
}


std::vector<std::string> SetupChecks::problems(const Project & project) {
	std::vector<std::string> found = recordProblems(project);
	const std::vector<std::string> sides = SideAssignments::problems(project);
	// the clean-up refuses a reference to nothing with the text the side check names it with
	found.erase(std::remove_if(found.begin(), found.end(), [&sides](const std::string & p) {
		return std::any_of(sides.begin(), sides.end(),
						   [&p](const std::string & side) { return p.find(side) != std::string::npos; });
	}), found.end());
	found.insert(found.end(), sides.begin(), sides.end());
	return found;
}


std::vector<std::string> SetupChecks::recordProblems(const Project & project) {
	// Comes first so that it also covers the messages of the clean-up and the preparations; it
	// lasts until the function returns.
	const Silence silence;
	std::vector<std::string> found;
	// Everything below changes this copy, so the caller's project stays as it is.
	Project prepared = project;
	std::vector<Assignment> & assignments = prepared.m_assignments.m_assignments;
	std::vector<Assignment> kept;
	// Skipped assignments are taken out before clean() and the checks, so they cause no problem
	// reports.
	for (const Assignment & a : assignments)
		if (!skippedByTheRun(a))
			kept.push_back(a);
	assignments.swap(kept);
	collect(found, [&] { prepared.clean(); });
	// The defaults join the list before recordChecks() is called, so they are checked like the
	// other initial conditions.
	for (const InitialCond & ic : defaultInitialConditions(prepared.m_init))
		prepared.m_conditions.m_initialConditions.push_back(ic);
	Conditions & conditions = prepared.m_conditions;
	for (Interface & iface : conditions.m_interfaces) {
		if (iface.m_type != Interface::IT_EngineeringIndoor && iface.m_type != Interface::IT_EngineeringOutdoor
			&& iface.m_type != Interface::IT_GroundContact)
			continue;
		collect(found, [&] {
			// The result is built in a separate object and assigned only on success. If the
			// generation throws, the problem is noted and the interface stays in its simplified
			// form for the checks that follow.
			Interface detailed;
			iface.generateDetailedInterface(detailed, conditions.m_boundaryConditions, conditions.m_climateConditions);
			iface = detailed;
		});
	}
	// the solver settings as the run takes them without command-line options
	collect(found, [&prepared] {
		const Interval & interval = prepared.m_init.m_interval;
		const ZEK::Parameter & start = interval.m_para[Interval::IP_START];
		// A copy again: the coefficients filled in by prepareSolverSettings() do not reach the
		// prepared project.
		SolverSettings settings = prepared.m_init.m_solverSettings;
		// An unset start counts as 0. With a start of 3600 s and an end at 7200 s the duration is
		// 3600 s.
		prepareSolverSettings(settings, interval.endTime() - (start.name.empty() ? 0.0 : start.value));
	});
	// The list is built only now, after the additions and replacements above, because its entries
	// refer to the records in place. The bare check is run without its section text, so a problem
	// reads as the record words it.
	for (const Check & check : recordChecks(prepared))
		collect(found, check.m_run);
	// Runs after the parameter checks. A contact condition that failed there is still prepared,
	// and what it then throws is added as a further problem.
	for (ContactCond & cc : conditions.m_contactConditions)
		collect(found, [&cc] { cc.prepareCalculation(); });
	collect(found, [&prepared] { checkClimateDataNeeds(prepared); });
	// An interface whose detailed form could not be generated is covered as well, since the
	// outdoor type is among those checked.
	for (const Interface & iface : conditions.m_interfaces)
		collect(found, [&iface] { checkSurfaceDirection(iface); });
	// data files are the run's to read
	for (ClimateCond & cc : conditions.m_climateConditions)
		if (cc.m_kind != ClimateCond::CK_TabulatedData)
			collect(found, [&cc] { cc.prepareCalculation(); });
	// a record refused by two checks is named once
	std::vector<std::string> once;
	// The first occurrence of each text is kept, so the problems stay in the order in which they
	// were found. Only identical texts are merged.
	for (const std::string & p : found)
		if (std::find(once.begin(), once.end(), p) == once.end())
			once.push_back(p);
	return once;
}

} // namespace KORVINA
