#ifndef Panelo_UpdateInfoH
#define Panelo_UpdateInfoH

#include <QString>

namespace Panelo {

/*! The content of an update information document: a header of "key:value" lines up to the
	marker "---HeaderEnd---", then the change log.
*/
class UpdateInfo {
public:
	/*! Key of the installer entry for this platform. */
	static const char * const PLATFORM_KEY;

	/*! Reads the document. */
	void parse(const QString & text);

	/*! True when the document held the marker (then m_changeLog is its change log). */
	bool	m_hasChangeLog = false;
	/*! Everything after the marker. */
	QString	m_changeLog;
	/*! True when the platform entry names an installer with a version part. */
	bool	m_hasInstaller = false;
	/*! The installer file name (the whole value of the platform entry). */
	QString	m_installerFileName;
	/*! The version part of the installer file name (second "_"-separated part). */
	QString	m_newVersion;
};

} // namespace Panelo

#endif // Panelo_UpdateInfoH
