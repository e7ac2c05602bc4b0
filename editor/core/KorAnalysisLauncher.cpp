#include "KorAnalysisLauncher.h"

bool KorAnalysisLauncher::checkRunningInstance() {
	return true;
}


bool KorAnalysisLauncher::start(const std::string & /*sessionFile*/) {
	return false;
}
