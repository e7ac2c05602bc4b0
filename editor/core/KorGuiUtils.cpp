#include "KorGuiUtils.h"

#include <algorithm>
#include <cmath>

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QFile>
#include <QRegExp>
#include <QStringList>
#include <QTableView>

#include <KORVINA/KeywordList.h>
#include <Panelo/Dialogs.h>
#include <Panelo/NumberLocale.h>
#include <Panelo/ValidatingLineEdit.h>
#include <ZEK/Flag.h>
#include <ZEK/Exception.h>
#include <ZEK/SafeFileReplacement.h>

#include "KorSettings.h"

namespace KorGuiUtils {

ZEK::Path toPath(const QString & text) {
	return ZEK::Path(text.toStdString());
}


ZEK::Unit toUnit(const QString & unitName) {
	return ZEK::Unit(unitName.toStdString());
}


double toDouble(const QString & text, bool * ok) {
	bool success = false;
	double value = Panelo::numberLocale().toDouble(text, &success);
	// The locale goes first, so the plain form with a decimal point counts only for a text the
	// locale refuses.
	if (!success)
		value = text.toDouble(&success);
	// "nan", "inf" and overflowing texts are no numbers a user may enter
	if (success && !std::isfinite(value))
		success = false;
	if (ok != nullptr)
		*ok = success;
	return success ? value : 0.0;
}


bool parseParameter(const QString & text, const std::string & name, ZEK::Parameter & target) {
	// Each single blank or tab separates, so "20 C" gives two parts, but "20  C" with two blanks
	// gives three (the middle one empty) and is refused.
	const QStringList parts = text.split(QRegExp(" |\t"));
	if (parts.size() != 2)
		return false;
	bool ok = false;
	const double value = toDouble(parts[0], &ok);
	if (!ok)
		return false;
	try {
		const ZEK::Unit unit(parts[1].toStdString());
		// a value the unit cannot convert (a negative number in a root unit) leaves target as it was
		ZEK::Parameter parsed;
		if (!parsed.set(name, value, unit))
			return false;
		// Assigned only once name, value and unit have all been accepted, which keeps target whole
		// on every failure.
		target = parsed;
	}
	catch (std::exception &) {
		return false;
	}
	return true;
}


QString trimmedAsRead(const QString & text) {
	// The range [first, last) shrinks from both ends: " ab\n" ends at first 1 and last 3, giving
	// "ab". In an all-blank text first meets last and the result is empty.
	const auto blank = [](QChar c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
	int first = 0;
	int last = text.size();
	while (first < last && blank(text[first]))
		++first;
	while (last > first && blank(text[last - 1]))
		--last;
	return text.mid(first, last - first);
}


QString toVariableName(const QString & text, bool cleanUp) {
	QString name = text;
	name.replace(" ", "_");
	if (cleanUp) {
		// One pass only halves a run ("____" becomes "__"), hence the loop. It must come before
		// the "-" rules, which take away one "_" per side: "a  -  b" becomes "a__-__b", "a_-_b"
		// and then "a-b".
		while (name.contains("__"))
			name.replace("__", "_");
		name.replace("_-_", "-");
		name.replace("_-", "-");
		name.replace("-_", "-");
	}
	return name;
}


QDate parseDate(const std::string & text) {
	const QString t = QString::fromStdString(text);
	// dd.MM.yy, the two-digit year of the material writer: 69..99 are 1969..1999, 00..68 2000..2068
	QRegExp twoDigitYear("(\\d{2})\\.(\\d{2})\\.(\\d{2})");
	// The whole text must match, so a four-digit year falls through to the last line.
	if (twoDigitYear.exactMatch(t)) {
		const int yy = twoDigitYear.cap(3).toInt();
		// The text has the day first and QDate the year first, hence captures 3, 2, 1: "05.03.69"
		// gives 5 March 1969, "05.03.68" the same day in 2068. An impossible day such as 31.02.
		// gives an invalid date.
		return QDate(yy < 69 ? 2000 + yy : 1900 + yy, twoDigitYear.cap(2).toInt(), twoDigitYear.cap(1).toInt());
	}
	return QDate::fromString(t, "dd.MM.yyyy");
}


bool copyReplacing(const QString & source, const QString & target) {
	const char * const FUNC_ID = "[KorGuiUtils::copyReplacing]";
	QFile in(source);
	// The source is opened before the target is touched, so a missing source ends here.
	if (!in.open(QIODevice::ReadOnly))
		return false;
	// the safe replacement follows symbolic links and refuses write-protected, hard-linked and
	// special files (a FIFO), which a plain save file would replace or split
	try {
		ZEK::SafeFileReplacement replacement(toPath(target));
		std::ostream & out = replacement.open(FUNC_ID);
		char buffer[64 * 1024];
		for (;;) {
			const qint64 n = in.read(buffer, sizeof(buffer));
			if (n < 0)
				return false;		// the temporary file goes with the replacement
			if (n == 0)
				break;
			if (!out.write(buffer, n))
				return false;
		}
		// Reached only after the read returned 0, the end of the source; each earlier return
		// leaves without a commit.
		replacement.commit(FUNC_ID);
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
		return false;
	}
	return true;
}


QString withSuffixAsked(QWidget * parent, const QString & title, const QString & chosen, const QString & suffix) {
	if (chosen.endsWith(suffix, Qt::CaseInsensitive))
		return chosen;
	const QString name = chosen + suffix;
	const QFileInfo info(name);
	// exists() follows links and is false for a dangling one, so isSymLink() is asked too. Any
	// answer but Yes, closing the box included, counts as declined.
	if ((info.exists() || info.isSymLink()) && Panelo::Dialogs::questionWithButtons(parent, title,
			QApplication::translate("KorGuiUtils", "The file '%1' exists already. Replace it?")
				.arg(QDir::toNativeSeparators(name)),
			QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
	{
		return QString();
	}
	return name;
}


int tableRowHeight(int lineSpacing, bool doubleMargin) {
	// The margin is 0.4 of the line spacing, cut to a whole number and at least 4, which takes
	// effect below a spacing of 10. A spacing of 16 gives margin 6, so a row of 22, or 28 with the
	// double margin.
	const int margin = std::max(4, static_cast<int>(0.4 * lineSpacing));
	return lineSpacing + (doubleMargin ? 2 * margin : margin);
}


void setTableRowHeight(QTableView * view, bool doubleMargin) {
	const int s = QFontMetrics(QApplication::font()).lineSpacing();
	view->verticalHeader()->setDefaultSectionSize(tableRowHeight(s, doubleMargin));
}

QFileDialog::Options fileDialogOptions() {
	const KorSettings * settings = KorSettings::instance();
	if (settings != nullptr && settings->m_dontUseNativeDialogs)
		return QFileDialog::DontUseNativeDialog;
	return QFileDialog::Options();
}


void setParameterFromLineEdit(const Panelo::ValidatingLineEdit * edit, const char * category, int index,
	ZEK::Parameter parameters[], const QString & unitText)
{
	// Built before the array is touched, so an unknown unit name throws with parameters[index]
	// unchanged. The same index picks keyword and array element, so both must be in the same
	// order; its range is not checked here.
	const ZEK::Unit unit(unitText.toStdString());
	parameters[index].set(KORVINA::KeywordList::Keyword(category, index), edit->m_lastValidValue, unit);
}


void setFlagFromCheckBox(const QAbstractButton * checkBox, const char * category, int index,
	ZEK::Flag flags[], bool defaultState)
{
	const bool checked = checkBox->isChecked();
	// With defaultState true a ticked box leaves an empty flag and an unticked one stores false.
	if (checked == defaultState)
		flags[index] = ZEK::Flag();
	else
		flags[index].set(KORVINA::KeywordList::Keyword(category, index), checked);
}

} // namespace KorGuiUtils
