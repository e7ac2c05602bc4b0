#include <KORVINA_MODEL/ModelImpl.h>

#include <cstring>
#include <limits>

#include <ZEK/Time.h>

#include <TABLO/Tablo.h>

#include <ODEKIT/IntegratorInterface.h>
#include <ODEKIT/JacobianInterface.h>
#include <ODEKIT/LESInterface.h>
#include <ODEKIT/PrecondInterface.h>

#include <KORVINA_MODEL/AbstractModuleBE.h>
#include <KORVINA_MODEL/AbstractModuleFlux.h>
#include <KORVINA_MODEL/AbstractModuleSource.h>
#include <KORVINA_MODEL/ModuleRegistry.h>

namespace KORVINA_MODEL {

namespace {

/*! The process-wide current model. */
ModelImpl * CURRENT_MODEL = nullptr;

} // namespace


ModelImpl * currentModel() {
	return CURRENT_MODEL;
}


void setCurrentModel(ModelImpl * model) {
	CURRENT_MODEL = model;
}


OutputFileState::OutputFileState() = default;
OutputFileState::~OutputFileState() = default;
OutputFileState::OutputFileState(OutputFileState &&) noexcept = default;
OutputFileState & OutputFileState::operator=(OutputFileState &&) noexcept = default;


ModelImpl::ModelImpl() :
	m_createFluxModule(&ModuleRegistry::createModuleFlux),
	m_createSourceModule(&ModuleRegistry::createModuleSource)
{
	CURRENT_MODEL = this;
}


ModelImpl::~ModelImpl() {
	releaseAll();
	if (CURRENT_MODEL == this)
		CURRENT_MODEL = nullptr;
}


void ModelImpl::releaseAll() {
	// numerics first: the integrator and solvers may refer to each other and to the model
	m_lesSolver.reset();
	m_jacobian.reset();
	m_precond.reset();
	m_integrator.reset();
	for (OutputFileState & record : m_outputFiles)
		record.m_file.reset();
	m_interfaceModelOutputs.clear();
	m_progressStream.reset();
	m_moduleBE.reset();
	m_fluxModules.clear();
	m_sourceModules.clear();
}


double ModelImpl::intervalStart() const {
	const ZEK::Parameter & start = m_project.m_init.m_interval.m_para[KORVINA::Interval::IP_START];
	return start.name.empty() ? 0.0 : start.value;
}


double ModelImpl::nextOutputTime(double t) {
	const double start = intervalStart();
	double next = std::numeric_limits<double>::max();
	for (const KORVINA::OutputGrid & grid : m_project.m_outputs.m_grids) {
		const double gridNext = grid.nextOutputTime(start + t);
		if (gridNext < next)
			next = gridNext;
	}
	return next - start;
}


double ModelImpl::dt0() const {
	return m_project.m_init.m_solverSettings.m_para[KORVINA::SolverSettings::P_InitialTimeStep].value;
}


double ModelImpl::tEnd() const {
	// one rule with the interval itself: Start + Duration when Duration is set, else End
	return m_project.m_init.m_interval.endTime() - intervalStart();
}


std::string ModelImpl::simTime2DateTimeString(double t) const {
	const ZEK::IntParameter & startYear = m_project.m_init.m_intpara[KORVINA::Init::IP_StartYear];
	const ZEK::Time time(startYear.value, intervalStart() + t);
	return time.toDateTimeString();
}


bool ModelImpl::autoIntegratorReinitEnabled() const {
	const ZEK::Flag & flag = m_project.m_init.m_solverSettings
			.m_flags[KORVINA::SolverSettings::F_EnableAutoIntegratorReinitHeuristic];
	return !flag.name.empty() && flag.state;
}


const unsigned int * ModelImpl::elementOrderingX() const {
	if (m_adiOrderX.empty())
		buildADIOrderings();
	return m_adiOrderX.data();
}


const unsigned int * ModelImpl::elementOrderingY() const {
	if (m_adiOrderY.empty())
		buildADIOrderings();
	return m_adiOrderY.data();
}


std::size_t ModelImpl::serializationSize() const {
	std::size_t count = 0;
	for (const OutputFileState & record : m_outputFiles)
		count += record.m_integrals.size();
	return 8 * count;
}


void ModelImpl::serialize(void *& dataPtr) const {
	// the framework owns the buffer position; the model writes from its start without advancing it
	double * data = static_cast<double *>(dataPtr);
	for (const OutputFileState & record : m_outputFiles) {
		if (!record.m_integrals.empty())
			std::memcpy(data, record.m_integrals.data(), record.m_integrals.size() * sizeof(double));
		data += record.m_integrals.size();
	}
}


void ModelImpl::deserialize(void *& dataPtr) {
	const double * data = static_cast<const double *>(dataPtr);
	for (OutputFileState & record : m_outputFiles) {
		if (!record.m_integrals.empty())
			std::memcpy(record.m_integrals.data(), data, record.m_integrals.size() * sizeof(double));
		data += record.m_integrals.size();
		// the interval of a mean output starts at the restart time, with the integral reached there
		if (record.m_integralsAtLastOutput.size() == record.m_integrals.size())
			record.m_integralsAtLastOutput = record.m_integrals;
	}
}

} // namespace KORVINA_MODEL
