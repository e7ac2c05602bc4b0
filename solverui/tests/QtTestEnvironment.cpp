// One application object for all tests of the graphical solver, and the XML settings the program
// makes at start-up.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <string>

#include <KorvinaTest/QtTestApplication.h>

namespace {

const ::testing::Environment * const ENVIRONMENT = ::testing::AddGlobalTestEnvironment(
	new KorvinaTest::QtTestApplication("SolverUITests", KorvinaTest::QtTestApplication::Ending::KeepToExit,
									   [] { TiXmlBase::SetCondenseWhiteSpace(false); }));

} // namespace

extern "C" const char * __lsan_default_suppressions() {
	// fonts, and the desktop bus connection of the X11 platform in the screen-shot runs
	static const std::string text = std::string("leak:libfontconfig.so\nleak:libdbus-1.so\n")
									+ KorvinaTest::offscreenPlatformLeakSuppressions();
	return text.c_str();
}

extern "C" const char * __lsan_default_options() {
	return "print_suppressions=0";
}
