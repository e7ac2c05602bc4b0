/*
 * Holds the editor's settings in memory and moves them between the QSettings store and the
 * members. setDefaults() has to run before read(), because read() falls back to the current member
 * values for most missing keys; write() stores the members again under the same keys. read() first
 * checks whether the store may be opened and keeps a refusal in m_refusal and m_refusedFile, which
 * write() and storeRefusal() consult later. The rest builds on the loaded state: url() picks a
 * local help page or a stored address by language, and readWeatherStationDatabase() scans the
 * climate folders set up in m_directories.
 */
#include "KorSettings.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>

#include <Panelo/Directories.h>
#include <Panelo/SettingsWriteReason.h>
#include <Panelo/ValidatingLineEditUnit.h>
#include <WTX/ClimateDataLoader.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/MultiLanguageString.h>
#include <ZEK/UnitList.h>

#include "KorReportSettings.h"

namespace {

// Indexed by the property type, in read() as well as in write(), so the order has to follow the
// enumerators. A changed text here makes values stored under the old key unreachable.
const char * const PROPERTY_KEYS[KorSettings::NUM_PropertyTypes] = {
	"ConstructionViewGridLinesVisible",
	"ConstructionViewEquidistantModeEnabled",
	"LastImportDirectory",
	"LastFileOpenDirectory",
	"UseModernSolver",
	"ClearResultDirBeforeStart",
	"NumParallelThreads",
	"NPWizardLastUsedClimateLocation",
	"Restart_Realtime_Dt"
};

// Stems of the keys, indexed by the URL type; "_EN" or "_DE" is appended for the stored entry.
// LOCAL_PAGES refers to the same positions by number, for example 6 for "URLHelper_Climate".
const char * const URL_KEYS[KorSettings::NUM_URLTypes] = {
	"URLUpdateType",
	"URLNewsFile",
	"URLBugReportSite",
	"URLForum",
	"URLTutorialSite",
	"URLHelper_LeakageSource",
	"URLHelper_Climate",
	"URLHelper_MaterialDBDialog",
	"URLHelper_MaterialEdit",
	"URLHelper_Outputs"
};

// The list is stored as one comma separated text and split at the commas, so a dock name must not
// contain one.
const char * const DEFAULT_DOCKS = "Materials,Interface,Output,OutputGrids,CC,BC,IC,FC,KC,Schedule,Log";

/*! Local help pages (German, English) of the URL types 4 to 9. */
struct LocalPage {
	// Position of the type in URL_KEYS, compared with the argument of url().
	int			type;
	// Path relative to the help folder that url() finds; likewise for the English page.
	const char *de;
	const char *en;
};

// The types 0 to 3 have no entry, so url() answers them from the address table. The numbers are
// literals: a URL type inserted before one of them requires changing them here.
const LocalPage LOCAL_PAGES[] = {
	{ 4, "help_index_de.html", "help_index_en.html" },
	{ 5, "Tutorial WTALeakageSource/WTALeakageSource_K6.1.3_de.html",
		 "Tutorial WTALeakageSource/WTALeakageSource_K6.1.3_en.html" },
	{ 6, "Tutorial_6 - Climate data/old/v 6.1.6/ClimateData_de.html",
		 "Tutorial_6 - Climate data/old/v 6.1.6/ClimateData_en.html" },
	{ 7, "Tutorial MaterialDBDialog/MaterialDBDialog_K6.1.7_de.html",
		 "Tutorial MaterialDBDialog/MaterialDBDialog_K6.1.7_en.html" },
	{ 8, "Tutorial_8 - Material editor/MaterialEditor_de.html",
		 "Tutorial_8 - Material editor/MaterialEditor_en.html" },
	{ 9, "Tutorial_4 - Outputs/Tutorial_4_K6_Outputs_de.html",
		 "Tutorial_4 - Outputs/Tutorial_4_K6_Outputs_en.html" }
};

/*! A stored colour, or an invalid colour when the stored value is no colour. */
QColor readColor(const QSettings & settings, const QString & key, const QColor & current) {
	// A missing key yields the current colour, so only a stored value can lead to the invalid one.
	const QVariant v = settings.value(key, current);
	if (!v.canConvert<QColor>())
		return QColor();
	// canConvert() judges the type of the value only: a stored text that names no colour passes it
	// and becomes an invalid QColor here.
	return v.value<QColor>();
}

// Clamps value to lower..upper. The argument order matters for "nan": std::max(lower, nan) returns
// its first argument, so limited(nan, 0.1, 1.0) is 0.1 and no "nan" gets through.
double limited(double value, double lower, double upper) {
	return std::min(upper, std::max(lower, value));
}

} // namespace

// Indexed by the directory type, so the order has to follow the enumerators.
// readWeatherStationDatabase() puts these names into the station paths in place of the folder.
const char * const KorSettings::PLACEHOLDER_NAMES[KorSettings::NUM_DirectoryTypes] = {
	"Material Database",
	"User Material Database",
	"Climate Database",
	"User Climate Database",
	"Examples",
	"Templates",
	"Install Directory"
};

// Set by the constructor and reset by the destructor; the object is not owned through this
// pointer.
KorSettings * KorSettings::m_self = nullptr;


// Gives the members that must be usable before setDefaults() or read() a first value, and makes
// this object the one instance() returns. A second object would take over that pointer.
KorSettings::KorSettings(const QString & organization, const QString & appName) :
	Panelo::Settings(organization, appName),
	m_7zExecutable("7z"),
	m_reportSettings(new KorReportSettings),
	m_basicLengthUnit("mm")
{
	m_visibleDockWidgets = QString(DEFAULT_DOCKS).split(",");
	m_propertyMap[PT_ClearResultDirBeforeStart] = true;
	m_frequentlyUsedQuantities["Temperature"] = 1;
	m_frequentlyUsedQuantities["RelativeHumidity"] = 1;
	m_frequentlyUsedQuantities["TotalFluxHeat"] = 1;
	m_self = this;
}


// The report settings go first, while instance() still returns this object, so their destruction
// can still reach it.
KorSettings::~KorSettings() {
	m_reportSettings.reset();
	m_self = nullptr;
}


// Null before the settings object is constructed and after it is destroyed; callers at program
// start or end have to expect that.
KorSettings * KorSettings::instance() {
	return m_self;
}


// Needs m_installDir, from which the examples and install directories are built. The base class
// runs first, so the values set here win over its own.
void KorSettings::setDefaults() {
	Panelo::Settings::setDefaults();

	// Built-in databases lie below the program's database folder, the user's below the user data
	// folder; both kinds use the same subfolder names.
	m_directories[MaterialDatabase] = Panelo::Directories::databasesDir() + "/DB_materials";
	m_directories[UserMaterialDatabase] = Panelo::Directories::userDataDir() + "/DB_materials";
	m_directories[ClimateDatabase] = Panelo::Directories::databasesDir() + "/DB_climate";
	m_directories[UserClimateDatabase] = Panelo::Directories::userDataDir() + "/DB_climate";
	m_directories[Examples] = m_installDir + "/examples";
	m_directories[Templates] = Panelo::Directories::userDataDir() + "/DB_templates";
	// the directory of the program, where the solver it starts lives: the solver's own
	m_directories[InstallDirectory] = m_installDir;

	// the addresses are installation settings: none is built in
	for (int i = 0; i < NUM_URLTypes; ++i)
		m_urlTable[i] = std::make_pair(QString(), QString());

	m_propertyMap[PT_ClearResultDirBeforeStart] = true;
	m_7zExecutable = "7z";
	m_thumbnailSize = 150;
	m_fontPointSize = 0;
	m_colorHighlightedElements = QColor(64, 64, 64, 196);
	m_colorSelectedElements = QColor(0, 0, 96, 128);
	m_frequentlyUsedQuantities["Temperature"] = 1;
	m_frequentlyUsedQuantities["RelativeHumidity"] = 1;
	m_frequentlyUsedQuantities["TotalFluxHeat"] = 1;
	m_writeCompleteProject = false;
	// The unit is set before the manager is told, since the manager passes on the unit it is given
	// to the registered edits.
	m_basicLengthUnit.set("mm");
	m_lengthUnitManager.changeUnits(m_basicLengthUnit);
	// read() repeats these four numbers as replacements for stored values out of range; change
	// them in both places.
	m_input2DConstructionAreaWidth = 5.0;
	m_input2DConstructionAreaHeight = 5.0;
	m_input2DConstructionSnapDistance = 0.2;
	m_input2DConstructionAutoGridMergeTolerance = 0.0001;
}


namespace {

/*! A store folder of this process alone, removed at its end. */
QString privateStoreFolder() {
	// Static, so the folder is made at the first call and each later call returns the same one.
	// QTemporaryDir replaces the XXXXXX by random letters and deletes the folder when it is
	// destroyed.
	static QTemporaryDir folder(QDir::tempPath() + "/korvina-settings-XXXXXX");
	return folder.path();
}

} // namespace


// Loads the settings in a fixed order: name the program's keys, check the store, redirect it if
// refused, and only then open a QSettings. Opening one earlier would defeat the check.
void KorSettings::read() {
	// a link at the settings name is followed only to a file that holds settings of the program
	// (names other programs use as well, such as FontPointSize or LastImportDirectory, mark nothing)
	QStringList keys = { "VisibleDockWidgets", "PlotaroExecutable", "WTXEditorExecutable", "BasicLengthUnit",
		"WriteCompleteProject", "FrequentlyUsedQuantities", "Input2DConstructionAreaWidth",
		"Input2DConstructionAreaHeight", "Input2DConstructionSnapDistance", "Input2DConstructionAutoGridMergeTolerance",
		"Preview3DWheelZoomFactor", "Preview3DBackgroundColor", "Preview3DGridColor", "Preview3DMaterialOpacity",
		"ConstructionViewGridLinesVisible", "ConstructionViewEquidistantModeEnabled", "NPWizardLastUsedClimateLocation",
		"Restart_Realtime_Dt", "ClearResultDirBeforeStart" };
	// The address keys exist only with a language suffix, so both forms of each stem are added.
	for (const char * key : URL_KEYS)
		keys << QString(key) + "_EN" << QString(key) + "_DE";
	// Has to come before openRefusal(), which judges the settings file by the keys and groups made
	// known here.
	Panelo::SettingsWriteReason::addProgramKeys(keys);
	Panelo::SettingsWriteReason::addProgramGroups({ "KorReportSettings", "MaterialDBWidget" });
	// QSettings waits for ever on a FIFO: what is no file is not opened, by no store of this process
	m_refusal = Panelo::SettingsWriteReason::openRefusal(m_organization, m_appName, &m_refusedFile);
	// The refusal is not fatal: the user is told, and m_refusal and m_refusedFile stay set for the
	// whole session so that write() does not touch the file either.
	if (!m_refusal.isEmpty()) {
		ZEK::postMessage(tr("The settings in '%1' are not read: %2. The program goes on with its defaults and "
			"does not save its settings there.").arg(QDir::toNativeSeparators(m_refusedFile), m_refusal).toStdString(),
			ZEK::MessageType::Warning, "[KorSettings::read]", -1);
		// QSettings::setPath() does not affect QSettings objects that exist already, so this has
		// to precede the base class read() and the object opened below.
		QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, privateStoreFolder());
		// every writer of the store (the language choice too) names the refusal, not the private store
		Panelo::SettingsWriteReason::keepAway(m_organization, m_appName, m_refusedFile, m_refusal);
	}
	else {
		// An empty m_refusedFile is the sign for write() and storeRefusal() to check the store
		// afresh, so nothing may be left in it when the store was accepted.
		m_refusedFile.clear();
	}
	Panelo::Settings::read();

	QSettings settings(m_organization, m_appName);
	// The report settings read from the same open store, and write() hands them the same store in
	// return.
	m_reportSettings->read(settings);

	// Only keys present in the store replace an entry, so PT_ClearResultDirBeforeStart stays true
	// until a value was stored for it.
	for (int i = 0; i < NUM_PropertyTypes; ++i) {
		const QVariant v = settings.value(PROPERTY_KEYS[i]);
		if (v.isValid())
			m_propertyMap[i] = v;
	}

	m_plotaroExecutable = settings.value("PlotaroExecutable", m_plotaroExecutable).toString();
	// Applies to a stored empty path as well as to a missing one: the program is then looked for
	// in the install directory, and the path stays empty when it is not there.
	if (m_plotaroExecutable.isEmpty()) {
		const QString candidate = m_installDir + "/PlotaroApp";
		if (QFile::exists(candidate))
			m_plotaroExecutable = candidate;
	}
	m_wtxEditorExecutable = settings.value("WTXEditorExecutable", m_wtxEditorExecutable).toString();
	if (m_wtxEditorExecutable.isEmpty()) {
		const QString candidate = m_installDir + "/WTXEditor";
		if (QFile::exists(candidate))
			m_wtxEditorExecutable = candidate;
	}

	m_colorSelectedElements = readColor(settings, "ColorSelectedElements", m_colorSelectedElements);
	m_colorHighlightedElements = readColor(settings, "ColorHighlightedElements", m_colorHighlightedElements);

	// Starts from 0, not from the current member; a stored text that is no number gives 0 too.
	m_fontPointSize = settings.value("FontPointSize", 0u).toUInt();

	// usage counts age by one per start, down to 2
	const QStringList usage = settings.value("FrequentlyUsedQuantities", QStringList()).toStringList();
	// A stored list replaces the three default quantities entirely; without one they stay.
	if (!usage.isEmpty()) {
		m_frequentlyUsedQuantities.clear();
		for (const QString & entry : usage) {
			const QStringList parts = entry.split(":");
			// An entry is "name:count"; one without exactly one colon is dropped.
			if (parts.size() != 2)
				continue;
			// With the aging, "Temperature:5" is loaded as 4 and "Temperature:3" as 2, while 2 and
			// 1 stay as they are. A count that is no number becomes 0.
			int count = parts[1].toInt();
			if (count > 2)
				--count;
			m_frequentlyUsedQuantities[parts[0]] = count;
		}
	}

	m_writeCompleteProject = settings.value("WriteCompleteProject", false).toBool();

	// The fallback is the id of "mm", not that of the current unit.
	readBasicLengthUnit(settings.value("BasicLengthUnit", ZEK::Unit("mm").id()).toUInt());

	m_input2DConstructionAreaWidth = settings.value("Input2DConstructionAreaWidth", m_input2DConstructionAreaWidth).toDouble();
	m_input2DConstructionAreaHeight = settings.value("Input2DConstructionAreaHeight", m_input2DConstructionAreaHeight).toDouble();
	m_input2DConstructionSnapDistance = settings.value("Input2DConstructionSnapDistance", m_input2DConstructionSnapDistance).toDouble();
	m_input2DConstructionAutoGridMergeTolerance = settings.value("Input2DConstructionAutoGridMergeTolerance",
		m_input2DConstructionAutoGridMergeTolerance).toDouble();
	// stored values are checked as typed ones: "nan" fails every comparison
	if (!(m_input2DConstructionAreaWidth >= 0.1 && m_input2DConstructionAreaWidth <= 1e6))
		m_input2DConstructionAreaWidth = 5.0;
	// A value out of range is replaced by the default, not moved to the nearest limit: 0.05
	// becomes 5.0, not 0.1.
	if (!(m_input2DConstructionAreaHeight >= 0.1 && m_input2DConstructionAreaHeight <= 1e6))
		m_input2DConstructionAreaHeight = 5.0;
	// Zero is accepted for the snap distance and the merge tolerance, unlike for the area, which
	// needs at least 0.1.
	if (!(m_input2DConstructionSnapDistance >= 0 && m_input2DConstructionSnapDistance <= 1e6))
		m_input2DConstructionSnapDistance = 0.2;
	if (!(m_input2DConstructionAutoGridMergeTolerance >= 0 && m_input2DConstructionAutoGridMergeTolerance <= 1e6))
		m_input2DConstructionAutoGridMergeTolerance = 0.0001;

	m_preview3DWheelZoomFactor = settings.value("Preview3DWheelZoomFactor", m_preview3DWheelZoomFactor).toDouble();
	// The range excludes 1 and everything above it; a stored 1.2 gives 0.996.
	if (!(m_preview3DWheelZoomFactor >= 0.99 && m_preview3DWheelZoomFactor <= 0.9999))
		m_preview3DWheelZoomFactor = 0.996;

	m_preview3DBackgroundColor = readColor(settings, "Preview3DBackgroundColor", m_preview3DBackgroundColor);
	m_preview3DGridColor = readColor(settings, "Preview3DGridColor", m_preview3DGridColor);
	// Opacities are clamped instead of reset: 0 becomes 0.1 and 5 becomes 1.0. A text that is no
	// number reads as 0 and so ends at 0.1 too.
	m_preview3DMaterialOpacity = limited(settings.value("Preview3DMaterialOpacity", m_preview3DMaterialOpacity).toDouble(), 0.1, 1.0);
	m_preview3DInterfaceOpacity = limited(settings.value("Preview3DInterfaceOpacity", m_preview3DInterfaceOpacity).toDouble(), 0.1, 1.0);
	m_preview3DInitialConditionOpacity = limited(settings.value("Preview3DInitialConditionOpacity",
		m_preview3DInitialConditionOpacity).toDouble(), 0.1, 1.0);
	m_preview3DFieldConditionOpacity = limited(settings.value("Preview3DFieldConditionOpacity",
		m_preview3DFieldConditionOpacity).toDouble(), 0.1, 1.0);
	m_preview3DContactConditionOpacity = limited(settings.value("Preview3DContactConditionOpacity",
		m_preview3DContactConditionOpacity).toDouble(), 0.1, 1.0);
	m_preview3DAutoFadeMaterialsForInitialConditions = settings.value("Preview3DAutoFadeMaterialsForInitialConditions",
		m_preview3DAutoFadeMaterialsForInitialConditions).toBool();

	for (int i = 0; i < NUM_URLTypes; ++i) {
		const QString stem = URL_KEYS[i];
		std::pair<QString, QString> & entry = m_urlTable[i];
		// Taken before entry.first is overwritten, so a missing "_DE" key falls back to the
		// earlier English address and not to the one just stored. With the empty table of
		// setDefaults() the German entry then stays empty, and urlText() returns the English one.
		const QString german = entry.second.isEmpty() ? entry.first : entry.second;
		entry.first = settings.value(stem + "_EN", entry.first).toString();
		entry.second = settings.value(stem + "_DE", german).toString();
	}
}


// Takes the unit id as write() stored it. An unknown id makes set() throw, which is logged and
// does not stop the loading.
void KorSettings::readBasicLengthUnit(unsigned int id) {
	try {
		m_basicLengthUnit.set(id);
	}
	catch (ZEK::Exception & ex) {
		// an id outside the unit list keeps the current unit
		ex.writeMessageStack();
		ZEK::postMessage(tr("Invalid basic length unit in settings, using '%1'.")
			.arg(QString::fromStdString(m_basicLengthUnit.name())).toStdString(),
			ZEK::MessageType::Warning, "[KorSettings::read]", 1);
	}
	// Runs after success and failure alike, so the registered edits always match
	// m_basicLengthUnit.
	m_lengthUnitManager.changeUnits(m_basicLengthUnit);
}


// The visible docks are loaded here and not in read(), so until this call the list of the
// constructor holds.
void KorSettings::readMainWindowSettings(QByteArray & geometry, QByteArray & state) {
	Panelo::Settings::readMainWindowSettings(geometry, state);
	if (!storeReadable()) {
		m_visibleDockWidgets = QString(DEFAULT_DOCKS).split(",");
		return;
	}
	QSettings settings(m_organization, m_appName);
	m_visibleDockWidgets = settings.value("VisibleDockWidgets", QString(DEFAULT_DOCKS)).toString().split(",");
}


// Saves everything or, on a refusal, nothing. The outcome is left in m_writeProblem: a text for
// the user, or empty when the settings were saved.
void KorSettings::write(QByteArray geometry, QByteArray state) {
	// a file refused at start, one that has become no file, or a write-protected one is not written
	QString file = m_refusedFile;
	QString refusal = m_refusal;
	// A refusal from the start of the program is used again unchecked; otherwise the file is
	// checked now, as it may have changed during the session.
	if (file.isEmpty())
		refusal = Panelo::SettingsWriteReason::storeRefusal(m_organization, m_appName, &file);
	if (!refusal.isEmpty()) {
		m_writeProblem = tr("The settings could not be saved in '%1': %2. The changes of this session are lost.")
			.arg(QDir::toNativeSeparators(file), refusal);
		ZEK::postMessage(m_writeProblem.toStdString(), ZEK::MessageType::Error, "[KorSettings::write]", -1);
		// Leaves before the base class writes, so no part of the settings reaches the refused
		// store.
		return;
	}
	Panelo::Settings::write(geometry, state);

	QSettings settings(m_organization, m_appName);
	settings.setValue("VisibleDockWidgets", m_visibleDockWidgets.join(","));
	settings.setValue("PlotaroExecutable", m_plotaroExecutable);
	settings.setValue("WTXEditorExecutable", m_wtxEditorExecutable);
	settings.setValue("FontPointSize", m_fontPointSize);
	settings.setValue("ColorSelectedElements", m_colorSelectedElements);
	settings.setValue("ColorHighlightedElements", m_colorHighlightedElements);
	// The map is keyed by plain int, so both bounds are checked before the key indexes
	// PROPERTY_KEYS.
	for (auto it = m_propertyMap.constBegin(); it != m_propertyMap.constEnd(); ++it)
		if (it.key() >= 0 && it.key() < NUM_PropertyTypes)
			settings.setValue(PROPERTY_KEYS[it.key()], it.value());

	// Each entry has the form read() splits at the colon, such as "Temperature:4"; a quantity name
	// containing a colon would be dropped there.
	QStringList usage;
	for (auto it = m_frequentlyUsedQuantities.constBegin(); it != m_frequentlyUsedQuantities.constEnd(); ++it)
		usage.append(QString("%1:%2").arg(it.key()).arg(it.value()));
	settings.setValue("FrequentlyUsedQuantities", usage);
	settings.setValue("WriteCompleteProject", m_writeCompleteProject);
	// The id is stored, not the name; readBasicLengthUnit() turns it back into a unit.
	settings.setValue("BasicLengthUnit", m_basicLengthUnit.id());
	settings.setValue("Input2DConstructionAreaWidth", m_input2DConstructionAreaWidth);
	settings.setValue("Input2DConstructionAreaHeight", m_input2DConstructionAreaHeight);
	settings.setValue("Input2DConstructionSnapDistance", m_input2DConstructionSnapDistance);
	settings.setValue("Input2DConstructionAutoGridMergeTolerance", m_input2DConstructionAutoGridMergeTolerance);
	settings.setValue("Preview3DWheelZoomFactor", m_preview3DWheelZoomFactor);
	settings.setValue("Preview3DBackgroundColor", m_preview3DBackgroundColor);
	settings.setValue("Preview3DGridColor", m_preview3DGridColor);
	settings.setValue("Preview3DMaterialOpacity", m_preview3DMaterialOpacity);
	settings.setValue("Preview3DInterfaceOpacity", m_preview3DInterfaceOpacity);
	settings.setValue("Preview3DInitialConditionOpacity", m_preview3DInitialConditionOpacity);
	settings.setValue("Preview3DFieldConditionOpacity", m_preview3DFieldConditionOpacity);
	settings.setValue("Preview3DContactConditionOpacity", m_preview3DContactConditionOpacity);
	settings.setValue("Preview3DAutoFadeMaterialsForInitialConditions", m_preview3DAutoFadeMaterialsForInitialConditions);

	// Empty addresses are skipped, so a key already in the store keeps its value, and types
	// unknown to urlSettingsKey() are not written.
	for (auto it = m_urlTable.begin(); it != m_urlTable.end(); ++it) {
		const QString stem = urlSettingsKey(it->first);
		if (stem.isEmpty())
			continue;
		if (!it->second.first.isEmpty())
			settings.setValue(stem + "_EN", it->second.first);
		if (!it->second.second.isEmpty())
			settings.setValue(stem + "_DE", it->second.second);
	}

	m_reportSettings->write(settings);
	// Comes last, so that one sync covers the report settings too. Success returns an empty text,
	// which also clears the problem of an earlier write().
	m_writeProblem = sync(settings, "[KorSettings::write]");
}


// Makes the same check as write() without writing, for callers that store something themselves. An
// empty result means no refusal; otherwise the text is also posted under the caller's funcId.
// m_writeProblem is not touched.
QString KorSettings::storeRefusal(const char * funcId) const {
	QString file = m_refusedFile;
	QString refusal = m_refusal;
	if (file.isEmpty())
		refusal = Panelo::SettingsWriteReason::storeRefusal(m_organization, m_appName, &file);
	if (refusal.isEmpty())
		return QString();
	const QString problem = tr("The settings could not be saved in '%1': %2.").arg(QDir::toNativeSeparators(file), refusal);
	ZEK::postMessage(problem.toStdString(), ZEK::MessageType::Error, funcId, -1);
	return problem;
}


// QSettings keeps changes in memory until it syncs, so a failure to save shows only here and not
// at setValue(). Returns the problem, or an empty text on success.
QString KorSettings::sync(QSettings & settings, const char * funcId) {
	const QString reason = Panelo::SettingsWriteReason::syncFailure(settings);
	if (reason.isEmpty())
		return QString();
	const QString problem = tr("The settings could not be saved in '%1': %2. The changes of this session "
		"are lost.").arg(QDir::toNativeSeparators(settings.fileName()), reason);
	ZEK::postMessage(problem.toStdString(), ZEK::MessageType::Error, funcId, -1);
	return problem;
}


// Prefers an installed help page to a stored address. The pages are looked for in "help" below the
// resources, then in the tutorials folder beside them; without a folder, an entry or the file
// itself, the address table decides.
QString KorSettings::url(int urlType) const {
	QString helpDir = QFileInfo(Panelo::Directories::resourcesRootDir() + "/help").absoluteFilePath();
	if (!QDir(helpDir).exists()) {
		helpDir = QFileInfo(Panelo::Directories::resourcesRootDir() + "/../doc/tutorials").absoluteFilePath();
		if (!QDir(helpDir).exists())
			helpDir.clear();
	}
	if (!helpDir.isEmpty()) {
		// Every language other than "de" gets the English page.
		const bool german = (m_langId == "de");
		for (const LocalPage & page : LOCAL_PAGES) {
			if (page.type != urlType)
				continue;
			const QString path = QFileInfo(helpDir + "/" + (german ? page.de : page.en)).absoluteFilePath();
			if (QFile::exists(path))
				return QUrl::fromLocalFile(path).toString();
		}
	}
	return urlText(urlType);
}


// German falls back to the English address when it has none of its own. An unknown type gives an
// empty text, as does an address that was never set.
QString KorSettings::urlText(int urlType) const {
	auto it = m_urlTable.find(urlType);
	if (it == m_urlTable.end())
		return QString();
	if (m_langId == "de" && !it->second.second.isEmpty())
		return it->second.second;
	return it->second.first;
}


// The empty result for a type out of range is what write() relies on to skip such entries.
QString KorSettings::urlSettingsKey(int urlType) {
	if (urlType < 0 || urlType >= NUM_URLTypes)
		return QString();
	return URL_KEYS[urlType];
}


QString KorSettings::quantityTypeName(int quantityType) {
	switch (quantityType) {
		case 0 : return tr("State variable or related quantity");
		case 1 : return tr("Flux between elements");
		case 2 : return tr("Boundary flux");
		case 3 : return tr("Element-based source/sink");
		default: return "untranslated quantity type";
	}
}


// Judges by the first screen of the list only; 0 stands for no screen being available.
int KorSettings::detectFontPointSize() {
	const QList<QScreen *> screens = QGuiApplication::screens();
	if (screens.isEmpty())
		return 0;
	const QScreen * screen = screens.front();
	return fontPointSizeFor(screen->size().height(), screen->logicalDotsPerInch());
}


// Height in inches times 8/9, cut to a whole number: 1080 pixels at 96 dpi are 11.25 inches and
// give 10, 1440 pixels give 13.33 and so 13. The dpi value must not be 0.
int KorSettings::fontPointSizeFor(int screenHeight, double logicalDotsPerInch) {
	return static_cast<int>(screenHeight / logicalDotsPerInch * 8.0 / 9.0);
}


// Keeps the unit for edits registered later and passes it to those registered already.
void KorSettings::setBasicLengthUnit(const ZEK::Unit & unit) {
	m_basicLengthUnit = unit;
	m_lengthUnitManager.changeUnits(unit);
}


// The manager reaches the edit at the next change of unit only, so the current unit is set here
// directly. The edit must not be null.
void KorSettings::registerLengthUnitEdit(Panelo::ValidatingLineEditUnit * edit) {
	m_lengthUnitManager.registerEdit(edit);
	edit->changeUnit(m_basicLengthUnit);
}


void KorSettings::setHighlightColor(const QColor & color) {
	m_colorHighlightedElements = color;
}


void KorSettings::setSelectionColor(const QColor & color) {
	m_colorSelectedElements = color;
}


// One above the highest id of both databases, but at least 10001, which is also the result when
// both are empty. Gaps are not filled: with 500 and 10007 in use the next id is 10008. Only
// materials already loaded are counted.
unsigned int KorSettings::nextUserMaterialId() const {
	unsigned int m = 10000;
	for (const KorMaterialDBEntry & e : m_dbMaterials)
		m = std::max(m, static_cast<unsigned int>(e.material().m_ID));
	for (const KorMaterialDBEntry & e : m_userDbMaterials)
		m = std::max(m, static_cast<unsigned int>(e.material().m_ID));
	return m + 1;
}


// The display text starts with the file name in brackets, so stations sort by file name first. The
// path decides between equal texts, such as the same file in two folders.
bool KorSettings::WeatherStation::operator<(const WeatherStation & other) const {
	if (m_displayText != other.m_displayText)
		return m_displayText < other.m_displayText;
	return m_filePath.str() < other.m_filePath.str();
}


// Builds the station list anew from the files of both climate folders. A missing folder or an
// unreadable file is reported and the scan goes on with the rest.
void KorSettings::readWeatherStationDatabase() {
	const char * const FUNC_ID = "[KorSettings::readWeatherStationDatabase]";
	m_weatherStations.clear();

	// Compared with regard to case: a file ending in ".EPW" is not found.
	const QStringList suffixes = QStringList() << "epw" << "c6b";
	QStringList files;

	const QString builtInDir = m_directories[ClimateDatabase];
	if (!QDir(builtInDir).exists())
		ZEK::postFormattedMessage(ZEK::MessageFormatter("Built-in climate data directory '%1' does not exist or is "
			"not accessible.").arg(builtInDir.toStdString()), ZEK::MessageType::Error, FUNC_ID, -1);
	collectClimateFiles(QDir(builtInDir), files, suffixes);
	// Files before this index are built-in, the later ones the user's, so the built-in folder has
	// to be collected first.
	const int builtInCount = files.size();

	const QString userDir = m_directories[UserClimateDatabase];
	if (QDir(userDir).exists())
		collectClimateFiles(QDir(userDir), files, suffixes);
	else if (!QDir().mkpath(userDir))
		ZEK::postFormattedMessage(ZEK::MessageFormatter("User climate data directory '%1' does not exist and cannot "
			"be created (permission denied?).").arg(userDir.toStdString()), ZEK::MessageType::Error, FUNC_ID, -1);

	// the file paths are absolute, so are the directories they are expressed against
	const ZEK::Path builtInBase(QDir(builtInDir).absolutePath().toStdString());
	const ZEK::Path userBase(QDir(userDir).absolutePath().toStdString());

	WTX::ClimateDataLoader loader;
	for (int i = 0; i < files.size(); ++i) {
		const ZEK::Path path(files[i].toStdString());
		// the loader keeps header values that a file does not give: start each file from none
		loader.m_city.clear();
		loader.m_country.clear();
		loader.m_source.clear();
		loader.m_comment.clear();
		loader.m_wmoCode.clear();
		loader.m_longitudeInDeg = 0;
		loader.m_latitudeInDeg = 0;
		loader.m_elevation = 0;
		loader.m_timeZone = 0;
		try {
			loader.readClimateData(path, true);
		}
		catch (ZEK::Exception & ex) {
			ex.writeMessageStack();
			ZEK::postFormattedMessage(ZEK::MessageFormatter("Error reading climate data file '%1'.").arg(path),
				ZEK::MessageType::Error, FUNC_ID, -1);
			// The file gets no station, but the loop index still advances, so the comparison with
			// builtInCount stays right for the files after it.
			continue;
		}
		catch (std::exception & ex) {
			ZEK::postMessage(ex.what(), ZEK::MessageType::Error, FUNC_ID, -1);
			ZEK::postFormattedMessage(ZEK::MessageFormatter("Error reading climate data file '%1'.").arg(path),
				ZEK::MessageType::Error, FUNC_ID, -1);
			continue;
		}

		WeatherStation station;
		station.m_city = headerText(loader.m_city);
		station.m_country = headerText(loader.m_country);
		const QString fileName = QString::fromStdString(path.filename().str());
		// The three texts are filled in by one arg() call, so a "%1" inside a city name is not
		// replaced again. File "a.epw" with Rome and Italy gives "[a.epw] Rome, Italy".
		station.m_displayText = QString("[%3] %1, %2").arg(station.m_city, station.m_country, fileName);
		ZEK::postFormattedMessage(ZEK::MessageFormatter("Station: %1\n").arg(station.m_displayText.trimmed().toStdString()),
			ZEK::MessageType::Progress, FUNC_ID, 1);
		station.m_source = QString::fromStdString(loader.m_source);
		station.m_comment = QString::fromStdString(loader.m_comment);
		station.m_filePath = path;
		station.m_longitude = loader.m_longitudeInDeg;
		station.m_latitude = loader.m_latitudeInDeg;
		station.m_elevation = loader.m_elevation;
		station.m_timeZone = loader.m_timeZone;
		station.m_builtIn = (i < builtInCount);
		// The folder is replaced by its placeholder, so the base has to be the folder the file was
		// collected from.
		if (station.m_builtIn)
			station.m_filePath.insertPlaceholder(PLACEHOLDER_NAMES[ClimateDatabase], builtInBase);
		else
			station.m_filePath.insertPlaceholder(PLACEHOLDER_NAMES[UserClimateDatabase], userBase);
		m_weatherStations.push_back(station);
	}
	std::sort(m_weatherStations.begin(), m_weatherStations.end());
}


void KorSettings::collectFiles(const QString & directory, QStringList & files, const QStringList & suffixes) {
	collectClimateFiles(QDir(directory), files, suffixes);
}


// Descends into subfolders and appends to files without clearing it, which lets
// readWeatherStationDatabase() gather two folders in one list. Entries are visited by name, and
// the paths added are absolute.
void KorSettings::collectClimateFiles(const QDir & dir, QStringList & files, const QStringList & suffixes) {
	const QStringList entries = dir.entryList(QDir::Dirs | QDir::Files | QDir::Drives | QDir::NoDotAndDotDot, QDir::Name);
	for (const QString & entry : entries) {
		const QFileInfo info(dir.absoluteFilePath(entry));
		if (info.isDir())
			collectClimateFiles(QDir(info.absoluteFilePath()), files, suffixes);
		else if (suffixes.contains(info.suffix(), Qt::CaseSensitive))
			files.append(info.absoluteFilePath());
	}
}


// Picks the text of the current language from a header value, then the English one; when neither
// exists the result is empty.
QString KorSettings::headerText(const std::string & encodedText) const {
	const ZEK::MultiLanguageString text(encodedText);
	// a text without language ids, as weather files give it, holds for every language
	bool hasLanguages = false;
	// Text without language ids is filed under "all", so any other key means that the value is
	// multilingual.
	for (const auto & entry : text.strings())
		hasLanguages = hasLanguages || entry.first != "all";
	if (!hasLanguages)
		return QString::fromStdString(encodedText);
	std::string result;
	if (!m_langId.isEmpty() && m_langId != "all")
		result = text.string(m_langId.toStdString(), false);
	if (result.empty())
		result = text.string("en", false);
	return QString::fromStdString(result);
}


// Looks up without inserting, so an unknown type gives an empty path and leaves the map unchanged.
QString KorSettings::directory(int type) const {
	const auto it = m_directories.find(type);
	return it != m_directories.end() ? it->second : QString();
}
