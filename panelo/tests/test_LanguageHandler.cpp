#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSettings>

#include <KorvinaTest/MessageRecorder.h>

#include <Panelo/Directories.h>
#include <Panelo/LanguageHandler.h>
#include <Panelo/NumberLocale.h>

using Panelo::LanguageHandler;

namespace {

/*! The language handler on a store of its own; the test translations are
	PaneloTestApp_de.qm, qt_de.qm and qt_it.qm in resources/translations. */
class LanguageHandlerTest : public ::testing::Test {
protected:
	void SetUp() override {
		m_oldName = Panelo::Directories::appname;
		Panelo::Directories::appname = "PaneloTestApp";
		LanguageHandler::setup("KorvinaLanguageTest", "Store", "PaneloTestApp");
		QSettings("KorvinaLanguageTest", "Store").clear();
	}
	void TearDown() override {
		LanguageHandler::instance().installTranslator("en");
		QLocale::setDefault(QLocale(QLocale::English));
		Panelo::Directories::appname = m_oldName;
	}
	static QString stored() { return QSettings("KorvinaLanguageTest", "Store").value("LangID").toString(); }
	static QString appText() { return QCoreApplication::translate("PaneloTest", "Program text"); }
	static QString qtText() { return QCoreApplication::translate("PaneloTest", "Library text"); }

	QString m_oldName;
};

} // namespace

TEST_F(LanguageHandlerTest, LanguageIdFromStoreElseSystemLocale) {
	const QString fromSystem = LanguageHandler::langId();
	EXPECT_FALSE(fromSystem.isEmpty());
	EXPECT_FALSE(fromSystem.contains('_'));
	QSettings("KorvinaLanguageTest", "Store").setValue("LangID", "fr");
	EXPECT_EQ(LanguageHandler::langId(), "fr");
}

TEST_F(LanguageHandlerTest, GermanTranslationsAreInstalledOnce) {
	KorvinaTest::MessageRecorder rec;
	LanguageHandler::instance().installTranslator("de");
	EXPECT_EQ(appText(), "Programmtext");
	EXPECT_EQ(qtText(), "Bibliothekstext");
	EXPECT_EQ(stored(), "de");
	EXPECT_EQ(QLocale().language(), QLocale::German);
	EXPECT_EQ(rec.count(ZEK::MessageType::Progress, "Qt translation file loaded successfully"), 1);
	EXPECT_EQ(rec.count(ZEK::MessageType::Progress, "Application translator loaded successfully"), 1);

	LanguageHandler::instance().installTranslator("de");
	EXPECT_TRUE(LanguageHandler::instance().hasAppTranslator());
	EXPECT_EQ(appText(), "Programmtext");

	LanguageHandler::instance().installTranslator("en");
	EXPECT_FALSE(LanguageHandler::instance().hasAppTranslator());
	EXPECT_FALSE(LanguageHandler::instance().hasQtTranslator());
	EXPECT_EQ(appText(), "Program text");
	EXPECT_EQ(stored(), "en");
	EXPECT_EQ(QLocale().language(), QLocale::English);
	EXPECT_TRUE(QLocale().numberOptions() & QLocale::RejectGroupSeparator);
}

TEST_F(LanguageHandlerTest, MissingTranslationsAreReportedAndTheProgramGoesOn) {
	QSettings("KorvinaLanguageTest", "Store").setValue("LangID", "en");
	{
		// Italian: only the Qt file is there
		KorvinaTest::MessageRecorder rec;
		LanguageHandler::instance().installTranslator("it");
		EXPECT_TRUE(LanguageHandler::instance().hasQtTranslator());
		EXPECT_FALSE(LanguageHandler::instance().hasAppTranslator());
		EXPECT_EQ(qtText(), "Testo della libreria");
		EXPECT_EQ(stored(), "en");
		EXPECT_EQ(QLocale().language(), QLocale::English);
		const std::string appFile = Panelo::Directories::appTranslationFilePath("it").toStdString();
		EXPECT_NE(rec.find(ZEK::MessageType::Progress,
			"Could not load application translator file: '" + appFile + "'.\n"), nullptr);
	}
	{
		// German without any file
		Panelo::Directories::appname = "NoSuchApp";
		KorvinaTest::MessageRecorder rec;
		LanguageHandler::instance().installTranslator("de");
		EXPECT_FALSE(LanguageHandler::instance().hasAppTranslator());
		EXPECT_EQ(appText(), "Program text");
		EXPECT_EQ(QLocale().language(), QLocale::German);
		EXPECT_EQ(stored(), "en");
		const auto * e = rec.find(ZEK::MessageType::Progress, "Could not load application translator file: '");
		ASSERT_NE(e, nullptr);
		EXPECT_EQ(e->fid, "[LanguageHandler::installTranslator]");
		EXPECT_EQ(e->verbose, 1);
		EXPECT_NE(rec.find(ZEK::MessageType::Progress, "Qt translation file path  = '"), nullptr);
	}
}

TEST_F(LanguageHandlerTest, NumbersFollowTheDefaultLocaleWithoutGroupSeparators) {
	struct Case { QLocale::Language lang; const char * text; bool ok; double value; };
	const Case cases[] = {
		{ QLocale::English, "1.5", true, 1.5 },
		{ QLocale::English, "1,000", false, 0 },
		{ QLocale::English, "abc", false, 0 },
		{ QLocale::German, "1,5", true, 1.5 },
		{ QLocale::German, "1.5", true, 1.5 },		// C-locale fallback
		{ QLocale::German, "1.000,5", false, 0 },
		{ QLocale::German, "-2e3", true, -2000 },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.text);
		QLocale::setDefault(QLocale(c.lang));
		bool ok = !c.ok;
		const double v = Panelo::localeToDouble(Panelo::numberLocale(), c.text, ok);
		EXPECT_EQ(ok, c.ok);
		EXPECT_DOUBLE_EQ(v, c.value);
	}
	QLocale::setDefault(QLocale(QLocale::German));
	EXPECT_EQ(Panelo::numberLocale().toString(1234567.5, 'f', 1), "1234567,5");
}
