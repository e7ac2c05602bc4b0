/*
 * Fills the remote address, user name and password of a climate settings record from two stores:
 * the application's settings and a separate INI file in the same directory. apply() empties the
 * password first, then checks in turn that the settings may be opened, that the credentials file
 * exists and that group and others have no rights to it. The first check that fails ends the call,
 * and what was set up to then stays in the record.
 */
#include "KorClimateCatalogueSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <ZEK/MessageRouter.h>
#include <ZEK/MessageType.h>

#include <WTXGUI/ClimateGuiSettings.h>

#include <Panelo/SettingsWriteReason.h>

const char * const KorClimateCatalogueSettings::ADDRESS_KEY = "ClimateCatalogue/Address";
const char * const KorClimateCatalogueSettings::USER_NAME_KEY = "ClimateCatalogue/UserName";
const char * const KorClimateCatalogueSettings::PASSWORD_KEY = "ClimateCatalogue/Password";

QString KorClimateCatalogueSettings::credentialsFile(const QString & organization, const QString & appName) {
	const QSettings settings(organization, appName);
	return QFileInfo(settings.fileName()).absolutePath() + "/" + appName + "-credentials.conf";
}


void KorClimateCatalogueSettings::apply(WTXGUI::ClimateGuiSettings & record, const QString & organization,
	const QString & appName)
{
	const char * const FUNC_ID = "[KorClimateCatalogueSettings::apply]";
	// Emptied before the checks, so an early return leaves no password of a previous call in the
	// record.
	record.m_remotePassword.clear();
	// a store that is no file of the program's (a FIFO would never answer) reads as an empty one
	if (!Panelo::SettingsWriteReason::openRefusal(organization, appName).isEmpty()) {
		record.m_remoteServerUrl.clear();
		record.m_remoteUserName.clear();
		return;
	}
	const QSettings settings(organization, appName);
	record.m_remoteServerUrl = settings.value(ADDRESS_KEY).toString();
	record.m_remoteUserName = settings.value(USER_NAME_KEY).toString();

	const QString file = credentialsFile(organization, appName);
	if (!QFileInfo(file).isFile())
		return;
	const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
		| QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
	// One bit for group or others is enough to refuse the file: 0640 has ReadGroup and is refused,
	// 0600 passes.
	if (QFile::permissions(file) & others) {
		ZEK::postMessage(tr("The climate catalogue password in '%1' is not used: the file must be readable by its "
			"owner only (mode 0600).").arg(file).toStdString(), ZEK::MessageType::Warning, FUNC_ID, 0);
		return;
	}
	const QSettings credentials(file, QSettings::IniFormat);
	record.m_remotePassword = credentials.value(PASSWORD_KEY).toString();
}
