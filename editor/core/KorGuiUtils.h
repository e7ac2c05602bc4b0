#ifndef KorGuiUtilsH
#define KorGuiUtilsH

#include <string>

#include <QDate>
#include <QFileDialog>
#include <QString>

#include <ZEK/Parameter.h>
#include <ZEK/Path.h>
#include <ZEK/Unit.h>

class QAbstractButton;
class QTableView;

namespace Panelo {
	class ValidatingLineEdit;
}

namespace ZEK {
	class Flag;
}

/*! Conversions of input texts and the common row height of the editor's tables. */
namespace KorGuiUtils {

/*! The path of the (UTF-8) text. */
ZEK::Path toPath(const QString & text);
/*! The unit of that name; throws ZEK::Exception for an unknown name. */
ZEK::Unit toUnit(const QString & unitName);
/*! The number in the user's locale or with a decimal point; 0 with ok false when it is neither
	or not finite ("nan", "inf"). */
double toDouble(const QString & text, bool * ok = nullptr);
/*! Sets the parameter from "value unit" (one blank or tab between); false (target unchanged)
	when the text is no such pair. */
bool parseParameter(const QString & text, const std::string & name, ZEK::Parameter & target);
/*! The text without the blanks, tabs and line ends around it: a name as the project's reader
	keeps it (Unicode spaces, a no-break space say, belong to the name, unlike QString::trimmed()). */
QString trimmedAsRead(const QString & text);
/*! The text with blanks replaced by "_"; with cleanUp runs of "_" and "_" around "-" are condensed. */
QString toVariableName(const QString & text, bool cleanUp);
/*! A date written as dd.MM.yyyy or dd.MM.yy (00..68 meaning 2000..2068, 69..99 1969..1999);
	an invalid date otherwise. */
QDate parseDate(const std::string & text);
/*! Copies source to target through a temporary file beside the target that is renamed over it
	once complete: an existing target is replaced only by a complete copy and stays as it was on
	any failure (missing source or target directory, full disk). A symbolic link is followed; a
	write-protected or hard-linked target and one that is not a regular file are refused (see
	ZEK::SafeFileReplacement). True when the copy is in place. */
bool copyReplacing(const QString & source, const QString & target);

/*! The name a save file dialog returned, with the suffix (".k6pp", say) added when it does not end
	in it (in any case). The dialog's own question about replacing a file saw the name without the
	suffix: when the suffix was added and a file of the whole name exists, the user is asked
	whether to replace it; empty when the user declined. */
QString withSuffixAsked(QWidget * parent, const QString & title, const QString & chosen, const QString & suffix);
/*! Sets the height of the table's rows from the application font. */
void setTableRowHeight(QTableView * view, bool doubleMargin);
/*! The row height for a line spacing (the rule of setTableRowHeight()). */
int tableRowHeight(int lineSpacing, bool doubleMargin);
/*! The options of every file and directory chooser: DontUseNativeDialog when the settings ask for
	it (and nothing else), none without settings. */
QFileDialog::Options fileDialogOptions();

/*! Sets parameters[index] to the keyword of index in the keyword category, the last valid value
	of the edit given in the unit named unitText, and that unit. Throws ZEK::Exception for an
	unknown unit name. */
void setParameterFromLineEdit(const Panelo::ValidatingLineEdit * edit, const char * category, int index,
	ZEK::Parameter parameters[], const QString & unitText);

/*! Clears flags[index] when the box's check state equals defaultState (the record's default then
	applies), otherwise sets it to the keyword of index in the keyword category and the state. */
void setFlagFromCheckBox(const QAbstractButton * checkBox, const char * category, int index,
	ZEK::Flag flags[], bool defaultState);

} // namespace KorGuiUtils

#endif // KorGuiUtilsH
