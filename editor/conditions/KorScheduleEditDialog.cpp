/*
 * Edits the time intervals of either a schedule or an output grid in one table, one column per
 * interval, with a second read-only table showing the derived times. Each entry point sets the
 * mode and the record, then run() fills the widgets and executes the dialog. While it is open, the
 * slots mark bad cells, keep duration and end time exclusive and refresh the derived table.
 * accept() lets the dialog close only when name and cells pass, after which the entry point reads
 * the same cells again into the record. readIntervals() is the single reader of the table, used
 * for checking, storing and previewing alike.
 */
#include "KorScheduleEditDialog.h"
#include "ui_KorScheduleEditDialog.h"

#include <algorithm>

#include <QApplication>
#include <QHeaderView>
#include <QPalette>
#include <QRegExp>
#include <QRegularExpression>
#include <QSignalBlocker>

#include <ZEK/Unit.h>

#include <KORVINA/KeywordList.h>
#include <KORVINA/OutputGrid.h>
#include <KORVINA/OutputGridRules.h>
#include <KORVINA/Project.h>
#include <KORVINA/Schedule.h>

#include <Panelo/Dialogs.h>

#include "KorGuiUtils.h"
#include "KorIDName.h"
#include "KorProjectHandler.h"
#include "KorUndoAddListItem.h"
#include "KorUndoModifySchedule.h"
#include "UniqueName.h"

using KORVINA::Interval;

namespace {

/*! Rows of both tables. */
enum Rows {
	// The order is fixed: timeCellProblem() indexes its arrays by these values and rowLabels()
	// lists the captions in the same order. The step size must stay last, because a schedule has
	// only the first three rows.
	RowStart,
	RowDuration,
	RowEnd,
	RowStepSize
};

/*! The keyword of an interval parameter. */
std::string keyword(Interval::para_t para) {
	return KORVINA::KeywordList::Keyword("Interval::para_t", para);
}

/*! A parameter of value unit, e.g. 1 d. */
ZEK::Parameter parameter(Interval::para_t para, double value, const char * unit) {
	return ZEK::Parameter(keyword(para), value, unit);
}

/*! Reads "value unit" into target (unchanged on failure). A unit that is no time unit (a cell
	holding "5 m") is refused like a malformed text: its value could not serve as a time. */
bool parseTime(const QString & text, Interval::para_t para, ZEK::Parameter & target) {
	// Parsed into a local first, so that a refusal by either check below leaves target as it was.
	ZEK::Parameter parsed;
	if (!KorGuiUtils::parseParameter(text, keyword(para), parsed))
		return false;
	if (parsed.IO_unit.baseId() != ZEK::Unit("s").baseId())
		return false;
	target = parsed;
	return true;
}

/*! The reason a "value unit" text with a negative number in a square-root unit is refused
	(squared, it would be stored as a positive time), quoting the text; empty otherwise. */
QString rootUnitProblem(const QString & text) {
	const QStringList parts = text.trimmed().split(QRegExp("[ \t]+"));
	if (parts.size() != 2 || !parts[1].startsWith("sqrt("))
		return QString();
	bool ok = false;
	const double value = KorGuiUtils::toDouble(parts[0], &ok);
	// Written as !(value < 0) so that a NaN, like zero or a positive number, is no case for this
	// message. "-2 sqrt(h)" is: it would be squared to 4 h.
	if (!ok || !(value < 0))
		return QString();
	return QCoreApplication::translate("KorScheduleEditDialog",
		"'%1': a negative value cannot be given in a square-root unit.").arg(text.trimmed());
}


/*! The reason a "value unit" time text is refused where it lies in how the text is typed,
	quoting it: a decimal comma or group separators (the decimal point named, as in every number
	field), a unit typed without the blank after the number, a negative number in a square-root
	unit; empty otherwise. */
QString timeTextProblem(const QString & text) {
	const QString trimmed = text.trimmed();
	// Splitting an empty text still gives one (empty) part, so first() is valid here.
	const QStringList parts = trimmed.split(QRegExp("[ \t]+"));
	const QString & number = parts.first();
	// "1,5 h" becomes "1.5", which reads as a number, so the message proposes "1.5 h". "1,000.5 h"
	// becomes "1.000.5", which does not, so it gets the general message about group separators. A
	// text of more than two parts is left to the caller's plain fault.
	if (parts.size() <= 2 && number.contains(QLatin1Char(','))) {
		QString pointed = number;
		pointed.replace(QLatin1Char(','), QLatin1Char('.'));
		bool ok = false;
		KorGuiUtils::toDouble(pointed, &ok);
		if (ok && number.count(QLatin1Char(',')) == 1)
			return QCoreApplication::translate("KorScheduleEditDialog",
				"'%1': numbers are typed with a decimal point: '%2', not '%1'.")
				.arg(trimmed, parts.size() == 2 ? pointed + " " + parts[1] : pointed);
		return QCoreApplication::translate("KorScheduleEditDialog",
			"'%1': numbers are typed with one decimal point and without group separators (for example '1000.5 h').")
			.arg(trimmed);
	}
	if (parts.size() == 1) {
		static const QRegularExpression stuck(QStringLiteral("^([+-]?[0-9.]+(?:[eE][+-]?[0-9]+)?)([^0-9.,+-].*)$"));
		const QRegularExpressionMatch m = stuck.match(trimmed);
		bool ok = false;
		if (m.hasMatch())
			KorGuiUtils::toDouble(m.captured(1), &ok);
		if (ok)
			return QCoreApplication::translate("KorScheduleEditDialog",
				"'%1': the unit follows the number after a blank: '%2 %3'.").arg(trimmed, m.captured(1), m.captured(2));
	}
	return rootUnitProblem(text);
}


/*! A time of seconds shown in unit. */
ZEK::Parameter timeIn(double seconds, const ZEK::Unit & unit) {
	// The value is held in seconds and the unit only decides how it is shown. The name must not be
	// empty, since valueText() takes a parameter without a name as unset.
	ZEK::Parameter p;
	p.name = "Time";
	p.value = seconds;
	p.IO_unit = unit;
	return p;
}

/*! "value unit" of a set parameter, empty otherwise; the value with the digits that read back as
	the stored value, so that an unchanged cell stores the parameter as it was. */
QString valueText(const ZEK::Parameter & p) {
	if (p.name.empty())
		return QString();
	return QString::fromStdString(p.valueText(6) + " " + p.IO_unit.name());
}

/*! Why the text of a time cell of the row is not taken, as the dialog's OK names it (the fault,
	then how the text is typed); empty for a taken or an empty text. */
QString timeCellProblem(int row, const QString & text) {
	if (text.trimmed().isEmpty())
		return QString();
	// Both arrays are indexed by the row number. The fault texts are only marked for translation
	// here and get translated where they are used.
	const Interval::para_t paras[] = { Interval::IP_START, Interval::IP_DURATION, Interval::IP_END, Interval::IP_STEPSIZE };
	const char * const faults[] = { QT_TRANSLATE_NOOP("KorScheduleEditDialog", "Invalid start time."),
		QT_TRANSLATE_NOOP("KorScheduleEditDialog", "Invalid duration."),
		QT_TRANSLATE_NOOP("KorScheduleEditDialog", "Invalid end time."),
		QT_TRANSLATE_NOOP("KorScheduleEditDialog", "Invalid step size.") };
	if (row < RowStart || row > RowStepSize)
		return QString();
	ZEK::Parameter parsed;
	if (parseTime(text, paras[row], parsed))
		return QString();
	// The second line is added only when the typing itself explains the fault. "5 m" is well typed
	// but no time, so it gets the fault alone.
	QString problem = QCoreApplication::translate("KorScheduleEditDialog", faults[row]);
	if (!timeTextProblem(text).isEmpty())
		problem += "\n" + timeTextProblem(text);
	return problem;
}

/*! Marks a cell whose text is not taken (red, the reason as its tip), or clears the mark. */
void markTimeCell(QTableWidgetItem * item, const QString & problem) {
	if (item == nullptr)
		return;
	// Changing the background or the tip counts as a change of the cell, so callers block the
	// table's signals; otherwise on_tableWidget_cellChanged() would be entered again from here. An
	// empty brush restores the normal background.
	item->setBackground(problem.isEmpty() ? QBrush() : QBrush(QColor("#ff7777")));
	item->setToolTip(problem);
}

/*! An enabled, editable and selectable cell. */
QTableWidgetItem * editableItem(const QString & text) {
	QTableWidgetItem * item = new QTableWidgetItem(text);
	item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
	return item;
}

/*! A cell of the computed table: enabled only, in italic grey when computed. */
QTableWidgetItem * calculatedItem(const QString & text, bool computed) {
	QTableWidgetItem * item = new QTableWidgetItem(text);
	item->setFlags(Qt::ItemIsEnabled);
	if (computed) {
		QFont f = item->font();
		f.setItalic(true);
		item->setFont(f);
		item->setForeground(QColor(Qt::gray));
	}
	return item;
}

} // namespace


KorScheduleEditDialog::KorScheduleEditDialog(QWidget * parent) :
	QDialog(parent),
	m_ui(new Ui::KorScheduleEditDialog)
{
	// setupUi() also connects the on_<object>_<signal> slots by name; renaming a widget or such a
	// slot silently drops the connection.
	m_ui->setupUi(this);
	KorGuiUtils::setTableRowHeight(m_ui->tableWidget, true);
	KorGuiUtils::setTableRowHeight(m_ui->tableWidgetCalculated, true);
}


KorScheduleEditDialog::~KorScheduleEditDialog() {
	delete m_ui;
}


bool KorScheduleEditDialog::editSchedule(KORVINA::Schedule & schedule, int index) {
	// Mode, record and index must be set before run(): the table is filled through
	// recordIntervals(), and accept() picks the list for the duplicate-name check by them.
	m_schedule = &schedule;
	m_outputGrid = nullptr;
	m_isSchedule = true;
	m_index = index;
	setWindowTitle(tr("Edit schedule"));
	m_ui->groupBox->setTitle(tr("Time intervals in which definition becomes active"));
	// A record without intervals would open with no column to type in, so it starts with one
	// interval of one day.
	if (schedule.m_intervals.empty()) {
		Interval interval;
		interval.m_para[Interval::IP_DURATION] = parameter(Interval::IP_DURATION, 1, "d");
		schedule.m_intervals.push_back(interval);
	}
	if (!run(QString::fromStdString(schedule.m_name), schedule.m_intervals))
		return false;
	// the enabled flag is not shown in the dialog: it stays as it was
	const bool enabled = schedule.m_enabled;
	// Starting from a fresh object resets whatever is not carried over explicitly. readIntervals()
	// takes its input from the widgets alone, so the record may be emptied first; its result is
	// ignored because accept() has already passed the same cells.
	schedule = KORVINA::Schedule();
	schedule.m_enabled = enabled;
	schedule.m_name = KorIDName::fromTyped(m_ui->lineEditName->text()).toStdString();
	readIntervals(schedule.m_intervals, false);
	return true;
}


bool KorScheduleEditDialog::editOutputGrid(KORVINA::OutputGrid & outputGrid, int index) {
	m_schedule = nullptr;
	m_outputGrid = &outputGrid;
	m_isSchedule = false;
	m_index = index;
	setWindowTitle(tr("Edit output grid"));
	m_ui->groupBox->setTitle(tr("Output time intervals and their associated output step sizes"));
	// The default is a single hourly interval with duration 0, which in the last interval means
	// that it has no end of its own.
	if (outputGrid.m_intervals.empty()) {
		Interval interval;
		interval.m_para[Interval::IP_DURATION] = parameter(Interval::IP_DURATION, 0, "d");
		interval.m_para[Interval::IP_STEPSIZE] = parameter(Interval::IP_STEPSIZE, 1, "h");
		outputGrid.m_intervals.push_back(interval);
	}
	if (!run(QString::fromStdString(outputGrid.m_name), outputGrid.m_intervals))
		return false;
	outputGrid = KORVINA::OutputGrid();
	outputGrid.m_name = KorIDName::fromTyped(m_ui->lineEditName->text()).toStdString();
	readIntervals(outputGrid.m_intervals, false);
	return true;
}


bool KorScheduleEditDialog::run(const QString & name, std::vector<KORVINA::Interval> & intervals) {
	m_ui->lineEditName->setText(name);
	{
		// Without the blocker, the spin box's slot would add or drop columns against the table of
		// a previous run. updateTable() rebuilds everything anyway and takes its column count from
		// this spin box, so the value must be set first.
		const QSignalBlocker block(m_ui->spinBoxIntervalCount);
		m_ui->spinBoxIntervalCount->setValue(static_cast<int>(intervals.size()));
	}
	updateTable();
	return Panelo::Dialogs::exec(*this) == QDialog::Accepted;
}


const std::vector<KORVINA::Interval> & KorScheduleEditDialog::recordIntervals() const {
	// The pointer of the other mode is null, so m_isSchedule has to agree with the record that was
	// set.
	return m_isSchedule ? m_schedule->m_intervals : m_outputGrid->m_intervals;
}


void KorScheduleEditDialog::accept() {
	const auto taken = [this](const QString & name) {
		const KORVINA::Project & project = KorProjectHandler::instance()->project();
		return m_isSchedule ? KorIDName::isTaken(name, project.m_conditions.m_schedules, m_index)
			: KorIDName::isTaken(name, project.m_outputs.m_grids, m_index);
	};
	if (!KorIDName::accept(this, m_ui->lineEditName, taken))
		return;
	// The list is only a by-product of the check with messages. The entry point reads the
	// intervals for storing once the dialog has closed.
	std::vector<Interval> intervals;
	if (!readIntervals(intervals, true))
		return;
	QDialog::accept();
}


void KorScheduleEditDialog::on_spinBoxIntervalCount_valueChanged(int arg1) {
	// Only added columns are filled; the others keep what was typed. Columns cut off lose their
	// text: going from 2 to 1 and back to 2 brings back the stored second interval, or the default
	// one if the record has no second.
	const int oldCount = m_ui->tableWidget->columnCount();
	{
		const QSignalBlocker block(m_ui->tableWidget);
		m_ui->tableWidget->setColumnCount(arg1);
		const std::vector<Interval> & stored = recordIntervals();
		for (int i = oldCount; i < arg1; ++i) {
			if (i < static_cast<int>(stored.size())) {
				updateIntervalColumn(i, stored[static_cast<size_t>(i)]);
			}
			else {
				Interval interval;
				interval.m_para[Interval::IP_DURATION] = parameter(Interval::IP_DURATION, 1, "d");
				// In schedule mode this has no effect, as updateIntervalColumn() writes no step
				// size there.
				interval.m_para[Interval::IP_STEPSIZE] = parameter(Interval::IP_STEPSIZE, 1, "h");
				updateIntervalColumn(i, interval);
			}
		}
	}
	// Called once after all new columns are filled, so that the preview never reads a half-filled
	// column.
	updateCalculatedTable();
}


void KorScheduleEditDialog::on_tableWidget_cellChanged(int row, int column) {
	{
		// a text the cell does not take is marked with its reason at once, not only on OK
		const QSignalBlocker block(m_ui->tableWidget);
		markTimeCell(m_ui->tableWidget->item(row, column), timeCellProblem(row, cellText(row, column)));
	}
	// end time and duration exclude each other: a valid one empties the other
	if (row == RowDuration || row == RowEnd) {
		ZEK::Parameter p;
		const Interval::para_t para = (row == RowDuration) ? Interval::IP_DURATION : Interval::IP_END;
		// Only a text that reads as a time empties the other cell. Typing "2 d" as duration
		// removes an end time of "5 d", while a malformed or cleared duration leaves it alone.
		if (parseTime(cellText(row, column), para, p)) {
			const int otherRow = (row == RowDuration) ? RowEnd : RowDuration;
			// Emptying the other cell would otherwise call this slot again for that cell.
			const QSignalBlocker block(m_ui->tableWidget);
			QTableWidgetItem * other = m_ui->tableWidget->item(otherRow, column);
			if (other != nullptr) {
				other->setText(QString());
				// The removed text may have been a refused one, so its red mark and tip have to go
				// with it.
				markTimeCell(other, QString());
			}
			else
				m_ui->tableWidget->setItem(otherRow, column, editableItem(QString()));
		}
	}
	updateCalculatedTable();
}


QStringList KorScheduleEditDialog::rowLabels() const {
	QStringList labels = { tr("Start time"), tr("Duration"), tr("End time") };
	// The number of labels also sets the row count of both tables: three rows for a schedule, four
	// for an output grid.
	if (!m_isSchedule)
		labels << tr("Step size");
	return labels;
}


QString KorScheduleEditDialog::cellText(int row, int column) const {
	const QTableWidgetItem * item = m_ui->tableWidget->item(row, column);
	// A cell that was never given an item reads as empty.
	return item != nullptr ? item->text() : QString();
}


void KorScheduleEditDialog::updateTable() {
	{
		const QSignalBlocker block(m_ui->tableWidget);
		// clear() removes cells and headers but keeps the dimensions, so both counts are set again
		// before the new cells go in.
		m_ui->tableWidget->clear();
		const QStringList labels = rowLabels();
		m_ui->tableWidget->setRowCount(labels.size());
		m_ui->tableWidget->setColumnCount(m_ui->spinBoxIntervalCount->value());
		m_ui->tableWidget->setVerticalHeaderLabels(labels);
		const std::vector<Interval> & intervals = recordIntervals();
		for (size_t i = 0; i < intervals.size(); ++i)
			updateIntervalColumn(static_cast<int>(i), intervals[i]);
	}
	updateCalculatedTable();
}


void KorScheduleEditDialog::updateIntervalColumn(int column, const KORVINA::Interval & interval) {
	QTableWidget * table = m_ui->tableWidget;
	table->setHorizontalHeaderItem(column, new QTableWidgetItem(tr("Interval #%1").arg(column + 1)));

	if (m_isSchedule || column == 0) {
		table->setItem(RowStart, column, editableItem(valueText(interval.m_para[Interval::IP_START])));
	}
	else {
		// later intervals of an output grid start where the previous one ends
		QTableWidgetItem * item = new QTableWidgetItem;
		// The cell stays blank and cannot be selected or edited; readIntervals() does not read it
		// either.
		item->setFlags(Qt::NoItemFlags);
		item->setBackground(QApplication::palette().color(QPalette::Shadow));
		table->setItem(RowStart, column, item);
	}
	table->setItem(RowDuration, column, editableItem(valueText(interval.m_para[Interval::IP_DURATION])));
	table->setItem(RowEnd, column, editableItem(valueText(interval.m_para[Interval::IP_END])));
	if (!m_isSchedule)
		table->setItem(RowStepSize, column, editableItem(valueText(interval.m_para[Interval::IP_STEPSIZE])));
}


// Turns the table into intervals, stopping at the first fault. On failure, intervals keeps the
// columns before the faulty one, which updateCalculatedTable() relies on to preview them. With
// showErrors false it stays silent, as needed when it runs on each edit.
bool KorScheduleEditDialog::readIntervals(std::vector<KORVINA::Interval> & intervals, bool showErrors) {
	intervals.clear();
	const int count = m_ui->spinBoxIntervalCount->value();
	for (int i = 0; i < count; ++i) {
		QString fault;
		int faultRow = RowDuration;
		Interval interval;
		// In later columns of an output grid the start cell is not read. The start must then
		// remain unset, which the preview takes as "starts where the previous interval ends".
		interval.m_para[Interval::IP_START].clear();
		ZEK::Parameter & start = interval.m_para[Interval::IP_START];
		ZEK::Parameter & end = interval.m_para[Interval::IP_END];
		ZEK::Parameter & duration = interval.m_para[Interval::IP_DURATION];
		ZEK::Parameter & stepSize = interval.m_para[Interval::IP_STEPSIZE];

		// Unlike duration and end time, the start has no exception for an empty cell. Each check
		// below runs only while no fault has been found, so the first one decides message and
		// cell.
		if ((m_isSchedule || i == 0) && !parseTime(cellText(RowStart, i), Interval::IP_START, start)) {
			fault = tr("Invalid start time.");
			if (!timeTextProblem(cellText(RowStart, i)).isEmpty())
				fault += "\n" + timeTextProblem(cellText(RowStart, i));
			faultRow = RowStart;
		}
		if (fault.isEmpty()) {
			// Empty is accepted here; whether a duration or an end time is missing is decided once
			// both have been read.
			const QString text = cellText(RowDuration, i).trimmed();
			if (!text.isEmpty() && !parseTime(text, Interval::IP_DURATION, duration)) {
				fault = tr("Invalid duration.");
				if (!timeTextProblem(text).isEmpty())
					fault += "\n" + timeTextProblem(text);
				faultRow = RowDuration;
			}
		}
		if (fault.isEmpty()) {
			const QString text = cellText(RowEnd, i).trimmed();
			if (!text.isEmpty() && !parseTime(text, Interval::IP_END, end)) {
				fault = tr("Invalid end time.");
				if (!timeTextProblem(text).isEmpty())
					fault += "\n" + timeTextProblem(text);
				faultRow = RowEnd;
			}
		}
		if (fault.isEmpty() && !m_isSchedule) {
			const QString text = cellText(RowStepSize, i).trimmed();
			faultRow = RowStepSize;
			if (text.isEmpty())
				fault = tr("Missing step size.");
			else if (!parseTime(text, Interval::IP_STEPSIZE, stepSize)) {
				fault = tr("Invalid step size.");
				if (!timeTextProblem(text).isEmpty())
					fault += "\n" + timeTextProblem(text);
			}
			else if (!KORVINA::OutputGridRules::stepSizeProblem(stepSize.value).empty())
				fault = tr("Invalid step size.") + "\n"
					+ QString::fromStdString(KORVINA::OutputGridRules::stepSizeProblem(stepSize.value));
		}
		if (fault.isEmpty()) {
			// Judges the combination of the two: exactly one must be given, except that the last
			// interval of a schedule may have neither. With three intervals, a duration of zero is
			// refused in the first two and accepted in the third.
			faultRow = RowDuration;
			const bool hasEnd = !end.name.empty();
			const bool hasDuration = !duration.name.empty();
			if (hasEnd && hasDuration)
				fault = tr("Redundant definition of end time and duration is not allowed.");
			// the last interval of a schedule may stay open: active from its start on
			else if (!hasEnd && !hasDuration && !(m_isSchedule && i + 1 == count))
				fault = tr("Either duration or end time is required.");
			else if (hasDuration && duration.value < 0)
				fault = tr("Negative duration is not allowed.");
			else if (hasDuration && duration.value == 0 && i + 1 != count)
				fault = tr("A duration of zero is only allowed in the last interval.");
		}
		if (fault.isEmpty() && !m_isSchedule) {
			// the solver's interval rule for output grids; a later interval starts where the
			// previous one ends
			Interval checked = interval;
			// The start is put only into the copy being checked. The interval added to the list
			// keeps its start unset, so it is neither stored nor previewed as a typed one.
			if (i > 0)
				checked.m_para[Interval::IP_START].set(KORVINA::KeywordList::Keyword("Interval::para_t", Interval::IP_START),
					intervals.back().endTime(), ZEK::Unit("s"));
			const std::string rule = checked.problem();
			if (!rule.empty()) {
				fault = QString::fromStdString(rule);
				// Points at the cell to correct: the start if it is the first interval's and not
				// zero or more (a NaN included), else whichever of end time and duration was
				// given.
				faultRow = i == 0 && !(start.value >= 0) ? RowStart : (!end.name.empty() ? RowEnd : RowDuration);
			}
		}
		if (!fault.isEmpty()) {
			if (showErrors)
				showIntervalError(faultRow, i, fault);
			return false;
		}
		intervals.push_back(interval);
	}
	if (!m_isSchedule) {
		// as many output times as the run can write, up to the end of the simulation
		const KorProjectHandler * handler = KorProjectHandler::instance();
		// Without a valid project the end counts as 0 and the span check is skipped, but the check
		// of the output times below still runs.
		const double simulationEnd = (handler != nullptr && handler->isValid())
			? handler->project().m_init.m_interval.endTime() : 0;
		const std::string span = handler != nullptr && handler->isValid()
			? KORVINA::OutputGridRules::simulationSpanProblem(intervals,
				handler->project().m_init.m_interval.m_para[Interval::IP_START].value, simulationEnd)
			: std::string();
		if (!span.empty()) {
			if (showErrors)
				showIntervalError(RowStart, 0, QString::fromStdString(span));
			return false;
		}
		const std::string problem = KORVINA::OutputGridRules::outputTimesProblem(intervals, simulationEnd);
		if (!problem.empty()) {
			if (showErrors) {
				// The complaint concerns all intervals together, so the cursor goes to the one
				// with the most output times. Counts of 10, 5000 and 200 give index 1, the column
				// "Interval #2"; among equals the first is taken.
				const std::vector<double> counts = KORVINA::OutputGridRules::outputTimeCounts(intervals, simulationEnd);
				const int worst = static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
				showIntervalError(RowStepSize, worst, tr("Invalid step size.") + "\n" + QString::fromStdString(problem));
			}
			return false;
		}
	}
	return true;
}


void KorScheduleEditDialog::showIntervalError(int row, int column, const QString & message) {
	// The cell is made current before the message box opens, so that it is already selected for
	// correction when the box closes.
	m_ui->tableWidget->setCurrentCell(row, column);
	QTableWidgetItem * item = m_ui->tableWidget->item(row, column);
	if (item != nullptr)
		item->setSelected(true);
	m_ui->tableWidget->setFocus();
	Panelo::Dialogs::critical(this, tr("Invalid input"), message);
}


void KorScheduleEditDialog::updateCalculatedTable() {
	QTableWidget * table = m_ui->tableWidgetCalculated;
	// Rebuilt from scratch on every change. All columns get a header, but only intervals that
	// could be read get cells: a fault in the third of four columns leaves the third and fourth
	// blank.
	table->clear();
	const QStringList labels = rowLabels();
	const int count = m_ui->spinBoxIntervalCount->value();
	table->setRowCount(labels.size());
	table->setColumnCount(count);
	table->setVerticalHeaderLabels(labels);
	for (int i = 0; i < count; ++i)
		table->setHorizontalHeaderItem(i, new QTableWidgetItem(tr("Interval #%1").arg(i + 1)));

	std::vector<Interval> intervals;
	readIntervals(intervals, false);

	// Carries the end of the previous interval from column to column, in the unit in which it will
	// be shown as the next start.
	ZEK::Parameter lastEnd = timeIn(0, ZEK::Unit("d"));
	for (size_t i = 0; i < intervals.size(); ++i) {
		const int column = static_cast<int>(i);
		Interval interval = intervals[i];
		ZEK::Parameter & start = interval.m_para[Interval::IP_START];
		const ZEK::Parameter & end = interval.m_para[Interval::IP_END];
		const ZEK::Parameter & duration = interval.m_para[Interval::IP_DURATION];

		if (!start.name.empty()) {
			table->setItem(RowStart, column, calculatedItem(valueText(start), false));
			lastEnd = start;
		}
		else {
			table->setItem(RowStart, column, calculatedItem(valueText(lastEnd), true));
			// Filled into the local copy only, so that the sums below can use the start whether it
			// was typed or derived.
			start = lastEnd;
		}

		if (!duration.name.empty()) {
			const QString text = (duration.value == 0) ? tr("infinite") : valueText(duration);
			table->setItem(RowDuration, column, calculatedItem(text, false));
			// Values add up in seconds and are shown in the unit of the start: 1 d plus 12 h is
			// 86400 + 43200 = 129600 s, shown as 1.5 d, and an unset start in the next column
			// becomes 1.5 d too.
			lastEnd = timeIn(start.value + duration.value, start.IO_unit);
		}
		else {
			table->setItem(RowDuration, column, calculatedItem(valueText(timeIn(end.value - start.value, end.IO_unit)), true));
		}

		if (!end.name.empty()) {
			// A typed end time is shown as it is and replaces the carried end, unit included.
			table->setItem(RowEnd, column, calculatedItem(valueText(end), false));
			lastEnd = end;
		}
		else if (duration.value != 0 || i + 1 != intervals.size()) {
			table->setItem(RowEnd, column,
				calculatedItem(valueText(timeIn(start.value + duration.value, start.IO_unit)), true));
		}
		else {
			// Reached for a zero duration in the last interval read, which has no end to compute.
			table->setItem(RowEnd, column, calculatedItem(QStringLiteral("---"), true));
		}

		if (!m_isSchedule)
			table->setItem(RowStepSize, column, calculatedItem(valueText(interval.m_para[Interval::IP_STEPSIZE]), false));
	}
}


// Edits the project schedule of that name or, if there is none, creates one. On Cancel it returns
// false with name unchanged and no undo command made.
bool KorScheduleEditDialog::editOrCreateProjectSchedule(std::string & name) {
	const std::vector<KORVINA::Schedule> & schedules = KorProjectHandler::instance()->project().m_conditions.m_schedules;
	const int index = projectScheduleIndex(name);
	KORVINA::Schedule schedule;
	if (index >= 0) {
		// The dialog works on a copy; the edited schedule is handed to an undo command instead of
		// being written into the project's list here.
		schedule = schedules[static_cast<size_t>(index)];
		if (!editSchedule(schedule, index))
			return false;
		KorUndoModifySchedule::createUndoAction(static_cast<unsigned int>(index), schedule);
	}
	else {
		// a name typed that no schedule has yet is proposed for the new one (taken without the blanks around it)
		schedule.m_name = name.empty() ?
			KORVINA::uniqueName(tr("New schedule").toStdString(), schedules.data(), schedules.data() + schedules.size()) :
			name;
		// The index -1 stands for a schedule not yet in the project, so no entry is left out of
		// the duplicate-name check.
		if (!editSchedule(schedule, -1))
			return false;
		KorUndoCommandBase::push(new KorUndoAddListItem(
			tr("Created schedule '%1'").arg(QString::fromStdString(schedule.m_name)), schedule));
	}
	// The name may have been changed in the dialog, so the caller gets back the one actually
	// stored.
	name = schedule.m_name;
	return true;
}


int KorScheduleEditDialog::projectScheduleIndex(const std::string & name) {
	const std::vector<KORVINA::Schedule> & schedules = KorProjectHandler::instance()->project().m_conditions.m_schedules;
	// The comparison is exact, including case and blanks, and the first match wins. A result of -1
	// makes editOrCreateProjectSchedule() create a new schedule.
	for (size_t i = 0; i < schedules.size(); ++i)
		if (schedules[i].m_name == name)
			return static_cast<int>(i);
	return -1;
}
