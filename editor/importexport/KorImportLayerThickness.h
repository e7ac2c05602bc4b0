#ifndef KorImportLayerThicknessH
#define KorImportLayerThicknessH

#include <QCoreApplication>
#include <QString>

/*! The check of the layer thicknesses an import takes over from another program: a layer must be
	thicker than 0 m and not thicker than MAX_THICKNESS. Thicker layers are no construction
	layers but faults of the file, and would give grids of millions of elements.
*/
class KorImportLayerThickness {
	Q_DECLARE_TR_FUNCTIONS(KorImportLayerThickness)
public:
	/*! The thickest layer taken over, in m. */
	static constexpr double MAX_THICKNESS = 10;

	/*! True for a thickness (m) that is finite, above 0 and at most MAX_THICKNESS. */
	static bool isValid(double thickness);

	/*! The message for a layer that is refused: the construction's name, the layer's number
		(counted from 1) and its thickness as given; an empty thickness text is a layer without
		thickness. */
	static QString errorText(const QString & construction, int layer, const QString & thickness);
};

#endif // KorImportLayerThicknessH
