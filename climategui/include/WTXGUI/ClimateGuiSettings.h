#ifndef WTXGUI_ClimateGuiSettingsH
#define WTXGUI_ClimateGuiSettingsH

#include <array>

#include <QColor>
#include <QString>
#include <QUrl>

namespace WTXGUI {

/*! Everything the climate widgets need from the application, in one value record.

	The owner of a widget fills the record and hands it over by value; every widget starts with
	the defaults, so that it works with empty database directories before it gets settings.
	The remote account (server address, user name, password) has no built-in value: the
	application supplies it. The record never writes or shows the two credentials.
*/
class ClimateGuiSettings {
public:
	/*! Quantity groups, the order of m_quantityColors and of the station tree markers. */
	enum QuantityGroup {
		QG_Temperature,
		QG_RelativeHumidity,
		QG_ShortwaveRadiation,
		QG_LongwaveRadiation,
		QG_DrivingRain,
		NUM_QG
	};

	ClimateGuiSettings();

	/*! The help page on climate data in the record's language ("de" German, else English). */
	QUrl helpPageUrl() const;
	/*! The climate data information page, with the query parameter "aLa" set to "de" or "en". */
	QUrl informationPageUrl() const;
	/*! True when the language id selects the German pages (exactly "de"). */
	bool germanPages() const { return m_langId == QLatin1String("de"); }

	/*! Language id; exactly "de" selects the German web pages. */
	QString						m_langId;
	/*! File choosers open the toolkit's own dialog instead of the native one. */
	bool						m_dontUseNativeDialogs;
	/*! Marker colours of the five quantity groups (see QuantityGroup). */
	std::array<QColor, NUM_QG>	m_quantityColors;
	/*! Directory of the standard climate database ("${Climate Database}"); empty: no database. */
	QString						m_climateDatabaseDir;
	/*! Directory of the user climate database ("${User Climate Database}"); empty: no database. */
	QString						m_userClimateDatabaseDir;
	/*! Base address of the remote climate catalogue, without trailing "/"; empty: no catalogue. */
	QString						m_remoteServerUrl;
	/*! User name of the remote account. */
	QString						m_remoteUserName;
	/*! Password of the remote account. */
	QString						m_remotePassword;
	/*! Help page on climate data, German. */
	QString						m_helpPageDe;
	/*! Help page on climate data, English. */
	QString						m_helpPageEn;
	/*! Climate data information page, German (without the language query). */
	QString						m_informationPageDe;
	/*! Climate data information page, English (without the language query). */
	QString						m_informationPageEn;
};

/*! Name of the standard climate database placeholder. */
extern const QString CLIMATE_DATABASE_NAME;
/*! Name of the user climate database placeholder. */
extern const QString USER_CLIMATE_DATABASE_NAME;
/*! "${Climate Database}" */
extern const QString CLIMATE_DATABASE_PLACEHOLDER;
/*! "${User Climate Database}" */
extern const QString USER_CLIMATE_DATABASE_PLACEHOLDER;

/*! Registers the library's resources (country table, icons); programs call it once at start. */
void initResources();

} // namespace WTXGUI

#endif // WTXGUI_ClimateGuiSettingsH
