#ifndef SimulationTestEnvironmentH
#define SimulationTestEnvironmentH

#include <functional>
#include <memory>
#include <string>

#include <QString>
#include <QUndoStack>

#include "core/tests/EditorTestAppInterface.h"

class KorSettings;
class KorProjectHandler;

namespace SimulationTest {

/*! The folder below which the test program keeps its settings and user data. */
QString processRoot();

/*! Stands in for the main window; without m_ensureProjectSaved the user cancels the save. */
class TestAppInterface : public EditorTest::TestAppInterface {
public:
	TestAppInterface() { m_savedByDefault = false; }
};

/*! A settings object and a project handler, as the program has them, for one test. */
class EditorObjects {
public:
	EditorObjects();
	~EditorObjects();

	/*! Copies the example project Wall1D into the directory and opens it; returns its file. */
	QString openWall1D(const std::string & targetDir);

	std::unique_ptr<KorSettings>		m_settings;
	std::unique_ptr<KorProjectHandler>	m_handler;
};

} // namespace SimulationTest

#endif // SimulationTestEnvironmentH
