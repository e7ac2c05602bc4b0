// The result file of every output definition: header from the definition and its quantity,
// created anew or, when a run is continued, reopened for appending.

#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/KilledRunFiles.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <limits>
#include <set>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include <ZEK/Exception.h>
#include <ZEK/FileStreams.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/OutputRootLock.h>
#include <ZEK/SafeFileReplacement.h>
#include <ZEK/UnitList.h>

#include <KORVINA/FileNameCheck.h>
#include <KORVINA/OutputFile.h>
#include <KORVINA/OutputGrid.h>

#include <TABLO/GeoFile.h>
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

	// two outputs writing one file: the later would replace the results of the other
	{
		std::vector<std::string> names;
		for (const OF & of : outputs.m_outputFiles)
			names.push_back(of.m_name);
		const std::string clash = KORVINA::resultFileClash(names, binary);
		if (!clash.empty())
			throw ZEK::Exception(clash, FUNC_ID);
	}

	for (unsigned int k = 0; k < m_outputFiles.size(); ++k) {
		const OF & of = outputs.m_outputFiles[k];
		OutputFileState & state = m_outputFiles[k];
		try {
			TABLO::Tablo & file = *state.m_file;
			// the name becomes a file name in the results directory
			KORVINA::checkSafeFileName(of.m_name, "output file", FUNC_ID);
			std::string reason;
			if (!KORVINA::isSafeOutputFileName(of.m_name, &reason))
				throw ZEK::Exception(ZEK::MessageFormatter("Invalid name '%1' of output file: %2, which is not allowed "
														   "in a name that is used as file name.").arg(of.m_name)
									 .arg(reason), FUNC_ID);
			file.m_startYear = m_project.m_init.m_intpara[KORVINA::Init::IP_StartYear].value;
			file.m_binary = binary;
			file.m_filename = ZEK::Path(m_dirs.resultsDir.str() + "/" + KORVINA::resultFileName(of.m_name, binary));
			file.adjustFileName();
			// what a run killed while writing this file left beside it (of its name only); a continued
			// run, which its check point may still refuse, removes it with its first row
			if (!restart)
				KilledRunFiles::removeLeftFor(file.m_filename);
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
			if (!of.m_unit.empty()) {
				if (ZEK::UnitList::instance().find(of.m_unit) == nullptr)
					throw ZEK::Exception(ZEK::MessageFormatter("Invalid unit %1 requested for output file %2.")
										 .arg(of.m_unit).arg(of.m_name), FUNC_ID);
				const ZEK::Unit requested(of.m_unit);
				if (requested.baseId() != unit.baseId())
					throw ZEK::Exception(ZEK::MessageFormatter("Unit %1 requested for output file %2 cannot be converted "
															   "to base unit %3 defined for output quantity %4.")
										 .arg(of.m_unit).arg(of.m_name).arg(unit.name()).arg(of.m_quantity), FUNC_ID);
				file.m_valueUnit = requested.name();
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
				// beside the earlier run's file, with the first rows, until they take its place together
				file.writeHeaderAside(true);
				continue;
			}
			// checked now, cut back and reopened with the run's first rows
			m_continuedFiles.push_back(checkContinuedFile(file, &of, tRestart));
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, ZEK::MessageFormatter("Error opening/creating output file #%1, '%2'.")
								 .arg(k).arg(of.m_name), FUNC_ID);
		}
	}
}


std::string ModelImpl::resultHeaderDifference(const TABLO::Tablo & existing, const TABLO::Tablo & run) {
	auto differs = [](const char * field, const std::string & found, const std::string & written) {
		return ZEK::MessageFormatter("its %1 is '%2', the run writes '%3'").arg(field).arg(found).arg(written).str();
	};
	auto typeText = [](int type) {
		return type >= 0 && type < TABLO::Tablo::NUM_T ? TABLO::Tablo::type2string(type) : std::string("UNKNOWN");
	};
	if (existing.m_binary != run.m_binary)
		return differs("form", existing.m_binary ? "binary" : "text", run.m_binary ? "binary" : "text");
	if (existing.m_type != run.m_type)
		return differs("TYPE", typeText(existing.m_type), typeText(run.m_type));
	// the keyword names the quantity; files without one (pipe files) are told by its description
	if (existing.m_quantityKW != run.m_quantityKW)
		return differs("QUANTITY_KW", existing.m_quantityKW, run.m_quantityKW);
	if (run.m_quantityKW.empty() && existing.m_quantity != run.m_quantity)
		return differs("QUANTITY", existing.m_quantity, run.m_quantity);
	if (existing.m_spaceType != run.m_spaceType)
		return differs("SPACE_TYPE", TABLO::Tablo::spaceType2string(existing.m_spaceType),
					   TABLO::Tablo::spaceType2string(run.m_spaceType));
	if (existing.m_timeType != run.m_timeType)
		return differs("TIME_TYPE", TABLO::Tablo::timeType2string(existing.m_timeType),
					   TABLO::Tablo::timeType2string(run.m_timeType));
	if (existing.m_indices != run.m_indices)
		return ZEK::MessageFormatter("its INDICES (the selection of %1 values) differ from the run's (%2 values)")
				.arg(existing.m_indices.size()).arg(run.m_indices.size()).str();
	if (existing.m_valueUnit != run.m_valueUnit)
		return differs("VALUE_UNIT", existing.m_valueUnit, run.m_valueUnit);
	if (existing.m_timeUnit != run.m_timeUnit)
		return differs("TIME_UNIT", existing.m_timeUnit, run.m_timeUnit);
	// the year the times count from
	if (existing.m_startYear != run.m_startYear)
		return differs("START_YEAR", std::to_string(existing.m_startYear), std::to_string(run.m_startYear));
	return std::string();
}

bool ModelImpl::resultFileWriteProtected(const ZEK::Path & path) {
	struct stat st;
	if (::lstat(path.str().c_str(), &st) == 0 && S_ISLNK(st.st_mode))
		return false;
	if (::stat(path.str().c_str(), &st) != 0 || !S_ISREG(st.st_mode))
		return false;
	// a file marked read-only stays as it is, also for the super-user
	return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.str().c_str(), W_OK) != 0;
}


ModelImpl::ContinuedFile ModelImpl::checkContinuedFile(TABLO::Tablo & file, const KORVINA::OutputFile * of,
														double tRestart) const {
	ContinuedFile continued;
	continued.m_file = &file;
	// the values per row, as writing or reopening the file sets them (the accumulators are sized
	// by them before the file is reopened)
	file.m_nValues = file.m_spaceType != TABLO::Tablo::ST_SINGLE ? 1u : static_cast<std::uint32_t>(file.m_indices.size());
	const ZEK::Path path = file.m_filename;
	const std::filesystem::path fsPath = std::filesystem::u8path(path.str());
	std::error_code ec;
	// a link at the name would be replaced by a file of the run's own (the file it names is not
	// the one the run wrote): refused like the other entries that are no regular file
	if (std::filesystem::is_symlink(std::filesystem::symlink_status(fsPath, ec)) && !ec)
		throw ZEK::Exception(ZEK::MessageFormatter("Output file '%1' is a symbolic link, not a regular file: the run "
												   "cannot be continued.").arg(path), FUNC_ID);
	ec.clear();
	// a directory or a FIFO in the file's place is not continued (reading a FIFO would wait for a
	// writer); the run is refused with the entry left as it is
	const std::filesystem::file_status status = std::filesystem::status(fsPath, ec);
	if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
		throw ZEK::Exception(ZEK::MessageFormatter("Output file '%1' is not a regular file: the run cannot be "
												   "continued.").arg(path), FUNC_ID);
	if (!path.isFile()) {
		// the rows written so far in the other form would be left behind
		const ZEK::Path other(path.withoutExtension().str() + (file.m_binary ? ".k6o" : ".k6b"));
		if (other.isFile())
			throw ZEK::Exception(ZEK::MessageFormatter("Output file '%1' is missing, but '%2' holds its results in the "
				"other form (%3): the output format was changed since the results were written, so the run cannot be "
				"continued. Start the run again without -r, or set the format back.").arg(path).arg(other)
				.arg(file.m_binary ? "text" : "binary"), FUNC_ID);
		// the run that wrote the restart data began every file it wrote with its header: a file
		// missing now was removed, or its output was renamed since (the rows of the old name would
		// stay behind, those up to the restart time would be lost)
		if (tRestart > 0)
			throw ZEK::Exception(ZEK::MessageFormatter("Output file '%1' is missing, but the run to be continued "
				"wrote it (its restart data reach t = %2 s): the file was removed or its output renamed since, so its "
				"rows up to then would be lost and the run is not continued. Start the run again without -r, or put "
				"the file back.").arg(path).arg(tRestart - intervalStart()), FUNC_ID);
		ZEK::postFormattedMessage(ZEK::MessageFormatter("Cannot read output file: '%1'. Expected existing file "
														"to append data to. A new file is created.")
								  .arg(ZEK::MessageFormatter("File '%1' does not exist.").arg(path).str()),
								  ZEK::MessageType::Warning, FUNC_ID, -1);
		return continued;
	}
	// an emptied file is treated as a missing one: the run that wrote the restart data began it
	// with its header, so its rows up to the restart time were lost (begun anew it would start
	// at the restart time, a gap no one sees); only without restart data is it begun anew
	ec.clear();
	if (std::filesystem::file_size(fsPath, ec) == 0 && !ec) {
		if (tRestart > 0)
			throw ZEK::Exception(ZEK::MessageFormatter("Output file '%1' is empty, but the run to be continued "
				"wrote it (its restart data reach t = %2 s): its rows up to then were removed, so the run is not "
				"continued. Start the run again without -r, or put the file back.").arg(path)
				.arg(tRestart - intervalStart()), FUNC_ID);
		ZEK::postFormattedMessage(ZEK::MessageFormatter("Output file '%1' is empty: a new file is created.").arg(path),
								  ZEK::MessageType::Warning, FUNC_ID, -1);
		continued.m_emptied = true;
		return continued;
	}
	if (resultFileWriteProtected(path))
		throw ZEK::Exception(ZEK::MessageFormatter("Output file '%1' is write-protected: the run cannot be continued.")
							 .arg(path), FUNC_ID);
	// without a restart time the rows are not cut: the header is what must fit
	TABLO::Tablo existing;
	try {
		existing.read(path, tRestart <= 0);
	}
	catch (ZEK::Exception & ex) {
		// the rows it holds would be lost or written twice: the file is kept as it is
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Cannot read output file '%1' (changed outside the simulation?): "
													   "the run cannot be continued.").arg(path), FUNC_ID);
	}
	const std::string difference = resultHeaderDifference(existing, file);
	if (!difference.empty())
		throw ZEK::Exception(ZEK::MessageFormatter("Mismatching contents of existing Tablo file '%1' and data to be "
			"appended: %2. The file holds other results than the run writes (the output or the project was changed "
			"since the results were written, or the file was edited); start the run again without -r.")
			.arg(path).arg(difference), FUNC_ID);
	continued.m_reopened = true;
	if (tRestart <= 0)
		return continued;
	// a last row without its line break is kept; a part of a row at the end lies after the
	// check point (it goes with the rows written again) or the file was cut before it
	const double tLastLine = existing.m_timePoints.empty() ? 0 : existing.m_timePoints.back();
	const bool partRow = !closeLastRow(existing, false).empty();
	const bool partRowBefore = partRow && !(tLastLine > tRestart + 1e-6);
	bool shorter = partRowBefore;
	double tRows = existing.m_timePoints.empty() ? intervalStart() : existing.m_timePoints.back();
	if (!shorter) {
		try {
			checkRowsOnGrid(existing, of, m_project.m_outputs.m_grids, intervalStart(), tRestart);
		}
		catch (ZEK::Exception &) {
			// rows on the grid up to their end, which lies before the check point: the file was cut
			// (the rows of another grid would not fit it so far)
			if (!(tRows < tRestart))
				throw;
			checkRowsOnGrid(existing, of, m_project.m_outputs.m_grids, intervalStart(), tRows);
			shorter = true;
		}
	}
	if (shorter)
		throw ZEK::Exception(ZEK::MessageFormatter("Output file '%1' is shorter than the rows the stopped run wrote up "
			"to the check point of the restart data (t = %2 s): %3, so it was cut, its last writes were lost or a "
			"fresh run (one that ended before its first check point) began it anew with rows of its own, and "
			"the run is not continued. Nothing was removed: the result files are left as they are. Start the run "
			"again without -r, or put the run's own file back.").arg(path).arg(tRestart - intervalStart())
			.arg(partRowBefore ? std::string("it ends within a row")
							   : ZEK::MessageFormatter("its rows end at t = %1 s").arg(tRows - intervalStart()).str()),
			FUNC_ID);
	if (partRow)
		ZEK::postFormattedMessage(ZEK::MessageFormatter("Output file '%1': its last line (t = %2 s) is not a whole row; "
			"it lies after the check point and is written again with the rows after it.").arg(path).arg(tLastLine),
			ZEK::MessageType::Warning, FUNC_ID, -1);
	// the rows after the restart time are removed, but one out of time order among them would stay
	checkRowOrder(existing);
	// (rows of the times the run wrote, but other values, edited or of another run's file, are
	// refused by checkContinuedRows once the check point continued from is known)
	continued.m_cut = true;
	return continued;
}


void ModelImpl::continueResultFiles() {
	// the geometry file the result files name, written once every check has passed
	if (m_pendingGeoFile != nullptr) {
		const std::shared_ptr<const TABLO::GeoFile> geo = std::move(m_pendingGeoFile);
		m_pendingGeoFile.reset();
		writeGeometryFile(*geo);
	}
	if (m_continuedFiles.empty())
		return;
	const std::vector<ContinuedFile> files = std::move(m_continuedFiles);
	m_continuedFiles.clear();
	// the rows after the time the run continues from are written again: the last check point, or
	// an earlier one chosen to continue from (the restored state marked the rows up to it written)
	double tCut = m_restartRowsTime;
	if (std::isfinite(m_pipeRowsWritten))
		tCut = std::min(tCut, m_pipeRowsWritten + intervalStart());
	for (const ContinuedFile & continued : files) {
		TABLO::Tablo & file = *continued.m_file;
		const ZEK::Path path = file.m_filename;
		try {
			if (continued.m_emptied) {
				// (by the held root: what has the name of a root that lost it is not this run's)
				std::error_code ec;
				ZEK::OutputRootLock::removeByName(path.str(), ec);
			}
			if (!continued.m_reopened) {
				file.writeHeader();
				continue;
			}
			if (continued.m_cut) {
				// the rows after the restart time are written again; a row at that time stays
				TABLO::Tablo existing;
				existing.read(path);
				closeLastRow(existing);
				existing.m_precision = file.m_precision;
				if (existing.truncateData(tCut + 1e-6) && !cutRowsInPlace(existing))
					existing.write();
			}
			// (the reader clears the object, the name included; the header read is the one checked)
			file.reopenForWriting(path);
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, ZEK::MessageFormatter("Cannot continue output file '%1' from the check point of "
				"the restart data (cutting it back to the check point and reopening it before the run's first rows): "
				"the run stopped before it wrote a row.").arg(path), "[ModelImpl::continueResultFiles]");
		}
	}
	// the files were cut back: the digests of the next check point are taken from their start
	m_rowsDigests.clear();
	m_continuedRowsDigests.clear();
}


namespace {

/*! Tag of the digests of the result files' rows in the serialized data. */
const char ROWS_DIGEST_TAG[8] = { 'K', 'R', 'O', 'W', 'D', 'G', '0', '1' };

void storeWord(char *& p, std::uint64_t w) {
	std::memcpy(p, &w, sizeof(w));
	p += sizeof(w);
}

/*! The name of the file at path (the key of its digest). */
std::string fileName(const ZEK::Path & path) {
	return std::filesystem::u8path(path.str()).filename().u8string();
}

/*! The bytes of the header of the result file at path, as the reader finds them; 0 when it
	cannot be read (no file yet). */
std::uint64_t headerLength(const std::string & path) {
	if (path.empty())
		return 0;
	try {
		TABLO::Tablo header;
		header.read(ZEK::Path(path), true);
		return header.m_dataOffset;
	}
	catch (ZEK::Exception &) {
		return 0;
	}
}

} // namespace


std::size_t ModelImpl::rowsDigestDoubles() const {
	const std::size_t files = m_outputFiles.size() + m_interfaceModelOutputs.size();
	return files == 0 ? 0 : 3*files + 2;
}


void ModelImpl::storeRowsDigests(char * p) const {
	std::vector<const TABLO::Tablo *> files;
	for (const OutputFileState & record : m_outputFiles)
		files.push_back(record.m_file.get());
	for (const PipeOutputFile & record : m_interfaceModelOutputs)
		files.push_back(record.m_file.get());
	if (files.empty())
		return;
	// a continued run not yet cut back: the files still hold the stopped run's rows after the
	// check point restored, which the run writes anew; the rows it keeps are those that check point
	// stored the digests of
	if (!m_continuedFiles.empty() && m_continuedRowsDigests.size() == 3*files.size()) {
		for (std::uint64_t word : m_continuedRowsDigests)
			storeWord(p, word);
		storeWord(p, files.size());
		std::memcpy(p, ROWS_DIGEST_TAG, sizeof(ROWS_DIGEST_TAG));
		return;
	}
	m_rowsDigests.resize(files.size());
	for (std::size_t i = 0; i < files.size(); ++i) {
		const TABLO::Tablo * file = files[i];
		const std::string path = file != nullptr ? file->m_filename.str() : std::string();
		// the rows begin where the reader of a continued run finds them (the writer of a text
		// header does not keep its length)
		std::uint64_t dataOffset = m_rowsDigests[i].dataOffset();
		if (path != m_rowsDigests[i].path() || m_rowsDigests[i].rowBytes() == 0)
			dataOffset = headerLength(path);
		m_rowsDigests[i].update(path, dataOffset);
		storeWord(p, ResultRowsDigest::ofName(file != nullptr ? fileName(file->m_filename) : std::string()));
		storeWord(p, m_rowsDigests[i].rowBytes());
		storeWord(p, m_rowsDigests[i].hash());
	}
	storeWord(p, files.size());
	std::memcpy(p, ROWS_DIGEST_TAG, sizeof(ROWS_DIGEST_TAG));
}


void ModelImpl::takeRowsDigests(const std::vector<std::uint64_t> & digests) {
	std::vector<const TABLO::Tablo *> files;
	for (const OutputFileState & record : m_outputFiles)
		files.push_back(record.m_file.get());
	for (const PipeOutputFile & record : m_interfaceModelOutputs)
		files.push_back(record.m_file.get());
	m_rowsDigests.assign(files.size(), ResultRowsDigest());
	for (std::size_t i = 0; i < files.size(); ++i) {
		if (files[i] == nullptr)
			continue;
		const std::string path = files[i]->m_filename.str();
		const std::uint64_t key = ResultRowsDigest::ofName(fileName(files[i]->m_filename));
		for (std::size_t k = 0; k + 2 < digests.size(); k += 3) {
			if (digests[k] != key)
				continue;
			const std::uint64_t dataOffset = headerLength(path);
			std::error_code ec;
			const std::uintmax_t size = std::filesystem::file_size(std::filesystem::u8path(path), ec);
			if (!ec && dataOffset > 0 && digests[k + 1] > 0 && size == dataOffset + digests[k + 1])
				m_rowsDigests[i].assign(path, dataOffset, digests[k + 1], digests[k + 2]);
			break;
		}
	}
}


void ModelImpl::checkContinuedRows(const char * modelData, double tRestored) const {
	// the digests of the check point the run continues from (the last one, or an earlier one
	// chosen): a row changed after it is cut off anyway
	const std::vector<std::uint64_t> digests = storedRowsDigests(modelData);
	for (const ContinuedFile & continued : m_continuedFiles) {
		if (!continued.m_cut || continued.m_file == nullptr)
			continue;
		const ZEK::Path & path = continued.m_file->m_filename;
		if (rowsShorterThanDigests(digests, path.str()))
			throw ZEK::Exception(ZEK::MessageFormatter("Output file '%1' was changed since the check point of the "
				"restart data (t = %2 s): it is shorter than the rows the stopped run wrote up to then (it was cut, or "
				"rows were removed from it), so the run is not continued. Nothing was removed: the result files are "
				"left as they are. Start the run again without -r, or put the run's own file back.").arg(path).arg(tRestored), "[ModelImpl::deserialize]");
		if (!rowsMatchDigests(digests, path.str()))
			throw ZEK::Exception(ZEK::MessageFormatter("Output file '%1' was changed since the check point of the "
				"restart data (t = %2 s): its rows up to then are not the ones the stopped run wrote (the file was "
				"edited, or replaced by a file of another run), so the run is not continued and the result files are "
				"left as they are. Start the run again without -r, or put the run's own file back.").arg(path)
				.arg(tRestored), "[ModelImpl::deserialize]");
	}
}


bool ModelImpl::hasRowsDigestTag(const char * end) {
	return std::memcmp(end - 8, ROWS_DIGEST_TAG, sizeof(ROWS_DIGEST_TAG)) == 0;
}


std::vector<std::uint64_t> ModelImpl::rowsDigestsEndingAt(const char * end, std::size_t bytesBefore) {
	std::vector<std::uint64_t> digests;
	if (bytesBefore < 16 || !hasRowsDigestTag(end))
		return digests;
	std::uint64_t count = 0;
	std::memcpy(&count, end - 16, sizeof(count));
	if (count > (bytesBefore - 16)/24)
		return digests;
	digests.resize(3*count);
	if (count > 0)
		std::memcpy(digests.data(), end - 16 - 24*count, 24*count);
	return digests;
}


std::vector<std::uint64_t> ModelImpl::storedRowsDigests(const char * modelData) const {
	const std::size_t doubles = rowsDigestDoubles();
	if (doubles == 0)
		return std::vector<std::uint64_t>();
	// the digests end before the tag and the continuation hash (three words)
	const std::size_t size = serializationSize();
	return rowsDigestsEndingAt(modelData + size - 3*8, 8*doubles);
}


bool ModelImpl::rowsMatchDigests(const std::vector<std::uint64_t> & digests, const std::string & path,
								 std::uint64_t dataOffset, bool binary) {
	const std::uint64_t key = ResultRowsDigest::ofName(fileName(ZEK::Path(path)));
	for (std::size_t i = 0; i + 2 < digests.size(); i += 3) {
		if (digests[i] != key)
			continue;
		const std::uint64_t rowBytes = digests[i + 1];
		// (no rows were written: there is nothing to compare)
		if (rowBytes == 0)
			return true;
		std::uint64_t present = 0;
		if (ResultRowsDigest::ofRows(path, dataOffset, rowBytes, present) && present == digests[i + 2])
			return true;
		// a whole last row that lost its line break (an editor) is continued with it
		std::error_code ec;
		const bool lineBreakLost = !binary
				&& std::filesystem::file_size(std::filesystem::u8path(path), ec) == dataOffset + rowBytes - 1 && !ec;
		return lineBreakLost && ResultRowsDigest::ofRows(path, dataOffset, rowBytes - 1, present)
				&& ResultRowsDigest::add(present, "\n", 1) == digests[i + 2];
	}
	return true;
}


bool ModelImpl::rowsMatchDigests(const std::vector<std::uint64_t> & digests, const std::string & path) {
	TABLO::Tablo header;
	try {
		header.read(ZEK::Path(path), true);
	}
	catch (ZEK::Exception &) {
		// (an emptied file, or one that is no result file: the caller's checks of the header judge it)
		return true;
	}
	return rowsMatchDigests(digests, path, header.m_dataOffset, header.m_binary);
}


bool ModelImpl::rowsShorterThanDigests(const std::vector<std::uint64_t> & digests, const std::string & path) {
	TABLO::Tablo header;
	try {
		header.read(ZEK::Path(path), true);
	}
	catch (ZEK::Exception &) {
		return false;
	}
	const std::uint64_t key = ResultRowsDigest::ofName(fileName(ZEK::Path(path)));
	for (std::size_t i = 0; i + 2 < digests.size(); i += 3) {
		if (digests[i] != key)
			continue;
		// (a text file's last row may have lost its line break only)
		const std::uint64_t rowBytes = digests[i + 1];
		const std::uint64_t least = header.m_dataOffset + rowBytes - (rowBytes > 0 && !header.m_binary ? 1 : 0);
		std::error_code ec;
		const std::uintmax_t size = std::filesystem::file_size(std::filesystem::u8path(path), ec);
		return !ec && size < least;
	}
	return false;
}


bool ModelImpl::cutRowsInPlace(const TABLO::Tablo & existing) {
	const std::size_t kept = existing.m_timePoints.size();
	const std::filesystem::path fsPath = std::filesystem::u8path(existing.m_filename.str());
	std::error_code ec;
	const std::uintmax_t size = std::filesystem::file_size(fsPath, ec);
	if (ec || existing.m_dataOffset == 0 || existing.m_dataOffset > size)
		return false;
	std::uintmax_t keep = 0;
	if (existing.m_binary) {
		keep = existing.m_dataOffset + static_cast<std::uintmax_t>(kept) * 8u * (existing.m_nValues + 1u);
		if (keep > size)
			return false;
	}
	else {
		// a row per line that holds more than blanks, as the reader counts them
		std::ifstream in(fsPath, std::ios::binary);
		in.seekg(static_cast<std::streamoff>(existing.m_dataOffset));
		std::uintmax_t pos = existing.m_dataOffset;
		std::size_t rows = 0;
		bool found = false;
		std::string line;
		while (std::getline(in, line)) {
			if (line.find_first_not_of(" \t") != std::string::npos) {
				if (rows == kept) {
					found = true;
					break;
				}
				++rows;
			}
			pos += line.size() + (in.eof() ? 0 : 1);
		}
		if (!found)
			return false;
		keep = pos;
	}
	std::string reason;
	if (!ZEK::SafeFileReplacement::cutToOwnFile(existing.m_filename, keep, reason))
		throw ZEK::Exception(reason, "[ModelImpl::continueResultFiles]");
	return true;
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


std::string ModelImpl::closeLastRow(TABLO::Tablo & existing, bool onDisk) {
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
	if (whole && !onDisk)
		return std::string();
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
	// (a time that is no finite number is none to name)
	if (!std::isfinite(t))
		return "its last line is not a whole row and was removed";
	return ZEK::MessageFormatter("its last line (t = %1 s) is not a whole row and was removed").arg(t).str();
}

} // namespace KORVINA_MODEL
