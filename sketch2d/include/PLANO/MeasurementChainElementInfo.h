#ifndef PLANO_MeasurementChainElementInfoH
#define PLANO_MeasurementChainElementInfoH

class TiXmlElement;
class TiXmlNode;

namespace PLANO {

/*! Stored form of one piece of a measurement chain: a material rectangle or an edge, given by
	grid element indices. */
class MeasurementChainElementInfo {
public:
	/*! Reads the children of a MeasurementChainElementInfo element; missing values stay.
		Throws a ZEK::Exception. */
	void readXML(const TiXmlElement * element);
	/*! Appends a comment and the MeasurementChainElementInfo element. */
	void writeXML(TiXmlNode * parent) const;

	bool operator==(const MeasurementChainElementInfo & other) const {
		return m_isMaterial == other.m_isMaterial && m_xStart == other.m_xStart && m_yStart == other.m_yStart
			&& m_xEnd == other.m_xEnd && m_yEnd == other.m_yEnd && m_edgeDirection == other.m_edgeDirection
			&& m_edgeType == other.m_edgeType;
	}
	bool operator!=(const MeasurementChainElementInfo & other) const { return !(*this == other); }

	bool	m_isMaterial = true;
	int		m_xStart = 0;
	int		m_yStart = 0;
	int		m_xEnd = 0;
	int		m_yEnd = 0;
	/*! An EdgeDirection value. */
	int		m_edgeDirection = 2;
	/*! An EdgeKind value. */
	int		m_edgeType = 4;
};

} // namespace PLANO

#endif // PLANO_MeasurementChainElementInfoH
