// The result file of every output definition: header from the definition and its quantity,
// created anew or, when a run is continued, reopened for appending.

#include <KORVINA_MODEL/ModelImpl.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <filesystem>
#include <limits>
#include <set>
#include <sstream>

#include <ZEK/Exception.h>
#include <ZEK/FileStreams.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/SafeFileReplacement.h>
#include <ZEK/UnitList.h>

#include <KORVINA/FileNameCheck.h>
#include <KORVINA/OutputFile.h>
#include <KORVINA/OutputGrid.h>

#include <TABLO/Tablo.h>

#include <ODEKIT/SolverControlFramework.h>

namespace KORVINA_MODEL {

namespace {

const char * const FUNC_ID = "[ModelImpl::createTabloFiles]";

typedef KORVINA::OutputFile OF;

/*! Time of the last complete block of a restart file (blocks of time, count and count values);
	0 when the file cannot be read or holds no complete block. */
double lastRestartTime(const ZEK::Path & path) {
	std::ifstream in;
	if (!ZEK::openInputFileStream(in, path, std::ios_base::binary))
		return 0;
	in.seekg(0, std::ios_base::end);
	const std::streamoff size = in.tellg();
	in.seekg(0);
	double last = 0;
	std::streamoff pos = 0;
	for (;;) {
		double t = 0;
		std::uint32_t count = 0;
		if (!in.read(reinterpret_cast<char *>(&t), sizeof(t)) || !in.read(reinterpret_cast<char *>(&count), sizeof(count)))
			break;
		pos += static_cast<std::streamoff>(sizeof(t) + sizeof(count) + count * sizeof(double));
		// a block cut short by an aborted write does not count
		if (pos > size)
			break;
		last = t;
		in.seekg(pos);
	}
	return last;
}

/*! SPACE_TYPE of a definition's space type: Min and Max are written as MEAN. */
int headerSpaceType(int spaceType) {
	switch (spaceType) {
		case OF::OST_SINGLE :	return TABLO::Tablo::ST_SINGLE;
		case OF::OST_INTEGRAL :	return TABLO::Tablo::ST_INTEGRAL;
		default :				return TABLO::Tablo::ST_MEAN;
	}
}

/*! TIME_TYPE of a definition's time type: Min and Max are written as MEAN. */
int headerTimeType(int timeType) {
	switch (timeType) {
		case OF::OTT_NONE :		return TABLO::Tablo::TT_NONE;
		case OF::OTT_INTEGRAL :	return TABLO::Tablo::TT_INTEGRAL;
		default :				return TABLO::Tablo::TT_MEAN;
	}
}

/*! The header fields a continued run must find in the existing file. */
struct ExpectedHeader {
	int							m_spaceType = 0;
	int							m_timeType = 0;
	std::vector<std::uint32_t>	m_indices;
	std::string					m_timeUnit;
	/*! Empty when no unit was requested. */
	std::string					m_requestedUnit;

	/*! Throws when the existing file holds other data than the definition produces. */
	void check(const TABLO::Tablo & existing) const {
		const char * const prefix = "Mismatching contents of existing Tablo file and data to be appended: ";
		if (existing.m_spaceType != m_spaceType || existing.m_timeType != m_timeType)
			throw ZEK::Exception(std::string(prefix) + "SPACE_TYPE or TIME_TYPE is different.", FUNC_ID);
		if (existing.m_indices != m_indices)
			throw ZEK::Exception(std::string(prefix) + "INDICES (selection) is different.", FUNC_ID);
		if (existing.m_timeUnit != m_timeUnit)
			throw ZEK::Exception(std::string(prefix) + "TIME_UNIT is different.", FUNC_ID);
		if (!m_requestedUnit.empty() && existing.m_valueUnit != m_requestedUnit)
			throw ZEK::Exception(std::string(prefix) + "VALUE_UNIT is different.", FUNC_ID);
	}
};

/*! Throws when a row of an existing file is not later than the row before it (the rows after the
	restart time too: one earlier than the restart time would be kept). */
void checkRowOrder(const TABLO::Tablo & existing) {
	const std::vector<double> & times = existing.m_timePoints;
	for (std::size_t i = 1; i < times.size(); ++i)
		if (!(times[i] > times[i - 1]))
			throw ZEK::Exception(ZEK::MessageFormatter("Mismatching contents of existing Tablo file '%5' and data to be "
													   "appended: its row %1 (t = %2 %3) is not later than the row "
													   "before it (t = %4 %3).").arg(i + 1).arg(times[i])
								 .arg("s").arg(times[i - 1]).arg(existing.m_filename), "[checkRowOrder]");
}

/*! Throws when the rows of an existing file up to tRestart are not exactly the times of the grid
	from tStart on: a continued run would append the rows of a changed grid to those of the old one.
	A file of pipe results (of no definition) holds the times of every grid. */
void checkRowsOnGrid(const TABLO::Tablo & existing, const OF * of, const std::vector<KORVINA::OutputGrid> & allGrids,
					 double tStart, double tRestart) {
	std::vector<const KORVINA::OutputGrid *> grids;
	if (of != nullptr) {
		if (of->m_grid == nullptr)
			return;
		grids.push_back(of->m_grid);
	}
	else {
		for (const KORVINA::OutputGrid & grid : allGrids)
			grids.push_back(&grid);
	}
	const ModelImpl::RowFault fault = ModelImpl::checkGridRows(existing.m_timePoints, grids, tStart, tRestart);
	if (fault.m_kind == ModelImpl::RowFault::None)
		return;
	const std::string changed = of != nullptr
			? ZEK::MessageFormatter("The output grid '%1' of output file '%2' was changed since the results in '%3' "
				"were written, or the file was edited: ").arg(of->m_grid->m_name).arg(of->m_name).arg(existing.m_filename).str()
			: ZEK::MessageFormatter("The rows of '%1' are not those of the output grids (the file was changed since "
				"it was written, or the grids were): ").arg(existing.m_filename).str();
	const std::string advice = " A continued run would write the rows of two grids into one file. Start the "
		"run again without -r, or restore the grid the run was started with.";
	std::string what;
	switch (fault.m_kind) {
		case ModelImpl::RowFault::OffGrid :
			what = ZEK::MessageFormatter("its row at t = %1 s is not one of the grid's times.").arg(fault.m_t).str();
			break;
		case ModelImpl::RowFault::Twice :
			what = ZEK::MessageFormatter("its row at t = %1 s is there twice (or out of time order).").arg(fault.m_t).str();
			break;
		default :
			what = ZEK::MessageFormatter("the grid's time t = %1 s has no row.").arg(fault.m_t).str();
	}
	throw ZEK::Exception(changed + what + advice, FUNC_ID);
}

void postNotGenerated(const std::string & quantity) {
	ZEK::postFormattedMessage(ZEK::MessageFormatter("Quantity with ID name '%1' is not being generated with current "
													"set of selected modules. Output is ignored.").arg(quantity),
							  ZEK::MessageType::Warning, FUNC_ID, 1);
}

} // namespace


void ModelImpl::createTabloFiles(const std::string & geoFileName, std::uint32_t geoFileHash, bool restart) {
	const KORVINA::Outputs & outputs = m_project.m_outputs;
	const bool binary = !outputs.m_binaryFormat.name.empty() && outputs.m_binaryFormat.state;

	// a continued run rewrites the rows after the time it continues from
	double tRestart = 0;
	if (restart) {
		const ZEK::Path restartFile(m_dirs.varDir.str() + "/restart.bin");
		// a pipe or a device there is not opened: reading it would wait for a writer
		std::error_code ec;
		const std::filesystem::file_status status = std::filesystem::status(restartFile.str(), ec);
		if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
			throw ZEK::Exception(ZEK::MessageFormatter("The restart file '%1' is not a regular file.")
								 .arg(restartFile), FUNC_ID);
		tRestart = lastRestartTime(restartFile);
		// a damaged last block would cut the rows at a wrong time before the solver refuses it
		double tChecked = 0;
		std::vector<double> block;
		if (tRestart > 0 && !ODEKIT::SolverControlFramework::lastRestartBlock(restartFile, tChecked, block))
			throw ZEK::Exception(ZEK::MessageFormatter("The last block of the restart file '%1' does not match its "
				"checksum (or has none): the file is damaged or was written by an older solver version. The result "
				"files are left as they are; start the run again without -r.").arg(restartFile), FUNC_ID);
		// the restart data of another project (or of changed inputs) would continue a foreign state
		if (tRestart > 0) {
			if (block.size() < 4)
				checkContinuationHash(nullptr, restartFile);
			else
				checkContinuationHash(block.data() + block.size() - 1, restartFile);
		}
		// a run set to end before the time it reached would write nothing and record a wrong span
		if (tRestart > tEnd() + 1e-6*std::max(1.0, std::fabs(tEnd())))
			throw ZEK::Exception(ZEK::MessageFormatter("The run already reached t = %1 s (%2), after the end of the "
				"run as set now (t = %3 s); a continued run must end later. The result files are left as they are; "
				"set a later end (Duration or End) or start the run again without -r.")
				.arg(tRestart).arg(simTime2DateTimeString(tRestart)).arg(tEnd()).str(), FUNC_ID);
		tRestart += intervalStart();
	}
	m_restartRowsTime = tRestart;

	for (unsigned int k = 0; k < m_outputFiles.size(); ++k) {
		const OF & of = outputs.m_outputFiles[k];
		OutputFileState & state = m_outputFiles[k];
		try {
			TABLO::Tablo & file = *state.m_file;
			// the name becomes a file name in the results directory
			KORVINA::checkSafeFileName(of.m_name, "output file", FUNC_ID);
			if (of.m_name.empty() || of.m_name == ".")
				throw ZEK::Exception(ZEK::MessageFormatter("Invalid name '%1' of output file: %2, which is not allowed "
														   "in a name that is used as file name.").arg(of.m_name)
									 .arg(of.m_name.empty() ? "the name is empty" : "the name is '.'"), FUNC_ID);
			file.m_startYear = m_project.m_init.m_intpara[KORVINA::Init::IP_StartYear].value;
			file.m_binary = binary;
			file.m_filename = ZEK::Path(m_dirs.resultsDir.str() + "/" + of.m_name);
			file.adjustFileName();
			file.m_projectFile = m_projectFileName;

			ZEK::Quantity quantity;
			try {
				const std::set<ZEK::Quantity> candidates = m_quantityManager.quantitiesWithName(of.m_quantity);
				if (candidates.empty()) {
					postNotGenerated(of.m_quantity);
					state.m_file.reset();
					continue;
				}
				if (candidates.size() > 2)
					throw ZEK::Exception(ZEK::MessageFormatter("Ambiguous definition of quantities with ID name '%1' "
															   "from selected modules (more than 2).").arg(of.m_quantity), FUNC_ID);
				quantity = *candidates.begin();
				try {
					state.m_quantityIndex = static_cast<int>(resolveReadQuantityIndex(quantity));
				}
				catch (ZEK::Exception &) {
					postNotGenerated(of.m_quantity);
					state.m_file.reset();
					continue;
				}
				if (candidates.size() == 2) {
					const ZEK::Quantity & boundary = *candidates.rbegin();
					if (quantity.m_type != ZEK::Quantity::FLUX || boundary.m_type != ZEK::Quantity::BCFLUX)
						throw ZEK::Exception(ZEK::MessageFormatter("Invalid definition of flux quantity. Expected "
																   "quantities with ID name '%1' to be of type FLUX and BCFLUX.")
											 .arg(of.m_quantity), FUNC_ID);
					try {
						state.m_boundaryQuantityIndex = static_cast<int>(resolveQuantityIndex(boundary));
					}
					catch (ZEK::Exception &) {
						ZEK::postFormattedMessage(ZEK::MessageFormatter("Boundary flux with ID name '%1' is not being "
																		"generated with current set of selected modules. "
																		"Output flux, if requested, will be always 0.")
												  .arg(of.m_quantity), ZEK::MessageType::Warning, FUNC_ID, 1);
						state.m_boundaryQuantityIndex = -1;
					}
				}
				else {
					state.m_boundaryQuantityIndex = state.m_quantityIndex;
				}
			}
			catch (ZEK::Exception & ex) {
				throw ZEK::Exception(ex, ZEK::MessageFormatter("Error initializing output file '%1'").arg(of.m_name), FUNC_ID);
			}

			switch (quantity.m_type) {
				case ZEK::Quantity::STATE :
				case ZEK::Quantity::SOURCE :
					file.m_type = TABLO::Tablo::T_FIELD; break;
				case ZEK::Quantity::FLUX :
				case ZEK::Quantity::BCFLUX :
					file.m_type = TABLO::Tablo::T_FLUX; break;
				case ZEK::Quantity::INTERFACE :
				case ZEK::Quantity::LOAD :
					file.m_type = TABLO::Tablo::T_REFERENCE; break;
				default :
					throw ZEK::Exception(ZEK::MessageFormatter("Quantity '%1' does not have a valid type.")
										 .arg(of.m_quantity), FUNC_ID);
			}
			state.m_quantityType = quantity.m_type;

			file.m_spaceType = headerSpaceType(of.m_spaceType);
			file.m_timeType = headerTimeType(of.m_timeType);

			// unit of the quantity integrated over space and/or time as the definition asks
			const ZEK::Unit unit = ZEK::UnitList::instance().integralQuantity(quantity.m_defaultUnit,
				of.m_spaceType == OF::OST_INTEGRAL, of.m_timeType == OF::OTT_INTEGRAL);
			file.m_valueUnit = unit.name();
			std::string requestedUnit;
			if (!of.m_unit.empty()) {
				if (ZEK::UnitList::instance().find(of.m_unit) == nullptr)
					throw ZEK::Exception(ZEK::MessageFormatter("Invalid unit %1 requested for output file %2.")
										 .arg(of.m_unit).arg(of.m_name), FUNC_ID);
				const ZEK::Unit requested(of.m_unit);
				if (requested.baseId() != unit.baseId())
					throw ZEK::Exception(ZEK::MessageFormatter("Unit %1 requested for output file %2 cannot be converted "
															   "to base unit %3 defined for output quantity %4.")
										 .arg(of.m_unit).arg(of.m_name).arg(unit.name()).arg(of.m_quantity), FUNC_ID);
				requestedUnit = requested.name();
				file.m_valueUnit = requestedUnit;
			}

			file.m_timeUnit = outputs.m_timeUnit.name();
			file.m_quantity = quantity.m_description;
			file.m_quantityKW = quantity.m_name;
			file.m_precision = outputs.m_intpara[KORVINA::Outputs::IP_AsciiPrecision].value;
			file.m_indices.clear();
			if (file.m_type != TABLO::Tablo::T_REFERENCE)
				for (int index : of.m_indices)
					file.m_indices.push_back(static_cast<std::uint32_t>(index));

			if (file.m_type == TABLO::Tablo::T_FLUX) {
				for (std::uint32_t side : file.m_indices) {
					if (m_sides[side].m_interface != nullptr)
						continue;
					state.m_boundarySignConvention = false;
					if (quantity.m_type == ZEK::Quantity::BCFLUX)
						throw ZEK::Exception(ZEK::MessageFormatter("Quantity '%1' selects a boundary flux [BCFLUX] but is "
																   "assigned to an internal side.").arg(of.m_quantity), FUNC_ID);
				}
				if (state.m_boundarySignConvention)
					ZEK::postFormattedMessage(ZEK::MessageFormatter("Output definition '%1' is only assigned to boundary "
																	"sides, therefore boundary flux sign convention is used.\n")
											  .arg(of.m_name), ZEK::MessageType::Progress, FUNC_ID, 1);
				else
					ZEK::postFormattedMessage(ZEK::MessageFormatter("Output definition '%1' is assigned to at least one "
																	"internal side, therefore field flux sign convention is used.\n")
											  .arg(of.m_name), ZEK::MessageType::Progress, FUNC_ID, 1);
			}

			file.m_geoFile = ZEK::Path(geoFileName);
			file.m_geoFileHash = geoFileHash;

			if (!restart) {
				file.writeHeader();
				continue;
			}

			ExpectedHeader expected;
			expected.m_spaceType = file.m_spaceType;
			expected.m_timeType = file.m_timeType;
			expected.m_indices = file.m_indices;
			expected.m_timeUnit = file.m_timeUnit;
			expected.m_requestedUnit = requestedUnit;

			// a directory or a FIFO in the file's place is not continued (reading a FIFO would wait for a
			// writer); the run is refused with the entry left as it is
			std::error_code sizeError;
			{
				const std::filesystem::file_status status =
						std::filesystem::status(std::filesystem::u8path(file.m_filename.str()), sizeError);
				if (!sizeError && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
					throw ZEK::Exception(ZEK::MessageFormatter("Output file '%1' is not a regular file: the run cannot "
															   "be continued.").arg(file.m_filename), FUNC_ID);
				sizeError.clear();
			}
			// an emptied file is begun anew, as a missing one
			if (file.m_filename.isFile()
				&& std::filesystem::file_size(std::filesystem::u8path(file.m_filename.str()), sizeError) == 0 && !sizeError) {
				ZEK::postFormattedMessage(ZEK::MessageFormatter("Output file '%1' is empty: a new file is created.")
										  .arg(file.m_filename), ZEK::MessageType::Warning, FUNC_ID, -1);
				std::filesystem::remove(std::filesystem::u8path(file.m_filename.str()), sizeError);
			}
			bool readable = false;
			if (tRestart > 0 && file.m_filename.isFile()) {
				TABLO::Tablo existing;
				try {
					existing.read(file.m_filename);
					readable = true;
				}
				catch (ZEK::Exception & ex) {
					// the rows it holds would be lost or written twice: the file is kept as it is
					throw ZEK::Exception(ex, ZEK::MessageFormatter("Cannot read output file '%1' (changed outside the "
																   "simulation?): the run cannot be continued.")
										 .arg(file.m_filename), FUNC_ID);
				}
				if (readable) {
					// a last row without its line break is kept; a part of a row is named
					const std::string dropped = closeLastRow(existing);
					if (!dropped.empty())
						ZEK::postFormattedMessage(ZEK::MessageFormatter("Output file '%1': %2.").arg(file.m_filename)
												  .arg(dropped), ZEK::MessageType::Warning, FUNC_ID, -1);
					// checked before anything is removed, so that a refused continuation keeps the file as it was
					try {
						expected.check(existing);
					}
					catch (ZEK::Exception & ex) {
						throw ZEK::Exception(ex, ZEK::MessageFormatter("Output file '%1' cannot be continued.")
											 .arg(file.m_filename), FUNC_ID);
					}
					checkRowsOnGrid(existing, &of, outputs.m_grids, intervalStart(), tRestart);
					// the rows after the restart time are removed, but one out of time order among them would stay
					checkRowOrder(existing);
					// the continued run writes the rows after the restart time; a row at that time is not
					// written again and stays
					existing.m_precision = file.m_precision;
					if (existing.truncateData(tRestart + 1e-6))
						existing.write();
				}
			}
			if (!file.m_filename.isFile()) {
				if (tRestart <= 0)
					ZEK::postFormattedMessage(ZEK::MessageFormatter("Cannot read output file: '%1'. Expected existing file "
																	"to append data to. A new file is created.")
											  .arg(ZEK::MessageFormatter("File '%1' does not exist.").arg(file.m_filename).str()),
											  ZEK::MessageType::Warning, FUNC_ID, -1);
				file.writeHeader();
				continue;
			}
			// (the reader clears the object, the name included)
			const ZEK::Path path = file.m_filename;
			file.reopenForWriting(path);
			expected.check(file);
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, ZEK::MessageFormatter("Error opening/creating output file #%1, '%2'.")
								 .arg(k).arg(of.m_name), FUNC_ID);
		}
	}
}

void ModelImpl::checkRowsOnGrids(const TABLO::Tablo & existing, const KORVINA::OutputFile * of,
								 const std::vector<KORVINA::OutputGrid> & grids, double tStart, double tRestart) {
	checkRowsOnGrid(existing, of, grids, tStart, tRestart);
}


ModelImpl::RowFault ModelImpl::checkGridRows(const std::vector<double> & times,
											  const std::vector<const KORVINA::OutputGrid *> & grids, double tStart,
											  double tUpTo) {
	RowFault fault;
	if (grids.empty())
		return fault;
	auto within = [](double a, double b) {
		return std::isfinite(a) && std::isfinite(b) && std::fabs(a - b) <= 1e-12*std::max(1.0, std::fabs(b)) + 1e-12;
	};
	auto match = [&](double t, double & gridTime) {
		for (const KORVINA::OutputGrid * grid : grids)
			if (grid->matchOutputTime(t, gridTime))
				return true;
		return false;
	};
	// the earliest grid time after t; a time of another grid that meets t within the tolerance was
	// written with t's row
	auto nextAfter = [&](double t) {
		double next = std::numeric_limits<double>::max();
		for (const KORVINA::OutputGrid * grid : grids) {
			double n = grid->nextOutputTime(t);
			while (within(n, t) && n < std::numeric_limits<double>::max()) {
				const double later = grid->nextOutputTime(n);
				if (!(later > n))
					break;
				n = later;
			}
			next = std::min(next, n);
		}
		return next;
	};
	double gridTime = 0;
	double due = match(tStart, gridTime) ? gridTime : nextAfter(tStart);
	double last = -std::numeric_limits<double>::infinity();
	bool first = true;
	for (const double t : times) {
		if (t > tUpTo + 1e-6*std::max(1.0, std::fabs(tUpTo)))
			break;
		// a run started off the grids writes its start values first
		if (first && within(t, tStart) && !match(t, gridTime)) {
			first = false;
			last = t;
			continue;
		}
		first = false;
		if (!match(t, gridTime)) {
			fault.m_kind = RowFault::OffGrid;
			fault.m_t = t;
			return fault;
		}
		if (gridTime <= last || within(gridTime, last)) {
			fault.m_kind = RowFault::Twice;
			fault.m_t = t;
			return fault;
		}
		// both are the grids' own times: one later than the due one leaves that without a row
		if (gridTime > due && !within(gridTime, due)) {
			fault.m_kind = RowFault::Missing;
			fault.m_t = due;
			return fault;
		}
		last = gridTime;
		due = nextAfter(gridTime);
	}
	if (due < tUpTo - 1e-6) {
		fault.m_kind = RowFault::Missing;
		fault.m_t = due;
	}
	return fault;
}


std::string ModelImpl::closeLastRow(TABLO::Tablo & existing) {
	if (existing.m_binary || existing.m_timePoints.empty())
		return std::string();
	const std::filesystem::path path = std::filesystem::u8path(existing.m_filename.str());
	char last = '\n';
	{
		std::ifstream in(path, std::ios::binary | std::ios::ate);
		if (!in || in.tellg() <= 0)
			return std::string();
		in.seekg(-1, std::ios::end);
		in.get(last);
	}
	if (last == '\n' || last == '\r')
		return std::string();
	// the numbers behind the time of a row
	auto numbers = [](const std::string & text, bool & allNumbers) {
		std::size_t count = 0;
		allNumbers = true;
		std::istringstream in(text);
		std::string word;
		while (in >> word) {
			++count;
			std::size_t used = 0;
			try {
				const double v = std::stod(word, &used);
				allNumbers = allNumbers && used == word.size() && std::isfinite(v);
			}
			catch (std::exception &) {
				allNumbers = false;
			}
		}
		return count;
	};
	const std::size_t n = existing.m_timePoints.size();
	const std::string row = n <= existing.m_rawTextRows.size() ? existing.m_rawTextRows[n - 1] : std::string();
	bool whole = false;
	const std::size_t count = numbers(row, whole);
	// the writer ends every value with a tab: a line cut within its last number does not
	whole = whole && !row.empty() && (row.back() == '\t' || row.back() == ' ');
	if (n >= 2 && n <= existing.m_rawTextRows.size()) {
		bool before = false;
		whole = whole && count == numbers(existing.m_rawTextRows[n - 2], before);
	}
	else {
		whole = whole && count > 0;
	}
	if (whole) {
		// the file is the run's own: another name of it (a backup made with hard links) and the
		// file a link at its name names keep their bytes, a write-protected file is refused
		std::error_code ec;
		const std::uintmax_t size = std::filesystem::file_size(path, ec);
		std::ofstream out;
		std::string reason;
		if (ec || !ZEK::SafeFileReplacement::openAsNewFile(out, existing.m_filename, size, reason))
			throw ZEK::Exception(reason.empty() ? ZEK::SafeFileReplacement::withReason(ZEK::MessageFormatter(
				"Couldn't write file '%1'.").arg(existing.m_filename).str(), ec.value()) : reason,
				"[ModelImpl::closeLastRow]");
		errno = 0;
		out << '\n';
		out.close();
		if (!out)
			throw ZEK::Exception(ZEK::SafeFileReplacement::withReason(ZEK::MessageFormatter(
				"Couldn't write file '%1'.").arg(existing.m_filename).str(), errno), "[ModelImpl::closeLastRow]");
		return std::string();
	}
	const double t = existing.m_timePoints.back();
	existing.m_timePoints.pop_back();
	if (existing.m_values.size() > existing.m_timePoints.size())
		existing.m_values.resize(existing.m_timePoints.size());
	if (existing.m_rawTextRows.size() > existing.m_timePoints.size())
		existing.m_rawTextRows.resize(existing.m_timePoints.size());
	existing.m_firstValues.clear();
	return ZEK::MessageFormatter("its last line (t = %1 s) is not a whole row and was removed").arg(t).str();
}

} // namespace KORVINA_MODEL
