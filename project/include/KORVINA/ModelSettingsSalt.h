#ifndef KORVINA_ModelSettingsSaltH
#define KORVINA_ModelSettingsSaltH

#include <string>

#include <ZEK/Path.h>

class TiXmlElement;

namespace KORVINA {

/*! Settings of the salt model (ModelSettingsSalt element of the Init section). */
class ModelSettingsSalt {
public:
	/*! Reads a ModelSettingsSalt element. Unknown children give a warning. Throws a ZEK::Exception. */
	void readXML(const TiXmlElement * element);

	// ---- Writers that come with the editor-side library (KORVINAEDIT); defined there ----

	/*! Appends ModelSettingsSalt unless database and species are both empty. */
	void writeXML(TiXmlElement * parent) const;
	/*! True when database path text or species text differ. */
	bool operator!=(const ModelSettingsSalt & other) const;
	bool operator==(const ModelSettingsSalt & other) const { return !(*this != other); }

	/*! The salt database file. */
	ZEK::Path		m_saltDatabase;
	/*! The salt species, kept exactly as written; the salt model parses it. */
	std::string		m_saltSpeciesIDs;
};

} // namespace KORVINA

#endif // KORVINA_ModelSettingsSaltH
