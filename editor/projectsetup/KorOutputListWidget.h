#ifndef KorOutputListWidgetH
#define KorOutputListWidgetH

#include <QRect>
#include <QString>
#include <QWidget>

namespace KORVINA {
	class OutputFile;
}

namespace Ui {
	class KorOutputListWidget;
}

class QModelIndex;
class KorConstructionGraphicsView;
class KorCoordinateAssignmentSelectionDialog;
class KorOutputEditDialog;

/*! The list of outputs shown in the "Output Files" dock, with the table of the output
	assignments below it. Outputs are added, duplicated, edited and removed through undo
	commands; the assign actions turn the cell selection of the construction view into an
	assignment of the current output to the elements, one side of the selection or a point,
	as far as the output's quantity type allows. Selecting an output highlights its assignments;
	outputs that nothing refers to are shown in grey italics.
*/
class QEvent;
class QShowEvent;

class KorOutputListWidget : public QWidget {
	Q_OBJECT
public:
	KorOutputListWidget(QWidget * parent, KorConstructionGraphicsView * constructionView);
	~KorOutputListWidget() override;

	/*! Shows (0.6 : 0.4 of the height) or collapses the assignment table below the list. */
	void setAssignmentWindowVisible(bool visible);
	/*! True while the assignment table is shown. */
	bool isAssignmentWindowVisible() const;

	/*! The rich-text tooltip of an output's row: quantity, grid and the two integrations. */
	static QString outputToolTip(const KORVINA::OutputFile & output);

	/*! The form (tool bar, output table, assignment table). */
	Ui::KorOutputListWidget * ui() const { return m_ui; }
	/*! The output dialog; nullptr before its first use. */
	KorOutputEditDialog * outputEditDialog() const { return m_outputEditDialog; }

protected:
	/*! The help entry follows the address set in the preferences (edited while the window is
		inactive). */
	void showEvent(QShowEvent * event) override;
	void changeEvent(QEvent * event) override;

private slots:
	/*! Rebuilds the assignment table always and the list when the modification concerns it. */
	void onModified(int modificationType, void * data);
	/*! Re-evaluates the assign actions. */
	void onSelectionChanged(QRect selRect);
	void onSelectionCleared();
	/*! Row actions, highlight of the current output's assignments and assign actions. */
	void onTableCurrentCellChanged(int currentRow, int currentColumn, int previousRow, int previousColumn);
	void on_tableWidget_clicked(const QModelIndex & index);
	void on_tableWidget_cellDoubleClicked(int row, int column);

	void on_actionAdd_triggered();
	void on_actionRemove_triggered();
	void on_actionEdit_triggered();
	void on_actionDuplicate_triggered();
	/*! Assigns the current output to the selection (or one side of it, by the sending action). */
	void onAssignTriggered();
	void on_actionToggleAssignmentWindow_triggered();
	void on_actionHelp_triggered();

private:
	/*! Rebuilds all rows from the project, keeping the current row by number. */
	void updateTable();
	/*! Shows the names of assigned outputs upright in black, the others in grey italics. */
	void updateUseMarks();
	void setRowActionsEnabled(bool enabled);
	/*! The current row as an index of the output list; throws ZEK::Exception when it is none. */
	unsigned int currentIndex(const char * location) const;
	/*! Runs the output dialog on the output; true when accepted. */
	bool runEditDialog(KORVINA::OutputFile & output, int index);
	void selectLastRow();

	Ui::KorOutputListWidget *					m_ui;
	/*! Not owned; may be nullptr (no assignment is possible then). */
	KorConstructionGraphicsView *				m_constructionView;
	/*! Created on first use. */
	KorOutputEditDialog *						m_outputEditDialog = nullptr;
	/*! Created on first use. */
	KorCoordinateAssignmentSelectionDialog *	m_coordinateDialog = nullptr;
};

#endif // KorOutputListWidgetH
