// The OUTPUTS section of a version-5 project: output grids, and output files that take quantity,
// space and time treatment from their version-5 output format.
#include "KorProjectImportDialog.h"

#include <algorithm>
#include <map>

#include <ZEK/StringUtils.h>
#include <ZEK/Unit.h>

#include <KORVINA/KeywordList.h>
#include <KORVINA/OutputGridRules.h>

#include "KorProjectImportRecords.h"

namespace {

// Turns the OUTPUTS section into the grids and output files of m_project.m_outputs. Grids are read
// first and checked against the simulation interval in m_project.m_init, so importInit() has to
// run before. A file is then accepted only if it names a grid that was kept and a format that
// exists. Formats are not stored: their quantity, space and time type are copied into the files
// that name them, with the tables translating the old quantity names. A rejected grid or file is
// reported and the loop goes on with the next.
const std::map<std::string, std::string> & fieldQuantities() {
	static const std::map<std::string, std::string> QUANTITIES = {
		{ "TEMPER", "Temperature" },
		{ "ENERGY", "EnergyDensity" },
		{ "MOISTURE", "MoistureMassDensity" },
		{ "WATERMASS", "LiquidMassDensity" },
		{ "VAPORMASS", "VaporMassDensity" },
		{ "THETAL", "LiquidContent" },
		{ "ULIQU", "MoistureMassByMass" },
		{ "OVHWATMASS", "OverhygroscopicWaterMassDensity" },
		{ "RHO_ICE", "IceMassDensity" },
		{ "RELHUM", "RelativeHumidity" },
		{ "GASPRESS", "GasPressure" },
		{ "GASPRESS_DIFF", "GasPressureOffset" },
		{ "LIQUIDPRESS", "LiquidPressure" },
		{ "CAPILLARYPRESS", "CapillaryPressure" },
		{ "VAPPRESS", "VaporPressure" },
		{ "SALTMOLAL", "Molality" },
		{ "SOLUTION", "SolutionMassDensity" },
		{ "HEATSOURCE", "SourceThermalLoad" },
		{ "CONVECTIVE_MOISTURE_SOURCE", "MoistureLoadWTAConvection" },
		{ "SATDEGREE", "LiquidVolumeRatio" },
		{ "ICE_VOLUME_RATIO", "IceVolumeRatio" },
	};
	return QUANTITIES;
}

// Searched for formats whose TYPE is not FIELD. The keywords are separate from those of the field
// table, so the format's TYPE has to be known before the lookup.
const std::map<std::string, std::string> & fluxQuantities() {
	static const std::map<std::string, std::string> QUANTITIES = {
		{ "HEATFLUX", "FluxHeatConduction" },
		{ "MOISTFLUX", "TotalFluxMoisture" },
		{ "SHWRAD", "FluxShortWaveRadiationGlobal" },
		{ "LWRAD", "FluxLongWaveRadiation" },
		{ "WATFLUX", "FluxLiquidConvection" },
		{ "VAPDIFF", "FluxVaporDiffusion" },
		{ "VAPCONV", "FluxVaporConvection" },
		{ "AIRFLUX", "FluxAirConvection" },
		{ "NORMRAIN", "FluxRain" },
	};
	return QUANTITIES;
}

/*! Version-5 space and time treatment: "SINGLE" or "NONE" 0, "MEAN" 1, "INTEGRAL" 2; -1 otherwise. */
int treatment(const std::string & value, const char * first) {
	// Compares the text, not the pointer. The word for 0 depends on the caller: "NONE" gives 0 for
	// a time type but -1 for a space type.
	if (value == first)
		return 0;
	if (value == "MEAN")
		return 1;
	if (value == "INTEGRAL")
		return 2;
	// Not usable as an enum value; the callers raise it to 0 before the cast.
	return -1;
}

/*! The name without its last "." and what follows. */
std::string withoutExtension(std::string name) {
	// Only the last dot counts: "wall.temp.out" becomes "wall.temp", a name without a dot stays as
	// it is, and ".out" becomes empty.
	const std::size_t dot = name.rfind('.');
	if (dot != std::string::npos)
		name.erase(dot);
	return name;
}

} // namespace


void KorProjectImportDialog::importOutputs() {
	std::vector<std::vector<std::string> > parts;
	// The parts are used in the order of the names given: parts[1] holds the grids, parts[2] the
	// formats and parts[3] the files.
	ZEK::explode_sections(m_sections[S_Outputs], { "GENERAL", "GRIDS", "FORMATS", "FILES" }, parts, "#;");

	appendInfo(tr("Importing GRIDS section..."));
	std::vector<std::vector<std::string> > blocks;
	explodeBlocks(parts[1], "OUTPUT_GRID", blocks);
	const std::string durationName = KORVINA::KeywordList::Keyword("Interval::para_t", KORVINA::Interval::IP_DURATION);
	const std::string stepName = KORVINA::KeywordList::Keyword("Interval::para_t", KORVINA::Interval::IP_STEPSIZE);
	for (const std::vector<std::string> & block : blocks) {
		KORVINA::OutputGrid grid;
		grid.m_name = keywordValue(block, "NAME");
		// A grid is taken whole or not at all. Once this is false the scan stops and the later
		// checks are passed over, so a grid is reported once at most.
		bool valid = true;
		for (std::size_t i = 1; i < block.size() && valid; ++i) {
			if (block[i].find("INTERVAL") == std::string::npos)
				continue;
			std::vector<std::string> tokens;
			ZEK::explodeWithFlags(lineValue(block[i]), tokens, ZEK::BLANKS, 0);
			// Two values with their units are expected: "10 d 1 h" splits into four words, giving
			// a duration of 10 d and a step of 1 h.
			if (tokens.size() != 4) {
				appendError(tr("Invalid grid definition '%1' (INTERVAL '%2'), skipped").arg(html(grid.m_name),
					html(lineValue(block[i]))));
				valid = false;
				break;
			}
			// the engine needs a duration that is not negative and a step above zero
			KORVINA::Interval interval;
			ZEK::Parameter & duration = interval.m_para[KORVINA::Interval::IP_DURATION];
			ZEK::Parameter & step = interval.m_para[KORVINA::Interval::IP_STEPSIZE];
			// The order matters: each value is tested only after it has been read successfully. A
			// duration of 0 is allowed, a step of 0 is not.
			if (!setFiniteParameter(duration, durationName, tokens[0] + " " + tokens[1]) || duration.value < 0
				|| !setFiniteParameter(step, stepName, tokens[2] + " " + tokens[3]) || step.value <= 0)
			{
				appendError(tr("Invalid grid definition '%1' (INTERVAL '%2'), skipped").arg(html(grid.m_name),
					html(lineValue(block[i]))));
				valid = false;
				break;
			}
			// the step a run can write (finite, at least 1 s)
			const std::string stepProblem = KORVINA::OutputGridRules::stepSizeProblem(step.value);
			if (!stepProblem.empty()) {
				appendError(tr("Invalid grid definition '%1' (INTERVAL '%2'): %3 Skipped.").arg(html(grid.m_name),
					html(lineValue(block[i])), html(stepProblem)));
				valid = false;
				break;
			}
			grid.m_intervals.push_back(interval);
		}
		// The checks from here on look at the intervals together and therefore wait until all of
		// them have been read. An empty grid is left to the last check.
		if (valid && !grid.m_intervals.empty()) {
			const std::string countProblem = KORVINA::OutputGridRules::outputTimesProblem(grid.m_intervals,
				m_project.m_init.m_interval.endTime());
			if (!countProblem.empty()) {
				appendError(tr("Invalid grid definition '%1' (INTERVAL): %2 Skipped.").arg(html(grid.m_name), html(countProblem)));
				valid = false;
			}
		}
		if (valid && !grid.m_intervals.empty()) {
			// a grid the run never reaches, which the solver refuses
			const std::string spanProblem = KORVINA::OutputGridRules::simulationSpanProblem(grid.m_intervals,
				m_project.m_init.m_interval.m_para[KORVINA::Interval::IP_START].value, m_project.m_init.m_interval.endTime());
			if (!spanProblem.empty()) {
				appendError(tr("Invalid grid definition '%1' (INTERVAL): %2 Skipped.").arg(html(grid.m_name), html(spanProblem)));
				valid = false;
			}
		}
		// Catches a block in which no INTERVAL line was found. Grids that failed earlier are
		// already marked invalid and do not get this message as well.
		if (valid && grid.m_intervals.empty()) {
			appendError(tr("Invalid grid definition '%1', skipped").arg(html(grid.m_name)));
			valid = false;
		}
		if (valid)
			m_project.m_outputs.m_grids.push_back(grid);
	}

	appendInfo(tr("Importing FILES section..."));
	std::vector<std::vector<std::string> > formats;
	explodeBlocks(parts[2], "OUTPUT_FORMAT", formats);
	std::vector<std::vector<std::string> > files;
	explodeBlocks(parts[3], "OUTPUT_FILE", files);
	if (!files.empty()) {
		// The project has one time unit and one binary setting for all its outputs, so both are
		// gathered over the loop and applied after it.
		std::string timeUnit;
		bool binary = false;
		for (const std::vector<std::string> & file : files) {
			KORVINA::OutputFile output;
			output.m_name = withoutExtension(keywordValue(file, "NAME"));
			output.m_gridName = keywordValue(file, "OUTPUT_GRID");
			// an output needs a grid of the project (a dropped grid is none)
			const std::vector<KORVINA::OutputGrid> & grids = m_project.m_outputs.m_grids;
			// The grid name must match exactly. Since the grids were filtered above, a file that
			// refers to a rejected one is dropped here too.
			if (std::none_of(grids.begin(), grids.end(),
				[&output](const KORVINA::OutputGrid & g) { return g.m_name == output.m_gridName; }))
			{
				appendError(tr("Invalid grid reference '%2' from output file definition '%1', skipped")
					.arg(html(output.m_name), html(output.m_gridName)));
				continue;
			}
			const std::string formatName = keywordValue(file, "OUTPUT_FORMAT");
			// Points into formats, which must not change while the pointer is in use. If two
			// formats share a name, the first is taken.
			const std::vector<std::string> * format = nullptr;
			for (const std::vector<std::string> & f : formats) {
				if (keywordValue(f, "NAME") == formatName) {
					format = &f;
					break;
				}
			}
			if (format == nullptr) {
				appendError(tr("Invalid format reference from output file definition '%1', skipped")
					.arg(html(output.m_name)));
				continue;
			}
			// Any TYPE other than FIELD, even a missing one, is handled as a flux.
			if (keywordValue(*format, "TYPE") == "FIELD") {
				const std::string type = keywordValue(*format, "FIELD_TYPE");
				const auto it = fieldQuantities().find(type);
				if (it == fieldQuantities().end()) {
					appendError(tr("Invalid or unrecognized field type '%2' in output file definition '%1', skipped")
						.arg(html(output.m_name), html(type)));
					continue;
				}
				output.m_quantity = it->second;
			}
			else {
				const std::string type = keywordValue(*format, "FLUX_TYPE");
				const auto it = fluxQuantities().find(type);
				if (it == fluxQuantities().end()) {
					appendError(tr("Invalid or unrecognized flux type '%2' in output file definition '%1', skipped")
						.arg(html(output.m_name), html(type)));
					continue;
				}
				output.m_quantity = it->second;
			}
			// the project reader needs both types: without a known one, single values at the time points
			const int space = treatment(keywordValue(*format, "SPACE_TYPE"), "SINGLE");
			// An unknown treatment of -1 becomes 0 here, while 1 and 2 pass unchanged.
			output.m_spaceType = static_cast<KORVINA::OutputFile::space_type_t>(std::max(space, 0));
			const int time = treatment(keywordValue(*format, "TIME_TYPE"), "NONE");
			output.m_timeType = static_cast<KORVINA::OutputFile::time_type_t>(std::max(time, 0));
			// The first unit found wins: with "h" in one file's format and "d" in the next, the
			// project gets "h". Files skipped above have no say in it.
			if (timeUnit.empty())
				timeUnit = keywordValue(*format, "TIME_UNIT");
			// One such format among the accepted files is enough for the warning, which is given
			// once after the loop.
			if (keywordValue(*format, "BINARY") == "yes")
				binary = true;
			m_project.m_outputs.m_outputFiles.push_back(output);
		}
		if (binary)
			appendWarning(tr("Some output file formats had binary output format selected. This has been changed "
				"to ASCII output format."));
		// If no format names a unit, the project's own default remains.
		if (!timeUnit.empty())
			m_project.m_outputs.m_timeUnit = ZEK::Unit(timeUnit);
	}
	// Stands outside the block above, so ASCII output is also set for a project without output
	// files.
	m_project.m_outputs.m_binaryFormat.set("BinaryFormat", false);
}
