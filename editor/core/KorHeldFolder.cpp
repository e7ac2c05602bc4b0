#include "KorHeldFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

KorHeldFolder::KorHeldFolder(const QString & path) :
	m_path(path),
	m_scope(QFile::encodeName(path).toStdString())
{
}


KorHeldFolder::~KorHeldFolder() = default;


bool KorHeldFolder::stillAtPath() const {
	if (descriptor() < 0)
		return true;
	// (the held folder cannot be removed and its inode taken by another one while it is open)
	struct stat held;
	struct stat atPath;
	return ::fstat(descriptor(), &held) == 0 && ::stat(QFile::encodeName(m_path).constData(), &atPath) == 0
		&& S_ISDIR(atPath.st_mode) && held.st_dev == atPath.st_dev && held.st_ino == atPath.st_ino;
}
