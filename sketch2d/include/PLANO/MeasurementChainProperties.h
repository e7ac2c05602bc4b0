#ifndef PLANO_MeasurementChainPropertiesH
#define PLANO_MeasurementChainPropertiesH

#include <QMetaType>
#include <QString>

namespace PLANO {

/*! Look of the measurement chains of a sketch. */
struct MeasurementChainProperties {
	bool operator==(const MeasurementChainProperties & other) const {
		return m_fontSize == other.m_fontSize && m_unit == other.m_unit && m_lineWidth == other.m_lineWidth
			&& m_space == other.m_space;
	}

	/*! Label font size in points. */
	int		m_fontSize = 11;
	/*! Length unit of the labels: "mm", "cm" or "m". */
	QString	m_unit = "m";
	/*! Line width in pixels. */
	int		m_lineWidth = 1;
	/*! Distance between neighbouring chains of one orientation. */
	int		m_space = 20;
};

} // namespace PLANO

Q_DECLARE_METATYPE(PLANO::MeasurementChainProperties)

#endif // PLANO_MeasurementChainPropertiesH
