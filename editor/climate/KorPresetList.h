#ifndef KorPresetListH
#define KorPresetListH

#include <cstddef>

class QComboBox;

/*! Preset entries (translated text, number as item data) of the number combo boxes of the
	boundary-condition pages. */
namespace KorPresetList {

/*! One preset: untranslated text and its value. */
struct Preset {
	const char *	text;
	double			value;
};

/*! Appends the presets, translated in the context, to the combo box; the combo box is not
	cleared and an editable one keeps its current text. */
void append(QComboBox * combo, const char * context, const Preset * presets, std::size_t count);

template <std::size_t N>
void append(QComboBox * combo, const char * context, const Preset (&presets)[N]) {
	append(combo, context, presets, N);
}

} // namespace KorPresetList

#endif // KorPresetListH
