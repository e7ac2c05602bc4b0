#ifndef PLANO_DataCollection2DH
#define PLANO_DataCollection2DH

#include <map>
#include <vector>

#include <QColor>
#include <QString>

#include <PLANO/AreaAssignment.h>
#include <PLANO/Edge.h>
#include <PLANO/Grid2D.h>
#include <PLANO/MarkedArea.h>
#include <PLANO/MaterialAssignment.h>

namespace KORVINA {
class Assignment;
}

namespace PLANO {

class ConstructionViewSetup2D;

/*! The drawing records of one 2D sketch in cell indices and millimetres, built once from a
	view set-up. The scene appends the edges it derives between materials.
*/
class DataCollection2D {
public:
	/*! An empty collection (not valid). */
	DataCollection2D() = default;
	/*! Builds all records. With yAxisUp false rectangles are measured from the top.
		Throws std::runtime_error "Interface without direction!" for an interface or contact
		condition that is not on a side. */
	DataCollection2D(const ConstructionViewSetup2D & setup, bool yAxisUp);

	/*! The grid is not empty. */
	bool isValid() const { return !m_grid.isEmpty(); }

	const Grid2D & grid() const { return m_grid; }
	const std::vector<MaterialAssignment> & materialAssignments() const { return m_materialAssignments; }
	const std::vector<Edge> & edges() const { return m_edges; }
	const std::vector<AreaAssignment> & outputs() const { return m_outputs; }
	const std::vector<AreaAssignment> & sources() const { return m_sources; }
	const std::vector<AreaAssignment> & initialConditions() const { return m_initialConditions; }
	const std::map<QString, QColor> & outputColors() const { return m_outputColors; }
	const std::map<QString, QColor> & sourceColors() const { return m_sourceColors; }
	const std::map<QString, QColor> & initialConditionColors() const { return m_initialConditionColors; }
	const std::vector<MarkedArea> & markedAreas() const { return m_markedAreas; }

	/*! Appends an edge. */
	void addEdge(const Edge & edge) { m_edges.push_back(edge); }
	/*! The first edge with these indices and direction (kind not compared), else the empty edge. */
	Edge findEdge(int xStart, int yStart, int xEnd, int yEnd, int direction) const;
	/*! The first material record with these indices, else an empty record. */
	MaterialAssignment findMaterialAssignment(int xStart, int yStart, int xEnd, int yEnd) const;
	/*! Replaces the marked areas. */
	void setMarkedAreas(const std::vector<MarkedArea> & areas) { m_markedAreas = areas; }

	/*! The area record of an initial condition, field condition or output assignment; side-based
		locations give an invalid record and a warning. */
	AreaAssignment toAreaAssignment(const KORVINA::Assignment & assignment) const;

	/*! Index of the cell holding the coordinate (m) along the widths (mm): a coordinate on a
		boundary belongs to the lower cell, one beyond the end to the last; -1 for empty widths
		or a negative coordinate. */
	static int indexOfCoordinate(const std::vector<double> & widths, double coordinate);

private:
	Grid2D								m_grid;
	std::vector<MaterialAssignment>		m_materialAssignments;
	std::vector<Edge>					m_edges;
	std::vector<AreaAssignment>			m_outputs;
	std::vector<AreaAssignment>			m_sources;
	std::vector<AreaAssignment>			m_initialConditions;
	std::map<QString, QColor>			m_outputColors;
	std::map<QString, QColor>			m_sourceColors;
	std::map<QString, QColor>			m_initialConditionColors;
	std::vector<MarkedArea>				m_markedAreas;
};

} // namespace PLANO

#endif // PLANO_DataCollection2DH
