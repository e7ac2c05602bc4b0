#ifndef WTXGUI_CountryTableH
#define WTXGUI_CountryTableH

#include <map>
#include <vector>

#include <QString>

namespace WTXGUI {

/*! The countries of the climate catalogue: names, continents and regions by code.

	Read from the resource ":/text/country_codes.json" on construction. Continent numbers:
	0 Europe, 1 Asia, 2 Africa, 3 Southwest Pacific, 4 South America,
	5 North and Central America, 6 Antarctica, 7 unknown.
*/
class CountryTable {
public:
	/*! Continent number of unknown countries. */
	static const int UNKNOWN_CONTINENT = 7;

	/*! One country. */
	struct Country {
		/*! English name ("_name"). */
		QString						m_name;
		/*! Country code (member name of the table). */
		QString						m_code;
		/*! Continent number. */
		int							m_continent = UNKNOWN_CONTINENT;
		/*! Region code -> region name. */
		std::map<QString, QString>	m_regions;
	};

	/*! Reads the table from the resource; it stays empty when the resource is missing or broken. */
	CountryTable();
	/*! Reads the table from a JSON text (the resource's content). */
	explicit CountryTable(const QByteArray & jsonText);

	/*! Continent number of the country; 7 when the code is unknown. */
	int continent(const QString & code) const;
	/*! Name of the country; empty when the code is unknown. */
	QString countryName(const QString & code) const;
	/*! Name of a region of the country; empty when country or region are unknown. */
	QString regionName(const QString & code, const QString & regionCode) const;

	/*! Continent number of a "_continent" text; 7 for any other text. */
	static int continentNumber(const QString & continentText);

	/*! The countries, in the order of the table. */
	const std::vector<Country> & countries() const { return m_countries; }

private:
	void parse(const QByteArray & jsonText);
	const Country * find(const QString & code) const;

	std::vector<Country>	m_countries;
};

} // namespace WTXGUI

#endif // WTXGUI_CountryTableH
