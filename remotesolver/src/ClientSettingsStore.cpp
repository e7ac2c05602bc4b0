/*
 * Turns the reasons given by Panelo::SettingsWriteReason into one message that is both posted as
 * an error and returned. An empty string means success throughout, so callers test the result with
 * isEmpty(). Writers call writeRefusal() before they open the store and sync() after their last
 * setValue().
 */
#include "ClientSettingsStore.h"

#include <QDir>
#include <QSettings>

#include <Panelo/SettingsWriteReason.h>

#include <ZEK/MessageRouter.h>

namespace JOBC {

namespace {

QString named(const QString & file, const QString & why, const char * funcId) {
	// The two-argument arg() fills both markers in one pass, so a "%2" within the file name stays
	// as it is.
	const QString problem = ClientSettingsStore::tr("The settings could not be saved in '%1': %2.")
		.arg(QDir::toNativeSeparators(file), why);
	ZEK::postMessage(problem.toStdString(), ZEK::MessageType::Error, funcId, -1);
	return problem;
}

} // namespace


bool ClientSettingsStore::readable(const QString & organization, const QString & application) {
	return Panelo::SettingsWriteReason::openRefusal(organization, application).isEmpty();
}


QString ClientSettingsStore::writeRefusal(const QString & organization, const QString & application, const char * funcId) {
	QString file;
	const QString refusal = Panelo::SettingsWriteReason::storeRefusal(organization, application, &file);
	return refusal.isEmpty() ? QString() : named(file, refusal, funcId);
}


QString ClientSettingsStore::sync(QSettings & settings, const char * funcId) {
	const QString reason = Panelo::SettingsWriteReason::syncFailure(settings);
	return reason.isEmpty() ? QString() : named(settings.fileName(), reason, funcId);
}

} // namespace JOBC
