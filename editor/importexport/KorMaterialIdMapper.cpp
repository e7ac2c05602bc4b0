/*
 * Finds the material file whose name carries a given id. The first mapMaterial() call has
 * scanMaterialDirectory() fill m_entries from the material database and then from the user's;
 * later calls only look ids up in that map. The scan order decides which file wins, because the
 * list of an id grows in that order and its front entry is taken. A file that cannot be used is
 * passed over and does not stop the scan.
 */
#include "KorMaterialIdMapper.h"

#include <algorithm>
#include <exception>

#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <PORA/Material.h>
#include <ZEK/Exception.h>
#include <ZEK/Path.h>

#include "KorFreeFileName.h"
#include "KorSettings.h"

bool KorMaterialIdMapper::mapMaterial(quint32 sourceId, const QString & sourceName, KorMappedMaterial & result,
	QVector<KorImportMessage> & messages)
{
	if (!m_databasesScanned) {
		// scanMaterialDirectory() is public and may have added entries before; without clearing,
		// the same files could be listed twice and cause the warning about multiple materials.
		m_entries.clear();
		const KorSettings * settings = KorSettings::instance();
		scanMaterialDirectory(settings != nullptr ? settings->directory(KorSettings::MaterialDatabase) : QString(),
			"Material Database", "material database", messages);
		scanMaterialDirectory(settings != nullptr ? settings->directory(KorSettings::UserMaterialDatabase) : QString(),
			"User Material Database", "user material database", messages);
		// Set even when no directory or file was found, so the scan warnings are given once and
		// not for each material.
		m_databasesScanned = true;
	}

	// Reset before the first return, so a refused mapping leaves m_found false and no data of an
	// earlier material.
	result = KorMappedMaterial();
	// the texts of this class are not translated
	if (sourceId == 0) {
		KorImportMessage::addError(messages, QString("Material '%1' has no valid database id. Automatic mapping is "
			"not possible.").arg(sourceName));
		return false;
	}
	const auto it = m_entries.find(sourceId);
	if (it == m_entries.end() || it->second.empty()) {
		KorImportMessage::addError(messages, QString("No Korvina material with id %1 was found for source material "
			"'%2'.").arg(sourceId).arg(sourceName));
		return false;
	}
	const KorMaterialDatabaseEntry & first = it->second.front();
	// The list covers both databases, so a user file with the id of a material database file also
	// causes this warning, and the material database file is used.
	if (it->second.size() > 1)
		KorImportMessage::addWarning(messages, QString("Multiple Korvina materials with id %1 were found for '%2'. "
			"Using '%3'.").arg(sourceId).arg(sourceName, QString::fromStdString(first.m_reference.m_displayName)));

	result.m_found = true;
	result.m_reference = first.m_reference;
	result.m_databaseLabel = first.m_databaseLabel;
	result.m_filePath = first.m_filePath;
	return true;
}


void KorMaterialIdMapper::scanMaterialDirectory(const QString & directory, const QString & placeholderName,
	const QString & databaseLabel, QVector<KorImportMessage> & messages)
{
	if (directory.isEmpty())
		return;
	const QDir dir(directory);
	if (!dir.exists()) {
		KorImportMessage::addWarning(messages, QString("Configured %1 '%2' does not exist.")
			.arg(databaseLabel, directory));
		return;
	}

	QStringList files;
	QDirIterator it(directory, QStringList() << "*.m6", QDir::Files, QDirIterator::Subdirectories);
	while (it.hasNext())
		files << it.next();
	// the listing comes in no defined order; sorted by bytes, the first file of an id is the
	// same on every machine
	std::sort(files.begin(), files.end(), [](const QString & a, const QString & b) {
		return a.toUtf8() < b.toUtf8();
	});

	static const QRegularExpression ID_PATTERN("_(\\d+)\\.m6$", QRegularExpression::CaseInsensitiveOption);
	for (const QString & filePath : files) {
		const QFileInfo info(filePath);
		// "Brick_12_512.m6" gives the id 512, because only the digits before the extension count;
		// "Brick512.m6" has no underscore before them and is passed over.
		const QRegularExpressionMatch match = ID_PATTERN.match(info.fileName());
		if (!match.hasMatch())
			continue;
		bool ok = false;
		// Digits beyond 4294967295 do not fit and clear ok. Id 0 is left out because mapMaterial()
		// refuses it as invalid.
		const quint32 id = match.captured(1).toUInt(&ok, 10);
		if (!ok || id == 0)
			continue;

		// a link to a pipe or a device would make the reader wait or read without end
		struct stat st;
		// stat() follows links, so the type and size tested are those of the target. The later
		// conditions read st only when the call succeeded.
		if (::stat(QFile::encodeName(filePath).constData(), &st) != 0 || !S_ISREG(st.st_mode)
			|| st.st_size > KorFreeFileName::MAX_READ_SIZE)
		{
			KorImportMessage::addWarning(messages, QString("Skipping material file '%1': it is no regular file of at most "
				"64 MiB.").arg(filePath));
			continue;
		}
		PORA::Material material;
		try {
			material.read(ZEK::Path(filePath.toStdString()));
		}
		catch (std::exception &) {
			// ZEK::Exception, and whatever else the parameter readers throw
			KorImportMessage::addWarning(messages, QString("Skipping unreadable material file '%1'.").arg(filePath));
			continue;
		}

		KorMaterialDatabaseEntry entry;
		QString name = QString::fromStdString(material.m_identification.m_name.string("en", true));
		if (name.isEmpty())
			name = info.completeBaseName();
		entry.m_reference.m_displayName = name.toStdString();
		// "/db/wall/Brick_512.m6" found below "/db" is stored as "${Material
		// Database}/wall/Brick_512.m6", so the reference does not depend on where the database
		// lies.
		const QString relative = dir.relativeFilePath(filePath).replace('\\', '/');
		entry.m_reference.m_filename = ZEK::Path(QString("${%1}/%2").arg(placeholderName, relative).toStdString());
		entry.m_reference.m_color = material.m_identification.m_color;
		entry.m_reference.m_hatchCode = material.m_identification.m_hatching;
		entry.m_databaseLabel = databaseLabel;
		entry.m_filePath = filePath;
		m_entries[id].push_back(entry);
	}
}
