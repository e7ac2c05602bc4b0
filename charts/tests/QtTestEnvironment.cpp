// One application object for all tests of the chart library (fonts, pixmaps and widgets need it),
// and the XML settings the programs make at start-up.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <KorvinaTest/QtTestApplication.h>

namespace {

class QtTestEnvironment : public KorvinaTest::QtTestApplication {
public:
	QtTestEnvironment() : QtTestApplication("GRAFOTests", Ending::Delete) {}
protected:
	void afterStart() override {
		TiXmlBase::SetCondenseWhiteSpace(false);
	}
};

const ::testing::Environment * const ENVIRONMENT =
	::testing::AddGlobalTestEnvironment(new QtTestEnvironment);

} // namespace

extern "C" const char * __lsan_default_suppressions() {
	return KorvinaTest::offscreenPlatformLeakSuppressions();
}

extern "C" const char * __lsan_default_options() {
	return "print_suppressions=0";
}
