#ifndef SolverUI_MonitorDataH
#define SolverUI_MonitorDataH

#include <vector>

namespace KORVINA_MODEL {
	class ModelImpl;
	struct ProfileLayer;
}

/*! What the progress monitor reads of the model to draw the profiles of a one-dimensional
	construction: the kind of construction, the runs of material elements along the row or
	column, the end time, the element state table and the state columns of three quantities.
	The pointers refer into the model, which outlives every reader.
*/
struct MonitorData {
	/*! Column index of a quantity the model does not have. */
	static const unsigned int NoQuantity = 4294967295u;

	/*! The monitor data of a model: kind 0 one row along x, 1 one column along y, 2 a
		two-dimensional or rotation-symmetric construction, 3 a three-dimensional one. */
	static MonitorData fromModel(const KORVINA_MODEL::ModelImpl & model);

	/*! True for kinds 0 and 1, which have a profile. */
	bool hasProfile() const { return m_kind == 0 || m_kind == 1; }
	/*! The state value of an element; false when the element or the column lies outside the table. */
	bool state(unsigned int element, unsigned int column, double & value) const;

	int													m_kind = 2;
	/*! One entry per run of consecutive material elements; null or empty without a profile. */
	const std::vector<KORVINA_MODEL::ProfileLayer> *	m_segments = nullptr;
	/*! Simulation end time in s. */
	double												m_endTime = 0;
	/*! One row of current state quantities per element number. */
	const std::vector<std::vector<double> > *			m_elementStates = nullptr;
	/*! Columns of temperature (K), relative humidity (fraction) and moisture mass density (kg/m3). */
	unsigned int										m_temperature = NoQuantity;
	unsigned int										m_relativeHumidity = NoQuantity;
	unsigned int										m_moistureMassDensity = NoQuantity;
};

#endif // SolverUI_MonitorDataH
