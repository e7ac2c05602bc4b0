#include <KORVINA_FMI/OutputValues.h>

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

/*! Removes the rows after tFile (absolute seconds) from the file and continues writing behind
	the remaining rows. */
void cutRows(TABLO::Tablo & file, double tFile) {
	const ZEK::Path path = file.m_filename;
	if (!path.isFile())
		return;
	TABLO::Tablo existing;
	existing.read(path);
	existing.m_precision = file.m_precision;
	// the row at the restored time itself stays, as when a run is continued; the writer continues
	// behind the last row kept, whether rows were cut or not
	if (existing.truncateData(tFile + 1e-6))
		existing.write();
	file.reopenForWriting(path);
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


void cutResultRowsAfter(KORVINA_MODEL::ModelImpl & model, double t) {
	const double tFile = t + intervalStart(model);
	for (TABLO::Tablo * file : resultFiles(model))
		cutRows(*file, tFile);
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
