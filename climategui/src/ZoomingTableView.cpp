/*
 * A table view that adds font zoom on Ctrl+wheel, jumps to the table edges on Ctrl+arrow, and copy
 * and paste of tab-separated text. Copying works with whatever model is set, while pasting needs a
 * ClimateDataTableModel. Pasted text is checked and converted completely into a value table before
 * the model receives it in one call, so refused text leaves the data unchanged.
 */
#include "WTXGUI/ZoomingTableView.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QWheelEvent>

#include <Panelo/Dialogs.h>
#include <Panelo/NumberLocale.h>
#include <ZEK/Time.h>
#include <ZEK/UnitVector.h>

#include "WTXGUI/ClimateDataTableModel.h"

namespace WTXGUI {

ZoomingTableView::ZoomingTableView(QWidget * parent) :
	QTableView(parent)
{
	// The size is set in points because wheelEvent() counts from pointSize(), which Qt reports as
	// -1 for a font sized in pixels.
	QFont f = font();
	f.setPointSize(9);
	setFont(f);
}

void ZoomingTableView::wheelEvent(QWheelEvent * event) {
	if (!(event->modifiers() & Qt::ControlModifier)) {
		QTableView::wheelEvent(event);
		return;
	}
	QFont f = font();
	const int size = f.pointSize();
	int newSize = size;
	if (event->angleDelta().y() < 0)
		newSize = std::max(4, size - 1);
	else
		newSize = std::min(100, size + 1);
	// At the limits of 4 and 100 points the size stays the same and the columns are not measured
	// again, which keeps widths the user has set.
	if (newSize != size) {
		f.setPointSize(newSize);
		setFont(f);
		resizeColumnsToFont();
	}
	event->accept();
}

void ZoomingTableView::keyPressEvent(QKeyEvent * event) {
	if (event->matches(QKeySequence::Copy)) {
		copySelection(false);
		return;
	}
	if (event->matches(QKeySequence::Paste)) {
		pasteFromClipboard();
		return;
	}
	if ((event->modifiers() & Qt::ControlModifier) && model() != nullptr) {
		QModelIndex current = currentIndex();
		int row = current.isValid() ? current.row() : 0;
		int col = current.isValid() ? current.column() : 0;
		const int rows = model()->rowCount(rootIndex());
		const int cols = model()->columnCount(rootIndex());
		bool handled = true;
		switch (event->key()) {
			case Qt::Key_Left:	col = 0; break;
			case Qt::Key_Up:	row = 0; break;
			// An empty table has no last column or row (cols - 1 would be -1), so the key is left
			// to the base class.
			case Qt::Key_Right: if (cols == 0) handled = false; else col = cols - 1; break;
			case Qt::Key_Down:	if (rows == 0) handled = false; else row = rows - 1; break;
			default: handled = false;
		}
		if (handled) {
			const QModelIndex target = model()->index(row, col, rootIndex());
			if (event->modifiers() & Qt::ShiftModifier) {
				// With Shift the new selection is the rectangle around the target, the current
				// cell and all ranges selected so far, so it can grow but not shrink. In a table
				// of 10 rows, Ctrl+Shift+Down from row 5, column 2 selects rows 5 to 9 of column
				// 2.
				int top = target.row(), bottom = target.row(), left = target.column(), right = target.column();
				if (current.isValid()) {
					top = std::min(top, current.row()); bottom = std::max(bottom, current.row());
					left = std::min(left, current.column()); right = std::max(right, current.column());
				}
				for (const QItemSelectionRange & r : selectionModel()->selection()) {
					top = std::min(top, r.top()); bottom = std::max(bottom, r.bottom());
					left = std::min(left, r.left()); right = std::max(right, r.right());
				}
				// This call may change the selection itself, so the rectangle has to be selected
				// after it.
				setCurrentIndex(target);
				selectionModel()->select(QItemSelection(model()->index(top, left, rootIndex()),
					model()->index(bottom, right, rootIndex())), QItemSelectionModel::ClearAndSelect);
			}
			else
				setCurrentIndex(target);
			event->accept();
			return;
		}
	}
	QAbstractItemView::keyPressEvent(event);
}

void ZoomingTableView::resizeColumnsToFont() {
	if (model() == nullptr)
		return;
	QFont bold = font();
	bold.setWeight(75);
	const QFontMetrics fm(bold);
	verticalHeader()->setDefaultSectionSize(verticalHeader()->minimumSectionSize());
	const int cols = model()->columnCount(rootIndex());
	for (int c = 0; c < cols; ++c) {
		// Column 0 is measured by a sample time stamp with two spare characters, the others by
		// their header text. Cell contents are not measured, so the cost does not depend on the
		// number of rows.
		const QString text = (c == 0) ? QStringLiteral("15.01.2007 15:00:00xx")
									  : model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
		setColumnWidth(c, fm.boundingRect(text).width() + 4);
	}
}

void ZoomingTableView::copySelection(bool withHeader) {
	if (selectionModel() == nullptr || model() == nullptr)
		return;
	const QModelIndexList sel = selectionModel()->selectedIndexes();
	if (sel.isEmpty())
		return;
	// The copied block is the bounding rectangle of the selection, including cells in between that
	// are not selected: cells (2,1) and (4,3) give three rows of three columns.
	int top = sel.front().row(), bottom = top, left = sel.front().column(), right = left;
	for (const QModelIndex & i : sel) {
		top = std::min(top, i.row()); bottom = std::max(bottom, i.row());
		left = std::min(left, i.column()); right = std::max(right, i.column());
	}
	QString text;
	if (withHeader) {
		QStringList parts;
		for (int c = left; c <= right; ++c)
			parts << model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
		text += parts.join('\t') + '\n';
	}
	for (int r = top; r <= bottom; ++r) {
		QStringList parts;
		for (int c = left; c <= right; ++c)
			parts << model()->index(r, c, rootIndex()).data(Qt::DisplayRole).toString();
		text += parts.join('\t') + '\n';
	}
	QApplication::clipboard()->setText(text);
}

void ZoomingTableView::pasteFromClipboard() {
	pasteText(QApplication::clipboard()->text());
}

namespace {

/*! A number in the number locale (group separators refused), else in the C locale (which
	knows no group separators either), so "1.500" is 1.5 under every locale. */
bool readNumber(const QString & text, double & value) {
	bool ok = false;
	// "nan", "inf" and overflowing texts count as no number
	value = Panelo::localeToDouble(Panelo::numberLocale(), text, ok);
	return ok;
}

} // namespace

// Returns false without a message when the model is of another type, nothing is selected or the
// text is empty; other refusals show a message first.
bool ZoomingTableView::pasteText(const QString & clipboardText) {
	ClimateDataTableModel * m = qobject_cast<ClimateDataTableModel *>(model());
	if (m == nullptr || selectionModel() == nullptr)
		return false;
	QModelIndexList sel = selectionModel()->selectedIndexes();
	if (sel.isEmpty())
		return false;
	// The block is anchored at the topmost selected row and the leftmost selected column, which
	// need not meet in a selected cell: (2,3) and (4,1) paste from (2,1).
	std::sort(sel.begin(), sel.end(), [](const QModelIndex & a, const QModelIndex & b) {
		return a.row() < b.row() || (a.row() == b.row() && a.column() < b.column()); });
	const int r0 = sel.front().row();
	int c0 = sel.front().column();
	for (const QModelIndex & i : sel)
		c0 = std::min(c0, i.column());

	auto refuse = [this](const QString & text) {
		Panelo::Dialogs::critical(this, QString(), text);
		return false;
	};

	if (c0 == 0 && !(m->flags(m->index(r0, 0)) & Qt::ItemIsEditable))
		return refuse(tr("Cannot paste into disabled column. Please select editable column, first!"));

	// The line end that closes the last row, as copySelection() writes it, yields one empty entry,
	// which is dropped. Only one is dropped: a further blank line counts as a row and is refused.
	QStringList lines = clipboardText.split('\n');
	if (!lines.isEmpty() && lines.back().isEmpty())
		lines.removeLast();
	if (lines.isEmpty())
		return false;

	ClimateDataTableModel::ValueTable table;
	// The first row sets the column count that the following rows must match.
	int n = -1;
	enum { Unknown, Offsets, Stamps } timeKind = Unknown;
	const ZEK::Time referenceStart(m->referenceYear(), 0);
	for (int l = 0; l < lines.size(); ++l) {
		QString line = lines[l];
		if (line.endsWith('\r'))
			line.chop(1);
		const QStringList parts = line.split('\t');
		const int rowNo = l + 1;
		if (n == -1)
			n = parts.size();
		else if (parts.size() != n)
			return refuse(tr("Row #%1 contains %2 columns, but previous row(s) contained %3.").arg(rowNo).arg(parts.size()).arg(n));
		std::vector<double> values(static_cast<size_t>(n), 0.0);
		for (int j = 0; j < n; ++j) {
			const QString part = parts[j].trimmed();
			double v = 0;
			// Only the first pasted column can land in the time column. It may hold numbers or
			// date/time stamps, but one paste must not mix them, because the two are converted
			// differently.
			if (j == 0 && c0 == 0) {
				if (readNumber(part, v)) {
					if (timeKind == Stamps)
						return refuse(tr("Time value %1 in row #%2 is a value, but previous rows had a date/time stamp.").arg(part).arg(rowNo));
					timeKind = Offsets;
				}
				else {
					ZEK::Time t = ZEK::Time::fromDateTimeString(part.toStdString());
					if (!t.isValid())
						return refuse(tr("Time value %1 in row #%2 is neither a number nor a valid date/time stamp (expected format is 'dd.MM.yyyy hh:mm:ss').").arg(part).arg(rowNo));
					// Years below 1000 are taken as short forms, so 7 becomes 2007.
					if (t.m_year < 1000)
						t.m_year += 2000;
					if (timeKind == Offsets)
						return refuse(tr("Time value %1 in row #%2 is a date/time stamp, but previous rows had a number value.").arg(part).arg(rowNo));
					timeKind = Stamps;
					// Stamps become seconds from the start of the model's reference year, so
					// 01:00:00 on its first of January gives 3600.
					v = referenceStart.secondsTo(t);
				}
			}
			else if (!readNumber(part, v)) {
				// Column numbers in these messages count within the pasted text, not in the table.
				if (j == 0)
					return refuse(tr("Value %1 in column 1 of row #%2 is not a valid number.").arg(part).arg(rowNo));
				return refuse(tr("Value %1 in column %2 of row #%3 is not a valid number.").arg(part).arg(j + 1).arg(rowNo));
			}
			values[static_cast<size_t>(j)] = v;
		}
		table.m_values.push_back(values);
	}
	// Plain numbers are in the time unit of the model and are converted to seconds here; with
	// hours, 2 becomes 7200. Stamps are in seconds already and must not be converted again.
	if (c0 == 0 && timeKind == Offsets) {
		ZEK::UnitVector times;
		times.m_unit = m->m_timeUnit;
		for (const std::vector<double> & row : table.m_values)
			times.m_data.push_back(row[0]);
		times.convert(ZEK::Unit("s"));
		for (size_t i = 0; i < table.m_values.size(); ++i)
			table.m_values[i][0] = times.m_data[i];
	}
	table.m_rows = static_cast<unsigned int>(table.m_values.size());
	table.m_cols = static_cast<unsigned int>(n);
	m->setValues(static_cast<unsigned int>(r0), static_cast<unsigned int>(c0), table);
	return true;
}

} // namespace WTXGUI
