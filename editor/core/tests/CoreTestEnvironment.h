#ifndef CoreTestEnvironmentH
#define CoreTestEnvironmentH

#include <memory>

#include <QString>
#include <QUndoStack>

#include "KorAppInterface.h"

class KorSettings;
class KorProjectHandler;

namespace CoreTest {

/*! The folder below which the test program keeps its settings and user data. */
QString processRoot();

/*! Stands in for the main window: pushes commands onto its own undo stack. */
class TestAppInterface : public KorAppInterface {
public:
	TestAppInterface() { setInstance(this); }
	~TestAppInterface() override { setInstance(nullptr); }

	QWidget * mainWindow() override { return nullptr; }
	void addUndoCommand(QUndoCommand * command) override { m_undoStack.push(command); }
	bool waitForMaterialDBThread() override { return true; }
	void queueWorkerThread(KorThreadBase *) override {}
	bool ensureProjectSaved() override { return true; }
	void updateThumbnail() override {}
	void highlightAssignments(int, const QString &) override {}
	QDialog * materialDBWidget() override { return nullptr; }
	bool collectProjectFiles(const QString &, const KORVINA::Project &) override { return false; }
	bool createProjectPackage(const QString &, bool) override { return false; }

	QUndoStack	m_undoStack;
};

/*! A settings object and a project handler, as the program has them, for one test. */
class EditorObjects {
public:
	EditorObjects();
	~EditorObjects();

	std::unique_ptr<KorSettings>		m_settings;
	std::unique_ptr<KorProjectHandler>	m_handler;
};

} // namespace CoreTest

#endif // CoreTestEnvironmentH
