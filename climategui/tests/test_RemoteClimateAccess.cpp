#include <gtest/gtest.h>

#include <WTXGUI/RemoteClimateAccess.h>

using namespace WTXGUI;

TEST(RemoteClimateAccess, PlainPathComponents) {
	const struct { const char * text; bool ok; } cases[] = {
		{ "", true }, { "Potsdam", true }, { "Station 1", true }, { "Baden-Wurttemberg", true }, { "a.b", true },
		{ "a/b", false }, { "a\\b", false }, { "..", false }, { ".", false }, { "../../x", false }, { ".hidden", false },
		{ "C:", false }, { "x\ty", false }, { "x\ny", false },
	};
	for (const auto & c : cases)
		EXPECT_EQ(isPlainPathComponent(c.text), c.ok) << c.text;
	EXPECT_FALSE(isPlainPathComponent(QString("a") + QChar(0) + "b"));
}

TEST(RemoteClimateAccess, InsideDirectory) {
	EXPECT_TRUE(isInsideDirectory("Europe/x.c6b", "/data/user"));
	EXPECT_FALSE(isInsideDirectory("../x.c6b", "/data/user"));
	EXPECT_FALSE(isInsideDirectory("a/../../user2/x.c6b", "/data/user"));
	EXPECT_FALSE(isInsideDirectory("/etc/x.c6b", "/data/user"));
	EXPECT_FALSE(isInsideDirectory("x.c6b", ""));
}

TEST(RemoteClimateAccess, OnlyHttpsOrLoopbackHttp) {
	const struct { const char * url; bool ok; } cases[] = {
		{ "https://climate.example/files", true }, { "http://127.0.0.1:8080/files", true },
		{ "http://localhost/files", true }, { "http://[::1]:80/files", true },
		{ "http://climate.example/files", false }, { "ftp://climate.example/files", false },
		{ "file:///etc/passwd", false }, { "https:///nohost", false },
	};
	for (const auto & c : cases)
		EXPECT_EQ(RemoteClimateAccess::isAcceptedUrl(QUrl(c.url)), c.ok) << c.url;
	EXPECT_EQ(RemoteClimateAccess::displayUrl(QUrl("https://user:secret@host/files")), "https://host/files");
}
