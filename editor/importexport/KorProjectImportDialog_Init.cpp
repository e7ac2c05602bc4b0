// The INIT section of a version-5 project: balance equations, simulation interval, salt settings.
#include "KorProjectImportDialog.h"

#include <cmath>
#include <limits>
#include <set>

#include <QLocale>

#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/StringUtils.h>
#include <ZEK/Time.h>

#include <KORVINA/KeywordList.h>
#include <KORVINA/ParameterRules.h>
#include <KORVINA/PhysicalRange.h>

#include "KorProjectImportRecords.h"

namespace {

/*! The longest span of time a simulation covers (1000 years), in s. */
const double MAX_SECONDS = 1000 * 365 * 86400.0;

} // namespace


// Fills m_project.m_init and must run before importOutputs(), which checks the output grids
// against the start and end time set here. A bad start time or year ends the method with an
// exception, whereas a bad duration is only reported.
void KorProjectImportDialog::importInit() {
	const std::vector<std::string> & lines = m_sections[S_Init];
	KORVINA::Init & init = m_project.m_init;

	std::vector<std::string> tokens;
	ZEK::explodeWithFlags(keywordValue(lines, "BALANCE_EQUATIONS"), tokens, ZEK::BLANKS, 0);
	// As a set, the equations can be listed in any order and more than once.
	const std::set<std::string> equations(tokens.begin(), tokens.end());
	std::string module;
	// SALT alone decides the module, whatever else is listed. Otherwise the name is put together
	// in a fixed order: "MOISTURE ENERGY" gives "BEHeatMoisture", and an empty list gives just
	// "BE".
	if (equations.count("SALT"))
		module = "BEHeatMoistureSalt";
	else {
		module = "BE";
		if (equations.count("ENERGY"))
			module += "Heat";
		if (equations.count("AIR"))
			module += "Air";
		if (equations.count("MOISTURE"))
			module += "Moisture";
	}
	init.m_balanceEquationModule = module;
	appendInfo(tr("Balance equation module: %1").arg(html(module)));

	// The try block spans all three time settings, so that each exception leaves with the same
	// context added to its own message.
	try {
		const std::string startTime = keywordValue(lines, "START_TIME");
		if (!startTime.empty()) {
			// the whole first word a number: "0,5" is none
			double start = std::numeric_limits<double>::quiet_NaN();
			const std::string first = startTime.substr(0, startTime.find_first_of(" \t"));
			if (!readNumberToken(first, start))
				start = std::numeric_limits<double>::quiet_NaN();
			// not before the start of the year, within the years a simulation can cover
			if (!std::isfinite(start) || start < 0 || start > MAX_SECONDS)
				throw ZEK::Exception(ZEK::MessageFormatter("Could not convert '%1' into value of START_TIME.")
					.arg(startTime), "[string2val]");
			init.m_interval.m_para[KORVINA::Interval::IP_START].value = start;
		}
		const std::string startYear = keywordValue(lines, "START_YEAR");
		if (!startYear.empty()) {
			int year = 0;
			// At most six characters, all digits or signs, so the number cannot overflow an int:
			// "2007" passes, "2007.5" does not. Misplaced signs as in "20-7" get through here and
			// are left to the conversion.
			bool ok = startYear.find_first_not_of("+-0123456789") == std::string::npos && startYear.size() < 7;
			try {
				if (ok)
					year = ZEK::string2val<int>(startYear);
			}
			catch (ZEK::Exception &) {
				ok = false;
			}
			// the project's own rule of the start year
			const KORVINA::ParameterRules::IntegerRange range = KORVINA::ParameterRules::integerRange("StartYear");
			if (!ok || year < range.minimum || year > range.maximum)
				throw ZEK::Exception(ZEK::MessageFormatter("Could not convert '%1' into value of START_YEAR.")
					.arg(startYear), "[string2val]");
			init.m_intpara[KORVINA::Init::IP_StartYear].value = year;
		}
		const std::string duration = keywordValue(lines, "DURATION");
		ZEK::Parameter & durationPara = init.m_interval.m_para[KORVINA::Interval::IP_DURATION];
		// The text is read into a separate parameter first, so a failed or out-of-range value
		// cannot damage the default duration.
		ZEK::Parameter read;
		if (!duration.empty()) {
			// the simulation duration's rule of the solver (1 s to 1000 a)
			if (setFiniteParameter(read, KORVINA::KeywordList::Keyword("Interval::para_t", KORVINA::Interval::IP_DURATION),
					duration) && KORVINA::PhysicalRange::problem(KORVINA::PhysicalRange::SimulationDuration, read.value).empty())
				durationPara = read;
			else
				appendError(tr("Invalid DURATION '%1', the default duration is kept").arg(html(duration)));
		}
		// Refers to the element that may just have been assigned, so the message shows the
		// duration in force, be it imported or default.
		const ZEK::Parameter & d = init.m_interval.m_para[KORVINA::Interval::IP_DURATION];
		appendInfo(tr("Simulation time: start in year %1, at %2 s, duration %3")
			.arg(init.m_intpara[KORVINA::Init::IP_StartYear].value)
			.arg(QString::number(init.m_interval.m_para[KORVINA::Interval::IP_START].value, 'g',
				QLocale::FloatingPointShortest))
			.arg(html(ZEK::Time::formatDurationInUnit(d.value, d.IO_unit.name()))));
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error converting simulation interval.", "[KorProjectImportDialog::importInit]");
	}

	// Both salt settings are taken over even if they are empty or the module has no salt balance.
	init.m_modelSettingsSalt.m_saltDatabase = ZEK::Path(keywordValue(lines, "SALT_DATABASE"));
	init.m_modelSettingsSalt.m_saltSpeciesIDs = keywordValue(lines, "SALT_SPECIES_IDS");
}
