/*
 * Builds the welcome page as one HTML text and turns clicks on its links into signals, list
 * changes or opened web pages. updateWelcomePage() puts the side bar and the current list into a
 * page template, and every change of state ends in such a complete rebuild. Two answers arrive
 * later through the event loop, the update check and the news download; each stores its HTML in a
 * member and rebuilds the page. Texts from files, projects and the server's version are escaped on
 * their way in, while link targets are percent-encoded and decoded again on a click.
 */
#include "KorWelcomeScreen.h"
#include "ui_KorWelcomeScreen.h"

#include <exception>
#include <vector>

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPixmap>
#include <QSet>
#include <QTextDocument>
#include <QUrl>

#include <KORVINA/Project.h>
#include <Panelo/AutoUpdater.h>
#include <Panelo/Directories.h>
#include <Panelo/LanguageHandler.h>
#include <Panelo/UpdateUrlPolicy.h>
#include <WTXGUI/WebPageOpener.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/MessageType.h>
#include <ZEK/Path.h>
#include <ZEK/Version.h>

#include "KorNewsHtmlFilter.h"
#include "KorSettings.h"

const char * const KorWelcomeScreen::VERSION = "6.1.8";

namespace {

// The names in "${...}" must match the keys that updateWelcomePage() sets, and the three "page:"
// targets must match the names compared in onAnchorClicked(). A name without a value would stay
// visible on the page.
const char * const PAGE_TEMPLATE =
	"<html>\n"
	"<head>\n"
	"<style type=\"text/css\">\n"
	"body { font-size:medium; color:black; background-color:white; }\n"
	"a { color:#0053A6; text-decoration:none; }\n"
	"a:hover { color:#1C7DEF; background-color:white; }\n"
	"p { font-size:medium; text-align:justify; margin-top:0px; margin-bottom:8px; }\n"
	"h1 { font-size:large; color:#003264; font-weight:bold; text-decoration:none; margin-top:15px; margin-bottom:15px; }\n"
	"h2 { font-size:medium; color:#0069A8; font-weight:bold; margin-top:15px; margin-bottom:6px; }\n"
	"h3 { font-size:medium; color:#00660F; font-weight:bold; margin-top:10px; margin-bottom:2px; }\n"
	"table { font-size:medium; }\n"
	"b { color:black; }\n"
	"pre { font-size:small; font-family:monospace, courier; }\n"
	"li { text-align:justify; }\n"
	"</style>\n"
	"</head>\n"
	"<body>\n"
	"<table border=\"0\" cellspacing=\"10\" cellpadding=\"0\" width=\"100%\">\n"
	"<tr valign=\"top\">\n"
	"<td>\n"
	"<p>[ <a href=\"page:recentFiles\">${RECENT_PROJECTS_LINK}</a> ] "
	"[ <a href=\"page:demoFiles\">${DEMO_CASES_LINK}</a> ] "
	"[ <a href=\"page:templateFiles\">${TEMPLATES_LINK}</a> ]</p>\n"
	"<p><hr>\n"
	"${RECENT_PROJECT_FILELIST}\n"
	"</td>\n"
	"<td width=\"30\">&nbsp;</td>\n"
	"<td width=\"20%\">${SIDE_BAR}</td>\n"
	"</tr>\n"
	"</table>\n"
	"</body>\n"
	"</html>\n";

/* The link target of an item is written percent-encoded (${PROJECT_LINK_PATH}), its text
   HTML-escaped (${PROJECT_FULL_PATH}), so that any file name survives the trip through the page. */
const char * const ITEM_TEMPLATE =
	"<table border=\"0\" cellspacing=\"2\" cellpadding=\"0\">\n"
	"<tr valign=\"top\"><th width=\"${THUMBNAILSIZE}\" rowspan=\"3\">${IMG_FILENAME}</th>\n"
	"<th align=\"left\">${PROJECT_FILENAME}</th></tr>\n"
	"<tr valign=\"top\"><td align=\"left\"><a href=\"k6project:${PROJECT_LINK_PATH}\">${PROJECT_FULL_PATH}</a></td></tr>\n"
	"<tr valign=\"top\"><td align=\"justify\">${PROJECT_DESCRIPTION}</td></tr>\n"
	"</table>\n"
	"<br>\n";

// The same prefixes also stand as literal text in the templates and in the HTML built further
// down, so a change here has to be made there too.
const char * const PROJECT_SCHEME = "k6project:";
const char * const EXAMPLE_SCHEME = "k6example:";
const char * const TEMPLATE_SCHEME = "k6template:";
const char * const REMOVE_SCHEME = "k6remove:";
const char * const UPDATE_SCHEME = "update:";
const char * const PAGE_SCHEME = "page:";

/*! Replaces every "${NAME}" of the template whose name is a key of the table by its value, in one
	pass: inserted texts are never searched again, so a file name holding "${...}" stays as it is. */
QString fillTemplate(const QString & tmpl, const QMap<QString, QString> & values) {
	// Example: "a ${X} b" with X = 1 finds start 2 and end 5, appends "a " and "1", and goes on at
	// position 6. No further "${" is found there, so the rest " b" is appended and the loop ends.
	QString result;
	result.reserve(tmpl.size());
	int pos = 0;
	while (pos < tmpl.size()) {
		const int start = tmpl.indexOf("${", pos);
		const int end = start < 0 ? -1 : tmpl.indexOf('}', start + 2);
		if (end < 0) {
			result += tmpl.midRef(pos);
			break;
		}
		const QString name = tmpl.mid(start + 2, end - start - 2);
		auto it = values.constFind(name);
		// For an unknown name just the text up to and including "${" is copied, and the search
		// resumes right behind it. In "${a ${X}" the first name reads "a ${X" and is unknown, yet
		// the inner "${X}" is still replaced.
		if (it == values.constEnd()) {
			result += tmpl.midRef(pos, start + 2 - pos);
			pos = start + 2;
			continue;
		}
		result += tmpl.midRef(pos, start - pos);
		result += it.value();
		pos = end + 1;
	}
	return result;
}

/*! The path as a link target: everything but unreserved characters and "/" percent-encoded. */
QString linkPath(const QString & path) {
	// Percent-encoding yields plain ASCII, so the Latin-1 conversion loses nothing. "/a b%.k6p"
	// becomes "/a%20b%25.k6p".
	return QString::fromLatin1(QUrl::toPercentEncoding(path, "/"));
}

/*! The part of a clicked link after its scheme prefix, percent-decoded. */
QString linkRest(const QString & encodedLink, const QString & prefix) {
	// The prefix is cut off before decoding, and the decoded bytes are read as UTF-8, which is how
	// linkPath() encoded them.
	return QUrl::fromPercentEncoding(encodedLink.mid(prefix.size()).toUtf8());
}

/*! Appends every file below the directory whose suffix is one of the given suffixes (exactly),
	directory by directory in name order. Linked directories are not entered, so that a link
	back up the tree cannot loop. */
void findFiles(const QString & directory, const QStringList & suffixes, QStringList & files) {
	// A missing or unreadable directory gives an empty list, and thus no files and no error. The
	// suffix is the part behind the last dot, so "k6p" does not match a "k6pp" file.
	const QFileInfoList entries = QDir(directory).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
	for (const QFileInfo & entry : entries) {
		if (entry.isDir()) {
			if (!entry.isSymLink())
				findFiles(entry.filePath(), suffixes, files);
		}
		else if (suffixes.contains(entry.suffix()))
			files.append(entry.filePath());
	}
}

/*! The project information of the file; an unreadable file gives an empty one. */
KORVINA::Project readProjectInfo(const QString & filePath) {
	KORVINA::Project project;
	try {
		project.readXML(ZEK::Path(filePath.toStdString()), true);
	}
	catch (std::exception &) {
		// Reading may have filled some members before it threw; a new object drops them, so the
		// page shows no half-read data.
		project = KORVINA::Project();
	}
	return project;
}

QString htmlText(const std::string & text) {
	return QString::fromStdString(text).toHtmlEscaped();
}

/*! A project description for the page: the rich text that the editor stores becomes its plain
	text, which is then escaped; line breaks stay. */
QString descriptionHtml(const std::string & description) {
	QString text = QString::fromStdString(description);
	if (Qt::mightBeRichText(text)) {
		QTextDocument document;
		document.setHtml(text);
		// pictures leave a placeholder character in the text: it goes as well
		text = document.toPlainText().remove(QChar::ObjectReplacementCharacter);
	}
	// Escaping comes before the line breaks are replaced, as the inserted "<br>" would otherwise
	// be escaped and shown as text.
	return text.trimmed().toHtmlEscaped().replace('\n', "<br>");
}

QString dateOrDashes(const std::string & date) {
	return date.empty() ? QString("---") : htmlText(date);
}

/*! The section of a news document for the language: the document is divided into sections that
	start with "[lang:" + a two-letter id + "]"; without such sections it is taken whole. */
QString newsForLanguage(const QString & document, const QString & langId) {
	const QString marker = "[lang:";
	if (!document.contains(marker))
		return document;
	const QStringList parts = document.split(marker, Qt::SkipEmptyParts);
	if (parts.isEmpty())
		return QString();
	// The first section serves when none has the wanted id. "[lang:de]Hallo[lang:en]Hello" splits
	// into "de]Hallo" and "en]Hello"; for "en" the second is taken, for "fr" the first.
	QString taken = parts.first();
	for (const QString & part : parts) {
		if (part.left(2) == langId) {
			taken = part;
			break;
		}
	}
	// Drops the two letters of the id and the closing bracket: "en]Hello" becomes "Hello".
	return taken.mid(3);
}


} // namespace


// The network manager and the updater are children of this widget and are deleted with it; the
// form is no QObject child and needs the delete in the destructor. The page itself stays empty
// until updateWelcomePage() is called or the update check answers.
KorWelcomeScreen::KorWelcomeScreen(QWidget * parent) :
	QWidget(parent),
	m_ui(new Ui::KorWelcomeScreen),
	m_networkManager(new QNetworkAccessManager(this)),
	m_autoUpdater(new Panelo::AutoUpdater(this))
{
	m_ui->setupUi(this);
	connect(m_networkManager, &QNetworkAccessManager::finished, this, &KorWelcomeScreen::downloadFinished);
	connect(m_ui->textBrowser, &QTextBrowser::anchorClicked, this, &KorWelcomeScreen::onAnchorClicked);
	connect(m_autoUpdater, &Panelo::AutoUpdater::updateInfoRetrieved, this, &KorWelcomeScreen::onUpdateInfoRetrieved);

	// no address, no request
	const KorSettings * settings = KorSettings::instance();
	const QString updateUrl = settings == nullptr ? QString() : settings->url(KorSettings::URLUpdateType);
	if (!updateUrl.isEmpty())
		m_autoUpdater->checkForUpdateInfo(updateUrl, VERSION, false, QString(), QString());
}


KorWelcomeScreen::~KorWelcomeScreen() {
	delete m_ui;
}


void KorWelcomeScreen::updateWelcomePage() {
	QMap<QString, QString> values;
	values["SIDE_BAR"] = sideBar();
	values["RECENT_PROJECTS_LINK"] = tr("Recently opened projects");
	values["DEMO_CASES_LINK"] = tr("Examples/Validation cases");
	values["TEMPLATES_LINK"] = tr("Project templates");
	values["RECENT_PROJECT_FILELIST"] = fileList();
	m_ui->textBrowser->setHtml(fillTemplate(PAGE_TEMPLATE, values));
}


QString KorWelcomeScreen::sideBar() {
	QString html = "<p>&nbsp;<p><hr>";
	if (!m_updateInfo.isEmpty())
		html += m_updateInfo;
	// This has to come before the test of m_newsPending: requestNews() may set that flag, and then
	// the same build already shows the "Retrieving" line.
	if (m_news.isEmpty())
		requestNews();
	if (m_newsPending)
		html += QString("<i>%1</i>").arg(tr("Retrieving news from %1...").arg(m_newsHost.toHtmlEscaped()));
	else
		html += m_news;
	return html;
}


void KorWelcomeScreen::requestNews() {
	if (m_newsRequested)
		return;
	const KorSettings * settings = KorSettings::instance();
	const QString address = settings == nullptr ? QString() : settings->url(KorSettings::URLNewsFile);
	if (address.isEmpty())
		return;
	// Set once an address is known, not earlier, so that a build without an address leaves the
	// request open for a later one. From here on there is no second attempt, not even after a
	// refused address or a failed download.
	m_newsRequested = true;
	const QUrl url(address);
	m_newsHost = url.host();
	if (!Panelo::isTrustedUpdateUrl(url)) {
		ZEK::postMessage(QString("Insecure news address '%1', only HTTPS is accepted.").arg(address).toStdString(),
			ZEK::MessageType::Error, "[KorWelcomeScreen::requestNews]", -1);
		// m_newsPending stays false on this path, so the side bar shows this notice in the build
		// that is running.
		m_news = QString("<i>%1</i>").arg(tr("Downloading news from %1 failed.").arg(m_newsHost.toHtmlEscaped()));
		return;
	}
	m_newsPending = true;
	// Returns at once; the reply is handed to downloadFinished() by the manager's finished signal.
	m_networkManager->get(QNetworkRequest(url));
}


QString KorWelcomeScreen::fileList() const {
	const KorSettings * settings = KorSettings::instance();
	// Width of the picture column: the thumbnail size plus 8 pixels, thus 158 without settings.
	const int defaultColumnWidth = (settings == nullptr ? 150 : settings->m_thumbnailSize) + 8;

	QString title;
	QString scheme;
	QStringList files;
	switch (m_currentPage) {
		case 1 :
			title = tr("Examples/Validation cases");
			scheme = EXAMPLE_SCHEME;
			findFiles(Panelo::Directories::databasesDir() + "/examples", QStringList() << "k6p", files);
			break;
		case 2 :
			title = tr("Project templates");
			scheme = TEMPLATE_SCHEME;
			findFiles(Panelo::Directories::userDataDir() + "/DB_templates", QStringList() << "k6pp", files);
			break;
		default :
			title = tr("Recently opened projects");
			scheme = PROJECT_SCHEME;
			if (settings != nullptr)
				files = settings->m_recentProjects;
	}

	QString itemTemplate = ITEM_TEMPLATE;
	// Exchanges the scheme in front of the link placeholder, for example "k6project:$" for
	// "k6example:$". The "$" ties the match to the placeholder. For the recent projects the text
	// is replaced by itself.
	itemTemplate.replace(QString(PROJECT_SCHEME) + "$", scheme + "$");

	QString html = "<h1>" + title + "</h1><p>\n";
	for (int i = 0; i < files.size(); ++i) {
		const QString & filePath = files[i];
		const QFileInfo info(filePath);
		QMap<QString, QString> values;
		values["PROJECT_FULL_PATH"] = filePath.toHtmlEscaped();
		values["PROJECT_LINK_PATH"] = linkPath(filePath);
		values["THUMBNAILSIZE"] = QString::number(defaultColumnWidth);

		QString thumbnail;
		if (m_currentPage == 0) {
			values["PROJECT_FILENAME"] = info.fileName().toHtmlEscaped();
			// The picture is looked up by file name without its folder: "/a/Wall.k6p" leads to
			// "thumbs/Wall.k6p.png" in the user data directory.
			const QString path = Panelo::Directories::userDataDir() + "/thumbs/" + info.fileName() + ".png";
			if (QFileInfo::exists(path))
				thumbnail = path;
			if (info.exists()) {
				const KORVINA::Project project = readProjectInfo(filePath);
				// The call of arg() with three texts replaces all markers in one pass, so that a
				// "%1" inside a project comment stays as it is.
				values["PROJECT_DESCRIPTION"] = tr("<i>Created: %1, Last modified: %2</i><br>%3")
					.arg(dateOrDashes(project.m_created), dateOrDashes(project.m_lastEdited), descriptionHtml(project.m_comment));
			}
			else {
				// The link carries the position in the list, not the path, and is valid as long as
				// the list does not change after this build. The file name goes in last, so a "%1"
				// in it is not taken for a marker.
				values["PROJECT_DESCRIPTION"] =
					tr("<i><font color=\"#800000\">Project not accessible</font></i> <a href=\"k6remove:%1\">Remove %2</a>")
						.arg(i).arg(info.fileName().toHtmlEscaped());
			}
		}
		else {
			// An example is shown with its folder, such as "Wall - Wall1.k6p". A template shows
			// the name up to its first dot, so "Roof.v2.k6pp" reads "Roof".
			values["PROJECT_FILENAME"] = m_currentPage == 1
				? (info.dir().dirName() + " - " + info.fileName()).toHtmlEscaped()
				: info.baseName().toHtmlEscaped();
			const QString path = filePath + ".png";
			if (QFileInfo::exists(path)) {
				// The picture is loaded to learn its width: 200 pixels give a column of 210. A
				// file that cannot be decoded counts as no picture and leaves the default width.
				const QPixmap pixmap(path);
				if (!pixmap.isNull()) {
					thumbnail = path;
					values["THUMBNAILSIZE"] = QString::number(pixmap.width() + 10);
				}
			}
			values["PROJECT_DESCRIPTION"] = descriptionHtml(readProjectInfo(filePath).m_comment);
		}

		// the picture opens the entry the same way as its link
		if (thumbnail.isEmpty())
			values["IMG_FILENAME"] = "&nbsp;";
		else {
			// URL encoding leaves characters such as "&" in place, therefore the address is
			// HTML-escaped as well before it goes into the attribute.
			const QString source = QUrl::fromLocalFile(QFileInfo(thumbnail).absoluteFilePath()).toString(QUrl::FullyEncoded);
			// All three texts must go in with one arg() call. An encoded path holds sequences such
			// as "%20", which a following arg() call would take for a place marker.
			values["IMG_FILENAME"] = QString("<a href=\"%1%2\"><img src=\"%3\"></a>&nbsp;")
				.arg(scheme, linkPath(filePath), source.toHtmlEscaped());
		}
		html += fillTemplate(itemTemplate, values);
	}
	return html;
}


void KorWelcomeScreen::onAnchorClicked(const QUrl & link) {
	// the encoded form keeps every character of a path that the page wrote percent-encoded
	const QString text = link.toString(QUrl::FullyEncoded);
	if (text.startsWith(PROJECT_SCHEME))
		emit openProject(linkRest(text, PROJECT_SCHEME));
	else if (text.startsWith(EXAMPLE_SCHEME))
		emit openExample(linkRest(text, EXAMPLE_SCHEME));
	else if (text.startsWith(TEMPLATE_SCHEME))
		emit openTemplate(linkRest(text, TEMPLATE_SCHEME));
	else if (text.startsWith(REMOVE_SCHEME)) {
		bool ok = false;
		const int index = linkRest(text, REMOVE_SCHEME).toInt(&ok, 10);
		KorSettings * settings = KorSettings::instance();
		// The index comes from the page as it was built, so it is checked against the list as it
		// is now; an index out of range removes nothing.
		if (ok && settings != nullptr && index >= 0 && index < settings->m_recentProjects.size())
			settings->m_recentProjects.removeAt(index);
		// The rebuild renumbers the remove links: once entry 1 is gone, the former entry 2 has
		// index 1, and its old link would hit the wrong project.
		updateWelcomePage();
		emit updateRecentList();
	}
	else if (text.startsWith(UPDATE_SCHEME))
		emit softwareUpdateRequested();
	else if (text.startsWith(PAGE_SCHEME)) {
		// An unknown page name keeps the current list; the page is rebuilt all the same.
		const QString page = linkRest(text, PAGE_SCHEME);
		if (page == "recentFiles")
			m_currentPage = 0;
		else if (page == "demoFiles")
			m_currentPage = 1;
		else if (page == "templateFiles")
			m_currentPage = 2;
		updateWelcomePage();
	}
	else {
		// links of the news: web pages only
		const QString scheme = link.scheme().toLower();
		if (scheme == "http" || scheme == "https")
			WTXGUI::WebPageOpener::openPage(this, link);
	}
}


// This slot and the two other button slots are connected by their names in setupUi(), so slot and
// button names have to change together.
void KorWelcomeScreen::on_toolButtonNewProject_clicked() {
	emit newProjectClicked();
}


void KorWelcomeScreen::on_toolButtonOpenProject_clicked() {
	emit openProjectClicked();
}


void KorWelcomeScreen::downloadFinished(QNetworkReply * reply) {
	// Cleared before the rebuild below, since sideBar() shows the "Retrieving" line as long as it
	// is set. If the filtered news is empty, sideBar() calls requestNews() again, which returns at
	// once because the request was already made.
	m_newsPending = false;
	if (reply->error() != QNetworkReply::NoError)
		m_news = QString("<i>%1</i>").arg(tr("Downloading news from %1 failed.").arg(m_newsHost.toHtmlEscaped()));
	else {
		const QString document = QString::fromUtf8(reply->readAll());
		m_news = KorNewsHtmlFilter().filter(newsForLanguage(document, Panelo::LanguageHandler::langId()));
	}
	// The manager leaves its replies to the receiver. Deletion is deferred because the reply is
	// still in use by the signal being delivered.
	reply->deleteLater();
	updateWelcomePage();
}


void KorWelcomeScreen::on_toolButtonImportProject_clicked() {
	emit importK5ProjectClicked();
}


void KorWelcomeScreen::onUpdateInfoRetrieved(int result, QString newVersion) {
	// With another result the notice is left as it was, and the page is rebuilt nevertheless.
	if (result == 0) {
		bool newer = false;
		try {
			newer = ZEK::Version::lesserVersionNumber(VERSION, newVersion.toStdString());
		}
		catch (ZEK::Exception & ex) {
			// a version text the server got wrong offers nothing
			ex.writeMessageStack();
		}
		if (newer) {
			m_updateInfo = tr("<h1><font style=\"color:#a02020\">An update is available!</font></h1><p>");
			m_updateInfo += tr("Current version: <b>%1</b><br>").arg(VERSION);
			m_updateInfo += tr("New Version: <b><font style=\"color:#800000\">%1</font></b></p><p><a href=\"update:\">Download update</a>")
				.arg(newVersion.toHtmlEscaped());
			m_updateInfo += "</p><hr>";
		}
	}
	// This can be the first build of the page, and then it also starts the news request.
	updateWelcomePage();
}
