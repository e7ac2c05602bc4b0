/*
 * Switches a combo box's completer to case-sensitive matching; a box without a completer, such as
 * a non-editable one, stays unchanged.
 */
#include "KorNameCompletion.h"

#include <QComboBox>
#include <QCompleter>

namespace KorNameCompletion {

void makeCaseSensitive(QComboBox * combo) {
	if (combo->completer() != nullptr)
		combo->completer()->setCaseSensitivity(Qt::CaseSensitive);
}

} // namespace KorNameCompletion
