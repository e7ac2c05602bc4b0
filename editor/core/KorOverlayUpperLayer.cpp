#include "KorOverlayUpperLayer.h"

#include <QFile>
#include <QList>

#include <sys/stat.h>

namespace {

/*! Undoes the octal escapes of the mount table (a blank is written \040, a comma \054). */
QByteArray unescaped(const QByteArray & field) {
	QByteArray out;
	out.reserve(field.size());
	for (int i = 0; i < field.size(); ++i) {
		if (field[i] == '\\' && i + 3 < field.size()) {
			const QByteArray digits = field.mid(i + 1, 3);
			bool ok = digits.size() == 3;
			for (char d : digits)
				ok = ok && d >= '0' && d <= '7';
			if (ok) {
				out.append(static_cast<char>(digits.toInt(nullptr, 8)));
				i += 3;
				continue;
			}
		}
		out.append(field[i]);
	}
	return out;
}

/*! Undoes the overlay's own escapes of a folder named in its options (after the mount table's):
	a comma is given as \, a colon as \: and a backslash as \\. */
QByteArray overlayUnescaped(const QByteArray & name) {
	QByteArray out;
	out.reserve(name.size());
	for (int i = 0; i < name.size(); ++i) {
		if (name[i] == '\\' && i + 1 < name.size()
			&& (name[i + 1] == ',' || name[i + 1] == ':' || name[i + 1] == '\\'))
		{
			++i;
		}
		out.append(name[i]);
	}
	return out;
}

/*! True when path is the mount point or lies below it. */
bool isBelow(const QByteArray & path, const QByteArray & mountPoint) {
	if (mountPoint == "/")
		return path.startsWith('/');
	return path == mountPoint || path.startsWith(mountPoint + '/');
}

} // namespace


QString KorOverlayUpperLayer::upperPathOf(const QString & canonicalName, const QByteArray & mountInfo) {
	const QByteArray path = QFile::encodeName(canonicalName);
	if (!path.startsWith('/'))
		return QString();
	// the mount the path is on: the one with the longest mount point above it, the last one listed
	// of those on the same point (mounted over the others)
	QByteArray mountPoint;
	QByteArray root;
	QByteArray type;
	QByteArray options;
	bool found = false;
	for (const QByteArray & line : mountInfo.split('\n')) {
		const QList<QByteArray> fields = line.split(' ');
		// id, parent, device, root, mount point, options, optional fields ..., "-", type, source, options
		const int separator = fields.indexOf("-");
		if (fields.size() < 6 || separator < 6 || separator + 3 >= fields.size())
			continue;
		const QByteArray point = unescaped(fields[4]);
		if (!isBelow(path, point) || (found && point.size() < mountPoint.size()))
			continue;
		found = true;
		mountPoint = point;
		root = unescaped(fields[3]);
		type = fields[separator + 1];
		options = fields[separator + 3];
	}
	if (!found || type != "overlay")
		return QString();
	QByteArray upper;
	for (const QByteArray & option : options.split(','))
		if (option.startsWith("upperdir="))
			upper = overlayUnescaped(unescaped(option.mid(9)));
	// a folder named relative to the folder the mount was made from cannot be found from here
	if (!upper.startsWith('/'))
		return QString();
	QByteArray below = path.mid(mountPoint == "/" ? 0 : mountPoint.size());
	if (root != "/")
		below.prepend(root);
	return QFile::decodeName(upper + below);
}


bool KorOverlayUpperLayer::holds(const QString & canonicalName) {
	QFile table("/proc/self/mountinfo");
	if (!table.open(QIODevice::ReadOnly))
		return false;
	const QString upper = upperPathOf(canonicalName, table.readAll());
	struct stat st;
	return !upper.isEmpty() && ::lstat(QFile::encodeName(upper).constData(), &st) == 0;
}
