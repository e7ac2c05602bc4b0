/*
 * Gives the shared colour constants their values; callers pick one by name, by kind index or by a
 * wrapping item number.
 */
#include "KorStyle.h"

// The named colours come first: the tables below copy them during the same initialisation.
const QColor KorStyle::Red("#e00000");
const QColor KorStyle::LightBlue("#5e8deb");
const QColor KorStyle::Green("#3bd700");
const QColor KorStyle::Yellow("#ffee00");
const QColor KorStyle::Purple("#8c0098");
const QColor KorStyle::DarkBlue("#0000d5");
const QColor KorStyle::GreyCyan("#aecccc");
const QColor KorStyle::DarkBrown("#442222");
const QColor KorStyle::Grey("#aaaaaa");

// Position is meaning here: kind 3 draws in Yellow, so reordering the entries recolours existing
// marks.
const std::array<QColor, 9> KorStyle::KindColors = {{
	KorStyle::Red, KorStyle::LightBlue, KorStyle::Green, KorStyle::Yellow, KorStyle::Purple,
	KorStyle::DarkBlue, KorStyle::GreyCyan, KorStyle::DarkBrown, KorStyle::Grey
}};

// Item 12 gets entry 12 % 10 = 2, the blue "#0000FF".
const std::array<QColor, 10> KorStyle::Palette = {{
	QColor("#FF0000"), QColor("#00FF00"), QColor("#0000FF"), QColor("#FF00FF"), QColor("#00FFFF"),
	QColor("#FFA500"), QColor("#9ACD32"), QColor("#CD5C5C"), QColor("#800080"), QColor("#D2691E")
}};
