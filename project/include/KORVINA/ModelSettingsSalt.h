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

	/*! The salt database file. */
	ZEK::Path		m_saltDatabase;
	/*! The salt species, kept exactly as written; the salt model parses it. */
	std::string		m_saltSpeciesIDs;
};

} // namespace KORVINA

#endif // KORVINA_ModelSettingsSaltH
