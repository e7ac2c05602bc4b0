#ifndef SimulationTestEnvironmentH
#define SimulationTestEnvironmentH

#include <functional>
#include <memory>
#include <string>

#include <QString>
#include <QUndoStack>

#include "KorAppInterface.h"

class KorSettings;
class KorProjectHandler;

namespace SimulationTest {

/*! The folder below which the test program keeps its settings and user data. */
QString processRoot();

/*! Stands in for the main window: its own undo stack and a replaceable save step. */
class TestAppInterface : public KorAppInterface {
public:
	TestAppInterface() { setInstance(this); }
	~TestAppInterface() override { setInstance(nullptr); }

	QWidget * mainWindow() override { return nullptr; }
	void addUndoCommand(QUndoCommand * command) override { m_undoStack.push(command); }
	bool waitForMaterialDBThread() override { return true; }
	void queueWorkerThread(KorThreadBase *) override {}
	bool ensureProjectSaved() override {
		++m_saveRequests;
		return m_ensureProjectSaved ? m_ensureProjectSaved() : false;
	}
	void updateThumbnail() override {}
	void highlightAssignments(int, const QString &) override {}
	QDialog * materialDBWidget() override { return nullptr; }
	bool collectProjectFiles(const QString &, const KORVINA::Project &) override { return false; }
	bool createProjectPackage(const QString &, bool) override { return false; }

	QUndoStack				m_undoStack;
	/*! What ensureProjectSaved() does; without it the user cancels. */
	std::function<bool()>	m_ensureProjectSaved;
	int						m_saveRequests = 0;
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
