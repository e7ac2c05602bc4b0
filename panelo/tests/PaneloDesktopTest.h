#ifndef PaneloDesktopTestH
#define PaneloDesktopTestH

#include <QLocale>

#include <Panelo/LanguageHandler.h>
#include <KorvinaTest/DesktopLocale.h>

/*! The number convention of the program on a C or a German desktop, with the English texts of the
	language handler; the C desktop again after. */
class PaneloDesktopTest : public KorvinaTest::DesktopLocaleTest {
protected:
	void SetUp() override {
		Panelo::LanguageHandler::setup("KorvinaLanguageTest", "Store", "PaneloTestApp");
		KorvinaTest::DesktopLocaleTest::SetUp();
		if (HasFatalFailure())
			return;
		Panelo::LanguageHandler::instance().installTranslator("en");
	}
	void TearDown() override {
		KorvinaTest::DesktopLocaleTest::TearDown();
		Panelo::LanguageHandler::instance().installTranslator("en");
		QLocale::setDefault(QLocale(QLocale::English));
	}
};

#endif // PaneloDesktopTestH
