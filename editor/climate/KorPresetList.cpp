#include "KorPresetList.h"

#include <QComboBox>
#include <QCoreApplication>

namespace KorPresetList {

void append(QComboBox * combo, const char * context, const Preset * presets, std::size_t count) {
	const QString text = combo->currentText();
	{
		const QSignalBlocker blocker(combo);
		for (std::size_t i = 0; i < count; ++i)
			combo->addItem(QCoreApplication::translate(context, presets[i].text), presets[i].value);
	}
	// appending to an empty combo box selects the first entry; an editable one keeps its text
	if (combo->isEditable() && combo->currentText() != text)
		combo->setEditText(text);
}

} // namespace KorPresetList
