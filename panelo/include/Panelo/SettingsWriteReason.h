#ifndef Panelo_SettingsWriteReasonH
#define Panelo_SettingsWriteReasonH

#include <QString>

namespace Panelo {

/*! Why a settings file could not be written, in the system's words, for the message that names
	the failure: the settings of the editor and the program's language choice are written by
	QSettings, which gives no reason of its own. */
class SettingsWriteReason {
public:
	/*! The reason no settings file can be written at fileName: a link at the name is followed (the
		settings are written through it), then a temporary file of the settings file's size is
		written beside the file and removed. "the reason is not known" when the probe goes through. */
	static QString of(const QString & fileName);
};

} // namespace Panelo

#endif // Panelo_SettingsWriteReasonH
