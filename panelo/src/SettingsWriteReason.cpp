#include <Panelo/SettingsWriteReason.h>

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Panelo {

namespace {

QString tr(const char * text) {
	return QCoreApplication::translate("Panelo::SettingsWriteReason", text);
}

} // namespace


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
	if (info.exists() && (info.permissions() & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther)) == 0)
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
