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
		an error names it in the log. Where no address is set, a box says which preference sets it. */
	static void open(QWidget * parent, int urlType);
	/*! True when the settings hold an address of the type. */
	static bool hasAddress(int urlType);
	/*! Names the preference that sets the address of the type, for tool tips and boxes. */
	static QString noAddressText(int urlType);
	/*! The name of the address of the type, as the URLs page of the preferences lists it. */
	static QString addressName(int urlType);
};

#endif // KorWebPageH
