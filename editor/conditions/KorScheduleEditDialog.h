#ifndef KorScheduleEditDialogH
#define KorScheduleEditDialogH

#include <vector>

#include <QDialog>
#include <QString>

#include <KORVINA/Interval.h>

namespace KORVINA {
	class OutputGrid;
	class Schedule;
}

namespace Ui {
	class KorScheduleEditDialog;
}

/*! Edits the name and the time intervals of a schedule or of an output grid. The intervals are
	shown in two transposed tables: the table as typed (one column per interval) and below it
	the intervals in absolute time. The dialog only changes the record handed in; the caller
	pushes the undo command.
*/
class KorScheduleEditDialog : public QDialog {
	Q_OBJECT
public:
	explicit KorScheduleEditDialog(QWidget * parent);
	~KorScheduleEditDialog() override;

	/*! Edits the schedule at index of the project's schedule list (-1 for a new one); true when
		accepted, the schedule then holds the result. A schedule without intervals gets a default
		interval, also when the dialog is cancelled. */
	bool editSchedule(KORVINA::Schedule & schedule, int index);
	/*! The same for an output grid of the project's output-grid list. */
	bool editOutputGrid(KORVINA::OutputGrid & outputGrid, int index);

	/*! Edits the project's schedule of that name or, when there is none, creates one of exactly
		that name (a unique "New schedule" when the name is empty), as one undo step. True unless
		cancelled; name then holds the schedule's name. */
	bool editOrCreateProjectSchedule(std::string & name);
	/*! Index of the project's first schedule of that name, or -1. */
	static int projectScheduleIndex(const std::string & name);

public slots:
	/*! Checks the name and the intervals; closes the dialog only when all pass. */
	void accept() override;

private slots:
	void on_spinBoxIntervalCount_valueChanged(int arg1);
	void on_tableWidget_cellChanged(int row, int column);

private:
	/*! Fills name, titles and tables from the record and runs the dialog; true when accepted. */
	bool run(const QString & name, std::vector<KORVINA::Interval> & intervals);
	/*! The intervals of the edited record. */
	const std::vector<KORVINA::Interval> & recordIntervals() const;
	/*! Rebuilds both tables from the edited record. */
	void updateTable();
	/*! Fills one column of the interval table. */
	void updateIntervalColumn(int column, const KORVINA::Interval & interval);
	/*! Reads and checks the interval table column by column, stopping at the first fault
		(reported in a message box when showErrors is set); intervals holds the columns before it. */
	bool readIntervals(std::vector<KORVINA::Interval> & intervals, bool showErrors);
	/*! Selects the faulty cell and shows the message. */
	void showIntervalError(int row, int column, const QString & message);
	/*! Rebuilds the table of the intervals in absolute time. */
	void updateCalculatedTable();
	/*! The row labels of both tables (with "Step size" for output grids). */
	QStringList rowLabels() const;
	/*! The text of a cell of the interval table; empty for a missing item. */
	QString cellText(int row, int column) const;

	Ui::KorScheduleEditDialog *	m_ui;
	/*! Record edited in schedule mode (not owned). */
	KORVINA::Schedule *			m_schedule = nullptr;
	/*! Record edited in output-grid mode (not owned). */
	KORVINA::OutputGrid *		m_outputGrid = nullptr;
	bool						m_isSchedule = true;
	/*! Position of the record in its project list; -1 when it is not in the project. */
	int							m_index = -1;
};

#endif // KorScheduleEditDialogH
