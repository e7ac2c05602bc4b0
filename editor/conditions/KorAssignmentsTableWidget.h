#ifndef KorAssignmentsTableWidgetH
#define KorAssignmentsTableWidgetH

#include <vector>

#include <QWidget>

#include <KORVINA/Assignment.h>

class QAction;
class QTableWidget;

/*! The assignments of one definition type in a small editable table below a dock list: the
	user reorders, removes and retypes ranges (or coordinates); every change replaces the
	project's assignment list through one undo command. The owner sets the type once and calls
	updateTable() for every modification of the project. */
class KorAssignmentsTableWidget : public QWidget {
	Q_OBJECT
public:
	explicit KorAssignmentsTableWidget(QWidget * parent);

	/*! The assignment type shown (KORVINA::Assignment::type_t); sets the columns. */
	void setAssignmentType(int assignmentType);
	/*! Rebuilds the rows from the project. */
	void updateTable();

	/*! Reads a range ("l b r t" or "l b back r t front") by the project reader's rule, each pair
		ordered (four numbers leave back and front unset), or, for Coordinate, a point ("(x;y)" or
		"(x;y;z)"). Throws ZEK::Exception "Invalid format." on any error, for a range on top of the
		reader's reason. */
	static KORVINA::Assignment stringToRange(const QString & text, KORVINA::Assignment::location_t location);
	/*! The range (four or six indices) or the point of the assignment as text. */
	static QString rangeToString(const KORVINA::Assignment & assignment, bool threeDimensional);

private slots:
	void on_actionMoveUp_triggered();
	void on_actionMoveDown_triggered();
	void on_actionRemove_triggered();
	void on_tableWidgetAssignments_cellChanged(int row, int column);
	void onAssignmentTableCurrentCellChanged(int currentRow, int currentColumn, int previousRow, int previousColumn);

private:
	void moveCurrent(int step);
	/*! Marks the cell's text as not readable. */
	void markInvalid(int row, int column, const QString & reason = QString());

	QAction *					m_actionMoveUp;
	QAction *					m_actionMoveDown;
	QAction *					m_actionRemove;
	QTableWidget *				m_table;
	int							m_assignmentType = KORVINA::Assignment::AT_Material;
	/*! Per table row the index of its assignment in the project's list. */
	std::vector<unsigned int>	m_assignmentIndexes;
};

#endif // KorAssignmentsTableWidgetH
