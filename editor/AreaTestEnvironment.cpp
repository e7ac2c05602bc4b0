// The Qt application and the dialog guard of an area's test program; the build adds this file to
// every area test program that has no test environment of its own and names the program in
// KORVINA_EDITOR_TEST_PROGRAM.
#include <gtest/gtest.h>

#include <KorvinaTest/QtTestApplication.h>
#include <KorvinaTest/UnexpectedDialogs.h>

#include "KorResources.h"

namespace {

struct Registration {
	Registration() {
		::testing::AddGlobalTestEnvironment(new KorvinaTest::QtTestApplication(KORVINA_EDITOR_TEST_PROGRAM,
			KorvinaTest::QtTestApplication::Ending::KeepToExit, []() { KorResources::init(); }));
		::testing::UnitTest::GetInstance()->listeners().Append(new KorvinaTest::DialogGuard);
	}
};

const Registration registration;

} // namespace

// fontconfig keeps its configuration until the process ends, and so does the desktop bus
// connection that the xcb platform of the screenshot runs opens
extern "C" const char * __lsan_default_suppressions() {
	return "leak:libfontconfig.so\n"
		   "leak:libdbus-1.so\n";
}
