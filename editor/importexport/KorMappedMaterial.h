#ifndef KorMappedMaterialH
#define KorMappedMaterialH

#include <QString>

#include <KORVINA/MaterialReference.h>

/*! The result of mapping one source material to a material file of the databases. */
struct KorMappedMaterial {
	bool						m_found = false;
	KORVINA::MaterialReference	m_reference;
	/*! "material database" or "user material database". */
	QString						m_databaseLabel;
	/*! The material file's absolute path. */
	QString						m_filePath;
};

#endif // KorMappedMaterialH
