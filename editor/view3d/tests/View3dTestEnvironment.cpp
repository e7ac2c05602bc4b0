// The Qt application and the dialog guard shared by the tests of the view3d area.
#include <gtest/gtest.h>

#include <KorvinaTest/QtTestApplication.h>
#include <KorvinaTest/UnexpectedDialogs.h>

#include "KorResources.h"

namespace {

struct Registration {
	Registration() {
		::testing::AddGlobalTestEnvironment(new KorvinaTest::QtTestApplication("KorvinaEditorView3dTests",
			KorvinaTest::QtTestApplication::Ending::KeepToExit, []() { KorResources::init(); }));
		::testing::UnitTest::GetInstance()->listeners().Append(new KorvinaTest::DialogGuard);
	}
};

const Registration registration;

} // namespace

// fontconfig keeps its configuration until the process ends, and so does the D-Bus connection
// that the xcb platform opens
extern "C" const char * __lsan_default_suppressions() {
	return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
