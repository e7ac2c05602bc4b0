/*
 * Lets the user decide whether an assignment to one grid element stays with the element or moves
 * to a point given by x and y. edit() derives the limits and the proposed point from the project's
 * grid steps and runs the dialog. accept() keeps it open until the point passes the field limits
 * and the grid rules, after which edit() writes it into the assignment. Nothing is written before
 * acceptance, so cancelling leaves no trace. The radio buttons are not reset between calls, so
 * edit() starts from their last state.
 */
#include "KorCoordinateAssignmentSelectionDialog.h"
#include "ui_KorCoordinateAssignmentSelectionDialog.h"

#include <limits>
#include <numeric>

#include <QSignalBlocker>

#include <KORVINA/Assignment.h>
#include <KORVINA/Project.h>

#include <Panelo/Dialogs.h>
#include <Panelo/NumberLocale.h>

#include "KorGridRules.h"
#include "KorProjectHandler.h"

namespace {

/*! The distance from the grid's start to the centre of element index along the widths. */
double elementCentre(const std::vector<double> & widths, unsigned int index) {
	// Adds up the widths before the element and then half of its own: widths 0.1, 0.2 and 0.4 with
	// index 1 give 0.1 + 0.1 = 0.2. An index past the end gives the full length, here 0.7, without
	// reading beyond the vector.
	double pos = 0;
	for (unsigned int i = 0; i < index && i < widths.size(); ++i)
		pos += widths[i];
	if (index < widths.size())
		pos += 0.5 * widths[index];
	return pos;
}

} // namespace


KorCoordinateAssignmentSelectionDialog::KorCoordinateAssignmentSelectionDialog(QWidget * parent) :
	QDialog(parent),
	m_ui(new Ui::KorCoordinateAssignmentSelectionDialog)
{
	m_ui->setupUi(this);
	const QString message = tr("Grid coordinate must not be negative.");
	for (Panelo::ValidatingLineEdit * edit : { m_ui->lineEditX, m_ui->lineEditY })
		edit->setup(0, std::numeric_limits<double>::max(), message, true, true);
}


KorCoordinateAssignmentSelectionDialog::~KorCoordinateAssignmentSelectionDialog() {
	delete m_ui;
}


bool KorCoordinateAssignmentSelectionDialog::edit(unsigned int column, unsigned int row,
	KORVINA::Assignment & assignment)
{
	// The toggled slot runs on a change only, so the fields are matched here to the option kept
	// from the last call.
	const bool coordinate = !m_ui->radioButtonElement->isChecked();
	m_ui->lineEditX->setEnabled(coordinate);
	m_ui->lineEditY->setEnabled(coordinate);

	const KORVINA::Disc & disc = KorProjectHandler::instance()->project().m_disc;
	// points of the construction only, as the solver requires
	for (auto edit : { std::make_pair(m_ui->lineEditX, &disc.XSteps.m_data), std::make_pair(m_ui->lineEditY, &disc.YSteps.m_data) }) {
		const double extent = std::accumulate(edit.second->begin(), edit.second->end(), 0.0);
		edit.first->setup(0, extent, tr("Grid coordinate must lie within the construction (0 to %1 m).").arg(extent),
			true, true);
	}
	const double x = elementCentre(disc.XSteps.m_data, column);
	const double y = elementCentre(disc.YSteps.m_data, row);
	// six significant digits in the number locale; no group separators, which the edits refuse
	const QLocale locale = Panelo::numberLocale();
	for (auto edit : { std::make_pair(m_ui->lineEditX, x), std::make_pair(m_ui->lineEditY, y) }) {
		const QSignalBlocker blocker(edit.first);
		edit.first->setText(locale.toString(edit.second, 'g', 6));
	}

	if (Panelo::Dialogs::exec(*this) != QDialog::Accepted)
		return false;

	if (m_ui->radioButtonCoordinate->isChecked()) {
		assignment.m_location = KORVINA::Assignment::AL_Coordinate;
		assignment.m_x = m_ui->lineEditX->m_lastValidValue;
		assignment.m_y = m_ui->lineEditY->m_lastValidValue;
		assignment.m_z = 0;
	}
	return true;
}


void KorCoordinateAssignmentSelectionDialog::accept() {
	if (m_ui->radioButtonCoordinate->isChecked()) {
		for (Panelo::ValidatingLineEdit * edit : { m_ui->lineEditX, m_ui->lineEditY }) {
			if (!edit->isValid()) {
				Panelo::Dialogs::critical(this, tr("Input error"), tr("Grid coordinate is invalid.") + "\n" + edit->m_toolTip);
				edit->setFocus();
				edit->selectAll();
				return;
			}
		}
		// The limits above judge x and y separately; the grid rules get the point as a whole, in a
		// temporary record, so the caller's assignment is not touched yet.
		KORVINA::Assignment point;
		point.m_location = KORVINA::Assignment::AL_Coordinate;
		point.m_x = m_ui->lineEditX->m_lastValidValue;
		point.m_y = m_ui->lineEditY->m_lastValidValue;
		const QString problem = KorGridRules::coordinateProblem(point, KorProjectHandler::instance()->project().m_disc);
		if (!problem.isEmpty()) {
			Panelo::Dialogs::critical(this, tr("Input error"), problem);
			m_ui->lineEditX->setFocus();
			return;
		}
	}
	QDialog::accept();
}


void KorCoordinateAssignmentSelectionDialog::on_radioButtonElement_toggled(bool checked) {
	m_ui->lineEditX->setEnabled(!checked);
	m_ui->lineEditY->setEnabled(!checked);
}
