// One application object for all tests of the sketch library (fonts, pixmaps and widgets need it),
// and the XML settings the programs make at start-up.
#include <gtest/gtest.h>

#include <QApplication>

#include <tinyxml.h>

namespace {

class QtTestEnvironment : public ::testing::Environment {
public:
	void SetUp() override {
		static int argc = 1;
		static char name[] = "PLANOTests";
		static char * argv[] = { name, nullptr };
		m_app = new QApplication(argc, argv);
		TiXmlBase::SetCondenseWhiteSpace(false);
	}
	void TearDown() override {
		delete m_app;
		m_app = nullptr;
	}
private:
	QApplication * m_app = nullptr;
};

const ::testing::Environment * const ENVIRONMENT =
	::testing::AddGlobalTestEnvironment(new QtTestEnvironment);

} // namespace

// Qt's offscreen platform plugin never frees its screen objects; these allocations are not ours.
extern "C" const char * __lsan_default_suppressions() {
	return "leak:libqoffscreen.so\n"
		   "leak:QScreen::QScreen\n"
		   "leak:QPlatformScreen::QPlatformScreen\n"
		   "leak:QWindowSystemInterface::handleScreenAdded\n"
		   "leak:QtSharedPointer::ExternalRefCountData::getAndRef\n"
		   "leak:QObject::QObject\n";
}

extern "C" const char * __lsan_default_options() {
	return "print_suppressions=0";
}
