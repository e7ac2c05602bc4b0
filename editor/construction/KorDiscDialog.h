#ifndef KorDiscDialogH
#define KorDiscDialogH

#include <memory>
#include <vector>

#include <QDialog>

#include <KORVINA/Assignment.h>
#include <KORVINA/Disc.h>
#include <KORVINA/Range.h>

class KorDiscDialogForm;

/*! Generates a grid for a range of columns or rows (clustering) or for the whole construction
	(automatic mode) in working copies of the project's grid and assignments; the caller takes
	the copies into an undo command. The dialog never changes the project itself. */
class KorDiscDialog : public QDialog {
	Q_OBJECT
public:
	explicit KorDiscDialog(QWidget * parent);
	~KorDiscDialog() override;

	/*! Prepares the dialog for the mode (automatic or clustering in direction 1 columns, 2 rows)
		and the range and runs it modally; the QDialog result. */
	int execDiscretization(bool automatic, int direction, const KORVINA::Range & range);

	/*! Recomputes the working copies, the statistics and the preview from the current input. */
	void discretize();

	/*! Validates the input; failures go to the error label (showInLabel) or into a message box
		after which the offending edit gets the focus. */
	bool checkInput(bool showInLabel);

	/*! Directions to generate: bit 1 x, 2 y, 4 z. */
	int directionFlags() const;

	/*! Length in m of the requested range in the clustering direction. */
	double rangeLength() const;

	/*! The working grid, assignments and range after the last successful computation. */
	const KORVINA::Disc & resultDisc() const { return m_disc; }
	const std::vector<KORVINA::Assignment> & resultAssignments() const { return m_assignments; }
	const KORVINA::Range & resultRange() const { return m_workingRange; }

public slots:
	/*! Closes with Accepted only when the input is valid. */
	void accept() override;

signals:
	/*! Apply was pressed and the input is valid. */
	void discretizationApplied();

private slots:
	void on_checkBoxXDir_clicked();
	void on_checkBoxYDir_clicked();
	void on_checkBoxZDir_clicked();
	void on_horizontalSliderDetail_valueChanged(int value);
	void on_lineEditMinWidth_editingFinished();
	void on_lineEditMaxWidth_editingFinished();
	void on_lineEditDetail_editingFinished();
	void on_radioButtonVariable_toggled(bool checked);
	void on_checkBoxLeft_clicked();
	void on_checkBoxRight_clicked();
	void on_spinBoxEquiElementCount_valueChanged(int count);
	void on_lineEditEquiElementSize_editingFinished();
	void onDiscretizationApplied();
	void on_checkBoxAnalyticalStretchFunction_clicked();

private:
	/*! Puts the project's grid, assignments and the requested range back into the working copies. */
	void restoreWorkingCopies();
	/*! Shows an element size given in m in the unit of the element size edit. */
	void showEquiElementSize(double sizeInM);
	/*! Reports an input error in the label or in a message box with the focus on the edit. */
	bool inputError(bool showInLabel, const QString & text, QWidget * edit);
	/*! Fills the statistics edits from the working copies. */
	void updateStatistics();
	/*! Size and position on the screen before the dialog runs. */
	void placeOnScreen();

	std::unique_ptr<KorDiscDialogForm>	m_ui;
	/*! Automatic discretisation (true) or clustering of the requested range (false). */
	bool								m_automatic = true;
	/*! Clustering direction: 1 columns, 2 rows. */
	int									m_direction = 1;
	/*! Range handed in by the caller; after Apply the result range. */
	KORVINA::Range						m_requestedRange;
	KORVINA::Disc						m_disc;
	std::vector<KORVINA::Assignment>	m_assignments;
	KORVINA::Range						m_workingRange;
};

#endif // KorDiscDialogH
