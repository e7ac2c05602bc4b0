#ifndef KorClimateCatalogueSettingsH
#define KorClimateCatalogueSettingsH

#include <QCoreApplication>
#include <QString>

namespace WTXGUI {
	class ClimateGuiSettings;
}

/*! Access data of the remote climate catalogue. There are no built-in values: the address and
	the user name are entries of the editor's settings, the password is read only from a separate
	credentials file beside them that its owner alone may read and write (mode 0600). A password
	file that others may read is ignored with a warning; the password is never logged or shown.
*/
class KorClimateCatalogueSettings {
	Q_DECLARE_TR_FUNCTIONS(KorClimateCatalogueSettings)
public:
	/*! Settings key of the catalogue's base address. */
	static const char * const ADDRESS_KEY;
	/*! Settings key of the user name. */
	static const char * const USER_NAME_KEY;
	/*! Key of the password in the credentials file. */
	static const char * const PASSWORD_KEY;

	/*! The credentials file of the settings of organization and application. */
	static QString credentialsFile(const QString & organization, const QString & appName);
	/*! Sets the remote address, user name and password of the record from the settings of
		organization and application; entries that are missing or refused stay empty. */
	static void apply(WTXGUI::ClimateGuiSettings & record, const QString & organization, const QString & appName);
};

#endif // KorClimateCatalogueSettingsH
