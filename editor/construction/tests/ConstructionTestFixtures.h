#ifndef ConstructionTestFixturesH
#define ConstructionTestFixturesH

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QLocale>
#include <QUndoStack>

#include <KORVINA/Assignment.h>
#include <KORVINA/Project.h>
#include <KorvinaTest/ScratchDir.h>

#include "core/tests/EditorTestAppInterface.h"

class KorProjectHandler;
class KorSettings;

namespace ConstructionTest {

/*! Stands in for the main window (see EditorTest::TestAppInterface). */
using TestAppInterface = EditorTest::TestAppInterface;

/*! An assignment of the type and reference over columns left..right and rows bottom..top. */
KORVINA::Assignment assignment(KORVINA::Assignment::type_t type, const std::string & reference,
	unsigned int left, unsigned int bottom, unsigned int right, unsigned int top,
	KORVINA::Assignment::location_t location = KORVINA::Assignment::AL_Element);
/*! An output at the point (x, y) in m. */
KORVINA::Assignment coordinate(double x, double y, const std::string & reference = "Probe");

/*! A project with the grid and the materials "Brick" (reddish) and "Insulation" (yellow);
	no assignments. */
KORVINA::Project gridProject(const std::vector<double> & xSteps, const std::vector<double> & ySteps,
	const std::vector<double> & zSteps = std::vector<double>(1, 1.0));

/*! The wall used by most tests: columns 0.2, 0.3, 0.5 m, rows 0.1, 0.3 m, "Brick" everywhere but
	cell (2, 1). */
KORVINA::Project wallProject();

/*! Settings, project handler and undo stack as the program has them; a project is loaded
	through the handler from a file written by the project writer. */
class ConstructionFixture : public ::testing::Test {
protected:
	ConstructionFixture();
	~ConstructionFixture() override;

	/*! Writes the project and loads it through the handler (which announces the whole project). */
	void loadProject(const KORVINA::Project & project);
	/*! The open project as the writer stores it. */
	std::string projectXML();

	KORVINA::Project & project();
	KorProjectHandler & handler() { return *m_handler; }
	QUndoStack & undoStack() { return m_app.m_undoStack; }

	KorvinaTest::ScratchDir				m_dir;
	std::unique_ptr<KorSettings>		m_settings;
	std::unique_ptr<KorProjectHandler>	m_handler;
	TestAppInterface					m_app;
	QLocale								m_previousLocale;
	int									m_fileCount = 0;
};

} // namespace ConstructionTest

#endif // ConstructionTestFixturesH
