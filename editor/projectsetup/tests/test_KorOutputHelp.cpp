/*
 * Checks the help entries of two docks and two dialogs against the one address they share in the
 * settings: missing, valid and unacceptable. A catcher registered with the desktop services
 * records what would be opened, so no browser starts. The docks live through the whole test and
 * have to notice changes of the address, while the dialogs are created anew once it is set.
 */
#include <memory>

#include <gtest/gtest.h>

#include <QAction>
#include <QDesktopServices>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QPushButton>
#include <QUrl>

#include <KorvinaTest/MessageRecorder.h>

#include "KorOutputEditDialog.h"
#include "KorOutputGridListWidget.h"
#include "KorOutputListWidget.h"
#include "KorOutputQuantitySelectionDialog.h"
#include "KorSettings.h"
#include "KorWebPage.h"
#include "test_KorOutputFixture.h"

using namespace OutputTest;

namespace {

/*! Receives the addresses that the desktop services would open. */
class UrlCatcher : public QObject {
	Q_OBJECT
public:
	// Handlers are looked up by slot name, which is why the class needs Q_OBJECT and a slot called
	// open. "file" is included so that the opening of a local file would be noticed too.
	UrlCatcher() {
		for (const char * scheme : { "https", "http", "file" })
			QDesktopServices::setUrlHandler(scheme, this, "open");
	}
	// The registrations are process-wide, so they are withdrawn together with the object that
	// receives them.
	~UrlCatcher() override {
		for (const char * scheme : { "https", "http", "file" })
			QDesktopServices::unsetUrlHandler(scheme);
	}
	QStringList	m_urls;
public slots:
	void open(const QUrl & url) { m_urls << url.toString(); }
};

using KorOutputHelpTest = OutputFixture;

} // namespace


TEST_F(KorOutputHelpTest, EveryOutputViewOpensTheOutputsPage) {
	UrlCatcher catcher;
	// without an address (as shipped) every help entry is disabled and names the preference, as
	// the main window's are
	m_settings->m_urlTable[KorSettings::URLHelper_Outputs] = { QString(), QString() };
	KorOutputGridListWidget grids(nullptr);
	KorOutputListWidget outputs(nullptr, nullptr);
	const QString preference = KorWebPage::noAddressText(KorSettings::URLHelper_Outputs);
	EXPECT_TRUE(preference.contains("'Helper_Outputs'")) << preference.toStdString();
	{
		KorOutputEditDialog dlg(nullptr);
		KorOutputQuantitySelectionDialog picker(nullptr);
		// Actions and buttons have only QObject in common, so their state is read through the
		// properties "enabled" and "toolTip", which both types have.
		for (QObject * o : std::initializer_list<QObject *>{ grids.findChild<QAction *>("actionHelp"),
			outputs.findChild<QAction *>("actionHelp"),
			dlg.findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Help),
			picker.findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Help) })
		{
			EXPECT_FALSE(o->property("enabled").toBool()) << o->objectName().toStdString();
			EXPECT_EQ(o->property("toolTip").toString(), preference) << o->objectName().toStdString();
		}
	}
	grids.findChild<QAction *>("actionHelp")->trigger();
	EXPECT_TRUE(catcher.m_urls.isEmpty());

	// an address entered in the preferences (the window inactive meanwhile) enables them
	m_settings->m_urlTable[KorSettings::URLHelper_Outputs] = { "https://help.example.org/outputs", QString() };
	const QString page = m_settings->url(KorSettings::URLHelper_Outputs);
	// Two ways to notice the new address are covered: the grid dock is shown, the output dock only
	// gets an activation event.
	grids.show();
	// sendEvent delivers at once and does not take ownership, so the event can live on the stack.
	QEvent activation(QEvent::ActivationChange);
	QCoreApplication::sendEvent(&outputs, &activation);
	for (QWidget * w : std::initializer_list<QWidget *>{ &grids, &outputs }) {
		EXPECT_TRUE(w->findChild<QAction *>("actionHelp")->isEnabled());
		EXPECT_EQ(w->findChild<QAction *>("actionHelp")->toolTip(), page);
	}
	grids.findChild<QAction *>("actionHelp")->trigger();
	outputs.findChild<QAction *>("actionHelp")->trigger();
	KorOutputEditDialog dlg(nullptr);
	dlg.findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Help)->click();
	KorOutputQuantitySelectionDialog picker(nullptr);
	picker.findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Help)->click();
	// One entry for each of the four views, all with the same page.
	EXPECT_EQ(catcher.m_urls, QStringList({ page, page, page, page }));

	// the address table is user data: what is no web page and no page of the help stays closed
	for (const char * address : { "file:///etc/passwd", "/usr/bin/xterm" }) {
		// A fresh recorder for each address lets the count start at zero: four errors, one from
		// each view.
		KorvinaTest::MessageRecorder log;
		m_settings->m_urlTable[KorSettings::URLHelper_Outputs] = { address, QString() };
		grids.findChild<QAction *>("actionHelp")->trigger();
		outputs.findChild<QAction *>("actionHelp")->trigger();
		// This dialog was built while the address was valid and its button still reacts, so the
		// address has to be checked on the click itself.
		dlg.findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Help)->click();
		picker.findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Help)->click();
		// The four earlier openings are still in the list; a size of 4 means that nothing was
		// added.
		EXPECT_EQ(4, catcher.m_urls.size()) << address;
		EXPECT_EQ(4, log.count(ZEK::MessageType::Error, "is neither a web page nor a page of the local help")) << address;
	}
}

#include "test_KorOutputHelp.moc"
