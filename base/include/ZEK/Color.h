#ifndef ZEK_ColorH
#define ZEK_ColorH

#include <cstdint>
#include <iosfwd>
#include <string>

namespace ZEK {

/*! A colour with red, green, blue and alpha channels, each 0..255 (alpha 255 is opaque). */
class Color {
public:
	/*! Opaque black. */
	Color() = default;
	/*! Colour from its channels. */
	Color(int red, int green, int blue, int alpha = 255) :
		m_red(red), m_green(green), m_blue(blue), m_alpha(alpha)
	{
	}

	/*! Reads an HTML-like colour text: "#" followed by six (opaque) or eight (alpha first)
		hexadecimal digits, or a decimal number (0x00BBGGRR when not above 0x7FFFFFFF, else 0xAARRGGBB).
		Throws a ZEK::Exception when no number can be read.
	*/
	static Color fromHtml(const std::string & text);
	/*! Colour from 0xAARRGGBB. */
	static Color fromARGB(std::uint32_t argb);
	/*! Opaque colour from 0x00BBGGRR (bits 24..31 ignored). */
	static Color fromBGR(std::uint32_t bgr);
	/*! The colour as 0xAARRGGBB. */
	std::uint32_t toARGB() const;

	/*! Sets the colour from the first line "COLOUR = ..." or "COLOR = ..." of a keyword text
		(an alpha of 0 becomes 255); other keywords are skipped. Every line must hold a "=",
		otherwise a ZEK::Exception is thrown. Without such a keyword the colour stays unchanged.
	*/
	void read(const std::string & text);

	// ---- Additions that come with the editor-side library (KORVINAEDIT) ----

	/*! "#" and the 0xAARRGGBB value in lower-case hex, at least six digits ("#ffff8000" opaque,
		"#ff8000" with alpha 0). */
	std::string toHtml() const;
	/*! Writes the keyword line "COLOUR" (padded to 24) " = " toHtml() and a line feed, after
		indent blanks. */
	void write(std::ostream & out, unsigned int indent) const;

	/*! Name of the colour; empty for every colour built by the functions above. */
	std::string	m_name;
	int			m_red = 0;
	int			m_green = 0;
	int			m_blue = 0;
	int			m_alpha = 255;
};

} // namespace ZEK

#endif // ZEK_ColorH
