#ifndef KorCoordinateAssignmentSelectionDialogH
#define KorCoordinateAssignmentSelectionDialogH

#include <QDialog>

namespace KORVINA {
	class Assignment;
}

namespace Ui {
	class KorCoordinateAssignmentSelectionDialog;
}

/*! Asks whether an assignment to one grid element stays an element assignment or becomes a
	coordinate assignment at a point; proposes the centre of the element. The caller keeps the
	dialog, so the last choice stays selected for the next call.
*/
class KorCoordinateAssignmentSelectionDialog : public QDialog {
	Q_OBJECT
public:
	explicit KorCoordinateAssignmentSelectionDialog(QWidget * parent);
	~KorCoordinateAssignmentSelectionDialog() override;

	/*! Proposes the centre of the element (column, row) of the project's grid and runs the dialog.
		Returns false when cancelled (the assignment is untouched). On acceptance with the
		coordinate option the assignment becomes a Coordinate assignment at the given point with
		z = 0; with the element option it is left as it is. */
	bool edit(unsigned int column, unsigned int row, KORVINA::Assignment & assignment);

public slots:
	/*! Checks the coordinates when the coordinate option is chosen. */
	void accept() override;

private slots:
	void on_radioButtonElement_toggled(bool checked);

private:
	Ui::KorCoordinateAssignmentSelectionDialog *	m_ui;
};

#endif // KorCoordinateAssignmentSelectionDialogH
