#ifndef MainWindowTestEnvironmentH
#define MainWindowTestEnvironmentH

#include <QString>
#include <QUndoCommand>

#include <memory>

class KorProjectHandler;
class KorSettings;

namespace MainWindowTest {

/*! The folder below which the test program keeps its home, settings and user data. */
QString processRoot();

/*! Answers the question to convert single-element output assignments (asked when a project
	such as the example Wall1D is read) with No; every other question goes to the hook in place. */
void declineDataUpgrade();

/*! The editor's settings of a fresh configuration under that organisation and application name:
	the store is cleared, the defaults are set. */
std::unique_ptr<KorSettings> freshSettings(const char * organization, const char * application);

/*! A user's change of the open project: marks it modified, as every edit does. */
class TouchCommand : public QUndoCommand {
public:
	explicit TouchCommand(KorProjectHandler & handler) : m_handler(handler) {}
	void redo() override;
	void undo() override;
private:
	KorProjectHandler & m_handler;
};

} // namespace MainWindowTest

#endif // MainWindowTestEnvironmentH
