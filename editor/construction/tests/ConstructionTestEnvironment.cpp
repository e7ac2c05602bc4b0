// The Qt application and the dialog guard shared by the tests of the construction area.
#include <gtest/gtest.h>

#include <KorvinaTest/QtTestApplication.h>
#include <KorvinaTest/UnexpectedDialogs.h>

#include "KorResources.h"

namespace {

struct Registration {
	Registration() {
		::testing::AddGlobalTestEnvironment(new KorvinaTest::QtTestApplication("KorvinaEditorConstructionTests",
			KorvinaTest::QtTestApplication::Ending::KeepToExit, []() { KorResources::init(); }));
		::testing::UnitTest::GetInstance()->listeners().Append(new KorvinaTest::DialogGuard);
	}
};

const Registration registration;

} // namespace

// fontconfig keeps its configuration until the process ends
extern "C" const char * __lsan_default_suppressions() {
	return "leak:libfontconfig.so\n"
		   "leak:libdbus-1.so\n";	// the xcb platform of the screenshot run
}
