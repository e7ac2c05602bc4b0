#include "KorFreeFileName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace KorFreeFileName {

QStringList projectFileTexts(const QString & projectFolder, const QString & except) {
	QStringList texts;
	const QDir dir(projectFolder);
	const QString skipped = except.isEmpty() ? QString() : QFileInfo(except).absoluteFilePath();
	for (const QFileInfo & info : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
		if (info.suffix().compare("k6p", Qt::CaseInsensitive) != 0 || info.absoluteFilePath() == skipped)
			continue;
		QFile file(info.absoluteFilePath());
		if (!file.open(QIODevice::ReadOnly))
			continue;
		QString text = QString::fromUtf8(file.readAll()).toLower();
		text.replace('\\', '/');
		texts << text;
	}
	return texts;
}


bool referenced(const QStringList & projectTexts, const QString & subFolder, const QString & fileName) {
	QString escaped = fileName.toHtmlEscaped();
	escaped.replace("'", "&apos;");
	const QString plain = (subFolder + "/" + fileName).toLower();
	const QString inXml = (subFolder + "/" + escaped).toLower();
	// any mention counts: a name taken for nothing costs only a number in the new name
	for (const QString & text : projectTexts)
		if (text.contains(plain) || text.contains(inXml))
			return true;
	return false;
}


bool existsInAnyCase(const QString & folder, const QString & fileName) {
	if (QFileInfo::exists(folder + "/" + fileName) || QFileInfo(folder + "/" + fileName).isSymLink())
		return true;
	const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
	for (const QString & entry : entries)
		if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
			return true;
	return false;
}


QString freeName(const QString & folder, const QString & subFolder, const QStringList & projectTexts,
	const QString & wanted, const std::function<QString(int)> & makeName,
	const std::function<bool(const QString &)> & alsoTaken)
{
	const auto taken = [&](const QString & name) {
		return existsInAnyCase(folder, name) || referenced(projectTexts, subFolder, name) || (alsoTaken && alsoTaken(name));
	};
	QString name = wanted;
	for (int n = 2; taken(name); ++n)
		name = makeName(n);
	return name;
}

} // namespace KorFreeFileName
