// Output values in space and time: the value row of an output at the current time, reduced over
// its elements or sides and condensed over time with accumulators advanced after every step.

#include <KORVINA_MODEL/ModelImpl.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include <ZEK/Exception.h>

#include <KORVINA/OutputFile.h>

#include <TABLO/Tablo.h>

namespace KORVINA_MODEL {

namespace {

typedef KORVINA::OutputFile OF;

const double LARGEST = std::numeric_limits<double>::max();
const double LOWEST = -std::numeric_limits<double>::max();

/*! Number of value columns of the result file. */
inline unsigned int columnCount(const TABLO::Tablo & file) {
	return file.m_nValues;
}

} // namespace


double ModelImpl::sideFluxValue(bool boundarySignConvention, unsigned int side, int quantityIndex,
								int boundaryQuantityIndex) const
{
	const Side & s = m_sides[side];
	if (s.m_interface != nullptr) {
		if (boundaryQuantityIndex == -1)
			return 0;
		const double value = m_sideFluxes[side][boundaryQuantityIndex];
		// with the construction below the side, flow into it runs against the coordinate
		if (boundarySignConvention && s.m_leftElement != -1)
			return -value;
		return value;
	}
	return m_sideFluxes[side][quantityIndex];
}


void ModelImpl::elementOutputValues(unsigned int outputIndex, const std::vector<std::vector<double> > & rows) {
	const OutputFileState & state = m_outputFiles[outputIndex];
	const std::vector<std::uint32_t> & indices = state.m_file->m_indices;
	const unsigned int slot = static_cast<unsigned int>(state.m_quantityIndex);
	double * buffer = m_outputValues.data();
	switch (m_project.m_outputs.m_outputFiles[outputIndex].m_spaceType) {
		case OF::OST_SINGLE :
			for (std::size_t k = 0; k < indices.size(); ++k)
				buffer[k] = rows[indices[k]][slot];
			break;
		case OF::OST_MEAN :
		case OF::OST_INTEGRAL : {
			double sum = 0, weights = 0;
			for (std::uint32_t i : indices) {
				const double w = m_elements[i].m_volume;
				sum += w * rows[i][slot];
				weights += w;
			}
			const bool mean = m_project.m_outputs.m_outputFiles[outputIndex].m_spaceType == OF::OST_MEAN;
			buffer[0] = mean ? sum / weights : sum;
		} break;
		case OF::OST_MIN : {
			double v = LARGEST;
			for (std::uint32_t i : indices)
				v = std::min(v, rows[i][slot]);
			buffer[0] = v;
		} break;
		case OF::OST_MAX : {
			double v = LOWEST;
			for (std::uint32_t i : indices)
				v = std::max(v, rows[i][slot]);
			buffer[0] = v;
		} break;
		default :
			throw ZEK::Exception("Unknown or unsupported space type.", "[ModelImpl::elementOutputValues]");
	}
}


void ModelImpl::sideOutputValues(unsigned int outputIndex) {
	const OutputFileState & state = m_outputFiles[outputIndex];
	const std::vector<std::uint32_t> & indices = state.m_file->m_indices;
	const bool convention = state.m_boundarySignConvention;
	const int slot = state.m_quantityIndex;
	const int boundarySlot = state.m_boundaryQuantityIndex;
	double * buffer = m_outputValues.data();
	switch (m_project.m_outputs.m_outputFiles[outputIndex].m_spaceType) {
		case OF::OST_SINGLE :
			for (std::size_t k = 0; k < indices.size(); ++k)
				buffer[k] = sideFluxValue(convention, indices[k], slot, boundarySlot);
			break;
		case OF::OST_MEAN :
		case OF::OST_INTEGRAL : {
			double sum = 0, weights = 0;
			for (std::uint32_t i : indices) {
				const double w = m_sides[i].m_area;
				sum += w * sideFluxValue(convention, i, slot, boundarySlot);
				weights += w;
			}
			const bool mean = m_project.m_outputs.m_outputFiles[outputIndex].m_spaceType == OF::OST_MEAN;
			buffer[0] = mean ? sum / weights : sum;
		} break;
		case OF::OST_MIN : {
			double v = LARGEST;
			for (std::uint32_t i : indices)
				v = std::min(v, sideFluxValue(convention, i, slot, boundarySlot));
			buffer[0] = v;
		} break;
		case OF::OST_MAX : {
			double v = LOWEST;
			for (std::uint32_t i : indices)
				v = std::max(v, sideFluxValue(convention, i, slot, boundarySlot));
			buffer[0] = v;
		} break;
		default :
			throw ZEK::Exception("Unknown or unsupported space type.", "[ModelImpl::sideOutputValues]");
	}
}


namespace {

bool instantaneousRow(ModelImpl & model, unsigned int outputIndex, int kind);

/*! Makes the last step end the break point of the trapezoidal rule when none is known yet (the
	first step, a restored state). */
void ensureBreakPoint(OutputFileState & state, double tLastCompletedStep) {
	if (state.m_breakIntegrals.size() == state.m_integrals.size()
		&& state.m_breakValues.size() == state.m_integrals.size())
	{
		return;
	}
	state.m_breakIntegrals = state.m_integrals;
	state.m_breakValues = state.m_lastValues;
	state.m_breakTime = tLastCompletedStep;
}

} // namespace


void ModelImpl::timeIntegralAtOutput(unsigned int outputIndex, bool commit) {
	OutputFileState & state = m_outputFiles[outputIndex];
	const std::size_t n = state.m_integrals.size();
	const double tStep = m_tLastCompletedStep;
	if (m_t >= tStep) {
		// at or after the last step end (a row or read at the integrator's time, a sensor during
		// the next step): its value continues
		const double dt = m_t - tStep;
		for (std::size_t k = 0; k < n; ++k)
			m_outputValues[k] = state.m_integrals[k] + dt * state.m_lastValues[k];
		return;
	}
	// inside the last step: the trapezoid from the break point before it to the value now (the
	// interpolated state); the part of the step after now belongs to the next interval
	ensureBreakPoint(state, tStep);
	instantaneousRow(*this, outputIndex, state.m_quantityType);
	const bool fromBreak = m_t >= state.m_breakTime;
	for (std::size_t k = 0; k < n; ++k) {
		const double now = m_outputValues[k];
		const double integral = fromBreak
				? state.m_breakIntegrals[k] + 0.5 * (m_t - state.m_breakTime) * (state.m_breakValues[k] + now)
				: state.m_integrals[k] - 0.5 * (tStep - m_t) * (state.m_lastValues[k] + now);
		if (commit) {
			// a row closes its interval: it becomes the break point, and the rest of the step is
			// integrated from its value
			state.m_breakIntegrals[k] = integral;
			state.m_breakValues[k] = now;
			state.m_integrals[k] = integral + 0.5 * (tStep - m_t) * (now + state.m_lastValues[k]);
		}
		m_outputValues[k] = integral;
	}
	if (commit)
		state.m_breakTime = m_t;
}


namespace {

/*! Instantaneous row of an output by its quantity kind; false for the undefined kind. */
bool instantaneousRow(ModelImpl & model, unsigned int outputIndex, int kind) {
	switch (kind) {
		case ZEK::Quantity::STATE :
			model.elementOutputValues(outputIndex, model.m_elementStates);
			return true;
		case ZEK::Quantity::FLUX :
		case ZEK::Quantity::BCFLUX :
			model.sideOutputValues(outputIndex);
			return true;
		case ZEK::Quantity::SOURCE :
			model.elementOutputValues(outputIndex, model.m_elementSources);
			return true;
		case ZEK::Quantity::NUM_TYPES :
			return false;
		default :
			throw ZEK::Exception("Unknown or unsupported quantity type.", "[ModelImpl::updateOutputDataForWriting]");
	}
}

} // namespace


namespace {

/*! Output times and the model's time agree within this (s), as the solver framework's. */
const double OUTPUT_TIME_TOLERANCE = 1e-8;

/*! Copies the first n values of the buffer (the row just written) into the output's state. */
void keepRow(OutputFileState & state, const std::vector<double> & buffer, unsigned int n) {
	state.m_lastRow.assign(buffer.begin(), buffer.begin() + n);
}

} // namespace


bool ModelImpl::updateOutputDataForWriting(const TABLO::Tablo & file, OutputFileState & state,
										   unsigned int outputIndex, bool commit)
{
	const int timeType = state.m_timeType;
	const int kind = state.m_quantityType;
	// at the start a mean is the current value; the extremes give it from their own branch, which
	// also makes it the start value of their first interval
	if (timeType == OF::OTT_NONE || (timeType == OF::OTT_MEAN && m_t == t0())) {
		return instantaneousRow(*this, outputIndex, kind);
	}

	const unsigned int n = columnCount(file);
	// read at the time of the row just written (a host stepping on the output grid, a controller
	// at an output time): the mean or extreme of the interval that row closed
	const bool condensed = timeType == OF::OTT_MEAN || timeType == OF::OTT_MIN || timeType == OF::OTT_MAX;
	if (!commit && condensed && state.m_lastRow.size() == n
		&& std::fabs(m_t - state.m_lastOutputTime) <= OUTPUT_TIME_TOLERANCE)
	{
		std::copy(state.m_lastRow.begin(), state.m_lastRow.end(), m_outputValues.begin());
		return true;
	}
	switch (timeType) {
		case OF::OTT_INTEGRAL :
			if (kind < ZEK::Quantity::STATE || kind > ZEK::Quantity::SOURCE)
				return false;
			timeIntegralAtOutput(outputIndex, commit);
			return true;

		case OF::OTT_MEAN : {
			if (kind < ZEK::Quantity::STATE || kind > ZEK::Quantity::SOURCE)
				return false;
			const double d = m_t - state.m_lastOutputTime;
			if (d > 0) {
				timeIntegralAtOutput(outputIndex, commit);
				for (unsigned int k = 0; k < n; ++k) {
					const double integral = m_outputValues[k];
					m_outputValues[k] = (integral - state.m_integralsAtLastOutput[k]) / d;
					if (commit)
						state.m_integralsAtLastOutput[k] = integral;
				}
			}
			else {
				// the mean over an interval of no length is the current value (a sensor read at the
				// time a run continues from)
				instantaneousRow(*this, outputIndex, kind);
			}
			if (commit) {
				state.m_lastOutputTime = m_t;
				keepRow(state, m_outputValues, n);
			}
			return true;
		}

		case OF::OTT_MIN :
		case OF::OTT_MAX : {
			if (kind < ZEK::Quantity::STATE || kind > ZEK::Quantity::SOURCE)
				return false;
			const bool isMin = timeType == OF::OTT_MIN;
			const double restart = isMin ? LARGEST : LOWEST;
			// the extreme of the interval: the values before the last step end (its start value
			// included), the last step end when it lies inside the interval, and the value now;
			// a step that ends after now belongs to the next interval
			const bool lastStepInside = m_tLastCompletedStep <= m_t;
			instantaneousRow(*this, outputIndex, kind);
			for (unsigned int k = 0; k < n; ++k) {
				const double now = m_outputValues[k];
				double v = state.m_integrals[k];
				if (lastStepInside && state.m_lastValues[k] != restart)
					v = isMin ? std::min(v, state.m_lastValues[k]) : std::max(v, state.m_lastValues[k]);
				v = isMin ? std::min(v, now) : std::max(v, now);
				if (commit) {
					// the next interval starts with the value now
					state.m_integrals[k] = now;
					if (lastStepInside)
						state.m_lastValues[k] = restart;
				}
				m_outputValues[k] = v;
			}
			if (commit) {
				keepRow(state, m_outputValues, n);
				// the start of the interval the running values cover
				state.m_lastOutputTime = m_t;
			}
			return true;
		}

		default :
			return false;
	}
}


void ModelImpl::integrateOutputs(double t) {
	if (!m_haveTimeIntegratedOutputs || m_tLastCompletedStep == -1)
		return;
	const double dt = t - m_tLastCompletedStep;
	for (unsigned int i = 0; i < m_outputFiles.size(); ++i) {
		OutputFileState & state = m_outputFiles[i];
		if (state.m_file == nullptr || state.m_timeType == KORVINA::OutputFile::OTT_NONE)
			continue;
		const int kind = state.m_quantityType;
		if (kind < ZEK::Quantity::STATE || kind > ZEK::Quantity::SOURCE)
			continue;
		instantaneousRow(*this, i, kind);
		const std::size_t n = state.m_lastValues.size();
		switch (state.m_timeType) {
			case OF::OTT_MEAN :
			case OF::OTT_INTEGRAL :
				// the trapezoidal rule between the step ends; the previous end is the break point
				// of a row within this step
				state.m_breakIntegrals.resize(n);
				state.m_breakValues.resize(n);
				// without a value at the start (no step completed at the start time) the first step
				// counts with its end value
				if (state.m_breakTime == -1)
					for (std::size_t k = 0; k < n; ++k)
						state.m_lastValues[k] = m_outputValues[k];
				for (std::size_t k = 0; k < n; ++k) {
					state.m_breakIntegrals[k] = state.m_integrals[k];
					state.m_breakValues[k] = state.m_lastValues[k];
					state.m_integrals[k] += 0.5 * dt * (state.m_lastValues[k] + m_outputValues[k]);
					state.m_lastValues[k] = m_outputValues[k];
				}
				state.m_breakTime = m_tLastCompletedStep;
				break;
			// the extremes keep the value of the newest step end apart from the extreme before it:
			// an output time inside the step takes the interpolated value instead
			case OF::OTT_MIN :
				for (std::size_t k = 0; k < n; ++k) {
					state.m_integrals[k] = std::min(state.m_integrals[k], state.m_lastValues[k]);
					state.m_lastValues[k] = m_outputValues[k];
				}
				break;
			case OF::OTT_MAX :
				for (std::size_t k = 0; k < n; ++k) {
					state.m_integrals[k] = std::max(state.m_integrals[k], state.m_lastValues[k]);
					state.m_lastValues[k] = m_outputValues[k];
				}
				break;
			default :
				break;
		}
	}
}

} // namespace KORVINA_MODEL
