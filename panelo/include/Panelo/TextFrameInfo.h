#ifndef Panelo_TextFrameInfoH
#define Panelo_TextFrameInfoH

namespace Panelo {

/*! One line count of a text: the range of line widths that give it and the size it needs. */
struct TextFrameInfo {
	int		lineCount = 0;
	/*! Height of the laid-out text. */
	double	height = 0;
	/*! Width the text needs with this line count. */
	double	width = 0;
	/*! End of the range of line widths that give this line count (exclusive). */
	double	maxWidth = 0;
	/*! The text produced at least one line. */
	bool	valid = false;

	bool isValid() const { return valid; }
};

} // namespace Panelo

#endif // Panelo_TextFrameInfoH
