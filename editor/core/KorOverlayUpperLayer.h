#ifndef KorOverlayUpperLayerH
#define KorOverlayUpperLayerH

#include <QByteArray>
#include <QString>

/*! Where a file or folder on an overlay file system lives in the overlay's upper folder. A file of
	the lower folder is copied up to the upper one (under the same device and inode, with a new birth
	time) when it is changed in place; one that is in the upper folder already is copied up no more,
	so that a new birth time there is another file. */
class KorOverlayUpperLayer {
public:
	/*! True where the name (a path with no links on its way) is on an overlay whose upper folder
		holds it. False where it is not, and where that cannot be told (the upper folder out of
		reach, an overlay in user space that names no upper folder). */
	static bool holds(const QString & canonicalName);
	/*! The path in the upper folder of the overlay the name is on, after the mount table given (the
		text of /proc/self/mountinfo); empty where the name is on no overlay with an upper folder, and
		where that folder was named by a relative path (it cannot be told where it is). */
	static QString upperPathOf(const QString & canonicalName, const QByteArray & mountInfo);
};

#endif // KorOverlayUpperLayerH
