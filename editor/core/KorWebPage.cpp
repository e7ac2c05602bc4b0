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
	const QString dir = QFileInfo(directory).canonicalFilePath();
	const QString file = QFileInfo(filePath).canonicalFilePath();
	return !dir.isEmpty() && !file.isEmpty() && file.startsWith(dir + "/");
}

} // namespace


bool KorWebPage::isOpenable(const QUrl & url) {
	if (!url.isValid())
		return false;
	const QString scheme = url.scheme().toLower();
	if (scheme == "http" || scheme == "https")
		return !url.host().isEmpty();
	if (scheme != "file" || !url.host().isEmpty())
		return false;
	const QString resources = Panelo::Directories::resourcesRootDir();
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
	return KorSettings::instance() != nullptr && !KorSettings::instance()->url(urlType).trimmed().isEmpty();
}


QString KorWebPage::noAddressText(int urlType) {
	// the table of the preferences lists the entries by their key without the "URL" stem
	return QCoreApplication::translate("KorWebPage",
		"No address is set for this page. Enter it in Edit > Preferences > URLs, entry '%1'.")
		.arg(KorSettings::urlSettingsKey(urlType).mid(3));
}
