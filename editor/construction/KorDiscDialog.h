#ifndef KorDiscDialogH
#define KorDiscDialogH

#include <vector>

#include <QDialog>

#include <KORVINA/Assignment.h>
#include <KORVINA/Disc.h>
#include <KORVINA/Range.h>

/*! Generates a grid for a range of columns or rows (clustering) or for the whole construction
	(automatic mode) in working copies of the project's grid and assignments; the caller takes
	the copies into an undo command. */
class KorDiscDialog : public QDialog {
	Q_OBJECT
public:
	explicit KorDiscDialog(QWidget * parent);
	~KorDiscDialog() override;

	/*! Prepares the dialog for the mode (automatic or clustering in direction 1 columns, 2 rows)
		and the range and runs it modally; the QDialog result. */
	int execDiscretization(bool automatic, int direction, const KORVINA::Range & range);

	/*! The working grid, assignments and range after the last successful computation. */
	const KORVINA::Disc & resultDisc() const { return m_disc; }
	const std::vector<KORVINA::Assignment> & resultAssignments() const { return m_assignments; }
	const KORVINA::Range & resultRange() const { return m_workingRange; }

signals:
	/*! Apply was pressed and the input is valid. */
	void discretizationApplied();

private:
	KORVINA::Disc						m_disc;
	std::vector<KORVINA::Assignment>	m_assignments;
	KORVINA::Range						m_workingRange;
};

#endif // KorDiscDialogH
