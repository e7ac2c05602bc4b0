#ifndef SolverUI_ColumnFitH
#define SolverUI_ColumnFitH

#include <QFont>
#include <QStringList>

class QPlainTextEdit;
class QWidget;

/*! Keeps the columns of a fixed-width text in line: the largest font size, from the text's own
	down to 7 points in half points, at which its lines of up to COLUMNS characters fit the width of
	the text unbroken (the help's table, the solver's statistics). Longer lines wrap as they would. */
class ColumnFit {
public:
	/*! The widest line that is kept whole, in characters. */
	static constexpr int COLUMNS = 80;
	/*! The smallest size the font is given, in points. */
	static constexpr double SMALLEST_POINTS = 7;

	/*! The width a line has in the text edit when the edit is editWidth pixels wide: less its frame,
		a vertical scroll bar and the margin and cursor of its document. */
	static int lineWidth(const QPlainTextEdit * edit, int editWidth);

	/*! The font (edit's family, largestPoints down to SMALLEST_POINTS) at which every line of up to
		COLUMNS characters is at most lineWidth pixels wide; the smallest where none does. */
	static QFont fittingFont(const QPlainTextEdit * edit, const QStringList & lines, int lineWidth, double largestPoints);
	/*! The same for the font of any widget that shows lines (a label of columns). */
	static QFont fittingFont(const QFont & font, const QWidget * widget, const QStringList & lines, int lineWidth,
							 double largestPoints);
	/*! Whether every line of up to COLUMNS characters is at most lineWidth pixels wide in font. */
	static bool fits(const QFont & font, const QWidget * widget, const QStringList & lines, int lineWidth);
	/*! The same for any line of COLUMNS characters (a text that is still being written). */
	static QFont fittingFont(const QPlainTextEdit * edit, int lineWidth, double largestPoints);
};

#endif // SolverUI_ColumnFitH
