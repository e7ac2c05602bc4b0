#ifndef KorMaterialListWidgetH
#define KorMaterialListWidgetH

#include <string>
#include <vector>

#include <QRect>
#include <QString>
#include <QWidget>

namespace KORVINA {
	class MaterialReference;
}

namespace Ui {
	class KorMaterialListWidget;
}

class QTableWidget;
class KorConstructionGraphicsView;
class KorMaterialReferenceEditDialog;

/*! The list of the project's material references in the "Materials" dock, with the table of the
	material assignments below it. Every operation on the references (add, edit, duplicate,
	remove, import, replace, assign, simplify) is one undo command; the list rebuilds itself when
	the project handler reports the change.
*/
class KorMaterialListWidget : public QWidget {
	Q_OBJECT
public:
	KorMaterialListWidget(QWidget * parent, KorConstructionGraphicsView * constructionView);
	~KorMaterialListWidget() override;

	/*! Shows or hides the assignment table below the list. */
	void setAssignmentWindowVisible(bool visible);
	/*! True while the assignment table is shown. */
	bool isAssignmentWindowVisible() const;

	/*! The form (actions, tool bar, material table, assignment table). */
	Ui::KorMaterialListWidget * ui() const { return m_ui; }

	/*! The proposed ID name made unique against the references' ID names: "Brick", "Brick [2]", ... */
	static QString uniqueIDName(const QString & proposedName, const std::vector<KORVINA::MaterialReference> & references);
	/*! Fills a row of a two-column table with the reference's colour swatch and name. */
	static void fillRow(QTableWidget * table, int row, const KORVINA::MaterialReference & reference);

public slots:
	void onModified(int modificationType, void * data);
	void onSelectionChanged(QRect);
	void onSelectionCleared();
	void on_actionImportMaterial_triggered();
	void onMaterialTableCurrentCellChanged(int currentRow, int currentColumn, int previousRow, int previousColumn);
	void on_actionAdd_triggered();
	void on_actionRemove_triggered();
	void on_actionEdit_triggered();
	void on_actionDuplicate_triggered();
	void on_actionAssign_triggered();
	void on_tableWidget_cellDoubleClicked(int row, int column);
	void on_actionReplaceMaterial_triggered();
	void on_actionToggleAssignmentWindow_triggered();
	void on_actionExportMaterialListToClipboard_triggered();
	void on_actionSimplifyAssignments_triggered();

private:
	/*! The current row as index into the project's references; throws ZEK::Exception
		"Material reference index %1 out of range." at the given location when there is none. */
	unsigned int checkedCurrentRow(const char * location) const;
	/*! Enables the four actions that need a current row. */
	void setRowActionsEnabled(bool enabled);
	/*! Assign needs a current row and a cell selection. */
	void updateAssignAction();
	/*! Splits the height between list and assignment table (or gives the list all of it). */
	void setSplitterSizes(bool assignmentsVisible);
	/*! Runs the reference dialog on a new reference and adds it when accepted. */
	void addReference(KORVINA::MaterialReference & reference);
	/*! True for a project whose grid is 1D or 2D. */
	static bool notThreeDimensional();

	Ui::KorMaterialListWidget *			m_ui;
	KorConstructionGraphicsView *		m_constructionView;
	KorMaterialReferenceEditDialog *	m_referenceEditDialog;
};

#endif // KorMaterialListWidgetH
