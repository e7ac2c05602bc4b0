#ifndef EditorTestAppInterfaceH
#define EditorTestAppInterfaceH

#include <functional>
#include <vector>

#include <QUndoStack>

#include <KORVINA/Assignment.h>

#include "KorAppInterface.h"

namespace EditorTest {

/*! Stands in for the main window in the editor's tests: it registers itself, pushes commands
	onto its own undo stack, records the highlights asked for and answers the save request with
	m_ensureProjectSaved (without it: m_savedByDefault). */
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
		return m_ensureProjectSaved ? m_ensureProjectSaved() : m_savedByDefault;
	}
	void updateThumbnail() override {}
	void highlightAssignments(int, const QString &) override {}
	void highlightAssignments(const std::vector<KORVINA::Assignment> & assignments) override {
		m_highlights.push_back(assignments);
	}
	QDialog * materialDBWidget() override { return nullptr; }
	bool collectProjectFiles(const QString &, const KORVINA::Project &) override { return false; }
	bool createProjectPackage(const QString &, bool) override { return false; }

	QUndoStack								m_undoStack;
	/*! Every list given to highlightAssignments(), in order. */
	std::vector<std::vector<KORVINA::Assignment>>	m_highlights;
	std::function<bool()>					m_ensureProjectSaved;
	bool									m_savedByDefault = true;
	int										m_saveRequests = 0;
};

} // namespace EditorTest

#endif // EditorTestAppInterfaceH
