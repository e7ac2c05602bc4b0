/*
 * Reads a JSON table of countries with their continents and regions, from the built-in resource or
 * a given text, and answers lookups by code. If the text cannot be read or parsed the table stays
 * empty, and lookups give empty names and UNKNOWN_CONTINENT.
 */
#include "WTXGUI/CountryTable.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace WTXGUI {

CountryTable::CountryTable() {
	QFile f(":/text/country_codes.json");
	if (!f.open(QIODevice::ReadOnly))
		return;
	parse(f.readAll());
}

CountryTable::CountryTable(const QByteArray & jsonText) {
	parse(jsonText);
}

// Members starting with "_name" or "_continent" describe the country, the others are regions:
// {"DE": {"_continent": "Europe", "BY": "Bavaria"}} gives country DE, continent 0 and region BY.
void CountryTable::parse(const QByteArray & jsonText) {
	QJsonParseError err;
	const QJsonDocument doc = QJsonDocument::fromJson(jsonText, &err);
	if (err.error != QJsonParseError::NoError || !doc.isObject())
		return;
	const QJsonObject root = doc.object();
	for (auto it = root.begin(); it != root.end(); ++it) {
		Country c;
		c.m_code = it.key();
		const QJsonObject members = it.value().toObject();
		for (auto m = members.begin(); m != members.end(); ++m) {
			if (m.key() == QLatin1String("_name"))
				c.m_name = m.value().toString();
			else if (m.key() == QLatin1String("_continent"))
				c.m_continent = continentNumber(m.value().toString());
			else
				c.m_regions[m.key()] = m.value().toString();
		}
		m_countries.push_back(c);
	}
}

// The number is the position in NAMES, so "Asia" gives 1; reordering the list changes the numbers.
// The comparison is exact, including case.
int CountryTable::continentNumber(const QString & continentText) {
	static const char * const NAMES[] = { "Europe", "Asia", "Africa", "Southwest Pacific",
		"South America", "North and Central America", "Antarctica" };
	for (int i = 0; i < 7; ++i)
		if (continentText == QLatin1String(NAMES[i]))
			return i;
	return UNKNOWN_CONTINENT;
}

// The pointer refers into m_countries and is valid only while that container is unchanged.
const CountryTable::Country * CountryTable::find(const QString & code) const {
	for (const Country & c : m_countries)
		if (c.m_code == code)
			return &c;
	return nullptr;
}

int CountryTable::continent(const QString & code) const {
	const Country * c = find(code);
	return c != nullptr ? c->m_continent : UNKNOWN_CONTINENT;
}

QString CountryTable::countryName(const QString & code) const {
	const Country * c = find(code);
	return c != nullptr ? c->m_name : QString();
}

QString CountryTable::regionName(const QString & code, const QString & regionCode) const {
	const Country * c = find(code);
	if (c == nullptr)
		return QString();
	auto it = c->m_regions.find(regionCode);
	return it != c->m_regions.end() ? it->second : QString();
}

} // namespace WTXGUI
