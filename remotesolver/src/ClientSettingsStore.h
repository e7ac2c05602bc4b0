#ifndef JOBC_ClientSettingsStoreH
#define JOBC_ClientSettingsStoreH

#include <QCoreApplication>
#include <QString>

class QSettings;

namespace JOBC {

/*! The remote solver client's own settings, kept in the store QSettings(organization, application)
	of the program it runs in: the checks every reader and writer there asks first, shared with the
	program's other settings (Panelo::SettingsWriteReason), and the message naming a write that
	cannot keep the user's choice. */
class ClientSettingsStore {
	Q_DECLARE_TR_FUNCTIONS(JOBC::ClientSettingsStore)
public:
	/*! True when the store may be opened to be read: not when it is no file (QSettings would wait for
		ever on a FIFO), nor a link to a file of someone else's, nor refused by the program at start.
		Readers go on with their defaults otherwise. */
	static bool readable(const QString & organization, const QString & application);
	/*! Why the store is not to be written, empty when it may be; a refusal is posted as an error
		naming the file and why ("The settings could not be saved in '<file>': <why>."), and that
		sentence is returned. */
	static QString writeRefusal(const QString & organization, const QString & application, const char * funcId);
	/*! Writes what was set in settings; a failed write is posted as an error naming the file and
		the system's reason, and that sentence is returned (empty when written). */
	static QString sync(QSettings & settings, const char * funcId);
};

} // namespace JOBC

#endif // JOBC_ClientSettingsStoreH
