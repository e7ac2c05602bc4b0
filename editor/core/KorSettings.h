#ifndef KorSettingsH
#define KorSettingsH

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <QColor>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <Panelo/Settings.h>
#include <Panelo/ValidatingLineEditUnitManager.h>
#include <PORA/Material.h>
#include <ZEK/Path.h>
#include <ZEK/QuantityManager.h>
#include <ZEK/Unit.h>

#include "KorMaterialDBEntry.h"

class KorReportSettings;
class QDir;

namespace Panelo {
	class ValidatingLineEditUnit;
}

/*! The editor's settings: directories behind the path placeholders, external tools, web
	addresses, colours, units and the defaults of the 2D input and the 3D preview, on top of the
	general application settings. The one object is reached through instance().
*/
class QSettings;

class KorSettings : public Panelo::Settings {
	Q_DECLARE_TR_FUNCTIONS(KorSettings)
public:
	/*! Directory types of m_directories; the placeholder names are in PLACEHOLDER_NAMES. */
	enum DirectoryType {
		MaterialDatabase,
		UserMaterialDatabase,
		ClimateDatabase,
		UserClimateDatabase,
		Examples,
		Templates,
		InstallDirectory,
		NUM_DirectoryTypes
	};

	/*! Remembered values of m_propertyMap. */
	enum PropertyType {
		PT_ConstructionViewGridLinesVisible,
		PT_ConstructionViewEquidistantModeEnabled,
		PT_LastImportDirectory,
		PT_LastFileOpenDirectory,
		PT_UseModernSolver,
		PT_ClearResultDirBeforeStart,
		PT_NumParallelThreads,
		PT_NPWizardLastUsedClimateLocation,
		PT_Restart_Realtime_Dt,
		NUM_PropertyTypes
	};

	/*! Web addresses of m_urlTable. */
	enum URLType {
		URLUpdateType,
		URLNewsFile,
		URLBugReportSite,
		URLForum,
		URLTutorialSite,
		URLHelper_LeakageSource,
		URLHelper_Climate,
		URLHelper_MaterialDBDialog,
		URLHelper_MaterialEdit,
		URLHelper_Outputs,
		NUM_URLTypes
	};

	/*! One climate data file of the climate databases: its location and how it is listed. */
	struct WeatherStation {
		/*! By display text, then by path text (byte-wise). */
		bool operator<(const WeatherStation & other) const;

		/*! "[file name] city, country" */
		QString		m_displayText;
		/*! City in the settings' language (else English). */
		QString		m_city;
		/*! Country in the settings' language (else English). */
		QString		m_country;
		QString		m_source;
		QString		m_comment;
		/*! The file, below "${Climate Database}" or "${User Climate Database}" where it lies there. */
		ZEK::Path	m_filePath;
		/*! True for the built-in climate database, false for the user's. */
		bool		m_builtIn = false;
		/*! In degrees. */
		double		m_longitude = 0;
		/*! In degrees. */
		double		m_latitude = 0;
		double		m_elevation = 0;
		int			m_timeZone = 0;
	};

	/*! Placeholder name per directory type ("Material Database" ...). */
	static const char * const PLACEHOLDER_NAMES[NUM_DirectoryTypes];

	KorSettings(const QString & organization, const QString & appName);
	~KorSettings() override;

	/*! The one settings object, or nullptr before its construction and after its destruction. */
	static KorSettings * instance();

	void setDefaults() override;
	/*! Reads the settings. A settings file that is no regular file (a FIFO, a folder, or a link
		ending in one) is refused unopened and named: the program goes on with its defaults, the
		store of this process is one of its own that no later run sees, and write() names the
		refusal instead of writing. */
	void read() override;
	void readMainWindowSettings(QByteArray & geometry, QByteArray & state) override;
	/*! Writes the settings to their file; when that failed, writeProblem() names the file and why
		(also logged as an error). A file that is no regular file or is write-protected is not
		written (the super-user would write over the protection) and is named the same way. */
	void write(QByteArray geometry, QByteArray state) override;
	/*! The file and the reason when the last write() could not store the settings, else empty. */
	const QString & writeProblem() const { return m_writeProblem; }

	/*! Writes the pending changes of settings to its file. On failure the file and the system's
		reason are logged as an error (with funcId) and returned; empty when all is stored. */
	static QString sync(QSettings & settings, const char * funcId);
	/*! Asked by every writer of the store besides write(), before it sets a value: empty when the
		store may be written now, else "The settings could not be saved in '<file>': <why>." for a
		store refused at start, one that has become no file or a link to a file that holds no
		settings of the program, or a write-protected one (logged as an error with funcId). */
	QString storeRefusal(const char * funcId) const;

	/*! The address of a help page or web site: the installed local help page when there is one,
		else the address of the table in the user's language. */
	QString url(int urlType) const;
	/*! Key stem of the URL type; empty for an unknown type. */
	static QString urlSettingsKey(int urlType);
	/*! Translated name of a quantity type. */
	static QString quantityTypeName(int quantityType);
	/*! Font size proposed for the first screen. */
	static int detectFontPointSize();
	/*! The font size proposed for a screen of that height (pixels) and logical resolution. */
	static int fontPointSizeFor(int screenHeight, double logicalDotsPerInch);

	/*! Sets the unit of all registered length inputs. */
	void setBasicLengthUnit(const ZEK::Unit & unit);
	/*! Makes the edit follow the basic length unit. */
	void registerLengthUnitEdit(Panelo::ValidatingLineEditUnit * edit);
	void setHighlightColor(const QColor & color);
	void setSelectionColor(const QColor & color);

	/*! The identification number proposed for a new user material. */
	unsigned int nextUserMaterialId() const;

	/*! Rebuilds m_weatherStations from the headers of the climate files (".epw", ".c6b") in the
		built-in and the user climate database directories and their sub-directories. A missing
		user directory is created. Unreadable files are reported and left out.
	*/
	void readWeatherStationDatabase();
	/*! The directory of that type; empty when none is set. */
	QString directory(int type) const;
	/*! Appends the absolute paths of all files below the directory whose suffix (the text after
		the last ".") equals one of the suffixes exactly. The entries of each directory are taken
		in name order, sub-directories at their place; hidden and system entries are left out. */
	static void collectFiles(const QString & directory, QStringList & files, const QStringList & suffixes);

	std::map<int, QString>							m_directories;
	/*! URL type -> (English text, German text). */
	std::map<int, std::pair<QString, QString> >		m_urlTable;
	ZEK::QuantityManager							m_quantityManager;
	QString											m_plotaroExecutable;
	QString											m_7zExecutable;
	QString											m_wtxEditorExecutable;
	int												m_thumbnailSize = 150;
	unsigned int									m_fontPointSize = 0;
	std::vector<KorMaterialDBEntry>					m_dbMaterials;
	std::vector<KorMaterialDBEntry>					m_userDbMaterials;
	std::vector<PORA::Material>						m_foilMaterialsA;
	std::vector<PORA::Material>						m_foilMaterialsB;
	std::vector<PORA::Material>						m_foilMaterialsC;
	/*! The stations of the climate databases, sorted (see WeatherStation::operator<). */
	std::vector<WeatherStation>						m_weatherStations;
	QStringList										m_visibleDockWidgets;
	QMap<int, QVariant>								m_propertyMap;
	QMap<QString, int>								m_frequentlyUsedQuantities;
	bool											m_writeCompleteProject = false;
	std::unique_ptr<KorReportSettings>				m_reportSettings;
	ZEK::Unit										m_basicLengthUnit;
	double											m_input2DConstructionAreaWidth = 5.0;
	double											m_input2DConstructionAreaHeight = 5.0;
	double											m_input2DConstructionSnapDistance = 0.2;
	double											m_input2DConstructionAutoGridMergeTolerance = 0.0001;
	double											m_preview3DWheelZoomFactor = 0.996;
	QColor											m_preview3DBackgroundColor = QColor(26, 38, 77);
	QColor											m_preview3DGridColor = QColor(128, 128, 179);
	double											m_preview3DMaterialOpacity = 0.45;
	double											m_preview3DInterfaceOpacity = 0.8;
	double											m_preview3DInitialConditionOpacity = 0.55;
	double											m_preview3DFieldConditionOpacity = 0.55;
	double											m_preview3DContactConditionOpacity = 0.8;
	bool											m_preview3DAutoFadeMaterialsForInitialConditions = true;
	QColor											m_colorHighlightedElements = QColor(64, 64, 64, 196);
	QColor											m_colorSelectedElements = QColor(0, 0, 96, 128);
	Panelo::ValidatingLineEditUnitManager			m_lengthUnitManager;

private:
	/*! Text of the URL entry in the current language. */
	QString urlText(int urlType) const;
	/*! The basic length unit from its stored id; an id outside the unit list keeps "mm". */
	void readBasicLengthUnit(unsigned int id);
	/*! Appends the absolute paths of the files below the directory whose suffix is one of the
		suffixes (exact case), depth first in name order. */
	static void collectClimateFiles(const QDir & dir, QStringList & files, const QStringList & suffixes);
	/*! City or country text of a climate file header in the settings' language. */
	QString headerText(const std::string & encodedText) const;

	QString					m_writeProblem;
	/*! The settings file refused at read() (no regular file) and why: the session keeps away from it. */
	QString					m_refusedFile;
	QString					m_refusal;

	static KorSettings *	m_self;
};

#endif // KorSettingsH
