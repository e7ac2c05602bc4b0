#ifndef KorMaterialDatabaseEntryH
#define KorMaterialDatabaseEntryH

#include <QString>

#include <KORVINA/MaterialReference.h>

/*! One usable material file of a material database, as the material-id mapper lists it. */
struct KorMaterialDatabaseEntry {
	/*! Name, file name with its directory placeholder, colour and hatch code of the material. */
	KORVINA::MaterialReference	m_reference;
	/*! "material database" or "user material database". */
	QString						m_databaseLabel;
	/*! The file's absolute path. */
	QString						m_filePath;
};

#endif // KorMaterialDatabaseEntryH
