#include <KORVINA_FMI/OutputValues.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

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
	of a file whose rows began at the start (absolute): a time of its grids without a row, a row
	twice, or the rows end before tFile; empty when nothing is. The pipe files hold a row at the
	times of every grid. */
std::string missingRows(const TABLO::Tablo & rows, const std::vector<const KORVINA::OutputGrid *> & grids, double start,
						double tFile) {
	const std::vector<double> & times = rows.m_timePoints;
	auto tolerance = [](double t) { return 1e-6*std::max(1.0, std::fabs(t)); };
	if (!grids.empty()) {
		// the rows at tFile itself were written too
		const KORVINA_MODEL::ModelImpl::RowFault fault =
				KORVINA_MODEL::ModelImpl::checkGridRows(times, grids, start, tFile + 2e-6*std::max(1.0, std::fabs(tFile)));
		switch (fault.m_kind) {
			case KORVINA_MODEL::ModelImpl::RowFault::None :
				return std::string();
			case KORVINA_MODEL::ModelImpl::RowFault::Twice :
				return ZEK::MessageFormatter("the row at t = %1 s is there twice (or out of time order)").arg(fault.m_t).str();
			case KORVINA_MODEL::ModelImpl::RowFault::OffGrid :
				return ZEK::MessageFormatter("its row at t = %1 s is not one of the output times").arg(fault.m_t).str();
			default :
				if (fault.m_t > tFile + tolerance(tFile))
					return std::string();
				return ZEK::MessageFormatter("no row at t = %1 s").arg(fault.m_t).str();
		}
	}
	if (times.empty() || times.back() < tFile - tolerance(tFile))
		return ZEK::MessageFormatter("its rows end at t = %1 s").arg(times.empty() ? start : times.back()).str();
	return std::string();
}

/*! The rows after kept (absolute seconds) must follow in time order behind the rows up to it:
	one out of order would stay behind the rows cut. Throws naming the file. */
void checkRowOrderAfter(const TABLO::Tablo & existing, double kept, const ZEK::Path & path) {
	const std::vector<double> & times = existing.m_timePoints;
	const std::size_t later = static_cast<std::size_t>(std::find_if(times.begin(), times.end(),
		[kept](double t) { return !(t <= kept); }) - times.begin());
	for (std::size_t i = later + 1; i < times.size(); ++i)
		if (times[i] <= kept)
			throw ZEK::Exception(ZEK::MessageFormatter("The result file '%1' was changed outside the simulation (its "
				"row %2 at t = %3 %4 lies behind a row after the state's time), so it cannot be continued from the state.")
				.arg(path).arg(i + 1).arg(times[i]).arg("s"), "[cutResultRowsAfter]");
}

/*! Throws, naming the file, unless the file can be continued by its writer from tFile (absolute
	seconds): a regular file that can be written, holding the header the writer writes (the
	check of a continued run) and the rows after tFile in time order. A missing or emptied file
	passes (it is begun anew). Changes nothing: every file is checked before any is cut. */
void checkContinuable(const TABLO::Tablo & file, double tFile) {
	const ZEK::Path path = file.m_filename;
	const std::filesystem::path fsPath = std::filesystem::u8path(path.str());
	std::error_code ec;
	const std::filesystem::file_status status = std::filesystem::status(fsPath, ec);
	if (ec || !std::filesystem::exists(status))
		return;
	if (!std::filesystem::is_regular_file(status))
		throw ZEK::Exception(ZEK::MessageFormatter("The result file '%1' is not a regular file (replaced outside the "
			"simulation?), so it cannot be continued from the state.").arg(path), "[cutResultRowsAfter]");
	if (std::filesystem::file_size(fsPath, ec) == 0 && !ec)
		return;
	if (KORVINA_MODEL::ModelImpl::resultFileWriteProtected(path))
		throw ZEK::Exception(ZEK::MessageFormatter("The result file '%1' is write-protected, so it cannot be continued "
			"from the state.").arg(path), "[cutResultRowsAfter]");
	TABLO::Tablo existing;
	bool rowsRead = true;
	try {
		try {
			existing.read(path);
		}
		catch (ZEK::Exception &) {
			// a line cut in two where its time stood is not read as a row: the header is checked
			// now, the rows once the line is dropped
			if (file.m_binary || !endsInABrokenLine(path))
				throw;
			existing.read(path, true);
			rowsRead = false;
		}
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, ZEK::MessageFormatter("The result file '%1' cannot be read (changed outside the "
			"simulation?), so it cannot be continued from the state.").arg(path), "[cutResultRowsAfter]");
	}
	// a header that no longer describes the rows this instance writes (another quantity, unit,
	// indices, form or start year): the check of a continued run
	const std::string header = KORVINA_MODEL::ModelImpl::resultHeaderDifference(existing, file);
	if (!header.empty())
		throw ZEK::Exception(ZEK::MessageFormatter("The result file '%1' holds other results than this instance "
			"writes (%2), so it cannot be continued from the state.").arg(path).arg(header), "[cutResultRowsAfter]");
	if (rowsRead)
		checkRowOrderAfter(existing, tFile + 1e-6, path);
}

/*! Removes the rows after tFile (absolute seconds) from the file and continues writing behind
	the remaining rows. Returns what is missing of the rows up to then (see missingRows), and
	what was wrong with the file (emptied, a part of a row at its end). */
std::string cutRows(TABLO::Tablo & file, double tFile, const std::vector<const KORVINA::OutputGrid *> & grids,
					double start) {
	const ZEK::Path path = file.m_filename;
	if (!path.exists())
		return "the file is missing";
	std::error_code status;
	if (!std::filesystem::is_regular_file(std::filesystem::u8path(path.str()), status))
		throw ZEK::Exception(ZEK::MessageFormatter("The result file '%1' is not a regular file (replaced outside the "
			"simulation?), so it cannot be continued from the state.").arg(path), "[cutResultRowsAfter]");
	std::string found;
	std::error_code ec;
	if (std::filesystem::file_size(std::filesystem::u8path(path.str()), ec) == 0 && !ec) {
		// emptied: begun anew as a file that holds no row yet
		file.writeHeader();
		found = "the file was empty (a new header was written)";
	}
	TABLO::Tablo existing;
	try {
		try {
			existing.read(path);
		}
		catch (ZEK::Exception &) {
			// a line cut in two where its time stood is not read as a row (reopening drops it)
			if (file.m_binary || !endsInABrokenLine(path))
				throw;
			file.reopenForWriting(path);
			found = "its last line was not a whole row and was removed";
			existing.read(path);
		}
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, ZEK::MessageFormatter("The result file '%1' cannot be read (changed outside the "
			"simulation?), so it cannot be continued from the state.").arg(path), "[cutResultRowsAfter]");
	}
	// (checked with every other file before any was changed, checkContinuable(); rows twice or
	// out of order up to the state's time are named below and stay)
	checkRowOrderAfter(existing, tFile + 1e-6, path);
	// a last row without its line break stays; a part of a row is dropped (reopening drops it)
	const std::string dropped = KORVINA_MODEL::ModelImpl::closeLastRow(existing);
	if (!dropped.empty())
		found = dropped;
	existing.m_precision = file.m_precision;
	// the row at the restored time itself stays, as when a run is continued; the writer continues
	// behind the last row kept, whether rows were cut or not
	if (existing.truncateData(tFile + 1e-6))
		existing.write();
	file.reopenForWriting(path);
	if (!std::isfinite(tFile))
		return found;
	const std::string missing = missingRows(existing, grids, start, tFile);
	if (found.empty() || missing.empty())
		return missing + found;
	return missing + "; " + found;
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
	// every file with the grids of its rows (a pipe file has a row at the times of every grid)
	std::vector<std::pair<TABLO::Tablo *, std::vector<const KORVINA::OutputGrid *> > > files;
	const std::vector<KORVINA::OutputFile> & definitions = model.m_project.m_outputs.m_outputFiles;
	for (std::size_t k = 0; k < model.m_outputFiles.size(); ++k)
		if (model.m_outputFiles[k].m_file != nullptr) {
			std::vector<const KORVINA::OutputGrid *> grids;
			if (k < definitions.size() && definitions[k].m_grid != nullptr)
				grids.push_back(definitions[k].m_grid);
			files.emplace_back(model.m_outputFiles[k].m_file.get(), grids);
		}
	std::vector<const KORVINA::OutputGrid *> allGrids;
	for (const KORVINA::OutputGrid & grid : model.m_project.m_outputs.m_grids)
		allGrids.push_back(&grid);
	for (KORVINA_MODEL::PipeOutputFile & record : model.m_interfaceModelOutputs)
		if (record.m_file != nullptr)
			files.emplace_back(record.m_file.get(), allGrids);
	// every file is checked before any is cut: a refused restore leaves them all as they were
	for (const auto & f : files)
		checkContinuable(*f.first, tFile);
	std::vector<std::string> problems;
	for (const auto & f : files) {
		const std::string missing = cutRows(*f.first, tFile, f.second, start);
		if (!missing.empty())
			problems.push_back(ZEK::MessageFormatter("'%1': %2").arg(f.first->m_filename).arg(missing).str());
	}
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

bool rowTimeEndingAt(KORVINA_MODEL::ModelImpl & model, const TABLO::Tablo & file, std::uintmax_t size, double & t) {
	std::ifstream in(std::filesystem::u8path(file.m_filename.str()), std::ios::binary);
	if (!in || size == 0)
		return false;
	double fileTime = 0;
	if (file.m_binary) {
		const std::uintmax_t record = 8u*(static_cast<std::uintmax_t>(file.m_nValues) + 1u);
		if (size < record)
			return false;
		in.seekg(static_cast<std::streamoff>(size - record));
		if (!in.read(reinterpret_cast<char *>(&fileTime), 8))
			return false;
	}
	else {
		// the line that ends with the byte before size (longer lines are read in larger pieces)
		std::string line;
		for (std::uintmax_t chunk = 512;; chunk *= 16) {
			const std::uintmax_t length = std::min(size, chunk);
			std::string bytes(static_cast<std::size_t>(length), '\0');
			in.clear();
			in.seekg(static_cast<std::streamoff>(size - length));
			if (!in.read(&bytes[0], static_cast<std::streamsize>(length)) || bytes.back() != '\n')
				return false;
			const std::size_t lineBreak = bytes.size() >= 2 ? bytes.rfind('\n', bytes.size() - 2) : std::string::npos;
			if (lineBreak != std::string::npos) {
				line = bytes.substr(lineBreak + 1);
				break;
			}
			if (length == size)
				return false;
		}
		const char * begin = line.c_str();
		char * stop = nullptr;
		fileTime = std::strtod(begin, &stop);
		if (stop == begin || (*stop != ' ' && *stop != '\t'))
			return false;
	}
	try {
		const ZEK::Unit unit(file.m_timeUnit);
		ZEK::UnitList::instance().convert(unit.id(), unit.baseId(), fileTime);
	}
	catch (ZEK::Exception &) {
		return false;
	}
	t = fileTime - intervalStart(model);
	return std::isfinite(t);
}

} // namespace KORVINA_FMI
