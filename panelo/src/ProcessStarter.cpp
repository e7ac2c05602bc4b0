#include "Panelo/ProcessStarter.h"

#include <QProcess>

namespace Panelo {

namespace {

ProcessStarter::StartFunction & currentStarter() {
	static ProcessStarter::StartFunction f;
	return f;
}

} // namespace

bool ProcessStarter::startDetached(const QString & program, const QStringList & arguments) {
	if (currentStarter())
		return currentStarter()(program, arguments);
	return QProcess::startDetached(program, arguments);
}

void ProcessStarter::setStartFunction(StartFunction f) {
	currentStarter() = std::move(f);
}

} // namespace Panelo
