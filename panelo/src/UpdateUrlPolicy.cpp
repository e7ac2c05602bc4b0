/*
 * Accepts https addresses that name a host, and plain http only for a loopback host.
 */
#include "Panelo/UpdateUrlPolicy.h"

#include <QHostAddress>
#include <QUrl>

namespace Panelo {

bool isTrustedUpdateUrl(const QUrl & url) {
	if (!url.isValid() || url.host().isEmpty())
		return false;
	const QString scheme = url.scheme().toLower();
	if (scheme == "https")
		return true;
	if (scheme != "http")
		return false;
	// Only a literal IP address is parsed here; a host name is not looked up and gives a null
	// address.
	const QHostAddress address(url.host());
	return !address.isNull() && address.isLoopback();
}

} // namespace Panelo
