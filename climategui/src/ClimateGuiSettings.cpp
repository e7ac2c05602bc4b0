/*
 * Supplies the default settings of the climate forms, the placeholders for the two databases and
 * the web addresses in the language chosen by germanPages. initResources makes the compiled-in
 * resources available.
 */
#include "WTXGUI/ClimateGuiSettings.h"

#include <QUrlQuery>

// Q_INIT_RESOURCE must be used outside of any namespace.
static void initWTXGUIResources() {
	Q_INIT_RESOURCE(WTXGUI);
}

namespace WTXGUI {

// the names are defined before the placeholders built from them (same translation unit)
const QString CLIMATE_DATABASE_NAME = QStringLiteral("Climate Database");
const QString USER_CLIMATE_DATABASE_NAME = QStringLiteral("User Climate Database");
const QString CLIMATE_DATABASE_PLACEHOLDER = "${" + CLIMATE_DATABASE_NAME + "}";
const QString USER_CLIMATE_DATABASE_PLACEHOLDER = "${" + USER_CLIMATE_DATABASE_NAME + "}";

// The five colours are used by position: ClimateItemDelegate paints bit i in colour i, so
// reordering them changes the meaning of the strips.
ClimateGuiSettings::ClimateGuiSettings() :
	m_langId("en"),
	m_dontUseNativeDialogs(true),
	m_quantityColors{ QColor("#e00000"), QColor("#5e8deb"), QColor("#ffee00"), QColor("#8c0098"), QColor("#3bd700") },
	m_helpPageDe("https://www.korvina.org/tutorial/de/climate-data.html"),
	m_helpPageEn("https://www.korvina.org/tutorial/en/climate-data.html"),
	m_informationPageDe("https://www.korvina.org/climate-data"),
	m_informationPageEn("https://www.korvina.org/climate-data")
{
}

QUrl ClimateGuiSettings::helpPageUrl() const {
	return QUrl(germanPages() ? m_helpPageDe : m_helpPageEn);
}

QUrl ClimateGuiSettings::informationPageUrl() const {
	QUrl url(germanPages() ? m_informationPageDe : m_informationPageEn);
	QUrlQuery query(url);
	// An entry already in the address is dropped first, so that the language is given just once.
	query.removeAllQueryItems("aLa");
	query.addQueryItem("aLa", germanPages() ? "de" : "en");
	url.setQuery(query);
	return url;
}

void initResources() {
	initWTXGUIResources();
}

} // namespace WTXGUI
