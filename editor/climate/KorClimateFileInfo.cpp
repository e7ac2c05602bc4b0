/*
 * Fills a description of one climate file from the WTX loader and answers which groups of
 * quantities it can supply. readInfo runs the loader, or reuses what it already holds, and then
 * copies its status flags, texts and location into the object's own fields. The has... queries
 * look at these flags alone, so they mean something only after a complete read.
 */
#include "KorClimateFileInfo.h"

#include <ZEK/Exception.h>
#include <ZEK/MultiLanguageString.h>
#include <ZEK/Path.h>

#include "KorSettings.h"

namespace {

/*! A header text that may hold texts per language, in the settings' language, else in English. */
QString textInCurrentLanguage(const std::string & encodedText) {
	const ZEK::MultiLanguageString text(encodedText);
	std::string langId = "en";
	// Settings may not exist yet or may name no language; English then stays in force. The lower
	// case makes "DE" find texts stored under "de".
	if (KorSettings::instance() != nullptr && !KorSettings::instance()->m_langId.isEmpty())
		langId = KorSettings::instance()->m_langId.toLower().toStdString();
	std::string result;
	// "all" is not looked up as a language and goes straight to the English text.
	if (langId != "all")
		result = text.string(langId, false);
	// a text without language ids holds for every language
	if (result.empty())
		result = text.string("en", true);
	return QString::fromStdString(result);
}

} // namespace


void KorClimateFileInfo::readInfo(const QFileInfo & fileInfo, bool readData, bool clearName) {
	const char * const FUNC_ID = "[KorClimateFileInfo::readInfo]";
	// Must be compared before m_fileInfo is overwritten, or every file would look like the same
	// one.
	const bool sameFile = (m_fileInfo == fileInfo);
	if (!sameFile) {
		m_fileInfo = fileInfo;
		m_fileName = fileInfo.fileName();
	}
	if (clearName)
		m_displayName.clear();

	const ZEK::Path path(fileInfo.absoluteFilePath().toStdString());
	// A non-empty temperature series serves as the sign that the data are already loaded.
	const bool reuseData = readData && sameFile
			&& !m_climateData.m_data[WTX::ClimateDataLoader::Temperature].empty();
	if (!reuseData) {
		try {
			m_climateData.readClimateData(path, !readData);
		}
		catch (ZEK::Exception & ex) {
			// With the file reference emptied, a repeated call for this file does not count as the
			// same file and reads it again.
			m_fileInfo = QFileInfo();
			m_fileName.clear();
			m_displayName.clear();
			// Wraps the loader's exception, so its messages stay available to the caller beneath
			// the new one.
			throw ZEK::Exception(ex, "Could not read climate file", FUNC_ID);
		}
	}

	for (unsigned int i = 0; i < WTX::ClimateDataLoader::NUM_CLIMATE_COMPONENTS; ++i)
		m_availableData[i] = readData ? m_climateData.m_dataStatus[i] : 1;

	m_city = textInCurrentLanguage(m_climateData.m_city);
	m_country = textInCurrentLanguage(m_climateData.m_country);
	m_source = QString::fromStdString(m_climateData.m_source);
	m_comment = QString::fromStdString(m_climateData.m_comment);
	m_longitude = m_climateData.m_longitudeInDeg;
	m_latitude = m_climateData.m_latitudeInDeg;
	m_elevation = m_climateData.m_elevation;
	m_timeZone = m_climateData.m_timeZone;

	const std::vector<double> & timePoints = m_climateData.m_dataTimePoints;
	m_timeUsage = tr("One year, cyclic use.");
	// Without time points the cyclic text stands. Otherwise the check answers by throwing, so the
	// exception here is a result and not an error to report.
	if (!timePoints.empty()) {
		try {
			m_climateData.checkForValidCyclicData();
		}
		catch (ZEK::Exception &) {
			// Seconds to hours to years of 8760 h, with the fraction cut off: a span of 26280 h
			// gives 3, and 20000 h gives 2.
			const int years = static_cast<int>((timePoints.back() - timePoints.front()) / 3600 / 8760);
			m_timeUsage = tr("%1 years, non-cyclic use.").arg(years);
		}
	}
}


bool KorClimateFileInfo::hasTemperature() const {
	return m_availableData[WTX::ClimateDataLoader::Temperature] == 0;
}


bool KorClimateFileInfo::hasRelativeHumidity() const {
	return m_availableData[WTX::ClimateDataLoader::RelativeHumidity] == 0;
}


// Both parts are required; one alone is not counted as solar data.
bool KorClimateFileInfo::hasShortWaveRadiation() const {
	return m_availableData[WTX::ClimateDataLoader::DirectRadiationNormal] == 0
			&& m_availableData[WTX::ClimateDataLoader::DiffuseRadiationHorizontal] == 0;
}


bool KorClimateFileInfo::hasLongWaveRadiation() const {
	return m_availableData[WTX::ClimateDataLoader::LongWaveCounterRadiation] == 0;
}


bool KorClimateFileInfo::hasDrivingRainData() const {
	return m_availableData[WTX::ClimateDataLoader::WindDirection] == 0
			&& m_availableData[WTX::ClimateDataLoader::WindVelocity] == 0
			&& m_availableData[WTX::ClimateDataLoader::Rain] == 0;
}
