#ifndef CoreTestEnvironmentH
#define CoreTestEnvironmentH

#include <memory>

#include <QString>
#include <QUndoStack>

#include "core/tests/EditorTestAppInterface.h"

class KorSettings;
class KorProjectHandler;

namespace CoreTest {

/*! The folder below which the test program keeps its settings and user data. */
QString processRoot();

/*! Stands in for the main window (see EditorTest::TestAppInterface). */
using TestAppInterface = EditorTest::TestAppInterface;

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
