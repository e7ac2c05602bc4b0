/*
 * Reads an update description made of key:value lines, with an optional change log after a marker.
 * Each call to parse resets the earlier results first, so a text without a usable platform entry
 * leaves no old installer or version behind.
 */
#include "Panelo/UpdateInfo.h"

#include <QMap>
#include <QStringList>

namespace Panelo {

const char * const UpdateInfo::PLATFORM_KEY = "linux64";

void UpdateInfo::parse(const QString & text) {
	const QString MARKER = "---HeaderEnd---";
	QString header = text;
	int pos = text.indexOf(MARKER);
	m_hasChangeLog = (pos != -1);
	m_changeLog.clear();
	if (m_hasChangeLog) {
		header = text.left(pos);
		m_changeLog = text.mid(pos + MARKER.length());
	}

	QMap<QString, QString> entries;
	const QStringList lines = header.split('\n');
	for (const QString & line : lines) {
		const QStringList parts = line.trimmed().split(':');
		// A line counts only with exactly one colon; a repeated key keeps its last value.
		if (parts.size() == 2)
			entries[parts[0]] = parts[1];
	}

	m_hasInstaller = false;
	m_installerFileName.clear();
	m_newVersion.clear();
	auto it = entries.find(PLATFORM_KEY);
	if (it == entries.end())
		return;
	const QStringList nameParts = it.value().split('_');
	if (nameParts.size() < 2)
		return;
	m_hasInstaller = true;
	m_installerFileName = it.value();
	// From "App_2.1_x64.run" this takes "2.1".
	m_newVersion = nameParts[1];
}

} // namespace Panelo
