// A whole version-5 project converted, read back with the engine's reader and initialised by
// the solver.
#include "test_KorProjectImportFixture.h"

#include <filesystem>

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "EditorTestPaths.h"

TEST_F(KorProjectImportTest, WallConvertsAndTheSolverInitialisesIt) {
	m_settings->m_directories[KorSettings::MaterialDatabase] = KORVINA_SOURCE_DIR "/examples/Wall1D/materials";
	m_target = path("converted/Wall1D.k6p");
	QDir().mkpath(path("converted"));
	m_execResult = 1;
	QString fileName = KORVINA_EDITOR_TEST_DATA_DIR "/k5/Wall1D.kpj";
	ASSERT_EQ(m_dialog->convert(fileName), 1);
	EXPECT_EQ(fileName, m_target);
	EXPECT_TRUE(m_openEnabled);
	EXPECT_EQ(errorCount(), 0) << log().toStdString();
	EXPECT_EQ(log().count("color:#FFA500"), 0) << log().toStdString();

	const KORVINA::Project p = readBack();
	ASSERT_EQ(p.m_materials.m_materials.size(), 2u);
	EXPECT_EQ(p.m_materials.m_materials[0].m_filename.str(), "${Material Database}/Masonry_2002.m6");
	EXPECT_EQ(p.m_materials.m_materials[1].m_filename.str(), "${Project Directory}/materials/Mineral_wool_100000.m6");
	EXPECT_EQ(p.m_conditions.m_interfaces.size(), 2u);
	EXPECT_EQ(p.m_outputs.m_outputFiles.size(), 2u);
	// two materials, two interfaces, two outputs
	EXPECT_EQ(p.m_assignments.m_assignments.size(), 6u);
	EXPECT_EQ(p.m_init.m_balanceEquationModule, "BEHeat");

	QProcess solver;
	solver.setWorkingDirectory(path("converted"));
	solver.start(KORVINA_SOLVER_APP, { "--test-init", m_target });
	ASSERT_TRUE(solver.waitForFinished(120000));
	EXPECT_EQ(solver.exitStatus(), QProcess::NormalExit);
	EXPECT_EQ(solver.exitCode(), 0) << solver.readAllStandardOutput().toStdString()
		<< solver.readAllStandardError().toStdString();

	// for a person to look at
	const std::filesystem::path exports = std::filesystem::path(KORVINA_EXPORT_DIR) / "k5";
	std::filesystem::remove_all(exports);
	std::filesystem::create_directories(exports / "materials");
	std::filesystem::copy_file(m_dir.path("converted/Wall1D.k6p"), exports / "Wall1D.k6p");
	std::filesystem::copy_file(m_dir.path("converted/materials/Mineral_wool_100000.m6"),
		exports / "materials" / "Mineral_wool_100000.m6");
}
