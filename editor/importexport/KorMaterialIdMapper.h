#ifndef KorMaterialIdMapperH
#define KorMaterialIdMapperH

#include <map>
#include <vector>

#include <QString>
#include <QVector>

#include "KorImportMessage.h"
#include "KorMappedMaterial.h"
#include "KorMaterialDatabaseEntry.h"

/*! Maps a source material's database id to the material file of the material database or the
	user material database whose name ends in "_<id>.m6".

	The databases are scanned on the first mapping and never again: whoever holds the mapper
	decides how long the scan result lives. Within each database the files are taken in sorted
	path order, the material database before the user's, and the first file of an id wins.
*/
class KorMaterialIdMapper {
public:
	/*! Maps the source material; true when a file of its id was found. Scan warnings, the
		warning about several files of one id and the mapping errors go to the messages. */
	bool mapMaterial(quint32 sourceId, const QString & sourceName, KorMappedMaterial & result,
		QVector<KorImportMessage> & messages);

	/*! Adds the usable material files below the directory to the map; their file names get the
		placeholder, the entries the label. An empty directory text is skipped silently. */
	void scanMaterialDirectory(const QString & directory, const QString & placeholderName,
		const QString & databaseLabel, QVector<KorImportMessage> & messages);

	/*! True once the databases were scanned. */
	bool databasesScanned() const { return m_databasesScanned; }
	/*! The files found, by database id, in the order they were found. */
	const std::map<quint32, std::vector<KorMaterialDatabaseEntry> > & entries() const { return m_entries; }

private:
	bool														m_databasesScanned = false;
	std::map<quint32, std::vector<KorMaterialDatabaseEntry> >	m_entries;
};

#endif // KorMaterialIdMapperH
