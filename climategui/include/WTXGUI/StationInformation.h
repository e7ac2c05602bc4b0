#ifndef WTXGUI_StationInformationH
#define WTXGUI_StationInformationH

#include <QFileInfo>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <WTX/ClimateDataLoader.h>
#include <ZEK/Path.h>

class QJsonObject;

namespace WTXGUI {

class CountryTable;

/*! One climate station: name, location, contained quantities, where the record came from and,
	once read, the climate data themselves. A plain value, copied freely (with its data).
*/
class StationInformation {
public:
	/*! Kinds of source (m_type). */
	enum Type {
		T_ClimateDatabase = 0,		///< station file of the standard climate database
		T_UserClimateDatabase = 1,	///< station file of the user climate database
		T_ClimateFile = 2,			///< climate file chosen by path
		T_Remote = 4,				///< station of the remote climate catalogue
		T_None = 5					///< no station
	};

	/*! The no-station record (kind 5) in the given language. */
	explicit StationInformation(const QString & langId = QStringLiteral("en"));
	/*! A record with name, file name and kind. */
	StationInformation(const QString & name, const QString & filename, int type, const QString & langId);

	/*! Fills the record from a climate file.
		\param file The climate file.
		\param type Kind of source stored in m_type.
		\param readData Reads the whole data (and sets the contains flags); else the header only.
		\param clearName Empties m_name first.
		Throws ZEK::Exception "Could not read climate file" when the file cannot be read.
	*/
	void readInfo(const QFileInfo & file, int type, bool readData, bool clearName);

	/*! Fills the record from one object of the remote catalogue; false for an invalid number. */
	bool readJson(const QJsonObject & obj);

	/*! Completes country name, continent and province name from the country and province codes. */
	void updateCountryNames(const CountryTable & table);

	void setLangId(const QString & langId) { m_langId = langId; }
	bool hasUsableData() const { return m_hasUsableData; }
	WTX::ClimateDataLoader & climateData() { return m_climateData; }
	const WTX::ClimateDataLoader & climateData() const { return m_climateData; }

	/*! Writes the climate data as binary climate file when the record has usable data.
		\return False (nothing written) without usable data. Writer errors throw ZEK::Exception.
	*/
	bool writeClimateData(const ZEK::Path & target) const;

	int						m_type;
	int						m_continent = 7;
	QString					m_name;
	QString					m_city;
	QString					m_countryCode;
	QString					m_country;
	QString					m_provinceCode;
	QString					m_province;
	QString					m_source;
	QString					m_wmoCode;
	double					m_latitude = 0;
	double					m_longitude = 0;
	double					m_elevation = 0;
	int						m_timeZone = 0;
	double					m_averageTemperature = 0;
	double					m_annualPrecipitation = 0;
	bool					m_containsRain = false;
	bool					m_containsShortwaveRadiation = false;
	bool					m_containsLongwaveRadiation = false;
	bool					m_containsTemperature = false;
	bool					m_containsRelHum = false;
	bool					m_containsDrivingRain = false;
	QString					m_comments;
	QString					m_filename;
	QFileInfo				m_fileInfo;
	QStringList				m_categories;
	int						m_notCyclic = 0;
	WTX::ClimateDataLoader	m_climateData;
	bool					m_hasUsableData = false;
	QString					m_langId;
};

} // namespace WTXGUI

Q_DECLARE_METATYPE(WTXGUI::StationInformation)

#endif // WTXGUI_StationInformationH
