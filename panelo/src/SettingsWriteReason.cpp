#include <Panelo/SettingsWriteReason.h>

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace Panelo {

namespace {

QString tr(const char * text) {
	return QCoreApplication::translate("Panelo::SettingsWriteReason", text);
}

bool isWriteProtected(const QFileInfo & info) {
	return (info.permissions() & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther)) == 0;
}

/*! The refusal of a file that is there and no regular file (a link is followed to its end). */
QString noFileRefusal(const QString & fileName) {
	const QFileInfo info(fileName);
	return info.exists() && !info.isFile() ? tr("it is no file") : QString();
}

} // namespace


QStringList SettingsWriteReason::userFilesOf(const QString & organization, const QString & application) {
	// the folder the store uses (also one set with QSettings::setPath()), learnt from a store of a
	// name no file has: nothing there is opened but that missing file
	const QSettings probe(QSettings::NativeFormat, QSettings::UserScope,
		QString(".settings-probe-%1").arg(QCoreApplication::applicationPid()));
	const QString root = QFileInfo(probe.fileName()).absolutePath();
	const QString extension = "." + QFileInfo(probe.fileName()).suffix();
	QStringList files;
	if (!application.isEmpty())
		files << root + "/" + organization + "/" + application + extension;
	files << root + "/" + organization + extension;
	return files;
}


QString SettingsWriteReason::openRefusal(const QString & organization, const QString & application, QString * file) {
	for (const QString & name : userFilesOf(organization, application)) {
		const QString refusal = noFileRefusal(name);
		if (!refusal.isEmpty()) {
			if (file != nullptr)
				*file = name;
			return refusal;
		}
	}
	return QString();
}


QString SettingsWriteReason::writeRefusal(const QString & fileName) {
	const QString refusal = noFileRefusal(fileName);
	if (!refusal.isEmpty())
		return refusal;
	const QFileInfo info(fileName);
	return info.isFile() && isWriteProtected(info) ? tr("the file is write-protected") : QString();
}


QString SettingsWriteReason::of(const QString & fileName) {
	QFileInfo info(fileName);
	if (info.isSymLink()) {
		// the settings are written through a link at their name: the checks are those of the file it names
		QFileInfo linked = info;
		for (int hops = 0; linked.isSymLink(); ++hops) {
			if (hops == 40)
				return tr("its symbolic links form a loop");
			linked.setFile(QDir::cleanPath(linked.symLinkTarget()));
		}
		const QString folder = QDir::cleanPath(linked.absolutePath());
		if (!linked.exists() && !QFileInfo(folder).isDir())
			return tr("it is a symbolic link to '%1', whose folder '%2' does not exist")
				.arg(QDir::toNativeSeparators(linked.absoluteFilePath()), QDir::toNativeSeparators(folder));
		info = linked;
	}
	if (info.exists() && !info.isFile())
		return tr("it is no file");
	if (info.exists() && isWriteProtected(info))
		return tr("the file is write-protected");
	const QFileInfo dir(info.absolutePath());
	if (!dir.isDir())
		return dir.exists() ? tr("'%1' is no folder").arg(QDir::toNativeSeparators(dir.absoluteFilePath()))
							: tr("the folder '%1' cannot be created").arg(QDir::toNativeSeparators(dir.absoluteFilePath()));
	QFile probe(info.absolutePath() + "/." + info.fileName() + ".probe");
	if (!probe.open(QIODevice::WriteOnly))
		return probe.errorString();
	const QByteArray bytes(static_cast<int>(std::max<qint64>(info.size(), 1)), ' ');
	QString reason;
	if (probe.write(bytes) != bytes.size() || !probe.flush())
		reason = probe.errorString();
	probe.close();
	probe.remove();
	return reason.isEmpty() ? tr("the reason is not known") : reason;
}

} // namespace Panelo
