#ifndef PLANO_MeasurementChainInfoH
#define PLANO_MeasurementChainInfoH

#include <vector>

#include <PLANO/MeasurementChainElementInfo.h>

namespace PLANO {

/*! Stored form of one measurement chain. */
class MeasurementChainInfo {
public:
	/*! Reads the children of a MeasurementChainInfo element; the pieces are replaced, the
		orientation is kept when the element has none. Throws a ZEK::Exception. */
	void readXML(const TiXmlElement * element);
	/*! Appends a comment and the MeasurementChainInfo element. */
	void writeXML(TiXmlNode * parent) const;

	bool operator==(const MeasurementChainInfo & other) const {
		return m_elements == other.m_elements && m_orientation == other.m_orientation;
	}
	bool operator!=(const MeasurementChainInfo & other) const { return !(*this == other); }

	std::vector<MeasurementChainElementInfo>	m_elements;
	/*! 1 horizontal, 2 vertical. */
	int											m_orientation = 1;
};

} // namespace PLANO

#endif // PLANO_MeasurementChainInfoH
