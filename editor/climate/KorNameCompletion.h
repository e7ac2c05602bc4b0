#ifndef KorNameCompletionH
#define KorNameCompletionH

class QComboBox;

/*! Completion in editable boxes that hold ID names. */
namespace KorNameCompletion {

/*! Makes the box complete typed text only with names of the same case. Qt's default completer
	ignores case and, on leaving the field, makes the first item so matching the current one, so
	that a typed name would turn into another name that differs only in case. */
void makeCaseSensitive(QComboBox * combo);

} // namespace KorNameCompletion

#endif // KorNameCompletionH
