// Output set-up and writing: the geometry file, one result file per output definition and the
// pipe-collector result files of interfaces; the rows appended at every output time.

#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/KilledRunFiles.h>

#include <limits>
#include <map>
#include <string>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageIndentor.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/SafeFileReplacement.h>
#include <ZEK/UnitList.h>

#include <KORVINA/FileNameCheck.h>
#include <KORVINA/KeywordList.h>

#include <TABLO/Tablo.h>

#include <ODEKIT/TimingSlots.h>

#include <KORVINA_MODEL/AbstractModuleBE.h>
#include <KORVINA_MODEL/AbstractModuleFlux.h>
#include <KORVINA_MODEL/AbstractModuleSource.h>
#include <KORVINA_MODEL/ModuleBCFluxHeatConduction.h>
#include <KORVINA_MODEL/OutputSensor.h>

namespace KORVINA_MODEL {

PipeOutputFile::PipeOutputFile() = default;
PipeOutputFile::~PipeOutputFile() = default;
PipeOutputFile::PipeOutputFile(PipeOutputFile &&) noexcept = default;
PipeOutputFile & PipeOutputFile::operator=(PipeOutputFile &&) noexcept = default;


namespace {

typedef KORVINA::BoundaryCond BC;

/*! Current value of an output for the modules that use it as a control input: the row of the
	current model at its time, without closing the output's time interval. */
bool readSensorValue(unsigned int outputIndex, double & value) {
	ModelImpl * model = currentModel();
	if (model == nullptr || outputIndex >= model->m_outputFiles.size())
		return false;
	OutputFileState & state = model->m_outputFiles[outputIndex];
	if (state.m_file == nullptr || model->m_outputValues.empty())
		return false;
	if (!model->updateOutputDataForWriting(*state.m_file, state, outputIndex, false))
		return false;
	value = model->m_outputValues[0];
	return true;
}

/*! The pipe-collector data of an interface; null for other model data. */
const ModuleBCFluxHeatConduction::ModelData * pipeData(const KORVINA::Interface & iface) {
	return dynamic_cast<const ModuleBCFluxHeatConduction::ModelData *>(iface.m_modelData.get());
}

} // namespace


void ModelImpl::setupOutputs(bool restart) {
	const char * const FUNC_ID = "[ModelImpl::setupOutputs]";
	ZEK::postMessage("\n", ZEK::MessageType::Progress, FUNC_ID, 1);
	ZEK::postMessage("Creating/opening output files\n", ZEK::MessageType::Progress, FUNC_ID, 1);
	ZEK::MessageIndentor indent;

	KORVINA::Outputs & outputs = m_project.m_outputs;
	for (KORVINA::OutputGrid & grid : outputs.m_grids)
		grid.setupIntervals();

	for (const KORVINA::OutputFile & of : outputs.m_outputFiles)
		if (of.m_indices.empty())
			throw ZEK::Exception(ZEK::MessageFormatter("Output file definition '%1' is not assigned to valid and used "
				"sides/elements. Possibly the output was assigned to a side that has no interface assigned (hence "
				"this side would be adiabat/tight). Consequently, the side was removed and flux outputs may not be "
				"defined, there.").arg(of.m_name), FUNC_ID);

	m_nOutputFiles = static_cast<unsigned int>(outputs.m_outputFiles.size());
	m_continuedFiles.clear();
	m_outputFiles.clear();
	m_outputFiles.resize(m_nOutputFiles);
	for (unsigned int k = 0; k < m_nOutputFiles; ++k) {
		m_outputFiles[k].m_file.reset(new TABLO::Tablo);
		m_outputFiles[k].m_timeType = outputs.m_outputFiles[k].m_timeType;
	}

	std::string geoFileName;
	std::uint32_t geoFileHash = 0;
	m_pendingGeoFile.reset();
	m_pendingGeoFileReplacement.reset();
	// (kept back also by a fresh run: it is written when the set-up has completed, see init())
	createGeometryFile(geoFileName, geoFileHash, true);
	createTabloFiles(geoFileName, geoFileHash, restart);

	// accumulators of the outputs that condense values over time
	m_haveTimeIntegratedOutputs = false;
	for (OutputFileState & state : m_outputFiles) {
		if (state.m_file == nullptr || state.m_timeType == KORVINA::OutputFile::OTT_NONE)
			continue;
		if (!m_haveTimeIntegratedOutputs)
			ZEK::postFormattedMessage(ZEK::MessageFormatter("Enabling computation of integral/min/max outputs because "
				"of output file '%1'. Note: this requires some additional computation after each step.\n")
				.arg(state.m_file->m_filename), ZEK::MessageType::Progress, FUNC_ID, 1);
		const std::size_t columns = state.m_file->m_nValues;
		double initial = 0;
		if (state.m_timeType == KORVINA::OutputFile::OTT_MIN)
			initial = std::numeric_limits<double>::max();
		else if (state.m_timeType == KORVINA::OutputFile::OTT_MAX)
			initial = -std::numeric_limits<double>::max();
		state.m_integrals.assign(columns, initial);
		state.m_lastValues.assign(columns, initial);
		state.m_integralsAtLastOutput.assign(columns, 0);
		state.m_lastOutputTime = -1.0;
		m_haveTimeIntegratedOutputs = true;
	}

	// pipe-collector outputs of the interfaces
	m_interfaceModelOutputs.clear();
	const bool binary = !outputs.m_binaryFormat.name.empty() && outputs.m_binaryFormat.state;
	const std::vector<KORVINA::Interface> & interfaces = m_project.m_conditions.m_interfaces;
	// the result files written so far, with the output that writes each: a pipe output on the file
	// of another would replace its results
	std::map<std::string, std::string> resultFiles;
	for (const KORVINA::OutputFile & of : outputs.m_outputFiles)
		resultFiles.emplace(KORVINA::resultFileName(of.m_name, binary), "output file '" + of.m_name + "'");
	for (unsigned int n = 0; n < interfaces.size(); ++n) {
		const KORVINA::Interface & iface = interfaces[n];
		const ModuleBCFluxHeatConduction::ModelData * data = pipeData(iface);
		if (data == nullptr || data->m_boundaryCond == nullptr)
			continue;
		for (int kind = 0; kind < BC::NUM_BO; ++kind) {
			const ZEK::Flag & flag = data->m_boundaryCond->m_outputs[kind];
			if (flag.name.empty() || !flag.state)
				continue;
			const std::string name = iface.m_name + " - " + KORVINA::KeywordList::Keyword("BoundaryCond::output_t", kind);
			try {
				KORVINA::checkSafeFileName(iface.m_name, "interface", FUNC_ID);
				const std::string fileName = KORVINA::resultFileName(name, binary);
				const auto taken = resultFiles.emplace(fileName, "output '" + name + "' of interface '" + iface.m_name
													   + "'");
				if (!taken.second)
					throw ZEK::Exception(ZEK::MessageFormatter("The %1 and the output '%2' of interface '%3' would both "
						"be written to 'results/%4': the one written last would replace the other. Give one of them "
						"another name.").arg(taken.first->second).arg(name).arg(iface.m_name).arg(fileName), FUNC_ID);
				PipeOutputFile record;
				record.m_file.reset(new TABLO::Tablo);
				record.m_interface = &iface;
				record.m_outputKind = kind;
				TABLO::Tablo & file = *record.m_file;
				file.m_binary = binary;
				file.m_filename = ZEK::Path(m_dirs.resultsDir.str() + "/" + fileName);
				file.adjustFileName();
				if (!restart)
					KilledRunFiles::removeLeftFor(file.m_filename);
				file.m_type = TABLO::Tablo::T_FIELD;
				file.m_projectFile = m_projectFileName;
				file.m_geoFile = ZEK::Path(geoFileName);
				file.m_geoFileHash = geoFileHash;
				file.m_quantity = KORVINA::KeywordList::Description("BoundaryCond::output_t", kind);
				file.m_spaceType = TABLO::Tablo::ST_SINGLE;
				file.m_timeType = TABLO::Tablo::TT_NONE;
				file.m_valueUnit = KORVINA::KeywordList::Unit("BoundaryCond::output_t", kind);
				file.m_timeUnit = outputs.m_timeUnit.name();
				file.m_startYear = m_project.m_init.m_intpara[KORVINA::Init::IP_StartYear].value;
				file.m_indices = { 0 };
				file.m_precision = outputs.m_intpara[KORVINA::Outputs::IP_AsciiPrecision].value;
				m_interfaceModelOutputs.push_back(std::move(record));
				// a continued run checks every file before it changes any
				if (restart)
					m_continuedFiles.push_back(checkContinuedFile(*m_interfaceModelOutputs.back().m_file, nullptr,
																  m_restartRowsTime));
				else
					m_interfaceModelOutputs.back().m_file->writeHeaderAside(true);
			}
			catch (ZEK::Exception & ex) {
				throw ZEK::Exception(ex, ZEK::MessageFormatter("Error opening/creating output file #%1, '%2'.")
									 .arg(n).arg(name), FUNC_ID);
			}
		}
	}

	// modules that use an output as a control input read it through the model
	OutputSensor::setReader(&readSensorValue);
	m_tLastCompletedStep = -1.0;
	setRowsWrittenUpTo(-std::numeric_limits<double>::infinity());
	// (the headers written aside, the report and the record wait for the first row)
	m_setUpFilesPending = true;
}


void ModelImpl::setRowsWrittenUpTo(double t) {
	const std::vector<KORVINA::OutputGrid> & grids = m_project.m_outputs.m_grids;
	m_gridTimesWritten.assign(grids.size(), -std::numeric_limits<double>::infinity());
	m_pipeRowsWritten = t;
	if (!(t > -std::numeric_limits<double>::infinity()))
		return;
	const double tAbs = t + intervalStart();
	for (std::size_t g = 0; g < grids.size(); ++g) {
		double gridTime = 0;
		// a grid time that matches t was written with it; every other one up to t before it
		m_gridTimesWritten[g] = grids[g].matchOutputTime(tAbs, gridTime) ? gridTime : tAbs;
	}
}


void ModelImpl::writeOutputs(double t, const double * y) {
	{
		ODEKIT::TimingGuard evaluation(0);
		// the states written must lie in the physical range, else the run ends
		const RangeStopGuard stops(m_rangeStops);
		setTime(t);
		setY(y);
		ydot(nullptr);
	}
	ODEKIT::TimingGuard outputs(19);
	m_feedback.writeFeedback(t, false);
	writeOutputLines();
}


void ModelImpl::writeOutputLines() {
	if (m_moduleBE != nullptr)
		for (unsigned int i = 0; i < static_cast<unsigned int>(m_nElements); ++i)
			m_moduleBE->updatePostStepQuantities(i);
	for (std::unique_ptr<AbstractModuleFlux> & m : m_fluxModules)
		for (unsigned int k = 0; k < m_sides.size(); ++k)
			m->updatePostStepQuantities(k);
	for (std::unique_ptr<AbstractModuleSource> & m : m_sourceModules)
		for (unsigned int i = 0; i < static_cast<unsigned int>(m_nElements); ++i)
			m->updatePostStepQuantities(i);

	// a continued run's files are cut back to the restart time and reopened with its first rows
	continueResultFiles();

	const double tOut = m_t + intervalStart();
	// the grids whose time is due now and not yet written (one grid time may be met by the output
	// times of other grids within the tolerance: it is written once)
	const std::vector<KORVINA::OutputGrid> & grids = m_project.m_outputs.m_grids;
	if (m_gridTimesWritten.size() != grids.size())
		m_gridTimesWritten.assign(grids.size(), -std::numeric_limits<double>::infinity());
	m_gridsDue.assign(grids.size(), 0);
	for (std::size_t g = 0; g < grids.size(); ++g) {
		double gridTime = 0;
		if (grids[g].matchOutputTime(tOut, gridTime) && gridTime > m_gridTimesWritten[g]) {
			m_gridTimesWritten[g] = gridTime;
			m_gridsDue[g] = 1;
		}
	}
	const std::vector<KORVINA::OutputFile> & definitions = m_project.m_outputs.m_outputFiles;
	bool rowsWritten = false;
	for (unsigned int k = 0; k < m_outputFiles.size(); ++k) {
		OutputFileState & state = m_outputFiles[k];
		if (state.m_file == nullptr)
			continue;
		const KORVINA::OutputGrid * grid = definitions[k].m_grid;
		if (grid == nullptr)
			continue;
		std::size_t g = 0;
		if (!grids.empty() && grid >= &grids.front() && grid <= &grids.back())
			g = static_cast<std::size_t>(grid - &grids.front());
		else
			while (g < grids.size() && grids[g].m_name != grid->m_name)
				++g;
		if (g >= grids.size() || !m_gridsDue[g])
			continue;
		TABLO::Tablo & file = *state.m_file;
		if (!updateOutputDataForWriting(file, state, k, true))
			continue;
		// rows are computed in base units
		const ZEK::Unit unit(file.m_valueUnit);
		if (unit.baseId() != unit.id())
			for (unsigned int c = 0; c < file.m_nValues; ++c)
				ZEK::UnitList::instance().convert(unit.baseId(), unit.id(), m_outputValues[c]);
		file.appendData(tOut, m_outputValues.data());
		rowsWritten = true;
	}

	// the pipe-collector rows at every output time, once
	if (m_t > m_pipeRowsWritten) {
		m_pipeRowsWritten = m_t;
		for (PipeOutputFile & record : m_interfaceModelOutputs) {
			const ModuleBCFluxHeatConduction::ModelData * data = pipeData(*record.m_interface);
			if (data == nullptr)
				continue;
			data->appendOutput(*record.m_file, tOut, record.m_outputKind);
			rowsWritten = true;
		}
	}
	// the first rows went into the files the set-up wrote aside (a full disk leaves every earlier
	// file as it was): now they take the earlier run's place together
	if (rowsWritten && m_setUpFilesPending)
		putSetUpFilesInPlace();
}

} // namespace KORVINA_MODEL
