/*
 * Checks the settings object on its own, without a widget: which values a default-constructed one
 * holds, how the language id picks the German or English web pages, and that copies share no
 * state. Each test builds its own objects, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <QUrlQuery>

#include <WTXGUI/ClimateGuiSettings.h>

using WTXGUI::ClimateGuiSettings;

TEST(ClimateGuiSettings, DefaultsHaveNoAccountAndTheFiveQuantityColours) {
	const ClimateGuiSettings s;
	EXPECT_EQ(s.m_langId, "en");
	EXPECT_TRUE(s.m_dontUseNativeDialogs);
	// QColor::name() gives lower-case "#rrggbb", so the expected texts have to be in lower case to
	// match.
	const char * const colors[] = { "#e00000", "#5e8deb", "#ffee00", "#8c0098", "#3bd700" };
	for (int i = 0; i < 5; ++i)
		EXPECT_EQ(s.m_quantityColors[static_cast<size_t>(i)].name(), colors[i]) << i;
	EXPECT_TRUE(s.m_climateDatabaseDir.isEmpty());
	EXPECT_TRUE(s.m_userClimateDatabaseDir.isEmpty());
	EXPECT_TRUE(s.m_remoteServerUrl.isEmpty());
	EXPECT_TRUE(s.m_remoteUserName.isEmpty());
	EXPECT_TRUE(s.m_remotePassword.isEmpty());
	for (const QString & page : { s.m_helpPageDe, s.m_helpPageEn, s.m_informationPageDe, s.m_informationPageEn })
		EXPECT_TRUE(page.startsWith("https://")) << page.toStdString();
	EXPECT_EQ(WTXGUI::CLIMATE_DATABASE_PLACEHOLDER, "${Climate Database}");
	EXPECT_EQ(WTXGUI::USER_CLIMATE_DATABASE_PLACEHOLDER, "${User Climate Database}");
}

TEST(ClimateGuiSettings, OnlyExactlyDeSelectsTheGermanPages) {
	ClimateGuiSettings s;
	s.m_helpPageDe = "https://help.example/de";
	s.m_helpPageEn = "https://help.example/en";
	s.m_informationPageDe = "https://info.example/de";
	s.m_informationPageEn = "https://info.example/en";
	// The language id is compared exactly: "DE", "de_DE" and the empty id all fall back to
	// English.
	const struct { const char * lang; bool german; } cases[] = {
		{ "de", true }, { "en", false }, { "DE", false }, { "de_DE", false }, { "", false } };
	for (const auto & c : cases) {
		s.m_langId = c.lang;
		EXPECT_EQ(s.helpPageUrl().toString(), c.german ? "https://help.example/de" : "https://help.example/en") << c.lang;
		const QUrl info = s.informationPageUrl();
		// The information URL also carries the language as a query item, so its path is compared
		// alone; toString() would include the query.
		EXPECT_EQ(info.path(), c.german ? "/de" : "/en") << c.lang;
		EXPECT_EQ(QUrlQuery(info).queryItemValue("aLa"), c.german ? "de" : "en") << c.lang;
	}
}

TEST(ClimateGuiSettings, CopyIsIndependent) {
	ClimateGuiSettings a;
	a.m_userClimateDatabaseDir = "/data/user";
	ClimateGuiSettings b(a);
	b.m_userClimateDatabaseDir = "/other";
	// b is changed before a is checked, so storage shared between the two would show up in a.
	b.m_quantityColors[0] = Qt::black;
	b.m_langId = "de";
	EXPECT_EQ(a.m_userClimateDatabaseDir, "/data/user");
	EXPECT_EQ(a.m_quantityColors[0].name(), "#e00000");
	EXPECT_EQ(a.m_langId, "en");
	ClimateGuiSettings c;
	c = b;
	EXPECT_EQ(c.m_userClimateDatabaseDir, "/other");
}
