/*
 * Reads thickness and grid-width texts of imported files as numbers and builds the messages for
 * values that are refused. read() is the common parser: readNumber() adds the rule that the number
 * must be finite, and errorText() parses its text again to choose the message that fits. The
 * methods keep no state between calls.
 */
#include "KorImportLayerThickness.h"

#include <cmath>
#include <limits>

#include <QLocale>

bool KorImportLayerThickness::isValid(double thickness) {
	// Both bounds belong to the range, so exactly 10 m passes. NaN and infinity are refused by the
	// first test.
	return std::isfinite(thickness) && thickness >= MIN_THICKNESS && thickness <= MAX_THICKNESS;
}


bool KorImportLayerThickness::read(const QString & text, double & value) {
	// Set before the first return, so a caller that goes on after a failure holds NaN, which
	// isValid() refuses.
	value = std::numeric_limits<double>::quiet_NaN();
	// "0,24" becomes 0.24 and "1,000" becomes 1, not one thousand; "1,2,3" keeps its commas and is
	// refused.
	QString number = text.trimmed();
	if (number.isEmpty())
		return false;
	// a single decimal comma, as many such files are written
	if (number.count(',') == 1 && !number.contains('.'))
		number.replace(',', '.');
	// no group separators: "1,000.5" is no thickness
	QLocale c = QLocale::c();
	c.setNumberOptions(QLocale::RejectGroupSeparator);
	bool ok = false;
	const double v = c.toDouble(number, &ok);
	if (!ok)
		return false;
	value = v;
	return true;
}


bool KorImportLayerThickness::readNumber(const QString & text, double & value) {
	double v = 0;
	// Parses into a local variable, because read() writes NaN on failure and the caller's value
	// must survive.
	if (!read(text, v) || !std::isfinite(v))
		return false;
	value = v;
	return true;
}


QString KorImportLayerThickness::unreadableNumberText(const QString & what, const QString & text, double defaultValue) {
	if (text.trimmed().isEmpty())
		return tr("%1 is empty, the default %2 is used.").arg(what).arg(defaultValue);
	return tr("%1 '%2' is no number, the default %3 is used.").arg(what, text.trimmed()).arg(defaultValue);
}


QString KorImportLayerThickness::errorText(const QString & construction, int layer, const QString & thickness) {
	if (thickness.trimmed().isEmpty())
		return tr("Layer %2 of construction '%1' has no thickness.").arg(construction).arg(layer);
	double value = 0;
	// "0.0000005" is positive but below 1e-6 and gets its own message; zero, negative, unreadable
	// and too large values get the general one.
	if (read(thickness, value) && std::isfinite(value) && value > 0 && value < MIN_THICKNESS)
		return tr("Layer %2 of construction '%1' has the thickness '%3' m; a layer thinner than %4 m cannot be "
			"calculated.").arg(construction).arg(layer).arg(thickness.trimmed()).arg(MIN_THICKNESS);
	return tr("Layer %2 of construction '%1' has the thickness '%3' m; a layer must be thicker than 0 m and not "
		"thicker than %4 m.").arg(construction).arg(layer).arg(thickness.trimmed()).arg(MAX_THICKNESS);
}


QString KorImportLayerThickness::gridWidthErrorText(const QString & keyword, int index, const QString & width,
	double widthInM)
{
	const QString what = keyword.startsWith('Y') ? tr("Row %2 of %1 has the width '%3'")
		: keyword.startsWith('Z') ? tr("Plane %2 of %1 has the width '%3'") : tr("Column %2 of %1 has the width '%3'");
	const QString prefix = what.arg(keyword).arg(index).arg(width.trimmed());
	// NaN, the mark of an unreadable width, fails this test and gets the general text.
	if (std::isfinite(widthInM) && widthInM > 0 && widthInM < MIN_THICKNESS)
		return prefix + tr("; a grid width below %1 m cannot be calculated.").arg(MIN_THICKNESS);
	return prefix + tr("; a grid width must be greater than 0 m and not greater than %1 m.").arg(MAX_THICKNESS);
}
