/*
 * Describes one climate station, filled either from a climate file by readInfo() or from a
 * catalogue entry by readJson(). A file brings the climate data itself along, a catalogue entry
 * only the description and flags. Catalogue entries name country and province by code, which
 * updateCountryNames() turns into readable names. writeClimateData() works only after readInfo()
 * has found usable data.
 */
#include "WTXGUI/StationInformation.h"

#include <cmath>

#include <QJsonArray>
#include <QJsonObject>

#include <ZEK/Exception.h>
#include <ZEK/MultiLanguageString.h>

#include "WTXGUI/CountryTable.h"

namespace WTXGUI {

// The empty station, also used to say that nothing is selected.
StationInformation::StationInformation(const QString & langId) :
	m_type(T_None),
	m_langId(langId)
{
}

StationInformation::StationInformation(const QString & name, const QString & filename, int type,
	const QString & langId) :
	m_type(type),
	m_name(name),
	m_filename(filename),
	m_langId(langId)
{
}

namespace {

/*! The text of a multi-language header text in the language, else in English. */
QString languageText(const std::string & encoded, const QString & langId) {
	// Tries the wanted language, then English, then the raw text if it has no colon. "Dresden" is
	// thus returned as it is, while a text tagged only with some third language gives an empty
	// result.
	const ZEK::MultiLanguageString mls(encoded);
	std::string s = langId.isEmpty() ? std::string() : mls.string(langId.toStdString(), false);
	if (s.empty())
		s = mls.string("en", false);
	// a text without any language id holds for every language
	if (s.empty() && encoded.find(':') == std::string::npos)
		s = encoded;
	return QString::fromStdString(s).trimmed();
}

bool complete(const WTX::ClimateDataLoader & data, int component) {
	return data.m_dataStatus[static_cast<size_t>(component)] == 0;
}

} // namespace

// Without readData only the header is read, and the contains flags are reset because nothing is
// known about the series. On failure the file information and names are cleared and a
// ZEK::Exception is thrown.
void StationInformation::readInfo(const QFileInfo & file, int type, bool readData, bool clearName) {
	const char * const FUNC_ID = "[StationInformation::readInfo]";
	// Reset first, so that a failed read does not leave the station marked as usable.
	m_hasUsableData = false;
	m_type = type;
	// Must be compared before m_fileInfo is overwritten below.
	const bool sameFile = (file == m_fileInfo);
	if (!sameFile) {
		m_fileInfo = file;
		m_filename = file.fileName();
	}
	if (clearName)
		m_name.clear();

	try {
		const ZEK::Path path(file.absoluteFilePath().toStdString());
		if (!readData)
			m_climateData.readClimateData(path, true);
		else if (!sameFile || m_climateData.m_data[WTX::ClimateDataLoader::Temperature].empty())
			m_climateData.readClimateData(path, false);
	}
	catch (const ZEK::Exception & ex) {
		// With the file information cleared, the next call for this file does not count as the
		// same file and reads it again.
		m_fileInfo = QFileInfo();
		m_filename.clear();
		m_name.clear();
		throw ZEK::Exception(ex, "Could not read climate file", FUNC_ID);
	}
	catch (const std::exception & ex) {
		m_fileInfo = QFileInfo();
		m_filename.clear();
		m_name.clear();
		// Other standard exceptions are wrapped, so callers have to handle a single type.
		throw ZEK::Exception(ZEK::Exception(ex.what(), FUNC_ID), "Could not read climate file", FUNC_ID);
	}

	typedef WTX::ClimateDataLoader L;
	if (readData) {
		m_containsTemperature = complete(m_climateData, L::Temperature);
		m_containsRelHum = complete(m_climateData, L::RelativeHumidity);
		// Shortwave radiation needs both the direct and the diffuse part; driving rain needs wind
		// direction, wind velocity and rain.
		m_containsShortwaveRadiation = complete(m_climateData, L::DirectRadiationNormal)
			&& complete(m_climateData, L::DiffuseRadiationHorizontal);
		m_containsLongwaveRadiation = complete(m_climateData, L::LongWaveCounterRadiation);
		m_containsRain = complete(m_climateData, L::Rain);
		m_containsDrivingRain = complete(m_climateData, L::WindDirection)
			&& complete(m_climateData, L::WindVelocity) && m_containsRain;
		m_hasUsableData = m_containsTemperature || m_containsRelHum || m_containsShortwaveRadiation
			|| m_containsLongwaveRadiation || m_containsDrivingRain;
	}
	else {
		m_containsTemperature = m_containsRelHum = m_containsShortwaveRadiation = false;
		m_containsLongwaveRadiation = m_containsRain = m_containsDrivingRain = false;
	}

	m_city = languageText(m_climateData.m_city, m_langId);
	m_country = languageText(m_climateData.m_country, m_langId);
	m_source = QString::fromStdString(m_climateData.m_source);
	m_comments = QString::fromStdString(m_climateData.m_comment);
	m_latitude = m_climateData.m_latitudeInDeg;
	m_longitude = m_climateData.m_longitudeInDeg;
	m_elevation = m_climateData.m_elevation;
	m_timeZone = m_climateData.m_timeZone;

	m_notCyclic = 0;
	// Only data with explicit time points is checked; the failed check is kept as a flag and is no
	// error.
	if (!m_climateData.m_dataTimePoints.empty()) {
		try {
			m_climateData.checkForValidCyclicData();
		}
		catch (const ZEK::Exception &) {
			m_notCyclic = 1;
		}
	}
}

// Each key picks a target pointer, and the code after the chain does the assignment by type.
// Unknown keys are skipped. A false result leaves the station partly filled, since reading stops
// at the first bad number.
bool StationInformation::readJson(const QJsonObject & obj) {
	m_type = T_Remote;
	const double INVALID = -999;
	for (auto it = obj.begin(); it != obj.end(); ++it) {
		const QString & key = it.key();
		const QJsonValue v = it.value();
		QString * text = nullptr;
		bool * flag = nullptr;
		double * number = nullptr;
		if (key == "name") text = &m_name;
		else if (key == "source") text = &m_source;
		else if (key == "city") text = &m_city;
		else if (key == "province") text = &m_provinceCode;
		else if (key == "filename") text = &m_filename;
		else if (key == "country") text = &m_countryCode;
		else if (key == "wmo_code") text = &m_wmoCode;
		else if (key == "contains_rain") flag = &m_containsRain;
		else if (key == "contains_shortwave_radiation") flag = &m_containsShortwaveRadiation;
		else if (key == "contains_drivingRain") flag = &m_containsDrivingRain;
		else if (key == "contains_longwave_radiation") flag = &m_containsLongwaveRadiation;
		else if (key == "contains_temperature") flag = &m_containsTemperature;
		else if (key == "contains_relhum") flag = &m_containsRelHum;
		else if (key == "coord_latitude") number = &m_latitude;
		else if (key == "coord_longitude") number = &m_longitude;
		else if (key == "elevation") number = &m_elevation;
		else if (key == "average_temperature") number = &m_averageTemperature;
		else if (key == "annual_precipitation") number = &m_annualPrecipitation;
		else if (key == "comments") {
			if (v.isArray()) {
				QStringList lines;
				for (const QJsonValue & e : v.toArray())
					lines << e.toString();
				m_comments = lines.join('\n');
			}
			else
				m_comments = v.toString();
			continue;
		}
		else if (key == "time_zone") {
			double d = v.toDouble(INVALID);
			// Only whole hours pass: 2 is stored, while 5.5 becomes -999 and ends the reading. The
			// limit keeps the cast to int in range.
			if (!v.isDouble() || d != std::floor(d) || std::fabs(d) > 1e6)
				d = INVALID;
			m_timeZone = static_cast<int>(d);
			if (d < -998)
				return false;
			continue;
		}
		else
			continue;

		if (text != nullptr)
			*text = v.toString();
		else if (flag != nullptr)
			*flag = v.toBool(false);
		else if (number != nullptr) {
			// A value that is not a number turns into -999 and fails: "12" in quotes is refused,
			// an elevation of -400 passes.
			const double d = v.toDouble(INVALID);
			*number = d;
			if (d < -998)
				return false;
		}
	}
	return true;
}

// Without a country code, the country text read from a file is kept. An unknown code empties the
// country name and sets UNKNOWN_CONTINENT.
void StationInformation::updateCountryNames(const CountryTable & table) {
	if (m_countryCode.isEmpty())
		return;
	m_country = table.countryName(m_countryCode);
	m_continent = table.continent(m_countryCode);
	if (!m_provinceCode.isEmpty())
		m_province = table.regionName(m_countryCode, m_provinceCode);
}

bool StationInformation::writeClimateData(const ZEK::Path & target) const {
	if (!m_hasUsableData)
		return false;
	m_climateData.writeClimateDataZEK(target.str());
	return true;
}

} // namespace WTXGUI
