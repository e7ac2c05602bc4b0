#ifndef KorvinaTest_DesktopLocaleH
#define KorvinaTest_DesktopLocaleH

#include <gtest/gtest.h>

#include <QLocale>

#include <clocale>
#include <string>

namespace KorvinaTest {

/*! A test run on the desktop its parameter names: "C", or a locale such as "de_DE.UTF-8", whose C
	library number locale is taken and whose Qt default locale is set as the application object
	leaves it there. The C desktop comes back after each test. Fixtures deriving from it call its
	SetUp first and its TearDown last. */
class DesktopLocaleTest : public ::testing::TestWithParam<const char *> {
protected:
	void SetUp() override {
		const std::string desktop = GetParam();
		if (desktop != "C") {
			ASSERT_NE(std::setlocale(LC_ALL, desktop.c_str()), nullptr)
				<< "the locale " << desktop << " is missing (scripts/install-deps.sh)";
			QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
		}
	}
	void TearDown() override {
		std::setlocale(LC_ALL, "C");
		QLocale::setDefault(QLocale(QLocale::English));
	}
};

} // namespace KorvinaTest

#endif // KorvinaTest_DesktopLocaleH
