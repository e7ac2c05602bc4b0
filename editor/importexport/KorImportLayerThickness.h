#ifndef KorImportLayerThicknessH
#define KorImportLayerThicknessH

#include <QCoreApplication>
#include <QString>

/*! The check of the layer thicknesses and grid widths an import takes over from another program
	(TREVO and Calidor layers, the grid widths of a version-5 project): a layer must be thicker
	than 0 m and not thicker than MAX_THICKNESS. Thicker layers are no construction layers but
	faults of the file, and would give grids of millions of elements; layers thinner than
	MIN_THICKNESS cannot be calculated.
*/
class KorImportLayerThickness {
	Q_DECLARE_TR_FUNCTIONS(KorImportLayerThickness)
public:
	/*! The thickest layer taken over, in m. */
	static constexpr double MAX_THICKNESS = 10;
	/*! The thinnest layer taken over, in m. */
	static constexpr double MIN_THICKNESS = 1e-6;

	/*! True for a thickness (m) that is finite, at least MIN_THICKNESS and at most MAX_THICKNESS. */
	static bool isValid(double thickness);

	/*! Reads a thickness as the files of other programs write it: a number with a decimal point,
		or with one decimal comma and no point ("0,24"); surrounding blanks are ignored. False for
		any other text (the value is then NaN). */
	static bool read(const QString & text, double & value);

	/*! Reads any other number of such files by the same rule as read(), and takes only a finite
		one: false for NaN, infinity, an empty text and any other text (value is then unchanged). */
	static bool readNumber(const QString & text, double & value);

	/*! The message for a number that cannot be read: what names the value (its element or
		attribute and whose it is), text is the text as given; the value is taken as missing and
		defaultValue is used instead. */
	static QString unreadableNumberText(const QString & what, const QString & text, double defaultValue);

	/*! The message for a layer that is refused: the construction's name, the layer's number
		(counted from 1) and its thickness as given (in m); an empty thickness text is a layer
		without thickness. */
	static QString errorText(const QString & construction, int layer, const QString & thickness);

	/*! The message for a grid width of a version-5 project that is refused: the keyword
		(X_STEPS, Y_STEPS or Z_STEPS), the width's number (counted from 1), the width as given
		with its unit, and the width in m (NaN when it is no number). */
	static QString gridWidthErrorText(const QString & keyword, int index, const QString & width, double widthInM);
};

#endif // KorImportLayerThicknessH
