#ifndef KorInput2DConstructionDialogH
#define KorInput2DConstructionDialogH

#include <map>
#include <memory>
#include <vector>

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QPointF>

#include <KORVINA/Assignment.h>
#include <KORVINA/MaterialReference.h>

#include "KorInput2DConstructionMaterialsDialog.h"

class QAction;
class QCheckBox;
class QDoubleSpinBox;
class QGraphicsScene;
class QGraphicsView;
class QListWidget;
class QMouseEvent;
class QRubberBand;
class QStatusBar;
class QUndoStack;
class KorInput2DConstructionDialogForm;

/*! Dialog in which the user draws a 2D construction as axis-parallel material rectangles on a
	metric canvas, with guides, snapping, zoom and panning. On acceptance the rectangle edges give
	the column widths and row heights and every rectangle a material assignment over the cells it
	covers. Coordinates are metres, y grows upwards. The dialog keeps its own undo stack and never
	touches the project.
*/
class KorInput2DConstructionDialog : public QDialog {
	Q_OBJECT
public:
	/*! One material rectangle; the list order is the stacking order. */
	struct MaterialRect {
		QString	material;
		double	x = 0;
		double	y = 0;
		double	width = 0.5;
		double	height = 0.5;

		/*! Same material, and every number within 1e-12. */
		bool operator==(const MaterialRect & other) const;
		bool operator!=(const MaterialRect & other) const { return !(*this == other); }
	};

	/*! The grabbed part of the selected rectangle. */
	enum handle_t {
		H_None,
		H_Inside,
		H_Left,
		H_Right,
		H_Top,
		H_Bottom,
		H_TopLeft,
		H_TopRight,
		H_BottomLeft,
		H_BottomRight
	};

	/*! Pixel layout of the drawing area in the view's viewport. */
	struct CanvasLayout {
		double	marginLeft = 36;
		double	marginTop = 20;
		double	marginRight = 10;
		double	marginBottom = 10;
		double	originX = 36;
		double	originY = 20;
		double	limitX = 36;
		double	limitY = 20;
		/*! Pixels per metre. */
		double	scale = 1;
	};

	explicit KorInput2DConstructionDialog(QWidget * parent);
	~KorInput2DConstructionDialog() override;

	// ---- caller interface ----

	/*! Fills the material list from the references ("VOID" last); an empty list gives
		"Material 1" ... "Material 5". */
	void setMaterials(const std::vector<KORVINA::MaterialReference> & materials);
	/*! Loads an earlier result: one rectangle per material assignment inside the grid. */
	void setConstructionGrid(const std::vector<double> & columnWidths, const std::vector<double> & rowHeights,
		const std::vector<KORVINA::Assignment> & assignments);
	/*! Column widths in m, left to right, valid after acceptance. */
	const std::vector<double> & columnWidths() const { return m_columnWidths; }
	/*! Row heights in m, from the lowest row upwards, valid after acceptance. */
	const std::vector<double> & rowHeights() const { return m_rowHeights; }
	/*! The material assignments of the result, merged so that the upper rectangle decides each
		cell and "VOID" cells have none. */
	std::vector<KORVINA::Assignment> assignments() const;
	/*! Picture of the canvas around the rectangles; a null image without a usable view. */
	QImage renderImage() const;

	// ---- state, read by the sub-dialogs and tests ----

	const std::vector<MaterialRect> & rectangles() const { return m_rects; }
	const std::vector<double> & horizontalGuides() const { return m_hGuides; }
	const std::vector<double> & verticalGuides() const { return m_vGuides; }
	const std::vector<double> & xLines() const { return m_xLines; }
	const std::vector<double> & yLines() const { return m_yLines; }
	int selectedRectangleIndex() const { return m_selectedRect; }
	handle_t activeHandle() const { return m_activeHandle; }
	int selectedGuideOrientation() const { return m_selectedGuideOrientation; }
	double selectedGuidePosition() const { return m_selectedGuidePos; }
	double scale() const { return m_scale; }
	double viewOffsetX() const { return m_viewOffsetX; }
	double viewOffsetY() const { return m_viewOffsetY; }
	double snapDistance() const { return m_snapDistance; }
	double mergeTolerance() const { return m_mergeTolerance; }
	double canvasWidth() const;
	double canvasHeight() const;
	QUndoStack * undoStack() const { return m_undoStack; }

	/*! The colour of a material name; a new name gets the next palette colour. */
	QColor materialColor(const QString & name);
	/*! The layout for the current viewport and canvas size; with fit the scale makes the canvas
		size fill the drawing area. */
	CanvasLayout canvasLayout(double width, double height, double scale, bool fit) const;
	/*! Scene point of a metre point, and back, for the layout. */
	QPointF toScene(const CanvasLayout & l, double x, double y) const;
	QPointF toMetres(const CanvasLayout & l, const QPointF & scenePos) const;

	// ---- interaction ----

	/*! The topmost rectangle at the scene point and the grabbed part; false with index -1 when none. */
	bool hitTestRectangle(const QPointF & scenePos, int & index, handle_t & handle) const;
	/*! The vertical guide or rectangle x edge nearest to value closer than limit (rectangle
		excluded skipped); the value itself when there is none. */
	double nearestXSnap(double value, bool & found, double & distance, double limit, int excluded) const;
	/*! As nearestXSnap() for horizontal guides and y edges. */
	double nearestYSnap(double value, bool & found, double & distance, double limit, int excluded) const;
	/*! The nearest guide or rectangle edge along the axis (Horizontal: x). */
	double nearestSnap(Qt::Orientation axis, double value, bool & found, double & distance, double limit,
		int excluded) const;
	/*! Shifts the rectangle so that its active edges or corners lie on nearby guides or edges. */
	void snapRectangle(int index, bool snapX, bool snapY);
	/*! Appends a 0.5 m x 0.5 m rectangle at the drop point, then asks for its size; one undo step. */
	bool addRectangle(const QString & material, const QPointF & dropScenePos);
	/*! Asks for a rectangle size; true with the values when confirmed with valid input. */
	static bool askRectangleSize(QWidget * parent, double & width, double & height);
	/*! Records a change of the rectangles on the dialog's undo stack (nothing when unchanged). */
	void pushRectanglesUndo(const QString & text, const std::vector<MaterialRect> & before,
		const std::vector<MaterialRect> & after);
	/*! Puts a list of rectangles in place (undo and redo). */
	void applyRectangles(const std::vector<MaterialRect> & rects);

	// ---- sub-dialogs ----

	/*! Runs the guides dialog with a guide preselected (orientation 0: none) and takes its lists back. */
	void showGuidesDialog(int orientation, double position);
	/*! Runs the material rectangles dialog with the row selected (-1: none); one undo step. */
	void showMaterialsDialog(int row);
	/*! Replaces the rectangles by the rows of the material rectangles dialog. */
	void setRectanglesFromRows(const std::vector<KorInput2DConstructionMaterialsDialog::RectangleRow> & rows);

	/*! Recomputes the grid lines, column widths and row heights from the rectangles. */
	void updateAutoGridData();

public slots:
	void updateScene();

	void onSaveGuides();
	void onLoadGuides();
	void onSettings();
	void onDeleteGuides();
	void onMaterialRectanglesTriggered();
	void onMaterialDialogSelectedRowChanged(int row);
	void onAddHorizontalGuide();
	void onAddVerticalGuide();
	void onAddGuideWithOffset();
	void onMoveRectUp();
	void onMoveRectDown();
	void onGuidesVisibilityToggled(bool visible);
	void onZoomIn();
	void onZoomOut();
	void onShowAll();
	void onRectZoomToggled(bool on);
	void onSplitterMoved();
	void onToggleAutoGrid(bool on);
	void onAcceptDialog();

	/*! Stores canvas size, snap distance and merge tolerance in the settings, then closes. */
	void done(int result) override;

protected:
	void showEvent(QShowEvent * event) override;
	void resizeEvent(QResizeEvent * event) override;
	bool eventFilter(QObject * watched, QEvent * event) override;

private:
	bool materialListEvent(QMouseEvent * event);
	bool canvasEvent(QEvent * event);
	bool handleRulerPress(QMouseEvent * event);
	bool handlePanning(QEvent * event);
	bool handleRectZoom(QEvent * event);
	bool handlePress(QMouseEvent * event);
	bool handleMove(QMouseEvent * event);
	void handleRelease();

	/*! The layout for the current canvas size and scale. */
	CanvasLayout currentLayout() const;
	/*! Scene rectangle of a metre rectangle. */
	QRectF sceneRect(const CanvasLayout & l, const MaterialRect & r) const;
	bool selectedRectValid() const { return m_selectedRect >= 0 && m_selectedRect < static_cast<int>(m_rects.size()); }
	void clearRectSelection();
	void clearGuideSelection();
	/*! Ends offset placing; the cursor goes back unless rect zoom mode needs the cross. */
	void endOffsetPlacing();
	void addGuide(int orientation);
	/*! Redraws the icons of the material list. */
	void updateMaterialIcons();
	void updateStatusBar();
	/*! Builds the assignments of the result from the rectangles and the grid lines. */
	void updateAssignments();
	/*! Scale change by factor around the centre of the drawing area. */
	void zoomAroundCentre(double newScale);
	/*! Resets the view transform and fits the size (m) into the drawing area. */
	void fitScale(double width, double height);

	QGraphicsView *						m_view = nullptr;
	QGraphicsScene *					m_scene = nullptr;
	QListWidget *						m_materialList = nullptr;
	QDoubleSpinBox *					m_canvasWidth = nullptr;
	QDoubleSpinBox *					m_canvasHeight = nullptr;
	double								m_scale = 80;
	std::vector<double>					m_hGuides;
	std::vector<double>					m_vGuides;
	std::map<QString, QColor>			m_materialColors;
	int									m_selectedGuideOrientation = 0;
	double								m_selectedGuidePos = 0;
	int									m_selectedGuideIndex = -1;
	bool								m_guideDragActive = false;
	std::vector<MaterialRect>			m_rects;
	std::vector<MaterialRect>			m_rectsAtPress;
	QPoint								m_listPressPos;
	bool								m_listDragPending = false;
	QString								m_listDragMaterial;
	int									m_selectedRect = -1;
	handle_t							m_activeHandle = H_None;
	bool								m_moving = false;
	bool								m_resizing = false;
	QPointF								m_lastScenePos;
	double								m_grabOffsetX = 0;
	double								m_grabOffsetY = 0;
	double								m_snapDistance = 0.01;
	double								m_mergeTolerance = 1e-4;
	double								m_viewOffsetX = 0;
	double								m_viewOffsetY = 0;
	bool								m_xLockActive = false;
	bool								m_yLockActive = false;
	double								m_xLockTarget = 0;
	double								m_yLockTarget = 0;
	double								m_lockedX = 0;
	double								m_lockedY = 0;
	int									m_xLockEdge = 0;
	int									m_yLockEdge = 0;
	bool								m_firstMove = true;
	QAction *							m_actionAddOffsetGuide = nullptr;
	QAction *							m_actionRectZoom = nullptr;
	QAction *							m_actionAutoGrid = nullptr;
	QAction *							m_actionMoveUp = nullptr;
	QAction *							m_actionMoveDown = nullptr;
	QCheckBox *							m_guidesCheckBox = nullptr;
	QStatusBar *						m_statusBar = nullptr;
	QAction *							m_undoAction = nullptr;
	QAction *							m_redoAction = nullptr;
	QUndoStack *						m_undoStack = nullptr;
	bool								m_applyingUndo = false;
	bool								m_offsetPlacing = false;
	double								m_offsetDistance = 0;
	bool								m_handlesShown = false;
	bool								m_rectZoomMode = false;
	bool								m_panning = false;
	QPoint								m_panPos;
	QRubberBand *						m_rubberBand = nullptr;
	QPoint								m_rubberBandOrigin;
	bool								m_autoGridOn = false;
	bool								m_guidesVisible = true;
	bool								m_autoGridDirty = true;
	std::vector<double>					m_xLines;
	std::vector<double>					m_yLines;
	std::vector<double>					m_columnWidths;
	std::vector<double>					m_rowHeights;
	std::vector<KORVINA::Assignment>	m_assignments;
	std::unique_ptr<KorInput2DConstructionDialogForm>	m_ui;
};

#endif // KorInput2DConstructionDialogH
