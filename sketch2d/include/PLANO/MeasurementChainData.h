#ifndef PLANO_MeasurementChainDataH
#define PLANO_MeasurementChainDataH

#include <vector>

#include <PLANO/Edge.h>
#include <PLANO/MaterialAssignment.h>
#include <PLANO/MeasurementChainInfo.h>

namespace PLANO {

class DataCollection2D;

/*! One element of a chain in the scene: a material rectangle or an edge (the other part empty). */
struct MeasurementChainElementData {
	bool isMaterial() const { return m_material.isValid(); }
	bool isEdge() const { return m_edge.isValid(); }
	bool operator==(const MeasurementChainElementData & other) const {
		return m_material == other.m_material && m_edge == other.m_edge;
	}
	bool operator!=(const MeasurementChainElementData & other) const { return !(*this == other); }

	MaterialAssignment	m_material;
	Edge				m_edge;
};

/*! A measurement chain in the scene: its elements with their records, and the orientation. */
class MeasurementChainData {
public:
	explicit MeasurementChainData(int orientation = 1) : m_orientation(orientation) {}

	/*! Element made of a material rectangle. */
	void addMaterial(const MaterialAssignment & material);
	/*! Element made of an edge. */
	void addEdge(const Edge & edge);

	/*! The stored form; edge types stay 4 (found again from the collection). */
	MeasurementChainInfo toInfo() const;
	/*! The scene form, records looked up by their indices in the collection; failed lookups give
		empty elements that stay in the chain. */
	static MeasurementChainData fromInfo(const MeasurementChainInfo & info, const DataCollection2D & collection);

	bool operator==(const MeasurementChainData & other) const {
		return m_orientation == other.m_orientation && m_elements == other.m_elements;
	}
	bool operator!=(const MeasurementChainData & other) const { return !(*this == other); }

	std::vector<MeasurementChainElementData>	m_elements;
	/*! 1 horizontal, 2 vertical. */
	int											m_orientation;
};

} // namespace PLANO

#endif // PLANO_MeasurementChainDataH
