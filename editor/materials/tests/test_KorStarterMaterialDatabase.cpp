// The starter material database of the source tree (data/materials): every file must load in the
// editor without a check error and in the solver with strict checks, and a fresh installation
// must find the files as its built-in database.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <Panelo/Directories.h>
#include <PORA/Material.h>
#include <PORA/MaterialCheckEntry.h>
#include <PORA/MaterialIdentification.h>
#include <ZEK/Exception.h>
#include <ZEK/Path.h>

#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"
#include "KorMaterialDBEntry.h"
#include "KorMaterialEditWidget.h"
#include "KorSettings.h"
#include "KorThreadMaterialDBUpdater.h"
#include "MaterialEditFixtures.h"

namespace {

typedef PORA::MaterialIdentification MI;

QString starterDir() {
	return QString(KORVINA_SOURCE_DIR) + "/data/materials";
}

QStringList starterFiles() {
	QStringList files;
	for (const QFileInfo & info : QDir(starterDir()).entryInfoList(QStringList() << "*.m6", QDir::Files, QDir::Name))
		files << info.absoluteFilePath();
	return files;
}

/*! The findings that make the editor's check button show more than warnings, one per line. */
std::string errorFindings(const std::vector<PORA::MaterialCheckEntry> & results) {
	std::string text;
	for (const PORA::MaterialCheckEntry & r : results)
		if (r.m_error)
			text += "code " + std::to_string(r.m_code) + " subject " + std::to_string(r.m_subject) + ": " + r.m_message + "\n";
	return text;
}

} // namespace


TEST(KorStarterMaterialDatabaseTest, EveryFilePassesTheEditorChecksWithoutError) {
	const QStringList files = starterFiles();
	ASSERT_GE(files.size(), 12);
	std::set<unsigned int> ids;
	for (const QString & file : files) {
		SCOPED_TRACE(file.toStdString());
		PORA::Material m;
		ASSERT_NO_THROW(m.read(ZEK::Path(file.toStdString())));
		EXPECT_TRUE(ids.insert(m.m_ID).second) << "identification number used twice: " << m.m_ID;
		// built-in numbers stay below the numbers proposed for user materials
		EXPECT_GT(m.m_ID, 0u);
		EXPECT_LT(m.m_ID, 10000u);
		EXPECT_FALSE(m.m_identification.m_name.string("en", false).empty());
		EXPECT_NE(m.m_identification.m_comments.string("en", false).find("Source: "), std::string::npos)
			<< "the comment names the source of the values";

		const std::vector<PORA::MaterialCheckEntry> results = PORA::checkMaterial(m, false);
		EXPECT_EQ(KorMaterialEditWidget::checkStatus(results), 0) << errorFindings(results);
		const KorMaterialDBEntry entry(m);
		EXPECT_TRUE(entry.m_hygrothermalValid);
		EXPECT_FALSE(entry.m_thermalOnly);
	}
}


TEST(KorStarterMaterialDatabaseTest, EveryFileIsAcceptedByTheSolverWithStrictChecks) {
	for (const QString & file : starterFiles()) {
		SCOPED_TRACE(file.toStdString());
		PORA::Material m;
		// the solver's strict material checks turn every doubt of the material library into an error
		m.m_materialErrorsFatal = true;
		try {
			m.read(ZEK::Path(file.toStdString()));
			m.prepareCalculation(true);
		}
		catch (ZEK::Exception & ex) {
			ADD_FAILURE() << ex.what();
			continue;
		}
		const int pf = m.parametrizationFlags();
		EXPECT_TRUE(pf & PORA::Material::PF_HEAT_CONDUCTION);
		EXPECT_TRUE(m.m_identification.hasFlag(MI::VAPOR_TIGHT) || (pf & PORA::Material::PF_VAPOR_DIFFUSION));
		EXPECT_TRUE(m.m_identification.hasFlag(MI::WATER_TIGHT) || (pf & PORA::Material::PF_LIQUID_TRANSPORT));
		EXPECT_TRUE(m.m_identification.hasFlag(MI::AIR_TIGHT) || (pf & PORA::Material::PF_AIR_TRANSPORT));
	}
}


TEST(KorStarterMaterialDatabaseTest, AFreshInstallationReadsTheStarterFilesAsItsBuiltInDatabase) {
	KorvinaTest::ScratchDir scratch;
	std::unique_ptr<KorSettings> settings = MaterialEditFixtures::makeSettings(QString(),
		QString::fromStdString(scratch.path("user")));
	// the defaults of a fresh installation, not the directories of the fixture
	settings->setDefaults();
	const QString builtIn = settings->directory(KorSettings::MaterialDatabase);
	EXPECT_EQ(QFileInfo(builtIn).absoluteFilePath(),
			  QFileInfo(Panelo::Directories::databasesDir() + "/DB_materials").absoluteFilePath());
	settings->m_directories[KorSettings::UserMaterialDatabase] = QString::fromStdString(scratch.path("user"));

	KorThreadMaterialDBUpdater thread;
	thread.fetch();
	thread.run();
	EXPECT_TRUE(thread.m_unreadableFiles.empty());
	ASSERT_EQ(thread.m_dbMaterials.size(), static_cast<std::size_t>(starterFiles().size()));
	QStringList names;
	for (const KorMaterialDBEntry & e : thread.m_dbMaterials) {
		EXPECT_TRUE(e.m_hygrothermalValid);
		names << QString::fromStdString(e.material().m_identification.m_name.string("en", false));
	}
	// the layers of the first wall a new user builds
	for (const char * name : { "Cement render", "Solid brick", "Lime plaster" })
		EXPECT_TRUE(names.contains(name)) << name << " in " << names.join(", ").toStdString();
}
