/*
 * Loads a project's salt database into a salt library and builds salt solutions from the reference
 * texts of its initial conditions. init() has to come first: it creates the library, passes it
 * m_species to set up and copies the species counts into members. initSolutions() then relies on
 * that library and on m_species, and writes a solution into each initial condition of a solution
 * type. Failures detected in either step are thrown as ZEK::Exception.
 */
#include <KORVINA_MODEL/Salts.h>

#include <locale>
#include <sstream>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/MessageRouter.h>

#include <KORVINA/InitialCond.h>
#include <KORVINA/Project.h>

#include <HALITE/SaltLibrary.h>

#include <KORVINA_MODEL/ModelImpl.h>

namespace KORVINA_MODEL {

namespace {

void progress(const ZEK::MessageFormatter & msg, const char * location, int verbosity) {
	ZEK::postFormattedMessage(msg, ZEK::MessageType::Progress, location, verbosity);
}

/*! True when nothing but blanks follows the stream's read position. */
bool onlyBlanksLeft(std::istream & in) {
	in >> std::ws;
	// Tests eof() rather than the stream's general state: for "0.5" the number itself already runs
	// to the end, and skipping blanks after that may set the fail bit although nothing is left
	// over.
	return in.eof();
}

} // namespace


Salts::Salts() = default;

Salts::~Salts() = default;


// Null until init() has stored a library.
HALITE::SaltLibrary * Salts::saltLibrary() const {
	return m_libraries.empty() ? nullptr : m_libraries.front().get();
}


// Needs a completed init(), because the library pointer is used without a null test.
double Salts::molarMass() const {
	return saltLibrary()->m_molarMasses[0];
}


void Salts::init(const KORVINA::Project & project) {
	const char * const FUNC_ID = "[Salts::init]";
	try {
		// The library is stored before anything is read, so a later failure in this method leaves
		// a non-null library behind.
		m_libraries.emplace_back(new HALITE::SaltLibrary);
		HALITE::SaltLibrary & lib = *m_libraries.back();
		progress(ZEK::MessageFormatter("Setting up salt module\n"), FUNC_ID, 1);

		const KORVINA::ModelSettingsSalt & settings = project.m_init.m_modelSettingsSalt;
		if (settings.m_saltDatabase.str().empty())
			throw ZEK::Exception("Missing salt database filename.", FUNC_ID);
		if (settings.m_saltSpeciesIDs.empty())
			throw ZEK::Exception("Missing salt species ID string.", FUNC_ID);

		ZEK::MessageIndentor indent;
		progress(ZEK::MessageFormatter("Reading salt database '%1'.\n").arg(settings.m_saltDatabase.str()), FUNC_ID, 1);
		// The progress message shows the path as written in the project, while reading and its
		// error message use the path with placeholders replaced.
		const ZEK::Path resolved = settings.m_saltDatabase.withReplacedPlaceholders(project.m_placeholders);
		std::string errmsg;
		if (!lib.readDatabase(resolved.str(), errmsg))
			throw ZEK::Exception(ZEK::MessageFormatter("%1\nError reading salt database file '%2'.")
								 .arg(errmsg).arg(resolved.str()), FUNC_ID);
		progress(ZEK::MessageFormatter("Salt database read with %1 species\n")
				 .arg(static_cast<unsigned int>(lib.m_species.size())), nullptr, -1);

		// The order matters: the species must have been read before they are prepared, and
		// prepared before the selected IDs are set up for calculation.
		if (!lib.initSpeciesData(errmsg))
			throw ZEK::Exception(ZEK::MessageFormatter("%1\nError preparing salt data base for calculation.").arg(errmsg),
								 FUNC_ID);
		if (!lib.initCalculation(settings.m_saltSpeciesIDs, m_species, errmsg))
			throw ZEK::Exception(ZEK::MessageFormatter("%1\nError initializing salt library for calculation.").arg(errmsg),
								 FUNC_ID);
		if (!lib.m_singleSaltModel)
			throw ZEK::Exception("Currently only the single-salt model is implemented.", FUNC_ID);

		m_speciesCount = lib.m_calcSpeciesCount;
		m_solidCount = lib.m_solidCount;
		m_ionCount = static_cast<unsigned int>(lib.m_ionCount);
	}
	catch (ZEK::Exception & ex) {
		// Wraps the caught exception itself, whereas the handler below can carry over only the
		// what() text.
		throw ZEK::Exception(ex, "Salt module initialization failed.", FUNC_ID);
	}
	catch (std::exception & ex) {
		throw ZEK::Exception(ZEK::MessageFormatter("%1\nSalt module initialization failed.").arg(ex.what()), FUNC_ID);
	}
}


void Salts::initSolutions(const ModelImpl & model, KORVINA::Project & project) const {
	const char * const FUNC_ID = "[Salts::initSolutions]";
	// Comes before the set-up test, so a model without salt balance needs no library.
	if ((model.m_balanceFlags & BE_SALT) == 0)
		return;
	const HALITE::SaltLibrary * lib = saltLibrary();
	// Both are tested because a library can exist although its initialisation stopped before any
	// species were selected.
	if (lib == nullptr || m_species.empty())
		throw ZEK::Exception("Salt balance without salt set-up.", FUNC_ID);

	progress(ZEK::MessageFormatter("Creating salt solutions for initial conditions\n"), FUNC_ID, 1);
	ZEK::MessageIndentor indent;
	for (KORVINA::InitialCond & ic : project.m_conditions.m_initialConditions) {
		if (ic.m_type != KORVINA::InitialCond::IT_SolutionMass && ic.m_type != KORVINA::InitialCond::IT_SolutionContent)
			continue;
		KORVINA::SolutionDefinition solution;
		solution.m_name = "Solution of IC '" + ic.m_name + "'";
		std::istringstream in(ic.m_reference);
		// The classic locale fixes the decimal point as a dot, whatever the global locale is.
		in.imbue(std::locale::classic());
		if (lib->m_singleSaltModel) {
			// one number, the molality of the dissolved salt; anything after it is refused
			double m = 0;
			// "0.5 " passes and gives 0.5; "0.5 NaCl" is refused for the text after the number,
			// and an empty reference because no number can be read.
			if (!(in >> m) || !onlyBlanksLeft(in))
				throw ZEK::Exception(ZEK::MessageFormatter("Invalid number format of salt solution reference '%1' "
														   "(expected a floating point number) in initial condition '%2'.")
									 .arg(ic.m_reference).arg(ic.m_name), FUNC_ID);
			solution.m_concentrations.push_back(m);
			solution.m_speciesIDs.push_back(m_species[0]->m_name);
		}
		else {
			double c = 0;
			std::string id;
			// Reads pairs of concentration and species ID, so "0.5 NaCl" adds one entry to both
			// lists and keeps them parallel.
			while (in >> c >> id) {
				solution.m_concentrations.push_back(c);
				solution.m_speciesIDs.push_back(id);
			}
			// A read that stops before the end of the text met something that is not a number:
			// "0.5 NaCl ?" stores one pair, then fails at "?" and is refused.
			if (!in.eof())
				throw ZEK::Exception(ZEK::MessageFormatter("Invalid (number?) format of salt solution reference '%1' in "
														   "initial condition '%2'.").arg(ic.m_reference).arg(ic.m_name),
									 FUNC_ID);
		}
		// Checked before the assignment, so if this throws, the condition keeps its previous
		// definition.
		solution.checkParameters();
		ic.m_solutionDefinition = solution;
		progress(ZEK::MessageFormatter("Created solution '%1' from initial condition '%2'\n")
				 .arg(ic.m_reference).arg(ic.m_name), FUNC_ID, 1);
	}
}

} // namespace KORVINA_MODEL
