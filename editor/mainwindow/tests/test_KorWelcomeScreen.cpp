/*
 * Tests the welcome screen through the page it renders. The fixtures prepare settings, project
 * files, pictures and a loopback web server, then build the screen. Helpers read tables and text
 * back from the document of its text browser or click links with the mouse. The tests compare the
 * result with emitted signals, the recent list in the settings, the recorded web addresses and the
 * requests the server saw. The first page is built when the screen is first asked for, so settings
 * it depends on must be in place before that. Later changes need a rebuild, a click or a fresh
 * screen.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QEventLoop>
#include <QImage>
#include <QMap>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>
#include <QToolButton>

#include <Panelo/Directories.h>
#include <Panelo/LanguageHandler.h>
#include <WTXGUI/WebPageOpener.h>

#include <KorvinaTest/LoopbackHttpServer.h>
#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"
#include "KorSettings.h"
#include "KorWelcomeScreen.h"

namespace {

const char * const ORGANIZATION = "KorvinaTest";
const char * const APPLICATION = "EditorWelcomeScreenTests";
// Upper limit for one wait. The wait ends as soon as the signal arrives, so the full time is spent
// just when a rebuild does not come.
const int TIMEOUT_MS = 5000;

/*! One entry of a list on the page: its heading and the width of its picture column. */
struct ListedItem {
	QString	title;
	// Holds -1 when the table sets no column widths.
	int		firstColumnWidth;
};

// The browser is found by its object name. The callers dereference the result at once, so the name
// must stay the same as in the screen's form.
QTextBrowser * browserOf(KorWelcomeScreen & screen) {
	return screen.findChild<QTextBrowser *>("textBrowser");
}

/*! The two-column tables of the page (one per listed file), in page order. */
std::vector<ListedItem> listedItems(KorWelcomeScreen & screen) {
	std::vector<ListedItem> items;
	QTextDocument * doc = browserOf(screen)->document();
	QTextTable * last = nullptr;
	// Each cell holds at least one block, so the same table turns up several times in this walk;
	// remembering the last one taken lists it once. The cursor reports the innermost table around
	// it, and the column check passes over the page's own three-column layout table.
	for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
		QTextTable * table = QTextCursor(b).currentTable();
		if (table == nullptr || table == last || table->columns() != 2)
			continue;
		last = table;
		const QVector<QTextLength> widths = table->format().columnWidthConstraints();
		// The title is the first block of the right-hand cell; the lines below it, such as dates
		// and description, are left out.
		items.push_back(ListedItem{ table->cellAt(0, 1).firstCursorPosition().block().text(),
			widths.isEmpty() ? -1 : static_cast<int>(widths[0].rawValue()) });
	}
	return items;
}

/*! Clicks with the mouse on the first link of the page whose text contains the
	text (a picture's text is QChar::ObjectReplacementCharacter); false when there is none. */
bool clickLink(KorWelcomeScreen & screen, const QString & text) {
	// Links are recognised by the anchor address in a fragment's character format. A fragment is a
	// run of text with one format, so a search text that spans two formats is not found.
	QTextBrowser * browser = browserOf(screen);
	QTextDocument * doc = browser->document();
	for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
		for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
			const QTextFragment f = it.fragment();
			if (f.charFormat().anchorHref().isEmpty() || !f.text().contains(text))
				continue;
			// the middle of the first character (or picture): a long link may wrap
			QTextCursor start(doc);
			start.setPosition(f.position());
			QTextCursor end(doc);
			end.setPosition(f.position() + 1);
			// Scrolling must come before the rectangles are read: they are in viewport
			// coordinates, and a click outside the visible part would miss the link.
			browser->setTextCursor(end);
			browser->ensureCursorVisible();
			// The two cursor positions enclose one character. With their centres at x = 40 and x =
			// 48, for example, the click lands at x = 44, inside the character and not on its
			// edge.
			const QPoint middle = (browser->cursorRect(start).center() + browser->cursorRect(end).center()) / 2;
			QTest::mouseClick(browser->viewport(), Qt::LeftButton, Qt::NoModifier, middle);
			// The walk ends here because the click may have rebuilt the page, after which the
			// block and the iterator no longer fit the document.
			return true;
		}
	}
	return false;
}

/*! The outermost table around the cursor. */
QTextTable * pageTable(const QTextCursor & cursor) {
	// Walks from the innermost frame up to the root and overwrites the result at each table, so
	// the last one found is the outermost. The result is null when the cursor is in no table.
	QTextTable * outer = nullptr;
	for (QTextFrame * frame = cursor.currentFrame(); frame != nullptr; frame = frame->parentFrame())
		if (QTextTable * table = qobject_cast<QTextTable *>(frame))
			outer = table;
	return outer;
}


/*! The page as a reader sees it. */
QString pageText(KorWelcomeScreen & screen) {
	return browserOf(screen)->toPlainText();
}

/*! Runs the event loop until the page has been built again or the time is up. */
bool waitForRebuild(KorWelcomeScreen & screen) {
	// The spy counts signals from here on; a rebuild that happened before this call is missed and
	// the wait runs into the limit. Call it before anything else lets the event loop run.
	QSignalSpy spy(browserOf(screen), &QTextEdit::textChanged);
	return spy.wait(TIMEOUT_MS);
}

// Both texts are inserted as they are, so the caller must XML-escape them. The date of the last
// edit is left empty in each file, which the page shows as "---".
std::string projectFile(const std::string & created, const std::string & comment) {
	return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
		   "<KorvinaProject fileVersion=\"6.1\">\n"
		   "\t<ProjectInfo created=\"" + created + "\" lastEdited=\"\">\n"
		   "\t\t<Comment>" + comment + "</Comment>\n"
		   "\t</ProjectInfo>\n"
		   "</KorvinaProject>\n";
}

/*! Writes a white picture of the width (as the main window writes thumbnails). */
void writePicture(const QString & path, int width) {
	// Saving an image does not create folders, so the folder has to exist first.
	QDir().mkpath(QFileInfo(path).absolutePath());
	// The height is three quarters of the width in whole numbers: a width of 150 gives 112, a
	// width of 120 gives 90.
	QImage image(width, width * 3 / 4, QImage::Format_RGB32);
	image.fill(Qt::white);
	// A failed assertion leaves this helper alone; the calling test is marked as failed but runs
	// on.
	ASSERT_TRUE(image.save(path));
}

// The bytes are read as UTF-8, which the file name with an umlaut in the path test relies on.
QString q(const std::string & s) {
	return QString::fromStdString(s);
}


// Gives each test cleared settings and a screen made on demand. Web addresses are recorded instead
// of opened.
class KorWelcomeScreenTest : public ::testing::Test {
protected:
	void SetUp() override {
		// Removes values that an earlier run may have left behind if it ended before its own
		// clean-up.
		QSettings(ORGANIZATION, APPLICATION).clear();
		Panelo::LanguageHandler::setup(ORGANIZATION, APPLICATION, APPLICATION);
		m_settings.reset(new KorSettings(ORGANIZATION, APPLICATION));
		m_settings->setDefaults();
		WTXGUI::WebPageOpener::hooks().openUrl = [this](const QUrl & url) {
			m_openedUrls.append(url.toString());
			return true;
		};
		// A warning box would block an unattended run; here it becomes a test failure that names
		// the title.
		WTXGUI::WebPageOpener::hooks().warning = [](QWidget *, const QString & title, const QString &) {
			ADD_FAILURE() << "unexpected warning: " << title.toStdString();
		};
	}
	void TearDown() override {
		// The screen goes before the settings, the reverse of the order in which they were made.
		m_screen.reset();
		m_settings.reset();
		// The hooks hold a pointer to this fixture, so they must be replaced before it is
		// destroyed.
		WTXGUI::WebPageOpener::restoreDefaults();
		// Thumbnails and templates are written below this folder. Left there, they would appear on
		// the pages of later tests.
		QDir(Panelo::Directories::userDataDir()).removeRecursively();
		QSettings(ORGANIZATION, APPLICATION).clear();
	}

	/*! A shown welcome screen with its first page built, as the main window makes it. */
	KorWelcomeScreen & screen() {
		// The screen is kept until it is reset, so later calls return it unchanged. A test that
		// needs a new first page resets m_screen first.
		if (!m_screen) {
			m_screen.reset(new KorWelcomeScreen(nullptr));
			m_screen->resize(1162, 698);
			m_screen->show();
			m_screen->updateWelcomePage();
		}
		return *m_screen;
	}
	// Both members of the pair get the same address. It takes effect for a screen built
	// afterwards.
	void setAddress(KorSettings::URLType type, const QString & url) {
		m_settings->m_urlTable[type] = std::make_pair(url, url);
	}

	KorvinaTest::ScratchDir				m_dir;
	std::unique_ptr<KorSettings>		m_settings;
	// Declared after the settings, so it is destroyed before them even without TearDown.
	std::unique_ptr<KorWelcomeScreen>	m_screen;
	// Addresses given to the openUrl hook, in the order of the calls.
	QStringList							m_openedUrls;
};

} // namespace


TEST_F(KorWelcomeScreenTest, RecentProjectsShowTheirInformationAndThumbnails) {
	// After XML decoding the comment reads "Wall & <b>roof</b>", which as rich text shows "Wall &
	// roof".
	const QString kept = q(m_dir.write("walls/kept.k6p", projectFile("Mon Mar 02 09:00:00 2026", "Wall &amp; &lt;b&gt;roof&lt;/b&gt;")));
	const QString broken = q(m_dir.write("broken.k6p", "not a project"));
	// The path is named but no file is written, which gives the entry that is not accessible.
	const QString missing = q(m_dir.path("gone/missing.k6p"));
	const QString pictured = q(m_dir.write("pictured.k6p", projectFile("", "")));
	// The thumbnail is looked up by the project's file name in one common folder, not by its full
	// path.
	writePicture(Panelo::Directories::userDataDir() + "/thumbs/pictured.k6p.png", 150);
	m_settings->m_recentProjects = QStringList() << kept << broken << missing << pictured;

	const std::vector<ListedItem> items = listedItems(screen());
	ASSERT_EQ(items.size(), 4u);
	const char * const titles[] = { "kept.k6p", "broken.k6p", "missing.k6p", "pictured.k6p" };
	for (size_t i = 0; i < items.size(); ++i) {
		EXPECT_EQ(items[i].title, titles[i]);
		// In this list the picture column has one width: the entry with a picture 150 wide gets
		// the same 158 as the three without one.
		EXPECT_EQ(items[i].firstColumnWidth, 158) << titles[i];
	}

	const QString text = pageText(screen());
	EXPECT_TRUE(text.contains("Recently opened projects\n")) << text.toStdString();
	// the comment is rich text: its text is shown, not its markup
	EXPECT_TRUE(text.contains("Created: Mon Mar 02 09:00:00 2026, Last modified: ---\nWall & roof")) << text.toStdString();
	EXPECT_TRUE(text.contains("Created: ---, Last modified: ---")) << text.toStdString();
	EXPECT_TRUE(text.contains("Project not accessible Remove missing.k6p")) << text.toStdString();
	EXPECT_EQ(browserOf(screen())->toHtml().count("<img "), 1);
}

// Descriptions as the editor stores them (rich text from the wizard's and the properties'
// editors) and as hand-written files have them: the page shows their text, never markup, and
// a text that looks like markup cannot add any to the page.
TEST_F(KorWelcomeScreenTest, ProjectDescriptionsShowTheirTextOnly) {
	const std::string wizardHtml =
		"&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;\n"
		"&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;\n"
		"p, li { white-space: pre-wrap; }\n&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-family:'Sans'; font-size:10pt;&quot;&gt;\n"
		"&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; "
		"text-indent:0px;&quot;&gt;My first wall&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;";
	struct Case {
		const char *	what;
		std::string		comment;	// as written in the file (XML-escaped)
		QString			shown;
		const char *	notShown;
	};
	// The descriptions are escaped once for XML, so the screen receives real markup. In the third
	// case the line break right after "click" shows that nothing of the picture remains behind the
	// word.
	const Case cases[] = {
		{ "wizard document", wizardHtml, "My first wall", "margin-top" },
		{ "paragraphs", "&lt;p&gt;Outer wall&lt;/p&gt;&lt;p&gt;&lt;b&gt;retrofit&lt;/b&gt; variant&lt;/p&gt;",
		  "Outer wall\nretrofit variant", "<p>" },
		{ "markup that would link", "&lt;a href=&quot;k6remove:0&quot;&gt;click&lt;/a&gt; &lt;img src=&quot;/etc/hostname&quot;&gt;",
		  "click\n", "k6remove" },
		{ "plain text with a less-than sign", "U &lt; 0.24 W/m2K", "U < 0.24 W/m2K", nullptr },
	};
	QStringList files;
	for (std::size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
		files << q(m_dir.write("p" + std::to_string(i) + ".k6p", projectFile("", cases[i].comment)));
	m_settings->m_recentProjects = files;
	// The four projects are listed on one page, so each forbidden text is looked for in the whole
	// page and not just in its own entry.
	const QString text = pageText(screen());
	const QString html = browserOf(screen())->toHtml();
	for (const Case & c : cases) {
		SCOPED_TRACE(c.what);
		EXPECT_TRUE(text.contains("Created: ---, Last modified: ---\n" + c.shown)) << text.toStdString();
		// The plain text case forbids nothing. The check has to be skipped, because a null text
		// counts as contained in every string.
		if (c.notShown != nullptr) {
			EXPECT_FALSE(text.contains(c.notShown)) << text.toStdString();
		}
	}
	// only the page's own links and no pictures came in
	EXPECT_EQ(html.count("<img "), 0);
	// The four files exist, so the page offers no remove link of its own; a remove address here
	// could come from a description alone.
	EXPECT_FALSE(html.contains("k6remove:0")) << "a description added a link";
	QDir().mkpath(KORVINA_SCREENSHOT_DIR);
	screen().grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/WelcomeScreen_recent_projects.png");
}


TEST_F(KorWelcomeScreenTest, ExamplesAndTemplatesAreFoundBelowTheirDirectories) {
	// the examples live beside the program; a folder of this process keeps them apart
	const QString examplesDir = Panelo::Directories::databasesDir() + "/examples";
	const QString ownDir = examplesDir + "/welcome_test_" + QString::number(QCoreApplication::applicationPid());
	// A destructor does the clean-up because a failed assertion returns from the test at once. The
	// folders above the test's own are removed without their contents, so bundled examples stay.
	struct Cleanup {
		QString dir;
		~Cleanup() {
			QDir(dir).removeRecursively();
			QDir().rmdir(QFileInfo(dir).path());	// only when empty
			QDir().rmdir(Panelo::Directories::databasesDir());
		}
	} cleanup{ ownDir };
	const QString brick = ownDir + "/walls/brick.k6p";
	const QString deep = ownDir + "/walls/inner/deep.k6p";
	// The last two names must not be listed: the first ends in upper case, the second has a
	// further suffix after the project one.
	for (const QString & path : { brick, deep, ownDir + "/walls/NOTES.K6P", ownDir + "/walls/brick.k6p.bak" }) {
		QDir().mkpath(QFileInfo(path).path());
		QFile f(path);
		ASSERT_TRUE(f.open(QIODevice::WriteOnly));
		f.write(projectFile("", "Brick wall").c_str());
	}
	writePicture(brick + ".png", 120);
	// A picture file that cannot be read counts as none, so this entry keeps the width 158 of
	// entries without a picture.
	QFile(deep + ".png").open(QIODevice::WriteOnly);	// empty: no picture

	const QString templ = Panelo::Directories::userDataDir() + "/DB_templates/mine/wall.k6pp";
	QDir().mkpath(QFileInfo(templ).path());
	QFile(templ).open(QIODevice::WriteOnly);
	writePicture(templ + ".png", 80);

	struct Case {
		const char *	pageLink;
		const char *	title;
		int				width;
	};
	// A picture's column is its width plus 10: 120 gives 130 and 80 gives 90. Example titles join
	// the nearest folder and the file name, so "walls/inner/deep.k6p" becomes "inner - deep.k6p";
	// a template's title drops the suffix.
	const Case cases[] = {
		{ "Examples/Validation cases", "walls - brick.k6p", 130 },
		{ "Examples/Validation cases", "inner - deep.k6p", 158 },
		{ "Project templates", "wall", 90 },
	};
	for (const Case & c : cases) {
		ASSERT_TRUE(clickLink(screen(), c.pageLink));
		// Bundled examples may be listed beside the test's own, so entries are looked up by title
		// and not by position.
		std::map<QString, int> widths;
		for (const ListedItem & item : listedItems(screen()))
			widths[item.title] = item.firstColumnWidth;
		// Must come before the lookup below, since indexing a map with a missing key would insert
		// it with the width 0.
		ASSERT_EQ(widths.count(c.title), 1u) << c.title;
		EXPECT_EQ(widths[c.title], c.width) << c.title;
		EXPECT_EQ(widths.count("walls - NOTES.K6P"), 0u);
		EXPECT_EQ(widths.count("walls - brick.k6p.bak"), 0u);
	}
	EXPECT_TRUE(pageText(screen()).contains("Project templates\n"));

	// link and picture of an entry both open it as what it is
	QSignalSpy templates(&screen(), &KorWelcomeScreen::openTemplate);
	// The last case above left the templates page open, and both clicks depend on that.
	ASSERT_TRUE(clickLink(screen(), "wall.k6pp"));
	ASSERT_TRUE(clickLink(screen(), QString(QChar::ObjectReplacementCharacter)));
	ASSERT_EQ(templates.count(), 2);
	EXPECT_EQ(templates[0][0].toString().toStdString(), templ.toStdString());
	EXPECT_EQ(templates[1][0].toString().toStdString(), templ.toStdString());

	QSignalSpy examples(&screen(), &KorWelcomeScreen::openExample);
	QSignalSpy projects(&screen(), &KorWelcomeScreen::openProject);
	ASSERT_TRUE(clickLink(screen(), "Examples/Validation cases"));
	ASSERT_TRUE(clickLink(screen(), "walls/brick.k6p"));
	ASSERT_EQ(examples.count(), 1);
	EXPECT_EQ(examples[0][0].toString().toStdString(), brick.toStdString());
	// An example must not also be announced as an ordinary project.
	EXPECT_EQ(projects.count(), 0);

	// No recent projects were set in this test, so going back gives an empty list and no leftovers
	// of the examples page.
	ASSERT_TRUE(clickLink(screen(), "Recently opened projects"));
	EXPECT_TRUE(listedItems(screen()).empty());
}


TEST_F(KorWelcomeScreenTest, BundledExamplesAreListedWhereTheBuildPutsThem) {
	ASSERT_TRUE(clickLink(screen(), "Examples/Validation cases"));
	std::set<QString> titles;
	for (const ListedItem & item : listedItems(screen()))
		titles.insert(item.title);
	EXPECT_EQ(titles.count("Wall1D - Wall1D.k6p"), 1u);
	EXPECT_EQ(titles.count("WallHM - WallHM.k6p"), 1u);
	// with the files they reference
	const QString examples = Panelo::Directories::databasesDir() + "/examples";
	EXPECT_TRUE(QFileInfo::exists(examples + "/WallHM/materials/Render_4001.m6"));
	EXPECT_TRUE(QFileInfo::exists(examples + "/WallHM/climate/SampleTown.wac"));
	EXPECT_TRUE(QFileInfo::exists(examples + "/Wall1D/materials/Masonry_2002.m6"));
}


TEST_F(KorWelcomeScreenTest, RemoveLinksTakeOnlyValidIndexes) {
	// None of these files is written, so each entry is shown as not accessible and offers a remove
	// link.
	const QStringList recent = QStringList() << q(m_dir.path("a.k6p")) << q(m_dir.path("b.k6p")) << q(m_dir.path("c.k6p"));
	struct Case {
		const char *	link;
		QStringList		left;
	};
	// With three entries the valid indexes are 0 to 2. The index 3 is the first one past the end,
	// and the last two cases hold no number at all.
	const Case cases[] = {
		{ "k6remove:1", QStringList() << recent[0] << recent[2] },
		{ "k6remove:3", recent },	// the list size
		{ "k6remove:-1", recent },
		{ "k6remove:x", recent },
		{ "k6remove:", recent },
	};
	for (const Case & c : cases) {
		m_settings->m_recentProjects = recent;
		QSignalSpy updated(&screen(), &KorWelcomeScreen::updateRecentList);
		// The handler is called directly because the page itself never offers these malformed
		// links.
		screen().onAnchorClicked(QUrl(c.link));
		EXPECT_EQ(m_settings->m_recentProjects, c.left) << c.link;
		// The signal is sent once even when nothing was removed.
		EXPECT_EQ(updated.count(), 1) << c.link;
		// the page is built anew in every case
		EXPECT_EQ(listedItems(screen()).size(), static_cast<size_t>(c.left.size())) << c.link;
	}

	m_settings->m_recentProjects = recent;
	// The list was changed directly in the settings, so the page must be rebuilt before the link
	// for the third entry can be clicked.
	screen().updateWelcomePage();
	ASSERT_TRUE(clickLink(screen(), "Remove c.k6p"));
	EXPECT_EQ(m_settings->m_recentProjects, QStringList() << recent[0] << recent[1]);
}


TEST_F(KorWelcomeScreenTest, PathsRoundTripExactly) {
	// a "%" that starts no escape, and escapes that must stay as they are
	for (const char * name : { "a b#c&d%/x #1 & 100% \xc3\xa4 ${PROJECT_FILENAME}.k6p", "e%41f/g%20h#.k6p" }) {
		// The names hold characters that mean something in HTML or in a URL. If "%41" and "%20"
		// were decoded, "e%41f/g%20h#" would come back as "eAf/g h#"; a bare "#" would cut the
		// path off as a fragment.
		const QString path = q(m_dir.write(name, projectFile("", "")));
		writePicture(Panelo::Directories::userDataDir() + "/thumbs/" + QFileInfo(path).fileName() + ".png", 150);
		m_settings->m_recentProjects = QStringList() << path;
		screen().updateWelcomePage();

		EXPECT_TRUE(pageText(screen()).contains(path)) << pageText(screen()).toStdString();
		const std::vector<ListedItem> items = listedItems(screen());
		ASSERT_EQ(items.size(), 1u);
		EXPECT_EQ(items[0].title, QFileInfo(path).fileName());

		QSignalSpy opened(&screen(), &KorWelcomeScreen::openProject);
		// The last five characters of the folder, "#c&d%" and "e%41f", pick the link that shows
		// the full path, as the title holds just the file name.
		ASSERT_TRUE(clickLink(screen(), QFileInfo(path).path().right(5)));
		ASSERT_TRUE(clickLink(screen(), QString(QChar::ObjectReplacementCharacter)));
		ASSERT_EQ(opened.count(), 2) << name;
		EXPECT_EQ(opened[0][0].toString().toStdString(), path.toStdString());
		EXPECT_EQ(opened[1][0].toString().toStdString(), path.toStdString());
	}

	QSignalSpy opened(&screen(), &KorWelcomeScreen::openProject);
	// links written by hand still give the text after the scheme
	screen().onAnchorClicked(QUrl("k6project:/tmp/x y.k6p"));
	// QUrl accepts a "%" that starts no escape as a plain character, so it must come back once and
	// not as "%25".
	screen().onAnchorClicked(QUrl("k6project:/tmp/100%.k6p"));
	ASSERT_EQ(opened.count(), 2);
	EXPECT_EQ(opened[0][0].toString(), "/tmp/x y.k6p");
	EXPECT_EQ(opened[1][0].toString(), "/tmp/100%.k6p");
}


TEST_F(KorWelcomeScreenTest, ButtonsAndLinksGiveTheirSignals) {
	struct ButtonCase {
		const char *	button;
		// The signal is held as a member pointer, so a renamed signal stops the build instead of
		// leaving a spy that counts nothing.
		void (KorWelcomeScreen::*signal)();
	};
	const ButtonCase buttons[] = {
		{ "toolButtonNewProject", &KorWelcomeScreen::newProjectClicked },
		{ "toolButtonOpenProject", &KorWelcomeScreen::openProjectClicked },
		{ "toolButtonImportProject", &KorWelcomeScreen::importK5ProjectClicked },
	};
	for (const ButtonCase & c : buttons) {
		QSignalSpy spy(&screen(), c.signal);
		QToolButton * button = screen().findChild<QToolButton *>(c.button);
		ASSERT_NE(button, nullptr) << c.button;
		QTest::mouseClick(button, Qt::LeftButton);
		EXPECT_EQ(spy.count(), 1) << c.button;
	}

	// only web addresses leave the program
	struct LinkCase {
		const char *	link;
		bool			update;
		bool			opened;
	};
	// The scheme decides, whatever its case: "HTTP" is opened like "https", while file, mail and
	// script addresses are dropped without a message.
	const LinkCase links[] = {
		{ "update:", true, false },
		{ "https://example.org/news?a=1&b=2", false, true },
		{ "HTTP://example.org/", false, true },
		{ "file:///etc/passwd", false, false },
		{ "mailto:someone@example.org", false, false },
		{ "javascript:alert(1)", false, false },
		{ "k6unknown:1", false, false },
		{ "page:nothing", false, false },
	};
	for (const LinkCase & c : links) {
		m_openedUrls.clear();
		QSignalSpy update(&screen(), &KorWelcomeScreen::softwareUpdateRequested);
		screen().onAnchorClicked(QUrl(c.link));
		EXPECT_EQ(update.count(), c.update ? 1 : 0) << c.link;
		EXPECT_EQ(m_openedUrls.size(), c.opened ? 1 : 0) << c.link;
	}
	// The unknown page name, the last link tried, leaves the recent projects on display.
	EXPECT_TRUE(pageText(screen()).contains("Recently opened projects\n"));
}


// Adds a local web server that answers for the news address and records the requests it gets.
class KorWelcomeScreenNewsTest : public KorWelcomeScreenTest {
protected:
	/*! A screen that asks the server for its news in the language, once the answer is shown. */
	KorWelcomeScreen & screenWithNews(const QByteArray & document, const QString & langId, int status = 200) {
		// Language, answer and address are set before the screen is made, because building its
		// first page starts the request. An existing screen would be returned as it is, so callers
		// reset m_screen before a second call.
		QSettings(ORGANIZATION, APPLICATION).setValue("LangID", langId);
		m_server.setResponse("/news.html", document, status);
		setAddress(KorSettings::URLNewsFile, m_server.url("/news.html"));
		KorWelcomeScreen & s = screen();
		// The answer is handled in the event loop, which has not run yet, so the page still shows
		// the waiting text. The wait below then lets the answer in.
		EXPECT_TRUE(pageText(s).contains("Retrieving news from 127.0.0.1...")) << pageText(s).toStdString();
		EXPECT_TRUE(waitForRebuild(s));
		return s;
	}

	KorvinaTest::LoopbackHttpServer	m_server;
};


TEST_F(KorWelcomeScreenNewsTest, SectionOfTheInterfaceLanguageIsShown) {
	struct Case {
		const char *	document;
		const char *	langId;
		const char *	shown;
		const char *	hidden;
	};
	// French has no section and falls back to English. The last document has no language marker,
	// since "[lang for all]" lacks the colon, and is therefore shown whole in any language.
	const Case cases[] = {
		{ "[lang:en]Alpha[lang:de]Beta", "de", "Beta", "Alpha" },
		{ "[lang:en]Alpha[lang:de]Beta", "fr", "Alpha", "Beta" },
		{ "[lang:en]Alpha[lang:de]Beta", "en", "Alpha", "Beta" },
		{ "<h2>Whole</h2><p>news [lang for all]</p>", "de", "Whole\nnews [lang for all]", "Retrieving" },
	};
	for (const Case & c : cases) {
		// A fresh screen is needed for each case, because one screen does not ask for the news
		// again.
		m_screen.reset();
		m_server.m_requests.clear();
		const QString text = pageText(screenWithNews(c.document, c.langId));
		EXPECT_TRUE(text.contains(c.shown)) << c.document << " " << c.langId << ": " << text.toStdString();
		EXPECT_FALSE(text.contains(c.hidden)) << c.document << " " << c.langId;
		EXPECT_FALSE(text.contains("lang:")) << c.document;
		EXPECT_EQ(m_server.m_requests.size(), 1);
	}
}


TEST_F(KorWelcomeScreenNewsTest, NewsIsAskedForOncePerRun) {
	struct Case {
		const char *	document;
		int				status;
		const char *	shown;
	};
	const Case cases[] = {
		{ "not here", 404, "Downloading news from 127.0.0.1 failed." },
		{ "", 200, "" },	// nothing to show, nothing asked again
		{ "<p>Fresh news</p>", 200, "Fresh news" },
	};
	for (const Case & c : cases) {
		m_screen.reset();
		m_server.m_requests.clear();
		KorWelcomeScreen & s = screenWithNews(c.document, "en", c.status);
		// A rebuild and a change of page both draw the news again and must use the answer already
		// received, a failed one included.
		s.updateWelcomePage();
		s.onAnchorClicked(QUrl("page:demoFiles"));
		// Gives a second request, if one had been started, the chance to reach the server before
		// the count.
		QCoreApplication::processEvents();
		EXPECT_EQ(m_server.m_requests.size(), 1) << c.document;
		EXPECT_TRUE(pageText(s).contains(c.shown)) << pageText(s).toStdString();
		EXPECT_FALSE(pageText(s).contains("Retrieving")) << c.document;
	}
}


TEST_F(KorWelcomeScreenNewsTest, OnlyTrustedAddressesAreAsked) {
	// a host name instead of the loopback address, and plain HTTP to another host
	for (const QString & address : { m_server.url("/news.html").replace("127.0.0.1", "localhost"),
			QString("http://news.example.org/news.html") }) {
		m_screen.reset();
		setAddress(KorSettings::URLNewsFile, address);
		// The text is read without running the event loop, so the refusal has to show on the very
		// first page and not after a failed download.
		const QString text = pageText(screen());
		EXPECT_TRUE(text.contains("Downloading news from " + QUrl(address).host() + " failed.")) << text.toStdString();
		EXPECT_FALSE(text.contains("Retrieving")) << address.toStdString();
	}
	// no address: nothing asked, nothing said
	m_screen.reset();
	setAddress(KorSettings::URLNewsFile, QString());
	EXPECT_FALSE(pageText(screen()).contains("news"));
	QCoreApplication::processEvents();
	// The requests are not cleared in this test, so the count covers the three addresses. The
	// "localhost" one leads to this same server and would have been seen here.
	EXPECT_EQ(m_server.m_requests.size(), 0);
}


TEST_F(KorWelcomeScreenNewsTest, NewsCannotActOnThePage) {
	// With one entry in the list, index 0 is valid, so a remove link that worked would show as a
	// missing entry below.
	const QString missing = q(m_dir.path("missing.k6p"));
	m_settings->m_recentProjects = QStringList() << missing;
	// The links use the page's own schemes, a local file and a script address with a leading
	// space. The surplus closing tags near the end would close the page's layout table if they
	// were passed on.
	const QByteArray document =
		"<p><a href=\"k6remove:0\">first trap</a> <a href=\"file:///etc\">second trap</a> "
		"<a href=\"update:\">third trap</a> <a href=' javascript:alert(1)'>fourth trap</a></p>"
		"<script>document.write('scripted')</script><style>p { color:red }</style>"
		"<img src=\"file:///etc/hosts.png\"><p style=\"background-image:url(file:///x.png)\">styled</p>"
		"<p><a href=\"https://example.org/a?b=1&amp;c=2\">good link</a></p>"
		"<table><tr><td>inner cell</td></tr></table>"
		"</td></tr></table><td>escaped cell</td><b>after</b><!-- <a href=\"k6remove:0\">hidden</a> -->";
	KorWelcomeScreen & s = screenWithNews(document, "en");

	QSignalSpy projects(&s, &KorWelcomeScreen::openProject);
	QSignalSpy updates(&s, &KorWelcomeScreen::softwareUpdateRequested);
	QSignalSpy recent(&s, &KorWelcomeScreen::updateRecentList);
	for (const char * trap : { "first trap", "second trap", "third trap", "fourth trap" })
		EXPECT_FALSE(clickLink(s, trap)) << trap;	// no link left to click
	// The words of a dropped link stay as plain text.
	EXPECT_TRUE(pageText(s).contains("first trap second trap third trap fourth trap"));
	EXPECT_EQ(m_settings->m_recentProjects, QStringList() << missing);
	EXPECT_EQ(projects.count() + updates.count() + recent.count(), 0);
	EXPECT_TRUE(m_openedUrls.isEmpty()) << m_openedUrls.join(" ").toStdString();

	ASSERT_TRUE(clickLink(s, "good link"));
	// The "&amp;" of the markup must arrive as a single "&" in the opened address.
	EXPECT_EQ(m_openedUrls, QStringList() << "https://example.org/a?b=1&c=2");

	const QString text = pageText(s);
	EXPECT_FALSE(text.contains("scripted"));
	EXPECT_FALSE(text.contains("color:red"));
	EXPECT_FALSE(text.contains("hidden"));
	// The one listed project is missing and has no thumbnail, so a picture on the page could come
	// from the news alone.
	EXPECT_EQ(browserOf(s)->toHtml().count("<img "), 0);
	EXPECT_FALSE(browserOf(s)->toHtml().contains("x.png"));
	// the news stays inside the side bar cell of the page
	QTextDocument * doc = browserOf(s)->document();
	for (const char * inside : { "inner cell", "escaped cell", "after", "styled" }) {
		const QTextCursor found = doc->find(inside);
		ASSERT_FALSE(found.isNull()) << inside;
		QTextTable * table = pageTable(found);
		ASSERT_NE(table, nullptr) << inside;
		// The layout table has three columns and the news belongs in the third, index 2. Taking
		// the outermost table matters for "inner cell", which also lies in a table of its own.
		EXPECT_EQ(table->columns(), 3) << inside;
		EXPECT_EQ(table->cellAt(found.position()).column(), 2) << inside;
	}
}


TEST_F(KorWelcomeScreenTest, UpdateNoticeOnlyForANewerVersion) {
	struct Case {
		const char *	installer;
		bool			shown;
	};
	// The running version is 6.1.8, so an equal or lower number gives no notice. The header names
	// 6.2.0 in each case, which shows that the version in the installer's file name decides.
	const Case cases[] = {
		{ "linux64:a_6.2.0_setup.run", true },
		{ "linux64:a_6.1.8_setup.run", false },
		{ "linux64:a_6.1.7_setup.run", false },
		{ "linux64:a_6.2_setup.run", false },	// no three-part version: nothing offered
		{ "linux64:none", false },
	};
	KorvinaTest::LoopbackHttpServer server;
	setAddress(KorSettings::URLUpdateType, server.url("/updates/info.txt"));
	for (const Case & c : cases) {
		// The update information is asked for by a new screen, so each case needs its own.
		m_screen.reset();
		server.setResponse("/updates/info.txt", QByteArray("version:6.2.0\n") + c.installer + "\n---HeaderEnd---\nCHANGES\n");
		KorWelcomeScreen & s = screen();
		ASSERT_TRUE(waitForRebuild(s)) << c.installer;
		const QString text = pageText(s);
		EXPECT_EQ(text.contains("An update is available!"), c.shown) << c.installer << ": " << text.toStdString();
		if (!c.shown)
			continue;
		EXPECT_TRUE(text.contains("Current version: 6.1.8\nNew Version: 6.2.0")) << text.toStdString();
		QSignalSpy update(&s, &KorWelcomeScreen::softwareUpdateRequested);
		ASSERT_TRUE(clickLink(s, "Download update"));
		EXPECT_EQ(update.count(), 1);
	}
	// no update address: nothing is asked
	m_screen.reset();
	// Forgets the requests of the cases above, so that the count at the end belongs to the screen
	// without an address.
	server.m_requests.clear();
	setAddress(KorSettings::URLUpdateType, QString());
	screen();
	QCoreApplication::processEvents();
	EXPECT_EQ(server.m_requests.size(), 0);
}
