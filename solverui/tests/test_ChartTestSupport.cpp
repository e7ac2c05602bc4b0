#include <KorvinaTest/QtTestApplication.h>

// Leak-checker suppressions for the fonts and the offscreen platform of the chart tests. Weak, so
// that a program-wide test environment with its own suppressions takes precedence.
extern "C" __attribute__((weak)) const char * __lsan_default_suppressions() {
	static const std::string text = std::string("leak:libfontconfig.so\n")
									+ KorvinaTest::offscreenPlatformLeakSuppressions();
	return text.c_str();
}
