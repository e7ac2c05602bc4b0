/*
 * Converts a measurement chain between two forms: one holding complete materials and edges, the
 * other just their index ranges and edge directions. toInfo() reduces the objects to indices, and
 * fromInfo() finds them again in a collection. Both keep the order of the elements.
 */
#include <PLANO/MeasurementChainData.h>

#include <PLANO/DataCollection2D.h>

namespace PLANO {

void MeasurementChainData::addMaterial(const MaterialAssignment & material) {
	MeasurementChainElementData e;
	e.m_material = material;
	m_elements.push_back(e);
}


void MeasurementChainData::addEdge(const Edge & edge) {
	MeasurementChainElementData e;
	e.m_edge = edge;
	m_elements.push_back(e);
}


MeasurementChainInfo MeasurementChainData::toInfo() const {
	MeasurementChainInfo info;
	info.m_orientation = m_orientation;
	for (const MeasurementChainElementData & e : m_elements) {
		MeasurementChainElementInfo ei;
		ei.m_isMaterial = e.isMaterial();
		// The flag decides which half of the element is filled and therefore read; fromInfo()
		// branches on it in the same way.
		if (ei.m_isMaterial) {
			ei.m_xStart = e.m_material.m_xStart;
			ei.m_yStart = e.m_material.m_yStart;
			ei.m_xEnd = e.m_material.m_xEnd;
			ei.m_yEnd = e.m_material.m_yEnd;
		}
		else {
			ei.m_xStart = e.m_edge.m_xStart;
			ei.m_yStart = e.m_edge.m_yStart;
			ei.m_xEnd = e.m_edge.m_xEnd;
			ei.m_yEnd = e.m_edge.m_yEnd;
			ei.m_edgeDirection = e.m_edge.m_direction;
		}
		info.m_elements.push_back(ei);
	}
	return info;
}


// The result of each lookup is appended without a check, so three infos give three elements. The
// lookup goes by indices, so the collection should be the one the chain belongs to.
MeasurementChainData MeasurementChainData::fromInfo(const MeasurementChainInfo & info,
													const DataCollection2D & collection)
{
	MeasurementChainData chain(info.m_orientation);
	for (const MeasurementChainElementInfo & ei : info.m_elements) {
		MeasurementChainElementData e;
		if (ei.m_isMaterial)
			e.m_material = collection.findMaterialAssignment(ei.m_xStart, ei.m_yStart, ei.m_xEnd, ei.m_yEnd);
		else
			e.m_edge = collection.findEdge(ei.m_xStart, ei.m_yStart, ei.m_xEnd, ei.m_yEnd, ei.m_edgeDirection);
		chain.m_elements.push_back(e);
	}
	return chain;
}

} // namespace PLANO
