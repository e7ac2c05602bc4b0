#ifndef KorWebPageH
#define KorWebPageH

#include <QUrl>

class QWidget;

/*! Opens the addresses of the settings' address table (help pages, forum, bug report) in the
	desktop's browser, through WTXGUI's web-page seam. The table is user data: only web pages
	(http, https) and pages of the installed help are opened.
*/
class KorWebPage {
public:
	/*! True for an http or https address with a host, or a local file inside the installed help
		("help" below the resources, or the tutorials of the documentation). */
	static bool isOpenable(const QUrl & url);
	/*! Opens the address of the type (a KorSettings::URLType); any other address is not opened,
		an error names it in the log. */
	static void open(QWidget * parent, int urlType);
};

#endif // KorWebPageH
