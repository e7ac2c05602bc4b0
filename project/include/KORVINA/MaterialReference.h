#ifndef KORVINA_MaterialReferenceH
#define KORVINA_MaterialReferenceH

#include <string>

#include <ZEK/Color.h>
#include <ZEK/Path.h>

class TiXmlElement;

namespace KORVINA {

/*! One entry of the Materials section: the name that material assignments refer to, the
	material file, and the colour and hatch code used in drawings.
*/
class MaterialReference {
public:
	/*! Reads a material reference element. Throws a ZEK::Exception. */
	void readXML(const TiXmlElement * element);

	/*! Accepts every reference (nothing can be wrong with it before the file is read). */
	void checkParameters() const {}

	/*! Identifier that material assignments refer to. */
	// ---- Writers that come with the editor-side library (KORVINAEDIT); defined there ----

	/*! Appends MaterialReference; nothing when the file path is empty. */
	void writeXML(TiXmlElement * parent, bool detailedOutput) const;

	std::string		m_displayName;
	/*! The material file. */
	ZEK::Path		m_filename;
	/*! Drawing colour. */
	ZEK::Color		m_color = ZEK::Color(1, 1, 1, 1);
	/*! Drawing hatch code. */
	int				m_hatchCode = 0;
};

} // namespace KORVINA

#endif // KORVINA_MaterialReferenceH
