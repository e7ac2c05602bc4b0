#ifndef WizardTestFixturesH
#define WizardTestFixturesH

// Scratch climate and material databases and isolated settings for the tests of the
// new-project wizard.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QWizard>
#include <QSettings>
#include <QString>

#include <KORVINA/MaterialReference.h>
#include <KorvinaTest/ScratchDir.h>
#include <Panelo/Dialogs.h>
#include <PORA/Material.h>
#include <WTX/ClimateDataLoader.h>

#include "KorMaterialDBEntry.h"
#include "KorMaterialDBWidget.h"
#include "KorSettings.h"
#include "core/tests/EditorTestAppInterface.h"

namespace WizardTest {

/*! Header data of a test climate file. */
struct ClimateFileDef {
	std::string	city = "Dresden";
	std::string	country = "Germany";
	double		longitude = 13.74;
	double		latitude = 51.05;
	double		elevation = 120;
};

/*! Settings (with their own organisation and application name, cleared first) whose climate and
	material databases are directories in a scratch folder: "climate", "userclimate",
	"materials" and "usermaterials". The material database lists start empty. */
class ScratchDatabases {
public:
	ScratchDatabases() {
		QSettings("KorvinaTest", "EditorProjectSetup").clear();
		m_settings.reset(new KorSettings("KorvinaTest", "EditorProjectSetup"));
		m_settings->setDefaults();
		m_settings->m_langId = "en";
		const std::pair<int, const char *> dirs[] = {
			{ KorSettings::ClimateDatabase, "climate" },
			{ KorSettings::UserClimateDatabase, "userclimate" },
			{ KorSettings::MaterialDatabase, "materials" },
			{ KorSettings::UserMaterialDatabase, "usermaterials" }
		};
		for (const auto & d : dirs) {
			std::filesystem::create_directories(m_dir.path(d.second));
			m_settings->m_directories[d.first] = QString::fromStdString(m_dir.path(d.second));
		}
		m_settings->m_dbMaterials.clear();
		m_settings->m_userDbMaterials.clear();
		m_settings->m_propertyMap.remove(KorSettings::PT_NPWizardLastUsedClimateLocation);
	}

	/*! Absolute path of a file below the standard (or the user) climate database. */
	std::string climatePath(const std::string & relativePath, bool user = false) const {
		return m_dir.path(std::string(user ? "userclimate/" : "climate/") + relativePath);
	}

	/*! Writes a one-year climate file (".c6b") below the standard or the user climate database
		and returns its absolute path. */
	std::string writeClimateFile(const std::string & relativePath, bool user = false,
								 const ClimateFileDef & def = ClimateFileDef()) const
	{
		const std::string path = climatePath(relativePath, user);
		std::filesystem::create_directories(std::filesystem::path(path).parent_path());
		WTX::ClimateDataLoader loader;
		loader.m_city = def.city;
		loader.m_country = def.country;
		loader.m_source = "Test";
		loader.m_comment = "written by the test";
		loader.m_longitudeInDeg = def.longitude;
		loader.m_latitudeInDeg = def.latitude;
		loader.m_elevation = def.elevation;
		loader.m_timeZone = 1;
		const double values[WTX::ClimateDataLoader::NUM_CLIMATE_COMPONENTS] = { 12, 70, 300, 80, 200, 3.5, 320, 101325, 0.2 };
		for (unsigned int i = 0; i < WTX::ClimateDataLoader::NUM_CLIMATE_COMPONENTS; ++i)
			loader.m_data[i].assign(WTX::ClimateDataLoader::HOURS_PER_YEAR, values[i]);
		loader.writeClimateDataZEK(path);
		return path;
	}

	/*! Adds an entry to the standard (or the user) material database list; its file lies at
		relativePath below the database directory (the file itself is not written). Returns the
		reference with the database placeholder path, as the database dialog gives it. */
	KORVINA::MaterialReference addMaterial(const std::string & name, int id, bool hygrothermal, bool user = false) {
		const std::string relativePath = name + "_" + std::to_string(id) + ".m6";
		PORA::Material material;
		material.m_filename = ZEK::Path(m_dir.path(std::string(user ? "usermaterials/" : "materials/") + relativePath));
		material.m_ID = id;
		KorMaterialDBEntry entry;
		entry.material() = material;
		entry.m_hygrothermalValid = hygrothermal;
		entry.m_thermalValid = true;
		(user ? m_settings->m_userDbMaterials : m_settings->m_dbMaterials).push_back(entry);
		KORVINA::MaterialReference ref;
		ref.m_displayName = name;
		ref.m_filename = ZEK::Path(std::string(user ? "${User Material Database}/" : "${Material Database}/") + relativePath);
		return ref;
	}

	KorvinaTest::ScratchDir			m_dir;
	std::unique_ptr<KorSettings>	m_settings;
};

/*! The main-window stand-in with a material database dialog. */
class AppWithMaterialDB : public EditorTest::TestAppInterface {
public:
	QDialog * materialDBWidget() override {
		if (!m_dbWidget)
			m_dbWidget.reset(new KorMaterialDBWidget);
		return m_dbWidget.get();
	}
	std::unique_ptr<KorMaterialDBWidget>	m_dbWidget;
};

/*! Answers every modal exec() with the function and restores the default hooks at the end. */
class ExecHook {
public:
	explicit ExecHook(std::function<int(QDialog &)> exec) {
		Panelo::Dialogs::hooks().exec = std::move(exec);
	}
	~ExecHook() { Panelo::Dialogs::restoreDefaults(); }
	ExecHook(const ExecHook &) = delete;
	ExecHook & operator=(const ExecHook &) = delete;
};

/*! True when screenshots can be taken (under xvfb-run). */
inline bool screenshotPlatform() {
	return QGuiApplication::platformName() == "xcb";
}

/*! Shows the wizard on the page with that id and saves a picture of it as
	<directory>/<fileName>; false when saving failed. */
inline bool grabWizardPage(QWizard & wizard, int pageId, const QString & directory, const QString & fileName) {
	wizard.setWizardStyle(QWizard::ModernStyle);
	wizard.resize(780, 580);
	wizard.show();
	wizard.restart();
	while (wizard.currentId() != pageId && wizard.currentId() != -1) {
		const int before = wizard.currentId();
		wizard.next();
		if (wizard.currentId() == before)
			break;
	}
	QCoreApplication::processEvents();
	QDir().mkpath(directory);
	const bool saved = wizard.grab().save(directory + "/" + fileName);
	wizard.hide();
	return saved;
}

} // namespace WizardTest

#endif // WizardTestFixturesH
