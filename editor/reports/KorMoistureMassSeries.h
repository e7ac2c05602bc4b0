#ifndef KorMoistureMassSeriesH
#define KorMoistureMassSeriesH

#include <vector>

#include <ZEK/Path.h>
#include <ZEK/UnitVector.h>

#include "KorStoredNumberDigits.h"

/*! One moisture-mass series that the solver wrote for the moisture-accumulation assessments. */
struct KorMoistureMassSeries {
	/*! 0 whole construction, 1 single layer. */
	int					m_kind = 0;
	/*! The result file it was read from. */
	ZEK::Path			m_file;
	/*! Time points in s. */
	ZEK::UnitVector		m_times;
	/*! Moisture mass per time point in kg. */
	ZEK::UnitVector		m_values;
	/*! Layer index for kind 1, -1 for the whole construction. */
	int					m_layer = -2;
	/*! The element indices the file's values integrate over (its INDICES). */
	std::vector<unsigned int>	m_indices;
	/*! True only for the series with the yearly output grid. */
	bool				m_yearly = false;
	/*! What the text of each value shows (its last digit's unit in kg); empty for a binary file. */
	std::vector<KorStoredNumberDigits::Number>	m_storedNumbers;
	/*! One unit in the last stored digit of each value in kg; empty for a binary file, whose values
		are stored whole. */
	std::vector<double>	m_lastDigitUnits;
	/*! The series takes part in the layer evaluation of the moisture-accumulation frame. */
	bool				m_selected = true;
};

#endif // KorMoistureMassSeriesH
