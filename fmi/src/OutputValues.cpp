#include <KORVINA_FMI/OutputValues.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/Unit.h>
#include <ZEK/UnitList.h>

#include <TABLO/Tablo.h>

#include <KORVINA_MODEL/ModelImpl.h>

namespace KORVINA_FMI {

namespace {

/*! Absolute time (s) of model time 0. */
double intervalStart(const KORVINA_MODEL::ModelImpl & model) {
	const ZEK::Parameter & start = model.m_project.m_init.m_interval.m_para[KORVINA::Interval::IP_START];
	return start.name.empty() ? 0.0 : start.value;
}

/*! True when the text file ends in the middle of a line (a file cut by hand). */
bool endsInABrokenLine(const ZEK::Path & path) {
	std::ifstream in(std::filesystem::u8path(path.str()), std::ios::binary | std::ios::ate);
	if (!in || in.tellg() <= 0)
		return false;
	in.seekg(-1, std::ios::end);
	char last = '\n';
	in.get(last);
	return last != '\n';
}

/*! What is missing of the rows up to tFile (absolute seconds, the time of the last rows written)
	of a file whose rows began at the start (absolute): a time of its grid without a row, or the
	rows end before tFile; empty when nothing is. grid is null for the pipe files, which have a
	row at every output time. */
std::string missingRows(const TABLO::Tablo & rows, const KORVINA::OutputGrid * grid, double start, double tFile) {
	const std::vector<double> & times = rows.m_timePoints;
	auto tolerance = [](double t) { return 1e-6*std::max(1.0, std::fabs(t)); };
	if (grid != nullptr) {
		double gridTime = 0;
		double due = grid->matchOutputTime(start, gridTime) ? gridTime : grid->nextOutputTime(start);
		for (const double t : times) {
			if (t > tFile + tolerance(tFile))
				break;
			if (!grid->matchOutputTime(t, gridTime) || gridTime - due > tolerance(due))
				break;
			due = grid->nextOutputTime(gridTime);
		}
		if (due <= tFile + tolerance(tFile))
			return ZEK::MessageFormatter("no row at t = %1 s").arg(due).str();
		return std::string();
	}
	if (times.empty() || times.back() < tFile - tolerance(tFile))
		return ZEK::MessageFormatter("its rows end at t = %1 s").arg(times.empty() ? start : times.back()).str();
	return std::string();
}

/*! Removes the rows after tFile (absolute seconds) from the file and continues writing behind
	the remaining rows. Returns what is missing of the rows up to then (see missingRows). */
std::string cutRows(TABLO::Tablo & file, double tFile, const KORVINA::OutputGrid * grid, double start) {
	const ZEK::Path path = file.m_filename;
	if (!path.isFile())
		return "the file is missing";
	// a line cut in two is not read as a row (reopening drops it)
	if (!file.m_binary && endsInABrokenLine(path))
		file.reopenForWriting(path);
	TABLO::Tablo existing;
	existing.read(path);
	existing.m_precision = file.m_precision;
	// the row at the restored time itself stays, as when a run is continued; the writer continues
	// behind the last row kept, whether rows were cut or not
	if (existing.truncateData(tFile + 1e-6))
		existing.write();
	file.reopenForWriting(path);
	if (!std::isfinite(tFile))
		return std::string();
	return missingRows(existing, grid, start, tFile);
}

} // namespace


bool outputValue(KORVINA_MODEL::ModelImpl & model, unsigned int index, double & value) {
	if (index >= model.m_outputFiles.size() || model.m_outputFiles[index].m_file == nullptr) {
		value = 0;
		return true;
	}
	KORVINA_MODEL::OutputFileState & state = model.m_outputFiles[index];
	if (model.m_outputValues.empty() || !model.updateOutputDataForWriting(*state.m_file, state, index, false))
		return false;
	double v = model.m_outputValues[0];
	const std::string & unitName = state.m_file->m_valueUnit;
	try {
		const ZEK::Unit unit(unitName);
		ZEK::UnitList::instance().convert(unit.baseId(), unit.id(), v);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Error converting to target unit '%1'.").arg(unitName),
							 "[KorvinaModelFMU::getRealParameter]");
	}
	value = v;
	return true;
}


std::vector<std::string> cutResultRowsAfter(KORVINA_MODEL::ModelImpl & model, double t) {
	const double start = intervalStart(model);
	const double tFile = t + start;
	std::vector<std::string> problems;
	auto check = [&](TABLO::Tablo & file, const KORVINA::OutputGrid * grid) {
		const std::string missing = cutRows(file, tFile, grid, start);
		if (!missing.empty())
			problems.push_back(ZEK::MessageFormatter("'%1': %2").arg(file.m_filename).arg(missing).str());
	};
	const std::vector<KORVINA::OutputFile> & definitions = model.m_project.m_outputs.m_outputFiles;
	for (std::size_t k = 0; k < model.m_outputFiles.size(); ++k)
		if (model.m_outputFiles[k].m_file != nullptr)
			check(*model.m_outputFiles[k].m_file, k < definitions.size() ? definitions[k].m_grid : nullptr);
	for (KORVINA_MODEL::PipeOutputFile & record : model.m_interfaceModelOutputs)
		if (record.m_file != nullptr)
			check(*record.m_file, nullptr);
	return problems;
}


std::vector<TABLO::Tablo *> resultFiles(KORVINA_MODEL::ModelImpl & model) {
	std::vector<TABLO::Tablo *> files;
	for (KORVINA_MODEL::OutputFileState & state : model.m_outputFiles)
		if (state.m_file != nullptr)
			files.push_back(state.m_file.get());
	for (KORVINA_MODEL::PipeOutputFile & record : model.m_interfaceModelOutputs)
		if (record.m_file != nullptr)
			files.push_back(record.m_file.get());
	return files;
}

} // namespace KORVINA_FMI
