/*
 * Finds the largest font size at which a set of lines fits a given width, such as lineWidth()
 * computes for a text field, by stepping down in half points.
 */
#include "SolverUI/ColumnFit.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>

int ColumnFit::lineWidth(const QPlainTextEdit * edit, int editWidth) {
	// The scroll bar's width goes off whether or not it is showing, so its appearing later takes
	// no room from the lines.
	return editWidth - 2*edit->frameWidth()
		- edit->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, edit->verticalScrollBar())
		- 2*int(std::ceil(edit->document()->documentMargin())) - edit->cursorWidth() - 1;
}


QFont ColumnFit::fittingFont(const QPlainTextEdit * edit, const QStringList & lines, int lineWidth, double largestPoints) {
	return fittingFont(edit->font(), edit, lines, lineWidth, largestPoints);
}


QFont ColumnFit::fittingFont(const QFont & font, const QWidget * widget, const QStringList & lines, int lineWidth,
							 double largestPoints)
{
	QFont fitted = font;
	// Where no size fits, the last one tried stays, so only fits() on the result tells whether the
	// lines have room.
	for (double points = largestPoints; points >= SMALLEST_POINTS; points -= 0.5) {
		fitted.setPointSizeF(points);
		if (fits(fitted, widget, lines, lineWidth))
			break;
	}
	return fitted;
}


bool ColumnFit::fits(const QFont & font, const QWidget * widget, const QStringList & lines, int lineWidth) {
	const QFontMetricsF metrics(font, const_cast<QWidget *>(widget));
	return std::all_of(lines.begin(), lines.end(), [&](const QString & line) {
		// A line longer than COLUMNS counts as fitting, so it cannot shrink the font for the
		// others.
		return line.size() > COLUMNS || metrics.horizontalAdvance(line) <= lineWidth;
	});
}


QFont ColumnFit::fittingFont(const QPlainTextEdit * edit, int lineWidth, double largestPoints) {
	return fittingFont(edit, QStringList{ QString(COLUMNS, QLatin1Char('0')) }, lineWidth, largestPoints);
}
