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


void ModelImpl::timeIntegralAtOutput(unsigned int outputIndex) {
	const OutputFileState & state = m_outputFiles[outputIndex];
	// the last step may reach beyond the output time: take off its part after m_t
	const double dt = m_tLastCompletedStep - m_t;
	const std::size_t n = state.m_integrals.size();
	for (std::size_t k = 0; k < n; ++k)
		m_outputValues[k] = state.m_integrals[k] - dt * state.m_lastValues[k];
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
	if (timeType == OF::OTT_NONE
		|| ((timeType == OF::OTT_MEAN || timeType == OF::OTT_MIN || timeType == OF::OTT_MAX) && m_t == t0()))
	{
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
			timeIntegralAtOutput(outputIndex);
			return true;

		case OF::OTT_MEAN : {
			if (kind < ZEK::Quantity::STATE || kind > ZEK::Quantity::SOURCE)
				return false;
			const double d = m_t - state.m_lastOutputTime;
			if (d > 0) {
				timeIntegralAtOutput(outputIndex);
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
			const double restart = timeType == OF::OTT_MIN ? LARGEST : LOWEST;
			bool noStepYet = false;
			for (unsigned int k = 0; k < n; ++k)
				noStepYet = noStepYet || state.m_lastValues[k] == restart;
			if (noStepYet) {
				// no step of the interval has ended yet (a read right after a row, or a second
				// output time within one step): its extreme so far is the current value, never
				// the marker of the restarted interval
				if (kind < ZEK::Quantity::STATE || kind > ZEK::Quantity::SOURCE)
					return false;
				instantaneousRow(*this, outputIndex, kind);
				for (unsigned int k = 0; k < n; ++k)
					if (state.m_lastValues[k] != restart)
						m_outputValues[k] = state.m_lastValues[k];
			}
			else {
				for (unsigned int k = 0; k < n; ++k)
					m_outputValues[k] = state.m_lastValues[k];
			}
			if (commit) {
				keepRow(state, m_outputValues, n);
				for (unsigned int k = 0; k < n; ++k) {
					state.m_integrals[k] = restart;
					state.m_lastValues[k] = restart;
				}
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
				for (std::size_t k = 0; k < n; ++k) {
					state.m_integrals[k] += dt * m_outputValues[k];
					state.m_lastValues[k] = m_outputValues[k];
				}
				break;
			case OF::OTT_MIN :
				for (std::size_t k = 0; k < n; ++k)
					state.m_lastValues[k] = std::min(state.m_lastValues[k], m_outputValues[k]);
				break;
			case OF::OTT_MAX :
				for (std::size_t k = 0; k < n; ++k)
					state.m_lastValues[k] = std::max(state.m_lastValues[k], m_outputValues[k]);
				break;
			default :
				break;
		}
	}
}

} // namespace KORVINA_MODEL
