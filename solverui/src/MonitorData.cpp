/*
 * Takes from the model what its monitoring needs: the end time and column indices as copies, the
 * layers as a pointer into the model, which must therefore outlive the result.
 */
#include "SolverUI/MonitorData.h"

#include <KORVINA_MODEL/ModelImpl.h>

namespace {

/*! The model's state slot as column index; a negative slot means no such quantity. */
unsigned int column(int slot) {
	// Without the test, a slot of -1 would wrap to a huge column index.
	return slot < 0 ? MonitorData::NoQuantity : static_cast<unsigned int>(slot);
}

} // namespace


MonitorData MonitorData::fromModel(const KORVINA_MODEL::ModelImpl & model) {
	MonitorData d;
	switch (model.m_project.m_disc.geometry()) {
		case KORVINA::Disc::GT_2D	: d.m_kind = model.m_constructionType; break;
		case KORVINA::Disc::GT_RSym	: d.m_kind = 2; break;
		default						: d.m_kind = 3; break;
	}
	d.m_segments = &model.m_profileLayers;
	d.m_endTime = model.m_profileData.m_tEnd;
	d.m_elementStates = model.m_profileData.m_elementStates;
	d.m_temperature = column(model.m_profileData.m_temperatureIndex);
	d.m_relativeHumidity = column(model.m_profileData.m_relativeHumidityIndex);
	d.m_moistureMassDensity = column(model.m_profileData.m_moistureMassDensityIndex);
	return d;
}


bool MonitorData::state(unsigned int element, unsigned int column, double & value) const {
	if (m_elementStates == nullptr || element >= m_elementStates->size())
		return false;
	const std::vector<double> & row = (*m_elementStates)[element];
	// A column at or past the row's end, such as 3 in a row of three values, gives false and
	// leaves value untouched.
	if (column >= row.size())
		return false;
	value = row[column];
	return true;
}
