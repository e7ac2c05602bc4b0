#ifndef KORVINA_ModelSettingsVOCH
#define KORVINA_ModelSettingsVOCH

#include <map>
#include <string>

#include <ZEK/Path.h>

class TiXmlElement;

namespace KORVINA {

/*! Settings of the pollutant (VOC) model (ModelSettingsVOC element of the Init section). */
class ModelSettingsVOC {
public:
	/*! Reads a ModelSettingsVOC element. Unknown children give a warning. Throws a ZEK::Exception. */
	void readXML(const TiXmlElement * element);

	// ---- Writers that come with the editor-side library (KORVINAEDIT); defined there ----

	/*! Appends ModelSettingsVOC when the settings differ from the defaults. */
	void writeXML(TiXmlElement * parent) const;
	/*! True when database path text, VOC ID or the material mapping differ. */
	bool operator!=(const ModelSettingsVOC & other) const;
	bool operator==(const ModelSettingsVOC & other) const { return !(*this != other); }

	/*! The VOC database file. */
	ZEK::Path							m_vocDatabase;
	/*! The VOC simulated. */
	std::string							m_vocID;
	/*! Material mapping: key to value, from "key == value" texts. */
	std::map<std::string, std::string>	m_materialMapping;
};

} // namespace KORVINA

#endif // KORVINA_ModelSettingsVOCH
