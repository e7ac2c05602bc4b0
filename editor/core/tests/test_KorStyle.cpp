/*
 * Pins the exact RGB values and full opacity of the KorStyle colours, both the named constants and
 * those looked up by index.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QString>

#include "KorStyle.h"

TEST(KorStyle, NamedColoursAreOpaqueAndInKindOrder) {
	const struct {
		const QColor &	color;
		const char *	name;
	} cases[] = {
		{ KorStyle::Red,		"#e00000" },
		{ KorStyle::LightBlue,	"#5e8deb" },
		{ KorStyle::Green,		"#3bd700" },
		{ KorStyle::Yellow,		"#ffee00" },
		{ KorStyle::Purple,		"#8c0098" },
		{ KorStyle::DarkBlue,	"#0000d5" },
		{ KorStyle::GreyCyan,	"#aecccc" },
		{ KorStyle::DarkBrown,	"#442222" },
		{ KorStyle::Grey,		"#aaaaaa" },
	};
	// Must be fatal: the loop runs to KindColors.size() but also indexes cases, so a longer table
	// would read past its end.
	ASSERT_EQ(sizeof(cases)/sizeof(cases[0]), KorStyle::KindColors.size());
	for (std::size_t i = 0; i < KorStyle::KindColors.size(); ++i) {
		SCOPED_TRACE(cases[i].name);
		EXPECT_EQ(QString(cases[i].name), cases[i].color.name());
		// name() gives only #rrggbb, so alpha needs its own check.
		EXPECT_EQ(255, cases[i].color.alpha());
		// the table holds the same colours, kind i in colour i
		EXPECT_EQ(cases[i].color.rgba(), KorStyle::KindColors[i].rgba());
	}
}


TEST(KorStyle, PaletteLookupStartsOverAfterTenColours) {
	// Entries 10 and 11 repeat 0 and 1, which proves the wrap-around.
	const char * const expected[] = { "#FF0000", "#00FF00", "#0000FF", "#FF00FF", "#00FFFF",
									  "#FFA500", "#9ACD32", "#CD5C5C", "#800080", "#D2691E",
									  "#FF0000", "#00FF00" };
	for (std::size_t i = 0; i < sizeof(expected)/sizeof(expected[0]); ++i) {
		SCOPED_TRACE(i);
		const QColor & c = KorStyle::paletteColor(i);
		// name() returns lowercase hex digits, hence toUpper().
		EXPECT_EQ(QString(expected[i]), c.name().toUpper());
		EXPECT_EQ(255, c.alpha());
	}
}
