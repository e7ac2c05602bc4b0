#ifndef SolverUI_MonospaceFontH
#define SolverUI_MonospaceFontH

#include <QFont>
#include <QString>

/*! The font of that family and point size, falling back to the system's fixed-width font where
	the family is not installed. */
inline QFont monospaceFont(const QString & family, int pointSize) {
	QFont font(family, pointSize);
	font.setStyleHint(QFont::Monospace);
	font.setFixedPitch(true);
	return font;
}

#endif // SolverUI_MonospaceFontH
