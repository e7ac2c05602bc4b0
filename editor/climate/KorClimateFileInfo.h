#ifndef KorClimateFileInfoH
#define KorClimateFileInfoH

#include <array>

#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <WTX/ClimateDataLoader.h>

/*! Describes one climate data file of the climate databases: where it lies, its header texts
	and location, which climate components it really provides, how its time span can be used
	and, after a complete read, the loaded data set itself.
*/
class KorClimateFileInfo {
	Q_DECLARE_TR_FUNCTIONS(KorClimateFileInfo)
public:
	/*! Values of m_dbType. */
	enum DatabaseType {
		DT_BuiltIn,
		DT_User,
		DT_None
	};

	/*! Fills the object from the file. With readData the whole data set is read and the
		availability flags are taken from it, else only the header is read and every component
		counts as missing. With clearName the display name is emptied.
		Reading the whole data of the same file a second time reuses the loaded data set.
		Throws ZEK::Exception when the file cannot be read; the object then names no file.
	*/
	void readInfo(const QFileInfo & fileInfo, bool readData, bool clearName);

	/*! Temperature data complete and usable. */
	bool hasTemperature() const;
	/*! Relative humidity data complete and usable. */
	bool hasRelativeHumidity() const;
	/*! Direct and diffuse radiation complete and usable. */
	bool hasShortWaveRadiation() const;
	/*! Long-wave counter radiation complete and usable. */
	bool hasLongWaveRadiation() const;
	/*! Wind direction, wind velocity and rain complete and usable. */
	bool hasDrivingRainData() const;

	/*! Name shown for the file; set by the user of the object. */
	QString						m_displayName;
	/*! File name with suffix, without directory. */
	QString						m_fileName;
	/*! Database the file belongs to, see DatabaseType; set by the user of the object. */
	int							m_dbType = DT_None;
	/*! Directories between the database directory and the file, outermost first. */
	QStringList					m_categories;
	/*! The file; its absolute path identifies the file. */
	QFileInfo					m_fileInfo;
	/*! City in the settings' language. */
	QString						m_city;
	/*! Country in the settings' language. */
	QString						m_country;
	QString						m_source;
	QString						m_comment;
	/*! How the time span of the data can be used ("One year, cyclic use." ...). */
	QString						m_timeUsage;
	/*! In degrees. */
	double						m_longitude = 13.737;
	/*! In degrees. */
	double						m_latitude = 51.05;
	double						m_elevation = 0;
	/*! In hours. */
	int							m_timeZone = 1;
	/*! One status per climate component (order of WTX::ClimateDataLoader::ClimateComponents):
		0 complete and usable data, else the loader's bits (1 no data, 2 some values missing,
		4 values out of range). */
	std::array<int, WTX::ClimateDataLoader::NUM_CLIMATE_COMPONENTS>	m_availableData{ { 1, 1, 1, 1, 1, 1, 1, 1, 1 } };
	/*! Header and, after a complete read, the data of the file. */
	WTX::ClimateDataLoader		m_climateData;
};

Q_DECLARE_METATYPE(KorClimateFileInfo)

#endif // KorClimateFileInfoH
