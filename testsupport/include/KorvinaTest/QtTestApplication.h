#ifndef KorvinaTest_QtTestApplicationH
#define KorvinaTest_QtTestApplicationH

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <functional>
#include <string>
#include <utility>

namespace KorvinaTest {

/*! Test environment that makes the one application object of a GUI test program before the
	first test (fonts, pixmaps and widgets need it). Include only from test programs that link
	Qt Widgets.

	A library adds its own start-up either as the function atStart (run once the application object
	exists) or, in a derived environment, in beforeStart() (what must hold before the application
	object exists, e.g. environment variables) and afterStart().
	With Ending::Delete the object is deleted after the last test; with Ending::KeepToExit it
	stays reachable until the process ends, because destroying it makes the offscreen platform
	lose track of its screen objects.
*/
class QtTestApplication : public ::testing::Environment {
public:
	enum class Ending { Delete, KeepToExit };

	QtTestApplication(const char * programName, Ending ending, std::function<void()> atStart = {}) :
		m_programName(programName),
		m_ending(ending),
		m_atStart(std::move(atStart))
	{
	}

	void SetUp() override {
		beforeStart();
		// Qt keeps references to the argument count and vector: both live as long as the process
		static int argc = 1;
		static std::string arg0;
		static char * argv[] = { nullptr, nullptr };
		arg0 = m_programName;
		argv[0] = arg0.data();
		m_app = new QApplication(argc, argv);
		afterStart();
	}

	void TearDown() override {
		if (m_ending == Ending::Delete) {
			delete m_app;
			m_app = nullptr;
		}
	}

protected:
	virtual void beforeStart() {}
	virtual void afterStart() {
		if (m_atStart)
			m_atStart();
	}

	/*! Points the XDG configuration, data and cache homes below \a root and names the
		organisation and application, so that no test reads or writes the user's own settings. */
	void isolateSettings(const QString & root) const {
		qputenv("XDG_CONFIG_HOME", (root + "/config").toLocal8Bit());
		qputenv("XDG_DATA_HOME", (root + "/data").toLocal8Bit());
		qputenv("XDG_CACHE_HOME", (root + "/cache").toLocal8Bit());
		QCoreApplication::setOrganizationName("KorvinaTest");
		QCoreApplication::setApplicationName(m_programName);
	}

private:
	const char *			m_programName;
	Ending					m_ending;
	std::function<void()>	m_atStart;
	QApplication *			m_app = nullptr;
};

/*! Leak-checker suppressions for test programs that delete their application object: Qt's
	offscreen platform plugin never frees its screen objects, and these allocations are not ours. */
inline const char * offscreenPlatformLeakSuppressions() {
	return "leak:libqoffscreen.so\n"
		   "leak:QScreen::QScreen\n"
		   "leak:QPlatformScreen::QPlatformScreen\n"
		   "leak:QWindowSystemInterface::handleScreenAdded\n"
		   "leak:QtSharedPointer::ExternalRefCountData::getAndRef\n"
		   "leak:QObject::QObject\n";
}

} // namespace KorvinaTest

#endif // KorvinaTest_QtTestApplicationH
