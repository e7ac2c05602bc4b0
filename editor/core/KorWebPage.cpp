#include "KorWebPage.h"

#include <QCoreApplication>
#include <QFileInfo>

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
	const QUrl url(address, QUrl::TolerantMode);
	if (!isOpenable(url)) {
		ZEK::postMessage(QCoreApplication::translate("KorMainWindow",
			"Address '%1' is neither a web page nor a page of the local help; it is not opened.")
			.arg(address).toStdString(), ZEK::MessageType::Error, "[KorMainWindow::openWebPage]", -1);
		return;
	}
	WTXGUI::WebPageOpener::openPage(parent, url);
}
