// One application object for all tests of the chart library (fonts, pixmaps and widgets need it),
// and the XML settings the programs make at start-up.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <KorvinaTest/QtTestApplication.h>

namespace {

const ::testing::Environment * const ENVIRONMENT = ::testing::AddGlobalTestEnvironment(
	new KorvinaTest::QtTestApplication("GRAFOTests", KorvinaTest::QtTestApplication::Ending::Delete,
									   [] { TiXmlBase::SetCondenseWhiteSpace(false); }));

} // namespace

extern "C" const char * __lsan_default_suppressions() {
	return KorvinaTest::offscreenPlatformLeakSuppressions();
}

extern "C" const char * __lsan_default_options() {
	return "print_suppressions=0";
}
