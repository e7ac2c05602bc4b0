/*
 * Evaluates the time derivatives of the balance equations for a given time and solution vector.
 * setTime and setY take the input and raise m_tChanged or m_yChanged, with setTime also refreshing
 * the climate conditions and, after its first call, the air flow. ydot then runs updateVariables
 * if a flag is set and forms the balances. updateVariables works in a fixed order: element states,
 * side fluxes, element sources. When a finished step needs post-step work or output integration,
 * stepCompleted sends its time and states through the same chain before it notifies the modules
 * and integrates the outputs.
 */
#include <KORVINA_MODEL/ModelImpl.h>

#include <cstring>

#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/Time.h>

#include <KORVINA/PhysicalRange.h>

#include <KORVINA_MODEL/AbstractModuleBE.h>
#include <KORVINA_MODEL/AbstractModuleFlux.h>
#include <KORVINA_MODEL/AbstractModuleSource.h>
#include <KORVINA_MODEL/ModuleBEAir.h>
#include <KORVINA_MODEL/ModuleProjectSettings.h>

namespace KORVINA_MODEL {

int ModelImpl::setTime(double t) {
	// The value -1 marks a model without a time. The first call takes t as the reference for the
	// output files, the feedback and the last completed step, and looks up m_airBalance, which
	// later calls use. Calling again with the same t does nothing, so no flag is raised and no
	// full update is forced.
	if (m_t == -1) {
		m_t = t;
		m_tChanged = true;
		updateClimateConditions();
		m_tLastCompletedStep = t;
		for (OutputFileState & record : m_outputFiles)
			record.m_lastOutputTime = t;
		m_feedback.resetReference(t, 0);
		m_airBalance = m_moduleBE != nullptr ? ModuleBEAir::airPartOf(*m_moduleBE) : nullptr;
	}
	else if (t != m_t) {
		m_t = t;
		m_tChanged = true;
		updateClimateConditions();
		// the air pressure field is quasi-steady: it follows every change of the model time
		if (m_airBalance != nullptr)
			m_airBalance->updateAirFlow();
	}
	return 0;
}


// Only stores the vector in m_yNew. m_y keeps the states of the last evaluation, so that
// updateVariables can find the elements that differ. The copy is skipped when m_n is 0.
int ModelImpl::setY(const double * y) {
	if (m_n > 0)
		std::memcpy(m_yNew.data(), y, m_n * sizeof(double));
	m_yChanged = true;
	return 0;
}


void ModelImpl::updateClimateConditions() {
	typedef KORVINA::ClimateCond CC;
	typedef WTX::ClimateDataLoader Loader;
	const KORVINA::Init & init = m_project.m_init;
	const int startYear = init.m_intpara[KORVINA::Init::IP_StartYear].value;
	// m_t counts from the start of the simulated interval, while the climate data are looked up by
	// absolute time, hence the added offset.
	const double tAbs = intervalStart() + m_t;
	// a test of the path itself: no copy of its text at every change of the model time
	const bool haveLocation = init.m_climateDataFilePath.isValid();
	if (haveLocation)
		m_solarRadiationModel.setTime(startYear, tAbs);

	const Loader & loader = m_solarRadiationModel.m_climateDataLoader;
	for (CC & cc : m_project.m_conditions.m_climateConditions) {
		// Conditions of another kind than CK_WTX compute their own value and need no location
		// file. The CK_WTX ones read the loader's current data, which setTime of the radiation
		// model must have moved to tAbs first.
		if (cc.m_kind != CC::CK_WTX) {
			cc.calcCurrentValue(static_cast<unsigned int>(startYear), tAbs);
			continue;
		}
		// without location climate data the location conditions keep their values
		if (!haveLocation)
			continue;
		const auto & current = loader.m_currentData;
		switch (cc.m_type) {
			case CC::CT_Temperature :
				// The cases convert loader values to the units of the model: 20 becomes 293.15 for
				// temperature, 80 becomes 0.8 for relative humidity, 3.6 becomes 0.001 for rain
				// and 90 becomes about 1.571 for wind direction.
				cc.m_currentValue = current[Loader::Temperature] + 273.15;
				break;
			case CC::CT_RelativeHumidity :
				cc.m_currentValue = current[Loader::RelativeHumidity] / 100;
				break;
			case CC::CT_RainFluxHorizontal :
				cc.m_currentValue = current[Loader::Rain] / 3600;
				break;
			case CC::CT_WindDirection :
				cc.m_currentValue = current[Loader::WindDirection] * 0.01745329252;
				break;
			case CC::CT_WindVelocity :
				cc.m_currentValue = current[Loader::WindVelocity];
				break;
			case CC::CT_SWRadiationDirect : {
				double direct = 0, diffuse = 0, incidence = 0;
				m_solarRadiationModel.radiationLoad(0, direct, diffuse, incidence);
				cc.m_currentValue = direct;
				break;
			}
			case CC::CT_SWRadiationDiffuse :
				cc.m_currentValue = current[Loader::DiffuseRadiationHorizontal];
				break;
			case CC::CT_LWRadiationSkyEmission :
				cc.m_currentValue = current[Loader::LongWaveCounterRadiation];
				break;
			default :
				break; // e.g. the gas pressure of the location keeps its set-up value
		}
	}
}


int ModelImpl::ydot(double * ydot) {
	if (m_tChanged || m_yChanged) {
		// A changed time forces a full update, because climate and other time-dependent input can
		// affect each element. With only new states, elements whose values did not change are
		// skipped.
		const int code = updateVariables(m_tChanged);
		// After the swap m_y holds the states just evaluated, the basis of the next comparison,
		// and m_yNew holds the older vector until setY overwrites it. If updateVariables throws,
		// neither the swap nor the clearing of the flags happens.
		m_yNew.swap(m_y);
		m_tChanged = false;
		m_yChanged = false;
		if (code != 0)
			return code;
	}
	m_moduleBE->calculateBalances(m_ydot.data(), m_adiDirection);
	m_feedback.writeFeedbackIfDue(m_t);
	if (ydot != nullptr && m_n > 0)
		std::memcpy(ydot, m_ydot.data(), m_n * sizeof(double));
	return 0;
}


// Returns 0 on success, 1 or 2 when a state update reports a problem; fluxes and sources are then
// not computed. Exceptions are rethrown with the context of this method.
int ModelImpl::updateVariables(bool all) {
	try {
		const unsigned int nbe = m_nBalanceEquations;
		// without source modules and source terms (only the summation slots, in front) the
		// source rows keep the zeros of the set-up
		const bool sources = m_nElementSources > nbe || (m_nElementSources > 0 && !m_sourceModules.empty());
		int code = 0;
		for (unsigned int i = 0; i < static_cast<unsigned int>(m_nElements); ++i) {
			const double * yNew = m_yNew.data() + i*nbe;
			if (!all) {
				const double * yOld = m_y.data() + i*nbe;
				bool changed = false;
				for (unsigned int b = 0; b < nbe && !changed; ++b)
					changed = !(yNew[b] == yOld[b]); // NaN counts as a change
				if (!changed)
					continue;
			}
			if (sources)
				std::memset(m_elementSources[i].data(), 0, m_nElementSources * sizeof(double));
			code |= m_moduleBE->updateStates(i, yNew);
			if (m_rangeTemperatureIndex >= 0) {
				const double T = m_elementStates[i][static_cast<unsigned int>(m_rangeTemperatureIndex)];
				// The negated test also catches NaN, for which both comparisons are false. Outside
				// the range the evaluation either throws or returns a non-zero code to the caller,
				// depending on the two stop flags.
				if (!(T >= m_rangeTemperatureMin && T <= m_rangeTemperatureMax)) {
					if (m_rangeStops || m_rangeStopsAlways)
						throwTemperatureOutOfRange(i, T);
					code |= 1;
				}
			}
		}
		// The codes of the elements are combined bitwise, and 2 takes precedence: an element with
		// 1 and another with 2 give 3, which is returned as 2.
		if (code != 0)
			return (code & 2) ? 2 : 1;

		// The two lists are rebuilt in each evaluation, and a module is sorted in only after its
		// prepareEvaluation.
		m_innerFluxModules.clear();
		m_boundaryFluxModules.clear();
		for (std::unique_ptr<AbstractModuleFlux> & m : m_fluxModules) {
			m->prepareEvaluation();
			(m->isBoundaryFlux() ? m_boundaryFluxModules : m_innerFluxModules).push_back(m.get());
		}
		for (std::unique_ptr<AbstractModuleSource> & m : m_sourceModules)
			m->prepareEvaluation();

		if (nbe > 0) {
			for (unsigned int k = 0; k < m_sides.size(); ++k) {
				const bool boundary = m_sides[k].m_interface != nullptr;
				for (AbstractModuleFlux * m : boundary ? m_boundaryFluxModules : m_innerFluxModules)
					m->updateFlux(k);
				// totals of each balance equation in front of its flux terms
				const std::vector<unsigned int> & counts = boundary ? m_boundaryFluxTermCounts : m_innerFluxTermCounts;
				double * row = m_sideFluxes[k];
				// The first nbe slots of a row are the sums and the single terms follow, grouped
				// by equation. With nbe = 2 and counts 2 and 1, row[0] = row[2] + row[3] and
				// row[1] = row[4]. The modules must fill the terms in this order.
				unsigned int pos = nbe;
				for (unsigned int b = 0; b < nbe; ++b) {
					double sum = 0;
					const unsigned int count = b < counts.size() ? counts[b] : 0;
					for (unsigned int c = 0; c < count; ++c)
						sum += row[pos++];
					row[b] = sum;
				}
			}
		}

		if (sources) {
			for (unsigned int i = 0; i < static_cast<unsigned int>(m_nElements); ++i) {
				for (std::unique_ptr<AbstractModuleSource> & m : m_sourceModules)
					m->updateSources(i);
				double * row = m_elementSources[i].data();
				double * sums = m_elementSourceSums[i].data();
				unsigned int pos = nbe;
				for (unsigned int b = 0; b < nbe; ++b) {
					double sum = 0;
					const unsigned int count = b < m_sourceTermCounts.size() ? m_sourceTermCounts[b] : 0;
					for (unsigned int c = 0; c < count; ++c)
						sum += row[pos++];
					sums[b] = sum;
					// the summation slots in front of the terms, so TotalSource outputs show the sums
					row[b] = sum;
				}
			}
		}
		return 0;
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error updating variables.", "[ModelImpl::updateVariables]");
	}
	catch (std::exception & ex) {
		throw ZEK::Exception(ZEK::MessageFormatter("Found some issues in math code or physics code, set breakpoint "
												   "here for debugging!\n%1").arg(ex.what()),
							 "[ModelImpl::updateVariables]");
	}
}


// Throws from within the try block of updateVariables, which catches the exception and adds its
// own message.
void ModelImpl::throwTemperatureOutOfRange(unsigned int element, double T) const {
	throw ZEK::Exception(ZEK::MessageFormatter("The solution left the physical range at t=%1 s (%2): temperature of element %3 "
											   "is %4 K, %5")
						 .arg(m_t).arg(simTime2DateTimeString(m_t)).arg(elementDescription(element))
						 .arg(ZEK::roundTripText(T))
						 .arg(T < m_rangeTemperatureMin ? KORVINA::PhysicalRange::problem(KORVINA::PhysicalRange::Temperature, T)
								: std::string("above 1000 C, which no construction reaches.")),
						 "[ModelImpl::updateVariables]");
}


void ModelImpl::stepCompleted(double t, const double * y) {
	bool post = m_moduleBE != nullptr && m_moduleBE->requiresPostStepUpdate(t, y);
	// The module is asked before the || with post, so that each module gets the call even when an
	// earlier one already returned true. Swapping the operands would skip the later ones.
	for (std::unique_ptr<AbstractModuleFlux> & m : m_fluxModules)
		post = m->requiresPostStepUpdate(t) || post;
	for (std::unique_ptr<AbstractModuleSource> & m : m_sourceModules)
		post = m->requiresPostStepUpdate(t) || post;
	const bool integrate = m_haveTimeIntegratedOutputs && m_tLastCompletedStep != -1;
	if (!integrate && !post)
		return;
	if (ModuleProjectSettings::consoleVerbosityAtLeast(4)) {
		ZEK::postFormattedMessage(ZEK::MessageFormatter("Post-Step Algorithm (output integration/air flow update) "
														"evaluated at t=%1 [%2]\n").arg(t)
								  .arg(ZEK::Time(2000, t).toTOYFormat(0)),
								  ZEK::MessageType::Progress, "[ModelImpl::stepCompleted]", 4);
	}
	{
		// the states of a taken step: a temperature outside the physical range ends the run
		const RangeStopGuard stops(m_rangeStops);
		setTime(t);
		setY(y);
		ydot(m_ydot.data());
		for (unsigned int i = 0; i < static_cast<unsigned int>(m_nElements); ++i)
			m_moduleBE->updatePostStepQuantities(i);
		for (std::unique_ptr<AbstractModuleFlux> & m : m_fluxModules)
			for (unsigned int k = 0; k < m_sides.size(); ++k)
				m->updatePostStepQuantities(k);
		for (std::unique_ptr<AbstractModuleSource> & m : m_sourceModules)
			for (unsigned int i = 0; i < static_cast<unsigned int>(m_nElements); ++i)
				m->updatePostStepQuantities(i);
		if (post) {
			m_moduleBE->stepCompleted(t);
			for (std::unique_ptr<AbstractModuleFlux> & m : m_fluxModules)
				m->stepCompleted(t);
			for (std::unique_ptr<AbstractModuleSource> & m : m_sourceModules)
				m->stepCompleted(t);
		}
		// Runs while m_tLastCompletedStep still holds the previous time; the assignment below must
		// stay behind it.
		integrateOutputs(t);
	}
	m_tLastCompletedStep = t;
}

} // namespace KORVINA_MODEL
