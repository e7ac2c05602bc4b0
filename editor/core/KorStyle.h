#ifndef KorStyleH
#define KorStyleH

#include <array>
#include <cstddef>

#include <QColor>

/*! The editor's named colours for small marks in list icons and report drawings, and the
	ten-colour palette that report drawings give interfaces and contact conditions. The values
	are built once during static initialisation and never change.
*/
class KorStyle {
public:
	static const QColor Red;
	static const QColor LightBlue;
	static const QColor Green;
	static const QColor Yellow;
	static const QColor Purple;
	static const QColor DarkBlue;
	static const QColor GreyCyan;
	static const QColor DarkBrown;
	static const QColor Grey;

	/*! The nine named colours by kind index: a user marking the presence of kind i draws in colour i. */
	static const std::array<QColor, 9>	KindColors;

	/*! The palette of report drawings. */
	static const std::array<QColor, 10>	Palette;

	/*! The palette colour of item number index (counted from 0): the palette starts over after
		its last colour. */
	static const QColor & paletteColor(std::size_t index) { return Palette[index % Palette.size()]; }
};

#endif // KorStyleH
