#ifndef KorThreadMaterialDBUpdaterH
#define KorThreadMaterialDBUpdaterH

#include <vector>

#include <QString>

#include <PORA/Material.h>

#include "KorMaterialDBEntry.h"
#include "KorThreadBase.h"

/*! Reads the built-in and the user material database in the background and hands the lists,
	with the foil materials sorted for the contact-condition editor, to the settings. */
class KorThreadMaterialDBUpdater : public KorThreadBase {
	Q_OBJECT
public:
	KorThreadMaterialDBUpdater() = default;

	void run() override;
	void fetch() override;
	void store() override;

	/*! Reads every "*.mat", "*.m6" and "*.m6b" file of the directory into entries; false when
		the thread was stopped. */
	bool readMaterialDirectory(const QString & directory, std::vector<KorMaterialDBEntry> & entries);

	QString								m_materialDBDir;
	QString								m_userMaterialDBDir;
	std::vector<KorMaterialDBEntry>		m_dbMaterials;
	std::vector<KorMaterialDBEntry>		m_userDbMaterials;
	/*! Foils with a constant resistance ("SD" set). */
	std::vector<PORA::Material>			m_foilMaterialsA;
	/*! Foils whose resistance depends on the relative humidity ("sd+(rh)"). */
	std::vector<PORA::Material>			m_foilMaterialsB;
	/*! Foils whose resistance depends on the flow direction ("sd-(rh)"). */
	std::vector<PORA::Material>			m_foilMaterialsC;
	/*! File names of the material files that were left out. */
	std::vector<QString>				m_unreadableFiles;
};

#endif // KorThreadMaterialDBUpdaterH
