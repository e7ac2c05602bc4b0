/*
 * Checks addresses from the settings before they go to the browser and supplies the texts shown
 * around them. open() first deals with a missing address, then parses it and lets isOpenable()
 * decide; a refused address ends as an error message, an accepted one goes to WebPageOpener. The
 * text for a missing address comes from noAddressText(), which builds on addressName().
 */
#include "KorWebPage.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <Panelo/Dialogs.h>
#include <Panelo/Directories.h>
#include <WTXGUI/WebPageOpener.h>
#include <ZEK/MessageRouter.h>

#include "KorSettings.h"

namespace {

/*! True when the file lies inside the directory (both existing). */
bool isInsideDirectory(const QString & filePath, const QString & directory) {
	// Canonical paths have symbolic links and '..' resolved, so the comparison sees the real
	// locations. A missing file or directory gives an empty string and counts as outside.
	const QString dir = QFileInfo(directory).canonicalFilePath();
	const QString file = QFileInfo(filePath).canonicalFilePath();
	// The added slash keeps siblings out: with dir '/app/help', '/app/help/a.html' matches but
	// '/app/help-old/a.html' does not.
	return !dir.isEmpty() && !file.isEmpty() && file.startsWith(dir + "/");
}

} // namespace


bool KorWebPage::isOpenable(const QUrl & url) {
	if (!url.isValid())
		return false;
	const QString scheme = url.scheme().toLower();
	if (scheme == "http" || scheme == "https")
		return !url.host().isEmpty();
	// Schemes other than file end here, including the empty one of an address typed without a
	// scheme. A file URL that names a host is refused too.
	if (scheme != "file" || !url.host().isEmpty())
		return false;
	const QString resources = Panelo::Directories::resourcesRootDir();
	// toLocalFile() leaves out query and fragment, so a help page with an anchor is tested by its
	// file alone.
	return isInsideDirectory(url.toLocalFile(), resources + "/help")
		|| isInsideDirectory(url.toLocalFile(), resources + "/../doc/tutorials");
}


void KorWebPage::open(QWidget * parent, int urlType) {
	if (KorSettings::instance() == nullptr)
		return;
	const QString address = KorSettings::instance()->url(urlType);
	if (address.trimmed().isEmpty()) {
		Panelo::Dialogs::information(parent, QCoreApplication::translate("KorWebPage", "No address set"),
			noAddressText(urlType));
		return;
	}
	const QUrl url(address, QUrl::TolerantMode);
	if (!isOpenable(url)) {
		ZEK::postMessage(QCoreApplication::translate("KorMainWindow",
			"Address '%1' is neither a web page nor a page of the local help; it is not opened.")
			.arg(address).toStdString(), ZEK::MessageType::Error, "[KorMainWindow::openWebPage]", -1);
		return;
	}
	WTXGUI::WebPageOpener::openPage(parent, url);
}


bool KorWebPage::hasAddress(int urlType) {
	// Uses the same trimmed test as open(), so blanks alone count as no address in both.
	return KorSettings::instance() != nullptr && !KorSettings::instance()->url(urlType).trimmed().isEmpty();
}


QString KorWebPage::noAddressText(int urlType) {
	return QCoreApplication::translate("KorWebPage",
		"No address is set for this page. Enter it in Edit > Preferences > URLs, entry '%1'.")
		.arg(addressName(urlType));
}


QString KorWebPage::addressName(int urlType) {
	switch (urlType) {
		case KorSettings::URLUpdateType:				return QCoreApplication::translate("KorWebPage", "Software updates");
		case KorSettings::URLNewsFile:					return QCoreApplication::translate("KorWebPage", "News of the welcome page");
		case KorSettings::URLBugReportSite:				return QCoreApplication::translate("KorWebPage", "Bug reports");
		case KorSettings::URLForum:						return QCoreApplication::translate("KorWebPage", "Discussion forum");
		case KorSettings::URLTutorialSite:				return QCoreApplication::translate("KorWebPage", "Tutorials");
		case KorSettings::URLHelper_LeakageSource:		return QCoreApplication::translate("KorWebPage", "Help: leakage sources");
		case KorSettings::URLHelper_Climate:			return QCoreApplication::translate("KorWebPage", "Help: climate");
		case KorSettings::URLHelper_MaterialDBDialog:	return QCoreApplication::translate("KorWebPage", "Help: material database");
		case KorSettings::URLHelper_MaterialEdit:		return QCoreApplication::translate("KorWebPage", "Help: material editor");
		case KorSettings::URLHelper_Outputs:			return QCoreApplication::translate("KorWebPage", "Help: outputs");
		// A type without a case of its own shows its settings key.
		default:										return KorSettings::urlSettingsKey(urlType);
	}
}
