#ifndef KorConstructionWidgetH
#define KorConstructionWidgetH

#include <vector>

#include <QRect>
#include <QString>
#include <QWidget>

#include <KORVINA/Range.h>

namespace Panelo {
	class ValidatingLineEditUnit;
}

namespace KORVINA {
	class Assignment;
	class Disc;
}

class QAction;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class KorConstructionGraphicsView;
class KorConstructionSketchExportDialog1D;
class KorDimensionInputDialog;
class KorDiscDialog;
class KorToolBar;

/*! The construction editor, the central widget of the main window: a tool bar of view options and
	grid editing actions above the construction view, a stack-plane selector for 3D projects and a
	status row with the size, index range, element counts and coordinates of the selection.
	Every change of the project is one undo command.
*/
class KorConstructionWidget : public QWidget {
	Q_OBJECT
public:
	explicit KorConstructionWidget(QWidget * parent);
	~KorConstructionWidget() override;

	/*! The view of the construction grid; the list docks use it to highlight assignments. */
	KorConstructionGraphicsView * constructionView() const { return m_graphicsView; }
	/*! Stores the state of the view toggles in the settings. */
	void storeViewSettings();

public slots:
	void onModified(int modificationType, void * data);
	void onSelectionChanged(QRect selRect);
	void onSelectionCleared();
	/*! The open grid generation dialog applied a grid. */
	void onDiscApplied();
	void on_lineEditCellWidth_editingFinishedSuccessfully();
	void on_lineEditCellHeight_editingFinishedSuccessfully();
	void on_actionViewEquidistantGridMode_toggled(bool on);
	void on_actionViewGridLinesVisible_toggled(bool visible);
	void on_actionViewDiscretizationGridVisible_toggled(bool visible);
	void on_actionViewNiceScale_triggered();
	void on_actionInsertColumnLeft_triggered();
	void on_actionInsertColumnRight_triggered();
	void on_actionInsertRowBelow_triggered();
	void on_actionInsertRowAbove_triggered();
	void on_actionRemoveColumns_triggered();
	void on_actionRemoveRows_triggered();
	void on_actionRemoveDiscretization_triggered();
	void on_actionAutoDiscretization_triggered();
	void on_actionAssignVoidMaterial_triggered();
	void on_actionDiscretizeColumns_triggered();
	void on_actionDiscretizeRows_triggered();
	void on_actionMergeColumns_triggered();
	void on_actionMergeRows_triggered();
	void on_actionRotationSymmetricGeometry_toggled(bool on);
	void on_actionExportSketch_triggered();
	void on_actionExportMaterialTable_triggered();
	void on_actionMirrorLeftRight_triggered();
	void on_actionMirrorTopBottom_triggered();
	void on_spinBoxZIndex_valueChanged(int arg1);

private:
	/*! Builds the form's widgets and actions. */
	void setupForm();
	QAction * createAction(const char * objectName, const QString & text, const QString & toolTip,
		bool checkable, bool checked, const QString & icon, const QString & secondIcon = QString());
	void updateEditActions(bool hasSelection);
	void updateElementCounts();
	void updateZLayerSelection();
	/*! Shows a length in m in the edit's unit, read-only on light blue unless editable. */
	void showCellDimension(Panelo::ValidatingLineEditUnit * edit, double length, bool editable);
	/*! Changes the width (direction 1) or height (direction 2) of the selected column or row. */
	void changeCellDimension(int direction);

	/*! The view's selection with ordered edges; false without selection. */
	bool selection(unsigned int & left, unsigned int & bottom, unsigned int & right, unsigned int & top) const;
	/*! True when a project is open whose geometry is not 3D. */
	bool editable() const;
	/*! Inserts a column (direction 1) or row (direction 2) at the selection's side. */
	void insertStep(int side);
	/*! Removes the selected columns (direction 1) or rows (direction 2). */
	void removeSteps(int direction);
	/*! Pushes the changed grid as one undo step, after the solver's geometry rules: a cell
		width below the smallest (or not finite) refuses the change with its reason; interfaces
		the change put on the rotation axis and coordinate outputs it put outside the
		construction are removed after asking (no: nothing changes); coordinate outputs beyond
		the depth move into it (onto the plane of a rotation symmetric geometry). False when
		nothing was pushed. */
	bool pushGrid(const QString & text, const KORVINA::Disc & disc, std::vector<KORVINA::Assignment> assignments);
	/*! Merges the selection in the direction in the copies; false (after the message) when the
		selection does not become a single column or row. */
	bool mergeCheck(int direction, KORVINA::Disc & disc, std::vector<KORVINA::Assignment> & assignments,
		KORVINA::Range & range);
	void mergeSteps(int direction);
	void discretizeSteps(int direction);
	void mirror(int direction);
	KorDiscDialog * discDialog();
	/*! Runs the 2D sketch dialog and keeps its settings for the reports. */
	void exportSketch2D();
	/*! Selects columns left..right and rows bottom..top. */
	void selectRange(unsigned int left, unsigned int bottom, unsigned int right, unsigned int top);

	// the form (object names without the "m_")
	KorToolBar *						m_widgetToolBarButtons;
	QWidget *							m_widgetZKoordinateSelection;
	QSpinBox *							m_spinBoxZIndex;
	QLabel *							m_labelNumberZCoords;
	QDoubleSpinBox *					m_doubleSpinBoxZValue;
	KorConstructionGraphicsView *		m_graphicsView;
	Panelo::ValidatingLineEditUnit *	m_lineEditCellWidth;
	Panelo::ValidatingLineEditUnit *	m_lineEditCellHeight;
	QLineEdit *							m_lineEditSelection;
	QLineEdit *							m_lineEditElements;
	QLineEdit *							m_lineEditCoordinates;

	QAction *	m_actionInsertColumnLeft;
	QAction *	m_actionInsertColumnRight;
	QAction *	m_actionViewEquidistantGridMode;
	QAction *	m_actionViewGridLinesVisible;
	QAction *	m_actionInsertRowBelow;
	QAction *	m_actionInsertRowAbove;
	QAction *	m_actionRemoveRows;
	QAction *	m_actionRemoveColumns;
	QAction *	m_actionRemoveDiscretization;
	QAction *	m_actionAutoDiscretization;
	QAction *	m_actionAssignVoidMaterial;
	QAction *	m_actionDiscretizeColumns;
	QAction *	m_actionDiscretizeRows;
	QAction *	m_actionMergeColumns;
	QAction *	m_actionMergeRows;
	QAction *	m_actionViewDiscretizationGridVisible;
	QAction *	m_actionViewNiceScale;
	QAction *	m_actionExportSketch;
	QAction *	m_actionRotationSymmetricGeometry;
	QAction *	m_actionExportMaterialTable;
	QAction *	m_actionMirrorLeftRight;
	QAction *	m_actionMirrorTopBottom;

	KorDimensionInputDialog *	m_dimensionInputDialog = nullptr;
	KorDiscDialog *				m_discDialog = nullptr;
	/*! The sketch export of 1D constructions, created on first use. */
	KorConstructionSketchExportDialog1D *	m_sketchExportDialog1D = nullptr;
	/*! Mode and direction of the last run of the grid generation dialog. */
	bool						m_discAutomatic = false;
	int							m_discDirection = 1;
	/*! The texts last shown in the cell edits: finishing an edit without a change keeps the size. */
	QString						m_shownWidthText;
	QString						m_shownHeightText;
};

#endif // KorConstructionWidgetH
