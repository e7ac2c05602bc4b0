#ifndef KORVINA_MaterialsH
#define KORVINA_MaterialsH

#include <vector>

#include <KORVINA/MaterialReference.h>

class TiXmlElement;

namespace KORVINA {

/*! The Materials section of a project: the material references in file order. */
class Materials {
public:
	/*! Replaces the list by the references of a Materials element; a name given twice is refused.
		Throws a ZEK::Exception. */
	void readXML(const TiXmlElement * element);

	/*! Checks every reference. Throws a ZEK::Exception. */
	void checkParameters() const;

	/*! The material references. */
	// ---- Writers that come with the editor-side library (KORVINAEDIT); defined there ----

	/*! Appends comment, Materials element and separator; nothing for an empty list. */
	void writeXML(TiXmlElement * parent, bool detailedOutput) const;

	std::vector<MaterialReference>	m_materials;
};

} // namespace KORVINA

#endif // KORVINA_MaterialsH
