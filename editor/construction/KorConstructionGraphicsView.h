#ifndef KorConstructionGraphicsViewH
#define KorConstructionGraphicsViewH

#include <vector>

#include <QList>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QString>

#include <KORVINA/Discretization.h>
#include <ZEK/rectangle.h>

#include "KorZoomMeshGraphicsView.h"

namespace KORVINA {
	class Assignment;
}

class QGraphicsItem;
class QGraphicsLineItem;
class QGraphicsTextItem;
class KorConstructionGraphicsScene;
class KorGraphicsItemDiscElement;

/*! The construction grid of the open project: one selectable cell per element of the shown stack
	plane, coloured by material, with element grid lines, boundary lines (material changes, outer
	surfaces, contact conditions), coordinate markers and, for rotation-symmetric constructions,
	the rotation axis. Scene units are 1/10000 m; column 0 lies left, row 0 at the bottom.
	The view rebuilds itself when the project handler reports a change of grid, assignments or
	materials; every rebuild clears the selection and the highlight.
*/
class KorConstructionGraphicsView : public KorZoomMeshGraphicsView {
	Q_OBJECT
public:
	/*! Field value of a cell rectangle that holds no selection. */
	static constexpr unsigned int NONE = static_cast<unsigned int>(-1);

	explicit KorConstructionGraphicsView(QWidget * parent = nullptr);
	~KorConstructionGraphicsView() override;

	/*! Shows stack plane z; rebuilds the scene. */
	void setZPlane(unsigned int z);
	unsigned int zPlane() const { return m_zPlane; }

	/*! Zooms to fit the construction and centres it; returns the construction kind
		(0 1D along x, 1 1D along y, 2 otherwise). */
	int setNiceScale();
	/*! Writes a square picture of the construction (edge: the settings' thumbnail size) to the
		file, creating its directory when missing; the format follows the file suffix. An old file
		is replaced only by the complete picture; when that fails, it is removed. Zoom, scroll
		position, modes and mesh are restored afterwards; the selection is cleared. */
	void createThumbnail(const QString & filePath);

	unsigned int columnCount() const { return m_columnCount; }
	unsigned int rowCount() const { return m_rowCount; }
	unsigned int stackCount() const { return m_stackCount; }
	const KORVINA::Discretization::AssignmentGrid & assignmentGrid() const { return m_assignmentGrid; }
	unsigned int assignedElementCount() const { return m_assignedElementCount; }
	bool equidistantModeEnabled() const { return m_equidistantMode; }
	bool discretizationGridVisible() const { return m_discretizationGridVisible; }

	/*! Rebuilds every item from the open project. */
	void rebuildScene();
	/*! Removes the rotation axis and, when asked, creates it anew. */
	void updateRotationAxis(bool rotationSymmetric);

	// selection and highlighting

	/*! Selects exactly the cells of the rectangle (edges in either order) and announces it; the
		rectangle is stored as given. A rectangle reaching beyond the grid clears the selection. */
	void selectCells(const ZEK::rectangle<unsigned int> & rect);
	const ZEK::rectangle<unsigned int> & selectionRect() const { return m_selectionRect; }
	/*! Side classes of the left, right, bottom and top side; empty without selection. */
	const std::vector<unsigned int> & selectionSides() const { return m_selectionSides; }
	/*! Recomputes the side classes from the selection rectangle. */
	void updateSelectionSides();
	/*! Replaces the highlight by one per assignment; an empty vector removes it. */
	void highlightAssignments(const std::vector<KORVINA::Assignment> & assignments);
	/*! The cell rectangle of a selectionChanged() signal in m (x, y, width, height). */
	QRectF cellRectToCoordinates(const QRect & r) const;

	/*! The items the view draws, for inspection. */
	const QList<QGraphicsItem *> & cellItems() const { return m_cellItems; }
	const QList<QGraphicsItem *> & gridLines() const { return m_gridLines; }
	const QList<QGraphicsItem *> & boundaryLines() const { return m_boundaryLines; }
	const QList<QGraphicsItem *> & coordinateMarkers() const { return m_coordinateMarkers; }
	const QList<QGraphicsItem *> & highlightItems() const { return m_highlightItems; }
	/*! The cell item of column i, row j of the shown plane; nullptr outside the grid. */
	KorGraphicsItemDiscElement * cellItem(unsigned int i, unsigned int j) const;
	QGraphicsTextItem * axisText() const { return m_axisText; }
	QGraphicsLineItem * axisLine(int index) const { return index == 0 ? m_axisLine1 : m_axisLine2; }

signals:
	/*! The selection as the rectangle with the corners (left, top) and (right, bottom). */
	void selectionChanged(QRect selRect);
	void selectionCleared();

public slots:
	void onModified(int modificationType, void * data);
	/*! Fits the whole construction, one step smaller. */
	void resetZoom();
	void setGridLinesVisible(bool visible);
	void setEquidistantModeEnabled(bool enabled);
	void setDiscretizationGridVisible(bool visible);

	void onSelectionChanged();
	void onSelectAll();
	void onDeselectAll();

protected:
	bool eventFilter(QObject * obj, QEvent * event) override;
	void mousePressEvent(QMouseEvent * event) override;
	void mouseReleaseEvent(QMouseEvent * event) override;
	void mouseMoveEvent(QMouseEvent * event) override;
	void onZoomChanged() override;

private:
	/*! Reads the material and interface bits of the shown plane and draws the boundary lines. */
	void updateBoundaryLines();
	/*! Handles a navigation key; false for other keys. */
	bool navigate(int key, bool shift);
	/*! Scene x of column boundary i (equal sizes in equidistant mode). */
	double sceneX(unsigned int i) const;
	/*! Scene y of row boundary j (equal sizes in equidistant mode). */
	double sceneY(unsigned int j) const;
	/*! Column (row) that contains the coordinate: the first index whose running sum of steps
		exceeds it, the count when none does. */
	static unsigned int cellIndex(const std::vector<double> & boundaries, double coordinate);
	/*! The material of element (i, j) of the shown plane; nullptr outside the grid or none. */
	const KORVINA::MaterialReference * materialAt(int i, int j) const;
	/*! The number of leading assignments that fit the grid. */
	size_t fittingAssignmentCount(const std::vector<KORVINA::Assignment> & assignments) const;
	void deleteItems(QList<QGraphicsItem *> & items);
	void clearSelectionRect();

	KorConstructionGraphicsScene *				m_scene;
	bool										m_discretizationGridVisible = true;
	bool										m_equidistantMode = false;
	unsigned int								m_columnCount = 0;
	unsigned int								m_rowCount = 0;
	unsigned int								m_stackCount = 0;
	/*! Cumulative x positions in m, column count + 1 values starting at 0. */
	std::vector<double>							m_columnBoundaries;
	/*! Cumulative y positions in m, row count + 1 values starting at 0. */
	std::vector<double>							m_rowBoundaries;
	unsigned int								m_assignedElementCount = 0;
	KORVINA::Discretization::AssignmentGrid		m_assignmentGrid;
	KORVINA::Discretization::BoundaryIDGrid		m_boundaryIDGrid;
	/*! [row][column] of the shown plane. */
	std::vector<std::vector<KorGraphicsItemDiscElement *> >	m_cellTable;
	QList<QGraphicsItem *>						m_coordinateMarkers;
	QList<QGraphicsItem *>						m_cellItems;
	QList<QGraphicsItem *>						m_gridLines;
	QList<QGraphicsItem *>						m_boundaryLines;
	QGraphicsLineItem *							m_axisLine1 = nullptr;
	QGraphicsLineItem *							m_axisLine2 = nullptr;
	QGraphicsTextItem *							m_axisText = nullptr;
	ZEK::rectangle<unsigned int>				m_selectionRect;
	std::vector<unsigned int>					m_selectionSides;
	QList<QGraphicsItem *>						m_highlightItems;
	bool										m_panning = false;
	QPoint										m_lastPanPosition;
	unsigned int								m_zPlane = 0;
};

#endif // KorConstructionGraphicsViewH
